#pragma once
// A password field: shown as "*", at most `maximo` characters, and the
// apostrophe is swallowed whether typed or pasted.

class QLineEdit;

void ConfiguraCampoSenha(QLineEdit* campo, int maximo);
