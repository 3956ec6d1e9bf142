// Formula parameters and measures on a real database: the value the formulas use of each
// measured parameter, perimeter averages, the copy into the somatotype rows, the activation of
// the parameters that the evaluation's formulas name, and the parameter and formula rules.
#include "DataModuleFixture.h"
#include "MessageRecorder.h"
#include "Parser.h"

#include <optional>

namespace {

// Dialog name of the error-report window. Tests compare a message's dialogName against it to show
// that a message came as an ordinary message box and not as the error report.
const QString kJanelaDeErro = QStringLiteral("pFrmMensagemErro");

// Returns a default QVariant, which is invalid and null. The case tables use it for a measure left
// empty, so an empty measure differs from a measure of 0.0.
QVariant vazio()
{
    return {};
}

// Helpers over the data module dm. comFormula writes straight to the database and is called before
// the evaluation is opened. escolheFormula and medidas edit the open evaluation's composition and
// measure tables, so they need abreComUmaAvaliacao or abre to have run. codigos reads the measure
// rows back with SQL, ordered by code.
class ParametrosTest : public DataModuleFixture
{
protected:
    // Parameters 18, 15, 86 (installed with the somatotype) and the formula "F" of kind 0.
    void comFormula(const QString& expressao, const QString& nome = QStringLiteral("F"))
    {
        // Kind 0 is the kind chosen through FormulaComposicao. Other tests insert kinds 1 and 2
        // for FormulaPesoOsseo and FormulaPesoResidual, matching the order of the field names used
        // with Tipo later in this file.
        sql(QStringLiteral("INSERT INTO FormulasG (Nome, Tipo, Expressao) VALUES ('%1', 0, '%2')").arg(nome, expressao));
    }
    // Does a full Edit/Post cycle on the current composition row. The tests then observe the data
    // module's reaction to that post: activated measure rows, messages and flags.
    void escolheFormula(const QString& nome, const QString& campo = QStringLiteral("FormulaComposicao"))
    {
        TTable* c = dm->pTableComposicoes;
        c->Edit();
        c->FieldByName(campo)->SetAsString(nome);
        c->Post();
    }
    // Codes of the exam's measure rows, active ones or all.
    QStringList codigos(bool soAtivas)
    {
        // Appended to the WHERE clause, so that only rows with Ativa = 1 are counted.
        const QString filtro = soAtivas ? QStringLiteral(" AND Ativa = 1") : QString();
        QStringList out;
        for (int i = 0;; ++i) {
            const QVariant v = valor(QStringLiteral("SELECT Codigo FROM Dados WHERE NumeroExame = 1%1 ORDER BY Codigo "
                                                    "LIMIT 1 OFFSET %2")
                                         .arg(filtro)
                                         .arg(i));
            if (!v.isValid())
                return out;
            out << v.toString();
        }
    }
    // Sets all three measures inside one edit, so a single Post carries them and the module
    // recomputes once per case. Because ASSERT_TRUE sits in a void helper, a missing code ends
    // only this helper, with the code printed in the failure.
    void medidas(TTable* t, const QString& codigo, const QVariant& m1, const QVariant& m2, const QVariant& m3)
    {
        ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {codigo})) << codigo.toStdString();
        t->Edit();
        t->FieldByName(QStringLiteral("Medida1"))->SetValue(m1);
        t->FieldByName(QStringLiteral("Medida2"))->SetValue(m2);
        t->FieldByName(QStringLiteral("Medida3"))->SetValue(m3);
        t->Post();
    }
};

// ---------------------------------------------------------------------------------------------
// The value of the measures

struct CasoDeMedia
{
    // One case of the measure table. The same table runs directly against MediaDasMedidas and
    // through a post on the Dados table.
    const char* nome;
    int modo; // 0 mean, 1 median
    QVariant m1, m2, m3;
    std::optional<double> media; // nullopt: empty
};

