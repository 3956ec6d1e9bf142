// The live exercise test driven headless against simulated devices: the treadmill and the
// heart-rate receiver on pseudo-terminals, the flowmeter through a fake USB transport, the clock
// on a manual steady clock, the rows in a real database in a temporary folder.
#include "ArquivosHostis.h"
#include "CronometroTeste.h"
#include "DVLFlowmeter.h"
#include "AvaliacaoDeTeste.h"
#include "DataModuleKelvanu.h"
#include "Disposicao.h"
#include "FiltroFC.h"
#include "FrmConfigOnLine.h"
#include "FrmTEOnline.h"
#include "FrmVO2Manual.h"
#include "DBEdit.h"
#include "DialogoDeArquivo.h"
#include "HidFalso.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "PtyPar.h"
#include "Registry.h"
#include "SqlDireto.h"
#include "TVE.h"
#include "TabelaEstagios.h"
#include "TWoodway.h"
#include "TZentrilo.h"
#include "TempoManual.h"
#include "dvlGraph.h"
#include "frmMensagemErro.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace {

struct TLinhaGravada
{
    int numero = 0;
    QString tempo;
    double velocidade = 0;
    int fc = 0;
    int ultimo = 0;
    double ve = 0;
    bool maos = false;
};

class TesteOnLineTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        ASSERT_TRUE(esteira.Valido());
        ASSERT_TRUE(receptor.Valido());
        dm->AbreTabelas();
        CriaAvaliacaoDeTeste(dm);
        TTable* s = dm->pTableSensores;
        s->Append();
        s->FieldByName(QStringLiteral("SENSOR"))->SetAsString(QStringLiteral("Adulto"));
        s->FieldByName(QStringLiteral("FATORCORECAO"))->SetAsFloat(1.0);
        s->FieldByName(QStringLiteral("SENSORFLUXO"))->SetAsFloat(3.53);
        s->Post();

        moldura = dir.path() + QStringLiteral("/moldura.jpg");
        QImage img(80, 60, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(moldura, "JPG"));

        // The treadmill acknowledges each command; the receiver answers the synchronisation.
        esteira.Responde([this](const QByteArray& r) {
            QByteArray ack;
            for (char c : r) {
                const auto b = quint8(c);
                comandos.append(c);
                if (!esteiraResponde)
                    continue;
                if (b == 0xA1 || b == 0xAA || b == 0xA3 || b == 0xA4)
                    ack.append(char(b + 0x10));
            }
            return ack;
        });
        receptor.Responde([](const QByteArray& r) { return r.contains('I') ? QByteArray("I") : QByteArray(); });

        AjustarPausaFixa([](int) {});
        TpFrmTEOnline::AoCriarAeroval = [this](TDVLFlowmeter* f) {
            f->AjustarRelogio(relogioFluxo.Relogio());
            f->AjustarTransporte(std::make_unique<THidFalso>(aeroval));
        };
        TpFrmTEOnline::AoCriarEsteira = [this](TWoodway* w) {
            if (esperaManual) {
                auto t = std::make_unique<TTemporizadorManual>();
                esperaAck = t.get();
                w->AjustarTemporizador(std::move(t));
            }
        };
        relogioFluxo.passo = 150;

        ajustes.CaminhoMoldura = moldura;
        ajustes.ModeloVentilometro = 1;
        ajustes.PortaSerialZent = receptor.Escravo();
        ajustes.ControlarEsteira = true;
        ajustes.PortaEsteira = esteira.Escravo();
        ajustes.IntervCaptura = 30;
        ajustes.CapturaVEAuto = true;
        ajustes.TipoErgometro = 0;
        ajustes.NumProtocoloAtivoEsteira = 2; // "Bruce (masc/outros)", mph, seven stages of 3 minutes
        ajustes.Sensor = 0;
        ajustes.TimeOut = 10;
        dm->AvaliacaoAlterada = false;
    }
    void TearDown() override
    {
        form.reset();
        // A database error report asks the program to end; the tests go on.
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
        TpFrmTEOnline::AoCriarAeroval = nullptr;
        TpFrmTEOnline::AoCriarEsteira = nullptr;
        TpFrmTEOnline::EscolheImagem = nullptr;
        AjustarPausaFixa({});
        ModuloDeDados::TearDown();
    }

    void gravaAjustes()
    {
        auto* c = new TpFrmConfigOnLine;
        c->Ajustes = ajustes;
        c->GravarConfiguracao();
        delete c;
        // The protocol and the ergometer are the general settings' to write.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\TesteEsforco"), true));
        reg.WriteInteger(QStringLiteral("TipoErgometro"), ajustes.TipoErgometro);
        reg.WriteInteger(QStringLiteral("NumProtocoloAtivoEsteira"), ajustes.NumProtocoloAtivoEsteira);
        reg.WriteInteger(QStringLiteral("NumProtocoloAtivoBicicleta"), ajustes.NumProtocoloAtivoBicicleta);
        reg.CloseKey();
    }
    void abre()
    {
        gravaAjustes();
        form = std::make_unique<TpFrmTEOnline>();
        ASSERT_TRUE(form->Pronto);
        // The flowmeter's own timer stays out of the way: the test closes each capture interval.
        form->pAeroval->AlterarIntervalo(0);
        form->AjustarRelogio(relogio.Relogio());
        form->show();
        QCoreApplication::processEvents();
        if (!ajustes.ControlarEsteira || ajustes.TipoErgometro != 0)
            return;
        ProcessaAte([&] { return form->Esteira() != nullptr; }, 3000);
        if (esteiraResponde)
            ProcessaAte([&] { return form->Esteira() && !form->Esteira()->Ocupada(); }, 3000);
    }
    // The test opened and started with a steady heart rate of 120, n samples stored.
    void abreComAmostras(int n)
    {
        abre();
        ASSERT_NO_FATAL_FAILURE(iniciaComFC(120));
        intervalos(n, 120);
        ASSERT_EQ(linhas().size(), n);
    }
    // What a message tells: the lines of the database error report's window, or its text.
    static QString dito(const MessageRecord& m)
    {
        const auto* janela = qobject_cast<const TpFrmMensagemErro*>(m.dialog);
        return janela ? janela->Linhas().join(QLatin1Char('\n')) : m.text;
    }
    // The heart rate steady, then the clock started (F1).
    void iniciaComFC(int valor)
    {
        for (int i = 0; i < 10 && form->Mostrador->Filtro().Esperando; ++i)
            fc(valor);
        ASSERT_FALSE(form->Mostrador->Filtro().Esperando);
        QTest::keyClick(form.get(), Qt::Key_F1);
    }
    // Seconds of the test with the heart rate coming every five of them.
    void segundosComFC(int n, int valor)
    {
        for (int i = 0; i < n; ++i) {
            if (i % 5 == 0)
                fc(valor);
            segundos(1);
        }
    }
    // A long test: forty minutes, a high heart rate and ventilation; the scales grow.
    void escalasCrescidas()
    {
        ASSERT_NO_FATAL_FAILURE(iniciaComFC(150));
        form->Amostras.TempoDecorrido = 40;
        for (int i = 0; i < 5; ++i)
            form->pAerovalNewFlow(160.f);
    }
    // Capture intervals of thirty seconds with a steady heart rate, each ending in a capture.
    void intervalos(int n, int valor)
    {
        for (int i = 0; i < n; ++i) {
            segundosComFC(30, valor);
            captura();
        }
    }
    // One second of the test (the window processes what the devices sent meanwhile).
    void segundos(int n)
    {
        for (int i = 0; i < n; ++i) {
            relogio.agora += 1000;
            form->pTimerCronometro->Verificar();
            QCoreApplication::processEvents();
        }
    }
    // The receiver sends a heart rate of sensor 0 and the window takes it.
    void fc(int valor)
    {
        const int antes = form->Mostrador->Filtro().Indice + 1000 * form->Mostrador->Filtro().Contagem;
        receptor.Escreve(QByteArray(1, char(0)) + QByteArray(1, char(valor)));
        ProcessaAte([&] { return form->Mostrador->Filtro().Indice + 1000 * form->Mostrador->Filtro().Contagem != antes; }, 3000);
        QCoreApplication::processEvents();
    }
    // The flowmeter sees a few breaths and closes its capture interval.
    void captura()
    {
        for (int b = 0; b < 3; ++b) {
            for (int k = 0; k < 12; ++k)
                aeroval->Amostra(quint16(800 << 3));
            for (int k = 0; k < 11; ++k)
                aeroval->Amostra(0);
        }
        ASSERT_TRUE(aeroval->Lidos());
        form->pAeroval->OnTimerCalculoFluxo();
        const int antes = form->Amostras.Indice;
        const double veAntes = form->Amostras.VEAtual;
        ProcessaAte([&] { return form->Amostras.Indice != antes || form->Amostras.VEAtual != veAntes; }, 3000);
    }
    QList<TLinhaGravada> linhas()
    {
        QList<TLinhaGravada> r;
        ConsultaDireta(folder,
                       QStringLiteral("SELECT NumeroEstagio, Tempo, Velocidade, FC, UltimoEstagio, VE, SuporteDasMaos "
                                      "FROM VO2ResEstagios WHERE NumeroExame = 7 ORDER BY NumeroEstagio"),
                       SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) {
                           r.append({sqlite3_column_int(st, 0),
                                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                                     sqlite3_column_double(st, 2), sqlite3_column_int(st, 3), sqlite3_column_int(st, 4),
                                     sqlite3_column_double(st, 5), sqlite3_column_int(st, 6) != 0});
                       });
        return r;
    }
    double resultado(const char* campo)
    {
        double v = -1;
        ConsultaDireta(folder, QStringLiteral("SELECT %1 FROM VO2Resultados WHERE NumeroExame = 7").arg(QString::fromLatin1(campo)),
                       SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { v = sqlite3_column_double(st, 0); });
        return v;
    }
    QString rotulo(const char* nome) { return form->findChild<QLabel*>(QString::fromLatin1(nome))->text(); }
    // An earlier test of the exam: a result row and one sample.
    void gravaTesteAnterior()
    {
        TTable* r = dm->pTableVO2Resultados;
        r->Edit();
        r->FieldByName(QStringLiteral("FCRepouso"))->SetAsInteger(65);
        r->FieldByName(QStringLiteral("NomeProtocolo"))->SetAsString(QStringLiteral("Balke"));
        r->FieldByName(QStringLiteral("TipoTeste"))->SetAsInteger(0);
        r->Post();
        TTable* t = dm->pTableVO2ResEstagios;
        t->Append();
        t->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(7);
        t->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(1);
        t->FieldByName(QStringLiteral("Tempo"))->SetAsString(QStringLiteral("00:30"));
        t->FieldByName(QStringLiteral("FC"))->SetAsInteger(100);
        t->Post();
    }
    // The exam's result rows, then its samples, as stored, a line each.
    std::string testeGravado()
    {
        const QStringList l =
            LinhasDiretas(folder, QStringLiteral("SELECT NumeroExame, FCRepouso, NomeProtocolo, TipoTeste FROM VO2Resultados")) +
            LinhasDiretas(folder, QStringLiteral("SELECT NumeroExame, NumeroEstagio, FC FROM VO2ResEstagios"));
        return l.join(QLatin1Char('\n')).toStdString();
    }
    const std::string testeAnterior = "7 | 65 | Balke | 0\n7 | 1 | 100";
    // The speed commands the treadmill received, in tenths of mph.
    QList<int> velocidades()
    {
        QList<int> v;
        for (int i = 0; i + 4 < comandos.size(); ++i)
            if (quint8(comandos[i]) == 0xA3)
                v << comandos.mid(i + 1, 4).toInt();
        return v;
    }

    TParPty esteira;
    TParPty receptor;
    QByteArray comandos;
    bool esteiraResponde = true;
    bool esperaManual = false;
    TTemporizadorManual* esperaAck = nullptr;
    std::shared_ptr<THidFalso::Estado> aeroval = std::make_shared<THidFalso::Estado>();
    TRelogioManual relogio;
    TRelogioManual relogioFluxo;
    TAjustesOnLine ajustes;
    QString moldura;
    std::unique_ptr<TpFrmTEOnline> form;
};

