#pragma once
// TDVLFlowmeter: the Aeroval flowmeter, a USB HID device (vendor 0x14E6, product 1) with a
// pneumotachograph and, in one model, a heart-rate receiver. A reader thread reads its 4-byte
// input reports (report number, kind, two data bytes; a device that numbers no reports gives
// the last three only), turns the flow samples into breaths with volume, frequency and
// ventilation (VE), and reports them per breath, per three or nine breaths, or as averages
// over a fixed interval of a TDvlTimer.
//
// OnDataReceived, OnHRReceived and the per-breath OnNewFlow are raised on the reader thread,
// OnNewFlow of Time mode on the timer's thread: handlers hand their values to the user-interface
// thread. The breath detector and the sums it shares with the timer and with Start, Stop and
// Synchronize are guarded by one lock. Everything else is used from the owning thread.
#include "Espera.h"
#include "HidTransporte.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TDvlTimer;
class TFlowmeterComm;

enum TFrequency : int { Time = 0, BreathByBreath = 1, OnThreeBreath = 2, OnNineBreath = 3 };

class TDVLFlowmeter : public QObject
{
    Q_OBJECT
public:
    using TDataEvent = std::function<void(QObject* Sender, quint16& sSample)>;
    using THREvent = std::function<void(QObject* Sender, quint8 HR)>;
    using TNewFlowEvent = std::function<void(QObject* Sender, float& fVolume, float& fFlow, int& BRR)>;

    static constexpr quint16 VendorId = 0x14E6;
    static constexpr quint16 ProductId = 1;

    // Without a transport the device is reached through hidapi.
    explicit TDVLFlowmeter(QObject* AOwner = nullptr, std::unique_ptr<THidTransporte> transporte = {});
    // Stops, ends the reader and closes the device.
    ~TDVLFlowmeter() override;

    TFrequency Frequency() const;
    void AlterarFrequencia(TFrequency modo);
    // Seconds of the Time mode's averages; 0 (the default) reports none.
    int PegaIntervalo() const;
    void AlterarIntervalo(int segundos);
    float PneumotachFactor() const;
    void SetPneumotachFactor(float fator);
    float CorrectionFactorA() const;
    void SetCorrectionFactorA(float fator);
    float CorrectionFactorB() const;
    void SetCorrectionFactorB(float fator);

    void SetOnDataReceived(TDataEvent evento);
    void SetOnHRReceived(THREvent evento);
    void SetOnNewFlow(TNewFlowEvent evento);

    // Finds and opens the device; false when none is present.
    bool Open();
    void Close();
    // Measuring: reports are delivered between Start and Stop and dropped otherwise.
    void Start();
    void Stop();
    // The next Time-mode average covers the time from now.
    void Synchronize();
    // One output report {0, character} per character; the number written (0 when closed).
    int Write(const QString& texto);
    int Write(const char* caracteres, int quantidade);

    bool Aberto() const { return FbAberto; }
    bool Iniciado() const { return FbIniciado; }
    const HidDeviceDataType& Identidade() const { return FIdentidade; }
    // The last read of the device failed (it was unplugged, for one); the reader keeps trying.
    bool LeituraFalhou() const { return FbLeituraFalhou; }
    // Reports dropped because their size was neither 3 nor 4 bytes.
    int RelatoriosDescartados() const { return FiDescartados; }

    // The report handler (reader thread), the breath detector (s: the sample shifted right by
    // 3 bits, 0 to 8191) and the timer's handler. Public for the tests and the benchmark.
    void NewFlowmeterReport(const unsigned char* relatorio, int tamanho);
    void CalcularFluxo(quint16 s);
    void OnTimerCalculoFluxo();

    // Test hooks, while closed: the clock of the breath detector, the transport.
    void AjustarRelogio(TRelogio relogio);
    void AjustarTransporte(std::unique_ptr<THidTransporte> transporte);

private:
    friend class TFlowmeterComm;
    void ZeraSomas(); // with FTrava held
    void EmiteFluxo(float volume, float fluxo, int brr);

    std::unique_ptr<THidTransporte> FTransporte;
    std::unique_ptr<TFlowmeterComm> FLeitor;
    TDvlTimer* FTimer;
    HidDeviceDataType FIdentidade;
    std::atomic<bool> FbAberto{false};
    std::atomic<bool> FbIniciado{false};
    std::atomic<bool> FbLeituraFalhou{false};
    std::atomic<int> FiDescartados{0};

    // Guarded by FTrava: settings the reader reads, the events, the detector and the sums.
    mutable std::mutex FTrava;
    TFrequency FFrequency = BreathByBreath;
    float FPneumotachFactor = 4.05f;
    float FCorrectionFactorA = 0;
    float FCorrectionFactorB = 1.0f;
    TDataEvent FOnDataReceived;
    THREvent FOnHRReceived;
    TNewFlowEvent FOnNewFlow;
    TRelogio FRelogio;
    bool FbRespirando = false;
    int FiAmostras = 0;
    double FdVolume = 0;     // litres
    qint64 FiFimRespiracao = 0;
    double FdUltimaFrequencia = 0;
    double FdUltimoVE = 0;
    double FdSomaVolume = 0;
    double FdSomaVE = 0;
    double FdSomaFrequencia = 0;
    int FiRespiracoes = 0;
};
