// The serial port component against a device played on a pseudo-terminal: opening failures as
// texts, settings frozen while the reader runs, packets in order on the owner's thread, writes,
// lines a pseudo-terminal cannot drive, and a device that goes away.
#include "AdvancedCom.h"
#include "Caught.h"
#include "PtyPar.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Collects what the packet handler saw: all bytes joined in arrival order, each packet on its own,
// and a flag that stays set once any packet came on another thread or from another sender.
struct Recebido
{
    QByteArray bytes;
    QList<QByteArray> pacotes;
    bool foraDoDono = false;
};

void Escuta(TComThread& porta, Recebido& r)
{
    // The handler captures r and porta by reference, so r must stay alive for as long as the port
    // can still deliver a packet.
    porta.OnPacketReceived = [&r, &porta](QObject* sender, QByteArray& pacote) {
        // porta.thread() is the thread the port object belongs to. The mismatch is only recorded
        // here and checked at the end, so the handler itself never fails inside the delivery.
        if (QThread::currentThread() != porta.thread() || sender != &porta)
            r.foraDoDono = true;
        r.pacotes.append(pacote);
        r.bytes += pacote;
    };
}

// Opened on the pseudo-terminal with packets of 2 bytes, what it receives going into r.
void AbreComPacotesDe2(TComThread& porta, const TParPty& pty, Recebido& r)
{
    // Every setting goes in before ComInit, because the setters raise an exception once the port
    // is open.
    porta.SetPort(pty.Escravo());
    porta.SetPacketSize(2);
    porta.SetTimeout(10);
    Escuta(porta, r);
    porta.ComInit();
}

TEST(ComThread, OpeningAMissingPortReturnsWithItsTextAndRaisesNothing)
{
    // Two cases: a path with no device behind it and an empty name. Both must fail the same way,
    // with the same text.
    for (const QString& nome : {QStringLiteral("/dev/ttyNaoExiste9"), QString()}) {
        TComThread porta;
        porta.SetPort(nome);
        EXPECT_NO_THROW(porta.ComInit());
        EXPECT_FALSE(porta.Aberta());
        // A failed open leaves no reader thread behind.
        EXPECT_FALSE(porta.LeitorExiste());
        EXPECT_EQ(porta.Erro(), QStringLiteral("Comport Unavailable."));
    }
}