TEST_F(TesteOnLineTest, AWholeTestRunsItsStagesStoresItsSamplesAndRecoveryAndIsReadByTheOfflineForm)
{
    MessageRecorder mensagens;
    abre();
    EXPECT_EQ(form->NomeProtocolo, QStringLiteral("Bruce (masc/outros)"));
    EXPECT_EQ(form->FCMax, 190);
    EXPECT_EQ(form->FCSubMax, 161);
    ASSERT_EQ(form->Estagios.size(), 7);
    EXPECT_TRUE(comandos.contains(char(0xA1))) << "the belt was started";
    ASSERT_EQ(form->pZentrilo->Status(), emPolling);

    fc(120);
    ASSERT_FALSE(form->Mostrador->Filtro().Esperando);
    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_TRUE(form->pTimerCronometro->Rodando());
    for (int t = 0; t < 8; ++t) {
        segundos(30);
        fc(120 + 5 * t);
        captura();
    }
    EXPECT_EQ(form->Cronometro, QStringLiteral("04:00"));
    EXPECT_EQ(rotulo("pLabelEstagio"), QStringLiteral("Estágio 2"));
    EXPECT_EQ(form->EstagioAtual, 1);
    ProcessaAte([&] { return velocidades().contains(25); }, 3000);
    EXPECT_TRUE(velocidades().contains(17)) << "stage 1, 1.7 mph";
    EXPECT_TRUE(velocidades().contains(25)) << "stage 2, 2.5 mph";
    QList<TLinhaGravada> l = linhas();
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0].tempo, QStringLiteral("00:30"));
    EXPECT_EQ(l[7].tempo, QStringLiteral("04:00"));
    EXPECT_DOUBLE_EQ(l[7].velocidade, 2.5);
    EXPECT_GT(l[3].ve, 0);

    // Recovery: the last sample becomes the last stage; a row at two minutes.
    mensagens.answer(mrYes);
    // The key acts with the focus in a list box too.
    QTest::keyClick(form->findChild<QComboBox*>(QStringLiteral("pComboBoxErgometro")), Qt::Key_F12);
    ASSERT_TRUE(form->Recuperacao);
    // Recovery is not entered twice: a second F12 asks nothing.
    const int perguntas = mensagens.count();
    QTest::keyClick(form.get(), Qt::Key_F12);
    EXPECT_EQ(mensagens.count(), perguntas);
    segundos(60);
    fc(110);
    captura(); // a capture in recovery stores nothing
    segundos(60);
    l = linhas();
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[7].ultimo, 1);
    EXPECT_EQ(l[8].numero, 9);
    EXPECT_EQ(l[8].tempo, QStringLiteral("02:00"));
    EXPECT_EQ(l[8].ultimo, 4);
    EXPECT_DOUBLE_EQ(l[8].velocidade, 3.0 * 0.62137119008106276696) << "the recovery speed in the protocol's mph";
    const int fcUltimo = l[7].fc;

    form->pSpeedButtonFim->click();
    form.reset();
    ProcessaAte([&] { return comandos.contains(char(0xAA)); }, 3000);
    // The maxima of the exercise's last row, not of the recovery row; the exercise's duration.
    EXPECT_EQ(int(resultado("FCMaxObt")), fcUltimo);
    EXPECT_DOUBLE_EQ(resultado("DuracaoTeste"), 4.0);
    EXPECT_EQ(int(resultado("TipoTeste")), 1);
    EXPECT_EQ(int(resultado("FormulaVO2")), 1);
    EXPECT_TRUE(comandos.contains(char(0xAA))) << "the belt was stopped";

    // The offline form reads the stored samples with their marks.
    dm->pTableVO2ResEstagios->Refresh();
    dm->pTableVO2Resultados->Refresh();
    TAjustesTesteManual ajustesManual;
    ajustesManual.NumProtocoloAtivoEsteira = 2;
    TpFrmVO2Manual offline(nullptr, ajustesManual);
    offline.show();
    EXPECT_EQ(offline.NumUltimoEstagio, 8);
    EXPECT_EQ(offline.FCPico, fcUltimo);
}

