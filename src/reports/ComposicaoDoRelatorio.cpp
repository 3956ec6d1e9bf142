#include "ComposicaoDoRelatorio.h"

#include "DataModuleKelvanu.h"

namespace Composicao {

namespace {

bool Aberta(const TDataSet* t)
{
    return t && t->Active() && !t->IsEmpty();
}

// The person's evaluations of the evolution query, oldest first. A query the main window has
// not opened yet is opened for the person of the open evaluation, and closed again.
QList<TAvaliacaoDaEvolucao> AvaliacoesDaEvolucao(TpDataModule* dm)
{
    TQuery* q = dm->pQueryEvolucao;
    const bool aberta = q->Active();
    if (!aberta) {
        if (!Aberta(dm->pTableAvaliados))
            return {};
        q->ParamByName(QStringLiteral("NumeroPaciente")).SetAsInteger(dm->pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
        q->Open();
    }
    const QList<TAvaliacaoDaEvolucao> avaliacoes = AvaliacoesDaConsulta(q);
    if (!aberta)
        q->Close();
    return avaliacoes;
}

} // namespace

TGraficosComposicao GraficosDaAvaliacao(int TipoGrafico)
{
    TGraficosComposicao g;
    TpDataModule* dm = pDataModule;
    if (!dm)
        return g;
    g.Imperial = dm->Imperial();
    g.TipoGrafico = TipoGrafico == 1 ? 1 : 0;
    const TComposicao c = ComposicaoDaLinha(dm->pTableComposicoes);
    g.AtualizaComposicao(c);
    QList<TAvaliacaoDaEvolucao> avaliacoes;
    TAvaliacaoDaEvolucao aberta;
    if (Aberta(dm->pTableComposicoes)) {
        aberta = AvaliacaoAberta(c, dm->pTableComposicoes, dm->pTableExames);
        avaliacoes = AvaliacoesDaEvolucao(dm);
    }
    g.AtualizaEvolucao(avaliacoes, aberta);
    g.AtualizaProjecao(c, AlvoDaLinha(dm->pTablePrescComp));
    return g;
}

} // namespace Composicao