// Worked values. The mean of 10, 0 and 12 leaves the zero out: (10+12)/2 = 11. The median of 12,
// 10 and 11 sorts to 10, 11, 12 and gives 11. With two measures the median gives the lower one: 10
// and 12 give 10, and 10, 0 and empty also give 10 because the zero is left out. Only all zeros
// give 0. The float cases expect single-precision arithmetic, so (0.1f+0.2f)/2 is expected, not
// the double 0.15.
const CasoDeMedia kCasosDeMedia[] = {
    {"mean leaves zeros out", 0, 10.0, 0.0, 12.0, 11.0},
    {"mean of zeros is zero", 0, 0.0, 0.0, 0.0, 0.0},
    {"mean of one measure", 0, vazio(), 7.5, vazio(), 7.5},
    {"mean of nothing is empty", 0, vazio(), vazio(), vazio(), std::nullopt},
    {"mean in single precision", 0, 0.1, 0.2, vazio(), double(0.1f + 0.2f) / 2},
    {"median of three that differ", 1, 12.0, 10.0, 11.0, 11.0},
    {"median of a pair above", 1, 10.0, 12.0, 12.0, 12.0},
    {"median of a pair first", 1, 12.0, 12.0, 10.0, 12.0},
    {"median: two zeros do not outvote a measure", 1, 10.0, 0.0, vazio(), 10.0},
    {"median of two measures and an empty one", 1, 10.0, 12.0, vazio(), 10.0},
    {"median of zeros is zero", 1, 0.0, 0.0, 0.0, 0.0},
    {"median of nothing is empty", 1, vazio(), vazio(), vazio(), std::nullopt},
    {"median in single precision", 1, 0.1, 0.2, 0.3, double(0.2f)},
};

// A static call that needs no database. An empty result must be null, not 0. EXPECT_DOUBLE_EQ
// allows only a few ulps, so the float cases must follow float rounding.
TEST(MediaDasMedidas, MeanAndMedianWithZerosAndEmptyMeasures)
{
    for (const CasoDeMedia& c : kCasosDeMedia) {
        SCOPED_TRACE(c.nome);
        const QVariant m = TpDataModule::MediaDasMedidas(c.m1, c.m2, c.m3, c.modo);
        if (!c.media) {
            EXPECT_TRUE(m.isNull());
            continue;
        }
        ASSERT_FALSE(m.isNull());
        EXPECT_DOUBLE_EQ(m.toDouble(), *c.media);
    }
}

// Typing the measures into the evaluation's row keeps its value up to date, tells the forms,
// and copies each measure into the somatotype row of the same code.
TEST_F(ParametrosTest, TypedMeasuresKeepTheValueAndReachTheSomatotype)
{
    // Gives lVAR18l a somatotype row to copy into. lVAR15l gets none, which the end of the test
    // relies on.
    sql(QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo) VALUES (1, 1, 'Dobra Tricipital (mm)', "
                       "'lVAR18l')"));
    // Choosing a formula that names both codes activates both measure rows in Dados, so medidas
    // can locate them.
    comFormula(QStringLiteral("lVAR18l + lVAR15l"));
    abreComUmaAvaliacao();
    escolheFormula(QStringLiteral("F"));
    int modo = 0;
    int composicaoAvisada = 0;
    // The mode is read through this callback on each post. Changing modo between cases therefore
    // switches between mean and median without reopening anything.
    dm->Vizinhos.ValorDasMedidas = [&modo] { return modo; };
    dm->Vizinhos.MedidasDaComposicaoAlteradas = [&] { ++composicaoAvisada; };
    for (const CasoDeMedia& c : kCasosDeMedia) {
        SCOPED_TRACE(c.nome);
        modo = c.modo;
        // Both flags are cleared so that each case must set them again by its own post.
        dm->RecalcularComposicao = dm->AvaliacaoAlterada = false;
        medidas(dm->pTableDados, QStringLiteral("lVAR18l"), c.m1, c.m2, c.m3);
        const QVariant media = valor(QStringLiteral("SELECT Media FROM Dados WHERE Codigo = 'lVAR18l'"));
        if (c.media)
            EXPECT_DOUBLE_EQ(media.toDouble(), *c.media);
        else
            EXPECT_FALSE(media.isValid());
        EXPECT_TRUE(dm->RecalcularComposicao && dm->AvaliacaoAlterada);
        // Medida2 of the somatotype row is null exactly when the typed Medida2 was empty. This
        // shows that an empty measure is copied as null and not as 0.
        EXPECT_EQ(valor(QStringLiteral("SELECT Medida2 FROM Somatotipo WHERE Codigo = 'lVAR18l'")).isValid(), !c.m2.isNull());
        if (!c.m3.isNull()) {
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Medida3 FROM Somatotipo WHERE Codigo = 'lVAR18l'")).toDouble(),
                             c.m3.toDouble());
        }
    }
    // The composition callback must have fired at least once across all cases.
    EXPECT_GT(composicaoAvisada, 0);
    // A measure of a parameter that has no somatotype row changes nothing there.
    medidas(dm->pTableDados, QStringLiteral("lVAR15l"), 9.0, vazio(), vazio());
    // Still one row, so a measure whose code has no somatotype row neither creates a row nor
    // touches the lVAR18l row.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Somatotipo")).toInt(), 1);
}

