/*
 * Drives one notice to the periodization program as a small state machine fed by socket signals
 * and a periodic timer. Chamar resets and tries to connect. A refused connection starts the
 * program once and looks again on each tick until PrazoInicioMs. A connection writes the notice
 * and waits up to PrazoRespostaMs for an answer line. Every ending goes through termina, which
 * returns to Parado, stops the timer and aborts the socket, so conectou and naoConectou then
 * ignore late signals.
 */
#include "ChamadaPeriodizacao.h"

#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

TAjustesPeriodizacao TAjustesPeriodizacao::DoRegistro()
{
    TAjustesPeriodizacao a;
    try {
        TRegistry troca(QStringLiteral("Software\\Dornvell\\iNusk"));
        if (troca.OpenKey(QString(), false))
            a.PastaDeTroca = troca.ReadString(QStringLiteral("DataExchangePath"));
    } catch (const ERegistryException&) {
        a.PastaDeTroca.clear(); // an unreadable key is an absent one
    }
    try {
        TRegistry proprio;
        if (proprio.OpenKey(QStringLiteral("Periodizacao"), false)) {
            const QString programa = proprio.ReadString(QStringLiteral("Programa"));
            if (!programa.trimmed().isEmpty())
                a.Programa = programa.trimmed();
            a.PastaDoPrograma = proprio.ReadString(QStringLiteral("Pasta")).trimmed();
        }
    } catch (const ERegistryException&) {
        // The defaults stand.
    }
    return a;
}

TChamadaPeriodizacao::TChamadaPeriodizacao(const TAjustesPeriodizacao& ajustes, QObject* parent, TFabricaDeTemporizadores fabrica)
    : QObject(parent), FAjustes(ajustes), FFabrica(std::move(fabrica)), FSocket(std::make_unique<QLocalSocket>())
{
    // An empty factory falls back to the Qt timer, so FRelogio is never null.
    FRelogio = FFabrica ? FFabrica() : std::make_unique<TTemporizadorPeriodicoQt>();
    FRelogio->OnTick = [this] { tique(); };
    connect(FSocket.get(), &QLocalSocket::connected, this, &TChamadaPeriodizacao::conectou);
    connect(FSocket.get(), &QLocalSocket::errorOccurred, this, &TChamadaPeriodizacao::naoConectou);
    connect(FSocket.get(), &QLocalSocket::readyRead, this, &TChamadaPeriodizacao::chegou);
}

TChamadaPeriodizacao::~TChamadaPeriodizacao()
{
    FEtapa = Parado;
    // Disconnecting before the abort keeps any signal the abort raises from reaching slots of an
    // object being destroyed.
    FSocket->disconnect(this);
    FSocket->abort();
}

QString TChamadaPeriodizacao::CaminhoDoPrograma() const
{
    const QString nome = FAjustes.Programa.trimmed();
    // A name, never a path: the program is the one in its folder.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(QLatin1Char('/')) ||
        nome.contains(QLatin1Char('\\')))
        return {};
    // With Pasta empty and an exchange folder "C:/X", the result is "C:/X/iNuskPeriod.exe".
    const QString pasta = FAjustes.PastaDoPrograma.isEmpty() ? FAjustes.PastaDeTroca : FAjustes.PastaDoPrograma;
    return QDir(pasta).absoluteFilePath(nome);
}

void TChamadaPeriodizacao::Chamar()
{
    // Ends any previous call first, so its timer and buffered bytes cannot leak into this one.
    termina();
    FEtapa = Procurando;
    FDecorridoMs = 0;
    procura();
}

void TChamadaPeriodizacao::procura()
{
    FSocket->abort();
    FSocket->connectToServer(FAjustes.Servidor);
}

void TChamadaPeriodizacao::conectou()
{
    if (FEtapa == Parado)
        return;
    FEtapa = Aguardando;
    FDecorridoMs = 0;
    FRecebido.clear();
    // With WM_PERIODIZACAO 32789 the line is "32789 1 0\n"; the timer starts only now, so
    // PrazoRespostaMs counts from the notice.
    FSocket->write(QByteArray::number(WM_PERIODIZACAO) + " 1 0\n");
    FSocket->flush();
    FRelogio->Iniciar(FAjustes.PassoMs);
}

void TChamadaPeriodizacao::naoConectou()
{
    if (FEtapa == Procurando) {
        // Nobody listens: the program is started once and looked for until the deadline.
        const QString programa = CaminhoDoPrograma();
        const QFileInfo info(programa);
        if (programa.isEmpty() || !info.isFile() || !info.isExecutable() ||
            !QProcess::startDetached(programa, {}, FAjustes.PastaDeTroca)) {
            termina();
            Q_EMIT Falha(fiProgramaNaoIniciado);
            return;
        }
        // In Iniciado a failed look lands here again but matches neither branch, so the program is
        // started only once; tique keeps looking.
        FEtapa = Iniciado;
        FDecorridoMs = 0;
        FRelogio->Iniciar(FAjustes.PassoMs);
    } else if (FEtapa == Aguardando) {
        // The program went away without answering.
        termina();
        Q_EMIT Falha(fiSemResposta);
    }
}

void TChamadaPeriodizacao::chegou()
{
    FRecebido += FSocket->readAll();
    qsizetype fim;
    while ((fim = FRecebido.indexOf('\n')) >= 0) {
        // simplified trims and collapses whitespace, so "32789  2 0\r" still gives three parts.
        const QList<QByteArray> partes = FRecebido.left(fim).simplified().split(' ');
        FRecebido.remove(0, fim + 1);
        if (partes.size() != 3 || partes[0].toInt() != WM_PERIODIZACAO)
            continue;
        const int w = partes[1].toInt();
        // The first line of the right message ends the call whatever its wParam; termina runs
        // before the signal, so a slot may call Chamar again.
        termina();
        if (w == 1 || w == 2)
            Q_EMIT Resposta(w);
        return;
    }
    // A line without its end is not held forever.
    if (FRecebido.size() > 4096)
        FRecebido.clear();
}

void TChamadaPeriodizacao::tique()
{
    // With PassoMs 100 and PrazoInicioMs 2000, the 20th tick ends the wait for a started program.
    FDecorridoMs += FAjustes.PassoMs;
    if (FEtapa == Iniciado) {
        if (FDecorridoMs >= FAjustes.PrazoInicioMs) {
            termina();
            Q_EMIT Falha(fiSemResposta);
        } else if (FSocket->state() == QLocalSocket::UnconnectedState) {
            // A new look is made only after the previous attempt has failed, so a pending
            // connection is not cut off.
            procura();
        }
    } else if (FEtapa == Aguardando && FDecorridoMs >= FAjustes.PrazoRespostaMs) {
        termina();
        Q_EMIT Falha(fiSemResposta);
    }
}

void TChamadaPeriodizacao::termina()
{
    FEtapa = Parado;
    FRelogio->Parar();
    FSocket->abort();
    FRecebido.clear();
}
