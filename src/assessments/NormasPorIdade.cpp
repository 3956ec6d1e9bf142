/*
 * Holds six constant norm grids and exposes them as cells of a 6-row by 7-column grid whose row 0
 * and column 0 are headings. ClassificaNaNorma hands a cell reader over that grid to
 * ClassificaNaNormaPorIdade, then derives the tag and the class name from the cell found.
 * ClassificaResultadosDaAvaliacao reads the sex, the birth and exam dates and three result texts
 * from the data module, computes the age at the exam and classifies each result with the grid for
 * that sex.
 */
#include "NormasPorIdade.h"
#include "DataModuleKelvanu.h"

namespace {

// Pollock and Wilmore 1993 (see the header): push-ups in one minute.
const TNormaPorIdade kApoioHomens = {QT_TRANSLATE_NOOP("Kelvano", "Apoio de frente sobre o solo para homens"),
                                     {{{"<= 17", "<= 16", "<= 11", "<= 9", "<= 6", "<= 4"},
                                       {"18 - 22", "17 - 21", "12 - 16", "10 - 12", "7 - 9", "5 - 7"},
                                       {"23 - 28", "22 - 28", "17 - 21", "13 - 16", "10 - 12", "8 - 10"},
                                       {"29 - 38", "29 - 35", "22 - 29", "17 - 21", "13 - 20", "11 - 17"},
                                       {">= 39", ">= 36", ">= 30", ">= 22", ">= 21", ">= 18"}}}};
const TNormaPorIdade kApoioMulheres = {QT_TRANSLATE_NOOP("Kelvano", "Apoio de frente sobre o solo para mulheres"),
                                       {{{"<= 11", "<= 9", "<= 7", "<= 4", "<= 1", "<= 1"},
                                         {"12 - 17", "10 - 14", "8 - 12", "5 - 10", "2 - 6", "2 - 4"},
                                         {"18 - 24", "15 - 20", "13 - 19", "11 - 14", "7 - 10", "5 - 11"},
                                         {"25 - 32", "21 - 29", "20 - 26", "15 - 23", "11 - 20", "12 - 16"},
                                         {">= 33", ">= 30", ">= 27", ">= 24", ">= 21", ">= 17"}}}};
// Sit-ups in one minute.
const TNormaPorIdade kAbdominalHomens = {QT_TRANSLATE_NOOP("Kelvano", "Abdominal para homens"),
                                         {{{"<= 32", "<= 28", "<= 21", "<= 16", "<= 12", "<= 6"},
                                           {"33 - 37", "29 - 32", "22 - 26", "17 - 21", "13 - 17", "7 - 11"},
                                           {"38 - 41", "33 - 36", "27 - 30", "22 - 25", "18 - 21", "12 - 16"},
                                           {"42 - 47", "37 - 42", "31 - 35", "26 - 30", "22 - 25", "17 - 22"},
                                           {">= 48", ">= 43", ">= 36", ">= 31", ">= 26", ">= 23"}}}};
const TNormaPorIdade kAbdominalMulheres = {QT_TRANSLATE_NOOP("Kelvano", "Abdominal para mulheres"),
                                           {{{"<= 26", "<= 20", "<= 14", "<= 6", "<= 2", "<= 1"},
                                             {"27 - 31", "21 - 24", "15 - 19", "7 - 14", "3 - 4", "2 - 3"},
                                             {"32 - 35", "25 - 30", "20 - 23", "15 - 19", "5 - 11", "4 - 11"},
                                             {"36 - 41", "31 - 35", "24 - 28", "20 - 24", "12 - 18", "12 - 15"},
                                             {">= 42", ">= 36", ">= 29", ">= 25", ">= 19", ">= 16"}}}};
// Sit-and-reach: the maximal reach in centimetres.
const TNormaPorIdade kAlcanceHomens = {QT_TRANSLATE_NOOP("Kelvano", "Alcance máximo obtido para homens (cm)"),
                                       {{{"<= 23", "<= 24", "<= 22", "<= 17", "<= 15", "<= 14"},
                                         {"24 - 28", "25 - 29", "23 - 27", "18 - 23", "16 - 23", "15 - 19"},
                                         {"29 - 33", "30 - 33", "28 - 32", "24 - 28", "24 - 27", "20 - 24"},
                                         {"34 - 38", "34 - 39", "33 - 37", "29 - 34", "28 - 34", "25 - 32"},
                                         {">= 39", ">= 40", ">= 38", ">= 35", ">= 35", ">= 33"}}}};
const TNormaPorIdade kAlcanceMulheres = {QT_TRANSLATE_NOOP("Kelvano", "Alcance máximo obtido para mulheres (cm)"),
                                         {{{"<= 28", "<= 27", "<= 26", "<= 24", "<= 24", "<= 23"},
                                           {"29 - 33", "28 - 32", "27 - 31", "25 - 29", "25 - 29", "24 - 26"},
                                           {"34 - 37", "33 - 36", "32 - 35", "30 - 33", "30 - 32", "27 - 30"},
                                           {"38 - 42", "37 - 40", "36 - 40", "34 - 37", "33 - 38", "31 - 34"},
                                           {">= 43", ">= 41", ">= 41", ">= 38", ">= 39", ">= 35"}}}};

// Returns empty text for a missing module, a missing or closed table, an empty table or a missing
// column, since FindField is used instead of FieldByName; that empty text later reads as a woman
// in SexoMasculino or as -1 in ValorDoResultado.
QString campo(TpDataModule* dm, TTable* tabela, const char* nome)
{
    if (!dm || !tabela || !tabela->Active() || tabela->IsEmpty())
        return {};
    TField* f = tabela->FindField(QString::fromLatin1(nome));
    return f ? f->AsString() : QString();
}

} // namespace

