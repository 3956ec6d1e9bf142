/*
 * Drives one live camera for a host panel and shows its frames in a child widget that also holds
 * the frame that can be captured. The device comes from a TFonteDeCaptura, and TDispositivoQt
 * wraps a Qt Multimedia camera whose sink frames reach TCaptura through the Quadro signal. Picture
 * controls are read and written straight on the V4L2 node named by the device id. TCaptura keeps
 * three flags (connected, frozen, size changed) that every public call checks first. Conectar must
 * succeed before freezing, capturing or adjusting, and a device that stops by itself is dropped so
 * the next Conectar searches again.
 */
#include "TCaptura.h"

#include "DataModuleKelvanu.h"
#include "MessageService.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

// Consulted only by the constructor, and only when no source is passed to it, so setting it
// affects TCaptura objects built afterwards.
std::function<std::unique_ptr<TFonteDeCaptura>()> TCaptura::FabricaDeFontes;

namespace {

// The camera's own messages are fixed texts.
const QString kSemConexao = QStringLiteral("Não existe conexão com dispositivo de captura!");
// Title of the warning boxes shown by semConexao, AjustarVideo and CapturarFoto.
const QString kAtencao = QStringLiteral("TCaptura:Atenção!");

// The live picture: the last frame taken, or the text the capture writes while it connects.
class TJanelaDeCaptura : public QWidget
{
public:
    // Created as a child of the host panel; TCaptura reaches Quadro and Texto through a
    // static_cast of m_janela.
    explicit TJanelaDeCaptura(QWidget* pai) : QWidget(pai) { setObjectName(QStringLiteral("pJanelaCaptura")); }
    // The frame on screen, which is also what CapturarFoto returns; it stops changing while the
    // capture is frozen.
    QImage Quadro;
    // Drawn over the frame while non-empty; Conectar sets it during the connection and clears it
    // afterwards.
    QString Texto;

protected:
    // Paints black first so the widget never shows stale content, then stretches the frame over
    // the whole widget without keeping its aspect ratio.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!Quadro.isNull())
            p.drawImage(rect(), Quadro);
        if (!Texto.isEmpty()) {
            p.setPen(Qt::white);
            p.drawText(10, 10 + fontMetrics().ascent(), Texto);
        }
    }
};

// --- the system's cameras ------------------------------------------------------------------

// V4L2 picture controls of a device node, read and set through its own descriptor.
struct ControlesV4l2
{
    // Opens the node for each call and closes it before returning; an empty list means the node
    // could not be opened or none of the four controls qualified.
    static QList<TControleDeVideo> Le(const QString& no)
    {
        QList<TControleDeVideo> controles;
        const int fd = ::open(QFile::encodeName(no).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return controles;
        const struct
        {
            unsigned id;
            QString nome;
        } conhecidos[] = {{V4L2_CID_BRIGHTNESS, Traduz(QStringLiteral("Brilho"))},
                          {V4L2_CID_CONTRAST, Traduz(QStringLiteral("Contraste"))},
                          {V4L2_CID_SATURATION, Traduz(QStringLiteral("Saturação"))},
                          {V4L2_CID_HUE, Traduz(QStringLiteral("Cor"))}};
        // A control is skipped when the query fails, when it is disabled, when it is not an
        // integer control, or when its current value cannot be read.
        for (const auto& c : conhecidos) {
            v4l2_queryctrl q{};
            q.id = c.id;
            if (::ioctl(fd, VIDIOC_QUERYCTRL, &q) != 0 || (q.flags & V4L2_CTRL_FLAG_DISABLED) || q.type != V4L2_CTRL_TYPE_INTEGER)
                continue;
            v4l2_control v{};
            v.id = c.id;
            if (::ioctl(fd, VIDIOC_G_CTRL, &v) != 0)
                continue;
            // The step is raised to at least 1 so a slider built from it never gets a zero step.
            controles << TControleDeVideo{int(c.id), c.nome, q.minimum, q.maximum, std::max(1, q.step),
                                          q.default_value, v.value};
        }
        ::close(fd);
        return controles;
    }
    // True only when the node opens and the driver accepts the value with VIDIOC_S_CTRL.
    static bool Ajusta(const QString& no, int id, int valor)
    {
        const int fd = ::open(QFile::encodeName(no).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        v4l2_control v{};
        v.id = unsigned(id);
        v.value = valor;
        const bool ok = ::ioctl(fd, VIDIOC_S_CTRL, &v) == 0;
        ::close(fd);
        return ok;
    }
};

// Frames go from the camera through m_sessao into m_sink, and from there out as Quadro.
class TDispositivoQt : public TDispositivoDeCaptura
{
public:
    explicit TDispositivoQt(const QCameraDevice& dispositivo) : m_dispositivo(dispositivo)
    {
        m_sessao.setVideoSink(&m_sink);
        // Frames are forwarded only while a camera exists and the frame is valid, so a frame
        // arriving after Desligar is not passed on.
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) {
            if (m_camera && f.isValid())
                Q_EMIT Quadro(f.toImage());
        });
    }
    ~TDispositivoQt() override { Desligar(); }

