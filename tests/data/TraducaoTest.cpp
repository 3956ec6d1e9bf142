// Translation: Traduz against the compiled English dictionary, the display handlers of stored
// category words in both languages, and the decimal separator after a change of language.
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "ModuloDeDados.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Builds on the ModuloDeDados fixture, which provides the data module that the TEST_F cases reach
// through the global pDataModule, and the temporary dir used below; the only addition is idioma.
class TraducaoTest : public ModuloDeDados
{
protected:
    // In every case below, 0 means Portuguese and 1 means English;
    // AnyLanguageButEnglishIsPortuguese shows that other numbers read back as 0.
    static void idioma(int language) { pDataModule->pIvDictionary->SetActiveLanguage(language); }
};

// A plain TEST, not the fixture, so no data module exists and Traduz has no dictionary to consult;
// it must hand the text back unchanged.
TEST(TraduzSemModulo, ReturnsTheTextWhileThereIsNoDataModule)
{
    // ASSERT stops the test if some earlier code left a module alive, since the passthrough would
    // then go unchecked.
    ASSERT_EQ(pDataModule, nullptr);
    EXPECT_EQ(Traduz(QStringLiteral("Sim")), QStringLiteral("Sim"));
}

TEST_F(TraducaoTest, TheEnglishDictionaryIsPartOfTheProgram)
{
    // The ":/" prefix looks the file up in the Qt resource system, so the dictionary has to be
    // compiled into the binary rather than placed beside it.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/translations/kelvano_en.qm")));
}

TEST_F(TraducaoTest, QtsOwnTextsFollowTheLanguage)
{
    // The context menu of every edit box, as the user sees it.
    const auto textos = [] {
        // A fresh edit on each call, so the menu is built with the translator active at that
        // moment and not one from an earlier call.
        QLineEdit caixa;
        // createStandardContextMenu gives the menu to the caller; the unique_ptr deletes it when
        // the lambda returns.
        std::unique_ptr<QMenu> menu(caixa.createStandardContextMenu());
        QStringList t;
        // Separators have no text and are skipped; section keeps what comes before the tab, so
        // "&Undo\tCtrl+Z" becomes "&Undo".
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                t << a->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
        return t;
    };
    // Going 0, 1, 0 shows that the switch works in both directions, not only once away from the
    // startup language.
    idioma(0);
    // The joined list is streamed only on failure, showing which texts the menu actually held.
    EXPECT_TRUE(textos().contains(QStringLiteral("&Desfazer"))) << textos().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(textos().contains(QStringLiteral("Selecionar tudo")));
    idioma(1);
    EXPECT_TRUE(textos().contains(QStringLiteral("&Undo"))) << textos().join(QLatin1Char(' ')).toStdString();
    idioma(0);
    EXPECT_TRUE(textos().contains(QStringLiteral("&Desfazer")));
    // Once the dictionary goes, so do Qt's Portuguese texts.
    delete pDataModule;
    // Clearing the global keeps later code from reaching the deleted module through it.
    pDataModule = nullptr;
    // This holds only if destroying the module takes away the Qt translator it installed, leaving
    // Qt's built-in English.
    EXPECT_TRUE(textos().contains(QStringLiteral("&Undo")));
}

