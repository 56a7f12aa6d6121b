#pragma once
// The report menu entries: each runs its checks on the data module's current
// records, fills the header lines, runs its statement on the scratch query
// and shows the result through TFrmRelatorios::Prepara. A refused check
// shows its message and prints nothing; a database error of the report
// statement propagates (the caller's Protegido shows it).

#include "core/reports/Catalogo.h"

// Heats window, "Relatórios" > "Bateria".
void RelatorioMelhoresTempos();
void RelatorioOrdemLargada();
void RelatorioResultadoFinal();
void RelatorioResultadoFinalCategoria();
void RelatorioResultadoParcial();
void RelatorioResultadoParcialCategoria();
// Heats window, "Relatórios" > "Evento" > "Lista de participantes".
void RelatorioListaParticipantes();
// Heats window, "Relatórios" > "Campeonato" > "Pontuação no campeonato" (the heat's championship).
void RelatorioPontuacaoBateria();
// Heats window, "Relatórios" > "Piloto" > "Tempos por volta".
void RelatorioTemposPiloto();
void RelatorioGraficoVoltas();
// Drivers window, "Relatórios" > "Lista de pilotos (e-mail e telefone)".
void RelatorioListaPilotos();
// Championships window, "Relatórios" > "Pontuação no campeonato" (the selected championship).
void RelatorioPontuacaoCampeonato();

// The common steps of every entry above.
void ExecutaRelatorio(Catalogo::Relatorio relatorio);
