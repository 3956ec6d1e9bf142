/*
 * Smooths heart-rate values through TFiltroFC and shows them through TMostradorFC. The device
 * handlers pass each value to FiltrarFC, which restarts the silence timer, runs Filtrar and posts
 * an accepted rate to MostrarFC through a queued call. The inactivity timer resets the filter
 * after a silence and shows Off after ten further 3-second ticks. The blink timer alternates the
 * heart between shown and hidden in step with the beat.
 */
#include "FiltroFC.h"

#include "FrmConfigOnLine.h"
#include "Progresso.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QColor kLima(0, 255, 0);
const QColor kVermelho(255, 0, 0);
const QColor kAmarelo(255, 255, 0);
constexpr int kIntervaloInatividadeMs = 3000;
constexpr int kIntervaloPiscaMs = 200;
const QString kOff = QStringLiteral("Off");

} // namespace

TFiltroFC::TResultado TFiltroFC::Filtrar(int valor, const TAjustesFC& ajustes)
{
    TResultado r;
    // The new value overwrites the oldest slot. Reiniciar sets Contagem to 8, so all eight slots
    // always enter the sums.
    Anel[Indice] = valor;
    Indice = (Indice + 1) % TamanhoAnel;
    if (Contagem < TamanhoAnel)
        ++Contagem;

    // Single precision, as the sums have always been kept; integer heart rates stay exact.
    float soma = 0;
    float quadrados = 0;
    for (int i = 0; i < Contagem; ++i) {
        soma += float(Anel[i]);
        quadrados += float(Anel[i]) * float(Anel[i]);
    }
    // The mean truncates, so a sum of 645 gives 80.
    const int media = int(soma / float(Contagem));
    float desvio = 0;
    // A limit of 0 leaves the deviation at 0, and 0 ≥ 0 then accepts every mean.
    if (ajustes.DesvioPadrao != 0 && Contagem > 1) {
        const float n = float(Contagem);
        // Sample variance from the sums, clamped at 0. Seven 80s and one 88 give Σ=648 and
        // Σx²=52544; then (420352−419904)/56 = 8, a deviation of about 2.83, which is accepted
        // under 15 with a mean of 81.
        desvio = std::sqrt(std::max(0.0f, (n * quadrados - soma * soma) / (n * n - n)));
    }
    DesvioPadraoAtual = desvio;
    const bool estavel = float(ajustes.DesvioPadrao) >= desvio;
    r.Aceito = estavel;
    // An unsteady ring keeps the previous FCAceita, and that older value is what gets posted
    // outside the wait.
    if (estavel)
        FCAceita = media;

    if (Esperando) {
        // During the wait every value counts. The wait ends only on a steady value that arrives
        // once at least ContadorInatividade values have come, and nothing is posted before that.
        ++ContagemEstavel;
        if (!(ContagemEstavel >= ajustes.ContadorInatividade && estavel))
            return r;
        Esperando = false;
        r.FimDaEspera = true;
    }
    // After the wait, every value posts FCAceita, whether its own ring was steady or not.
    r.Postar = true;
    r.FC = FCAceita;
    return r;
}

void TFiltroFC::Reiniciar()
{
    std::fill(std::begin(Anel), std::end(Anel), ValorInicial);
    // The 80s weigh on the mean until they are replaced: a first value of 120 gives (7·80+120)/8 =
    // 85.
    Contagem = TamanhoAnel;
    Indice = 0;
    FCAceita = 0;
    Esperando = true;
    ContagemEstavel = 0;
}