TEST(ComThread, SettingsAreFrozenFromComInitToComClose)
{
    TParPty pty;
    ASSERT_TRUE(pty.Valido());
    // Each setter is paired with the exact text it must raise while the port is open. The Dtr and
    // Rts setters cast to TAdvancedCom because the lambdas take a TComThread&. That cast holds
    // because every port passed in is a TAdvancedCom.
    const std::vector<std::pair<std::function<void(TComThread&)>, QString>> setters = {
        {[](TComThread& p) { p.SetBufSize(64); }, "Buffer can only be resized before ComInit()!"},
        {[](TComThread& p) { p.SetBaud(9600); }, "Baud rate can only be set before ComInit()!"},
        {[](TComThread& p) { p.SetDataBits(7); }, "Data bits can only be set before ComInit()!"},
        {[](TComThread& p) { p.SetParity(TParity::even); }, "Parity can only be set before ComInit()!"},
        {[](TComThread& p) { p.SetStopBits(TStopBits::s2); }, "Stop bits can only be set before ComInit()!"},
        {[](TComThread& p) { p.SetPort("/dev/null"); }, "Port can only be set before ComInit()!"},
        {[](TComThread& p) { p.SetPacketSize(3); }, "Packet Size can only be set before ComInit()!"},
        {[](TComThread& p) { p.SetTimeout(20); }, "Timeout can only be set before ComInit()!"},
        {[](TComThread& p) { static_cast<TAdvancedCom&>(p).SetDtrControl(TDtrControl::dtrDisable); },
         "Dtr control can only be set before ComInit()!"},
        {[](TComThread& p) { static_cast<TAdvancedCom&>(p).SetRtsControl(TRtsControl::rtsDisable); },
         "Rts control can only be set before ComInit()!"},
    };
    for (const auto& [ajusta, texto] : setters) {
        SCOPED_TRACE(texto.toStdString());
        // Each setter gets a new port, so one case's open and close cannot affect the next.
        TAdvancedCom porta;
        porta.SetPort(pty.Escravo());
        porta.ComInit();
        ASSERT_TRUE(porta.Aberta()) << porta.Erro().toStdString();
        // Caught runs the lambda and gives back the Exception it raised, or something that tests
        // false when nothing was raised.
        const auto e = Caught<Exception>([&] { ajusta(porta); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Message(), texto);
        porta.ComClose();
        // The same call succeeds after ComClose, so the freeze lasts exactly from ComInit to
        // ComClose.
        EXPECT_NO_THROW(ajusta(porta));
    }
}

TEST(ComThread, OneAndAHalfStopBitsNeedFiveDataBits)
{
    TComThread porta;
    // The same text is expected whichever of the two settings comes second.
    const QString texto = QStringLiteral("1.5 Stop Bits with 6,7, or 8 Data Bits is an invalid combination");
    // With the default data bits, asking for 1.5 stop bits already fails.
    auto e = Caught<Exception>([&] { porta.SetStopBits(TStopBits::s1_5); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), texto);
    porta.SetDataBits(5);
    porta.SetStopBits(TStopBits::s1_5);
    // Going from 5 data bits back to 8 while 1.5 stop bits is set is refused, and the data bits
    // stay at 5.
    e = Caught<Exception>([&] { porta.SetDataBits(8); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), texto);
    EXPECT_EQ(porta.DataBits(), 5u);
}

TEST(ComThread, PacketsArriveInOrderOnTheOwnersThreadNoLargerThanPacketSize)
{
    TParPty pty;
    TComThread porta;
    porta.SetPort(pty.Escravo());
    porta.SetPacketSize(5);
    porta.SetTimeout(10);
    Recebido r;
    Escuta(porta, r);
    porta.ComInit();
    ASSERT_TRUE(porta.Aberta()) << porta.Erro().toStdString();
    QByteArray enviado;
    // The data holds every byte value from 0 to 255 once, so any value dropped or altered shows up
    // in the comparison.
    for (int i = 0; i < 256; ++i)
        enviado.append(char(i));
    // It is written in pieces of 37 bytes: 256 = 6 × 37 + 34. The piece boundaries never line up
    // with the packet size of 5, so packets must be cut from a stream that arrives at odd moments.
    for (int i = 0; i < enviado.size(); i += 37)
        pty.Escreve(enviado.mid(i, 37));
    // This pumps events until all 256 bytes have come back, and fails if they never do.
    ASSERT_TRUE(ProcessaAte([&] { return r.bytes.size() >= enviado.size(); }));
    EXPECT_EQ(r.bytes, enviado);
    EXPECT_FALSE(r.foraDoDono);
    // Packets may be cut anywhere, but none is empty and none is longer than the 5 bytes set.
    for (const QByteArray& p : r.pacotes) {
        EXPECT_GE(p.size(), 1);
        EXPECT_LE(p.size(), 5);
    }
}

TEST(ComThread, APartialPacketIsDeliveredAfterAPause)
{
    TParPty pty;
    TComThread porta;
    porta.SetPort(pty.Escravo());
    // A packet size of 80 is far more than the 2 bytes sent, so "ab" can only arrive because of
    // the pause, not because a packet filled up.
    porta.SetPacketSize(80);
    porta.SetTimeout(10);
    Recebido r;
    Escuta(porta, r);
    porta.ComInit();
    pty.Escreve("ab");
    ASSERT_TRUE(ProcessaAte([&] { return !r.pacotes.isEmpty(); }));
    EXPECT_EQ(r.pacotes.first(), QByteArray("ab"));
    // The time of the packet is recorded once a packet has been delivered.
    EXPECT_GT(porta.InstanteDoPacote(), 0);
    pty.Escreve("cd");
    ASSERT_TRUE(ProcessaAte([&] { return r.pacotes.size() == 2; }));
    EXPECT_EQ(r.pacotes.at(1), QByteArray("cd"));
}

TEST(ComThread, WritesReachTheDevice)
{
    TParPty pty;
    TComThread porta;
    porta.SetPort(pty.Escravo());
    porta.SetBaud(4800);
    porta.ComInit();
    ASSERT_TRUE(porta.Aberta());
    // The literal is split after "\xA3" because a hex escape would otherwise swallow the digits
    // "0055". The length 5 is given explicitly.
    porta.Write(QByteArray("\xA3" "0055", 5));
    EXPECT_EQ(pty.Le(5), QByteArray("\xA3" "0055", 5));
    // Writes of length zero or negative send nothing, which the 30 wait on LeTudo then confirms.
    porta.Write("x", 0);
    porta.Write("x", -1);
    EXPECT_TRUE(pty.LeTudo(30).isEmpty());
}

TEST(ComThread, WritingToAClosedPortSendsNothingAndRaisesNothing)
{
    TParPty pty;
    TComThread porta;
    porta.SetPort(pty.Escravo());
    // A Write before ComInit only leaves this text in Erro; it raises nothing.
    porta.Write("I", 1); // never opened
    EXPECT_EQ(porta.Erro(), QStringLiteral("Com not initialized."));
    porta.ComInit();
    ASSERT_TRUE(porta.Aberta());
    porta.ComClose();
    EXPECT_NO_THROW(porta.Write("I", 1));
    EXPECT_FALSE(porta.Aberta());
    EXPECT_EQ(porta.Erro(), QStringLiteral("Com not initialized."));
    EXPECT_TRUE(pty.LeTudo(30).isEmpty());
}

TEST(ComThread, APortOpenedAgainKeepsWorkingWhateverWasLeftInIt)
{
    TParPty pty;
    TAdvancedCom porta;
    porta.SetPort(pty.Escravo());
    porta.SetPacketSize(2);
    porta.SetTimeout(10);
    // The line controls are set before the loop because they are frozen while the port is open.
    // Disabling them lets the loop drive DTR and RTS by hand.
    porta.SetDtrControl(TDtrControl::dtrDisable);
    porta.SetRtsControl(TRtsControl::rtsDisable);
    Recebido r;
    Escuta(porta, r);
    // Each round opens the port, trades bytes, and closes it. "A" arrives just before the close
    // and "II" while the port is closed, so every later open starts with stale bytes on the line.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        porta.ComInit();
        ASSERT_TRUE(porta.Aberta());
        porta.SetDtr(true);
        porta.SetRts(true);
        porta.Write("I", 1);
        ASSERT_EQ(pty.Le(1), QByteArray("I"));
        pty.Escreve("I");
        // endsWith is used rather than equality because r keeps collecting across the rounds.
        ASSERT_TRUE(ProcessaAte([&] { return r.bytes.endsWith('I'); }));
        porta.Write("=\x05\x09", 3);
        ASSERT_EQ(pty.Le(3), QByteArray("=\x05\x09", 3));
        pty.Escreve("A"); // an answer that comes in after the port was closed
        // The condition is never true, so this only processes events for a short pause, and the
        // result is ignored.
        ProcessaAte([] { return false; }, 20);
        porta.SetDtr(false);
        porta.SetRts(false);
        porta.ComClose();
        pty.Escreve("II");
    }
    porta.ComInit();
    porta.Write("T", 1);
    EXPECT_EQ(pty.Le(1), QByteArray("T"));
    // The pause gives any stale bytes or late error time to surface before checking that the port
    // is still open.
    ProcessaAte([] { return false; }, 50);
    EXPECT_TRUE(porta.Aberta()) << porta.Erro().toStdString();
}

