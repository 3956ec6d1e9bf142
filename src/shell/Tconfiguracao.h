#pragma once
// The user's preferences, created at start-up and alive for the whole run.
#include <QDate>
#include <QString>

class TConfiguracao
{
public:
    TConfiguracao();
    virtual ~TConfiguracao() = default;

    // Picks the current printer's settings; without a printer the defaults stay.
    void VerificarImpressora();

    QString OutroMetodo;
    QString FotoSomatocarta[6]; // the six somatochart picture paths
    double DataUltimoBackup = 0; // the class library's date number; 0 never
};

extern TConfiguracao* pConfiguracao;