// After the test the threshold is moved on the threshold form and OK is pressed; the offline
// form then shows the threshold's heart rate, VO2 and power and the results that follow from the
// test, and what it shows is what OK stores, also when it is opened and closed again.
TEST_F(TesteOnLineTest, TheThresholdResultsTheOfflineFormShowsAfterTheThresholdFormAreStored)
{
    MessageRecorder mensagens;
    abre();
    iniciaComFC(100);
    for (int t = 0; t < 8; ++t) {
        segundosComFC(30, 100 + 10 * t);
        captura();
    }
    mensagens.answer(mrYes);
    QTest::keyClick(form.get(), Qt::Key_F12);
    segundosComFC(120, 110);
    form->pSpeedButtonFim->click();
    form.reset();
    dm->pTableVO2ResEstagios->Refresh();
    dm->pTableVO2Resultados->Refresh();

    // The threshold form: the threshold dragged one row on, then OK.
    TpFrmVE::LimitesDaConfiguracao = [](int) { return std::pair<int, int>{50, 80}; };
    const auto semLimites = qScopeGuard([] { TpFrmVE::LimitesDaConfiguracao = nullptr; });
    {
        TpFrmVE limiar;
        limiar.show();
        const auto p = limiar.Pontos();
        const int destino = p[1] + 1 < p[2] ? p[1] + 1 : p[1] - 1;
        ASSERT_GT(destino, p[0]);
        TdvlGraph* g = limiar.findChild<TdvlGraph*>(QStringLiteral("pGraphVETempo"));
        const auto sobre = [&](int i) {
            return QPoint(g->RealX2Canvas(limiar.Analise.Tempos[i]), g->RealY2Canvas(limiar.Analise.VEs[i]));
        };
        QTest::mousePress(g, Qt::LeftButton, {}, sobre(p[1]));
        QTest::mouseMove(g, sobre(destino));
        QTest::mouseRelease(g, Qt::LeftButton, {}, sobre(destino));
        ASSERT_EQ(limiar.Pontos()[1], destino);
        limiar.pBotaoOk->click();
    }
    ASSERT_TRUE(dm->LimiarAlterado);
    double fcLimiar = 0, vo2Limiar = 0, potLimiar = 0;
    ConsultaDireta(folder, QStringLiteral("SELECT FC, VO2Obtido, Potencia FROM VO2ResEstagios WHERE NumeroExame = 7 AND UltimoEstagio = 2"),
                   SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) {
                       fcLimiar = sqlite3_column_double(st, 0);
                       vo2Limiar = sqlite3_column_double(st, 1);
                       potLimiar = sqlite3_column_double(st, 2);
                   });
    ASSERT_GT(fcLimiar, 0);
    ASSERT_GT(potLimiar, 0);

    // The result fields and the boxes of the offline form that show them.
    const std::pair<const char*, const char*> caixas[] = {{"FCLimiar", "DBEdit12"}, {"VO2Limiar", "DBEdit13"}, {"PotLimiar", "DBEdit11"},
                                                          {"FAI", "DBEdit19"},      {"VO2MaxPrev", "DBEdit17"}, {"FCSubMax", "DBEdit10"}};
    TAjustesTesteManual ajustesManual;
    ajustesManual.NumProtocoloAtivoEsteira = 2;
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez == 1 ? "opened by the threshold form" : "opened again");
        dm->pTableVO2ResEstagios->Refresh();
        dm->pTableVO2Resultados->Refresh();
        QMap<QString, QString> mostrado;
        QList<double> energia; // per stage, as the stage grid shows it
        {
            TpFrmVO2Manual offline(nullptr, ajustesManual);
            offline.show();
            for (const auto& [campo, caixa] : caixas) {
                mostrado[QString::fromLatin1(campo)] = offline.findChild<TDBEdit*>(QString::fromLatin1(caixa))->text();
                EXPECT_FALSE(mostrado[QString::fromLatin1(campo)].isEmpty()) << campo;
            }
            TDataSet* t = offline.TabelaEstagios();
            for (t->First(); !t->Eof(); t->Next())
                energia << t->FieldByName(QStringLiteral("CalTot"))->AsFloat();
            ASSERT_GT(energia.value(0), 0) << "the energy of the stages follows the threshold";
            offline.findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->click();
            ASSERT_FALSE(offline.isVisible());
        }
        // What the file holds: the threshold row's values, the predicted values of an active man
        // of 30, and the boxes showed exactly these.
        const double previsto = 69.7 - 0.6142 * 30;
        EXPECT_EQ(resultado("FCLimiar"), fcLimiar);
        EXPECT_NEAR(resultado("VO2Limiar"), vo2Limiar, 1e-9);
        EXPECT_NEAR(resultado("PotLimiar"), potLimiar, 1e-4);
        EXPECT_NEAR(resultado("VO2MaxPrev"), previsto, 1e-4);
        EXPECT_NEAR(resultado("FAI"), (previsto - resultado("VO2MaxObt")) * 100 / previsto, 1e-3);
        EXPECT_EQ(resultado("FCSubMax"), 162);
        QList<double> energiaGravada;
        ConsultaDireta(folder, QStringLiteral("SELECT CalTot FROM VO2ResEstagios WHERE NumeroExame = 7 ORDER BY NumeroEstagio"),
                       SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { energiaGravada << sqlite3_column_double(st, 0); });
        EXPECT_EQ(energiaGravada, energia);
        TTable* r = dm->pTableVO2Resultados;
        r->Refresh();
        for (const auto& [campo, caixa] : caixas)
            EXPECT_EQ(r->FieldByName(QString::fromLatin1(campo))->DisplayText(), mostrado[QString::fromLatin1(campo)]) << campo;
    }
}

TEST_F(TesteOnLineTest, AStalledWindowLosesNoSecondAndStagesChangeAtTheirTimes)
{
    MessageRecorder mensagens;
    abre();
    QTest::keyClick(form.get(), Qt::Key_F1);
    segundos(175);
    EXPECT_EQ(form->EstagioAtual, 0);
    // Ten seconds without the window: every second is handed over in order when it is free.
    relogio.agora += 10000;
    form->pTimerCronometro->Verificar();
    EXPECT_EQ(form->Cronometro, QStringLiteral("03:05"));
    EXPECT_EQ(form->Ticks, 185);
    EXPECT_EQ(form->EstagioAtual, 1);
    EXPECT_EQ(form->FimPisca, 179 + 14) << "the stage changed at 03:00 (tick 179), not when the window came back";
    EXPECT_NEAR(form->Amostras.TempoDecorrido, 185 / 60.0, 1e-9);

    // A small graph clicked takes the centre: the centre's labels name what is drawn there now.
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("pSLGgraph1")), Qt::LeftButton);
    EXPECT_EQ(rotulo("pLabelGraficoVE"), QStringLiteral("FC (bpm)"));
    EXPECT_EQ(rotulo("LbGraficoFCxTimeFC"), QStringLiteral("VE (l/min)"));
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("pSLGgraph1")), Qt::LeftButton);
    EXPECT_EQ(rotulo("pLabelGraficoVE"), QStringLiteral("VE (l/min)"));
}

