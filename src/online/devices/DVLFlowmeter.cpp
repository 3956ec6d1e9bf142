/*
 * Connects a HID transport to a reader thread, a breath detector and a timer. TFlowmeterComm loops
 * reading reports through FTransporte and hands each to NewFlowmeterReport, which raises the
 * sample and heart-rate events and passes flow samples to CalcularFluxo. CalcularFluxo adds up the
 * volume of each breath, finds where breaths begin and end, and either reports each breath or
 * group of breaths, or only adds to sums that OnTimerCalculoFluxo averages on every timer tick.
 * Open creates the reader paused, Start resets the detector, resumes the reader and sends "S",
 * Stop sends "P" and pauses, and Close pauses before closing the transport. FTrava guards the
 * detector, sums, settings and events; handlers are copied under it and called outside it.
 */
#include "DVLFlowmeter.h"

#include "DvlTimer.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>

namespace {

// Consecutive samples needed to change state: this many non-zero samples start a breath, this many
// zero samples end it.
constexpr int kAmostrasParaMudar = 10;
// While breathing, a breath also ends once more than this many milliseconds have passed since the
// last breath end (or since Start).
constexpr qint64 kRespiracaoMaximaMs = 10000;
// Timeout of each Ler call; the reader rechecks its flags after every read, even an empty one.
constexpr int kEsperaLeituraMs = 50;
// Pause after a failed read before retrying; a pause or termination cuts it short.
constexpr int kEsperaAposErroMs = 50;

} // namespace

// The reader thread: reads one report at a time and hands it to the component. It pauses only
// between reads, never while a report is being handled.
class TFlowmeterComm
{
public:
    explicit TFlowmeterComm(TDVLFlowmeter* dono) : FDono(dono), FThread([this] { Executa(); }) {}

    // Wakes the reader from either of its waits and joins it, so it blocks until a read in
    // progress and any running handler return. Joining fails if this runs on the reader thread
    // itself.
    ~TFlowmeterComm()
    {
        {
            std::lock_guard lock(m);
            FbTerminar = true;
        }
        cv.notify_all();
        FThread.join();
    }

    void Continuar()
    {
        {
            std::lock_guard lock(m);
            FbPausar = false;
        }
        cv.notify_all();
    }

    // Returns once the reader stands between reads (at once on the reader thread itself).
    void Pausar()
    {
        std::unique_lock lock(m);
        FbPausar = true;
        cv.notify_all();
        // A handler that calls Pausar (through Stop or Close) only raises the flag, because
        // waiting here would block the very thread that must set FbParado. The reader parks once
        // the handler returns.
        if (std::this_thread::get_id() == FThread.get_id())
            return;
        // A read lasts at most kEsperaLeituraMs; the bound only guards against a handler that hangs.
        cv.wait_for(lock, std::chrono::seconds(5), [this] { return FbParado || FbTerminar; });
    }

private:
    void Executa()
    {
        unsigned char buffer[64];
        for (;;) {
            {
                std::unique_lock lock(m);
                // FbParado is set and announced inside the loop so a waiting Pausar sees it; the
                // loop also absorbs spurious wakeups.
                while (FbPausar && !FbTerminar) {
                    FbParado = true;
                    cv.notify_all();
                    cv.wait(lock);
                }
                // Cleared before resuming, so a later Pausar waits for the next stop instead of
                // seeing a stale one.
                FbParado = false;
                if (FbTerminar)
                    return;
            }
            // Read outside the lock, so Pausar and Continuar can change the flags during the read;
            // 0 (timeout) just loops back to the checks.
            const int n = FDono->FTransporte->Ler(buffer, int(sizeof buffer), kEsperaLeituraMs);
            if (n > 0) {
                FDono->FbLeituraFalhou = false;
                // A report read while the destructor runs is not handed to the owner, which is
                // being torn down.
                if (!Terminando())
                    FDono->NewFlowmeterReport(buffer, n);
            } else if (n < 0) {
                // Read errors are not reported; the reader tries again, without spinning.
                FDono->FbLeituraFalhou = true;
                // The predicate ends the wait early on termination or pause.
                std::unique_lock lock(m);
                cv.wait_for(lock, std::chrono::milliseconds(kEsperaAposErroMs),
                            [this] { return FbTerminar || FbPausar; });
            }
        }
    }

    bool Terminando()
    {
        std::lock_guard lock(m);
        return FbTerminar;
    }

    TDVLFlowmeter* FDono;
    std::mutex m;
    std::condition_variable cv;
    bool FbPausar = true; // created paused
    // True only while the reader is parked in its pause loop; Pausar waits for it.
    bool FbParado = false;
    bool FbTerminar = false;
    std::thread FThread; // last: starts once the rest is set up
};

