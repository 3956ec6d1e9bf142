// Translation: the reaction to a change of language and the display handlers of the category
// words that tables store as words (in whichever language was active when the row was written).
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"

#include "Formats.h"

using dm::AoAbrir;
using dm::LigaCampo;

void TpDataModule::LigaEventosTraducao()
{
    pIvDictionary->OnLanguageChange = [this](TIvDictionary* d) { pIvDictionaryLanguageChange(d); };

    using namespace std::placeholders;
    const auto getText = [this](void (TpDataModule::*h)(TField*, QString&, bool)) {
        return [this, h](TField* f) { f->OnGetText = std::bind(h, this, _1, _2, _3); };
    };
    AoAbrir(pTableFormulas, [getText](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Sexo"), getText(&TpDataModule::pTableFormulasSexoGetText));
        LigaCampo(ds, QStringLiteral("Individuo"), getText(&TpDataModule::pTableFormulasIndividuoGetText));
    });
    // A person's sex is stored in the language of the run that saved it; it is shown in the
    // language of this one (the formulas' rule: the first letter tells).
    AoAbrir(pTableAvaliados, [getText](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Sexo"), getText(&TpDataModule::pTableFormulasSexoGetText));
    });
    AoAbrir(pTableComposicoes, [getText](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Individuo"), getText(&TpDataModule::pTableComposicoesIndividuoGetText));
    });
    AoAbrir(pTableVariaveis, [this](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Tipo"), [this](TField* f) {
            f->OnGetText = std::bind(&TpDataModule::pTableVariaveisTipoGetText, this, _1, _2, _3);
            f->OnSetText = std::bind(&TpDataModule::pTableVariaveisTipoSetText, this, _1, _2);
        });
    });
    AoAbrir(pTableSomatotipo, [getText](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Nome"), getText(&TpDataModule::pTableSomatotipoNomeGetText));
    });
    AoAbrir(pTableVisual, [getText](TDataSet* ds) {
        // The 64 defect names: Defeito1G1 .. Defeito16G4.
        for (int g = 1; g <= 4; ++g)
            for (int d = 1; d <= 16; ++d)
                LigaCampo(ds, QStringLiteral("Defeito%1G%2").arg(d).arg(g), getText(&TpDataModule::pTableVisualDefeito1G1GetText));
    });
    AoAbrir(pTableArticulacoes, [getText](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Ativa"), getText(&TpDataModule::pTableArticulacoesAtivaGetText));
    });
}

void TpDataModule::pIvDictionaryLanguageChange(TIvDictionary*)
{
    // Numbers are written and read with the machine's own separator whatever the language of
    // the texts; a locale that reports none keeps the separator in use.
    FormatSettings::LoadFromSystemLocale();
}

void TpDataModule::pTableFormulasSexoGetText(TField* Sender, QString& Text, bool)
{
    const QString s = Sender->AsString();
    if (s == QLatin1String("Ambos") || s == QLatin1String("Both"))
        Text = Traduz(QStringLiteral("Ambos"));
    else if (s.startsWith(QLatin1Char('M')))
        Text = Traduz(QStringLiteral("Masculino"));
    else if (s.startsWith(QLatin1Char('F')))
        Text = Traduz(QStringLiteral("Feminino"));
    else
        Text.clear();
}

void TpDataModule::pTableComposicoesIndividuoGetText(TField* Sender, QString& Text, bool)
{
    if (Sender->IsNull()) {
        Text.clear();
        return;
    }
    const QString s = Sender->AsString();
    if (s == QStringLiteral("Sedentário") || s == QLatin1String("Sedentary"))
        Text = Traduz(QStringLiteral("Sedentário"));
    else if (s == QLatin1String("Ativo") || s == QLatin1String("Active"))
        Text = Traduz(QStringLiteral("Ativo"));
    else
        Text = Traduz(QStringLiteral("Atleta"));
}

void TpDataModule::pTableFormulasIndividuoGetText(TField* Sender, QString& Text, bool)
{
    const QString s = Sender->AsString();
    if (s == QLatin1String("Todos") || s == QLatin1String("All"))
        Text = Traduz(QStringLiteral("Todos"));
    else if (s == QStringLiteral("Sedentário") || s == QLatin1String("Sedentary"))
        Text = Traduz(QStringLiteral("Sedentário"));
    else if (s == QLatin1String("Ativo") || s == QLatin1String("Active"))
        Text = Traduz(QStringLiteral("Ativo"));
    else
        Text = Traduz(QStringLiteral("Atleta"));
}

void TpDataModule::pTableVariaveisTipoGetText(TField* Sender, QString& Text, bool)
{
    if (!Sender->IsNull() && Sender->AsInteger() == 1)
        Text = Traduz(QStringLiteral("Sim"));
    else
        Text = Traduz(QStringLiteral("Não"));
}

void TpDataModule::pTableVariaveisTipoSetText(TField* Sender, const QString& Text)
{
    // Only the word of the current language means yes.
    Sender->SetAsInteger(Text == Traduz(QStringLiteral("Sim")) ? 1 : 0);
}

void TpDataModule::pTableSomatotipoNomeGetText(TField* Sender, QString& Text, bool)
{
    Text = Traduz(Sender->AsString());
}

void TpDataModule::pTableVisualDefeito1G1GetText(TField* Sender, QString& Text, bool)
{
    // An empty name, stored as null or as blank text, is a slot without a defect.
    if (Sender->IsNull() || Sender->AsString().trimmed().isEmpty())
        Text = Traduz(QStringLiteral("não usada"));
    else
        Text = Sender->AsString();
}

void TpDataModule::pTableArticulacoesAtivaGetText(TField*, QString& Text, bool)
{
    // The flag is shown by its check box, never as a word.
    Text.clear();
}
