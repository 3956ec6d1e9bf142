// A new user goes through the offline exercise test as it is first met: a bench test with its
// countdown and beat, a Cooper test instead, then a treadmill test with stages edited by hand,
// the threshold dragged on the graph, the export to the periodization program, OK, and the
// evaluation opened again. Each step is checked where the user sees it and in the rows.
#include "FrmVO2ManualFixture.h"

#include "dvlGraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTableWidget>

namespace {

class FrmVO2ManualNovoUsuarioTest : public FrmVO2ManualTest
{
protected:
    QPoint noGrafico(double minutos)
    {
        TdvlGraph* g = w<TdvlGraph>("pGraficoVETempo");
        return {g->RealX2Canvas(minutos), g->PlotArea().center().y()};
    }
};

TEST_F(FrmVO2ManualNovoUsuarioTest, BenchThenCooperThenATreadmillTestDraggedAndExported)
{
    MessageRecorder mensagens;
    TPeriodizacaoFalsa programa(1);
    ASSERT_TRUE(programa.Abre(servidor));
    abre();

    // A bench test of five seconds with the metronome's sound.
    pagina("pTabSheetOutros");
    escolhe(7); // "Banco - Katch e McArdle"
    poe("pDBEditFCBanco", QStringLiteral("150"));
    EXPECT_FALSE(R("VO2MaxObt")->IsNull()) << "Katch and McArdle needs only the heart rate";
    poe("pDBEditCron", QStringLiteral("0005"));
    w<QCheckBox>("pCheckBoxSomMetronomo")->setChecked(true);
    w<QPushButton>("Button5")->click();
    EXPECT_EQ(w<QLabel>("pLabelCronometro")->text(), QStringLiteral("00:05"));
    relogio.Avanca(3000);
    EXPECT_EQ(w<QLabel>("pLabelCronometro")->text(), QStringLiteral("00:02"));
    EXPECT_EQ(som->tons.size(), 1) << "no tone ended meanwhile: none queued";
    for (int i = 0; i < 8; ++i) {
        som->Termina();
        relogio.Avanca(625);
    }
    EXPECT_FALSE(form->BancoEmAndamento()) << "ended half a second after 00:00";
    EXPECT_EQ(w<QLabel>("pLabelCronometro")->text(), QStringLiteral("00:00"));
    EXPECT_GE(som->tons.size(), 5);
    EXPECT_TRUE(relogio.Ativos().isEmpty());

    // A Cooper test instead: the bench inputs give way.
    escolhe(0);
    poe("pDBEditTestePista", QStringLiteral("2800"));
    EXPECT_NEAR(R("VO2MaxObt")->AsFloat(), 51.02, 0.005);
    EXPECT_EQ(R("TipoTeste")->AsInteger(), 2);
    EXPECT_EQ(w<QLabel>("pLabelTipoVO2")->text(), QStringLiteral("VO2 obtido pelo teste em pista - Cooper 12 minutos"));

    // Then a treadmill test after all: stages edited by hand.
    pagina("pTabSheetErgometros");
    const int fcs[] = {95, 120, 140, 160, 178};
    const int ves[] = {18, 27, 40, 62, 85};
    for (int e = 1; e <= 5; ++e) {
        digita(e, "FC", QString::number(fcs[e - 1]));
        digita(e, "VE", QString::number(ves[e - 1]));
    }
    EXPECT_FALSE(tenta(5, "Tempo", QStringLiteral("11:00"))) << "before stage 4's 12:00";
    EXPECT_TRUE(tenta(5, "Tempo", QStringLiteral("14:30")));
    marca("pRadioButtonMarcarLimiar", 3);
    marca("pRadioButtonMarcarUltimoEstagio", 5);
    EXPECT_TRUE(R("DistanciaPista")->IsNull()) << "the Cooper test gives way";
    EXPECT_EQ(R("TipoTeste")->AsInteger(), 1);
    EXPECT_EQ(int(R("FCMaxObt")->AsFloat()), 178);
    EXPECT_NEAR(R("DuracaoTeste")->AsFloat(), 14.5, 1e-6);
    w<QPushButton>("pBotaoIncluirEstagio")->click();
    EXPECT_TRUE(tenta(8, "Tempo", QStringLiteral("23:00")));
    form->TabelaEstagios()->Locate(QStringLiteral("NumeroEstagio"), {7});
    mensagens.clear();
    mensagens.answer(mrYes);
    w<QPushButton>("pBotaoExcluirEstagio")->click();
    ASSERT_EQ(mensagens.count(), 1) << "stage 7 carries no mark, yet marks exist: the longer question";
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Será desfeita a marcação")));
    // The marks went with the delete; the user marks them again, and the recovery row.
    marca("pRadioButtonMarcarLimiar", 3);
    marca("pRadioButtonMarcarUltimoEstagio", 5);
    digita(6, "FC", QStringLiteral("130"));
    marca("pRadioButtonMarcarRecuperacao", 6);
    EXPECT_EQ(form->TabelaEstagios()->NumerosDosEstagios(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    const int mensagensAntes = int(mensagens.count());

    // The threshold moved from stage 3 to stage 4 on the graph.
    pagina("pTabSheetGraficos2");
    ASSERT_EQ(w<QTabWidget>("pPageControlTEManual")->currentWidget(), w<QWidget>("pTabSheetGraficos2"));
    TdvlGraph* ve = w<TdvlGraph>("pGraficoVETempo");
    QTest::mousePress(ve, Qt::LeftButton, Qt::ControlModifier, noGrafico(9));
    QMouseEvent move(QEvent::MouseMove, noGrafico(11), ve->mapToGlobal(noGrafico(11)), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(ve, &move);
    QTest::mouseRelease(ve, Qt::LeftButton, Qt::ControlModifier, noGrafico(11));
    EXPECT_EQ(form->IndiceLimiar, 3);
    EXPECT_EQ(codigo(4), 2);
    EXPECT_EQ(codigo(3), 0);
    EXPECT_EQ(R("FCLimiar")->AsInteger(), 160);

    // The export: the summary, the file, the program's answer.
    pagina("pTabSheetExportar");
    QTableWidget* resumo = w<QTableWidget>("pStringGridResults");
    EXPECT_EQ(resumo->item(1, 1)->text(), QStringLiteral("95"));
    EXPECT_EQ(resumo->item(2, 1)->text(), QStringLiteral("160"));
    EXPECT_EQ(resumo->item(3, 1)->text(), QStringLiteral("178"));
    EXPECT_EQ(w<QLineEdit>("EdR2")->text(), QStringLiteral("130"));
    w<QPushButton>("BtExportar")->click();
    ASSERT_TRUE(AteQue([&] { return mensagens.count() > mensagensAntes; }));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Dados exportados com sucesso ! \n vá para o programa de periodização"));
    QFile arquivo(QDir(troca.path()).filePath(QStringLiteral("Result.dvl")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 14);
    EXPECT_EQ(linhas.mid(1, 4), (QStringList{QStringLiteral("95"), QStringLiteral("160"), QStringLiteral("178"), QStringLiteral("190")}));
    EXPECT_EQ(linhas[7], QStringLiteral("130"));

    // OK keeps it all; opened again, the test is as it was left.
    const double vo2 = R("VO2MaxObt")->AsFloat();
    w<QPushButton>("pBotaoOk")->click();
    form.reset();
    EXPECT_EQ(R("TipoTeste")->AsInteger(), 1);
    EXPECT_TRUE(R("DistanciaPista")->IsNull());
    dm->AvaliacaoAlterada = false;
    abre();
    EXPECT_EQ(w<QTabWidget>("pPageControlTEManual")->currentWidget(), w<QWidget>("pTabSheetErgometros"));
    EXPECT_EQ(w<QComboBox>("pComboBoxTipoTeste")->currentIndex(), -1);
    EXPECT_EQ(form->NumUltimoEstagio, 5);
    EXPECT_EQ(form->IndiceLimiar, 3);
    EXPECT_DOUBLE_EQ(R("VO2MaxObt")->AsFloat(), vo2);
    EXPECT_EQ(texto(5, "Tempo"), QStringLiteral("14:30"));
    EXPECT_FALSE(dm->AvaliacaoAlterada);
}

} // namespace
