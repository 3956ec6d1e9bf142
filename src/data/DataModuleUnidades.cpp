// Weights and the height shown and typed in the unit the user works in (stored in kilograms and
// centimetres), the number formats of the composition and exercise-test results, and the body
// weight's range.
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"

#include <cmath>

namespace {
// Weights are shown in pounds as kilograms times 2.2 and typed pounds are divided by it, so a
// stored 70 kg reads as 154.0 and a typed 154 is stored as 70.
constexpr double kLibrasPorQuilo = 2.2;
constexpr double kCmPorPe = 30.48;
constexpr double kCmPorPolegada = 2.54;

double valor(const TField* f)
{
    return f->IsNull() ? 0.0 : f->AsFloat(); // an empty value reads as 0
}
} // namespace

// Without a unit callback the program stays metric; only a callback that returns 0 turns on the
// imperial display and entry.
bool TpDataModule::Imperial() const
{
    return LeUnidadeDeMedida && LeUnidadeDeMedida() == 0;
}

bool TpDataModule::ComposicaoSemLinha() const
{
    return !pTableComposicoes->Active() || pTableComposicoes->IsEmpty();
}

// In metric a null weight still shows as a formatted zero. In imperial the composition table's row
// decides, even for fields of other tables: while it is closed or empty every weight shows blank.
QString TpDataModule::TextoDePeso(const TField* campo, const QString& formato) const
{
    if (!Imperial())
        return FormatFloat(formato, valor(campo));
    if (ComposicaoSemLinha())
        return {};
    return FormatFloat(formato, valor(campo) * kLibrasPorQuilo);
}

// A blank text clears the field rather than storing 0; any other text is taken in the user's unit
// and stored in kilograms.
void TpDataModule::GravaPeso(TField* campo, const QString& texto) const
{
    if (texto.trimmed().isEmpty()) {
        campo->Clear();
        return;
    }
    const double digitado = StrToFloat(texto); // raises a conversion error on a text that is no number
    campo->SetAsFloat(Imperial() ? digitado / kLibrasPorQuilo : digitado);
}

// Centimetres are cut to a whole number first, and inches are rounded up. 175.9 cm gives 175 /
// 30.48 = 5.741 ft, 0.741 × 12 = 8.9, which rounds up to 5 ft 9 in. For 182 cm the fraction gives
// 11.65, which rounds up to 12, so it carries to 6 ft 0 in.
void TpDataModule::AlturaEmPesEPolegadas(double centimetros, int* pes, int* polegadas)
{
    const int cm = int(std::trunc(centimetros));
    const float emPes = float(cm * (1.0 / kCmPorPe));
    int inteiros = int(std::trunc(emPes));
    int resto = int(std::ceil((emPes - float(inteiros)) * 12.0f));
    if (resto == 12) {
        ++inteiros;
        resto = 0;
    }
    *pes = inteiros;
    *polegadas = resto;
}

QString TpDataModule::TextoDeAltura(double centimetros)
{
    // A height beyond any whole count of centimetres (a stored 1E308) has no feet to show.
    if (!(std::fabs(centimetros) < 1e9))
        return {};
    int pes = 0, polegadas = 0;
    AlturaEmPesEPolegadas(centimetros, &pes, &polegadas);
    return QStringLiteral("%1 ft %2 in").arg(pes).arg(polegadas);
}

// Feet and inches are each cut to whole centimetres before they are added: 5 ft 9 in gives 152 +
// 22 = 174. So 175 cm shown as 5 ft 9 in is read back as 174.
int TpDataModule::CentimetrosDeAltura(int pes, int polegadas)
{
    return int(std::trunc(pes * kCmPorPe)) + int(std::trunc(polegadas * kCmPorPolegada));
}

// A null height is read as 0, so metric shows 0 and imperial shows 0 ft 0 in.
void TpDataModule::pTableComposicoesAlturaGetText(TField* Sender, QString& Text, bool)
{
    Text = Imperial() ? TextoDeAltura(valor(Sender)) : FloatToStr(valor(Sender));
}

void TpDataModule::pTableComposicoesAlturaSetText(TField* Sender, const QString& Text)
{
    // In metric a blank text clears the height; a text that is not a number raises StrToFloat's
    // conversion error.
    if (!Imperial()) {
        if (Text.trimmed().isEmpty())
            Sender->Clear();
        else
            Sender->SetAsFloat(StrToFloat(Text));
        return;
    }
    // Imperial: the anamnesis form's feet and inches boxes, not the text.
    int pes = 0, polegadas = 0;
    // The typed text is ignored here. The height changes only when the callback exists and reports
    // success; otherwise the stored value stays.
    if (LeAlturaEmPesEPolegadas && LeAlturaEmPesEPolegadas(&pes, &polegadas))
        Sender->SetAsFloat(CentimetrosDeAltura(pes, polegadas));
}

// The limit applies in the user's unit. In imperial, a stored 250 kg is checked as 550 lb and
// refused, while 2 kg becomes 4.4 lb and is refused too. An empty weight is accepted.
void TpDataModule::pTableComposicoesPesoCorporalValidate(TField* Sender)
{
    if (Sender->IsNull())
        return;
    const double v = Imperial() ? Sender->AsFloat() * kLibrasPorQuilo : Sender->AsFloat();
    if (v < 5 || v > 500)
        throw Exception(Traduz(QStringLiteral("Informe um valor entre 5 e 500!")));
}

void TpDataModule::pTablePrescCompPercGorduraGetText(TField* Sender, QString& Text, bool)
{
    // This mirrors TextoDePeso: the percentage is blank in imperial while there is no composition
    // row. Otherwise a null is formatted as zero.
    Text = Imperial() && ComposicaoSemLinha() ? QString() : FormatFloat(QStringLiteral("##00.0"), valor(Sender));
}

