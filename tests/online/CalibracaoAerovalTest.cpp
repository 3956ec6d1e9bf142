// The flowmeter calibration dialog on a real database in a temporary folder and a flowmeter
// played through the fake transport: the factors it starts from, strokes inside and outside the
// 15 % band, the factor stored only when a calibration completes, cancelling (also by a late
// completion), verification, no flowmeter, no sensor, a bad syringe volume, and another
// workstation writing the same sensor row.
#include "DVLFlowmeter.h"
#include "DataModuleKelvanu.h"
#include "Espera.h"
#include "Formats.h"
#include "FrmCalibracaoAeroval.h"
#include "HidFalso.h"
#include "MessageRecorder.h"
#include "Progresso.h"
#include "SqlDireto.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The warning text the dialog shows when the flowmeter cannot be opened, compared verbatim.
const QString kNaoInicializou = QString::fromUtf8("Não foi possível inicializar o Aeroval.");

class CalibracaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaces the fixed pause with one that does nothing, so the code under test does not
        // sleep.
        AjustarPausaFixa([](int) {});
        folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        // Points the alias at a fresh folder inside the temporary directory, so the data module
        // creates and opens its tables there.
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        pDataModule = new TpDataModule();
        pDataModule->AbreTabelas();
        sensores = pDataModule->pTableSensores;
    }
    void TearDown() override
    {
        // The dialog is destroyed before the data module it was opened against. The alias and
        // pause are then reset so the next test starts from the defaults.
        form.reset();
        delete pDataModule;
        pDataModule = nullptr;
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
        AjustarPausaFixa({});
    }
    void Sensor(const QString& nome, double fluxo, double correcao)
    {
        // Append and Post leave the table on the new row, which the dialog and Fator then treat as
        // the current sensor.
        sensores->Append();
        sensores->FieldByName(QStringLiteral("SENSOR"))->SetAsString(nome);
        sensores->FieldByName(QStringLiteral("SENSORFLUXO"))->SetAsFloat(fluxo);
        sensores->FieldByName(QStringLiteral("FATORCORECAO"))->SetAsFloat(correcao);
        sensores->Post();
    }
    // Reads through the data module's own cursor, i.e. the current row, unlike FatorNoArquivo.
    double Fator() const { return sensores->FieldByName(QStringLiteral("FATORCORECAO"))->AsFloat(); }
    // The factor as another workstation reads it from the file.
    double FatorNoArquivo(int id)
    {
        // A separate table on the same database, so the value comes from what was written, not
        // from the dialog's cursor.
        TTable t;
        t.SetDatabase(pDataModule->pDatabaseKelvano);
        t.SetTableName(QStringLiteral("Sensores.DB"));
        t.Open();
        EXPECT_TRUE(t.Locate(QStringLiteral("ID"), {id}));
        const double f = t.FieldByName(QStringLiteral("FATORCORECAO"))->AsFloat();
        t.Close();
        return f;
    }
    // The dialog with a flowmeter that is plugged in (or not).
    void Abre(bool presente = true)
    {
        // Each call replaces the previous dialog.
        form = std::make_unique<TpFrmCalibracaoAeroval>();
        auto transporte = std::make_unique<THidFalso>();
        // The fake device's shared state is kept before the transport is moved into the flowmeter,
        // so the test can still feed samples and read writes afterwards.
        aeroval = transporte->estado();
        aeroval->presente = presente;
        form->pAerovalCalibracao->AjustarTransporte(std::move(transporte));
        form->show();
    }
    // One stroke of n samples whose root is raiz (SENSORFLUXO 3.6: raiz x n millilitres).
    void Sopro(int n, int raiz)
    {
        for (int i = 0; i < n; ++i)
            aeroval->Amostra(quint16(raiz * raiz) << 3);
        // Ten zero samples end the stroke.
        for (int i = 0; i < 10; ++i)
            aeroval->Amostra(0);
        // Fails the test if the flowmeter has not consumed the fed samples.
        ASSERT_TRUE(aeroval->Lidos());
    }
    static void Processa()
    {
        // Several rounds, so events posted while handling earlier events also run.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void Clica(QPushButton* b)
    {
        b->click();
        Processa();
    }

    TempDir dir;
    QString folder;
    TTable* sensores = nullptr;
    std::unique_ptr<TpFrmCalibracaoAeroval> form;
    std::shared_ptr<THidFalso::Estado> aeroval;
};