TMostradorFC::TMostradorFC(QLabel* pLabelMostradorFC, TDSProgress* pDSProgressFCMax, TDSProgress* pDSProgressFCSubMax,
                           QWidget* pImageCoracao, QAbstractButton* pSpeedButtonRegistroPA, QObject* owner)
    : QObject(owner), FLabel(pLabelMostradorFC), FBarraMax(pDSProgressFCMax), FBarraSubMax(pDSProgressFCSubMax),
      FCoracao(pImageCoracao), FBotaoRepouso(pSpeedButtonRegistroPA), FTimerInatividade(new QTimer(this)),
      FTimerPisca(new QTimer(this))
{
    FTimerInatividade->setObjectName(QStringLiteral("pTimerInatividade"));
    FTimerInatividade->setInterval(kIntervaloInatividadeMs);
    FTimerPisca->setObjectName(QStringLiteral("pTimerPiscaCoracao"));
    FTimerPisca->setInterval(kIntervaloPiscaMs);
    connect(FTimerInatividade, &QTimer::timeout, this, &TMostradorFC::pTimerInatividadeTimer);
    connect(FTimerPisca, &QTimer::timeout, this, &TMostradorFC::pTimerPiscaCoracaoTimer);
    for (TDSProgress* barra : {FBarraMax, FBarraSubMax}) {
        if (barra) {
            barra->SetMax(100);
            barra->SetCor(kLima);
        }
    }
    if (FCoracao)
        FCoracao->hide();
}

TMostradorFC::~TMostradorFC() = default;

TAjustesFC TMostradorFC::AjustesAtuais() const
{
    if (Ajustes)
        return Ajustes();
    TAjustesFC a;
    if (pFrmConfigOnLine) {
        const TAjustesOnLine& g = pFrmConfigOnLine->Ajustes;
        a.DesvioPadrao = g.DesvioPadrao;
        a.ContadorInatividade = g.ContadorInatividade;
        a.TimeOut = g.TimeOut;
        a.Sensor = g.Sensor;
        a.ModeloVentilometro = g.ModeloVentilometro;
    }
    return a;
}

void TMostradorFC::FiltrarFC(int valor)
{
    const TAjustesFC ajustes = AjustesAtuais();
    // The silence is counted from the last value.
    FTimerInatividade->stop();
    FTimerInatividade->start();
    const TFiltroFC::TResultado r = FFiltro.Filtrar(valor, ajustes);
    if (r.FimDaEspera) {
        // From now on the first silence lasts TimeOut seconds (at least 1). The tick of -1 sends
        // that silence into the reset branch of pTimerInatividadeTimer.
        FTimerInatividade->setInterval(qMax(1, ajustes.TimeOut) * 1000);
        FiTickInatividade = -1;
        if (FBotaoRepouso)
            FBotaoRepouso->setEnabled(true);
    }
    if (r.Postar) {
        const int fc = r.FC;
        // The queued call makes the label and bars change after this handler returns, in the same
        // order as the values.
        QMetaObject::invokeMethod(this, [this, fc] { MostrarFC(fc); }, Qt::QueuedConnection);
    }
}

void TMostradorFC::MostrarFC(int fc)
{
    FiFCExibida = fc;
    if (FLabel)
        FLabel->setText(QString::number(fc));
    if (FBarraMax && FBarraSubMax) {
        // Below the submaximal rate both bars are lime. From there up to the maximum the
        // submaximal bar turns red and the maximal bar yellow; at or above the maximum both are
        // red.
        if (fc < FCSubMax) {
            FBarraMax->SetCor(kLima);
            FBarraSubMax->SetCor(kLima);
        } else {
            FBarraSubMax->SetCor(kVermelho);
            FBarraMax->SetCor(fc < FCMax ? kAmarelo : kVermelho);
        }
        // A heart rate not yet known gives empty bars rather than a division by zero.
        FBarraMax->SetPosition(FCMax > 0 ? int(fc * 100.0 / FCMax + 0.5) : 0);
        // Each bar rounds to the nearest percent of its own limit. For example, fc 150 with
        // FCSubMax 162 gives 92.6+0.5, which is 93.
        FBarraSubMax->SetPosition(FCSubMax > 0 ? int(fc * 100.0 / FCSubMax + 0.5) : 0);
    }
}

void TMostradorFC::ReiniciarFiltro()
{
    FFiltro.Reiniciar();
    // Clears the old rate so that a later refresh cannot show it.
    FiFCExibida = 0;
    AtualizaMostrador();
}