TEST_F(TesteOnLineTest, DevicesLostDuringTheTestAreShownAndTheSamplesKept)
{
    MessageRecorder mensagens;
    esperaManual = true;
    abre();
    ASSERT_NE(esperaAck, nullptr);
    fc(120);
    QTest::keyClick(form.get(), Qt::Key_F1);
    segundosComFC(30, 122);
    fc(122);
    captura();
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_TRUE(form->AvisoDispositivos().isEmpty());

    // The flowmeter is pulled out.
    {
        std::lock_guard lock(aeroval->m);
        aeroval->falhaLeitura = true;
    }
    ProcessaAte([&] { return form->pAeroval->LeituraFalhou(); }, 3000);
    segundos(1);
    EXPECT_TRUE(form->AvisoDispositivos().contains(QStringLiteral("Aeroval"))) << form->AvisoDispositivos().toStdString();

    // The receiver goes silent for longer than "Time Out".
    segundos(11);
    EXPECT_TRUE(form->AvisoDispositivos().contains(QStringLiteral("frequência cardíaca")));

    // The treadmill stops answering: the driver gives up, the form asks, Cancel stops the test.
    QTest::qWait(100); // the answers already sent arrive
    esteiraResponde = false;
    segundos(1);
    while (form->Esteira() && form->Esteira()->Status != TWoodway::stSemResposta && esperaAck->Dispara()) {
    }
    ASSERT_EQ(form->Esteira()->Status, TWoodway::stSemResposta);
    mensagens.answer(mrCancel);
    segundos(1);
    EXPECT_FALSE(form->pTimerCronometro->Rodando());
    EXPECT_EQ(form->Esteira()->Status, TWoodway::stCancelado);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Erro conectando Esteira"));
    EXPECT_EQ(linhas().size(), 1) << "the samples so far are kept";
}

TEST_F(TesteOnLineTest, CancelAtTheTreadmillsConnectionLeavesTheTestWithoutTreadmillControl)
{
    MessageRecorder mensagens;
    esperaManual = true;
    esteiraResponde = false;
    abre();
    ASSERT_NE(form->Esteira(), nullptr);
    while (form->Esteira()->Status != TWoodway::stSemResposta && esperaAck->Dispara()) {
    }
    mensagens.answer(mrCancel);
    form->VerificarDispositivos();
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Erro conectando Esteira"));
    EXPECT_EQ(form->Esteira(), nullptr);
    QTest::qWait(100);
    comandos.clear();
    QTest::keyClick(form.get(), Qt::Key_F1);
    segundos(3);
    EXPECT_TRUE(comandos.isEmpty()) << "nothing is sent to a treadmill that did not answer";
}

TEST_F(TesteOnLineTest, ASampleWaitsForAnotherWorkstationsWriteAndIsStoredOnce)
{
    MessageRecorder mensagens;
    abre();
    fc(120);
    QTest::keyClick(form.get(), Qt::Key_F1);
    segundos(30);
    captura();
    ASSERT_EQ(linhas().size(), 1);
    // Another workstation writes the same file while the next sample is taken; it lets go soon.
    auto outra = std::make_unique<TravaDireta>(folder, "BEGIN IMMEDIATE");
    std::thread solta([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        outra->Solta();
    });
    segundos(30);
    captura();
    solta.join();
    segundos(30);
    captura();
    const QList<TLinhaGravada> l = linhas();
    ASSERT_EQ(l.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l[i].numero, i + 1);
    for (const auto& m : mensagens.records())
        EXPECT_NE(m.caption, QStringLiteral("Erro")) << m.text.toStdString();
}

TEST_F(TesteOnLineTest, TheGraphsKeepToTheirPlacesAsTheirScalesGrow)
{
    MessageRecorder mensagens;
    abre();
    ASSERT_NO_FATAL_FAILURE(escalasCrescidas());
    ASSERT_GT(form->Amostras.PassoY[online::grVETempo], 3);
    ASSERT_GT(form->Amostras.PassoX[online::grFCTempo], 1);
    QList<QWidget*> graficos;
    for (const char* nome : {"pSLGgraphCentro", "pSLGgraph1", "pSLGgraph2", "pSLGgraph3"}) {
        auto* g = form->findChild<TdvlGraph*>(QString::fromLatin1(nome));
        EXPECT_TRUE(g->Title().isEmpty()) << nome << ": the form's labels name the graphs";
        graficos << g;
    }
    CadaUmEmSeuLugar(graficos, form->rect());
    // Swapped, each quantity takes the other's place and keeps to it.
    QTest::mouseClick(graficos[2], Qt::LeftButton);
    CadaUmEmSeuLugar(graficos, form->rect());
}

TEST_F(TesteOnLineTest, EachCaptureShowsAtOnceOnTheFourGraphs)
{
    MessageRecorder mensagens;
    abre();
    ASSERT_NO_FATAL_FAILURE(iniciaComFC(120));
    segundosComFC(30, 120);
    captura();
    segundosComFC(30, 121);
    ASSERT_EQ(form->Amostras.Indice, 0);

    // The next capture changes no scale: each graph draws only its new segment, and the user
    // must see it now, not at the next time something else repaints the window.
    struct TPinturas : QObject
    {
        QMap<QObject*, int> n;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++n[o];
            return false;
        }
    } pinturas;
    QList<QWidget*> graficos;
    for (const char* nome : {"pSLGgraphCentro", "pSLGgraph1", "pSLGgraph2", "pSLGgraph3"}) {
        graficos << form->findChild<QWidget*>(QString::fromLatin1(nome));
        graficos.last()->installEventFilter(&pinturas);
    }
    captura();
    ASSERT_EQ(form->Amostras.Indice, 1);
    ASSERT_FALSE(form->Amostras.Redesenhar[online::grVETempo]);
    ProcessaAte([&] { return pinturas.n.size() == graficos.size(); }, 1000);
    for (QWidget* g : graficos)
        EXPECT_GT(pinturas.n.value(g), 0) << g->objectName().toStdString() << " shows the new point";
}

