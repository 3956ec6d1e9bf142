#pragma once
// TEsteira: a treadmill driver on a serial port; TWoodway implements it. Speeds are in miles
// per hour, grades in percent. Used from the user-interface thread only.
#include <QByteArray>
#include <QString>

class QObject;
class TAdvancedCom;

class TEsteira
{
public:
    // The port is created with the driver's owner as its owner (its thread is the owner's).
    explicit TEsteira(QObject* owner);
    // Closes the port and frees it.
    virtual ~TEsteira();
    TEsteira(const TEsteira&) = delete;
    TEsteira& operator=(const TEsteira&) = delete;

    virtual void AjustarVelocidade(double velocidade) = 0;
    virtual void AjustarInclinacao(double inclinacao) = 0;
    virtual void Ligar(bool ligar) = 0;
    virtual bool Ligada() const { return FbLigada; }
    virtual double Inclinacao() const { return FdInclinacao; }
    virtual double Velocidade() const { return FdVelocidade; }
    // Writes the bytes to the port.
    virtual void Enviar(const QByteArray& bytes);
    virtual void Resetar() = 0;

    // Close the port and set its name or speed for the next start.
    void AlterarPorta(const QString& porta);
    void AlterarBaud(int baud);

    TAdvancedCom* Porta() const { return FPorta; }

protected:
    QString FsPorta;
    int FiBaud = 4800;
    double FdVelocidade = 0;
    double FdInclinacao = 0;
    bool FbLigada = false;
    TAdvancedCom* FPorta;
};