TEST(ComThread, AnswersArrivingWhileWritesWaitAreNoFailure)
{
    TParPty pty;
    // Every write is echoed at once, so answers come in while later writes are still pending.
    pty.Responde([](const QByteArray& r) { return r; }); // echoes at once
    TComThread porta;
    Recebido r;
    AbreComPacotesDe2(porta, pty, r);
    ASSERT_TRUE(porta.Aberta());
    QByteArray enviado;
    // The loop stops as soon as the port closes, so the failure shows Erro instead of writing on
    // into a closed port.
    for (int i = 0; i < 300 && porta.Aberta(); ++i) {
        const char c = char('a' + i % 26);
        porta.Write(&c, 1);
        enviado.append(c);
        // Events are processed after each write, so echoed packets are delivered between writes.
        QCoreApplication::processEvents();
    }
    // The wait also ends if the port closes, instead of running to its timeout.
    ASSERT_TRUE(ProcessaAte([&] { return r.bytes.size() >= enviado.size() || !porta.Aberta(); }));
    EXPECT_TRUE(porta.Aberta()) << porta.Erro().toStdString();
    EXPECT_EQ(r.bytes, enviado);
}

// Qt reports a read that gave nothing as ReadError or, when errno still held EAGAIN from an
// earlier call, as ResourceError (it happens while writes wait for answers on a busy machine):
// neither closes a port whose device is still there, and reading goes on; the device gone, it
// does.
TEST(ComThread, AReadOfNothingReportedAsAnErrorIsNoFailureWhileTheDeviceIsThere)
{
    // Porta adds Relata on top of NoLeitor. NoLeitor runs a callable on the reader thread with
    // that thread's QSerialPort, which may be null.
    struct Porta : TComThread
    {
        // Reports e on the reader thread and takes in what that made the reader tell.
        void Relata(QSerialPort::SerialPortError e)
        {
            NoLeitor([e](QSerialPort* p) {
                if (p)
                    emit p->errorOccurred(e);
            });
            // sendPostedEvents then delivers, on this thread, what the reader posted back to the
            // owner.
            NoLeitor([](QSerialPort*) {}); // what the report queued there has run
            QCoreApplication::sendPostedEvents();
        }
    };
    TParPty pty;
    Porta porta;
    Recebido r;
    AbreComPacotesDe2(porta, pty, r);
    ASSERT_TRUE(porta.Aberta());
    // Each error kind is followed by real data, to show that reading carries on after the report.
    for (const auto e : {QSerialPort::ReadError, QSerialPort::ResourceError}) {
        SCOPED_TRACE(int(e));
        porta.Relata(e);
        EXPECT_TRUE(porta.Aberta()) << porta.Erro().toStdString();
        pty.Escreve("ab");
        ASSERT_TRUE(ProcessaAte([&] { return r.bytes.endsWith("ab") || !porta.Aberta(); }));
        EXPECT_TRUE(porta.Aberta()) << porta.Erro().toStdString();
        EXPECT_TRUE(r.bytes.endsWith("ab"));
    }
    // Once the device has hung up, the first such report closes the port.
    pty.FechaMestre();
    // The same report after the hang-up must close the port.
    porta.Relata(QSerialPort::ResourceError);
    EXPECT_FALSE(porta.Aberta());
}