// The labels take the traces' colours (light by default: aqua, yellow, lime, white) and stand
// over their graphs; they, and the graphs' numbers, must read against the graphs' own colour.
TEST_F(TesteOnLineTest, TheGraphLabelsAndNumbersReadAgainstTheirGraphs)
{
    MessageRecorder mensagens;
    abre();
    const auto luminancia = [](const QColor& c) {
        const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const auto contraste = [&](const QColor& a, const QColor& b) {
        const double la = luminancia(a), lb = luminancia(b);
        return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
    };
    QList<TdvlGraph*> graficos;
    for (const char* nome : {"pSLGgraphCentro", "pSLGgraph1", "pSLGgraph2", "pSLGgraph3"})
        graficos << form->findChild<TdvlGraph*>(QString::fromLatin1(nome));
    for (bool trocados : {false, true}) {
        if (trocados)
            QTest::mouseClick(graficos[3], Qt::LeftButton);
        for (TdvlGraph* g : graficos) {
            SCOPED_TRACE(g->objectName().toStdString());
            EXPECT_GE(contraste(g->XAxis()->FontColor(), g->Color()), 4.5);
            EXPECT_GE(contraste(g->YAxis()->FontColor(), g->Color()), 4.5);
        }
        for (const char* nome : {"pLabelGraficoVE", "pLabelGraficoTempo", "LbGraficoFCxTimeFC", "LbGraficoFCxTimerTimer",
                                 "LbGraficoPotXTempoPotencia", "LbGraficoPotXTempoTmp", "LbGraficoVeXFcVE", "LbGraficoVeXFcFC"}) {
            auto* l = form->findChild<QLabel*>(QString::fromLatin1(nome));
            TdvlGraph* sob = nullptr;
            for (TdvlGraph* g : graficos)
                if (g->geometry().contains(l->geometry().center()))
                    sob = g;
            ASSERT_TRUE(sob) << nome << " stands over a graph";
            EXPECT_GE(contraste(l->palette().color(QPalette::WindowText), sob->Color()), 4.5) << nome;
        }
    }
}

TEST_F(TesteOnLineTest, EscapeDoesNotEndARunningTest)
{
    MessageRecorder mensagens;
    abre();
    QTest::keyClick(form.get(), Qt::Key_F1);
    segundos(5);
    const qsizetype antes = comandos.size();
    // A stray Escape would stop the belt under the person and end the test.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QTest::keyClick(form->findChild<QComboBox*>(QStringLiteral("pComboBoxErgometro")), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->pTimerCronometro->Rodando());
    segundos(1);
    EXPECT_FALSE(comandos.mid(antes).contains(char(0xAA))) << "the belt was not stopped";
    // The End button still closes it.
    form->pSpeedButtonFim->click();
    EXPECT_FALSE(form->isVisible());
}

// A frame picture that is missing, a pipe or a link to a device (refused at once, never read):
// the default is offered, and No leaves the form uncreated.
TEST_F(TesteOnLineTest, AMissingFramePictureAsksForTheDefaultAndNoLeavesTheFormUncreated)
{
    CanalDeTeste canal(dir.path() + QStringLiteral("/canal.jpg"));
    const QString zero = dir.path() + QStringLiteral("/zero.jpg");
    ASSERT_TRUE(CriaLink(QStringLiteral("/dev/zero"), zero));
    for (const QString& caminho : {dir.path() + QStringLiteral("/nada.jpg"), canal.Caminho(), zero}) {
        SCOPED_TRACE(caminho.toStdString());
        ajustes.CaminhoMoldura = caminho;
        gravaAjustes();
        MessageRecorder mensagens({mrNo});
        TpFrmTEOnline f;
        EXPECT_FALSE(f.Pronto);
        ASSERT_GE(mensagens.count(), 1);
        EXPECT_TRUE(mensagens.records()[0].text.contains(QStringLiteral("Deseja carregar imagem padrão?")));
    }
    EXPECT_FALSE(canal.Aberto()) << "a pipe is never opened";
}

// F4 in recovery restarts the recovery's clock and nothing else: no question, every row kept,
// and the recovery row comes at two minutes of the restarted clock.
TEST_F(TesteOnLineTest, F4InRecoveryOnlyRestartsTheRecoveryClock)
{
    MessageRecorder mensagens;
    ASSERT_NO_FATAL_FAILURE(abreComAmostras(2));
    mensagens.answer(mrYes);
    QTest::keyClick(form.get(), Qt::Key_F12);
    ASSERT_TRUE(form->Recuperacao);
    segundosComFC(50, 110);
    const qsizetype perguntas = mensagens.count();
    mensagens.answer(mrYes); // were a question asked, Yes would erase the test
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(mensagens.count(), perguntas) << "nothing is asked";
    EXPECT_EQ(rotulo("pLabelCronometro"), QStringLiteral("00:00"));
    EXPECT_EQ(rotulo("pLabelEstagio"), QStringLiteral("Recuperação"));
    EXPECT_TRUE(form->pTimerCronometro->Rodando());
    QList<TLinhaGravada> l = linhas();
    ASSERT_EQ(l.size(), 2) << "the samples are kept";
    EXPECT_EQ(l[1].ultimo, 1);
    segundosComFC(119, 110);
    EXPECT_EQ(linhas().size(), 2) << "no recovery row before two minutes of the restarted clock";
    segundos(1);
    l = linhas();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[2].tempo, QStringLiteral("02:00"));
    EXPECT_EQ(l[2].ultimo, 4);
}

// The resting heart rate is the one shown while the clock is stopped, once the signal is steady;
// F6 while the clock runs leaves it alone.
TEST_F(TesteOnLineTest, TheRestingHeartRateIsTakenOnlyWithTheClockStopped)
{
    MessageRecorder mensagens;
    abre();
    const auto repouso = [&] {
        return SqlConsulta(folder, QStringLiteral("SELECT FCRepouso FROM VO2Resultados WHERE NumeroExame = 7"));
    };
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(repouso(), QStringList{QString()}) << "no steady signal yet";
    for (int i = 0; i < TFiltroFC::TamanhoAnel; ++i)
        fc(72);
    ASSERT_EQ(form->Mostrador->FCExibida(), 72);
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(repouso(), QStringList{QStringLiteral("72")});

    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_TRUE(form->pTimerCronometro->Rodando());
    for (int i = 0; i < TFiltroFC::TamanhoAnel; ++i)
        fc(90);
    ASSERT_EQ(form->Mostrador->FCExibida(), 90);
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(repouso(), QStringList{QStringLiteral("72")}) << "the clock runs";
    QTest::keyClick(form.get(), Qt::Key_F1);
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(repouso(), QStringList{QStringLiteral("90")});
}

// Each row keeps the handrail as it stood when the row was taken, the recovery row too; in
// recovery the handrail no longer changes.
TEST_F(TesteOnLineTest, EachRowStoresTheHandrailAsItStoodWhenTheRowWasTaken)
{
    MessageRecorder mensagens;
    abre();
    auto* imgNo = form->findChild<QWidget*>(QStringLiteral("ImgNo"));
    auto* imgYes = form->findChild<QWidget*>(QStringLiteral("ImgYes"));
    ASSERT_NO_FATAL_FAILURE(iniciaComFC(120));
    for (bool maos : {false, true, false, true}) {
        if (imgYes->isHidden() == maos)
            QTest::mouseClick(imgNo, Qt::LeftButton);
        ASSERT_EQ(form->SuporteDasMaos, maos);
        segundosComFC(30, 120);
        captura();
    }
    mensagens.answer(mrYes);
    QTest::keyClick(form.get(), Qt::Key_F12);
    QTest::mouseClick(imgNo, Qt::LeftButton);
    EXPECT_TRUE(form->SuporteDasMaos);
    segundosComFC(120, 110);
    QList<bool> guardados;
    for (const TLinhaGravada& l : linhas())
        guardados << l.maos;
    EXPECT_EQ(guardados, (QList<bool>{false, true, false, true, true}));
}

// F10 closes the heart-rate receiver while the settings are open; left unchanged, the receiver
// is opened again and its heart rates come as before.
TEST_F(TesteOnLineTest, SettingsLeftUnchangedOpenTheHeartRateReceiverAgain)
{
    MessageRecorder mensagens;
    abre();
    ASSERT_EQ(form->pZentrilo->Status(), emPolling);
    for (int resposta : {int(mrCancel), int(mrOk)}) {
        mensagens.answer(resposta);
        QTest::keyClick(form.get(), Qt::Key_F10);
        ASSERT_EQ(mensagens.last().dialogName, QStringLiteral("pFrmConfigOnLine"));
        ASSERT_FALSE(pFrmConfigOnLine->Modificado);
        EXPECT_EQ(form->pZentrilo->Status(), emPolling);
        const int antes = form->Mostrador->Filtro().Indice;
        fc(100);
        EXPECT_NE(form->Mostrador->Filtro().Indice, antes) << "the receiver's heart rate arrives";
    }
}

// With the flowmeter that carries the heart rate, the serial receiver is never opened, neither
// at the start nor after the settings: the heart rate comes from the flowmeter.
TEST_F(TesteOnLineTest, TheFlowmeterWithItsHeartRateLeavesTheSerialReceiverAlone)
{
    ajustes.ModeloVentilometro = 2;
    QByteArray aoReceptor;
    receptor.Responde([&](const QByteArray& r) {
        aoReceptor += r;
        return r.contains('I') ? QByteArray("I") : QByteArray();
    });
    MessageRecorder mensagens;
    abre();
    mensagens.answer(mrCancel);
    QTest::keyClick(form.get(), Qt::Key_F10);
    ASSERT_EQ(mensagens.last().dialogName, QStringLiteral("pFrmConfigOnLine"));
    EXPECT_FALSE(ProcessaAte([&] { return !aoReceptor.isEmpty(); }, 300)) << aoReceptor.toHex().toStdString();
    EXPECT_NE(form->pZentrilo->Status(), emPolling);
    for (int i = 0; i < TFiltroFC::TamanhoAnel; ++i)
        aeroval->FC(95);
    ASSERT_TRUE(aeroval->Lidos());
    EXPECT_TRUE(ProcessaAte([&] { return form->Mostrador->FCExibida() == 95; }));
}

