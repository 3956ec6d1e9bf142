/*
 * TComThread lives on the owning thread. ComInit creates a QThread with a TComport moved onto it
 * and opens the port there through a blocking call. TComport gathers incoming bytes and cuts them
 * into packets of the set size, or at a pause or total time-out. It queues each packet and any
 * read failure back to the owner, tagged with its generation. Writes, purges and line changes
 * reach the reader as blocking calls. The generation grows at every ComInit and ComClose, so
 * queued packets or failures from an earlier reader are dropped on arrival.
 */
#include "ComThread.h"

#include "Espera.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include <climits>

#include <poll.h>

// The reader: lives on its own thread with the port, which Qt requires to be used from one
// thread only; writes and line changes reach it as blocking calls from the owner.
class TComport : public QObject
{
public:
    // NaoAberta means no open port, for example after a read failure closed it; Tempo means the
    // deadline passed; Erro covers any other write failure, with its code.
    enum class TEscrita { Ok, NaoAberta, Tempo, Erro };

    // The generation is fixed for this reader's life and travels with every packet and failure it
    // reports.
    TComport(TComThread* dono, uint64_t geracao) : FDono(dono), FGeracao(geracao) {}

    // On the reader thread.
    bool Abrir(QString& erro)
    {
        FPorta = new QSerialPort(this);
        FPorta->setPortName(FDono->FPort);
        // An empty name short-circuits, so open is not attempted.
        if (FDono->FPort.isEmpty() || !FPorta->open(QIODevice::ReadWrite)) {
            erro = QStringLiteral("Comport Unavailable.");
            Fechar();
            return false;
        }
        // Virtual, so a subclass override such as TAdvancedCom's runs here, on the reader thread.
        if (!FDono->SetupState(*FPorta, erro)) {
            Fechar();
            return false;
        }
        if (FDono->FBufSize > 0)
            FPorta->setReadBufferSize(qint64(FDono->FBufSize));
        const unsigned long base = FDono->FTimeout;
        // Clamped to at least 1, so a packet size of 0 yields one-byte packets.
        FTamanho = int(qBound<unsigned long>(1, FDono->FPacketSize, INT_MAX / 2));
        // With the defaults (time-out 100, packet 80), the pause is 100 / 10 + 1 = 11 ms and the
        // total is 100 + 11 × 80 = 980 ms.
        FIntervaloMs = int(qMin<unsigned long>(base / 10 + 1, INT_MAX / 4));
        FTotalMs = int(qMin<uint64_t>(uint64_t(base) + uint64_t(FIntervaloMs) * uint64_t(FTamanho), INT_MAX));
        FIntervalo = new QTimer(this);
        FTotal = new QTimer(this);
        // Both timers are single-shot and both end in Corta, which delivers whatever has been
        // gathered.
        for (QTimer* t : {FIntervalo, FTotal}) {
            t->setSingleShot(true);
            t->setTimerType(Qt::PreciseTimer);
            connect(t, &QTimer::timeout, this, [this] { Corta(); });
        }
        connect(FPorta, &QSerialPort::readyRead, this, [this] { Leu(); });
        connect(FPorta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { Falhou(e); });
        // The subclass hook runs before any read is handled.
        FDono->LeitorIniciado(*FPorta);
        // Bytes that were waiting before the notifier was connected.
        if (FPorta->bytesAvailable() > 0)
            QMetaObject::invokeMethod(this, [this] { Leu(); }, Qt::QueuedConnection);
        return true;
    }

    // Disconnects before close so nothing emitted during close reaches Leu or Falhou. A partial
    // packet is dropped.
    void Fechar()
    {
        delete FIntervalo;
        delete FTotal;
        FIntervalo = FTotal = nullptr;
        if (FPorta) {
            FPorta->disconnect(this);
            FPorta->close();
            delete FPorta;
            FPorta = nullptr;
        }
        FBuffer.clear();
    }

    TEscrita Escrever(const QByteArray& dados, uint64_t limiteMs, int& codigo)
    {
        if (!FPorta || !FPorta->isOpen())
            return TEscrita::NaoAberta;
        // The deadline starts before the write and covers both queuing and draining, capped at
        // INT_MAX ms.
        const QDeadlineTimer prazo(qint64(qMin<uint64_t>(limiteMs, uint64_t(INT_MAX))));
        if (FPorta->write(dados) != dados.size()) {
            codigo = FPorta ? int(FPorta->error()) : int(QSerialPort::NotOpenError);
            Descarta();
            return TEscrita::Erro;
        }
        // Loops until the output has drained. Each wait gets only the time left on the deadline.
        while (FPorta && FPorta->bytesToWrite() > 0) {
            const int resta = int(qMax<qint64>(0, prazo.remainingTime()));
            if (!FPorta->waitForBytesWritten(resta)) {
                if (!FPorta)
                    break;
                const QSerialPort::SerialPortError e = FPorta->error();
                // A read of nothing while waiting (see Falhou) was already let pass.
                if (e == QSerialPort::NoError && !prazo.hasExpired())
                    continue;
                Descarta();
                // A write counts as timed out if Qt reports TimeoutError or the deadline passed,
                // whatever the error.
                if (e == QSerialPort::TimeoutError || prazo.hasExpired())
                    return TEscrita::Tempo;
                codigo = int(e);
                return TEscrita::Erro;
            }
        }
        // A port closed during the wait is reported as ResourceError.
        if (!FPorta) {
            codigo = int(QSerialPort::ResourceError);
            return TEscrita::Erro;
        }
        return TEscrita::Ok;
    }

