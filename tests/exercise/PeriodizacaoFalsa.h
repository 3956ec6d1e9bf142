#pragma once
// A stand-in for the periodization program: it listens where the program does, records the
// notices it gets and answers each with wParam 1 or 2, or not at all.
#include "ChamadaPeriodizacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QUuid>

#include <functional>

class TPeriodizacaoFalsa : public QObject
{
public:
    // 1 or 2 answers with that wParam; 0 never answers.
    explicit TPeriodizacaoFalsa(int resposta) : Resposta(resposta) {}
    ~TPeriodizacaoFalsa() override { Fecha(); }

    static QString NomeUnico() { return QStringLiteral("kelvano-teste-") + QUuid::createUuid().toString(QUuid::Id128); }

    bool Abre(const QString& nome)
    {
        FServidor = new QLocalServer(this);
        QLocalServer::removeServer(nome);
        if (!FServidor->listen(nome))
            return false;
        connect(FServidor, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = FServidor->nextPendingConnection()) {
                connect(s, &QLocalSocket::readyRead, this, [this, s] {
                    while (s->canReadLine()) {
                        Avisos << QString::fromLatin1(s->readLine()).trimmed();
                        if (Resposta)
                            s->write(QByteArray::number(WM_PERIODIZACAO) + ' ' + QByteArray::number(Resposta) + " 0\n");
                    }
                });
            }
        });
        return true;
    }
    void Fecha()
    {
        if (FServidor)
            FServidor->close();
    }

    int Resposta;
    QStringList Avisos;

private:
    QPointer<QLocalServer> FServidor;
};

// Processes events until pronto() holds (the bound only ends a failing test).
inline bool AteQue(const std::function<bool()>& pronto)
{
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return pronto();
}
