// The field and bench tests of the offline exercise test: inputs, results, the countdown and
// the metronome on the test's clock, one tone per beat, and how they exclude the ergometer test.
#include "FrmVO2ManualFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>

namespace {

// The fixture adds two readers: the countdown label's text, and whether the bench test is running.
class FrmVO2ManualCampoTest : public FrmVO2ManualTest
{
protected:
    QString cronometro() { return w<QLabel>("pLabelCronometro")->text(); }
    bool correndo() { return form->BancoEmAndamento(); }
};

TEST_F(FrmVO2ManualCampoTest, CooperComputesAndClearingTheDistanceClearsTheResults)
{
    MessageRecorder mensagens;
    abre();
    // The page of the other tests is made current before the choice, as a user would do it.
    w<QTabWidget>("pPageControlTEManual")->setCurrentWidget(w<QWidget>("pTabSheetOutros"));
    // Until a test is chosen, the track panel stays disabled.
    EXPECT_FALSE(w<QGroupBox>("pPanelTestePista")->isEnabled());
    escolhe(0);
    EXPECT_TRUE(w<QGroupBox>("pPanelTestePista")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>("pPanelTesteBanco")->isEnabled());
    EXPECT_EQ(w<QLabel>("pLabelTestePista")->text(), QStringLiteral("Distância (metros)"));
    EXPECT_EQ(w<QLabel>("pLabelTipoVO2")->text(), QStringLiteral("VO2 não calculado"));
    // Typing the distance computes VO2, its test type and the related results at once, without any
    // button.
    poe("pDBEditTestePista", QStringLiteral("2800"));
    EXPECT_NEAR(R("VO2MaxObt")->AsFloat(), 51.02, 0.005);
    EXPECT_EQ(R("TipoTeste")->AsInteger(), 2);
    EXPECT_EQ(w<QLabel>("pLabelTipoVO2")->text(), QStringLiteral("VO2 obtido pelo teste em pista - Cooper 12 minutos"));
    EXPECT_EQ(R("FCMaxPrev")->AsInteger(), 190);
    EXPECT_EQ(R("FCSubMax")->AsInteger(), 162);
    EXPECT_FALSE(R("FAI")->IsNull());
    EXPECT_FALSE(R("AptidaoCardioresp")->AsString().isEmpty());
    // The result box shows the same text as the field it is bound to.
    EXPECT_EQ(w<TDBEdit>("DBEdit18")->text(), R("VO2MaxObt")->DisplayText());
    EXPECT_TRUE(dm->AvaliacaoAlterada);

    // Clearing the distance must also empty every result it produced, and no message is shown.
    poe("pDBEditTestePista", QString());
    EXPECT_TRUE(R("VO2MaxObt")->IsNull());
    EXPECT_TRUE(R("FAI")->IsNull());
    EXPECT_TRUE(R("AptidaoCardioresp")->AsString().isEmpty());
    EXPECT_EQ(w<QLabel>("pLabelTipoVO2")->text(), QStringLiteral("VO2 não calculado"));
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(FrmVO2ManualCampoTest, TheMileWalkNeedsItsHeartRate)
{
    MessageRecorder mensagens;
    abre();
    escolhe(5); // "1609 metros"
    EXPECT_EQ(w<QLabel>("pLabelTestePista")->text(), QStringLiteral("Tempo (mm:ss)"));
    // The four digits "1500" are read as minutes and seconds, so the time is 15:00.
    poe("pDBEditTestePista", QStringLiteral("1500"));
    EXPECT_EQ(R("TempoPista")->AsString(), QStringLiteral("15:00"));
    EXPECT_TRUE(R("VO2MaxObt")->IsNull()) << "a time without a heart rate is incomplete";
    poe("pDBEditFCPista", QStringLiteral("140"));
    EXPECT_FALSE(R("VO2MaxObt")->IsNull());
    // Only once the time and the heart rate are both present is VO2 computed, with test type 7.
    EXPECT_EQ(R("TipoTeste")->AsInteger(), 7);
}

// Choice 7 beats at 625 ms for men and 681 ms for women. The active timer intervals show which
// timers are running.
TEST_F(FrmVO2ManualCampoTest, MetronomeBeatByBenchTestAndSex)
{
    for (const char* sexo : {"Masculino", "Feminino"}) {
        // The evaluee's sex is stored before the form opens, so the form reads it when it opens.
        dm->pTableAvaliados->Edit();
        dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->SetAsString(QString::fromLatin1(sexo));
        dm->pTableAvaliados->Post();
        MessageRecorder mensagens;
        abre();
        const bool homem = QString::fromLatin1(sexo) == QLatin1String("Masculino");
        escolhe(7); // Katch e McArdle
        EXPECT_TRUE(w<QGroupBox>("pPanelTesteBanco")->isEnabled());
        EXPECT_EQ(w<QLabel>("pLabelTipoBanco")->text(),
                  QStringLiteral("( Protocolo de Katch e McArdle, 1984 ou Protocolo de Cirilo, 1997 )"));
        w<QPushButton>("Button5")->click();
        EXPECT_TRUE(relogio.Ativos().contains(homem ? 625 : 681)) << sexo;
        EXPECT_TRUE(relogio.Ativos().contains(500)) << "the countdown ticks every half second";
        // Choosing another test stops every running timer.
        escolhe(8); // Nagle: a new choice stops the test
        EXPECT_TRUE(relogio.Ativos().isEmpty());
        EXPECT_EQ(w<QLabel>("pLabelTipoBanco")->text(), QStringLiteral("( Protocolo de Nagle )"));
        w<QPushButton>("Button5")->click();
        // The countdown and choice 8's metronome both tick at 500 ms, so two timers run.
        EXPECT_EQ(relogio.Ativos(), (QList<int>{500, 500})) << sexo;
        // The form is closed so that the next sex opens a new one.
        form.reset();
    }
}

TEST_F(FrmVO2ManualCampoTest, TheCountdownStepsOneSecondEverySecondAndStops)
{
    MessageRecorder mensagens;
    abre();
    w<QTabWidget>("pPageControlTEManual")->setCurrentWidget(w<QWidget>("pTabSheetOutros"));
    escolhe(8);
    // "0003" is read as 00:03.
    poe("pDBEditCron", QStringLiteral("0003"));
    ASSERT_EQ(R("TempoCron")->AsString(), QStringLiteral("00:03"));
    w<QPushButton>("Button5")->click();
    EXPECT_EQ(cronometro(), QStringLiteral("00:03"));
    EXPECT_FALSE(w<TDBEdit>("pDBEditCron")->isVisible());
    EXPECT_TRUE(w<QLabel>("pLabelRitmo")->isVisible());
    QStringList vistos;
    // Eight half-second steps: the display drops one second on every second step and reaches 00:00
    // at 3 s. The test ends on the following tick, at 3.5 s.
    for (int passo = 0; passo < 8; ++passo) {
        relogio.Avanca(500);
        vistos << cronometro() + (correndo() ? QString() : QStringLiteral(" fim"));
    }
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("00:03"), QStringLiteral("00:02"), QStringLiteral("00:02"), QStringLiteral("00:01"),
                                   QStringLiteral("00:01"), QStringLiteral("00:00"), QStringLiteral("00:00 fim"), QStringLiteral("00:00 fim")}));
    EXPECT_TRUE(relogio.Ativos().isEmpty()) << "the metronome stops with it";
    EXPECT_TRUE(w<TDBEdit>("pDBEditCron")->isVisible());
    EXPECT_FALSE(w<QLabel>("pLabelRitmo")->isVisible());

    // An empty duration counts down from three minutes.
    poe("pDBEditCron", QString());
    w<QPushButton>("Button5")->click();
    EXPECT_EQ(cronometro(), QStringLiteral("03:00"));
    relogio.Avanca(1000);
    EXPECT_EQ(cronometro(), QStringLiteral("02:59"));
    // "Iniciar" again starts nothing new; "Parar" stops both.
    w<QPushButton>("Button5")->click();
    relogio.Avanca(1000);
    EXPECT_EQ(cronometro(), QStringLiteral("02:58"));
    w<QPushButton>("pBotaoParar")->click();
    EXPECT_TRUE(relogio.Ativos().isEmpty());
    EXPECT_TRUE(w<TDBEdit>("pDBEditCron")->isVisible());
}

