/*
 * Extends TComThread through its hooks. SetupState sets flow control and the starting DTR/RTS
 * levels when the port opens. SetDtr and SetRts run on the reader thread through NoLeitor. The
 * modem lines are read on the reader thread at open and, while a handler is set, after each read.
 * Changes reach the handler on the owning thread through NoDono, which drops them if the port was
 * closed or reopened meanwhile. The atomic handler flag is the state both threads share.
 */
#include "AdvancedCom.h"

#include <QSerialPort>

namespace {

// A line the port cannot drive is not an error for the program.
void AjustaLinha(QSerialPort& porta, bool dtr, bool on)
{
    // dtr picks the line. A refusal is cleared so no error stays on the port.
    if (!(dtr ? porta.setDataTerminalReady(on) : porta.setRequestToSend(on)))
        porta.clearError();
}

} // namespace

TAdvancedCom::TAdvancedCom(QObject* AOwner) : TComThread(AOwner) {}

TAdvancedCom::~TAdvancedCom()
{
    // The reader calls back into this class; it must be gone before this part of the object is.
    ComClose();
}

void TAdvancedCom::SetDtrControl(TDtrControl value)
{
    // Like the base setters, this raises while the reader exists, since the mode is applied only
    // in SetupState.
    ExigeSemLeitor("Dtr control can only be set before ComInit()!");
    FDtrControl = value;
}

void TAdvancedCom::SetRtsControl(TRtsControl value)
{
    ExigeSemLeitor("Rts control can only be set before ComInit()!");
    FRtsControl = value;
}

bool TAdvancedCom::SetupState(QSerialPort& porta, QString& erro)
{
    if (!TComThread::SetupState(porta, erro))
        return false;
    // Only rtsHandshake switches on hardware flow control, replacing the NoFlowControl the base
    // call set.
    if (FRtsControl == TRtsControl::rtsHandshake && !porta.setFlowControl(QSerialPort::HardwareControl)) {
        erro = QStringLiteral("SetCommState Failed.");
        return false;
    }
    // Linux drives neither DTR handshaking nor RTS toggling; those lines are held raised.
    FbDtr = FDtrControl != TDtrControl::dtrDisable;
    AjustaLinha(porta, true, FbDtr);
    // Under rtsHandshake the line is left to hardware flow control, and FbRts keeps its value.
    if (FRtsControl != TRtsControl::rtsHandshake) {
        FbRts = FRtsControl != TRtsControl::rtsDisable;
        AjustaLinha(porta, false, FbRts);
    }
    return true;
}

void TAdvancedCom::SetDtr(bool on)
{
    if (!LeitorExiste())
        throw Exception(QStringLiteral("Initialize port before setting DTR"));
    if (FDtrControl == TDtrControl::dtrHandshake)
        throw Exception(QStringLiteral("Can't set DTR when DtrControl is dtrHandshake"));
    // Recorded before the port call, so Dtr() reports the request even when the port refuses or
    // was closed after a read failure.
    FbDtr = on;
    // Waits for the reader thread; porta is null once the reader closed the port.
    NoLeitor([on](QSerialPort* porta) {
        if (porta)
            AjustaLinha(*porta, true, on);
    });
}

void TAdvancedCom::SetRts(bool on)
{
    if (!LeitorExiste())
        throw Exception(QStringLiteral("Initialize port before setting RTS"));
    if (FRtsControl == TRtsControl::rtsHandshake)
        throw Exception(QStringLiteral("Can't set RTS when RtsControl is rtsHandshake"));
    FbRts = on;
    NoLeitor([on](QSerialPort* porta) {
        if (porta)
            AjustaLinha(*porta, false, on);
    });
}

void TAdvancedCom::SetOnStatusChanged(TStatusEvent handler)
{
    FOnStatusChanged = std::move(handler);
    // The flag is atomic because the reader thread tests it in DepoisDaLeitura and LeLinhas while
    // the owner sets it here.
    FbStatusAtribuido = bool(FOnStatusChanged);
}

void TAdvancedCom::LeitorIniciado(QSerialPort& porta)
{
    // Starting from all-low means any line already raised at open counts as a change on the first
    // read.
    FbCts = FbDsr = FbRing = FbRlsd = false;
    LeLinhas(porta);
}

void TAdvancedCom::DepoisDaLeitura(QSerialPort& porta)
{
    // With no handler, the lines are read only at open.
    if (FbStatusAtribuido)
        LeLinhas(porta);
}

void TAdvancedCom::LeLinhas(QSerialPort& porta)
{
    const QSerialPort::PinoutSignals s = porta.pinoutSignals();
    if (porta.error() != QSerialPort::NoError)
        porta.clearError(); // a pseudo-terminal has no modem lines
    const bool cts = s.testFlag(QSerialPort::ClearToSendSignal);
    const bool dsr = s.testFlag(QSerialPort::DataSetReadySignal);
    const bool ring = s.testFlag(QSerialPort::RingIndicatorSignal);
    const bool rlsd = s.testFlag(QSerialPort::DataCarrierDetectSignal);
    // Compared with the previous reading, then stored, so one change fires once.
    const bool mudou = cts != FbCts || dsr != FbDsr || ring != FbRing || rlsd != FbRlsd;
    FbCts = cts;
    FbDsr = dsr;
    FbRing = ring;
    FbRlsd = rlsd;
    if (mudou && FbStatusAtribuido) {
        // The line states are captured by value. The handler is copied on the owning thread when
        // it runs, so it may replace itself during the call.
        NoDono([this, cts, dsr, ring, rlsd] {
            if (const TStatusEvent evento = FOnStatusChanged)
                evento(this, cts, dsr, ring, rlsd);
        });
    }
}