TEST(ComThread, AHandlerMayCloseThePortItReadsFrom)
{
    TParPty pty;
    TComThread porta;
    porta.SetPort(pty.Escravo());
    porta.SetPacketSize(1);
    int vistos = 0;
    // The packet size is 1, so "abc" makes three packets. The handler closes the port inside the
    // first delivery.
    porta.OnPacketReceived = [&](QObject*, QByteArray&) {
        ++vistos;
        porta.ComClose();
    };
    porta.ComInit();
    pty.Escreve("abc");
    ASSERT_TRUE(ProcessaAte([&] { return vistos > 0; }));
    pty.Escreve("def");
    ProcessaAte([] { return false; }, 50);
    EXPECT_EQ(vistos, 1); // what was queued before the close is dropped
    // A close started from inside the handler still removes the reader thread.
    EXPECT_FALSE(porta.LeitorExiste());
}

TEST(ComThread, AnUnpluggedDeviceLeavesThePortLookingClosedWithAReadError)
{
    TParPty pty;
    TAdvancedCom porta;
    porta.SetPort(pty.Escravo());
    Recebido r;
    Escuta(porta, r);
    porta.ComInit();
    ASSERT_TRUE(porta.Aberta());
    pty.FechaMestre();
    // The port closes by itself after the master is gone, without ComClose being called.
    ASSERT_TRUE(ProcessaAte([&] { return !porta.Aberta(); }));
    EXPECT_TRUE(porta.Erro().startsWith(QStringLiteral("Read Error: "))) << porta.Erro().toStdString();
    // Nothing more is sent and nothing raises until the next ComInit.
    EXPECT_NO_THROW(porta.Write("S", 1));
    EXPECT_FALSE(porta.Aberta());
    // Unlike before ComInit, SetDtr on a port that closed by itself raises nothing.
    EXPECT_NO_THROW(porta.SetDtr(false));
    // ComClose is still accepted after the port has already closed by itself.
    porta.ComClose();
}

