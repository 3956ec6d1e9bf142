/*
 * A treadmill base that owns a TAdvancedCom port, forwards writes to it and closes it before
 * changing its name or speed.
 */
#include "TEsteira.h"

#include "AdvancedCom.h"

TEsteira::TEsteira(QObject* owner) : FPorta(new TAdvancedCom(owner))
{
    FPorta->SetTimeout(10);
}

TEsteira::~TEsteira()
{
    FPorta->ComClose();
    delete FPorta;
}

void TEsteira::Enviar(const QByteArray& bytes)
{
    FPorta->Write(bytes);
}

void TEsteira::AlterarPorta(const QString& porta)
{
    FPorta->ComClose();
    FsPorta = porta;
    FPorta->SetPort(porta);
}

void TEsteira::AlterarBaud(int baud)
{
    FPorta->ComClose();
    FiBaud = baud;
    // A negative speed reaches the port as 0.
    FPorta->SetBaud(baud < 0 ? 0 : (unsigned long)baud);
}
