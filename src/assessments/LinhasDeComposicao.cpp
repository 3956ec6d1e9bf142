/*
 * Reads composition, target and evolution values straight from data sets into plain structs,
 * without moving any cursor. The current-row readers use FieldByName on the current record, and
 * the evolution reader walks the query by row index. A shared guard makes every reader return a
 * default-built value when its set is null, closed or empty, and a null field becomes an empty
 * Valor rather than zero.
 */
#include "LinhasDeComposicao.h"

#include "DataSet.h"
#include "Field.h"

namespace Composicao {

namespace {

// The null check comes first so Active and IsEmpty are never called on a null pointer; a closed
// set and an empty one both count as having no row.
bool Aberta(const TDataSet* t)
{
    return t && t->Active() && !t->IsEmpty();
}

// The field is dereferenced without a check, so the name must exist in the set; a null field gives
// an empty Valor, which keeps a missing weight apart from a stored 0.
Valor Le(const TDataSet* t, const char* campo)
{
    const TField* f = t->FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? Valor() : Valor(f->AsFloat());
}

} // namespace

TComposicao ComposicaoDaLinha(const TDataSet* t)
{
    TComposicao c;
    if (!Aberta(t))
        return c;
    // Idade, Fracionamento and MetodoUsado go through AsInteger and AsString rather than Le, so
    // they have no empty state.
    c.Idade = t->FieldByName(QStringLiteral("Idade"))->AsInteger();
    c.Altura = Le(t, "Altura");
    c.PesoCorporal = Le(t, "PesoCorporal");
    c.Fracionamento = t->FieldByName(QStringLiteral("Fracionamento"))->AsInteger();
    c.MetodoUsado = t->FieldByName(QStringLiteral("MetodoUsado"))->AsString();
    c.PercentualDeGordura = Le(t, "PercentualDeGordura");
    c.PesoGordo = Le(t, "PesoGordo");
    c.PesoMagro = Le(t, "PesoMagro");
    c.PesoOsseo = Le(t, "PesoOsseo");
    c.PesoResidual = Le(t, "PesoResidual");
    c.PesoMuscular = Le(t, "PesoMuscular");
    c.PesoIdeal = Le(t, "PesoIdeal");
    c.DiferencaDoPesoIdeal = Le(t, "DiferencaDoPesoIdeal");
    c.TotalDeAgua = Le(t, "TotalDeAgua");
    c.PercAguaPesoTotal = Le(t, "PercAguaPesoTotal");
    c.PercAguaPesoMagro = Le(t, "PercAguaPesoMagro");
    return c;
}

TAlvo AlvoDaLinha(const TDataSet* t)
{
    TAlvo a;
    if (!Aberta(t))
        return a;
    a.PesoCorporal = Le(t, "PesoCorporal");
    a.PesoGordo = Le(t, "PesoGordo");
    a.PesoMagro = Le(t, "PesoMagro");
    a.PercGordura = Le(t, "PercGordura");
    return a;
}

TAvaliacaoDaEvolucao AvaliacaoAberta(const TComposicao& c, const TDataSet* composicoes, const TDataSet* exames)
{
    TAvaliacaoDaEvolucao aberta;
    if (!Aberta(composicoes))
        return aberta;
    aberta.NumeroExame = composicoes->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    // The weights come from c rather than the table, so unsaved edits of the open composition are
    // shown.
    aberta.PesoCorporal = c.PesoCorporal;
    aberta.PesoGordo = c.PesoGordo;
    aberta.PesoMagro = c.PesoMagro;
    // Without a current exam row the date stays empty while the weights are still filled.
    if (Aberta(exames))
        aberta.Data = exames->FieldByName(QStringLiteral("Data"))->DisplayText();
    return aberta;
}

QList<TAvaliacaoDaEvolucao> AvaliacoesDaConsulta(const TDataSet* q)
{
    QList<TAvaliacaoDaEvolucao> avaliacoes;
    if (!q || !q->Active())
        return avaliacoes;
    const TField* numero = q->FieldByName(QStringLiteral("NumeroExame"));
    TField* data = q->FieldByName(QStringLiteral("Data"));
    const auto valor = [q](int linha, const char* campo) {
        const QVariant v = q->RowFieldValue(linha, q->FieldByName(QString::fromLatin1(campo)));
        return v.isNull() ? Valor() : Valor(v.toDouble());
    };
    const int n = q->RecordCount();
    // Rows are read by index, so the query's cursor stays where it was and the list keeps the
    // query's order.
    for (int i = 0; i < n; ++i) {
        TAvaliacaoDaEvolucao a;
        a.NumeroExame = q->RowFieldValue(i, numero).toInt();
        a.PesoCorporal = valor(i, "PesoCorporal");
        a.PesoGordo = valor(i, "PesoGordo");
        a.PesoMagro = valor(i, "PesoMagro");
        a.Data = q->RowDisplayText(i, data);
        avaliacoes << a;
    }
    return avaliacoes;
}

} // namespace Composicao
