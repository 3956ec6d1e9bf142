// The eight measure rows of an evaluation's somatotype: created with the evaluation, each row's
// average kept as its measures change, and the open somatotype form's calculator fed as they do.
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"

#include <optional>

void TpDataModule::LigaEventosSomatotipo()
{
    dm::AoAbrir(pTableSomatotipo, [this](TDataSet* ds) {
        for (const char* campo : {"Medida1", "Medida2", "Medida3"})
            if (TField* f = ds->FindField(QString::fromLatin1(campo)))
                f->OnChange = [this](TField* sender) { SomatotipoAlterado(sender); };
    });
}

void TpDataModule::InsereMedidaSomatotipo(short Ordem, const QString& Nome, const QString& Codigo)
{
    // An engine failure goes to the caller, who is creating the evaluation.
    TTable* t = pTableSomatotipo;
    t->Append();
    t->FieldByName(QStringLiteral("NumeroExame"))->SetValue(pTableExames->FieldByName(QStringLiteral("NumeroExame"))->Value());
    t->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(Ordem);
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(Nome);
    t->FieldByName(QStringLiteral("Codigo"))->SetAsString(Codigo);
    t->Post();
}

namespace {
// The mean of the measures that are not 0, in single precision; none when all are empty.
std::optional<float> mediaDasMedidas(TDataSet* ds)
{
    float soma = 0;
    int contadas = 0;
    bool algum = false;
    for (const char* campo : {"Medida1", "Medida2", "Medida3"}) {
        TField* f = ds->FieldByName(QString::fromLatin1(campo));
        if (f->IsNull())
            continue;
        algum = true;
        const float v = float(f->AsFloat());
        if (v != 0) {
            soma += v;
            ++contadas;
        }
    }
    if (contadas > 0)
        return soma / float(contadas);
    return algum ? std::optional<float>(0.0f) : std::nullopt;
}
} // namespace

void TpDataModule::SomatotipoAlterado(TField* Sender)
{
    TDataSet* ds = Sender->DataSet();
    const std::optional<float> media = mediaDasMedidas(ds);
    TField* campoMedia = ds->FieldByName(QStringLiteral("Media"));
    if (media)
        campoMedia->SetAsFloat(*media);
    else
        campoMedia->Clear();
    AvaliacaoAlterada = true;
    if (EntregaAoSomatotipo)
        EntregaAoSomatotipo(short(ds->FieldByName(QStringLiteral("Ordem"))->AsInteger()), media.value_or(0.0f));
}