    // Example: with formats 320x240, 640x480 and 1280x720, a request for 600x400 gives 640x480 and
    // 1920x1080 gives 1280x720. A device that lists no formats returns the request unchanged.
    QSize Formato(const QSize& Pedido) const override
    {
        // The requested size when the device has it; otherwise its smallest size that holds
        // the request, or its largest.
        QSize melhor, maior;
        for (const QCameraFormat& f : m_dispositivo.videoFormats()) {
            const QSize r = f.resolution();
            if (r == Pedido)
                return r;
            if (!maior.isValid() || r.width() * r.height() > maior.width() * maior.height())
                maior = r;
            if (r.width() >= Pedido.width() && r.height() >= Pedido.height() &&
                (!melhor.isValid() || r.width() * r.height() < melhor.width() * melhor.height()))
                melhor = r;
        }
        if (melhor.isValid())
            return melhor;
        return maior.isValid() ? maior : Pedido;
    }

    // Calls Desligar first, so a camera from an earlier Ligar is stopped and replaced by a new
    // QCamera.
    bool Ligar(const QSize& Tamanho) override
    {
        Desligar();
        m_camera = std::make_unique<QCamera>(m_dispositivo);
        // Only an exact resolution match sets the format; with no match the camera keeps its own
        // default.
        for (const QCameraFormat& f : m_dispositivo.videoFormats())
            if (f.resolution() == Tamanho) {
                m_camera->setCameraFormat(f);
                break;
            }
        connect(m_camera.get(), &QCamera::errorOccurred, this,
                [this](QCamera::Error e, const QString& texto) { Q_EMIT Erro(int(e), texto); });
        // Parou is emitted only while m_ligada is set, so the stop inside Desligar, which clears
        // the flag first, is not reported as the device stopping on its own.
        connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool ativa) {
            if (!ativa && m_ligada)
                Q_EMIT Parou();
        });
        m_sessao.setCamera(m_camera.get());
        // Set before start so the activeChanged(false) of a camera that fails later is reported as
        // Parou.
        m_ligada = true;
        m_camera->start();
        // Catches errors present right after start; errors that come later arrive through
        // errorOccurred as Erro.
        if (m_camera->error() != QCamera::NoError) {
            Desligar();
            return false;
        }
        return true;
    }

    bool Desligar() override
    {
        // Cleared before stop so the resulting activeChanged(false) does not emit Parou. The
        // method always returns true.
        m_ligada = false;
        if (m_camera) {
            m_camera->stop();
            m_sessao.setCamera(nullptr);
            m_camera.reset();
        }
        return true;
    }

    QList<TControleDeVideo> Controles() const override
    {
        // Only ids that are /dev paths are treated as V4L2 nodes; any other device reports no
        // controls and accepts no adjustment.
        const QString no = QString::fromUtf8(m_dispositivo.id());
        return no.startsWith(QLatin1String("/dev/")) ? ControlesV4l2::Le(no) : QList<TControleDeVideo>();
    }

    bool AjustarControle(int Id, int Valor) override
    {
        const QString no = QString::fromUtf8(m_dispositivo.id());
        return no.startsWith(QLatin1String("/dev/")) && ControlesV4l2::Ajusta(no, Id, Valor);
    }

