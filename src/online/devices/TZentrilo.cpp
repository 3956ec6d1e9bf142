/*
 * Drives the receiver through one TAdvancedCom port and one timer. Inicializar opens the port and
 * keeps writing "I" while the window's events run, until the decoder sees an answer; it then
 * drains the late answers. Packets reach Decodifica through SerialPacketReceived. Decodifica is a
 * byte-at-a-time state machine in which FEstado decides whether a byte is a synchronisation
 * answer, a drained answer, half of a sensor pair or a programming answer, while FStatus is what
 * callers read. The timer only ends the DTR pulse of InterromperProgramacao, and every close path
 * stops it first.
 */
#include "TZentrilo.h"

#include "AdvancedCom.h"

TZentrilo::TZentrilo(QObject* AOwner)
    : QObject(AOwner), FPorta(new TAdvancedCom(this)), FRelogio(RelogioDoSistema()),
      FPulso(std::make_unique<TTemporizadorQt>())
{
    FPorta->SetBaud(57600);
    FPorta->SetDataBits(8);
    FPorta->SetParity(TParity::none);
    FPorta->SetStopBits(TStopBits::s1);
    FPorta->SetPacketSize(2);
    FPorta->SetTimeout(10);
    FPorta->SetDtrControl(TDtrControl::dtrDisable);
    FPorta->SetRtsControl(TRtsControl::rtsDisable);
    FPorta->OnPacketReceived = [this](QObject* sender, QByteArray& pacote) { SerialPacketReceived(sender, pacote); };
    FPulso->OnDisparo = [this] { FimDoPulso(); };
}

TZentrilo::~TZentrilo()
{
    // The handler is cleared before the close, so no packet is routed into an object that is being
    // destroyed.
    FPulso->Parar();
    FPorta->OnPacketReceived = nullptr;
    FPorta->ComClose();
}

void TZentrilo::AjustarTemporizador(std::unique_ptr<TTemporizador> temporizador)
{
    // The old timer is stopped before it is replaced, so a pulse already running cannot end
    // through it.
    FPulso->Parar();
    FPulso = std::move(temporizador);
    FPulso->OnDisparo = [this] { FimDoPulso(); };
}

void TZentrilo::FimDoPulso()
{
    // A pulse that ends after the port lost its reader does nothing, instead of raising DTR on a
    // closed port.
    if (FPorta->LeitorExiste())
        FPorta->SetDtr(true);
}

void TZentrilo::BaixaLinhas()
{
    FPulso->Parar();
    if (FPorta->LeitorExiste()) {
        FPorta->SetDtr(false);
        FPorta->SetRts(false);
    }
}

void TZentrilo::Escreve(const QByteArray& bytes)
{
    FPorta->Write(bytes);
}

void TZentrilo::AlteraPorta(const QString& porta)
{
    // Only an initialised receiver has raised lines to lower.
    if (FStatus != naoInicializado)
        BaixaLinhas();
    FPulso->Parar();
    FPorta->ComClose();
    FPortaSerial = porta;
    FPorta->SetPort(porta);
}

int TZentrilo::Inicializar()
{
    // The status is reset before the port opens, so a failed open leaves naoInicializado and the
    // idle decoder ignores any byte.
    FStatus = naoInicializado;
    FEstado = edOcioso;
    FPulso->Parar();
    FPorta->ComInit();
    if (!FPorta->Aberta())
        return inPortaFalhou;
    FPorta->SetDtr(true);
    FPorta->SetRts(true);
    // The decoder waits for "I" before the first one is written, so an answer that arrives during
    // the first event processing is still caught.
    FEstado = edSinc;
    FStatus = emSinc;
    FSincEnviados = FSincRespostas = 0;
    try {
        // Each run of the callback writes one more "I" while still unsynchronised. FSincEnviados
        // counts these writes, so the drain knows how many answers are still owed.
        EsperaProcessando([this] { return FStatus != emSinc; }, LimiteSincronizacaoMs, FRelogio,
                          [this] {
                              if (FStatus == emSinc) {
                                  Escreve(QByteArrayLiteral("I"));
                                  ++FSincEnviados;
                              }
                          });
        // Draining happens only after success; after a timeout no answer is known to be on its
        // way.
        if (FStatus == parado)
            DescartaRespostas();
    } catch (...) {
        FStatus = naoInicializado;
        FEstado = edOcioso;
        throw;
    }
    if (FStatus == parado)
        return inOk;
    FStatus = naoInicializado;
    FEstado = edOcioso;
    return inSemResposta;
}

