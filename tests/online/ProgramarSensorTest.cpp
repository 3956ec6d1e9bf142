// Giving a heart-rate sensor a new number, against a receiver played on a pseudo-terminal: the
// stored settings decide whether anything happens, a missing or silent receiver says so, the
// panel follows the receiver's answers, the wait has a limit, numbers a sensor byte cannot carry
// are refused before anything is sent, a failure half-way leaves the dialog as it was, and
// closing the dialog ends the wait.
#include "Espera.h"
#include "Exceptions.h"
#include "FrmConfigOnLine.h"
#include "FrmProgramarSensor.h"
#include "MessageRecorder.h"
#include "PtyPar.h"
#include "TempoManual.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

class ProgramarSensorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AjustarPausaFixa([](int) {});
        ASSERT_TRUE(receptor.Valido());
        config = std::make_unique<TpFrmConfigOnLine>();
        pFrmConfigOnLine = config.get();
        config->Ajustes.ModeloVentilometro = 1;
        config->Ajustes.PortaSerialZent = receptor.Escravo();
        form = std::make_unique<TpFrmProgSensor>();
        form->AjustarRelogio(relogio.Relogio());
        form->show();
        form->pEditSensorEmProg->setText(QStringLiteral("5"));
        form->pEditNovoNumero->setText(QStringLiteral("9"));
    }
    void TearDown() override
    {
        form.reset();
        config.reset();
        AjustarPausaFixa({});
    }
    // A receiver that synchronises and answers the programming command with resposta;
    // aoProgramar runs when the command arrives.
    void Receptor(const QByteArray& resposta, std::function<void()> aoProgramar = {})
    {
        // Every "I" is answered, as the device does: the program repeats it until an answer
        // comes, and drains the answers to the repeats before it programs.
        receptor.Responde([resposta, aoProgramar](const QByteArray& r) {
            QByteArray saida(r.count('I'), 'I');
            if (r.contains('=')) {
                saida += resposta;
                if (aoProgramar)
                    aoProgramar();
            }
            return saida;
        });
    }
    QString Painel() const { return form->pPanelStatus->text(); }
    QColor CorPainel() const { return form->pPanelStatus->palette().color(QPalette::Window); }
    TParPty receptor;
    TRelogioManual relogio;
    std::unique_ptr<TpFrmConfigOnLine> config;
    std::unique_ptr<TpFrmProgSensor> form;
};

TEST_F(ProgramarSensorTest, WithTheFlowmetersOwnHeartRateNothingHappensAtAll)
{
    MessageRecorder mensagens;
    config->Ajustes.ModeloVentilometro = 2;
    config->Editados.ModeloVentilometro = 1; // being edited, not stored: does not count
    form->pBotaoPrograma->click();
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(Painel(), QString());
    EXPECT_TRUE(receptor.LeTudo(30).isEmpty());
}

TEST_F(ProgramarSensorTest, AMissingReceiverPortSaysSoAndSendsNothing)
{
    MessageRecorder mensagens;
    config->Ajustes.PortaSerialZent = QStringLiteral("/dev/ttyNaoExiste9");
    form->pBotaoPrograma->click();
    EXPECT_EQ(Painel(), QStringLiteral("ERRO !"));
    EXPECT_EQ(CorPainel(), QColor(Qt::red));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QString::fromUtf8("Porta serial não disponível."));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Zentrilo"));
    EXPECT_TRUE(form->pBotaoPrograma->isEnabled());
}

