#pragma once
// The main window's "Ajuda" commands that reach the vendor: "Enviar banco de
// dados ao servidor" and "Verificar novas versões", shown in the progress
// window TFrmEvolucao.

class TForm1;
class TFrmEvolucao;
namespace Online {
struct Progresso;
}

// Connects the two commands of the main window.
void InstalaOnline(TForm1& principal);

// What the online commands drive on the progress window: its text, the step
// bar, the transfer bar (sizes beyond the bar's range are scaled) and the cursor.
Online::Progresso ProgressoEvolucao(TFrmEvolucao& janela);