TEST_F(CalibracaoTest, ShowingTakesTheFactorsOfTheCurrentSensor)
{
    Sensor(QStringLiteral("Adulto"), 3.6, 1.2);
    Abre();
    EXPECT_FLOAT_EQ(form->pAerovalCalibracao->CorrectionFactorB(), 1.2f);
    EXPECT_FLOAT_EQ(form->pAerovalCalibracao->PneumotachFactor(), 3.6f);
    // The syringe volume field defaults to 3.0, formatted with two decimals.
    EXPECT_EQ(form->pEditVolumeDaSeringa->text(), FormatFloat(QStringLiteral("0.00"), 3.0));
}

TEST_F(CalibracaoTest, WithoutTheFlowmeterBothCommandsSaySoAndReturn)
{
    Sensor(QStringLiteral("Adulto"), 3.6, 1.2);
    MessageRecorder mensagens;
    Abre(false);
    // Runs once for each button with the flowmeter unplugged: one warning, the flowmeter still
    // closed, the caption unchanged, both buttons enabled.
    for (QPushButton* b : {form->pBotaoVerificar, form->pBotaoCalibrar}) {
        const QString legenda = b->text();
        mensagens.clear();
        Clica(b);
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, kNaoInicializou);
        EXPECT_EQ(mensagens.last().caption, QString::fromUtf8("Atenção!"));
        EXPECT_FALSE(form->pAerovalCalibracao->Aberto());
        EXPECT_EQ(b->text(), legenda);
        EXPECT_TRUE(form->pBotaoCalibrar->isEnabled() && form->pBotaoVerificar->isEnabled());
    }
    EXPECT_DOUBLE_EQ(Fator(), 1.2);
}

TEST_F(CalibracaoTest, WithoutASensorRowThereIsNothingToCalibrate)
{
    MessageRecorder mensagens;
    Abre();
    Clica(form->pBotaoCalibrar);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QString::fromUtf8("Nenhum sensor cadastrado para calibrar."));
    EXPECT_FALSE(form->pAerovalCalibracao->Aberto());
}

