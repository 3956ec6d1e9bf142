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
    QList<TAvaliacaoDaEvolucao> avaliacoes;
    TQuery* q = dm->pQueryEvolucao;
    const bool aberta = q->Active();
    if (!aberta) {
        if (!Aberta(dm->pTableAvaliados))
            return avaliacoes;
        q->ParamByName(QStringLiteral("NumeroPaciente")).SetAsInteger(dm->pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
        q->Open();
    }
    TField* numero = q->FieldByName(QStringLiteral("NumeroExame"));
    TField* data = q->FieldByName(QStringLiteral("Data"));
    const auto valor = [q](int linha, const char* campo) {
        const QVariant v = q->RowFieldValue(linha, q->FieldByName(QString::fromLatin1(campo)));
        return v.isNull() ? Valor() : Valor(v.toDouble());
    };
    const int n = q->RecordCount();
    for (int i = 0; i < n; ++i) {
        TAvaliacaoDaEvolucao a;
        a.NumeroExame = q->RowFieldValue(i, numero).toInt();
        a.PesoCorporal = valor(i, "PesoCorporal");
        a.PesoGordo = valor(i, "PesoGordo");
        a.PesoMagro = valor(i, "PesoMagro");
        a.Data = q->RowDisplayText(i, data);
        avaliacoes << a;
    }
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
        aberta.NumeroExame = dm->pTableComposicoes->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
        aberta.PesoCorporal = c.PesoCorporal;
        aberta.PesoGordo = c.PesoGordo;
        aberta.PesoMagro = c.PesoMagro;
        if (Aberta(dm->pTableExames))
            aberta.Data = dm->pTableExames->FieldByName(QStringLiteral("Data"))->DisplayText();
        avaliacoes = AvaliacoesDaEvolucao(dm);
    }
    g.AtualizaEvolucao(avaliacoes, aberta);
    g.AtualizaProjecao(c, AlvoDaLinha(dm->pTablePrescComp));
    return g;
}

} // namespace Composicao
