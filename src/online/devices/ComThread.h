#pragma once
// TComThread: a serial port whose reader thread cuts the incoming bytes into packets and hands
// each packet to the thread that owns the component (the user-interface thread), in order,
// through a queued call; the reader never waits for that thread. Ports are named as the system
// names them ("/dev/ttyUSB0", "ttyS0", "/dev/pts/3").
//
// Opening failures do not raise: ComInit clears the open flag and keeps an English error text
// ("Comport Unavailable."). Misuse raises Exception with an English text, as do write time-outs
// ("Send Timeout") and write failures ("Send Error: " and the error number). A reader that fails
// (the device was unplugged) closes the port, clears the open flag and keeps "Read Error: " and
// the error number; writes from then on send nothing until the next ComInit.
//
// Every member is used from the owning thread only.
#include "Exceptions.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class QThread;
class QSerialPort;
class TComport;

enum class TParity { none, odd, even, mark, space };
enum class TStopBits { s1, s1_5, s2 };

class TComThread : public QObject
{
    Q_OBJECT
public:
    // Sender is this component; the handler may change the buffer, which is its own copy.
    using TPacketEvent = std::function<void(QObject* Sender, QByteArray& buffer)>;

    explicit TComThread(QObject* AOwner = nullptr);
    ~TComThread() override; // closes the port

    // Settings; each setter raises once ComInit has started the reader, until ComClose.
    unsigned long BufSize() const { return FBufSize; }
    unsigned long Baud() const { return FBaud; }
    unsigned DataBits() const { return FDataBits; }
    TParity Parity() const { return FParity; }
    TStopBits StopBits() const { return FStopBits; }
    QString Port() const { return FPort; }
    unsigned long PacketSize() const { return FPacketSize; }
    unsigned long Timeout() const { return FTimeout; }
    virtual void SetBufSize(unsigned long value);
    virtual void SetBaud(unsigned long value);
    virtual void SetDataBits(unsigned value);
    virtual void SetParity(TParity value);
    virtual void SetStopBits(TStopBits value);
    virtual void SetPort(const QString& value);
    virtual void SetPacketSize(unsigned long value);
    virtual void SetTimeout(unsigned long value);

    TPacketEvent OnPacketReceived;

    // Closes, opens and configures the port and starts the reader. Never raises for a port that
    // cannot be opened: read Aberta() and Erro() afterwards.
    void ComInit();
    // Stops the reader and releases the port; packets not yet delivered are dropped.
    void ComClose();
    // Sends the bytes and waits until they have left, at most LimiteDeEscritaMs(count, Baud).
    void Write(const char* buffer, int count);
    void Write(const QByteArray& buffer);
    // Discards what is waiting in both directions.
    void Purge();

    bool Aberta() const { return FbAberta; }
    // Clears the open flag, as the drivers do before a new ComInit.
    void LimpaAberta() { FbAberta = false; }
    QString Erro() const { return FsErro; }
    // Between ComInit and ComClose (also after the reader failed).
    bool LeitorExiste() const { return FLeitor != nullptr; }
    // Steady-clock milliseconds (AgoraMs) at which the first byte of the packet being delivered
    // was read; for drivers that tell a pause in the stream from bytes that came together.
    qint64 InstanteDoPacote() const { return FInstantePacote; }

    // How long a write of count bytes may take: count x 28800000 / baud milliseconds, computed in
    // 64 bits (a 32-bit product overflows from 150 bytes on).
    static uint64_t LimiteDeEscritaMs(uint64_t count, uint64_t baud);

protected:
    // Configures the open port: speed, data bits, parity and stop bits (on the reader thread).
    // Returns false, with the error text, when the port refuses.
    virtual bool SetupState(QSerialPort& porta, QString& erro);
    // Called on the reader thread once the port is open and after each read.
    virtual void LeitorIniciado(QSerialPort& porta) {}
    virtual void DepoisDaLeitura(QSerialPort& porta) {}

    // Raises texto unless the reader is absent.
    void ExigeSemLeitor(const char* texto) const;
    // Runs fn on the reader thread with the port (nullptr once it was closed) and waits for it.
    // Only while the reader exists; never from the reader thread.
    void NoLeitor(const std::function<void(QSerialPort*)>& fn);
    // Queues fn to run on the owning thread unless the port was closed or reopened meanwhile.
    // Callable from the reader thread.
    void NoDono(std::function<void()> fn);

private:
    friend class TComport;
    void EntregaPacote(uint64_t geracao, const QByteArray& pacote, qint64 instante);
    void LeitorFalhou(uint64_t geracao, const QString& texto);

    unsigned long FBufSize = 128;
    unsigned long FBaud = 19200;
    unsigned FDataBits = 8;
    TParity FParity = TParity::none;
    TStopBits FStopBits = TStopBits::s1;
    QString FPort;
    unsigned long FPacketSize = 80;
    unsigned long FTimeout = 100;

    bool FbAberta = false;
    QString FsErro;
    qint64 FInstantePacote = 0;
    QThread* FThread = nullptr;
    TComport* FLeitor = nullptr;
    // Grows at every open and close, so that a packet or failure queued by an earlier reader
    // is recognised and dropped.
    std::atomic<uint64_t> FGeracao{0};
};