// F4 puts the graphs back to their first scales, the one now in the centre included, whatever
// quantity it shows.
TEST_F(TesteOnLineTest, F4ResetsTheScalesOfTheGraphNowInTheCentre)
{
    MessageRecorder mensagens;
    abre();
    ASSERT_NO_FATAL_FAILURE(escalasCrescidas());
    auto* centro = form->findChild<TdvlGraph*>(QStringLiteral("pSLGgraphCentro"));
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("pSLGgraph1")), Qt::LeftButton);
    ASSERT_EQ(rotulo("pLabelGraficoVE"), QStringLiteral("FC (bpm)"));
    ASSERT_GT(centro->XAxis()->ScalePerDivision(), 5);
    ASSERT_GT(centro->YAxis()->ScalePerDivision(), 10);

    mensagens.answer(mrYes);
    QTest::keyClick(form.get(), Qt::Key_F4);
    ASSERT_EQ(form->Amostras.Indice, -1);
    // Every step back at 1: 5 minutes and 10 units a division; the heart-rate axis of the
    // ventilation graph 10 bpm a division from 30 bpm.
    const struct
    {
        const char* grafico;
        double x, origemX, y;
    } esperados[] = {
        {"pSLGgraphCentro", 5, 0, 10}, // heart rate
        {"pSLGgraph1", 5, 0, 10},      // ventilation
        {"pSLGgraph2", 5, 0, 10},      // power
        {"pSLGgraph3", 10, 30, 10},    // ventilation against heart rate
    };
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.grafico);
        auto* g = form->findChild<TdvlGraph*>(QString::fromLatin1(e.grafico));
        EXPECT_DOUBLE_EQ(g->XAxis()->ScalePerDivision(), e.x);
        EXPECT_DOUBLE_EQ(g->XAxis()->OriginValue(), e.origemX);
        EXPECT_DOUBLE_EQ(g->YAxis()->ScalePerDivision(), e.y);
    }
}

// The typed watts take digits only, and the editing keys work there as in any box: Delete, the
// arrows, Home and End move and erase, and Tab leaves the box with the watts taken.
TEST_F(TesteOnLineTest, TheTypedWattsRefuseNonDigitsAndLetTheEditingKeysThrough)
{
    ajustes.TipoErgometro = 1;
    ajustes.NumProtocoloAtivoBicicleta = 7; // Storer-Davis, four minutes unloaded first
    MessageRecorder mensagens;
    abre();
    auto* watts = form->findChild<QLineEdit*>(QStringLiteral("pEditPotencia"));
    ASSERT_TRUE(watts->isVisible());
    ASSERT_EQ(watts->text(), QStringLiteral("0"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    watts->setFocus();
    QTest::keyClick(watts, Qt::Key_End);
    QTest::keyClick(watts, Qt::Key_Backspace);
    QTest::keyClicks(watts, QStringLiteral("1x5,0"));
    EXPECT_EQ(watts->text(), QStringLiteral("150"));
    QTest::keyClick(watts, Qt::Key_Left);
    QTest::keyClick(watts, Qt::Key_Left);
    // The keyboard types DEL with the Delete key.
    QTest::sendKeyEvent(QTest::Click, watts, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
    EXPECT_EQ(watts->text(), QStringLiteral("10"));
    QTest::keyClick(watts, Qt::Key_Home);
    QTest::keyClick(watts, Qt::Key_2);
    EXPECT_EQ(watts->text(), QStringLiteral("210"));
    QTest::keyClick(watts, Qt::Key_Tab);
    EXPECT_FALSE(watts->hasFocus());
    EXPECT_DOUBLE_EQ(form->Potencia, 210);
    EXPECT_EQ(rotulo("pLabelPotencia"), QStringLiteral("210.0"));
}

// Every sample row is written once. A point processed again, its row already there, is drawn but
// not written again. The recovery row is written once: a write another workstation kept from
// happening is told and the clock goes on; F4 then lets the clock pass two minutes again, and the
// row is written then, but only that once.
TEST_F(TesteOnLineTest, EachSampleRowIsStoredOnce)
{
    MessageRecorder mensagens;
    abre();
    ASSERT_NO_FATAL_FAILURE(iniciaComFC(120));
    intervalos(3, 120);
    const qsizetype antes = mensagens.count();
    form->ProcessarPonto();
    ASSERT_EQ(linhas().size(), 3);

    mensagens.answer(mrYes);
    QTest::keyClick(form.get(), Qt::Key_F12);
    segundosComFC(119, 110);
    dm->pDatabaseKelvano->SetBusyTimeout(100);
    {
        TravaDireta outra(folder, "BEGIN IMMEDIATE");
        segundos(1);
    }
    ASSERT_EQ(mensagens.count(), antes + 2) << "the recovery question and the database in use";
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("outra estação"))) << mensagens.last().text.toStdString();
    segundos(60);
    EXPECT_EQ(form->Cronometro, QStringLiteral("03:00")) << "the clock goes on";
    EXPECT_EQ(linhas().size(), 3);
    for (int vez = 0; vez < 2; ++vez) {
        QTest::keyClick(form.get(), Qt::Key_F4);
        segundosComFC(150, 105);
    }
    EXPECT_EQ(mensagens.count(), antes + 2);
    QList<int> numeros;
    QList<int> ultimos;
    for (const TLinhaGravada& l : linhas()) {
        numeros << l.numero;
        ultimos << l.ultimo;
    }
    EXPECT_EQ(numeros, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(ultimos, (QList<int>{0, 0, 1, 4}));
}

// Another workstation holds the database while the test opens: writing it, or reading it from
// when the result row was cleared. That is told as the database in use, the earlier results and
// samples stay as they were (the opening is written whole or not at all), and the form closes
// without running a test, so no sample is ever stored without its exam.
TEST_F(TesteOnLineTest, AnOpeningAnotherWorkstationHoldsBackIsToldAndNoTestRuns)
{
    gravaTesteAnterior();
    TTable* r = dm->pTableVO2Resultados;
    TTable* t = dm->pTableVO2ResEstagios;
    gravaAjustes();
    dm->pDatabaseKelvano->SetBusyTimeout(100);
    ASSERT_EQ(testeGravado(), testeAnterior);

    struct TCaso
    {
        const char* trava;
        bool depoisDoResultado; // taken once the result row is written, else before the opening
    };
    const auto regra = r->AfterPost;
    const auto restaura = qScopeGuard([&] { r->AfterPost = regra; });
    for (const TCaso& caso : {TCaso{"BEGIN IMMEDIATE", false}, TCaso{"BEGIN; SELECT COUNT(*) FROM VO2Resultados", true}}) {
        SCOPED_TRACE(caso.trava);
        MessageRecorder mensagens;
        form = std::make_unique<TpFrmTEOnline>();
        ASSERT_TRUE(form->Pronto);
        form->pAeroval->AlterarIntervalo(0);
        form->AjustarRelogio(relogio.Relogio());
        const qsizetype antes = mensagens.count();
        std::unique_ptr<TravaDireta> outra;
        if (caso.depoisDoResultado)
            r->AfterPost = [&](TDataSet* d) {
                regra(d);
                if (!outra)
                    outra = std::make_unique<TravaDireta>(folder, caso.trava);
            };
        else
            outra = std::make_unique<TravaDireta>(folder, caso.trava);
        form->show();
        outra.reset();
        r->AfterPost = regra;
        QCoreApplication::processEvents();

        ASSERT_EQ(mensagens.count(), antes + 1);
        EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("outra estação"))) << mensagens.last().text.toStdString();
        EXPECT_FALSE(form->isVisible()) << "the form closes";
        EXPECT_EQ(form->result(), mrAbort) << "the test did not run";
        for (TDataSet* d : {static_cast<TDataSet*>(r), static_cast<TDataSet*>(t)})
            EXPECT_EQ(d->State(), TDataSetState::dsBrowse) << d->objectName().toStdString();
        EXPECT_EQ(r->FieldByName(QStringLiteral("FCRepouso"))->AsInteger(), 65);
        EXPECT_EQ(t->RecordCount(), 1);

        // Whatever still reaches the form stores nothing: a steady heart rate, F1, two captures.
        for (int i = 0; i < 10 && form->Mostrador->Filtro().Esperando; ++i) {
            form->Mostrador->pAerovalHRReceived(nullptr, 120);
            QCoreApplication::processEvents();
        }
        QTest::keyClick(form.get(), Qt::Key_F1);
        segundos(30);
        form->pAerovalNewFlow(20.f);
        segundos(30);
        form->pAerovalNewFlow(20.f);
        form.reset();
        EXPECT_EQ(testeGravado(), testeAnterior);
    }
}