// Without a given transport, hidapi is used. The timer's handler computes the Time-mode averages.
TDVLFlowmeter::TDVLFlowmeter(QObject* AOwner, std::unique_ptr<THidTransporte> transporte)
    : QObject(AOwner), FTransporte(transporte ? std::move(transporte) : std::make_unique<THidApi>()),
      FTimer(new TDvlTimer(this)), FRelogio(RelogioDoSistema())
{
    // An interval of 0 keeps Time-mode reports off until AlterarIntervalo sets one.
    FTimer->AjustarFiIntervalo(0);
    FTimer->AjustarOnTimer([this](QObject*) { OnTimerCalculoFluxo(); });
}

// Order matters: Stop sends "P" while still open, and resetting the reader joins its thread before
// Fechar, so no Ler runs during the close.
TDVLFlowmeter::~TDVLFlowmeter()
{
    Stop();
    FLeitor.reset();
    FTimer->AjustarFbHabilitado(false);
    if (FbAberto)
        FTransporte->Fechar();
    FbAberto = false;
}

void TDVLFlowmeter::AjustarRelogio(TRelogio relogio)
{
    std::lock_guard lock(FTrava);
    // An empty clock falls back to the system clock.
    FRelogio = relogio ? std::move(relogio) : RelogioDoSistema();
}

void TDVLFlowmeter::AjustarTransporte(std::unique_ptr<THidTransporte> transporte)
{
    // Ignored while open or when given nothing.
    if (FbAberto || !transporte)
        return;
    // No read may be running on the transport that is about to be destroyed.
    if (FLeitor)
        FLeitor->Pausar();
    FTransporte = std::move(transporte);
}

TFrequency TDVLFlowmeter::Frequency() const
{
    std::lock_guard lock(FTrava);
    return FFrequency;
}

void TDVLFlowmeter::AlterarFrequencia(TFrequency modo)
{
    // The timer runs only in Time mode with a non-zero interval while open and started; any other
    // mode turns it off.
    if (modo != Time || FTimer->Intervalo() == 0)
        FTimer->AjustarFbHabilitado(false);
    else if (FbAberto && FbIniciado)
        FTimer->AjustarFbHabilitado(true);
    // Stored under the lock because CalcularFluxo reads FFrequency on the reader thread.
    std::lock_guard lock(FTrava);
    FFrequency = modo;
}

int TDVLFlowmeter::PegaIntervalo() const
{
    // The timer works in milliseconds; 2500 ms would read back as 2 s.
    return FTimer->Intervalo() / 1000;
}

void TDVLFlowmeter::AlterarIntervalo(int segundos)
{
    // The bound keeps segundos * 1000 within int (at most 1e9 ms). For example, 30 s becomes 30000
    // ms.
    segundos = qBound(0, segundos, 1000000);
    FTimer->AjustarFbHabilitado(false);
    FTimer->AjustarFiIntervalo(segundos * 1000);
    // Re-enabled only under the same conditions as in AlterarFrequencia.
    if (segundos != 0 && Frequency() == Time && FbAberto && FbIniciado)
        FTimer->AjustarFbHabilitado(true);
}

float TDVLFlowmeter::PneumotachFactor() const
{
    std::lock_guard lock(FTrava);
    return FPneumotachFactor;
}

// The factors are set under the lock because the detector reads them on the reader thread, one
// breath at a time.
void TDVLFlowmeter::SetPneumotachFactor(float fator)
{
    std::lock_guard lock(FTrava);
    FPneumotachFactor = fator;
}

float TDVLFlowmeter::CorrectionFactorA() const
{
    std::lock_guard lock(FTrava);
    return FCorrectionFactorA;
}

void TDVLFlowmeter::SetCorrectionFactorA(float fator)
{
    std::lock_guard lock(FTrava);
    FCorrectionFactorA = fator;
}

float TDVLFlowmeter::CorrectionFactorB() const
{
    std::lock_guard lock(FTrava);
    return FCorrectionFactorB;
}

void TDVLFlowmeter::SetCorrectionFactorB(float fator)
{
    std::lock_guard lock(FTrava);
    FCorrectionFactorB = fator;
}

// The reader copies a handler under the lock and calls the copy, so one replaced during a call
// still finishes.
void TDVLFlowmeter::SetOnDataReceived(TDataEvent evento)
{
    std::lock_guard lock(FTrava);
    FOnDataReceived = std::move(evento);
}

void TDVLFlowmeter::SetOnHRReceived(THREvent evento)
{
    std::lock_guard lock(FTrava);
    FOnHRReceived = std::move(evento);
}

void TDVLFlowmeter::SetOnNewFlow(TNewFlowEvent evento)
{
    std::lock_guard lock(FTrava);
    FOnNewFlow = std::move(evento);
}