    // Drops the partial packet and stops both timers so no stale Corta fires. It then clears both
    // directions, reads any leftover bytes and clears the error.
    void Purgar()
    {
        FBuffer.clear();
        if (FIntervalo)
            FIntervalo->stop();
        if (FTotal)
            FTotal->stop();
        if (FPorta && FPorta->isOpen()) {
            FPorta->clear(QSerialPort::AllDirections);
            FPorta->readAll();
            FPorta->clearError();
        }
    }

    QSerialPort* Porta() const { return FPorta; }

private:
    void Descarta()
    {
        if (FPorta && FPorta->isOpen()) {
            FPorta->clear(QSerialPort::Output);
            FPorta->clearError();
        }
    }

    void Leu()
    {
        if (!FPorta)
            return;
        const QByteArray novos = FPorta->readAll();
        if (!novos.isEmpty()) {
            FiLeiturasVazias = 0;
            if (FBuffer.isEmpty())
                FInstante = AgoraMs();
            FBuffer += novos;
            // One read may complete several packets. With packet size 4 and 10 bytes read, two are
            // delivered and 2 bytes wait.
            while (FBuffer.size() >= FTamanho) {
                Entrega(FBuffer.left(FTamanho));
                FBuffer.remove(0, FTamanho);
                // The remainder's instant becomes the time of this read.
                FInstante = AgoraMs();
                FTotal->stop();
            }
            if (FBuffer.isEmpty()) {
                FIntervalo->stop();
            } else {
                // A packet ends after a pause between bytes or when its total time is over.
                FIntervalo->start(FIntervaloMs);
                if (!FTotal->isActive())
                    FTotal->start(FTotalMs);
            }
        }
        // The hook runs after every readyRead, even one that gave no bytes.
        if (FPorta)
            FDono->DepoisDaLeitura(*FPorta);
    }