// Another workstation takes the whole database while the protocol is being chosen: that is told
// as the database in use, the earlier test's results and samples stay as they were, and the form
// closes as from a failed opening, writing no summary for a test that never ran.
TEST_F(TesteOnLineTest, AProtocolAnotherWorkstationHoldsBackIsToldAndNoTestRuns)
{
    MessageRecorder mensagens;
    gravaTesteAnterior();
    ASSERT_EQ(testeGravado(), testeAnterior);
    gravaAjustes();
    dm->pDatabaseKelvano->SetBusyTimeout(100);
    form = std::make_unique<TpFrmTEOnline>();
    ASSERT_TRUE(form->Pronto);
    form->pAeroval->AlterarIntervalo(0);
    const qsizetype antes = mensagens.count();
    TDataSource* protocolos = dm->pDataSourceProtocolosVO2;
    const auto evento = protocolos->OnDataChange;
    const auto restaura = qScopeGuard([&] { protocolos->OnDataChange = evento; });
    std::unique_ptr<TravaDireta> outra;
    protocolos->OnDataChange = [&](TDataSource* s, TField* f) {
        if (evento)
            evento(s, f);
        if (!outra)
            outra = std::make_unique<TravaDireta>(folder, "BEGIN EXCLUSIVE");
    };
    form->show();
    QCoreApplication::processEvents();
    protocolos->OnDataChange = evento;
    ASSERT_NE(outra, nullptr) << "the protocols were read";
    outra.reset();
    QCoreApplication::processEvents();

    ASSERT_EQ(mensagens.count(), antes + 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("outra estação"))) << mensagens.last().text.toStdString();
    EXPECT_FALSE(form->isVisible()) << "the form closes";
    EXPECT_EQ(form->result(), mrAbort);
    form.reset();
    EXPECT_EQ(testeGravado(), testeAnterior) << "the earlier test is kept, and no summary written";
}

// A database failure while the test closes is told once, as the failure it is, and ends there:
// nothing raised while it is handled reaches the user as a second error, and no dataset is left
// half edited.
TEST_F(TesteOnLineTest, AFailureAtClosingIsToldOnceAndEndsThere)
{
    struct TCaso
    {
        const char* nome;
        bool conexaoFechada; // else another workstation holds the write lock
        QString primeiraFalha;
    };
    // The closed connection last: it stays closed.
    const TCaso casos[] = {
        {"another workstation writes", false, QStringLiteral("outra estação de trabalho")},
        {"the connection was closed", true, QStringLiteral("The database is not connected.")},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        MessageRecorder mensagens;
        ASSERT_NO_FATAL_FAILURE(abreComAmostras(1));
        mensagens.clear();
        ASSERT_EQ(mensagens.pendingAnswers(), 0);
        // What the user is told; the error report's window lives only while it is answered.
        QString texto;
        bool relato = false;
        mensagens.answer([&](const MessageRecord& m) {
            relato = qobject_cast<const TpFrmMensagemErro*>(m.dialog) != nullptr;
            texto = dito(m);
            return int(mrOk);
        });
        dm->pDatabaseKelvano->SetBusyTimeout(100);
        std::unique_ptr<TravaDireta> outra;
        if (caso.conexaoFechada)
            dm->pDatabaseKelvano->SetConnected(false);
        else
            outra = std::make_unique<TravaDireta>(folder, "BEGIN IMMEDIATE");

        QTest::mouseClick(form->pSpeedButtonFim, Qt::LeftButton);
        outra.reset();
        QCoreApplication::processEvents();

        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_TRUE(texto.contains(caso.primeiraFalha)) << texto.toStdString();
        EXPECT_EQ(relato, caso.conexaoFechada) << "the database in use is no damage to report";
        for (TDataSet* d : {static_cast<TDataSet*>(dm->pTableVO2Resultados), static_cast<TDataSet*>(dm->pTableVO2ResEstagios)})
            EXPECT_TRUE(!d->Active() || d->State() == TDataSetState::dsBrowse) << d->objectName().toStdString();
        EXPECT_EQ(linhas().size(), 1) << "the samples are kept";
        form.reset();
    }
}

// Another workstation writes the database while the test closes: the user is told that nothing
// was lost and to try again, the form stays open, and Fim once the other workstation let go
// writes the summary: the protocol's texts, the duration, and the maxima of the last sample, which
// is marked the exercise's last. Fim while it still writes is told again and writes nothing.
TEST_F(TesteOnLineTest, AClosingTheDatabaseHeldBackIsWrittenByTheNextFim)
{
    MessageRecorder mensagens;
    ASSERT_NO_FATAL_FAILURE(abreComAmostras(2));
    mensagens.clear();
    dm->pDatabaseKelvano->SetBusyTimeout(100);
    const QString resumo = QStringLiteral(
        "SELECT Ergometro, NomeProtocolo, TipoProtocolo, TipoVelProtocolo, DuracaoTeste, TipoTeste, FCMaxObt "
        "FROM VO2Resultados WHERE NumeroExame = 7");
    const QStringList nadaGravado{QStringLiteral("NULL | NULL | NULL | NULL | NULL | NULL | NULL")};
    ASSERT_EQ(LinhasDiretas(folder, resumo), nadaGravado) << "the opening cleared the result row";
    {
        TravaDireta outra(folder, "BEGIN IMMEDIATE");
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            QTest::mouseClick(form->pSpeedButtonFim, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(mensagens.count(), vez);
            EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("Nada foi perdido"))) << mensagens.last().text.toStdString();
            EXPECT_TRUE(form->isVisible()) << "the form stays open to try again";
        }
    }
    EXPECT_EQ(LinhasDiretas(folder, resumo), nadaGravado);

    QTest::mouseClick(form->pSpeedButtonFim, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens.count(), 2) << "nothing more to tell";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrCancel);
    EXPECT_EQ(LinhasDiretas(folder, resumo),
              QStringList{QStringLiteral("Esteira | Bruce (masc/outros) | Máximo | mph | 1.0 | 1 | 120")});
    const QList<TLinhaGravada> l = linhas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].ultimo, 0);
    EXPECT_EQ(l[1].ultimo, 1);
    EXPECT_EQ(l[1].fc, 120);
}

