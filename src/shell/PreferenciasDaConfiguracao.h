#pragma once
// The report's preferences read from and written to the program's configuration object (the one
// pConfiguracao points to when they are asked).
#include "PreferenciasDoRelatorio.h"

class TPreferenciasDaConfiguracao : public TPreferenciasDoRelatorio
{
public:
    bool Escolha(const QString& Valor) const override;
    void Escolher(const QString& Valor, bool Sim) override;
    void Salvar() override;
    bool CorUnicaParaTarjas() const override;
    int CorTarjasPrincipais() const override;
    int CorFonteTarjasPrincipais() const override;
    TAparenciaDoRelatorio Aparencia() const override;
    void AjustarSomatocarta(TSomatocarta* Carta, int Look) override;
};

// Installs them for the report, once for the program.
void LigaPreferenciasDoRelatorio();