TEST_F(ParametrosTest, PerimeterAveragesAreAlwaysTheMean)
{
    sql(QStringLiteral("INSERT INTO perimetrosG (NumeroExame, Ordem, Codigo, Nome, Ativa) VALUES (1, 1, 'lVAR28l', "
                       "'Braço', 1);"
                       "INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo) VALUES (1, 7, 'Braço', 'lVAR28l')"));
    abreComUmaAvaliacao();
    // Median mode is asked for, yet the expected 31.5 is a mean. With 30, 0 and 33 the zero is
    // left out and (30+33)/2 = 31.5, while the median of 30 and 33 would give 30.
    dm->Vizinhos.ValorDasMedidas = [] { return 1; }; // the median does not apply to perimeters
    bool perimetriaAvisada = false;
    dm->Vizinhos.MedidasDaPerimetriaAlteradas = [&] { perimetriaAvisada = true; };
    medidas(dm->pTablePerimetros, QStringLiteral("lVAR28l"), 30.0, 0.0, 33.0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Media FROM perimetrosG")).toDouble(), 31.5);
    // A perimeter post sets its own flag PerimetrosAlterados plus AvaliacaoAlterada, and calls the
    // perimeter callback, not the composition one.
    EXPECT_TRUE(dm->PerimetrosAlterados && dm->AvaliacaoAlterada && perimetriaAvisada);
    // The perimeter measures are copied into the somatotype row of the same code, lVAR28l.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Medida3 FROM Somatotipo")).toDouble(), 33.0);
    medidas(dm->pTablePerimetros, QStringLiteral("lVAR28l"), vazio(), vazio(), vazio());
    // Three empty measures leave Media null, not 0.
    EXPECT_FALSE(valor(QStringLiteral("SELECT Media FROM perimetrosG")).isValid());
}

// ---------------------------------------------------------------------------------------------
// The parameters of the evaluation's formulas

TEST_F(ParametrosTest, TheFormulasParametersAreActivatedAndTheBuiltInOnesIgnored)
{
    // Each case is one formula and the sorted codes that choosing it must leave active.
    struct Caso
    {
        const char* nome;
        QString expressao;
        QStringList ativas;
    };
    // Built-in codes such as lIDADEl, lPRESIDl and lPESOl are never activated. Function names in
    // any case, MOD, TRUNC and exponent numbers like 1e2 or 2.5E-1 yield no code. A repeated code
    // is activated once. The expected lists are sorted because codigos returns Codigo order.
    const Caso casos[] = {
        {"plain codes", QStringLiteral("(lVAR18l + lVAR15l) * 0.5 + lIDADEl"), {"lVAR15l", "lVAR18l"}},
        {"built-in only", QStringLiteral("lPRESIDl * 2 + lPESOl"), {}},
        {"inside functions", QStringLiteral("log(lVAR18l) - ln(lVAR86l) + sqrt(abs(lVAR15l))"), {"lVAR15l", "lVAR18l", "lVAR86l"}},
        {"names in any case", QStringLiteral("LOG(lVAR86l)+Ln(lVAR18l)"), {"lVAR18l", "lVAR86l"}},
        {"numbers with exponents", QStringLiteral("1e2*lVAR18l + 2.5E-1 * lVAR86l"), {"lVAR18l", "lVAR86l"}},
        {"the same code twice", QStringLiteral("lVAR15l * lVAR15l"), {"lVAR15l"}},
        {"MOD and TRUNC", QStringLiteral("trunc(lVAR18l) MOD 3"), {"lVAR18l"}},
    };
    // All formulas are stored before the evaluation opens, each under its case name, so the loop
    // below only chooses them.
    for (const Caso& c : casos)
        comFormula(c.expressao, QString::fromLatin1(c.nome));
    abreComUmaAvaliacao();
    // The union of the codes of every case so far. Rows activated by earlier choices stay in Dados
    // as inactive rows, so codigos(false) must equal this union.
    QStringList jaMedidas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MessageRecorder messages;
        escolheFormula(QString::fromLatin1(c.nome));
        // No message means every code the formula names was found.
        EXPECT_EQ(messages.count(), 0) << (messages.count() ? messages.last().text.toStdString() : "");
        EXPECT_EQ(codigos(true), c.ativas);
        for (const QString& a : c.ativas)
            if (!jaMedidas.contains(a))
                jaMedidas << a;
        jaMedidas.sort();
        // Rows of formulas chosen before stay, inactive.
        EXPECT_EQ(codigos(false), jaMedidas);
        // Only active rows are shown.
        EXPECT_EQ(dm->pTableDados->RecordCount(), c.ativas.size());
        EXPECT_EQ(dm->pTableDados->Filter(), QStringLiteral("Ativa=TRUE"));
        EXPECT_TRUE(dm->RecalcularComposicao);
        // After a choice, recalculation is requested and PermiteAlterarDados is left false.
        EXPECT_FALSE(dm->PermiteAlterarDados);
    }
}

