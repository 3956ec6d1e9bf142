// Weights and the height in the unit the user works in, the result formats and the body
// weight's range, as the fields show and take them.
#include "Formats.h"
#include "ModuloDeDados.h"
#include "SqlDireto.h"

namespace {

class UnidadesTest : public ModuloDeDados
{
protected:
    // Seeds the database with one person and two evaluations, and gives only evaluation 1 a
    // composition, a prescription and a VO2 result row. It then opens the tables and checks that
    // person 1 and evaluation 1 are current and that the composition row is visible. The tests
    // read that row through the tables.
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        // The expected texts below are written with a point, so setting the separator here keeps
        // them the same on any machine locale.
        FormatSettings::Current().DecimalSeparator = QLatin1Char('.');
        // The stored values are metric: 70 kg body, 3 kg fat and muscle, 180 cm tall, a threshold
        // power of 200 and a duration of 1234.5. Evaluation 2 gets no detail rows, so the end of
        // the weights test can see an empty composition.
        SqlDireto(folder, QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (1, 'Ana', '1980-01-01');"
                                         "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                                         "VALUES (1, 'Avaliação Física', 1, '2024-01-10', '10:00:00'),"
                                         " (2, 'Avaliação Física', 1, '2024-02-10', '10:00:00');"
                                         "INSERT INTO Composicoes (NumeroExame, PesoCorporal, PesoGordo, PesoMuscular, Altura) "
                                         "VALUES (1, 70, 3, 3, 180);"
                                         "INSERT INTO PrescricaoComposicao (NumeroExame, PercGordura) VALUES (1, 20);"
                                         "INSERT INTO VO2Resultados (NumeroExame, PotLimiar, DuracaoTeste) VALUES (1, 200, 1234.5);"));
        // Opened only after the direct inserts, so the tables read the seeded rows.
        dm->AbreTabelas();
        ASSERT_TRUE(dm->pTableAvaliados->Locate(QStringLiteral("ID"), {1}));
        ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {1}));
        ASSERT_EQ(dm->pTableComposicoes->RecordCount(), 1);
    }
    // Replaces the module's unit readers with fixed answers captured by value. In these tests a
    // measure of 0 means pounds and feet/inches and 1 means kilograms and centimetres; a power of
    // 0 shows watts and 1 shows watts per kilogram.
    void unidade(int medida, int potencia = 0)
    {
        dm->LeUnidadeDeMedida = [medida] { return medida; };
        dm->LeUnidadeDePotencia = [potencia] { return potencia; };
    }
    // DisplayText is the field's text after conversion to the current unit, so the same stored
    // value reads differently after each unidade call.
    QString texto(TTable* t, const char* campo) { return t->FieldByName(QString::fromLatin1(campo))->DisplayText(); }
    // Goes through Edit, SetText and Post so the field's own text conversion and range check run
    // before the value is stored.
    void digita(TTable* t, const char* campo, const QString& texto)
    {
        t->Edit();
        t->FieldByName(QString::fromLatin1(campo))->SetText(texto);
        t->Post();
    }
};

TEST_F(UnidadesTest, WeightsInPoundsAndKilograms)
{
    TTable* c = dm->pTableComposicoes;
    unidade(0);
    // 70 kg shows as 154.0 lb and 3 kg as 6.6, a factor of 2.2 (154/70). The muscle weight has a
    // leading zero ("06.6"). The fat percentage is not a weight and stays 20.0.
    EXPECT_EQ(texto(c, "PesoCorporal"), QStringLiteral("154.0"));
    EXPECT_EQ(texto(c, "PesoGordo"), QStringLiteral("6.6"));
    EXPECT_EQ(texto(c, "PesoMuscular"), QStringLiteral("06.6"));
    EXPECT_EQ(texto(dm->pTablePrescComp, "PercGordura"), QStringLiteral("20.0"));
    // Typing back in pounds divides by the same factor: 154 lb stores 70 kg and 110 lb stores 50
    // kg.
    digita(c, "PesoCorporal", QStringLiteral("154"));
    EXPECT_DOUBLE_EQ(c->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat(), 70.0);
    digita(c, "PesoMagro", QStringLiteral("110"));
    EXPECT_DOUBLE_EQ(c->FieldByName(QStringLiteral("PesoMagro"))->AsFloat(), 50.0);
    // In metric the stored 70 is shown unconverted, and a typed 51.5 is stored as typed.
    unidade(1);
    EXPECT_EQ(texto(c, "PesoCorporal"), QStringLiteral("70.0"));
    EXPECT_EQ(texto(c, "PesoOsseo"), QStringLiteral("00.0")); // empty reads as 0 in metric
    EXPECT_EQ(texto(dm->pTablePrescComp, "PercGordura"), QStringLiteral("20.0"));
    digita(c, "PesoMagro", QStringLiteral("51.5"));
    EXPECT_DOUBLE_EQ(c->FieldByName(QStringLiteral("PesoMagro"))->AsFloat(), 51.5);

    // An evaluation without its composition row shows no weights in pounds.
    ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {2}));
    // Moving to evaluation 2 empties the composition table, because its row belongs to evaluation
    // 1 only.
    ASSERT_TRUE(c->IsEmpty());
    unidade(0);
    // With no row, pounds give empty text, not a converted 0.
    EXPECT_EQ(texto(c, "PesoCorporal"), QString());
    EXPECT_EQ(texto(dm->pTablePrescComp, "PercGordura"), QString());
}