// A closing the database held back has released the devices already: until the next Fim the
// test takes no command. F10 would open the devices again, F1 start a clock that counts nothing,
// F4 erase the samples, F6 and F12 write rows; the treadmill, stopped by the first Fim, stays
// stopped when the form closes at last.
TEST_F(TesteOnLineTest, AClosingTheDatabaseHeldBackTakesNoMoreCommandsAndLeavesTheTreadmillStopped)
{
    MessageRecorder mensagens;
    ASSERT_NO_FATAL_FAILURE(abreComAmostras(2));
    dm->pDatabaseKelvano->SetBusyTimeout(100);
    {
        TravaDireta outra(folder, "BEGIN IMMEDIATE");
        QTest::mouseClick(form->pSpeedButtonFim, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(form->isVisible());
    ASSERT_TRUE(mensagens.last().text.contains(QStringLiteral("Nada foi perdido"))) << mensagens.last().text.toStdString();
    ASSERT_TRUE(ProcessaAte([&] { return comandos.contains(char(0xAA)); }, 3000)) << "the first Fim stopped the belt";
    const qsizetype parado = comandos.size();
    const QString repouso = QStringLiteral("SELECT FCRepouso FROM VO2Resultados WHERE NumeroExame = 7");
    mensagens.clear();
    // Were anything asked, the answer would make the key act.
    const auto aceita = [](const MessageRecord& r) {
        if (auto* c = qobject_cast<TpFrmConfigOnLine*>(r.dialog))
            c->Modificado = true;
        return int(mrYes);
    };
    for (Qt::Key tecla : {Qt::Key_F10, Qt::Key_F1, Qt::Key_F4, Qt::Key_F6, Qt::Key_F12}) {
        SCOPED_TRACE(QKeySequence(tecla).toString().toStdString());
        mensagens.answer(aceita);
        QTest::keyClick(form.get(), tecla);
        segundos(1);
        EXPECT_EQ(mensagens.count(), 0) << "nothing is asked";
        EXPECT_FALSE(form->pTimerCronometro->Rodando());
        EXPECT_NE(form->pZentrilo->Status(), emPolling);
        EXPECT_FALSE(form->pAeroval->Aberto());
        EXPECT_EQ(linhas().size(), 2) << "the samples are kept";
        EXPECT_EQ(ValorDireto(folder, repouso), QStringLiteral("NULL"));
        mensagens.clear();
    }

    QTest::mouseClick(form->pSpeedButtonFim, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(int(resultado("TipoTeste")), 1) << "the summary is written";
    EXPECT_NE(form->pZentrilo->Status(), emPolling);
    EXPECT_FALSE(form->pAeroval->Aberto());
    ProcessaAte([&] { return comandos.lastIndexOf(char(0xAA)) > comandos.lastIndexOf(char(0xA1)); }, 3000);
    EXPECT_FALSE(comandos.mid(parado).contains(char(0xA1))) << "the belt was not started again";
    EXPECT_GT(comandos.lastIndexOf(char(0xAA)), comandos.lastIndexOf(char(0xA1))) << "the belt is stopped";
}

// The database file goes away under a running test (a network share dropped): before a sample's
// write, or between the write and its flush. The error report tells it once, closes the
// connection and the datasets with it; what is left of the sample's write adds no second error,
// neither on screen nor in the log.
TEST_F(TesteOnLineTest, AFailedSampleWriteIsReportedOnce)
{
    struct TCaso
    {
        const char* nome;
        bool depoisDaGravacao; // else before the write
    };
    const QString arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName());
    for (const TCaso& caso : {TCaso{"before the write", false}, TCaso{"between the write and its flush", true}}) {
        SCOPED_TRACE(caso.nome);
        TTable* t = dm->pTableVO2ResEstagios;
        const auto regra = t->AfterPost;
        MessageRecorder mensagens;
        ASSERT_NO_FATAL_FAILURE(abreComAmostras(1));
        mensagens.clear();
        QStringList relatos;
        mensagens.answer([&](const MessageRecord& m) {
            relatos << dito(m);
            return int(mrOk);
        });
        QFile::remove(TpFrmMensagemErro::CaminhoDoLog());
        const QString copia = dir.path() + QStringLiteral("/copia.db");
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(arquivo, copia));
        if (caso.depoisDaGravacao)
            t->AfterPost = [&](TDataSet* d) {
                QFile::remove(arquivo);
                regra(d);
            };
        else
            ASSERT_TRUE(QFile::remove(arquivo));

        segundosComFC(30, 120);
        captura();
        t->AfterPost = regra;

        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_TRUE(relatos.value(0).contains(QStringLiteral("VO2ResEstagios"))) << relatos.value(0).toStdString();
        EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
        EXPECT_FALSE(t->Active());
        QFile log(TpFrmMensagemErro::CaminhoDoLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        EXPECT_EQ(texto.count(QStringLiteral("\n=== ")) + texto.startsWith(QStringLiteral("=== ")), 1) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("closed dataset"))) << texto.toStdString();
        form.reset();
        // The next case needs its database back.
        delete pDataModule;
        QFile::remove(arquivo);
        ASSERT_TRUE(QFile::copy(copia, arquivo));
        pDataModule = dm = new TpDataModule();
        dm->AbreTabelas();
    }
}

// A frame picture that cannot be read is told in one box wherever it is met: chosen by "Trocar
// Pele..." it leaves the picture as it was; found unreadable after the settings changed, the test
// goes on with its devices.
TEST_F(TesteOnLineTest, AnUnreadableFramePictureIsToldAndTheTestGoesOn)
{
    MessageRecorder mensagens;
    abre();
    const auto naoLida = [](const QString& caminho) {
        return QStringLiteral("Imagem '") + caminho + QStringLiteral("'\nnão encontrada ou de um formato não conhecido!");
    };
    const QString ruim = dir.path() + QStringLiteral("/ruim.jpg");
    {
        QFile f(ruim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    TpFrmTEOnline::EscolheImagem = [&](QWidget*, const QString&, const QString&) { return ruim; };
    form->findChild<QAction*>(QStringLiteral("pMenuItemTrocarPele"))->trigger();
    EXPECT_EQ(mensagens.last().text, naoLida(ruim));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.last().flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(pFrmConfigOnLine->Ajustes.CaminhoMoldura, moldura);

    ASSERT_TRUE(QFile::remove(moldura));
    ASSERT_TRUE(QFile::copy(ruim, moldura));
    mensagens.clear();
    mensagens.answer([](const MessageRecord& r) {
        static_cast<TpFrmConfigOnLine*>(r.dialog)->Modificado = true;
        return int(mrOk);
    });
    QTest::keyClick(form.get(), Qt::Key_F10);
    ASSERT_GE(mensagens.count(), 2);
    EXPECT_EQ(mensagens.records()[1].text, naoLida(moldura));
    EXPECT_EQ(mensagens.records()[1].flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("podem ser conectados agora"))) << "the devices start again";
    EXPECT_EQ(form->pZentrilo->Status(), emPolling);
}

// "Trocar Pele..." opens the program's own file dialog, where the frame now shown is, and takes
// the picture chosen there. The dialogs' settings file, made by this first dialog (under the umask
// 000), is its owner's only: the folders it keeps name the persons whose files were opened.
TEST_F(TesteOnLineTest, TheFramePickerIsTheProgramsDialogAndKeepsItsSettingsPrivate)
{
    MessageRecorder mensagens;
    abre();
    const QString outra = dir.path() + QStringLiteral("/outra.jpg");
    QImage img(80, 60, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    ASSERT_TRUE(img.save(outra, "JPG"));
    const QString conf = ConfiguracaoDosDialogos();
    QFile::remove(conf);
    ASSERT_FALSE(QFileInfo::exists(conf));
    mensagens.clear();
    // A dialog the message service never saw is closed rather than waited for.
    QObject guarda;
    QTimer::singleShot(0, &guarda, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    QString pasta;
    mensagens.answer([&](const MessageRecord& r) {
        auto* d = qobject_cast<QFileDialog*>(r.dialog);
        if (!d)
            return int(mrCancel);
        pasta = d->directory().absolutePath();
        d->selectFile(outra);
        return int(mrOk);
    });
    {
        UmaskZero umask;
        form->findChild<QAction*>(QStringLiteral("pMenuItemTrocarPele"))->trigger();
    }
    EXPECT_EQ(ModoDe(conf), 0600);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().dialogName, QStringLiteral("pCaixaDialogoAbrir"));
    EXPECT_EQ(pasta, QFileInfo(moldura).absolutePath());
    EXPECT_EQ(pFrmConfigOnLine->Ajustes.CaminhoMoldura, outra);
}

// A database error ends the program under an open test: the form is then freed without being
// closed, its database already closed, and must go without taking the program down with it.
TEST_F(TesteOnLineTest, AFormFreedUnclosedAfterTheDatabaseClosedGoesQuietly)
{
    MessageRecorder mensagens;
    abre();
    dm->pDatabaseKelvano->SetConnected(false);
    EXPECT_NO_THROW(form.reset());
}

} // namespace
