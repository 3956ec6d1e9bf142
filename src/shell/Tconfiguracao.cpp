#include "Tconfiguracao.h"

TConfiguracao* pConfiguracao = nullptr;

TConfiguracao::TConfiguracao()
{
    VerificarImpressora();
}

void TConfiguracao::VerificarImpressora()
{
    // The printer-dependent settings come with the configuration's printing values.
}