private:
    QCameraDevice m_dispositivo;
    QMediaCaptureSession m_sessao;
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
    bool m_ligada = false;
};

class TFonteQt : public TFonteDeCaptura
{
public:
    // Tries at most the first ten devices Qt lists. A /dev node the user cannot read and write is
    // skipped and remembered; any other device is accepted without a check.
    std::unique_ptr<TDispositivoDeCaptura> PrimeiroDispositivo(Situacao* Motivo) override
    {
        const QList<QCameraDevice> dispositivos = QMediaDevices::videoInputs();
        bool semPermissao = false;
        for (const QCameraDevice& d : dispositivos.mid(0, 10)) {
            const QByteArray no = d.id();
            if (no.startsWith("/dev/") && ::access(no.constData(), R_OK | W_OK) != 0) {
                semPermissao = true;
                continue;
            }
            *Motivo = Disponivel;
            return std::make_unique<TDispositivoQt>(d);
        }
        // A camera the system lists only to those allowed to use it (the group "video").
        const QStringList nos = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System);
        for (const QString& n : nos)
            if (::access(QFile::encodeName(QStringLiteral("/dev/") + n).constData(), R_OK | W_OK) != 0)
                semPermissao = true;
        *Motivo = semPermissao ? SemPermissao : NenhumDispositivo;
        return nullptr;
    }
};

// The device's picture controls, applied as they are moved; Cancel puts the values back.
int AjustaControles(TDispositivoDeCaptura* dispositivo, QWidget* pai)
{
    // Read once, before the dialog; the values kept here are the ones put back on Cancel.
    const QList<TControleDeVideo> controles = dispositivo->Controles();
    QDialog dialogo(pai);
    dialogo.setObjectName(QStringLiteral("pFrmAjustarVideo"));
    dialogo.setWindowTitle(Traduz(QStringLiteral("Ajusta Características do Vídeo")));
    auto* layout = new QVBoxLayout(&dialogo);
    auto* campos = new QFormLayout;
    layout->addLayout(campos);
    for (const TControleDeVideo& c : controles) {
        auto* barra = new QSlider(Qt::Horizontal, &dialogo);
        barra->setObjectName(QStringLiteral("pControle%1").arg(c.Id));
        barra->setRange(c.Minimo, c.Maximo);
        barra->setSingleStep(c.Passo);
        // Set before the connection below, so placing the slider at the current value does not
        // send it back to the device.
        barra->setValue(c.Valor);
        // The device is the connection's context, so the slider stops writing if the device is
        // destroyed while the dialog is open.
        QObject::connect(barra, &QSlider::valueChanged, dispositivo, [dispositivo, id = c.Id](int v) { dispositivo->AjustarControle(id, v); });
        campos->addRow(c.Nome, barra);
    }
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    layout->addWidget(botoes);
    // Any result other than mrOk, including closing the window, restores the starting values.
    const int resultado = MessageService::Exec(&dialogo);
    if (resultado != mrOk)
        for (const TControleDeVideo& c : controles)
            dispositivo->AjustarControle(c.Id, c.Valor);
    return resultado;
}

} // namespace

// Used by the TCaptura constructor when neither an explicit source nor FabricaDeFontes supplies
// one.
std::unique_ptr<TFonteDeCaptura> FonteDeCapturaDoSistema()
{
    return std::make_unique<TFonteQt>();
}

// ---------------------------------------------------------------------------------------------

