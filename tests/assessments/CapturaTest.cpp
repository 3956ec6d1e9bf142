// The camera of the postural form, played by a fake device fed from picture files: the first
// device, the size question, freezing, the grab in memory, the picture controls and the
// device's errors.
#include "CameraFalsa.h"
#include "MessageRecorder.h"
#include "TCaptura.h"
#include "TempDir.h"

#include <QDir>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The warning shown whenever an operation needs a connected device; several tests compare whole
// message texts against it, so a change to the text in TCaptura must be made here too.
const QString kSemConexao = QStringLiteral("Não existe conexão com dispositivo de captura!");

// Builds a frame of one solid colour, so a test can tell which picture was grabbed by reading a
// single pixel, e.g. pixel (10, 10) red against blue.
QImage Cor(const QSize& tamanho, QRgb cor)
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    return img;
}

// Each test gets a 320 x 240 panel, the same as the fake device's default format, so connecting
// asks nothing unless a test changes the format; the temporary directory holds picture files.
class Captura : public ::testing::Test
{
protected:
    Captura() { painel.resize(320, 240); }
    QWidget painel;
    TempDir dir;
};

TEST_F(Captura, WithoutADeviceNothingConnects)
{
    CameraFalsa camera(TFonteDeCaptura::NenhumDispositivo);
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    EXPECT_FALSE(captura.Conectar());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Não existe dispositivo de captura instalado em seu computador!"));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("TCaptura:Impossível Conectar"));
    EXPECT_EQ(mensagens.last().flags, unsigned(MB_OK | MB_ICONWARNING));

    // Every other operation: the no-connection warning.
    mensagens.clear();
    QImage foto;
    // Desconectar gives false here, as it does after a successful stop, so only the messages tell
    // the two cases apart.
    EXPECT_TRUE(captura.Desconectar() == false);
    EXPECT_FALSE(captura.Congelar());
    EXPECT_FALSE(captura.CapturarFoto(foto));
    EXPECT_TRUE(foto.isNull());
    // One warning for each of the three calls: Desconectar, Congelar and CapturarFoto.
    ASSERT_EQ(mensagens.count(), 3);
    for (const MessageRecord& r : mensagens.records()) {
        EXPECT_EQ(r.text, kSemConexao);
        EXPECT_EQ(r.caption, QStringLiteral("TCaptura:Atenção!"));
    }
    // A device without picture controls (none at all here) says so.
    mensagens.clear();
    // Before any connection this gives the driver message, not kSemConexao; the last test shows
    // that after a connection has been made and dropped the same call gives kSemConexao.
    captura.AjustarVideo();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Esse driver não suporta ajuste de brilho, contraste, saturação ou cor!"));
}

TEST_F(Captura, ACameraThisUserMayNotUseIsExplained)
{
    // SemPermissao shares the failed-connect caption with a missing device, but its text mentions
    // the "video" group; only that fragment is checked, and the whole text is printed on failure.
    CameraFalsa camera(TFonteDeCaptura::SemPermissao);
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    EXPECT_FALSE(captura.Conectar());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("grupo \"video\""))) << mensagens.last().text.toStdString();
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("TCaptura:Impossível Conectar"));
}

// Device format 640 x 480 against a 320 x 240 panel: Conectar asks once; Yes grows the panel and
// capture window to 640 x 480 and starts the device at that size, No leaves everything off at 320
// x 240.
TEST_F(Captura, ASizeTheDeviceLacksIsAsked)
{
    const struct
    {
        int resposta;
        bool conectado;
        QSize painel;
    } cases[] = {{mrYes, true, {640, 480}}, {mrNo, false, {320, 240}}};
    for (const auto& c : cases) {
        CameraFalsa camera;
        camera.Estado.Formato = QSize(640, 480);
        // The fixture's panel is shared by both rounds, and a Yes in the first round grows it to
        // 640 x 480, so it is put back each time.
        painel.resize(320, 240);
        TCaptura captura(&painel);
        // The recorder is handed the reply to the size question.
        MessageRecorder mensagens({c.resposta});
        EXPECT_EQ(captura.Conectar(), c.conectado);
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().caption, QStringLiteral("Dimensões Inválidas"));
        EXPECT_EQ(mensagens.last().text,
                  QStringLiteral("Dispositivo de captura não suporta o tamanho 320 x 240\n\nAjustar dimensões para 640 x 480?"));
        EXPECT_EQ(mensagens.last().flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(captura.Conectado(), c.conectado);
        EXPECT_EQ(captura.TamanhoAlterado(), c.conectado);
        EXPECT_EQ(painel.size(), c.painel);
        EXPECT_EQ(captura.Janela()->size(), c.painel);
        EXPECT_EQ(camera.Estado.Ligada, c.conectado);
        if (c.conectado)
            EXPECT_EQ(camera.Estado.TamanhoLigado, QSize(640, 480));
    }
}

