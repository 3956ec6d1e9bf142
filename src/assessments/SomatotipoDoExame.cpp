// The data module's routines that put an evaluation's somatotype on a calculator and a person's
// recent somatotypes on a chart. They live here, with the somatotype form, because the calculator
// and the chart are components above the data module.
#include "DataModuleKelvanu.h"
#include "FrmSomatotipo.h"
#include "Formats.h"
#include "Somatocarta.h"
#include "Somatotipo.h"

#include <array>

void EntregaMedidaAoSomatotipo(TSomatotipo* calculadora, int ordem, float media)
{
    switch (ordem) {
    case 1: calculadora->AjustaDobraTriceps(media); break;
    case 2: calculadora->AjustaDobraSubescapular(media); break;
    case 3: calculadora->AjustaDobraSupraespinhale(media); break;
    case 4: calculadora->AjustaDobraPerna(media); break;
    case 5: calculadora->AjustaDiametroUmero(media); break;
    case 6: calculadora->AjustaDiametroFemur(media); break;
    case 7: calculadora->AjustaPerimetroBraco(media); break;
    case 8: calculadora->AjustaPerimetroPerna(media); break;
    default: break; // feeds nothing
    }
}

void TpDataModule::CalculaSomatotipoDoExame(TSomatotipo* Calculadora, int NumeroExame)
{
    TTable* exames = pTableExames;
    TTable* linhas = pTableSomatotipo;
    const TBookmark linhaAntes = linhas->Active() && !linhas->IsEmpty() ? linhas->GetBookmark() : 0;
    const TBookmark exameAntes = exames->IsEmpty() ? 0 : exames->GetBookmark();
    const bool mover = exames->IsEmpty() || exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger() != NumeroExame;
    if (mover)
        exames->Locate(QStringLiteral("NumeroExame"), {NumeroExame}); // the detail tables follow it
    linhas->DisableControls();
    const bool automatico = Calculadora->CalculoAutomatico();
    Calculadora->setCalculoAutomatico(false);
    try {
        // Rows this exam lacks give 0, never the inputs of the exam computed before.
        for (int ordem = 1; ordem <= 8; ++ordem)
            EntregaMedidaAoSomatotipo(Calculadora, ordem, 0.0f);
        linhas->First();
        for (int ordem = 1; ordem <= 8 && !linhas->Eof(); ++ordem, linhas->Next())
            EntregaMedidaAoSomatotipo(Calculadora, ordem, float(linhas->FieldByName(QStringLiteral("Media"))->AsFloat()));
        Calculadora->AjustaAltura(float(pTableComposicoes->FieldByName(QStringLiteral("Altura"))->AsFloat()));
        Calculadora->AjustaPeso(float(pTableComposicoes->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat()));
        Calculadora->CalcularEndomorfia();
        Calculadora->CalcularMesomorfia();
        Calculadora->CalcularEctomorfia();
    } catch (...) {
        Calculadora->setCalculoAutomatico(automatico);
        linhas->EnableControls();
        throw;
    }
    Calculadora->setCalculoAutomatico(automatico);
    if (mover && exameAntes)
        exames->GotoRow(exameAntes);
    if (linhaAntes)
        linhas->GotoRow(linhaAntes);
    linhas->EnableControls();
}

void TpDataModule::CarregaHistoricoSomatotipo(TSomatotipo* Calculadora, TSomatocarta* Carta, int Tamanho)
{
    // Oldest to newest: orange, green, red, blue (the current evaluation).
    static const std::array<QColor, 4> cores = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 128, 0)};
    TQuery* q = pQueryExames;
    q->Close();
    q->ParamByName(QStringLiteral("NumeroPaciente")).SetAsInteger(pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
    q->ParamByName(QStringLiteral("Data")).SetAsDate(pTableExames->FieldByName(QStringLiteral("Data"))->AsDate());
    q->ParamByName(QStringLiteral("Hora")).SetAsTime(pTableExames->FieldByName(QStringLiteral("Hora"))->AsTime());
    q->Open();
    q->First();
    if (q->RecordCount() > 4)
        q->MoveBy(q->RecordCount() - 4);
    Carta->Pontos()->LimparPontos();
    // Coordinates as shown: two decimals at most.
    auto arredonda = [](double v) { return StrToFloat(FormatFloat(QStringLiteral("0.##"), v)); };
    int cor = 3;
    while (!q->Eof()) {
        const int exame = q->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
        const QDate data = q->FieldByName(QStringLiteral("Data"))->AsDate();
        q->Next();
        const bool atual = q->Eof();
        CalculaSomatotipoDoExame(Calculadora, exame);
        Carta->Pontos()->AcrescentarPonto(arredonda(Calculadora->CoordSomatocartaX), arredonda(Calculadora->CoordSomatocartaY),
                                          cores[size_t(std::max(cor, 0))], atual ? 1 : 0, Tamanho,
                                          FormatDateTime(FormatSettings::Current().ShortDateFormat, data));
        --cor;
    }
    q->Close();
}