TEST_F(ProgramarSensorTest, AReceiverThatDoesNotAnswerSaysSoAndNothingIsProgrammed)
{
    MessageRecorder mensagens;
    relogio.passo = 50;
    form->pBotaoPrograma->click();
    EXPECT_EQ(Painel(), QStringLiteral("ERRO !"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Sem resposta do Zentrilo."));
    const QByteArray enviado = receptor.Recebido();
    EXPECT_TRUE(enviado.contains('I'));
    EXPECT_FALSE(enviado.contains('='));
}

TEST_F(ProgramarSensorTest, AnAcceptedNumberEndsInAceito)
{
    MessageRecorder mensagens;
    Receptor("AS");
    form->pBotaoPrograma->click();
    EXPECT_EQ(Painel(), QStringLiteral("Aceito!"));
    EXPECT_EQ(CorPainel(), QColor(Qt::green));
    EXPECT_EQ(mensagens.count(), 0);
    const QByteArray enviado = receptor.Recebido();
    EXPECT_TRUE(enviado.endsWith(QByteArray("=\x05\x09", 3))) << enviado.toHex().constData();
    EXPECT_TRUE(form->pBotaoPrograma->isEnabled());
}

TEST_F(ProgramarSensorTest, ThePanelShowsTheReceiverWaitingForTheSensor)
{
    MessageRecorder mensagens;
    QString visto;
    QColor corVista;
    QTimer sensor;
    sensor.setSingleShot(true);
    QObject::connect(&sensor, &QTimer::timeout, [&] {
        visto = Painel();
        corVista = CorPainel();
        receptor.Escreve("S"); // the sensor took its number
    });
    form->pEditNovoNumero->setText(QStringLiteral("12"));
    // Started once the command is out: the receiver's "A" is then on its way.
    Receptor("A", [&] { sensor.start(30); });
    form->pBotaoPrograma->click();
    EXPECT_EQ(visto, QString::fromUtf8("Atenção!"));
    EXPECT_EQ(corVista, QColor(Qt::yellow));
    EXPECT_EQ(Painel(), QStringLiteral("Aceito!"));
}

TEST_F(ProgramarSensorTest, ASensorThatNeverAnswersIsGivenUpAtTheLimit)
{
    const struct
    {
        QByteArray resposta;
        const char* painel;
    } casos[] = {{"A", "Tempo esgotado !"}, {"", "Tempo esgotado !"}, {"x", "ERRO !"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta.constData());
        MessageRecorder mensagens;
        relogio.passo = 0;
        // The clock moves only once the programming began, so the synchronisation is not hurried.
        Receptor(c.resposta, [&] { relogio.passo = 100; });
        const qint64 antes = relogio.agora;
        form->pBotaoPrograma->click();
        EXPECT_EQ(Painel(), QString::fromUtf8(c.painel));
        EXPECT_EQ(CorPainel(), QColor(Qt::red));
        EXPECT_GE(relogio.agora - antes, TpFrmProgSensor::LimiteProgramacaoMs);
        EXPECT_TRUE(form->pBotaoPrograma->isEnabled());
        receptor.Recebido();
    }
}

TEST_F(ProgramarSensorTest, NumbersTheSensorByteCannotCarryAreRefusedBeforeAnythingIsSent)
{
    Receptor("AS");
    const std::pair<const char*, const char*> casos[] = {
        {"5", "128"}, {"200", "9"}, {"5", "256"}, {"5", "-1"},
        // Texts that are no number at all, an empty box first.
        {"", "9"}, {"5", ""}, {" ", "9"}, {"5", "nove"}, {"5", "99999999999"},
    };
    for (const auto& [atual, novo] : casos) {
        SCOPED_TRACE(std::string(atual) + " -> " + novo);
        MessageRecorder mensagens;
        form->pEditSensorEmProg->setText(QString::fromLatin1(atual));
        form->pEditNovoNumero->setText(QString::fromLatin1(novo));
        form->pBotaoPrograma->click();
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, QString::fromUtf8("O número do sensor deve estar entre 0 e 127."));
        EXPECT_EQ(Painel(), QString());
        EXPECT_TRUE(form->pBotaoPrograma->isEnabled());
    }
    EXPECT_TRUE(receptor.LeTudo(30).isEmpty());
}

TEST_F(ProgramarSensorTest, AFailureThatRaisesHalfWayShowsTheErrorAndLeavesTheDialogReady)
{
    // The receiver's line fails, once at the synchronisation, once with the command out.
    bool falha = false;
    const TRelogio base = relogio.Relogio();
    form->AjustarRelogio([&falha, base] {
        if (falha)
            throw Exception(QStringLiteral("Send Error: 5"));
        return base();
    });
    const struct
    {
        const char* caso;
        bool desdeOInicio;
    } casos[] = {{"synchronising", true}, {"programming", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        falha = c.desdeOInicio;
        Receptor("A", [&] { falha = true; });
        {
            MessageRecorder mensagens;
            form->pBotaoPrograma->click();
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text,
                      QString::fromUtf8("Não foi possível programar o sensor.\n\nSend Error: 5"));
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Zentrilo"));
        }
        // Shown as a failed start is, even after an earlier success.
        EXPECT_EQ(Painel(), QStringLiteral("ERRO !"));
        EXPECT_EQ(CorPainel(), QColor(255, 0, 0));
        EXPECT_TRUE(form->pBotaoPrograma->isEnabled());
        EXPECT_EQ(receptor.Recebido().contains('='), !c.desdeOInicio);

        // The next try finds the dialog and the port free.
        falha = false;
        MessageRecorder mensagens;
        Receptor("AS");
        form->pBotaoPrograma->click();
        EXPECT_EQ(Painel(), QStringLiteral("Aceito!"));
        EXPECT_EQ(mensagens.count(), 0);
        receptor.Recebido();
    }
}

TEST_F(ProgramarSensorTest, ClosingTheDialogEndsTheWait)
{
    MessageRecorder mensagens;
    QTimer fecha;
    fecha.setSingleShot(true);
    QObject::connect(&fecha, &QTimer::timeout, [&] { form->Button2->click(); });
    Receptor("A", [&] { fecha.start(20); });
    form->pBotaoPrograma->click();
    EXPECT_EQ(form->result(), mrCancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Painel(), QString::fromUtf8("Atenção!"));
}

} // namespace
