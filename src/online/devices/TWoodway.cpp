/*
 * Drives the treadmill with one-byte command codes; speed and grade commands add four digits of
 * tenths. Commands wait in FFila, and only its front is written. FEspera then waits EsperaAckMs
 * for that command's acknowledgement byte and writes it again on timeout, up to MaximoEscritas
 * writes, after which it is dropped as unanswered. PacoteRecebido matches the answer byte to the
 * pending command, sets Status and FbLigada, and moves on to the next command. FbEnviando marks
 * that the front is in flight, and FiPendente the answer still awaited.
 */
#include "TWoodway.h"

#include "AdvancedCom.h"
#include "Espera.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr char kLigar = char(0xA1);
constexpr char kDesligar = char(0xAA);
constexpr char kVelocidade = char(0xA3);
constexpr char kInclinacao = char(0xA4);

// A command whose first byte is none of these codes gets pdNenhum. PacoteRecebido ignores every
// byte while pdNenhum is pending, so such a command ends only through its timeouts.
int EsperaDe(char codigo)
{
    switch (codigo) {
    case kLigar: return TWoodway::pdLigar;
    case kDesligar: return TWoodway::pdDesligar;
    case kVelocidade: return TWoodway::pdVelocidade;
    case kInclinacao: return TWoodway::pdInclinacao;
    default: return TWoodway::pdNenhum;
    }
}

char AckDe(int espera)
{
    switch (espera) {
    case TWoodway::pdLigar: return char(0xB1);
    case TWoodway::pdDesligar: return char(0xBA);
    case TWoodway::pdVelocidade: return char(0xB3);
    case TWoodway::pdInclinacao: return char(0xB4);
    default: return 0;
    }
}

// Only speed and grade commands may be dropped to make room in the queue.
bool DeValor(int espera)
{
    return espera == TWoodway::pdVelocidade || espera == TWoodway::pdInclinacao;
}

} // namespace

TWoodway::TWoodway(QObject* owner) : TEsteira(owner), FEspera(std::make_unique<TTemporizadorQt>())
{
    FiBaud = 4800;
    FPorta->SetBaud(4800);
    FPorta->SetDataBits(8);
    FPorta->SetParity(TParity::none);
    FPorta->SetStopBits(TStopBits::s1);
    FPorta->SetPacketSize(5);
    FPorta->SetTimeout(10);
    FPorta->OnPacketReceived = [this](QObject* sender, QByteArray& pacote) { PacoteRecebido(sender, pacote); };
    FEspera->OnDisparo = [this] { EsperaTerminou(); };
}

TWoodway::~TWoodway()
{
    FEspera->Parar();
    // Answers arriving from now on no longer reach this object.
    FPorta->OnPacketReceived = nullptr;
    // The belt must not keep running because its stop was still waiting for its turn.
    for (size_t i = FbEnviando ? 1 : 0; i < FFila.size(); ++i) {
        if (FFila[i].espera == pdDesligar) {
            try {
                FPorta->Write(FFila[i].bytes);
            } catch (const Exception&) {
            }
            break;
        }
    }
}

void TWoodway::AjustarTemporizador(std::unique_ptr<TTemporizador> temporizador)
{
    if (FEspera)
        FEspera->Parar();
    // The old timer is stopped before the new one takes over the handler.
    FEspera = std::move(temporizador);
    FEspera->OnDisparo = [this] { EsperaTerminou(); };
}

// Tenths as four digits, half rounded up on the second decimal. 2.05 reads "2.05", giving 20, then
// 21, so "0021". 12.3 gives "0123", and 5 gives "0050". The clamp caps the result at "9999".
QByteArray TWoodway::Decimos(double valor)
{
    // The shortest decimal form is the number as it reads; rounding it half away from zero
    // gives "2.05" the tenth a person expects, where the binary value lies just below.
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto, std::fabs(valor), std::chars_format::fixed);
    const std::string s(texto, r.ptr);
    const size_t ponto = s.find('.');
    const std::string inteiro = s.substr(0, ponto);
    const std::string fracao = ponto == std::string::npos ? std::string() : s.substr(ponto + 1);
    long long decimos = std::stoll(inteiro) * 10 + (fracao.size() > 0 ? fracao[0] - '0' : 0);
    if (fracao.size() > 1 && fracao[1] >= '5')
        ++decimos;
    decimos = std::min(decimos, 9999LL);
    char digitos[24];
    std::snprintf(digitos, sizeof digitos, "%04lld", decimos);
    return QByteArray(digitos, 4);
}

void TWoodway::ComandoDeValor(char codigo, double valor, double maximo, double& guardado)
{
    // The negated comparison rejects NaN as well as negatives. Nothing is accepted while the belt
    // is off.
    if (!FbLigada || !(valor >= 0) || valor > maximo) {
        Status = stRecusado;
        return;
    }
    // Stored before it is sent, so the getters show the requested value before any answer arrives.
    guardado = valor;
    Status = stAceito;
    Enviar(QByteArray(1, codigo) + Decimos(valor));
}

void TWoodway::AjustarVelocidade(double velocidade)
{
    ComandoDeValor(kVelocidade, velocidade, FdVelocidadeMaxima, FdVelocidade);
}

void TWoodway::AjustarInclinacao(double inclinacao)
{
    ComandoDeValor(kInclinacao, inclinacao, FdInclinacaoMaxima, FdInclinacao);
}