TEST_F(FrmVO2ManualCampoTest, OneTonePerBeatAndTheLampAlternates)
{
    MessageRecorder mensagens;
    abre();
    w<QTabWidget>("pPageControlTEManual")->setCurrentWidget(w<QWidget>("pTabSheetOutros"));
    escolhe(8); // Nagle, 500 ms
    w<QCheckBox>("pCheckBoxSomMetronomo")->setChecked(true);
    w<QPushButton>("Button5")->click();
    QWidget* lampada = w<QWidget>("pPaintBoxMetron");
    // The lamp's colour is sampled at its centre from an image of the widget.
    auto cor = [lampada] { return lampada->grab().toImage().pixelColor(lampada->rect().center()); };
    relogio.Avanca(500);
    EXPECT_EQ(som->tons.size(), 1);
    // The first beat plays exactly one tone with the values 300 and 50.
    EXPECT_EQ(som->tons.value(0), std::make_pair(300, 50));
    const QColor primeira = cor();
    // The tone still plays at the next beat: nothing is queued behind it.
    relogio.Avanca(500);
    EXPECT_EQ(som->tons.size(), 1);
    EXPECT_NE(cor(), primeira);
    // Termina marks the playing tone as finished, so the next beat may play again. Two beats, each
    // after a finish, take the count from 1 to 3.
    som->Termina();
    relogio.Avanca(500);
    som->Termina();
    relogio.Avanca(500);
    EXPECT_EQ(som->tons.size(), 3);
    // The first colour is either yellow or pure green, and the test does not fix which.
    EXPECT_TRUE((QList<QColor>{QColor(Qt::yellow), QColor(0, 255, 0)}).contains(primeira));
    // The sound switched off during the test.
    som->Termina();
    // Unchecked during the test, the two beats of the next second play no tone. Checked again, the
    // next beat plays one.
    w<QCheckBox>("pCheckBoxSomMetronomo")->click();
    relogio.Avanca(1000);
    EXPECT_EQ(som->tons.size(), 3);
    w<QCheckBox>("pCheckBoxSomMetronomo")->click();
    relogio.Avanca(500);
    EXPECT_EQ(som->tons.size(), 4);
}

