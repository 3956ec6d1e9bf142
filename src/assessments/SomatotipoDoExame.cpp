// The data module's routines that put an evaluation's somatotype on a calculator and a person's
// recent somatotypes on a chart. They live here, with the somatotype form, because the calculator
// and the chart are components above the data module.
#include "DataModuleKelvanu.h"
#include "FrmSomatotipo.h"
#include "Formats.h"
#include "Somatocarta.h"
#include "Somatotipo.h"
#include "Query.h"

#include <array>
#include <cmath>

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
    // Rows an evaluation lacks give 0, never the inputs of the evaluation computed before.
    std::array<float, 8> medias{};
    std::array<bool, 8> lidas{};
    float altura = 0.0f;
    float peso = 0.0f;
    const auto guarda = [&](int ordem, const QVariant& media) {
        if (ordem >= 1 && ordem <= 8 && !lidas[size_t(ordem - 1)]) {
            lidas[size_t(ordem - 1)] = true;
            medias[size_t(ordem - 1)] = media.isNull() ? 0.0f : float(media.toDouble());
        }
    };
    const bool aberta = pTableExames->Active() && !pTableExames->IsEmpty()
                     && pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger() == NumeroExame;
    if (aberta) {
        // The open evaluation as it is now, saved or not: its rows are read where they stand.
        TTable* linhas = pTableSomatotipo;
        if (linhas->Active()) {
            const TField* ordem = linhas->FieldByName(QStringLiteral("Ordem"));
            const TField* media = linhas->FieldByName(QStringLiteral("Media"));
            for (int i = 0; i < linhas->RecordCount(); ++i)
                guarda(linhas->RowFieldValue(i, ordem).toInt(), linhas->RowFieldValue(i, media));
        }
        if (pTableComposicoes->Active() && !pTableComposicoes->IsEmpty()) {
            altura = float(pTableComposicoes->FieldByName(QStringLiteral("Altura"))->AsFloat());
            peso = float(pTableComposicoes->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat());
        }
    } else {
        // Another evaluation as the file holds it, read by query: no shared cursor moves.
        TQuery q;
        q.SetDatabase(pDatabaseKelvano);
        q.SetSQL(QStringLiteral("SELECT Ordem, Media FROM Somatotipo WHERE NumeroExame = :Exame ORDER BY Ordem"));
        q.ParamByName(QStringLiteral("Exame")).SetAsInteger(NumeroExame);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            guarda(q.FieldByName(QStringLiteral("Ordem"))->AsInteger(), q.FieldByName(QStringLiteral("Media"))->Value());
        q.Close();
        q.SetSQL(QStringLiteral("SELECT Altura, PesoCorporal FROM Composicoes WHERE NumeroExame = :Exame"));
        q.ParamByName(QStringLiteral("Exame")).SetAsInteger(NumeroExame);
        q.Open();
        if (!q.IsEmpty()) {
            altura = float(q.FieldByName(QStringLiteral("Altura"))->AsFloat());
            peso = float(q.FieldByName(QStringLiteral("PesoCorporal"))->AsFloat());
        }
    }
    const bool automatico = Calculadora->CalculoAutomatico();
    Calculadora->setCalculoAutomatico(false);
    for (int ordem = 1; ordem <= 8; ++ordem)
        EntregaMedidaAoSomatotipo(Calculadora, ordem, medias[size_t(ordem - 1)]);
    Calculadora->AjustaAltura(altura);
    Calculadora->AjustaPeso(peso);
    Calculadora->CalcularEndomorfia();
    Calculadora->CalcularMesomorfia();
    Calculadora->CalcularEctomorfia();
    Calculadora->setCalculoAutomatico(automatico);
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
    auto arredonda = [](double v) { return AsFormatted(QStringLiteral("0.##"), v); };
    const int aberta = pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    int ultima = -1;
    int cor = 3;
    while (!q->Eof()) {
        const int exame = q->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
        const QDate data = q->FieldByName(QStringLiteral("Data"))->AsDate();
        q->Next();
        const bool atual = exame == aberta;
        CalculaSomatotipoDoExame(Calculadora, exame);
        const double x = arredonda(Calculadora->CoordSomatocartaX), y = arredonda(Calculadora->CoordSomatocartaY);
        // Measures that give no finite place on the chart give no point.
        if (std::isfinite(x) && std::isfinite(y))
            Carta->Pontos()->AcrescentarPonto(x, y, cores[size_t(std::max(cor, 0))], atual ? 1 : 0, Tamanho,
                                              FormatDateTime(FormatSettings::Current().ShortDateFormat, data));
        --cor;
        ultima = exame;
    }
    q->Close();
    // The calculator is left with the open evaluation, whatever sorted last on its day.
    if (ultima != aberta)
        CalculaSomatotipoDoExame(Calculadora, aberta);
}