// The formula mixes two unknown codes (lVAR99l, lVARl), two known ones, and names that are not
// codes under the lower-case l rule: x, lVAR18 and LVAR18L.
TEST_F(ParametrosTest, AnUnknownCodeIsReportedAndTheOthersStillActivated)
{
    // Only names between two lower-case "l" are codes; the evaluator itself reports the others.
    comFormula(QStringLiteral("lVAR99l + lVAR18l + lVARl + lVAR15l + x + lVAR18 + LVAR18L"));
    abreComUmaAvaliacao();
    MessageRecorder messages;
    escolheFormula(QStringLiteral("F"));
    // Exactly the two unknown codes are reported, in the order they appear in the expression. The
    // other names produce no message here.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.records()[0].text, QStringLiteral("Parâmetro não encontrado!\n\nCódigo: lVAR99l"));
    EXPECT_EQ(messages.records()[1].text, QStringLiteral("Parâmetro não encontrado!\n\nCódigo: lVARl"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção!"));
    EXPECT_EQ(messages.last().flags, unsigned(MB_OK | MB_ICONWARNING));
    // The known codes are activated despite the warnings.
    EXPECT_EQ(codigos(true), (QStringList{"lVAR15l", "lVAR18l"}));
}

// The evaluation keeps one measure row per name: two parameters of one name get a message that
// says so, and the evaluation goes on with the first of them.
TEST_F(ParametrosTest, TwoParametersOfOneNameGetAClearMessageNotTheErrorReport)
{
    // lVAR90l gets the name 'Dobra Tricipital (mm)'. The checks below expect the message to name
    // it together with lVAR18l as one clash.
    sql(QStringLiteral("INSERT INTO VariaveisG (Codigo, Sequencia, Nome) VALUES ('lVAR90l', 90, 'Dobra Tricipital (mm)')"));
    comFormula(QStringLiteral("lVAR18l + lVAR90l + lVAR15l"));
    abreComUmaAvaliacao();
    MessageRecorder messages;
    escolheFormula(QStringLiteral("F"));
    ASSERT_EQ(messages.count(), 1);
    // The clash arrives as an ordinary message, the connection stays open, and only lVAR18l, the
    // first of the two, is activated.
    EXPECT_NE(messages.last().dialogName, kJanelaDeErro);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("lVAR18l")));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("lVAR90l")));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Dobra Tricipital (mm)")));
    EXPECT_TRUE(dm->pDatabaseKelvano->Connected());
    EXPECT_EQ(codigos(true), (QStringList{"lVAR15l", "lVAR18l"}));
}

