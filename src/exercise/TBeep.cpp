/*
 * Plays metronome tones through Qt Multimedia. TSaidaDeSomQt builds a sine buffer in the default
 * output device's format and feeds it to a QAudioSink from an in-memory QBuffer. It ends the tone
 * when the sink goes idle, stops with an error, or a guard timer fires. TBeep works over any
 * TSaidaDeSom and tracks Tocando. Its destructor clears a shared flag, so an end callback that
 * arrives late does not touch the object.
 */
#include "TBeep.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

#include <cmath>

namespace {

// Samples of a sine tone in the device's format, faded in and out over a millisecond or two so
// that the beat is a beep and not a click.
QByteArray Onda(const QAudioFormat& f, int frequencia, int ms)
{
    // Falls back to 44100 Hz when the format gives no rate, and to at least one channel.
    const int taxa = f.sampleRate() > 0 ? f.sampleRate() : 44100;
    const int canais = std::max(1, f.channelCount());
    // Example: at 44100 Hz, 50 ms gives 2205 frames and a ramp of 88 frames, about 2 ms. The
    // envelope rises over frames 0 to 88 and falls over the last 88.
    const int quadros = taxa * ms / 1000;
    const int rampa = std::max(1, taxa / 500);
    QByteArray dados;
    dados.resize(qsizetype(quadros) * f.bytesPerFrame());
    char* p = dados.data();
    for (int i = 0; i < quadros; ++i) {
        const double envelope = std::min({1.0, double(i) / rampa, double(quadros - 1 - i) / rampa});
        // A peak of 0.3 of full scale; the same sample is written to each channel of the frame.
        const double v = 0.3 * envelope * std::sin(2 * M_PI * frequencia * i / taxa);
        for (int c = 0; c < canais; ++c) {
            switch (f.sampleFormat()) {
            case QAudioFormat::UInt8: *reinterpret_cast<quint8*>(p) = quint8(128 + v * 127); break;
            case QAudioFormat::Int16: *reinterpret_cast<qint16*>(p) = qint16(v * 32767); break;
            case QAudioFormat::Int32: *reinterpret_cast<qint32*>(p) = qint32(v * 2147483647.0); break;
            case QAudioFormat::Float: *reinterpret_cast<float*>(p) = float(v); break;
            default: break;
            }
            p += f.bytesPerSample();
        }
    }
    return dados;
}

class TSaidaDeSomQt : public TSaidaDeSom
{
public:
    TSaidaDeSomQt()
    {
        FGuarda.setSingleShot(true);
        // The single-shot guard ends the tone the same way an idle sink does.
        QObject::connect(&FGuarda, &QTimer::timeout, [this] { termina(); });
    }
    ~TSaidaDeSomQt() override { Parar(); }

    bool Tocar(int frequencia, int ms, std::function<void()> fim) override
    {
        // Stopping first drops the previous tone's fim, so an old callback never fires after a new
        // tone starts.
        Parar();
        const QAudioDevice dispositivo = QMediaDevices::defaultAudioOutput();
        if (dispositivo.isNull())
            return false;
        QAudioFormat f;
        f.setSampleRate(44100);
        f.setChannelCount(1);
        f.setSampleFormat(QAudioFormat::Int16);
        // Mono 16-bit at 44.1 kHz is tried first; Onda adapts to whatever format the device
        // prefers instead.
        if (!dispositivo.isFormatSupported(f))
            f = dispositivo.preferredFormat();
        if (f.bytesPerFrame() <= 0)
            return false;
        // QBuffer::setData does nothing while the buffer is open, so it is closed first.
        FBuffer.close();
        FBuffer.setData(Onda(f, frequencia, ms));
        FBuffer.open(QIODevice::ReadOnly);
        FSink = std::make_unique<QAudioSink>(dispositivo, f);
        QObject::connect(FSink.get(), &QAudioSink::stateChanged, [this](QAudio::State s) {
            // A stop without an error, which is what Parar causes, does not call termina, so Parar
            // ends a tone without its fim.
            if (s == QAudio::IdleState || (s == QAudio::StoppedState && FSink && FSink->error() != QAudio::NoError))
                termina();
        });
        FFim = std::move(fim);
        FSink->start(&FBuffer);
        // fim is cleared before Parar so that a failed start returns false without ever calling
        // it.
        if (FSink->error() != QAudio::NoError || FSink->state() == QAudio::StoppedState) {
            FFim = nullptr;
            Parar();
            return false;
        }
        // A device that never reports the end of the samples does not keep the tone forever.
        FGuarda.start(ms + 250);
        return true;
    }

    void Parar() override
    {
        FFim = nullptr;
        FGuarda.stop();
        if (FSink)
            FSink->stop();
    }

private:
    void termina()
    {
        FGuarda.stop();
        // The sink is stopped, not destroyed, inside its own signal; the next tone replaces it.
        if (FSink && FSink->state() != QAudio::StoppedState)
            FSink->stop();
        // exchange empties FFim before the call, so fim runs at most once even if it starts
        // another tone.
        if (auto fim = std::exchange(FFim, nullptr))
            fim();
    }

    std::unique_ptr<QAudioSink> FSink;
    QBuffer FBuffer;
    QTimer FGuarda;
    std::function<void()> FFim;
};

} // namespace

std::unique_ptr<TSaidaDeSom> SaidaDeSomDoSistema()
{
    return std::make_unique<TSaidaDeSomQt>();
}

TBeep::TBeep(quint16 frequencia, std::unique_ptr<TSaidaDeSom> saida)
    : Frequencia(frequencia), FSaida(std::move(saida)), FVivo(std::make_shared<bool>(true))
{
}

TBeep::~TBeep()
{
    if (Tocando)
        Silenciar();
    *FVivo = false;
}

void TBeep::Tocar(int ms)
{
    // Duracao is stored even when nothing plays, so a busy beep keeps the latest length for its
    // next tone.
    Duracao = ms;
    if (Tocando || !FSaida)
        return;
    // A tone below 19 Hz is no tone: nothing plays.
    if (Frequencia <= 18)
        return;
    // Set before the output is called, so an end reported during FSaida->Tocar still resets it.
    Tocando = true;
    std::weak_ptr<bool> vivo = FVivo;
    // After destruction, either the lock fails or the flag reads false, and the callback does
    // nothing.
    const bool tocou = FSaida->Tocar(Frequencia, Duracao, [this, vivo] {
        if (auto v = vivo.lock(); v && *v)
            Tocando = false;
    });
    if (!tocou)
        Tocando = false;
}

void TBeep::Silenciar()
{
    if (FSaida)
        FSaida->Parar();
    // Reset here because Parar drops the fim that would otherwise clear it.
    Tocando = false;
}
