#pragma once
// The video-capture camera of the postural form: finds the first working device, shows its live
// picture in a host panel, freezes it, grabs the picture on screen into a bitmap in memory and
// opens the device's picture controls. The device sits behind TDispositivoDeCaptura, so that the
// tests play a camera from picture files.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// One adjustable picture control of a device (brightness, contrast, ...).
struct TControleDeVideo
{
    int Id = 0;
    QString Nome; // as shown
    int Minimo = 0;
    int Maximo = 0;
    int Passo = 1;
    int Padrao = 0;
    int Valor = 0;
};

// A capture device as TCaptura drives it. Frames arrive through Quadro on the user-interface
// thread; Erro reports the device's errors, Parou a device that stopped on its own.
class TDispositivoDeCaptura : public QObject
{
    Q_OBJECT
public:
    // The frame size the device delivers when asked for Pedido.
    virtual QSize Formato(const QSize& Pedido) const = 0;
    // Starts the frames at that size; false when the device refuses.
    virtual bool Ligar(const QSize& Tamanho) = 0;
    // Stops the frames; false when the device refuses.
    virtual bool Desligar() = 0;
    // The picture controls the device offers, with their values now; none when it offers none.
    virtual QList<TControleDeVideo> Controles() const { return {}; }
    virtual bool AjustarControle(int /*Id*/, int /*Valor*/) { return false; }

Q_SIGNALS:
    void Quadro(const QImage& Quadro);
    void Erro(int Numero, const QString& Texto);
    void Parou();
};

// Where TCaptura looks for its device.
class TFonteDeCaptura
{
public:
    enum Situacao { Disponivel, NenhumDispositivo, SemPermissao };
    virtual ~TFonteDeCaptura() = default;
    // The first device that can be used, or none with the reason in *Motivo.
    virtual std::unique_ptr<TDispositivoDeCaptura> PrimeiroDispositivo(Situacao* Motivo) = 0;
};

// The system's cameras through Qt Multimedia.
std::unique_ptr<TFonteDeCaptura> FonteDeCapturaDoSistema();

class TCaptura : public QObject
{
    Q_OBJECT
public:
    // The source the next TCaptura objects take; empty for the system's (tests set their own).
    static std::function<std::unique_ptr<TFonteDeCaptura>()> FabricaDeFontes;

    explicit TCaptura(QWidget* PainelHospedeiro, std::unique_ptr<TFonteDeCaptura> Fonte = nullptr);
    ~TCaptura() override;

    bool Conectar();
    bool Desconectar();
    bool Congelar();
    bool Visualizar();
    void AjustarVideo();
    // The picture now on screen, at the capture size; false (with a message) when there is none.
    bool CapturarFoto(QImage& Bitmap);

    bool Conectado() const { return m_conectado; }
    bool Congelado() const { return m_congelado; }
    // Set by a Conectar that changed the capture size to the device's.
    bool TamanhoAlterado() const { return m_tamanhoAlterado; }
    QSize Tamanho() const { return m_tamanho; }
    // The widget that shows the live picture inside the host panel.
    QWidget* Janela() const { return m_janela; }

Q_SIGNALS:
    // The device stopped by itself (unplugged, taken by another program): no longer connected.
    void ConexaoPerdida();

private:
    void semConexao() const;
    void quadroRecebido(const QImage& quadro);
    void erroDoDispositivo(int numero, const QString& texto);
    void dispositivoParou();

    QPointer<QWidget> m_painel;
    QWidget* m_janela = nullptr;
    std::unique_ptr<TFonteDeCaptura> m_fonte;
    std::unique_ptr<TDispositivoDeCaptura> m_dispositivo;
    QSize m_tamanho;
    bool m_conectado = false;
    bool m_congelado = false;
    bool m_tamanhoAlterado = false;
};