TEST_F(ParametrosTest, TheCompositionFormsOwnChoiceIsLeftToIt)
{
    comFormula(QStringLiteral("lVAR18l"), QStringLiteral("A"));
    comFormula(QStringLiteral("lVAR15l"), QStringLiteral("B"));
    abreComUmaAvaliacao();
    escolheFormula(QStringLiteral("A"));
    TTable* c = dm->pTableComposicoes;
    c->Edit();
    c->FieldByName(QStringLiteral("PercentualDeGordura"))->SetAsFloat(20);
    c->Post();

    // When the callback says the form's box already shows the chosen name, the data module leaves
    // the choice to the form. B's lVAR15l is not activated, the fat percentage 20 stays, and
    // AvaliacaoAlterada stays false.
    dm->Vizinhos.FormulaNaCaixaDaComposicao = [](const QString& texto) { return texto == QLatin1String("B"); };
    dm->AvaliacaoAlterada = false;
    escolheFormula(QStringLiteral("B"));
    EXPECT_EQ(codigos(true), QStringList{"lVAR18l"});
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PercentualDeGordura FROM Composicoes")).toDouble(), 20);
    EXPECT_FALSE(dm->AvaliacaoAlterada);

    // Chosen by code: the fat percentage goes and the parameters follow.
    dm->Vizinhos.FormulaNaCaixaDaComposicao = [](const QString&) { return false; };
    bool formulaAvisada = false;
    dm->Vizinhos.FormulaDaComposicaoAlterada = [&] { formulaAvisada = true; };
    escolheFormula(QStringLiteral("A"));
    EXPECT_EQ(codigos(true), QStringList{"lVAR18l"});
    EXPECT_FALSE(valor(QStringLiteral("SELECT PercentualDeGordura FROM Composicoes")).isValid());
    EXPECT_TRUE(formulaAvisada && dm->AvaliacaoAlterada);
}

TEST_F(ParametrosTest, BoneAndResidualFormulasCountOnlyWhenFractioned)
{
    // The bone formula Osso is kind 1 and the residual formula Resto is kind 2. lPESOl is built-in
    // and must never be activated.
    sql(QStringLiteral("INSERT INTO FormulasG (Nome, Tipo, Expressao) VALUES ('Osso', 1, 'lVAR57l * lVAR55l');"
                       "INSERT INTO FormulasG (Nome, Tipo, Expressao) VALUES ('Resto', 2, 'lPESOl * 0.24 + lVAR86l')"));
    comFormula(QStringLiteral("lVAR18l"));
    abreComUmaAvaliacao();
    escolheFormula(QStringLiteral("Osso"), QStringLiteral("FormulaPesoOsseo"));
    escolheFormula(QStringLiteral("Resto"), QStringLiteral("FormulaPesoResidual"));
    escolheFormula(QStringLiteral("F"));
    // Without fractioning only the fat formula's lVAR18l is active, even though all three formulas
    // are chosen.
    EXPECT_EQ(codigos(true), QStringList{"lVAR18l"});
    TTable* c = dm->pTableComposicoes;
    c->Edit();
    c->FieldByName(QStringLiteral("Fracionamento"))->SetAsInteger(1);
    c->Post();
    // The test calls the activation itself after posting Fracionamento = 1. The sorted result then
    // holds the codes of all three formulas but no built-in code.
    dm->AtivaParametrosDasFormulas();
    EXPECT_EQ(codigos(true), (QStringList{"lVAR18l", "lVAR55l", "lVAR57l", "lVAR86l"}));
}