TCaptura::TCaptura(QWidget* PainelHospedeiro, std::unique_ptr<TFonteDeCaptura> Fonte)
    : m_painel(PainelHospedeiro), m_fonte(std::move(Fonte))
{
    // Precedence: the source passed in, then FabricaDeFontes, then the system's cameras.
    if (!m_fonte)
        m_fonte = FabricaDeFontes ? FabricaDeFontes() : FonteDeCapturaDoSistema();
    // The panel must not be null, since its size is read here; it becomes the capture size that
    // Conectar asks the device for.
    m_tamanho = PainelHospedeiro->size();
    auto* janela = new TJanelaDeCaptura(PainelHospedeiro);
    janela->setGeometry(0, 0, m_tamanho.width(), m_tamanho.height());
    janela->show();
    m_janela = janela;
}

// Stops the device only when connected; the unique_ptr deletes the device in either case.
TCaptura::~TCaptura()
{
    if (m_conectado && m_dispositivo)
        m_dispositivo->Desligar();
}

void TCaptura::semConexao() const
{
    MessageService::Show(kSemConexao, kAtencao, MB_OK | MB_ICONWARNING);
}

// Returns at once when already connected; a device kept from an earlier Desconectar is reused
// without another search.
bool TCaptura::Conectar()
{
    if (m_conectado)
        return true;
    // The device is looked for at the first connection and after one was lost or refused, so
    // that a camera plugged in while the program runs is found.
    if (!m_dispositivo) {
        TFonteDeCaptura::Situacao motivo = TFonteDeCaptura::NenhumDispositivo;
        m_dispositivo = m_fonte->PrimeiroDispositivo(&motivo);
        if (!m_dispositivo) {
            if (motivo == TFonteDeCaptura::SemPermissao)
                MessageService::Show(Traduz(QStringLiteral("Há uma câmera neste computador, mas este usuário não tem permissão para usá-la.\n"
                                                           "Para usar a câmera, o usuário precisa pertencer ao grupo \"video\" do sistema.\n\n"
                                                           "As fotos podem ser importadas de arquivos.")),
                                     QStringLiteral("TCaptura:Impossível Conectar"), MB_OK | MB_ICONWARNING);
            else
                MessageService::Show(QStringLiteral("Não existe dispositivo de captura instalado em seu computador!"),
                                     QStringLiteral("TCaptura:Impossível Conectar"), MB_OK | MB_ICONWARNING);
            return false;
        }
        // Connected only for a newly found device, since a kept device is already connected to
        // these slots.
        connect(m_dispositivo.get(), &TDispositivoDeCaptura::Quadro, this, &TCaptura::quadroRecebido);
        connect(m_dispositivo.get(), &TDispositivoDeCaptura::Erro, this, &TCaptura::erroDoDispositivo);
        connect(m_dispositivo.get(), &TDispositivoDeCaptura::Parou, this, &TCaptura::dispositivoParou);
    }
    // Cleared on each attempt, so TamanhoAlterado describes only the latest Conectar.
    m_tamanhoAlterado = false;
    auto* janela = static_cast<TJanelaDeCaptura*>(m_janela);
    janela->Quadro = QImage();
    janela->Texto = QStringLiteral("Conectando...");
    janela->update();
    // Example: a panel of 600x400 on a device offering 640x480 leads to the question; on yes the
    // panel, the live window and m_tamanho all become 640x480.
    const QSize formato = m_dispositivo->Formato(m_tamanho);
    if (formato != m_tamanho) {
        const QString pergunta = QStringLiteral("Dispositivo de captura não suporta o tamanho %1 x %2\n\nAjustar dimensões para %3 x %4?")
                                     .arg(m_tamanho.width())
                                     .arg(m_tamanho.height())
                                     .arg(formato.width())
                                     .arg(formato.height());
        if (MessageService::Show(pergunta, QStringLiteral("Dimensões Inválidas"), MB_YESNO | MB_ICONQUESTION) != mrYes) {
            janela->Texto.clear();
            janela->update();
            m_dispositivo.reset(); // looked for again at the next try
            return false;
        }
        if (m_painel)
            m_painel->resize(formato);
        m_janela->setGeometry(0, 0, formato.width(), formato.height());
        m_tamanho = formato;
        m_tamanhoAlterado = true;
    }
    // A refused start drops the device, so the next Conectar looks for one again.
    m_conectado = m_dispositivo->Ligar(m_tamanho);
    janela->Texto.clear();
    janela->update();
    m_congelado = false;
    if (!m_conectado)
        m_dispositivo.reset();
    return m_conectado;
}