bool TDVLFlowmeter::Open()
{
    // Reopening first closes any device already open.
    Close();
    if (!FTransporte->Abrir(VendorId, ProductId, FIdentidade))
        return false;
    FbAberto = true;
    FbLeituraFalhou = false;
    // One reader serves every open; it stays paused until Start.
    if (!FLeitor)
        FLeitor = std::make_unique<TFlowmeterComm>(this);
    return true;
}

void TDVLFlowmeter::Close()
{
    if (!FbAberto)
        return;
    // Cleared first, so reports read before the pause takes effect are dropped. Unlike Stop, Close
    // sends no "P".
    FbIniciado = false;
    if (FLeitor)
        FLeitor->Pausar();
    FTimer->AjustarFbHabilitado(false);
    FTransporte->Fechar();
    FbAberto = false;
}

void TDVLFlowmeter::ZeraSomas()
{
    // Only the sums and breath count; the breath in progress stays.
    FdSomaVolume = FdSomaVE = FdSomaFrequencia = 0;
    FiRespiracoes = 0;
}

void TDVLFlowmeter::Start()
{
    if (!FbAberto)
        return;
    {
        std::lock_guard lock(FTrava);
        FdVolume = 0;
        FiAmostras = 0;
        FbRespirando = false;
        // Start while already started also restarts from zero.
        ZeraSomas();
    }
    // FLeitor exists, because Open creates it whenever it sets FbAberto.
    FLeitor->Continuar();
    Write("S", 1);
    {
        std::lock_guard lock(FTrava);
        // Set after "S" is written, so the first breath's duration and the 10 s limit count from
        // the start command.
        FiFimRespiracao = FRelogio();
    }
    if (Frequency() == Time && FTimer->Intervalo() != 0)
        FTimer->AjustarFbHabilitado(true);
    // Set last, so reports that arrive while Start is still running are dropped.
    FbIniciado = true;
}

void TDVLFlowmeter::Stop()
{
    if (!FbAberto)
        return;
    // Cleared before "P", so reports that arrive after the stop are dropped.
    FbIniciado = false;
    Write("P", 1);
    FLeitor->Pausar();
    FTimer->AjustarFbHabilitado(false);
}

void TDVLFlowmeter::Synchronize()
{
    // Does nothing unless Time-mode averages are running.
    if (!FbAberto || Frequency() != Time || FTimer->Intervalo() == 0 || !FbIniciado)
        return;
    FTimer->AjustarFbHabilitado(false);
    {
        std::lock_guard lock(FTrava);
        ZeraSomas();
    }
    FTimer->AjustarFbHabilitado(true);
}

int TDVLFlowmeter::Write(const QString& texto)
{
    const QByteArray bytes = texto.toLatin1();
    return Write(bytes.constData(), int(bytes.size()));
}

int TDVLFlowmeter::Write(const char* caracteres, int quantidade)
{
    if (!FbAberto)
        return 0;
    int escritos = 0;
    // Each character goes as its own report {0, character}; only those written count. A quantity
    // of 0 or less writes nothing and returns 0.
    for (int i = 0; i < quantidade; ++i) {
        const unsigned char relatorio[2] = {0, static_cast<unsigned char>(caracteres[i])};
        if (FTransporte->Escrever(relatorio, 2) > 0)
            ++escritos;
    }
    return escritos;
}

void TDVLFlowmeter::NewFlowmeterReport(const unsigned char* relatorio, int tamanho)
{
    // Byte 0 is the report number; a device that numbers no reports leaves it out.
    const unsigned char* r;
    unsigned char completo[4];
    // A 3-byte report gets report number 0 in front. For example {0x01, 0x12, 0x34} becomes {0,
    // 0x01, 0x12, 0x34}.
    if (tamanho == 4) {
        r = relatorio;
    } else if (tamanho == 3) {
        completo[0] = 0;
        std::copy(relatorio, relatorio + 3, completo + 1);
        r = completo;
    } else {
        ++FiDescartados;
        return;
    }
    // r[1] is the kind: 0x01 a flow sample, 0xA0 a heart rate. Other kinds are ignored without
    // being counted.
    if (r[1] == 0x01) {
        // Big-endian: 0x12, 0x34 gives 0x1234 = 4660. The detector gets 4660 >> 3 = 582.
        quint16 amostra = quint16(r[2] << 8 | r[3]);
        if (!FbIniciado)
            return;
        TDataEvent aoReceber;
        bool calcula;
        {
            std::lock_guard lock(FTrava);
            aoReceber = FOnDataReceived;
            // The detector runs only while an OnNewFlow handler is set. Without one no breaths and
            // no Time-mode sums build up.
            calcula = bool(FOnNewFlow);
        }
        // The handler takes the sample by reference, so a value it changes is what the detector
        // receives.
        if (aoReceber)
            aoReceber(this, amostra);
        if (calcula)
            CalcularFluxo(quint16(amostra >> 3));
    } else if (r[1] == 0xA0) {
        if (!FbIniciado)
            return;
        THREvent aoReceber;
        {
            std::lock_guard lock(FTrava);
            aoReceber = FOnHRReceived;
        }
        if (aoReceber)
            aoReceber(this, r[3]);
    }
}