TEST_F(UnidadesTest, HeightInFeetAndInches)
{
    const struct
    {
        double cm;
        const char* texto;
    } casos[] = {{180, "5 ft 11 in"}, {182.88, "6 ft 0 in"}, {152, "5 ft 0 in"}, {31, "1 ft 1 in"}, {0, "0 ft 0 in"}};
    for (const auto& c : casos)
        EXPECT_EQ(TpDataModule::TextoDeAltura(c.cm), QString::fromLatin1(c.texto)) << c.cm;
    EXPECT_EQ(TpDataModule::CentimetrosDeAltura(5, 11), 179);
    // Whatever is typed in feet and inches is shown again as typed, so the anamnesis boxes,
    // filled from the stored height, never show another height than the one typed.
    for (int pes = 0; pes <= 9; ++pes)
        for (int polegadas = 0; polegadas <= 11; ++polegadas) {
            // Starting at -1 makes an output the call never writes show up as a mismatch.
            int p = -1, pol = -1;
            TpDataModule::AlturaEmPesEPolegadas(TpDataModule::CentimetrosDeAltura(pes, polegadas), &p, &pol);
            // Packing feet and inches into one number (inches stay below 100) lets one comparison
            // check both.
            EXPECT_EQ(p * 100 + pol, pes * 100 + polegadas) << pes << " ft " << polegadas << " in";
        }

    TTable* comp = dm->pTableComposicoes;
    unidade(0);
    EXPECT_EQ(texto(comp, "Altura"), QStringLiteral("5 ft 11 in"));
    // Typed in imperial, the height comes from the form's two boxes, not from the text.
    dm->LeAlturaEmPesEPolegadas = [](int* pes, int* pol) {
        *pes = 5;
        *pol = 11;
        return true;
    };
    // The typed text is ignored in imperial mode; 5 ft 11 in from the stub is stored as 179 cm,
    // the same value CentimetrosDeAltura gives.
    digita(comp, "Altura", QStringLiteral("qualquer"));
    EXPECT_DOUBLE_EQ(comp->FieldByName(QStringLiteral("Altura"))->AsFloat(), 179.0);
    unidade(1);
    // In metric the height shows as a whole number with no decimals, and typed decimals such as
    // 172.5 are kept.
    EXPECT_EQ(texto(comp, "Altura"), QStringLiteral("179"));
    digita(comp, "Altura", QStringLiteral("172.5"));
    EXPECT_DOUBLE_EQ(comp->FieldByName(QStringLiteral("Altura"))->AsFloat(), 172.5);
}