// Returns whether the capture is still connected, so false means it disconnected (or was never
// connected). The device object is kept for the next Conectar.
bool TCaptura::Desconectar()
{
    if (!m_conectado) {
        semConexao();
        return m_conectado;
    }
    if (m_dispositivo->Desligar()) {
        m_conectado = false;
        m_congelado = false;
    }
    return m_conectado;
}

// Freezing only stops quadroRecebido from replacing the frame. The return value is the frozen
// flag; when already frozen it is true without checking the connection.
bool TCaptura::Congelar()
{
    if (m_congelado)
        return m_congelado;
    if (!m_conectado)
        semConexao();
    else
        m_congelado = true; // the last frame stays on screen
    return m_congelado;
}

// The return value is the frozen flag, so false means the live picture is showing again.
bool TCaptura::Visualizar()
{
    if (!m_congelado)
        return m_congelado;
    if (!m_conectado)
        semConexao();
    else
        m_congelado = false;
    return m_congelado;
}

// With a device kept after Desconectar, the controls are listed but the dialog is refused until
// connected again. No device, or a device with no controls, gives the driver message.
void TCaptura::AjustarVideo()
{
    if (m_dispositivo && !m_dispositivo->Controles().isEmpty()) {
        if (m_conectado)
            AjustaControles(m_dispositivo.get(), m_painel ? m_painel->window() : nullptr);
        else
            semConexao();
        return;
    }
    MessageService::Show(QStringLiteral("Esse driver não suporta ajuste de brilho, contraste, saturação ou cor!"), kAtencao,
                         MB_OK | MB_ICONWARNING);
}

bool TCaptura::CapturarFoto(QImage& Bitmap)
{
    if (!m_conectado) {
        semConexao();
        return false;
    }
    // While frozen this is the frozen frame, so the photo matches what the user sees.
    const QImage& quadro = static_cast<TJanelaDeCaptura*>(m_janela)->Quadro;
    if (quadro.isNull()) {
        MessageService::Show(Traduz(QStringLiteral("A câmera ainda não enviou nenhuma imagem.")), kAtencao, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Always returned at the capture size, stretched without keeping the aspect ratio; for example
    // a 1280x720 frame becomes 640x480 when that is the capture size.
    Bitmap = quadro.size() == m_tamanho ? quadro : quadro.scaled(m_tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

void TCaptura::quadroRecebido(const QImage& quadro)
{
    // Frames are ignored while disconnected or frozen, which is what keeps a frozen picture on
    // screen.
    if (!m_conectado || m_congelado || quadro.isNull())
        return;
    auto* janela = static_cast<TJanelaDeCaptura*>(m_janela);
    // Stored as RGB32 whatever the format of the incoming frame.
    janela->Quadro = quadro.convertToFormat(QImage::Format_RGB32);
    janela->update();
}

void TCaptura::erroDoDispositivo(int numero, const QString& texto)
{
    // Number 0 is QCamera::NoError and shows nothing.
    if (numero != 0)
        MessageService::Show(texto, QStringLiteral("TCaptura::Erro #%1").arg(numero), MB_OK | MB_ICONERROR);
}

void TCaptura::dispositivoParou()
{
    // A Parou that comes after Desconectar or after an earlier loss is ignored.
    if (!m_conectado)
        return;
    m_conectado = false;
    m_congelado = false;
    if (m_dispositivo)
        m_dispositivo->Desligar();
    // The device emitted the signal being handled, so it is not deleted inside its own emission;
    // releasing it empties m_dispositivo, which makes the next Conectar search again.
    m_dispositivo.release()->deleteLater(); // it is the sender
    Q_EMIT ConexaoPerdida();
}