TEST_F(TraducaoTest, AFailingDatabaseIsDescribedInTheLanguageAndNamesWhere)
{
    // The messages name paths with native separators, so the expected texts are built the same
    // way.
    const QString pasta = dir.path() + QStringLiteral("/base");
    const QString arquivo = QDir::toNativeSeparators(pasta + QStringLiteral("/Kelvano.sqlite3"));
    struct Caso
    {
        int codigo;
        QString portugues, ingles;
    };
    // Corrupt and NotADatabase share one message that names the file, while DiskFull names the
    // folder. KeyViolation has no entry, so the engine's own text comes back in both languages.
    const Caso casos[] = {
        {DbiErr::Corrupt, QStringLiteral("O arquivo da base de dados está danificado ou não é uma base de dados do Kelvano:\n") + arquivo,
         QStringLiteral("The database file is damaged or is not a Kelvano database:\n") + arquivo},
        {DbiErr::NotADatabase, QStringLiteral("O arquivo da base de dados está danificado ou não é uma base de dados do Kelvano:\n") + arquivo,
         QStringLiteral("The database file is damaged or is not a Kelvano database:\n") + arquivo},
        {DbiErr::DiskFull, QStringLiteral("Não há espaço livre no disco da base de dados:\n") + QDir::toNativeSeparators(pasta),
         QStringLiteral("There is no free space on the disk of the database:\n") + QDir::toNativeSeparators(pasta)},
        {DbiErr::KeyViolation, QStringLiteral("Key violation."), QStringLiteral("Key violation.")},
    };
    // A separate dictionary, not the module's, shows that DescreveFalhaDaBase translates only
    // through the dictionary it is passed.
    TIvDictionary d(QStringLiteral("kelvano"));
    for (const Caso& c : casos) {
        // Every error carries the engine text "Key violation.", but only the KeyViolation case
        // shows it; the other codes replace it.
        const EDBEngineError e(c.codigo, QStringLiteral("Key violation."));
        d.SetActiveLanguage(0);
        EXPECT_EQ(DescreveFalhaDaBase(e, pasta, d), c.portugues);
        d.SetActiveLanguage(1);
        EXPECT_EQ(DescreveFalhaDaBase(e, pasta, d), c.ingles);
    }
    // A folder that is not there, or holds no database.
    const EDBEngineError naoAbre(DbiErr::CannotOpen, QStringLiteral("x"));
    // For CannotOpen the text depends on the folder: a missing folder, an empty folder, and a
    // folder whose file does not open each get their own message.
    d.SetActiveLanguage(1);
    EXPECT_EQ(DescreveFalhaDaBase(naoAbre, dir.path() + QStringLiteral("/sumiu"), d),
              QStringLiteral("The database folder does not exist:\n") + QDir::toNativeSeparators(dir.path() + QStringLiteral("/sumiu")));
    const QString vazia = dir.path() + QStringLiteral("/vazia");
    // mkpath creates the folder, so this case differs from the missing one above only in that the
    // folder exists.
    ASSERT_TRUE(QDir().mkpath(vazia));
    EXPECT_EQ(DescreveFalhaDaBase(naoAbre, vazia, d), QStringLiteral("There is no database in the folder:\n") + QDir::toNativeSeparators(vazia));
    // Unlike the two messages before it, this one names the database file rather than the folder.
    EXPECT_EQ(DescreveFalhaDaBase(naoAbre, pasta, d), QStringLiteral("The database file could not be opened:\n") + arquivo);
}

TEST_F(TraducaoTest, TraduzLooksTheExactTextUp)
{
    struct Caso
    {
        const char* texto;
        const char* ingles; // what English gives; Portuguese always gives the text itself
    };
    // Keys must match exactly. "Tabela : " with one blank maps to "Table  : " with two, while
    // "Tabela :" without the trailing blank has no entry and comes back as typed.
    const Caso casos[] = {
        {"Sim", "Yes"},
        {"Versão", "Version"},
        // Line breaks are part of the key: with them and without them are different texts.
        {"Erro ao criar exame!\n\n", "Error creating exam!\n\n"},
        {"Erro ao criar exame!", "Erro ao criar exame!"},
        // Blanks too.
        {"Tabela : ", "Table  : "},
        {"Tabela  : ", "Table   : "},
        {"Tabela :", "Tabela :"},
        {"sim", "sim"}, // case counts
        // Texts without an entry come back unchanged.
        {"Texto que o dicionário não tem", "Texto que o dicionário não tem"},
        {"", ""},
    };
    // Returning to 0 after 1 shows that Portuguese lookups are not left holding the English
    // results.
    for (int language : {0, 1, 0}) {
        idioma(language);
        // ActiveLanguage reads back the value SetActiveLanguage stored.
        EXPECT_EQ(pDataModule->pIvDictionary->ActiveLanguage(), language);
        for (const Caso& c : casos) {
            const QString texto = QString::fromUtf8(c.texto);
            // The trace tags each failure with its language and text, since one EXPECT serves
            // every case.
            SCOPED_TRACE(testing::Message() << "language " << language << ": " << c.texto);
            // Portuguese is the language of the keys, so its expected result is the key itself.
            EXPECT_EQ(Traduz(texto), language == 1 ? QString::fromUtf8(c.ingles) : texto);
        }
    }
}

TEST_F(TraducaoTest, AnyLanguageButEnglishIsPortuguese)
{
    // No dictionary exists for 7; reading back 0 shows the value is stored as Portuguese, and
    // Traduz then passes texts through.
    idioma(7);
    EXPECT_EQ(pDataModule->pIvDictionary->ActiveLanguage(), 0);
    EXPECT_EQ(Traduz(QStringLiteral("Sim")), QStringLiteral("Sim"));
}