TEST_F(ParametrosTest, FormulasThatAreGoneAreReported)
{
    struct Caso
    {
        const char* nome;
        int fracionamento;
        const char* gordura;
        const char* osso;
        const char* resto;
        // Each case sets the three formula names and the fractioning. "F" exists, "X", "Y" and "Z"
        // do not, and "" means no formula chosen.
        QStringList inicios; // first line of each message, in order
    };
    // The messages come in the order fat, bone, residual. Bone and residual are checked only when
    // fractioned, and an empty name is never reported. For example, "no bone formula is no
    // message" is fractioned with an empty bone and an unknown residual, so only the residual
    // message appears.
    const Caso casos[] = {
        {"all there", 1, "F", "F", "F", {}},
        {"fat formula gone", 0, "X", "", "", {"A fórmula de percentual de gordura utilizada nesta\n"}},
        {"bone and residual ignored unless fractioned", 0, "F", "X", "X", {}},
        {"no bone formula is no message", 1, "F", "", "X", {"A fórmula de peso residual utilizada nesta avaliação\n"}},
        {"all gone", 1, "X", "Y", "Z",
         {"A fórmula de percentual de gordura utilizada nesta\n", "A fórmula peso ósseo utilizada nesta\n",
          "A fórmula de peso residual utilizada nesta avaliação\n"}},
    };
    comFormula(QStringLiteral("lVAR18l"));
    abreComUmaAvaliacao();
    // Posts of the composition row below start no activation, so every counted message comes from
    // VerificaFormulas.
    dm->Vizinhos.FormulaNaCaixaDaComposicao = [](const QString&) { return true; }; // no activation
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TTable* t = dm->pTableComposicoes;
        t->Edit();
        t->FieldByName(QStringLiteral("Fracionamento"))->SetAsInteger(c.fracionamento);
        t->FieldByName(QStringLiteral("FormulaComposicao"))->SetAsString(QString::fromLatin1(c.gordura));
        t->FieldByName(QStringLiteral("FormulaPesoOsseo"))->SetAsString(QString::fromLatin1(c.osso));
        t->FieldByName(QStringLiteral("FormulaPesoResidual"))->SetAsString(QString::fromLatin1(c.resto));
        t->Post();
        // The formula list is filtered beforehand, so the check at the end of the loop can show
        // that VerificaFormulas leaves the list filtered.
        dm->pTableFormulas->SetFilter(QStringLiteral("Tipo=1"));
        MessageRecorder messages;
        dm->VerificaFormulas();
        ASSERT_EQ(messages.count(), c.inicios.size());
        for (int i = 0; i < c.inicios.size(); ++i) {
            EXPECT_TRUE(messages.records()[i].text.startsWith(c.inicios[i])) << messages.records()[i].text.toStdString();
            EXPECT_TRUE(messages.records()[i].text.endsWith(QStringLiteral("dados da avaliação produzirá um erro.")));
            EXPECT_EQ(messages.records()[i].flags, unsigned(MB_OK | MB_ICONERROR));
        }
        EXPECT_TRUE(dm->pTableFormulas->Filtered()) << "the list's filter is back";
    }
}