void TpDataModule::pTablePrescCompPercGorduraSetText(TField* Sender, const QString& Text)
{
    if (Text.trimmed().isEmpty())
        Sender->Clear();
    else
        Sender->SetAsFloat(StrToFloat(Text)); // a percentage: no factor in either unit
}

void TpDataModule::pTableVO2ResultadosVO2MaxObtGetText(TField* Sender, QString& Text, bool)
{
    Text = Sender->IsNull() ? QString() : FormatFloat(QStringLiteral("#0.0"), Sender->AsFloat());
}

void TpDataModule::pTableVO2ResultadosDuracaoTesteGetText(TField* Sender, QString& Text, bool)
{
    Text = Sender->IsNull() ? QString() : FloatToStrF(Sender->AsFloat(), 3);
}

void TpDataModule::pTableVO2ResultadosPotLimiarGetText(TField* Sender, QString& Text, bool)
{
    // No threshold power (no threshold marked) is shown as nothing, as the other results are.
    if (Sender->IsNull()) {
        Text.clear();
        return;
    }
    double v = valor(Sender);
    // With a nonzero power unit the value is given per kilogram of the composition table's current
    // body weight, read in kilograms: 210 W over 70 kg shows 3.0.
    if (LeUnidadeDePotencia && LeUnidadeDePotencia() != 0) {
        const double peso = pTableComposicoes->Active() ? valor(pTableComposicoes->FieldByName(QStringLiteral("PesoCorporal"))) : 0;
        v = peso != 0 ? v / peso : 0; // no weight to divide by: nothing per kilogram
    }
    Text = FormatFloat(QStringLiteral("#0.0"), v);
}

void TpDataModule::pTableVO2ResEstagiosVelocidadeGetText(TField* Sender, QString& Text, bool)
{
    Text = Sender->IsNull() ? QString() : FormatFloat(QStringLiteral("0.##"), Sender->AsFloat());
}

void TpDataModule::LigaEventosUnidades()
{
    struct Peso
    {
        const char* campo;
        const char* formato;
    };
    // Each listed field gets a getter with its own format and the shared pound or kilogram setter.
    // Fields missing from the table are skipped, so one list can name optional fields.
    auto ligaPesos = [this](TTable* tabela, QList<Peso> pesos) {
        dm::AoAbrir(tabela, [this, pesos](TDataSet* ds) {
            for (const Peso& p : pesos) {
                TField* f = ds->FindField(QString::fromLatin1(p.campo));
                if (!f)
                    continue;
                const QString formato = QString::fromLatin1(p.formato);
                f->OnGetText = [this, formato](TField* s, QString& t, bool) { t = TextoDePeso(s, formato); };
                f->OnSetText = [this](TField* s, const QString& t) { GravaPeso(s, t); };
            }
        });
    };
    ligaPesos(pTableComposicoes, {{"PesoCorporal", "##00.0"}, {"PesoGordo", "##0.0"}, {"PesoMagro", "##00.0"},
                                  {"PesoOsseo", "##00.0"}, {"PesoResidual", "##00.0"}, {"PesoMuscular", "##00.0"},
                                  {"PesoIdeal", "##00.0"}, {"DiferencaDoPesoIdeal", "##0.0"}});
    ligaPesos(pTablePrescComp, {{"PesoCorporal", "##00.0"}, {"PesoGordo", "##00.0"}, {"PesoMagro", "##00.0"}});
    // PesoCorporal of the composition table gets the weight text handlers above and, in addition,
    // the range check in its validator.
    dm::AoAbrir(pTableComposicoes, [this](TDataSet* ds) {
        if (TField* f = ds->FindField(QStringLiteral("Altura"))) {
            f->OnGetText = [this](TField* s, QString& t, bool d) { pTableComposicoesAlturaGetText(s, t, d); };
            f->OnSetText = [this](TField* s, const QString& t) { pTableComposicoesAlturaSetText(s, t); };
        }
        if (TField* f = ds->FindField(QStringLiteral("PesoCorporal")))
            f->OnValidate = [this](TField* s) { pTableComposicoesPesoCorporalValidate(s); };
    });
    dm::AoAbrir(pTablePrescComp, [this](TDataSet* ds) {
        if (TField* f = ds->FindField(QStringLiteral("PercGordura"))) {
            f->OnGetText = [this](TField* s, QString& t, bool d) { pTablePrescCompPercGorduraGetText(s, t, d); };
            f->OnSetText = [this](TField* s, const QString& t) { pTablePrescCompPercGorduraSetText(s, t); };
        }
    });
    dm::AoAbrir(pTableVO2Resultados, [this](TDataSet* ds) {
        // All three results share the one-decimal format, with nulls shown blank.
        for (const char* campo : {"VO2MaxObt", "PotMaxObt", "VO2MaxPrev"})
            if (TField* f = ds->FindField(QString::fromLatin1(campo)))
                f->OnGetText = [this](TField* s, QString& t, bool d) { pTableVO2ResultadosVO2MaxObtGetText(s, t, d); };
        if (TField* f = ds->FindField(QStringLiteral("DuracaoTeste")))
            f->OnGetText = [this](TField* s, QString& t, bool d) { pTableVO2ResultadosDuracaoTesteGetText(s, t, d); };
        if (TField* f = ds->FindField(QStringLiteral("PotLimiar")))
            f->OnGetText = [this](TField* s, QString& t, bool d) { pTableVO2ResultadosPotLimiarGetText(s, t, d); };
    });
}
