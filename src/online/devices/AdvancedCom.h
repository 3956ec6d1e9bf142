#pragma once
// TAdvancedCom: TComThread with control of the DTR and RTS lines and an event when a modem
// line (CTS, DSR, RING, carrier) changes. A port that cannot set a line (a pseudo-terminal,
// some adapters) keeps working: the request is remembered and the refusal is not an error.
#include "ComThread.h"

#include <atomic>

enum class TDtrControl { dtrDisable, dtrEnable, dtrHandshake };
enum class TRtsControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };

class TAdvancedCom : public TComThread
{
    Q_OBJECT
public:
    using TStatusEvent = std::function<void(QObject* Sender, bool ctsOn, bool dsrOn, bool ringOn, bool rlsdOn)>;

    explicit TAdvancedCom(QObject* AOwner = nullptr);
    ~TAdvancedCom() override;

    TDtrControl DtrControl() const { return FDtrControl; }
    TRtsControl RtsControl() const { return FRtsControl; }
    virtual void SetDtrControl(TDtrControl value);
    virtual void SetRtsControl(TRtsControl value);

    // Raise or lower a line of the open port.
    virtual void SetDtr(bool on);
    virtual void SetRts(bool on);
    // The state last asked of each line (by its control mode at ComInit, or by SetDtr/SetRts).
    bool Dtr() const { return FbDtr; }
    bool Rts() const { return FbRts; }

    // Runs on the owning thread; the modem lines are read after each packet while it is set.
    void SetOnStatusChanged(TStatusEvent handler);

protected:
    bool SetupState(QSerialPort& porta, QString& erro) override;
    void LeitorIniciado(QSerialPort& porta) override;
    void DepoisDaLeitura(QSerialPort& porta) override;

private:
    void LeLinhas(QSerialPort& porta);

    TDtrControl FDtrControl = TDtrControl::dtrEnable;
    TRtsControl FRtsControl = TRtsControl::rtsToggle;
    bool FbDtr = false;
    bool FbRts = false;
    TStatusEvent FOnStatusChanged;
    std::atomic<bool> FbStatusAtribuido{false};
    // Last known modem lines; touched on the reader thread only.
    bool FbCts = false, FbDsr = false, FbRing = false, FbRlsd = false;
};