// A new database measures what its installed formulas need: choosing any of them activates
// the rows of its parameters and reports nothing missing.
TEST_F(ParametrosTest, TheInstalledFormulasFindEveryParameterTheyName)
{
    abreComUmaAvaliacao();
    TTable* c = dm->pTableComposicoes;
    c->Edit();
    // Fractioning is on, so bone and residual formulas also activate their parameters.
    c->FieldByName(QStringLiteral("Fracionamento"))->SetAsInteger(1);
    c->Post();
    QStringList nomes;
    TTable* f = dm->pTableFormulas;
    // Every installed formula is copied out first as Nome|Tipo|Expressao. The loop below then
    // walks a plain list instead of pTableFormulas, which is posted to by each choice.
    for (f->First(); !f->Eof(); f->Next())
        nomes << f->FieldByName(QStringLiteral("Nome"))->AsString() + QLatin1Char('|') +
                f->FieldByName(QStringLiteral("Tipo"))->AsString() + QLatin1Char('|') +
                f->FieldByName(QStringLiteral("Expressao"))->AsString();
    ASSERT_GE(nomes.size(), 10);
    const char* const campos[] = {"FormulaComposicao", "FormulaPesoOsseo", "FormulaPesoResidual"};
    for (const QString& linha : nomes) {
        const QStringList partes = linha.split(QLatin1Char('|'));
        SCOPED_TRACE(partes[0].toStdString());
        MessageRecorder messages;
        // Tipo indexes campos, so kind 0 goes to FormulaComposicao, 1 to FormulaPesoOsseo and 2 to
        // FormulaPesoResidual.
        escolheFormula(partes[0], QString::fromLatin1(campos[partes[1].toInt()]));
        EXPECT_EQ(messages.count(), 0) << (messages.count() ? messages.last().text.toStdString() : "");
        // Only identifiers starting with lVAR are checked, so built-in codes such as lPESOl are
        // skipped.
        for (const QString& id : TMathParser::Identificadores(partes[2]))
            if (id.startsWith(QLatin1String("lVAR"))) {
                EXPECT_TRUE(codigos(true).contains(id)) << id.toStdString();
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Parameter rules

TEST_F(ParametrosTest, ANewParameterGetsItsCodeFromItsNumber)
{
    abre();
    TTable* v = dm->pTableVariaveis;
    MessageRecorder messages;
    v->Append();
    v->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Perímetro do Joelho (cm)"));
    v->Post();
    EXPECT_EQ(messages.count(), 0);
    const int sequencia = v->FieldByName(QStringLiteral("Sequencia"))->AsInteger();
    // The new number lies past 86, and the code is built from it: number 87 would give lVAR87l.
    ASSERT_GT(sequencia, 86);
    const QString codigo = QStringLiteral("lVAR%1l").arg(sequencia);
    EXPECT_EQ(v->FieldByName(QStringLiteral("Codigo"))->AsString(), codigo);
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo FROM VariaveisG WHERE Nome = 'Perímetro do Joelho (cm)'")).toString(), codigo);
    // After a successful post the table is back in browse state.
    EXPECT_EQ(v->State(), TDataSetState::dsBrowse);

    // A coded parameter keeps its code when edited.
    ASSERT_TRUE(v->Locate(QStringLiteral("Codigo"), {QStringLiteral("lVAR18l")}));
    v->Edit();
    v->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(1);
    v->Post();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM VariaveisG WHERE Codigo = 'lVAR18l' AND Tipo = 1")).toInt(), 1);
}

// Two workstations add parameters at the same moment: each takes a number of its own, and the
// code of each follows its own number.
TEST_F(ParametrosTest, ParametersAddedOnTwoWorkstationsAtOnceGetCodesOfTheirOwn)
{
    abre();
    // A second data module with its own tables on the same database, acting as another
    // workstation.
    TpDataModule outro;
    outro.AbreTabelas();
    MessageRecorder messages;
    TTable* aqui = dm->pTableVariaveis;
    TTable* la = outro.pTableVariaveis;
    // Both rows are in insert before either posts, and they post in reverse order. A number fixed
    // when the row was appended would therefore give both rows the same code.
    aqui->Append();
    aqui->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Aqui"));
    la->Append();
    la->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Lá"));
    la->Post();
    aqui->Post();
    EXPECT_EQ(messages.count(), 0);
    const QString codigoAqui = valor(QStringLiteral("SELECT Codigo FROM VariaveisG WHERE Nome = 'Aqui'")).toString();
    const QString codigoLa = valor(QStringLiteral("SELECT Codigo FROM VariaveisG WHERE Nome = 'Lá'")).toString();
    EXPECT_NE(codigoAqui, codigoLa);
    EXPECT_EQ(codigoAqui,
              QStringLiteral("lVAR%1l").arg(valor(QStringLiteral("SELECT Sequencia FROM VariaveisG WHERE Nome = 'Aqui'")).toInt()));
    EXPECT_EQ(codigoLa,
              QStringLiteral("lVAR%1l").arg(valor(QStringLiteral("SELECT Sequencia FROM VariaveisG WHERE Nome = 'Lá'")).toInt()));
}

TEST_F(ParametrosTest, ParameterPostsAreChecked)
{
    abre();
    TTable* v = dm->pTableVariaveis;
    const int antes = v->RecordCount();

    // The formula editor's grid cannot add rows by itself.
    dm->ImpedeIncluirParametro = true;
    EXPECT_THROW(v->Append(), EAbort);
    dm->ImpedeIncluirParametro = false;

    {   // A parameter without a name is refused and its edit dropped.
        MessageRecorder messages;
        v->Append();
        EXPECT_THROW(v->Post(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("O parâmetro deve possuir um nome!"));
        EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
        EXPECT_EQ(v->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(v->RecordCount(), antes);
    }
    {   // A rename is asked about; No keeps the old name.
        // The recorder answers No to the question, so the post aborts and the stored name stays.
        MessageRecorder messages({mrNo});
        ASSERT_TRUE(v->Locate(QStringLiteral("Codigo"), {QStringLiteral("lVAR15l")}));
        const QString nome = v->FieldByName(QStringLiteral("Nome"))->AsString();
        v->Edit();
        v->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Outro nome"));
        EXPECT_THROW(v->Post(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("Tem certeza de que deseja prosseguir com a alteração?")));
        EXPECT_EQ(messages.last().flags, unsigned(MB_YESNO | MB_ICONWARNING));
        EXPECT_EQ(v->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM VariaveisG WHERE Codigo = 'lVAR15l'")).toString(), nome);
        // A refused rename leaves NomeParametroAlterado false.
        EXPECT_FALSE(dm->NomeParametroAlterado);
    }
    {   // An edit that leaves the name alone asks nothing, even after a refused rename.
        // The table is still on lVAR15l in browse state after the refused rename. A Tipo-only edit
        // now posts without any question.
        MessageRecorder messages;
        v->Edit();
        v->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(0);
        v->Post();
        EXPECT_EQ(messages.count(), 0);
    }
    {   // Yes renames.
        // Answering Yes lets the same rename through on the lVAR15l row.
        MessageRecorder messages({mrYes});
        v->Edit();
        v->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Outro nome"));
        v->Post();
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM VariaveisG WHERE Codigo = 'lVAR15l'")).toString(),
                  QStringLiteral("Outro nome"));
    }
}

TEST_F(ParametrosTest, TheProgramsOwnParametersCannotBeDeletedAndOthersAreAskedFor)
{
    sql(QStringLiteral("INSERT INTO VariaveisG (Codigo, Sequencia, Nome) VALUES ('lVAR90l', 90, 'Livre')"));
    abre();
    TTable* v = dm->pTableVariaveis;
    // Each of these codes is refused with the same error message, and the delete throws EAbort.
    for (const char* codigo : {"lVAR28l", "lVAR86l", "lPESOl", "lIDADEl"}) {
        SCOPED_TRACE(codigo);
        MessageRecorder messages;
        ASSERT_TRUE(v->Locate(QStringLiteral("Codigo"), {QString::fromLatin1(codigo)}));
        EXPECT_THROW(v->Delete(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Este parâmetro pertence ao iNUSK Kelvano e não pode ser excluído."));
        EXPECT_EQ(messages.last().flags, unsigned(MB_OK | MB_ICONERROR));
    }
    // lVAR90l was added by SQL under the name 'Livre', so it can be deleted after a Yes/No
    // question that names it.
    ASSERT_TRUE(v->Locate(QStringLiteral("Codigo"), {QStringLiteral("lVAR90l")}));
    {
        MessageRecorder messages({mrNo});
        EXPECT_THROW(v->Delete(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("Deseja realmente excluir o parâmetro\n\nLivre ?")));
        EXPECT_EQ(messages.last().flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    }
    MessageRecorder messages({mrYes});
    v->Delete();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM VariaveisG WHERE Codigo = 'lVAR90l'")).toInt(), 0);
}

// ---------------------------------------------------------------------------------------------
// Formula rules

TEST_F(ParametrosTest, FormulaRules)
{
    abre();
    TTable* f = dm->pTableFormulas;
    // With PermiteIncluirFormula false, Append throws EAbort before any row starts.
    dm->PermiteIncluirFormula = false;
    EXPECT_THROW(f->Append(), EAbort);
    dm->PermiteIncluirFormula = true;

    f->Append();
    EXPECT_EQ(f->FieldByName(QStringLiteral("Sexo"))->AsString(), QStringLiteral("Ambos"));
    EXPECT_EQ(f->FieldByName(QStringLiteral("Individuo"))->AsString(), QStringLiteral("Todos"));
    EXPECT_EQ(f->FieldByName(QStringLiteral("IdadeMinima"))->AsInteger(), 0);
    EXPECT_EQ(f->FieldByName(QStringLiteral("IdadeMaxima"))->AsInteger(), 100);
    f->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Minha"));
    f->Post();

    {   // A second formula of the same name.
        // A duplicate name is refused by an ordinary message box. Cancel then drops the refused
        // insert so the table can be located again.
        MessageRecorder messages;
        f->Append();
        f->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Minha"));
        EXPECT_THROW(f->Post(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Já existe um protocolo com este nome cadastrado!"));
        EXPECT_NE(messages.last().dialogName, kJanelaDeErro);
        f->Cancel();
    }
    ASSERT_TRUE(f->Locate(QStringLiteral("Nome"), {QStringLiteral("Minha")}));
    {
        // The delete question names the formula. No aborts the delete; Yes at the end removes the
        // row.
        MessageRecorder messages({mrNo});
        EXPECT_THROW(f->Delete(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Deseja realmente excluir o protocolo\n\nMinha?"));
    }
    MessageRecorder messages({mrYes});
    f->Delete();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM FormulasG WHERE Nome = 'Minha'")).toInt(), 0);
}

} // namespace