// The handlers read the field they are given; here that field belongs to a plain table over the
// same stored table, in insert state and never posted, so no rule of the data module runs.
using GetText = void (TpDataModule::*)(TField*, QString&, bool);

// One display case: a name for the trace, the handler to call through a member pointer, the table
// and field to read, the stored value, and the text expected in each language.
struct Exibicao
{
    const char* handler;
    // Called with ->* on pDataModule, so the handler runs as the module's own method but on the
    // field it is handed.
    GetText getText;
    const char* table;
    const char* field;
    // A QVariant lets a case store a string, a number, a bool or, when default-constructed, null.
    QVariant stored;
    const char* portugues;
    // An empty expected text means the handler must write an empty string over whatever the caller
    // passed in.
    const char* ingles;
};

TEST_F(TraducaoTest, StoredWordsOfEitherLanguageShowInTheCurrentOne)
{
    const QVariant nulo;
    const Exibicao casos[] = {
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "Ambos", "Ambos", "Both"},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "Both", "Ambos", "Both"},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "Male", "Masculino", "Male"},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "Masculino", "Masculino", "Male"},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "Female", "Feminino", "Female"},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "F", "Feminino", "Female"},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "ambos", "", ""},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", "X", "", ""},
        {"Sexo", &TpDataModule::pTableFormulasSexoGetText, "FormulasG.DB", "Sexo", nulo, "", ""},
        {"Individuo (composição)", &TpDataModule::pTableComposicoesIndividuoGetText, "Composicoes.DB", "Individuo", nulo, "", ""},
        {"Individuo (composição)", &TpDataModule::pTableComposicoesIndividuoGetText, "Composicoes.DB", "Individuo",
         "Sedentary", "Sedentário", "Sedentary"},
        {"Individuo (composição)", &TpDataModule::pTableComposicoesIndividuoGetText, "Composicoes.DB", "Individuo",
         "Sedentário", "Sedentário", "Sedentary"},
        {"Individuo (composição)", &TpDataModule::pTableComposicoesIndividuoGetText, "Composicoes.DB", "Individuo", "Active",
         "Ativo", "Active"},
        {"Individuo (composição)", &TpDataModule::pTableComposicoesIndividuoGetText, "Composicoes.DB", "Individuo", "Athlete",
         "Atleta", "Athlete"},
        {"Individuo (composição)", &TpDataModule::pTableComposicoesIndividuoGetText, "Composicoes.DB", "Individuo", "Todos",
         "Atleta", "Athlete"},
        {"Individuo (fórmula)", &TpDataModule::pTableFormulasIndividuoGetText, "FormulasG.DB", "Individuo", "All", "Todos", "All"},
        {"Individuo (fórmula)", &TpDataModule::pTableFormulasIndividuoGetText, "FormulasG.DB", "Individuo", "Todos", "Todos", "All"},
        {"Individuo (fórmula)", &TpDataModule::pTableFormulasIndividuoGetText, "FormulasG.DB", "Individuo", "Ativo", "Ativo",
         "Active"},
        {"Individuo (fórmula)", &TpDataModule::pTableFormulasIndividuoGetText, "FormulasG.DB", "Individuo", "Sedentary",
         "Sedentário", "Sedentary"},
        {"Individuo (fórmula)", &TpDataModule::pTableFormulasIndividuoGetText, "FormulasG.DB", "Individuo", "Atleta", "Atleta",
         "Athlete"},
        {"Individuo (fórmula)", &TpDataModule::pTableFormulasIndividuoGetText, "FormulasG.DB", "Individuo", nulo, "Atleta",
         "Athlete"},
        {"Tipo", &TpDataModule::pTableVariaveisTipoGetText, "VariaveisG.DB", "Tipo", 1, "Sim", "Yes"},
        {"Tipo", &TpDataModule::pTableVariaveisTipoGetText, "VariaveisG.DB", "Tipo", 0, "Não", "No"},
        {"Tipo", &TpDataModule::pTableVariaveisTipoGetText, "VariaveisG.DB", "Tipo", 2, "Não", "No"},
        {"Tipo", &TpDataModule::pTableVariaveisTipoGetText, "VariaveisG.DB", "Tipo", nulo, "Não", "No"},
        {"Nome", &TpDataModule::pTableSomatotipoNomeGetText, "Somatotipo.db", "Nome", "Peso", "Peso", "Weight"},
        {"Nome", &TpDataModule::pTableSomatotipoNomeGetText, "Somatotipo.db", "Nome", "Dobra sem entrada", "Dobra sem entrada",
         "Dobra sem entrada"},
        {"Nome", &TpDataModule::pTableSomatotipoNomeGetText, "Somatotipo.db", "Nome", nulo, "", ""},
        {"Defeito", &TpDataModule::pTableVisualDefeito1G1GetText, "PostKelvanu.DB", "Defeito7G3", nulo, "não usada", "not used"},
        {"Defeito", &TpDataModule::pTableVisualDefeito1G1GetText, "PostKelvanu.DB", "Defeito7G3", "", "não usada", "not used"},
        {"Defeito", &TpDataModule::pTableVisualDefeito1G1GetText, "PostKelvanu.DB", "Defeito7G3", "  ", "não usada", "not used"},
        {"Defeito", &TpDataModule::pTableVisualDefeito1G1GetText, "PostKelvanu.DB", "Defeito7G3", "Escoliose", "Escoliose",
         "Escoliose"},
        {"Ativa", &TpDataModule::pTableArticulacoesAtivaGetText, "Articulacoes.DB", "Ativa", true, "", ""},
        {"Ativa", &TpDataModule::pTableArticulacoesAtivaGetText, "Articulacoes.DB", "Ativa", false, "", ""},
    };
    for (const Exibicao& c : casos) {
        // A new table per case over the same stored table keeps the data module's own tables, and
        // their rules, out of the way.
        TTable t;
        t.SetDatabase(pDataModule->pDatabaseKelvano);
        t.SetTableName(QString::fromLatin1(c.table));
        t.Open();
        // Insert gives a record buffer that holds the value without posting it; the Cancel below
        // discards it.
        t.Insert();
        TField* f = t.FieldByName(QString::fromLatin1(c.field));
        f->SetValue(c.stored);
        // English first, then Portuguese, on the same stored value shows that the handler reads
        // the current language at each call.
        for (int language : {1, 0}) {
            idioma(language);
            SCOPED_TRACE(testing::Message() << c.handler << " '" << c.stored.toString().toStdString() << "' language "
                                            << language);
            // Both values of the display flag must give the same text, so the handlers make no
            // distinction between display and edit.
            for (bool displayText : {true, false}) {
                // The "sobra" prefill makes a handler that leaves the text untouched fail the
                // cases that expect an empty string.
                QString text = QStringLiteral("sobra");
                (pDataModule->*c.getText)(f, text, displayText);
                EXPECT_EQ(text, QString::fromUtf8(language == 1 ? c.ingles : c.portugues));
            }
        }
        // Cancel drops the inserted record, so nothing from this case reaches the stored table.
        t.Cancel();
    }
}