void TMostradorFC::AtualizaMostrador()
{
    if (!FLabel)
        return;
    // The inactivity timer is idle before any value arrives and after Off. While the filter is
    // waiting, the label stays empty and the blinking stops.
    if (!FTimerInatividade->isActive()) {
        FLabel->setText(kOff);
    } else if (FFiltro.Esperando) {
        FLabel->setText(QString());
        FTimerPisca->stop();
    } else {
        FLabel->setText(QString::number(FiFCExibida));
    }
}

void TMostradorFC::pTimerInatividadeTimer()
{
    // Tick -1 is set only when a wait ends or after Off, so the first silence after a steady
    // signal resets the filter. The ticks that follow count 3-second intervals up to 9.
    const int anterior = FiTickInatividade++;
    if (anterior == -1) {
        // Values stopped coming: start again from a quiet ring and wait for a steady signal.
        FFiltro.Reiniciar();
        for (TDSProgress* barra : {FBarraMax, FBarraSubMax}) {
            if (barra) {
                barra->SetCor(kLima);
                barra->SetPosition(0);
            }
        }
        if (FBotaoRepouso)
            FBotaoRepouso->setEnabled(false);
        if (FCoracao)
            FCoracao->hide();
        // The timer is still active here, so the refresh empties the label while the filter waits
        // again, unless Off is already shown.
        if (FLabel && FLabel->text() != kOff)
            AtualizaMostrador();
        // Back to 3 seconds, so that ten further ticks make the thirty seconds.
        FTimerInatividade->setInterval(kIntervaloInatividadeMs);
    } else if (anterior == 9) {
        // Thirty seconds more: the heart-rate source is off.
        if (FLabel)
            FLabel->setText(kOff);
        FTimerInatividade->stop();
        // The timer is left stopped with tick -1 and the TimeOut interval. The next value restarts
        // it, and a later silence of TimeOut seconds resets the filter again.
        FTimerInatividade->setInterval(qMax(1, AjustesAtuais().TimeOut) * 1000);
        FiTickInatividade = -1;
    }
}

void TMostradorFC::pTimerPiscaCoracaoTimer()
{
    if (!FCoracao)
        return;
    // With model 2 each flowmeter value shows the heart and starts this timer, and the first tick
    // hides it and stops. The heart then flashes once per value rather than per beat.
    if (AjustesAtuais().ModeloVentilometro == 2) {
        FCoracao->hide();
        FTimerPisca->stop();
        return;
    }
    if (!FCoracao->isHidden()) {
        FCoracao->hide();
        if (FiFCExibida > 0)
            FTimerPisca->setInterval(qMax(1, 60000 / FiFCExibida - kIntervaloPiscaMs));
    } else {
        FCoracao->show();
        FTimerPisca->setInterval(kIntervaloPiscaMs);
    }
}

void TMostradorFC::pAerovalHRReceived(QObject*, unsigned char HR)
{
    // Raised on the flowmeter's reader thread: the value crosses to this object's thread.
    const int fc = HR;
    QMetaObject::invokeMethod(
        this,
        [this, fc] {
            if (FCoracao)
                FCoracao->show();
            FTimerPisca->start();
            FiltrarFC(fc);
        },
        Qt::QueuedConnection);
}

void TMostradorFC::pZentriloDataReceived(QObject*, unsigned Sensor, unsigned Data)
{
    const TAjustesFC ajustes = AjustesAtuais();
    // Readings from other sensors, and values of 253 or more, are dropped before reaching the
    // filter.
    if (int(Sensor) != ajustes.Sensor || Data >= 253)
        return;
    // Starts the blinking only when it is stopped, so each new value does not restart a running
    // rhythm.
    if (!FTimerPisca->isActive()) {
        if (FCoracao)
            FCoracao->show();
        FTimerPisca->start(kIntervaloPiscaMs);
    }
    FiltrarFC(int(Data));
}