    // Whether the device went away (hung up, or the descriptor is no longer valid).
    bool Desligado() const
    {
        if (!FPorta || !FPorta->isOpen())
            return true;
        // A zero-time poll, so the check never blocks.
        pollfd p{int(FPorta->handle()), POLLIN, 0};
        return ::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    void Corta()
    {
        if (FIntervalo)
            FIntervalo->stop();
        if (FTotal)
            FTotal->stop();
        if (!FBuffer.isEmpty()) {
            Entrega(FBuffer);
            FBuffer.clear();
        }
    }

    // Queued to the owner, so the reader never waits. The owner compares the generation before
    // delivering.
    void Entrega(const QByteArray& pacote)
    {
        TComThread* dono = FDono;
        const uint64_t g = FGeracao;
        const qint64 t = FInstante;
        QMetaObject::invokeMethod(
            dono, [dono, g, pacote, t] { dono->EntregaPacote(g, pacote, t); }, Qt::QueuedConnection);
    }

    void Falhou(QSerialPort::SerialPortError e)
    {
        switch (e) {
        case QSerialPort::NoError:
        case QSerialPort::TimeoutError:
        case QSerialPort::UnsupportedOperationError: // line control on a pseudo-terminal
        case QSerialPort::WriteError:                // reported to the writer
        case QSerialPort::NotOpenError:
            return;
        case QSerialPort::ReadError:
        case QSerialPort::ResourceError:
            // A terminal may signal input and then have none to give. Qt takes that read of 0
            // bytes for a failure and names it after whatever errno an earlier call left: EAGAIN
            // makes it a ResourceError, and Qt then stops watching the port. Only a device that
            // hung up, or a port that does nothing else any more, has failed.
            if (FPorta && !Desligado() && ++FiLeiturasVazias < kLeiturasVaziasMaximas) {
                FPorta->clearError();
                // Reading again makes Qt watch the port again.
                if (e == QSerialPort::ResourceError)
                    QMetaObject::invokeMethod(this, [this] { Leu(); }, Qt::QueuedConnection);
                return;
            }
            break;
        default:
            break;
        }
        // A port already closed has been reported, or needs no report.
        if (!FPorta || !FPorta->isOpen())
            return;
        // Closed once the signal has returned: the port is still inside its own call.
        const QString texto = QStringLiteral("Read Error: %1").arg(int(e));
        QMetaObject::invokeMethod(
            this,
            [this, texto] {
                if (!FPorta)
                    return;
                Corta();
                Fechar();
                TComThread* dono = FDono;
                const uint64_t g = FGeracao;
                QMetaObject::invokeMethod(
                    dono, [dono, g, texto] { dono->LeitorFalhou(g, texto); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // Not owned; the owner deletes this reader in ComClose before it is itself destroyed.
    TComThread* FDono;
    const uint64_t FGeracao;
    QSerialPort* FPorta = nullptr;
    QTimer* FIntervalo = nullptr;
    QTimer* FTotal = nullptr;
    QByteArray FBuffer;
    qint64 FInstante = 0;
    // Set in Abrir from PacketSize and Timeout.
    int FTamanho = 1;
    int FIntervaloMs = 1;
    int FTotalMs = 1;
    int FiLeiturasVazias = 0; // reads of nothing since the last bytes
    static constexpr int kLeiturasVaziasMaximas = 1000;
};

TComThread::TComThread(QObject* AOwner) : QObject(AOwner) {}

TComThread::~TComThread()
{
    ComClose();
}

void TComThread::ExigeSemLeitor(const char* texto) const
{
    // Each setter calls this before changing a setting that only Abrir reads.
    if (FLeitor)
        throw Exception(QString::fromLatin1(texto));
}

void TComThread::SetBufSize(unsigned long value)
{
    ExigeSemLeitor("Buffer can only be resized before ComInit()!");
    FBufSize = value;
}

void TComThread::SetBaud(unsigned long value)
{
    ExigeSemLeitor("Baud rate can only be set before ComInit()!");
    FBaud = value;
}

void TComThread::SetDataBits(unsigned value)
{
    // Checked before the reader test. With the default 8 data bits, SetStopBits(s1_5) raises until
    // the data bits are first set to 5.
    if (value > 5 && FStopBits == TStopBits::s1_5)
        throw Exception(QStringLiteral("1.5 Stop Bits with 6,7, or 8 Data Bits is an invalid combination"));
    ExigeSemLeitor("Data bits can only be set before ComInit()!");
    FDataBits = value;
}

void TComThread::SetParity(TParity value)
{
    ExigeSemLeitor("Parity can only be set before ComInit()!");
    FParity = value;
}

void TComThread::SetStopBits(TStopBits value)
{
    if (value == TStopBits::s1_5 && FDataBits > 5)
        throw Exception(QStringLiteral("1.5 Stop Bits with 6,7, or 8 Data Bits is an invalid combination"));
    ExigeSemLeitor("Stop bits can only be set before ComInit()!");
    FStopBits = value;
}

void TComThread::SetPort(const QString& value)
{
    ExigeSemLeitor("Port can only be set before ComInit()!");
    FPort = value;
}

void TComThread::SetPacketSize(unsigned long value)
{
    ExigeSemLeitor("Packet Size can only be set before ComInit()!");
    FPacketSize = value;
}

void TComThread::SetTimeout(unsigned long value)
{
    ExigeSemLeitor("Timeout can only be set before ComInit()!");
    FTimeout = value;
}

bool TComThread::SetupState(QSerialPort& porta, QString& erro)
{
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    switch (FParity) {
    case TParity::none: paridade = QSerialPort::NoParity; break;
    case TParity::odd: paridade = QSerialPort::OddParity; break;
    case TParity::even: paridade = QSerialPort::EvenParity; break;
    case TParity::mark: paridade = QSerialPort::MarkParity; break;
    case TParity::space: paridade = QSerialPort::SpaceParity; break;
    }
    QSerialPort::StopBits parada = QSerialPort::OneStop;
    switch (FStopBits) {
    case TStopBits::s1: parada = QSerialPort::OneStop; break;
    case TStopBits::s1_5: parada = QSerialPort::OneAndHalfStop; break;
    case TStopBits::s2: parada = QSerialPort::TwoStop; break;
    }
    // The range checks run before any port call. The first refusal stops the rest, and flow
    // control is reset to none here.
    const bool ok = FBaud > 0 && FBaud <= uint64_t(INT_MAX) && FDataBits >= 5 && FDataBits <= 8
        && porta.setBaudRate(qint32(FBaud)) && porta.setDataBits(QSerialPort::DataBits(FDataBits))
        && porta.setParity(paridade) && porta.setStopBits(parada) && porta.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok)
        erro = QStringLiteral("SetCommState Failed.");
    return ok;
}

void TComThread::ComInit()
{
    // Closing first bumps the generation; the new reader then takes the next one.
    ComClose();
    const uint64_t geracao = ++FGeracao;
    FThread = new QThread;
    FThread->setObjectName(QStringLiteral("ComThread"));
    FLeitor = new TComport(this, geracao);
    FLeitor->moveToThread(FThread);
    FThread->start();
    QString erro;
    bool aberta = false;
    // The by-reference capture is valid because the call waits until Abrir has returned on the
    // reader thread.
    QMetaObject::invokeMethod(FLeitor, [&] { aberta = FLeitor->Abrir(erro); }, Qt::BlockingQueuedConnection);
    if (!aberta) {
        // A failed open removes the reader and thread, so LeitorExiste() is false and the setters
        // work again.
        ComClose();
        FbAberta = false;
        FsErro = erro;
        return;
    }
    FbAberta = true;
    FsErro.clear();
}

void TComThread::ComClose()
{
    if (!FThread)
        return;
    // Bumped before closing, so packets already queued to the owner are dropped by EntregaPacote.
    ++FGeracao;
    // The port belongs to the reader thread, so it is closed there. The thread is then stopped and
    // joined before anything is deleted.
    QMetaObject::invokeMethod(FLeitor, [this] { FLeitor->Fechar(); }, Qt::BlockingQueuedConnection);
    FThread->quit();
    FThread->wait();
    delete FLeitor;
    FLeitor = nullptr;
    delete FThread;
    FThread = nullptr;
}

void TComThread::NoLeitor(const std::function<void(QSerialPort*)>& fn)
{
    if (!FLeitor)
        return;
    QMetaObject::invokeMethod(FLeitor, [&] { fn(FLeitor->Porta()); }, Qt::BlockingQueuedConnection);
}

void TComThread::NoDono(std::function<void()> fn)
{
    // The generation is captured when queued and compared when run on the owning thread.
    const uint64_t g = FGeracao;
    QMetaObject::invokeMethod(
        this,
        [this, g, fn = std::move(fn)] {
            if (g == FGeracao)
                fn();
        },
        Qt::QueuedConnection);
}

uint64_t TComThread::LimiteDeEscritaMs(uint64_t count, uint64_t baud)
{
    // A baud of 0 is treated as 1.
    if (baud == 0)
        baud = 1;
    // Saturates instead of wrapping. 10 bytes at 19200 baud give 10 × 28800000 / 19200 = 15000 ms.
    if (count > UINT64_MAX / 28800000u)
        return UINT64_MAX;
    return count * 28800000u / baud;
}

void TComThread::Write(const char* buffer, int count)
{
    // Writing before ComInit records an error instead of raising.
    if (!FLeitor) {
        FbAberta = false;
        FsErro = QStringLiteral("Com not initialized.");
        return;
    }
    // A count of zero or below sends nothing.
    if (count <= 0)
        return;
    const QByteArray dados(buffer, count);
    const uint64_t limite = LimiteDeEscritaMs(uint64_t(count), FBaud);
    TComport::TEscrita resultado = TComport::TEscrita::NaoAberta;
    int codigo = 0;
    QMetaObject::invokeMethod(
        FLeitor, [&] { resultado = FLeitor->Escrever(dados, limite, codigo); }, Qt::BlockingQueuedConnection);
    switch (resultado) {
    case TComport::TEscrita::Ok:
        return;
    case TComport::TEscrita::NaoAberta:
        // The reader failed earlier: its text stays.
        FbAberta = false;
        return;
    case TComport::TEscrita::Tempo:
        throw Exception(QStringLiteral("Send Timeout"));
    case TComport::TEscrita::Erro:
        throw Exception(QStringLiteral("Send Error: %1").arg(codigo));
    }
}

void TComThread::Write(const QByteArray& buffer)
{
    // Larger buffers are cut to INT_MAX bytes.
    Write(buffer.constData(), int(qMin<qsizetype>(buffer.size(), INT_MAX)));
}

void TComThread::Purge()
{
    if (!FLeitor)
        return;
    QMetaObject::invokeMethod(FLeitor, [this] { FLeitor->Purgar(); }, Qt::BlockingQueuedConnection);
}

void TComThread::EntregaPacote(uint64_t geracao, const QByteArray& pacote, qint64 instante)
{
    if (geracao != FGeracao)
        return;
    // Set before the handler runs, so InstanteDoPacote() describes this packet during the call.
    FInstantePacote = instante;
    // A copy, so that a handler may replace the event or free the component.
    if (const TPacketEvent evento = OnPacketReceived) {
        QByteArray copia = pacote;
        evento(this, copia);
    }
}

void TComThread::LeitorFalhou(uint64_t geracao, const QString& texto)
{
    if (geracao != FGeracao)
        return;
    // The reader has already closed its port but still exists. Setters keep raising and writes
    // return without sending until ComClose or ComInit.
    FbAberta = false;
    FsErro = texto;
}
