#pragma once
// Start-up of the windowed program: application, message service, program
// folder, data module and main window. Returns the program's exit code.
int Inicia(int argc, char* argv[]);
