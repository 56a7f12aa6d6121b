#include "ui/reports/MenusRelatorios.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "ui/reports/TFrmRelatorios.h"
#include "ui/shell/Janelas.h"

#include <memory>

void ExecutaRelatorio(Catalogo::Relatorio relatorio)
{
    TDM& dm = DM();
    Catalogo::Montado m = Catalogo::Monta(relatorio, Catalogo::SelecaoAtual(dm), dm.QAux);
    if (!m.ok) {
        Mensagens::informacao(m.mensagem);
        return;
    }
    m.contexto.corGrade = dm.config.CorGrade;
    TFrmRelatorios* janela = Janelas::obtem<TFrmRelatorios>();
    std::unique_ptr<TFrmRelatorios> propria;
    if (!janela) {
        propria = std::make_unique<TFrmRelatorios>();
        janela = propria.get();
    }
    janela->DataSource1(m.linhas, m.contexto);
    janela->Prepara(m.layout, m.titulo);
}

void RelatorioMelhoresTempos() { ExecutaRelatorio(Catalogo::Relatorio::MelhoresTempos); }
void RelatorioOrdemLargada() { ExecutaRelatorio(Catalogo::Relatorio::OrdemLargada); }
void RelatorioResultadoFinal() { ExecutaRelatorio(Catalogo::Relatorio::ResultadoFinal); }
void RelatorioResultadoFinalCategoria() { ExecutaRelatorio(Catalogo::Relatorio::ResultadoFinalCategoria); }
void RelatorioResultadoParcial() { ExecutaRelatorio(Catalogo::Relatorio::ResultadoParcial); }
void RelatorioResultadoParcialCategoria() { ExecutaRelatorio(Catalogo::Relatorio::ResultadoParcialCategoria); }
void RelatorioListaParticipantes() { ExecutaRelatorio(Catalogo::Relatorio::ListaParticipantes); }
void RelatorioPontuacaoBateria() { ExecutaRelatorio(Catalogo::Relatorio::PontuacaoBateria); }
void RelatorioTemposPiloto() { ExecutaRelatorio(Catalogo::Relatorio::TemposPiloto); }
void RelatorioListaPilotos() { ExecutaRelatorio(Catalogo::Relatorio::ListaPilotos); }
void RelatorioGraficoVoltas() { ExecutaRelatorio(Catalogo::Relatorio::GraficoVoltas); }
void RelatorioPontuacaoCampeonato() { ExecutaRelatorio(Catalogo::Relatorio::PontuacaoCampeonato); }