TEST_F(FrmVO2ManualCampoTest, AFieldTestAndAnErgometerTestExcludeEachOther)
{
    MessageRecorder mensagens;
    abre();
    // testeDeBruce leaves stage 4 marked as the last stage and stage 3 as the threshold.
    testeDeBruce();
    ASSERT_EQ(form->NumUltimoEstagio, 4);
    escolhe(0);
    poe("pDBEditTestePista", QStringLiteral("2800"));
    // A distance for the field test removes the last-stage mark, and VO2 then comes from the
    // distance.
    EXPECT_EQ(codigo(4), 0) << "the last-stage mark goes";
    EXPECT_EQ(form->NumUltimoEstagio, -1);
    EXPECT_FALSE(form->MarcaUltimo);
    EXPECT_EQ(codigo(3), 2) << "the threshold stays";
    EXPECT_NEAR(R("VO2MaxObt")->AsFloat(), 51.02, 0.005);

    // Marking a last stage again clears the field test.
    marca("pRadioButtonMarcarUltimoEstagio", 4);
    EXPECT_TRUE(R("DistanciaPista")->IsNull());
    EXPECT_EQ(R("TipoTeste")->AsInteger(), 1);
    EXPECT_EQ(w<QComboBox>("pComboBoxTipoTeste")->currentIndex(), -1);
    EXPECT_FALSE(w<QGroupBox>("pPanelTestePista")->isEnabled());
    EXPECT_NEAR(R("VO2MaxObt")->AsFloat(), 45.55, 1e-4);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(FrmVO2ManualCampoTest, AStoredFieldTestOpensOnItsPageAndSavesNothingUntilChanged)
{
    MessageRecorder mensagens;
    abre();
    escolhe(1); // Balke
    // Typed and ended with Enter: no button of the form takes the key.
    poe("pDBEditTestePista", QStringLiteral("3000"));
    // Choice 1 lays down its seven protocol stages as soon as it is chosen.
    EXPECT_EQ(form->TabelaEstagios()->RecordCount(), 7);
    EXPECT_TRUE(form->isVisible());
    const double vo2 = R("VO2MaxObt")->AsFloat();
    // Ok saves the evaluation. The form is then closed and the changed flag cleared, so reopening
    // shows whether opening alone marks the evaluation as changed.
    w<QPushButton>("pBotaoOk")->click();
    form.reset();
    dm->AvaliacaoAlterada = false;
    abre();
    EXPECT_EQ(w<QTabWidget>("pPageControlTEManual")->currentWidget(), w<QWidget>("pTabSheetOutros"));
    EXPECT_EQ(w<QComboBox>("pComboBoxTipoTeste")->currentIndex(), 1);
    EXPECT_EQ(w<TDBEdit>("pDBEditTestePista")->text(), QStringLiteral("3000"));
    EXPECT_DOUBLE_EQ(R("VO2MaxObt")->AsFloat(), vo2);
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    // Reopening does not replace the stages with new protocol stages: the seven laid down before
    // are still there.
    EXPECT_EQ(form->TabelaEstagios()->NumerosDosEstagios(), (QList<int>{1, 2, 3, 4, 5, 6, 7})) << "the protocol stages laid down stay";
}

} // namespace