const TNormaPorIdade& NormaApoio(bool Masculino)
{
    return Masculino ? kApoioHomens : kApoioMulheres;
}

const TNormaPorIdade& NormaAbdominal(bool Masculino)
{
    return Masculino ? kAbdominalHomens : kAbdominalMulheres;
}

const TNormaPorIdade& NormaAlcance(bool Masculino)
{
    return Masculino ? kAlcanceHomens : kAlcanceMulheres;
}

QString CelulaDaNorma(const TNormaPorIdade& Norma, int Linha, int Coluna)
{
    // Rows 0 to 5 and columns 0 to 6 are the only valid cells; anything outside gives empty text.
    if (Linha < 0 || Linha > 5 || Coluna < 0 || Coluna > 6)
        return {};
    // Row 0 is the heading row: cell (0,0) is the translated age title, and columns 1 to 6 give
    // the bands untranslated, e.g. (0,3) gives "30 - 39".
    if (Linha == 0)
        return Coluna == 0 ? Traduz(QString::fromUtf8(kTituloIdade)) : QString::fromLatin1(kFaixasEtarias[size_t(Coluna - 1)]);
    // Column 0 of rows 1 to 5 is the translated class name, e.g. (2,0) gives the translation of
    // "Regular".
    if (Coluna == 0)
        return Traduz(QString::fromUtf8(kClassesDaNorma[size_t(Linha - 1)]));
    // A body cell (l,c) maps to Intervalos[l-1][c-1], e.g. NormaApoio(true) at (1,1) gives "<=
    // 17".
    return QString::fromLatin1(Norma.Intervalos[size_t(Linha - 1)][size_t(Coluna - 1)]);
}

TResultadoNorma ClassificaNaNorma(const TNormaPorIdade& Norma, int Idade, int Valor)
{
    TResultadoNorma r;
    // The 6 rows and 7 columns passed here must match the range CelulaDaNorma accepts.
    r.Celula = ClassificaNaNormaPorIdade([&Norma](int l, int c) { return CelulaDaNorma(Norma, l, c); }, 6, 7, Idade, Valor);
    // TagDaCelula takes the column first and the row second.
    r.Tag = TagDaCelula(r.Celula.Coluna, r.Celula.Linha);
    // The class name is read from column 0 of the row that was found, and only when the cell is
    // classified.
    r.Classe = r.Celula.Classificada() ? CelulaDaNorma(Norma, r.Celula.Linha, 0) : Traduz(QStringLiteral("Não classificado"));
    return r;
}

bool SexoMasculino(const QString& Sexo)
{
    // Only an exact, case-sensitive match counts as a man; empty or any other text counts as a
    // woman.
    return Sexo == QLatin1String("Masculino") || Sexo == QLatin1String("Male");
}

int ValorDoResultado(const QString& Texto)
{
    bool ok = false;
    // The text is trimmed first, so " 12 " gives 12, while "12.5" or an empty text fail the parse
    // and give -1.
    const int v = Texto.trimmed().toInt(&ok);
    return ok ? v : -1;
}

int IdadeNaAvaliacao(const QDate& Nascimento, const QDate& DataDaAvaliacao)
{
    // An invalid exam date falls back to today's date.
    return CalculaIdade(Nascimento, DataDaAvaliacao.isValid() ? DataDaAvaliacao : QDate::currentDate());
}

TResultadosDaAvaliacao ClassificaResultadosDaAvaliacao(TpDataModule* Dm)
{
    TResultadosDaAvaliacao r;
    if (!Dm)
        return r;
    r.Masculino = SexoMasculino(campo(Dm, Dm->pTableAvaliados, "Sexo"));
    // These checks guard the FieldByName calls below, because the dates are not read through
    // campo; a missing row passes an invalid QDate instead.
    const bool comPessoa = Dm->pTableAvaliados->Active() && !Dm->pTableAvaliados->IsEmpty();
    const bool comExame = Dm->pTableExames->Active() && !Dm->pTableExames->IsEmpty();
    r.Idade = IdadeNaAvaliacao(comPessoa ? Dm->pTableAvaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate() : QDate(),
                               comExame ? Dm->pTableExames->FieldByName(QStringLiteral("Data"))->AsDate() : QDate());
    // A missing resistance or sit-and-reach row gives empty text, hence the value -1.
    r.Apoio = ClassificaNaNorma(NormaApoio(r.Masculino), r.Idade, ValorDoResultado(campo(Dm, Dm->pTableResistencia, "Apoio")));
    r.Abdominal =
        ClassificaNaNorma(NormaAbdominal(r.Masculino), r.Idade, ValorDoResultado(campo(Dm, Dm->pTableResistencia, "Abdominal")));
    r.Alcance = ClassificaNaNorma(NormaAlcance(r.Masculino), r.Idade, ValorDoResultado(campo(Dm, Dm->pTableFlexSA, "AlcanceMax")));
    return r;
}