TEST(AdvancedCom, LinesAPseudoTerminalCannotDriveAreNotFatal)
{
    TParPty pty;
    TAdvancedCom porta;
    porta.SetPort(pty.Escravo());
    // A pseudo-terminal cannot drive these lines, yet asking for them must not stop the open.
    porta.SetDtrControl(TDtrControl::dtrEnable);
    porta.SetRtsControl(TRtsControl::rtsEnable);
    Recebido r;
    Escuta(porta, r);
    porta.ComInit();
    ASSERT_TRUE(porta.Aberta()) << porta.Erro().toStdString();
    // The getters report the state that was asked for.
    EXPECT_TRUE(porta.Dtr());
    EXPECT_TRUE(porta.Rts());
    porta.SetDtr(false);
    porta.SetRts(false);
    EXPECT_FALSE(porta.Dtr());
    EXPECT_FALSE(porta.Rts());
    // The port still works both ways.
    porta.Write("T", 1);
    EXPECT_EQ(pty.Le(1), QByteArray("T"));
    pty.Escreve("k");
    EXPECT_TRUE(ProcessaAte([&] { return r.bytes == "k"; }));
    EXPECT_TRUE(porta.Aberta());
}

TEST(AdvancedCom, LineMisuseRaisesItsText)
{
    TParPty pty;
    TAdvancedCom porta;
    // Before ComInit, setting either line raises an exception with its own text.
    auto e = Caught<Exception>([&] { porta.SetDtr(true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), QStringLiteral("Initialize port before setting DTR"));
    e = Caught<Exception>([&] { porta.SetRts(true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), QStringLiteral("Initialize port before setting RTS"));
    porta.SetPort(pty.Escravo());
    // Under dtrHandshake, setting DTR by hand is refused even on an open port.
    porta.SetDtrControl(TDtrControl::dtrHandshake);
    porta.ComInit();
    e = Caught<Exception>([&] { porta.SetDtr(true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), QStringLiteral("Can't set DTR when DtrControl is dtrHandshake"));
}

TEST(ComThread, WriteTimeLimitIsComputedWithoutOverflow)
{
    struct Caso
    {
        uint64_t bytes, baud, ms;
    };
    // Every row fits bytes × 28800000 / baud, with a speed of 0 counted as 1. For example, 5 ×
    // 28800000 / 4800 = 30000. 150 × 28800000 = 4320000000, which is above 4294967295, so the
    // product needs 64 bits.
    const Caso casos[] = {
        {5, 4800, 30000},        // the treadmill's longest wait
        {1, 57600, 500},
        {150, 4800, 900000},     // 150 x 28800000 no longer fits in 32 bits
        {1000, 19200, 1500000},
        {1, 0, 28800000},        // no speed set: as slow as can be, not a division by zero
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TComThread::LimiteDeEscritaMs(c.bytes, c.baud), c.ms) << c.bytes << " at " << c.baud;
}

} // namespace