TEST_F(TraducaoTest, OnlyTheWordOfTheCurrentLanguageTypedIntoTipoMeansYes)
{
    struct Caso
    {
        int language;
        const char* typed;
        int stored;
    };
    // Only the exact word of the current language stores 1. The other language's word, "yes" in
    // lower case, "Sim " with a blank, and an empty text all store 0.
    const Caso casos[] = {
        {1, "Yes", 1}, {1, "Sim", 0}, {1, "yes", 0}, {1, "No", 0},  {1, "", 0},
        {0, "Sim", 1}, {0, "Yes", 0}, {0, "Não", 0}, {0, "Sim ", 0},
    };
    TTable t;
    t.SetDatabase(pDataModule->pDatabaseKelvano);
    t.SetTableName(QStringLiteral("VariaveisG.DB"));
    t.Open();
    t.Insert();
    TField* tipo = t.FieldByName(QStringLiteral("Tipo"));
    for (const Caso& c : casos) {
        idioma(c.language);
        // Setting 5 first means a 0 can only come from the handler, and a SetText that writes
        // nothing fails with 5.
        tipo->SetValue(5);
        pDataModule->pTableVariaveisTipoSetText(tipo, QString::fromUtf8(c.typed));
        EXPECT_EQ(tipo->Value().toInt(), c.stored) << c.typed << " in language " << c.language;
    }
    t.Cancel();
}