void TZentrilo::DescartaRespostas()
{
    // The silence window starts with the drain itself, not with the last answer before it.
    FUltimoDescarte = FRelogio();
    EsperaProcessando(
        [this] {
            // With 4 "I"s written and the first answer already counted (1 of 4), the drain waits
            // for 3 more. If the receiver answered only 2 of them, it ends 100 ms after the last
            // byte.
            return FEstado != edDescarte || FSincRespostas >= FSincEnviados || FRelogio() - FUltimoDescarte >= SilencioMs;
        },
        LimiteDescarteMs, FRelogio);
    if (FEstado == edDescarte) // unless a handler run meanwhile moved on
        FEstado = edOcioso;
}

void TZentrilo::IniciarPolling()
{
    if (FStatus == emPolling)
        return;
    FStatus = emPolling;
    FEstado = edSensor;
    // The state is set before "S" is written, so the stream's first byte is read as a sensor byte.
    Escreve(QByteArrayLiteral("S"));
}

void TZentrilo::PararPolling()
{
    if (FStatus != emPolling)
        return;
    // FEstado is left in the pair states, so pairs already on their way after "T" are still
    // delivered.
    FStatus = parado;
    Escreve(QByteArrayLiteral("T"));
}

bool TZentrilo::ProgramarSensor(int antigo, int novo)
{
    if (!SensorValido(antigo) || !SensorValido(novo))
        return false;
    // The decoder is set to expect "A" before the command goes out.
    FEstado = edA;
    FStatus = emProgramacao;
    QByteArray comando("=");
    // SensorValido limits both numbers to 0..127, so each fits one char unchanged.
    comando.append(char(antigo));
    comando.append(char(novo));
    Escreve(comando);
    return true;
}

void TZentrilo::InterromperProgramacao()
{
    FEstado = edOcioso;
    FStatus = parado;
    if (!FPorta->LeitorExiste())
        return;
    // FimDoPulso raises DTR again after PulsoDtrMs, while the event loop keeps running.
    FPorta->SetDtr(false);
    FPulso->Iniciar(PulsoDtrMs);
}

void TZentrilo::Fechar()
{
    FEstado = edOcioso;
    if (FStatus != naoInicializado) {
        BaixaLinhas();
        FStatus = naoInicializado;
    }
    // Also after a synchronisation that got no answer, so the device is not kept locked.
    FPulso->Parar();
    FPorta->ComClose();
}

void TZentrilo::SerialPacketReceived(QObject* Sender, QByteArray& pacote)
{
    Q_UNUSED(Sender);
    Decodifica(pacote, FPorta->InstanteDoPacote());
    // Every packet that arrives while draining restarts the SilencioMs window.
    if (FEstado == edDescarte)
        FUltimoDescarte = FRelogio();
}

void TZentrilo::Decodifica(const QByteArray& pacote, qint64 instante)
{
    for (const char c : pacote) {
        const unsigned char b = static_cast<unsigned char>(c);
        switch (FEstado) {
        case edSinc:
            // The first "I" ends synchronisation. Later "I"s are only counted, never decoded as
            // data.
            if (b == 'I') {
                ++FSincRespostas;
                FStatus = parado;
                FEstado = edDescarte;
            }
            break;
        case edDescarte:
            if (b == 'I')
                ++FSincRespostas;
            break;
        case edDado:
            // Both bytes of one packet share its instant, so a pair within one packet always
            // matches. With a sensor byte at 1000 ms, a data byte from a packet at 1080 ms is
            // delivered; one from a packet at 1150 ms begins a new pair.
            if (instante - FInstanteSensor <= IntervaloMaximoDoPar) {
                FEstado = edSensor;
                if (const TDataEvent evento = OnDataReceived)
                    evento(this, FSensor, b);
                break;
            }
            // The sensor byte's partner was lost: this byte begins a pair.
            FEstado = edSensor;
            [[fallthrough]];
        case edSensor:
            // A byte with the high bit set cannot be a sensor number, so it is skipped and the
            // decoder keeps waiting for a sensor byte.
            if (b & 0x80)
                break;
            FSensor = b;
            FInstanteSensor = instante;
            FEstado = edDado;
            break;
        case edA:
            if (b == 'A') {
                FStatus = emAtencao;
                FEstado = edS;
            } else {
                // FEstado stays edA, so a later 'A' still moves on to emAtencao.
                FStatus = erroProgramacao;
            }
            break;
        case edS:
            if (b == 'S') {
                FStatus = parado;
                FEstado = edOcioso;
            } else {
                FStatus = erroProgramacao;
            }
            break;
        default:
            break;
        }
    }
}