TEST_F(UnidadesTest, BodyWeightBetweenFiveAndFiveHundredInTheUnitTyped)
{
    TTable* c = dm->pTableComposicoes;
    const struct
    {
        int unidade;
        const char* digitado;
        bool aceito;
    } casos[] = {
        {1, "4.9", false}, {1, "5", true}, {1, "500", true}, {1, "500.1", false},
        {0, "4.9", false}, {0, "5", true}, {0, "500", true}, {0, "500.1", false},
    };
    for (const auto& caso : casos) {
        // Tags each failure with the typed value and its unit, since all eight cases share the
        // same assertions.
        SCOPED_TRACE(std::string(caso.digitado) + (caso.unidade == 0 ? " lb" : " kg"));
        unidade(caso.unidade);
        c->Edit();
        TField* f = c->FieldByName(QStringLiteral("PesoCorporal"));
        // The value before the attempt is kept so that a refused entry can be shown to leave the
        // field unchanged.
        const double antes = f->AsFloat();
        bool recusado = false;
        try {
            f->SetText(QString::fromLatin1(caso.digitado));
        } catch (const Exception& e) {
            recusado = true;
            EXPECT_EQ(e.Message(), QStringLiteral("Informe um valor entre 5 e 500!"));
            EXPECT_EQ(f->AsFloat(), antes); // the field keeps its value
        }
        EXPECT_EQ(recusado, !caso.aceito);
        // Cancel discards an accepted value, so every case starts again from the stored 70 kg.
        c->Cancel();
    }
}

TEST_F(UnidadesTest, ExerciseTestResults)
{
    TTable* r = dm->pTableVO2Resultados;
    unidade(1, 0);
    EXPECT_EQ(texto(r, "PotLimiar"), QStringLiteral("200.0"));
    EXPECT_EQ(texto(r, "VO2MaxObt"), QString());
    // 1234.5 is shown with three significant digits in exponent form, while the empty VO2 field
    // gives empty text.
    EXPECT_EQ(texto(r, "DuracaoTeste"), QStringLiteral("1.23E3"));
    unidade(1, 1); // watts per kilogram of an 80 kg body
    // The weight is set through the table so the per-kilogram display uses it: 200 W over 80 kg
    // shows 2.5.
    dm->pTableComposicoes->Edit();
    dm->pTableComposicoes->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(80);
    dm->pTableComposicoes->Post();
    EXPECT_EQ(texto(r, "PotLimiar"), QStringLiteral("2.5"));
    // No weight (none typed yet, or zero): no division, a plain zero.
    for (const char* peso : {"NULL", "0"}) {
        // The update goes past the table, so Refresh is needed before the result field can see the
        // NULL or 0 weight.
        SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET PesoCorporal = %1 WHERE NumeroExame = 1").arg(QLatin1String(peso)));
        dm->pTableComposicoes->Refresh();
        EXPECT_EQ(texto(r, "PotLimiar"), QStringLiteral("0.0")) << peso;
    }
    // Restores 80 kg for the checks that follow.
    SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET PesoCorporal = 80 WHERE NumeroExame = 1"));
    dm->pTableComposicoes->Refresh();
    // No threshold power: nothing shown, in either unit.
    for (int potencia : {0, 1}) {
        unidade(1, potencia);
        r->Edit();
        // Clear leaves the threshold null. The display is then empty in both units, unlike the 0.0
        // shown when the weight is missing.
        r->FieldByName(QStringLiteral("PotLimiar"))->Clear();
        EXPECT_EQ(texto(r, "PotLimiar"), QString()) << potencia;
        r->Cancel();
    }
    unidade(1, 1);
    r->Edit();
    r->FieldByName(QStringLiteral("VO2MaxObt"))->SetAsFloat(45.26);
    r->FieldByName(QStringLiteral("DuracaoTeste"))->SetAsFloat(12.5);
    // 45.26 is shown with one decimal. The small duration 12.5 is shown plainly, not in the
    // exponent form used for 1234.5.
    EXPECT_EQ(texto(r, "VO2MaxObt"), QStringLiteral("45.3"));
    EXPECT_EQ(texto(r, "DuracaoTeste"), QStringLiteral("12.5"));
    r->Cancel();

    TField* velocidade = dm->pTableVO2Resultados->FieldByName(QStringLiteral("PotLimiar"));
    const struct
    {
        double v;
        const char* texto;
    } casos[] = {{5.5, "5.5"}, {5.0, "5"}, {5.257, "5.26"}};
    for (const auto& c : casos) {
        r->Edit();
        velocidade->SetAsFloat(c.v);
        QString t;
        // The stage speed getter is called directly on the PotLimiar field. It gives at most two
        // decimals and drops trailing zeros: 5.0 shows "5" and 5.257 shows "5.26".
        dm->pTableVO2ResEstagiosVelocidadeGetText(velocidade, t, true);
        EXPECT_EQ(t, QString::fromLatin1(c.texto));
        r->Cancel();
    }
}

} // namespace