TEST_F(Captura, ADeviceOfThePanelsSizeConnectsWithoutAQuestion)
{
    CameraFalsa camera;
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    ASSERT_TRUE(captura.Conectar());
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_FALSE(captura.TamanhoAlterado());
    // A second Conectar on an open connection returns true without starting the device again, so
    // Ligacoes stays at 1.
    EXPECT_TRUE(captura.Conectar()) << "already connected";
    EXPECT_EQ(camera.Estado.Ligacoes, 1);
    // Desconectar returns false once the device has stopped and true when it refuses, as the next
    // test shows.
    EXPECT_FALSE(captura.Desconectar());
    EXPECT_FALSE(camera.Estado.Ligada);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(Captura, ADeviceThatRefusesToStopStaysConnected)
{
    CameraFalsa camera;
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    ASSERT_TRUE(captura.Conectar());
    // Set only after connecting; the fake device reads this flag only inside Desligar.
    camera.Estado.AceitaDesligar = false;
    EXPECT_TRUE(captura.Desconectar());
    EXPECT_TRUE(captura.Conectado());
    camera.Estado.AceitaDesligar = true;
    EXPECT_FALSE(captura.Desconectar());
}

TEST_F(Captura, FrozenPictureStaysAndIsWhatIsGrabbed)
{
    CameraFalsa camera;
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    ASSERT_TRUE(captura.Conectar());
    QImage foto;
    // Grabbing before any frame arrives fails with one message; the count is still 1 at the end,
    // so nothing later in this test warns.
    EXPECT_FALSE(captura.CapturarFoto(foto)) << "no frame yet";
    ASSERT_EQ(mensagens.count(), 1);

    // Frames from picture files.
    const QString vermelho = dir.file(QStringLiteral("vermelho.png"));
    const QString azul = dir.file(QStringLiteral("azul.bmp"));
    ASSERT_TRUE(Cor({320, 240}, qRgb(255, 0, 0)).save(vermelho));
    ASSERT_TRUE(Cor({160, 120}, qRgb(0, 0, 255)).save(azul));
    // Frames go through a PNG and a BMP file and are read back; solid colours come out unchanged
    // from both formats.
    camera.Dispositivo->EnviaArquivo(vermelho);
    EXPECT_TRUE(captura.Congelar());
    EXPECT_TRUE(captura.Congelar()) << "twice: frozen once, true both times";
    // Sent while frozen, so the grab below still returns the red frame.
    camera.Dispositivo->EnviaArquivo(azul);
    ASSERT_TRUE(captura.CapturarFoto(foto));
    EXPECT_EQ(foto.size(), QSize(320, 240));
    EXPECT_EQ(foto.pixel(10, 10), qRgb(255, 0, 0));

    // Unfreezing returns false both the first time and on the repeat; afterwards the grab follows
    // live frames again.
    EXPECT_FALSE(captura.Visualizar());
    EXPECT_FALSE(captura.Visualizar());
    camera.Dispositivo->EnviaArquivo(azul);
    ASSERT_TRUE(captura.CapturarFoto(foto));
    // The 160 x 120 blue frame comes back at 320 x 240.
    EXPECT_EQ(foto.size(), QSize(320, 240)) << "a frame of another size is brought to the capture size";
    EXPECT_EQ(foto.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(mensagens.count(), 1);
}

// The grab runs with the empty temp directory as working directory, and the directory, hidden
// entries included, must stay empty.
TEST_F(Captura, TheGrabLeavesNoFileBehind)
{
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        CameraFalsa camera;
        TCaptura captura(&painel);
        MessageRecorder mensagens;
        ASSERT_TRUE(captura.Conectar());
        camera.Dispositivo->Envia(Cor({320, 240}, qRgb(0, 255, 0)));
        QImage foto;
        ASSERT_TRUE(captura.CapturarFoto(foto));
        EXPECT_EQ(foto.pixel(0, 0), qRgb(0, 255, 0));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Puts the working directory back for the tests that follow.
    QDir::setCurrent(antes);
}

TEST_F(Captura, FreezingNeedsAConnection)
{
    CameraFalsa camera;
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    EXPECT_FALSE(captura.Congelar());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, kSemConexao);
    // Visualizar without a freeze returns false and adds no message.
    EXPECT_FALSE(captura.Visualizar()) << "not frozen: nothing to do, nothing said";
    EXPECT_EQ(mensagens.count(), 1);
}

TEST_F(Captura, DeviceErrorsAreShownWithTheirNumber)
{
    CameraFalsa camera;
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    ASSERT_TRUE(captura.Conectar());
    // Error number 0 shows nothing; number 3 is shown with the number in the caption and the
    // device's text as the message.
    camera.Dispositivo->EnviaErro(0, QStringLiteral("nada"));
    EXPECT_EQ(mensagens.count(), 0);
    camera.Dispositivo->EnviaErro(3, QStringLiteral("Camera is in use"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("TCaptura::Erro #3"));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Camera is in use"));
    EXPECT_EQ(mensagens.last().flags, unsigned(MB_OK | MB_ICONERROR));
}

TEST_F(Captura, ADeviceThatStopsByItselfEndsTheConnection)
{
    CameraFalsa camera;
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    ASSERT_TRUE(captura.Conectar());
    int perdidas = 0;
    QObject::connect(&captura, &TCaptura::ConexaoPerdida, [&] { ++perdidas; });
    // Para makes the fake device emit Parou; TCaptura answers with exactly one ConexaoPerdida and
    // drops the connection.
    camera.Dispositivo->Para();
    EXPECT_EQ(perdidas, 1);
    EXPECT_FALSE(captura.Conectado());
    // It can be connected again.
    EXPECT_TRUE(captura.Conectar());
}

TEST_F(Captura, PictureControlsAreAppliedAndCancelPutsThemBack)
{
    CameraFalsa camera;
    // Two controls, ids 1 and 2; the cancel round expects control 2 to end at 40, the value it was
    // given here.
    camera.Estado.Controles = {{1, QStringLiteral("Brilho"), 0, 255, 1, 128, 100}, {2, QStringLiteral("Contraste"), 0, 100, 1, 50, 40}};
    TCaptura captura(&painel);
    MessageRecorder mensagens;
    ASSERT_TRUE(captura.Conectar());
    // Builds a reply for the dialog: it finds the slider named pControle plus the id, moves it to
    // the value, then answers OK.
    const auto move = [](int id, int valor) {
        return [id, valor](const MessageRecord& r) {
            r.dialog->findChild<QSlider*>(QStringLiteral("pControle%1").arg(id))->setValue(valor);
            return int(mrOk);
        };
    };
    mensagens.answer(move(1, 200));
    captura.AjustarVideo();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().dialogName, QStringLiteral("pFrmAjustarVideo"));
    // With OK, the moved slider's value reaches the device through AjustarControle.
    EXPECT_EQ(camera.Estado.Ajustes.value(1), 200);

    mensagens.answer([](const MessageRecord& r) {
        r.dialog->findChild<QSlider*>(QStringLiteral("pControle2"))->setValue(90);
        return int(mrCancel);
    });
    captura.AjustarVideo();
    // Cancel after moving slider 2 to 90 leaves 40 stored on the device for control 2, while
    // control 1 keeps the 200 from the first round.
    EXPECT_EQ(camera.Estado.Ajustes.value(2), 40);
    EXPECT_EQ(camera.Estado.Ajustes.value(1), 200);

    // Not connected: the no-connection warning.
    captura.Desconectar();
    mensagens.clear();
    captura.AjustarVideo();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, kSemConexao);
}

} // namespace