void TWoodway::Ligar(bool ligar)
{
    // Set at once, so speed and grade commands right after Ligar(true) are accepted before the
    // start is answered.
    FbLigada = ligar;
    Status = stAceito;
    if (ligar) {
        FPorta->LimpaAberta();
        FPorta->ComInit();
        if (!FPorta->Aberta()) {
            Status = stPortaFalhou;
            return;
        }
        Enviar(QByteArray(1, kLigar));
    } else {
        // The stop takes its turn after the command being sent, whose answer still counts.
        Enviar(QByteArray(1, kDesligar));
    }
}

// Drops the queue and any pending wait, then writes the stop straight to the port. A write error
// reaches the caller.
void TWoodway::Resetar()
{
    Status = stAceito;
    FbLigada = false;
    FiPendente = pdNenhum;
    FEspera->Parar();
    FFila.clear();
    FbEnviando = false;
    FPorta->Write(QByteArray(1, kDesligar));
}

// The queued bytes, counted against TamanhoFila.
int TWoodway::BytesNaFila() const
{
    int n = 0;
    for (const TComando& c : FFila)
        n += int(c.bytes.size());
    return n;
}

void TWoodway::Enviar(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // Only the first call on an idle queue starts writing; otherwise the command waits until the
    // one in flight ends. A failed first write reaches the caller through Proximo.
    Enfileira({bytes, EsperaDe(bytes.at(0))});
    if (!FbEnviando)
        Proximo();
}

// The first round drops waiting commands of the new one's kind (an older speed for a new speed),
// the second drops any speed or grade command. If there is still no room, because only start and
// stop commands remain, the command is queued anyway.
void TWoodway::Enfileira(TComando comando)
{
    const size_t primeiro = FbEnviando ? 1 : 0; // the command being sent stays
    auto cabe = [&] { return BytesNaFila() + comando.bytes.size() <= TamanhoFila; };
    // Room is made from waiting speed and grade commands, oldest first, the new one's kind first.
    for (int rodada = 0; rodada < 2 && !cabe(); ++rodada) {
        for (size_t i = primeiro; i < FFila.size() && !cabe();) {
            const bool descartavel =
                DeValor(FFila[i].espera) && (rodada == 1 || FFila[i].espera == comando.espera);
            if (descartavel)
                FFila.erase(FFila.begin() + qsizetype(i));
            else
                ++i;
        }
    }
    FFila.push_back(std::move(comando));
}

void TWoodway::Proximo()
{
    // The loop continues because Escreve can finish a command at once on its last write, which
    // leaves FbEnviando false and starts the next.
    while (!FFila.empty() && !FbEnviando) {
        FbEnviando = true;
        FiEscritas = 0;
        try {
            Escreve();
        } catch (...) {
            // The command that could not be written goes; the caller hears why.
            Desiste();
            throw;
        }
    }
}

void TWoodway::Continua()
{
    // Called from the event loop, where nobody could hear of a failed write: a command that
    // cannot be written counts as unanswered.
    while (!FFila.empty() && !FbEnviando) {
        FbEnviando = true;
        FiEscritas = 0;
        try {
            Escreve();
        } catch (const Exception&) {
            Desiste();
        }
    }
}

void TWoodway::Escreve()
{
    const QByteArray bytes = FFila.front().bytes;
    ++FiEscritas;
    // Set before writing, so the answer is matched to this command.
    FiPendente = FFila.front().espera;
    FPorta->Write(bytes);
    // If MaximoEscritas is 3, the first two writes each start a wait and the third finishes the
    // command without one.
    if (FiEscritas >= MaximoEscritas) {
        // The last write gets no wait of its own.
        Status = stSemResposta;
        FiPendente = pdNenhum;
        Conclui();
        return;
    }
    FEspera->Iniciar(EsperaAckMs);
}

void TWoodway::EsperaTerminou()
{
    // A timeout after the command was finished or reset is ignored.
    if (!FbEnviando)
        return;
    FiPendente = pdNenhum;
    try {
        Escreve();
    } catch (const Exception&) {
        Desiste();
    }
    // If the write just made finished the command, the next one starts.
    Continua();
}

void TWoodway::Desiste()
{
    Status = stSemResposta;
    FiPendente = pdNenhum;
    Conclui();
}

void TWoodway::Conclui()
{
    FEspera->Parar();
    // Only a command in flight is removed, so a call while idle leaves the queue alone.
    if (FbEnviando && !FFila.empty())
        FFila.pop_front();
    FbEnviando = false;
}

void TWoodway::PacoteRecebido(QObject* Sender, QByteArray& pacote)
{
    Q_UNUSED(Sender);
    // Each byte uses up the pending wait. If an acknowledgement starts the next command, a later
    // byte of the same packet is matched against that one.
    for (char b : pacote) {
        if (FiPendente == pdNenhum)
            break;
        const int esperado = FiPendente;
        FiPendente = pdNenhum;
        if (b == AckDe(esperado)) {
            Status = stConfirmado;
            if (esperado == pdLigar)
                FbLigada = true;
            else if (esperado == pdDesligar)
                FbLigada = false;
            if (FbEnviando) {
                Conclui();
                Continua();
            }
        } else {
            // After a wrong byte the command stays in flight, and its timer writes it again.
            Status = stRecusado;
        }
    }
}