TEST_F(TraducaoTest, TheHandlersAreAttachedToTheDataModulesFields)
{
    // AbreTabelas does not open the joints table, so the next line opens it before its field can
    // be looked up.
    pDataModule->AbreTabelas();
    // The joints are opened by the module that uses them.
    pDataModule->pTableArticulacoes->Open();
    const std::pair<TTable*, const char*> ligados[] = {
        {pDataModule->pTableFormulas, "Sexo"},        {pDataModule->pTableFormulas, "Individuo"},
        {pDataModule->pTableComposicoes, "Individuo"}, {pDataModule->pTableVariaveis, "Tipo"},
        {pDataModule->pTableSomatotipo, "Nome"},       {pDataModule->pTableArticulacoes, "Ativa"},
    };
    for (const auto& [table, field] : ligados)
        EXPECT_TRUE(bool(table->FieldByName(QString::fromLatin1(field))->OnGetText)) << field;
    // Among these fields, only Tipo is also checked for an OnSetText handler.
    EXPECT_TRUE(bool(pDataModule->pTableVariaveis->FieldByName(QStringLiteral("Tipo"))->OnSetText));
    int defeitos = 0;
    // Each Defeito field of the visual table must carry a handler; the count of 64 catches fields
    // added to or dropped from the table.
    for (TField* f : pDataModule->pTableVisual->Fields())
        if (f->FieldName().startsWith(QLatin1String("Defeito"))) {
            ++defeitos;
            EXPECT_TRUE(bool(f->OnGetText)) << f->FieldName().toStdString();
        }
    EXPECT_EQ(defeitos, 64);

    // Through the data module's own field: the built-in parameters' Tipo shows a word of the
    // current language, and reopening the table keeps the handler.
    TTable* v = pDataModule->pTableVariaveis;
    // DisplayText needs a stored row to have a value; the built-in parameters provide it.
    ASSERT_FALSE(v->IsEmpty());
    TField* tipo = v->FieldByName(QStringLiteral("Tipo"));
    idioma(1);
    const QString ingles = tipo->DisplayText();
    EXPECT_TRUE(ingles == QLatin1String("Yes") || ingles == QLatin1String("No")) << ingles.toStdString();
    // The field is fetched anew after reopening, so the Portuguese word below can only appear if
    // the handler is still attached.
    v->Close();
    v->Open();
    idioma(0);
    const QString portugues = v->FieldByName(QStringLiteral("Tipo"))->DisplayText();
    // The same row is read in both languages, so the English word decides the Portuguese one: Yes
    // becomes Sim and No becomes Não.
    EXPECT_EQ(portugues, ingles == QLatin1String("Yes") ? QStringLiteral("Sim") : QStringLiteral("Não"));
}

TEST_F(TraducaoTest, EveryChangeOfLanguageTakesTheSeparatorFromTheSystemLocale)
{
    // Read once before the loop; every change of language must restore this character.
    const QChar sistema = QLocale::system().decimalPoint().at(0);
    for (int language : {1, 0, 1}) {
        // Setting '#' before each change makes the expectation pass only if SetActiveLanguage
        // rewrites the separator itself.
        FormatSettings::Current().DecimalSeparator = QLatin1Char('#');
        idioma(language);
        EXPECT_EQ(FormatSettings::Current().DecimalSeparator, sistema) << "language " << language;
    }
}

// A system locale that writes "1,5": English texts do not bring the English separator. The
// system locale is read when the application starts, so this runs in a fresh copy of the test
// program started with a Portuguese locale.
TEST_F(TraducaoTest, EnglishTextsKeepAPortugueseSystemLocalesComma)
{
    // The threadsafe style runs the death test in a freshly executed copy of the test binary,
    // which then reads LC_ALL as it starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set in the parent before EXPECT_EXIT so the child process inherits it.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    // The child exits with 0 only if the system separator is a comma, stays a comma after
    // switching to English, Traduz gives English, and FloatToStr and StrToFloat both use the
    // comma.
    EXPECT_EXIT(
        {
            const bool portugues = QLocale::system().decimalPoint() == QLatin1String(",");
            FormatSettings::Current().DecimalSeparator = QLatin1Char('.');
            idioma(1);
            const bool ok = portugues && FormatSettings::Current().DecimalSeparator == QLatin1Char(',') &&
                Traduz(QStringLiteral("Sim")) == QLatin1String("Yes") && FloatToStr(1.5) == QLatin1String("1,5") &&
                StrToFloat(QStringLiteral("2,25")) == 2.25;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Unset so that child processes started by later tests do not inherit the Portuguese locale.
    qunsetenv("LC_ALL");
}

} // namespace