// Flow is sqrt(s) times the pneumotach factor, and each sample adds flow/3600 to the volume. For s
// = 100 and the factor 4.05, the flow is 40.5 and the volume grows by 0.01125.
void TDVLFlowmeter::CalcularFluxo(quint16 s)
{
    bool emite = false;
    float v = 0, ve = 0;
    int brr = 0;
    {
        std::lock_guard lock(FTrava);
        const double fluxo = std::sqrt(double(s)) * FPneumotachFactor;
        FdVolume += fluxo / 3600.0;
        if (!FbRespirando) {
            if (s != 0) {
                ++FiAmostras;
            } else {
                // While idle, a zero sample discards the volume gathered so far. Once ten non-zero
                // samples in a row start a breath, their volume stays part of it.
                FdVolume = 0;
                FiAmostras = 0;
            }
            if (FiAmostras >= kAmostrasParaMudar) {
                FbRespirando = true;
                FiAmostras = 0;
            }
            return;
        }
        if (s == 0)
            ++FiAmostras;
        else
            FiAmostras = 0;
        const qint64 agora = FRelogio();
        // The breath goes on until ten zero samples in a row, or until more than
        // kRespiracaoMaximaMs have passed since the last breath end.
        if (FiAmostras < kAmostrasParaMudar && agora - FiFimRespiracao <= kRespiracaoMaximaMs)
            return;

        // The breath ended.
        const double volume = FdVolume * (FCorrectionFactorA * FdVolume + FCorrectionFactorB);
        // Two breath ends in the same millisecond would divide by zero.
        const qint64 duracao = qMax<qint64>(1, agora - FiFimRespiracao);
        // Breaths per minute: a 4000 ms breath gives 15. VE is 0.525 · 15 = 7.875.
        const double frequencia = 60000.0 / double(duracao);
        FiFimRespiracao = agora;
        FdUltimaFrequencia = frequencia;
        FdUltimoVE = volume * frequencia;
        // The sums grow in every mode. Time mode reads them only in the timer's handler, the group
        // modes every 3 or 9 breaths.
        FdSomaVolume += volume;
        FdSomaVE += FdUltimoVE;
        FdSomaFrequencia += frequencia;
        ++FiRespiracoes;
        switch (FFrequency) {
        case BreathByBreath:
            emite = true;
            v = float(volume);
            ve = float(FdUltimoVE);
            brr = int(std::lround(frequencia));
            break;
        case OnThreeBreath:
        case OnNineBreath: {
            const int grupo = FFrequency == OnThreeBreath ? 3 : 9;
            // The group modes report the mean of the group and start a new one. BreathByBreath
            // never zeroes the sums here.
            if (FiRespiracoes >= grupo) {
                emite = true;
                v = float(FdSomaVolume / grupo);
                ve = float(FdSomaVE / grupo);
                brr = int(std::lround(FdSomaFrequencia / grupo));
                ZeraSomas();
            }
            break;
        }
        case Time:
            break;
        }
        // Back to idle with a fresh count, so the zero run that ended the breath does not count
        // toward the next one.
        FdVolume = 0;
        FiAmostras = 0;
        FbRespirando = false;
    }
    // Raised after the lock is released, because EmiteFluxo takes the same non-recursive lock
    // again.
    if (emite)
        EmiteFluxo(v, ve, brr);
}

void TDVLFlowmeter::OnTimerCalculoFluxo()
{
    float v = 0, ve = 0;
    int brr = 0;
    {
        std::lock_guard lock(FTrava);
        // With no breath since the last zeroing, it reports zeros. Every tick reports.
        if (FiRespiracoes > 0) {
            v = float(FdSomaVolume / FiRespiracoes);
            ve = float(FdSomaVE / FiRespiracoes);
            brr = int(std::lround(FdSomaFrequencia / FiRespiracoes));
        }
        ZeraSomas();
    }
    EmiteFluxo(v, ve, brr);
}

void TDVLFlowmeter::EmiteFluxo(float volume, float fluxo, int brr)
{
    TNewFlowEvent evento;
    {
        std::lock_guard lock(FTrava);
        evento = FOnNewFlow;
    }
    // Called outside the lock, so the handler may call the setters. What it writes into its
    // reference arguments is not kept.
    if (evento)
        evento(this, volume, fluxo, brr);
}