TEST_F(CalibracaoTest, ABadSyringeVolumeStartsNothing)
{
    Sensor(QStringLiteral("Adulto"), 3.6, 1.2);
    const struct
    {
        const char* texto;
        bool mensagem;
    } casos[] = {{"abc", true}, {"-3", true}, {"", true}, {"0", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        MessageRecorder mensagens;
        Abre();
        form->pEditVolumeDaSeringa->setText(QString::fromLatin1(c.texto));
        Clica(form->pBotaoCalibrar);
        ASSERT_EQ(mensagens.count(), c.mensagem ? 1 : 0);
        if (c.mensagem) {
            EXPECT_EQ(mensagens.last().text, QString::fromUtf8("Volume da seringa inválido."));
        }
        EXPECT_FALSE(form->pAerovalCalibracao->Aberto());
        EXPECT_EQ(form->EstadoCalibracao, TpFrmCalibracaoAeroval::ecParada);
        // The fake device must receive no command at all.
        EXPECT_TRUE(aeroval->Escritos().isEmpty());
    }
    EXPECT_DOUBLE_EQ(Fator(), 1.2);
}

TEST_F(CalibracaoTest, TenStrokesWithinFifteenPerCentGiveTheFactorStoredInTheRow)
{
    Sensor(QStringLiteral("Infantil"), 4.0, 0.9);
    Sensor(QStringLiteral("Adulto"), 3.6, 1.2);
    // Read while the table is still on the last appended row, Adulto, which is the row being
    // calibrated.
    const int id = sensores->FieldByName(QStringLiteral("ID"))->AsInteger();
    MessageRecorder mensagens;
    Abre();
    Clica(form->pBotaoCalibrar);
    ASSERT_EQ(form->EstadoCalibracao, TpFrmCalibracaoAeroval::ecCalibrando);
    EXPECT_EQ(form->pBotaoCalibrar->text(), QStringLiteral("Cancelar"));
    EXPECT_FALSE(form->pBotaoVerificar->isEnabled());
    EXPECT_FLOAT_EQ(form->pAerovalCalibracao->CorrectionFactorB(), 1.0f); // strokes measured raw
    EXPECT_DOUBLE_EQ(Fator(), 1.2);                                       // nothing stored yet
    ASSERT_EQ(mensagens.count(), 1);                                      // how to pump the syringe
    // Three two-byte commands, in this order.
    EXPECT_EQ(aeroval->Escritos(), (QList<QByteArray>{QByteArray("\0C", 2), QByteArray("\0O", 2), QByteArray("\0S", 2)}));

    const struct
    {
        int n, raiz;
        int contados;
    } sopros[] = {
        {50, 50, 0}, // 2.50 l: 16.7 % below
        {50, 70, 0}, // 3.50 l: 16.7 % above
        {40, 65, 1}, // 2.60 l: 13.3 % below
        {40, 85, 2}, // 3.40 l: 13.3 % above
    };
    for (const auto& s : sopros) {
        Sopro(s.n, s.raiz);
        Processa();
        EXPECT_EQ(form->NumVentilacoes, s.contados) << s.n * s.raiz;
    }
    // Eight strokes of 2.95 l bring the count to ten, which ends the calibration.
    for (int i = 0; i < 8; ++i) {
        Sopro(50, 59); // 2.95 l
        Processa();
    }
    // Mean (2.60 + 3.40 + 8 x 2.95) / 10 = 2.96 l.
    ASSERT_EQ(form->EstadoCalibracao, TpFrmCalibracaoAeroval::ecParada);
    // Syringe volume over the mean: 3.0 / 2.96 is about 1.0135. It must reach the flowmeter, the
    // current row and the file.
    const double esperado = 3.0 / 2.96;
    EXPECT_NEAR(form->pAerovalCalibracao->CorrectionFactorB(), esperado, 1e-5);
    EXPECT_NEAR(Fator(), esperado, 1e-5);
    EXPECT_NEAR(FatorNoArquivo(id), esperado, 1e-5);
    EXPECT_EQ(mensagens.last().text, QString::fromUtf8("Calibração concluída."));
    EXPECT_FALSE(form->pAerovalCalibracao->Aberto());
    EXPECT_EQ(form->pBotaoCalibrar->text(), QStringLiteral("Calibrar"));
    EXPECT_TRUE(form->pBotaoVerificar->isEnabled());
    EXPECT_EQ(form->pGProgressBar->Position(), 0);
    // The other sensor is untouched.
    sensores->First();
    EXPECT_DOUBLE_EQ(Fator(), 0.9);
}

TEST_F(CalibracaoTest, ACalibrationStoppedBeforeItsTenthStrokeLeavesTheStoredFactor)
{
    Sensor(QStringLiteral("Adulto"), 3.6, 1.2);
    // Cancels through the calibrate button, which now reads Cancelar, and through the dialog's
    // Cancel, in turn.
    for (const char* botao : {"pBotaoCalibrar" /* "Cancelar" */, "Button2" /* the dialog's Cancel */}) {
        SCOPED_TRACE(botao);
        MessageRecorder mensagens;
        Abre();
        Clica(form->pBotaoCalibrar);
        for (int i = 0; i < 5; ++i)
            Sopro(50, 59);
        Processa();
        ASSERT_EQ(form->NumVentilacoes, 5);
        Clica(form->findChild<QPushButton*>(QString::fromLatin1(botao)));
        EXPECT_EQ(form->EstadoCalibracao, TpFrmCalibracaoAeroval::ecParada);
        EXPECT_FALSE(form->pAerovalCalibracao->Aberto());
        EXPECT_FLOAT_EQ(form->pAerovalCalibracao->CorrectionFactorB(), 1.2f); // handed back on OK
        EXPECT_DOUBLE_EQ(Fator(), 1.2);
    }
}

TEST_F(CalibracaoTest, ATenthStrokeStillQueuedWhenTheDialogIsCancelledStoresNothing)
{
    Sensor(QStringLiteral("Adulto"), 3.6, 1.2);
    MessageRecorder mensagens;
    Abre();
    Clica(form->pBotaoCalibrar);
    // Ten strokes are fed, but events are not processed before the click, so the cancel is handled
    // first.
    for (int i = 0; i < 10; ++i)
        Sopro(50, 59);
    // The strokes wait in the window's queue; the user cancels first.
    form->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    Processa();
    EXPECT_DOUBLE_EQ(Fator(), 1.2);
    EXPECT_NE(mensagens.last().text, QString::fromUtf8("Calibração concluída."));

    // Likewise when the tenth stroke was counted and only the completion waits.
    Abre();
    Clica(form->pBotaoCalibrar);
    for (int i = 0; i < 10; ++i)
        form->pAerovalCalibracaoNewFlow(2.95f, 40.0f);
    form->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    Processa();
    EXPECT_DOUBLE_EQ(Fator(), 1.2);
    EXPECT_NE(mensagens.last().text, QString::fromUtf8("Calibração concluída."));
}

TEST_F(CalibracaoTest, VerificationShowsEachBreathWithTheCurrentFactor)
{
    Sensor(QStringLiteral("Adulto"), 3.6, 1.1);
    MessageRecorder mensagens;
    Abre();
    Clica(form->pBotaoVerificar);
    EXPECT_EQ(form->pBotaoVerificar->text(), QStringLiteral("Parar"));
    EXPECT_FALSE(form->pBotaoCalibrar->isEnabled());
    aeroval->Amostra(quint16(2000) << 3);
    // A zero sample sets the bar back to 0.
    aeroval->Amostra(0); // no breath: the next one starts from nothing
    ASSERT_TRUE(aeroval->Lidos());
    Processa();
    EXPECT_EQ(form->pGProgressBar->Position(), 0); // the last sample
    aeroval->Amostra(quint16(2000) << 3);
    ASSERT_TRUE(aeroval->Lidos());
    Processa();
    // The raw sample 2000 << 3 shows as 2000 on the bar.
    EXPECT_EQ(form->pGProgressBar->Position(), 2000);
    aeroval->Amostra(0);
    Sopro(50, 59);
    Processa();
    // The breath volume is multiplied by the stored factor: 2.95 x 1.1 = 3.245. The tolerance
    // allows for two-decimal display.
    EXPECT_NEAR(StrToFloat(form->pEditVolume->text()), 2.95 * 1.1, 0.006); // shown with two decimals
    Clica(form->pBotaoVerificar);
    EXPECT_EQ(form->pBotaoVerificar->text(), QStringLiteral("Verificar"));
    EXPECT_FALSE(form->pAerovalCalibracao->Aberto());
    EXPECT_TRUE(form->pBotaoCalibrar->isEnabled());
    // Stopping verification writes a final two-byte command.
    EXPECT_EQ(aeroval->Escritos().last(), QByteArray("\0P", 2));
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_DOUBLE_EQ(Fator(), 1.1);
}

TEST_F(CalibracaoTest, AnotherWorkstationChangingTheSensorMeanwhileLosesNothing)
{
    Sensor(QStringLiteral("Adulto"), 3.6, 1.2);
    const int id = sensores->FieldByName(QStringLiteral("ID"))->AsInteger();
    MessageRecorder mensagens;
    Abre();
    Clica(form->pBotaoCalibrar);
    for (int i = 0; i < 9; ++i)
        Sopro(50, 59);
    Processa();
    // Writes straight to the files in the folder, bypassing the data module, between the ninth and
    // tenth strokes.
    SqlDireto(folder, QStringLiteral("UPDATE Sensores SET SENSOR = 'Adulto 2' WHERE ID = %1").arg(id));
    Sopro(50, 59);
    Processa();
    // The factor from the tenth stroke (3.0 / 2.95) and the other workstation's new name must both
    // be in the row.
    EXPECT_NEAR(FatorNoArquivo(id), 3.0 / 2.95, 1e-5);
    TTable t;
    t.SetDatabase(pDataModule->pDatabaseKelvano);
    t.SetTableName(QStringLiteral("Sensores.DB"));
    t.Open();
    ASSERT_TRUE(t.Locate(QStringLiteral("ID"), {id}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("SENSOR"))->AsString(), QStringLiteral("Adulto 2"));
}

} // namespace
