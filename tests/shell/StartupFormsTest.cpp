// The small forms of the start-up and the Help menu: the first-run question, the splash, the
// progress bar and the about box, and the change of language re-translating open forms; then a
// new user's first two starts answered in English, up to a main window in English.
#include "DataModuleKelvanu.h"
#include "FrmBarraDeProgresso.h"
#include "FrmPrimeiraExecucao.h"
#include "MessageRecorder.h"
#include "Registry.h"
#include "TempDir.h"
#include "frmSobreKelvanu.h"
#include "frmSplashKelvanu.h"
#include "main.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A data module on an empty folder, as the start-up creates it.
class ComModulo : public ::testing::Test
{
protected:
    // SetUp creates an empty "base" folder inside the temporary directory and points the
    // iNUSKKELVANO alias at it first, and only then builds the data module. That module becomes
    // the global pDataModule that idioma and the tests read. Building it before the alias is set
    // would leave it on whatever folder the alias named before.
    void SetUp() override
    {
        const QString folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        pDataModule = new TpDataModule();
    }
    // Teardown runs in the reverse order of SetUp. The module is deleted and the global pointer
    // set to null, so nothing later reaches a freed module, and only then is the alias reset to an
    // empty QString.
    void TearDown() override
    {
        delete pDataModule;
        pDataModule = nullptr;
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }
    // Switches the active language of the global module's dictionary; it is static because it
    // touches no fixture member. Tests that call it finish with idioma(0), so the next test starts
    // in the same language as this one did.
    static void idioma(int language) { pDataModule->pIvDictionary->SetActiveLanguage(language); }

    // The folder lives as long as the fixture, so the alias set in SetUp stays valid until
    // TearDown resets it.
    TempDir dir;
};

// ---------------------------------------------------------------------------------------------
// First-run form

TEST(PrimeiraExecucaoForm, AsksInBothLanguagesAndStaysSoWhateverTheLanguage)
{
    // A form built with no arguments starts with Portuguese ticked, so Idioma() reads 0 until
    // English is chosen.
    TpFrmPrimeiraExecucao form;
    EXPECT_EQ(form.objectName(), QStringLiteral("pFrmPrimeiraExecucao"));
    EXPECT_EQ(form.size(), QSize(343, 211));
    EXPECT_TRUE(form.pRadioButtonPortugues()->isChecked());
    EXPECT_FALSE(form.pRadioButtonIngles()->isChecked());
    EXPECT_EQ(form.Idioma(), 0);

    // Gathers the six visible texts in a fixed order: window title, memo, group box title, the two
    // radio labels and the OK button. The group box is found by type alone, so the first QGroupBox
    // child counts.
    auto textos = [&form] {
        return QStringList{form.windowTitle(), form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
                           form.findChild<QGroupBox*>()->title(), form.pRadioButtonPortugues()->text(),
                           form.pRadioButtonIngles()->text(), form.findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->text()};
    };
    // Each text carries both languages, so the form reads the same whichever language is later
    // chosen.
    const QStringList esperados = {
        QStringLiteral("Primeira Vez / First Time"),
        QStringLiteral("Você está executando o Kelvanu pela primeira vez.\nEscolha o idioma padrão.\n\n"
                       "You are executing Kelvanu for the first time.\nChoose default language."),
        QStringLiteral("Idioma / Language"),
        QStringLiteral("Português"),
        QStringLiteral("English"),
        QStringLiteral("&Ok"),
    };
    EXPECT_EQ(textos(), esperados);

    // The form has no translator: an English dictionary (backup and reparo ask the same
    // question while another program runs in English) leaves it as it is.
    QTranslator ingles;
    // installTranslator only posts a LanguageChange event. sendPostedEvents delivers it now,
    // without an event loop, so any retranslation the form did would already show in the second
    // comparison.
    ASSERT_TRUE(ingles.load(QStringLiteral(":/translations/kelvano_en.qm")));
    QCoreApplication::installTranslator(&ingles);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(textos(), esperados);
    // The translator is a local object, so it must leave the application before it is destroyed.
    // Otherwise later tests would find English installed.
    QCoreApplication::removeTranslator(&ingles);
}

TEST(PrimeiraExecucaoForm, AClickInTheTextGivesTheFocusToOk)
{
    TpFrmPrimeiraExecucao form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("pBotaoOk"));
    // Focus is first put on the English radio button, so the check below proves the click moved
    // focus to OK rather than finding it there already.
    form.pRadioButtonIngles()->setFocus();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_TRUE(memo->isReadOnly());
    // The expected memo text holds exactly four line breaks: one in each language's paragraph and
    // two between them.
    EXPECT_EQ(memo->toPlainText().count(QLatin1Char('\n')), 4); // never typed into
    // Closing the form asks for confirmation; the recorder answers Yes, so close() completes
    // without showing a real box.
    MessageRecorder messages({mrYes});
    form.close();
}

TEST(PrimeiraExecucaoForm, TheAnswerChosenInTheFormIsStoredAndAskedOnlyOnce)
{
    // A new user's settings store; the question is answered by choosing English in the form.
    const QString raiz = QStringLiteral("Software\\Dornvell\\iNUSKKelvanoFormTeste");
    MessageRecorder messages;
    // Only the first-run form is answered: English is ticked and mrOk returned without clicking
    // OK. So no confirmation box follows, and exactly one message is recorded.
    messages.answer([](const MessageRecord& r) {
        auto* form = qobject_cast<TpFrmPrimeiraExecucao*>(r.dialog);
        if (!form)
            return int(mrCancel);
        form->pRadioButtonIngles()->setChecked(true);
        return int(mrOk);
    });
    EXPECT_EQ(LeIdiomaDaExecucao(raiz), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().dialogName, QStringLiteral("pFrmPrimeiraExecucao"));
    // The global form pointer is back to null after LeIdiomaDaExecucao has read the answer from
    // it.
    EXPECT_EQ(pFrmPrimeiraExecucao, nullptr); // freed once read
    // Cleared so that the count of 0 below shows the second call asked nothing, rather than
    // counting the first question again.
    messages.clear();
    EXPECT_EQ(LeIdiomaDaExecucao(raiz), 1);
    EXPECT_EQ(messages.count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Splash and progress bar

TEST(SplashForm, ShowsThePictureOfTheProgramAndHidesTheConversionNotice)
{
    TpFrmSplashKelvanu splash;
    EXPECT_EQ(splash.size(), QSize(626, 482));
    // CarregaImagem reports success: true for the embedded picture, false for a resource path that
    // does not exist.
    EXPECT_TRUE(splash.CarregaImagem(QStringLiteral(":/resources/SPLASH.jpg")));
    EXPECT_FALSE(splash.pJPEGImage()->pixmap().isNull());
    EXPECT_FALSE(splash.CarregaImagem(QStringLiteral(":/resources/nao-existe.jpg")));
    // The splash is shown first: isVisible() can only be true for a shown window, so the hidden
    // label check means something.
    splash.show();
    // Before any conversion is announced, the label already holds the Portuguese text naming
    // Variaveis.DB, but it stays hidden.
    EXPECT_FALSE(splash.pLabelConversao()->isVisible());
    EXPECT_EQ(splash.pLabelConversao()->text(), QStringLiteral("Convertendo tabela \"Variaveis.DB\" ..."));
}

TEST(ProgressoForm, CountsFromZeroToAHundred)
{
    // A fresh bar spans 0 to 100 and starts at 0; SetPosicao sets the value directly, with no
    // scaling.
    TpFrmBarraDeProgresso barra;
    EXPECT_EQ(barra.size(), QSize(163, 19));
    QProgressBar* p = barra.pProgressBar();
    EXPECT_EQ(p->minimum(), 0);
    EXPECT_EQ(p->maximum(), 100);
    EXPECT_EQ(p->value(), 0);
    barra.SetPosicao(40);
    EXPECT_EQ(p->value(), 40);
}

TEST(Figuras, EveryPictureOfTheProgramIsEmbedded)
{
    for (const char* nome : {"SPLASH.jpg", "IMAGEM_FUNDO.jpg", "TICKATIVO.png", "TICKINATIVO.png", "ENDO.png", "MESO.png",
                             "ECTO.png", "LOGO.png", "SINAL.png"}) {
        // A null QImage means the resource is absent or cannot be decoded; the failing name is
        // streamed with the expectation.
        const QImage img(QStringLiteral(":/resources/") + QLatin1String(nome));
        EXPECT_FALSE(img.isNull()) << nome;
    }
}

// While a table is brought up to date the splash says which one, in the language of the day.
TEST_F(ComModulo, TheConversionNoticeNamesTheTableBeingConverted)
{
    // The splash is shown so the label's visibility can be checked. Both table names are tried in
    // each language, so the text follows both the argument and the active language. The hide call
    // receives the same name and must hide the label whatever it carries.
    TpFrmSplashKelvanu splash;
    splash.show();
    for (int language : {0, 1}) {
        idioma(language);
        SCOPED_TRACE(language);
        for (const char* tabela : {"ProtocolosTE.DB", "VariaveisG.DB"}) {
            splash.MostraConversao(true, QString::fromLatin1(tabela));
            EXPECT_TRUE(splash.pLabelConversao()->isVisible());
            EXPECT_EQ(splash.pLabelConversao()->text(),
                      (language == 0 ? QStringLiteral("Convertendo tabela \"%1\" ...") : QStringLiteral("Converting table \"%1\" ..."))
                          .arg(QString::fromLatin1(tabela)));
            splash.MostraConversao(false, QString::fromLatin1(tabela));
            EXPECT_FALSE(splash.pLabelConversao()->isVisible());
        }
    }
    // Back to Portuguese for the tests that follow, since the global module outlives this test's
    // loop.
    idioma(0);
}

// ---------------------------------------------------------------------------------------------
// About box

TEST_F(ComModulo, AboutBoxShowsTheVersionInTheCurrentLanguage)
{
    // A non-empty version makes sure the label comparison below checks more than the translated
    // prefix.
    ASSERT_FALSE(pDataModule->Versao.isEmpty());
    for (int language : {0, 1}) {
        idioma(language);
        // A new box is built in each pass, so its texts come from construction under the language
        // just made active.
        TpFrmSobreKelvanu sobre;
        EXPECT_EQ(sobre.objectName(), QStringLiteral("pFrmSobreKelvanu"));
        EXPECT_EQ(sobre.pLabelVersao()->text(),
                  (language == 0 ? QStringLiteral("Versão ") : QStringLiteral("Version ")) + pDataModule->Versao);
        EXPECT_EQ(sobre.windowTitle(), language == 0 ? QStringLiteral("Sobre o Kelvanu") : QStringLiteral("About Kelvanu"));
    }
    idioma(0);
}

TEST_F(ComModulo, AboutBoxSignSitsCentredOnItsNoticeAndOkClosesWithOne)
{
    TpFrmSobreKelvanu sobre;
    EXPECT_EQ(sobre.size(), QSize(377, 228));
    auto* sinal = sobre.findChild<QLabel*>(QStringLiteral("pImagemSinal"));
    auto* aviso = sobre.findChild<QLabel*>(QStringLiteral("pLabelAviso"));
    ASSERT_TRUE(sinal && aviso);
    ASSERT_FALSE(sinal->pixmap().isNull());
    // The sign label is sized to its picture in device-independent pixels, so a high-DPI pixmap
    // does not stretch it.
    EXPECT_EQ(sinal->size(), sinal->pixmap().deviceIndependentSize().toSize());
    // The sign is centred vertically on the notice, using integer division. Example: notice at y
    // 100, 40 high, and a 16-high sign: 100 + (40 - 16) / 2 = 112.
    EXPECT_EQ(sinal->y(), aviso->y() + (aviso->height() - sinal->height()) / 2);
    EXPECT_FALSE(sobre.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    sobre.show();
    // OK hides the box and leaves result 1.
    sobre.OKButton()->click();
    EXPECT_FALSE(sobre.isVisible());
    EXPECT_EQ(sobre.result(), 1);
}

// ---------------------------------------------------------------------------------------------
// Change of language

TEST_F(ComModulo, ChangingTheLanguageReTranslatesEveryOpenFormAtOnce)
{
    // Both forms stay open through four switches (1, 0, 1, 0), so each direction of the change is
    // checked twice on the same widgets.
    TpFrmSobreKelvanu sobre;
    TpFrmSplashKelvanu splash;
    sobre.show();
    splash.show();
    auto* descricao = splash.findChild<QLabel*>(QStringLiteral("pLabelDescricao"));
    auto* ok = sobre.OKButton();
    struct Estado
    {
        const char* titulo;
        const char* versao;
        const char* descricao;
        const char* conversao;
    };
    // The rows hold UTF-8 literals, turned into QString with fromUtf8 at each comparison. The
    // conversion text keeps the table name the splash starts with.
    const Estado pt{"Sobre o Kelvanu", "Versão ", "Avaliação Física Digital", "Convertendo tabela \"Variaveis.DB\" ..."};
    const Estado en{"About Kelvanu", "Version ", "Digital Physical Assessment", "Converting table \"Variaveis.DB\" ..."};
    for (int language : {1, 0, 1, 0}) {
        // No event loop runs in between: the texts are right when the call returns.
        idioma(language);
        const Estado& e = language == 1 ? en : pt;
        SCOPED_TRACE(testing::Message() << "language " << language);
        EXPECT_EQ(sobre.windowTitle(), QString::fromUtf8(e.titulo));
        EXPECT_EQ(sobre.pLabelVersao()->text(), QString::fromUtf8(e.versao) + pDataModule->Versao);
        // The OK text is the same in both languages.
        EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(descricao->text(), QString::fromUtf8(e.descricao));
        EXPECT_EQ(splash.pLabelConversao()->text(), QString::fromUtf8(e.conversao));
    }
}

// ---------------------------------------------------------------------------------------------
// A new user, twice

// Every text a form shows, by object and property.
QMap<QString, QString> textosDe(QWidget* w)
{
    // Collects six string properties from the widget and every descendant object, actions
    // included. Keys are objectName plus '.' plus the property. A property an object lacks yields
    // an invalid QVariant, and empty strings are skipped. Objects sharing a name collide: two
    // unnamed labels both map to ".text", and only the one found last stays.
    QMap<QString, QString> out;
    QList<QObject*> objs{w};
    objs += w->findChildren<QObject*>();
    for (QObject* o : objs) {
        for (const char* prop : {"windowTitle", "text", "title", "toolTip", "statusTip", "placeholderText"}) {
            // A child widget's window title is never shown, so it is collected only for top-level
            // windows.
            if (o->isWidgetType() && QByteArray(prop) == "windowTitle" && !static_cast<QWidget*>(o)->isWindow())
                continue;
            // An action's tool tip is its text unless set, so it follows the text.
            if (qobject_cast<QAction*>(o) && QByteArray(prop) == "toolTip")
                continue;
            const QVariant v = o->property(prop);
            if (v.typeId() == QMetaType::QString && !v.toString().isEmpty())
                out.insert(o->objectName() + QLatin1Char('.') + QLatin1String(prop), v.toString());
        }
    }
    return out;
}

// Two starts run on the same store root. The first answers the question with English; the second
// must read English back without asking. Both must build a main window whose every text is the
// English counterpart of the Portuguese one.
TEST_F(ComModulo, ANewUserAnsweringEnglishGetsTheMainWindowInEnglish)
{
    const QString raiz = QStringLiteral("Software\\Dornvell\\iNUSKKelvanoNovoUsuario");
    // English is ticked only when the message is the first-run form; every message gets mrOk.
    auto escolheIngles = [](const MessageRecord& r) {
        if (auto* form = qobject_cast<TpFrmPrimeiraExecucao*>(r.dialog))
            form->pRadioButtonIngles()->setChecked(true);
        return int(mrOk);
    };

    // The Portuguese texts of the main window, for comparison.
    QMap<QString, QString> portugues;
    {
        // Built while the dictionary is still in its starting language and destroyed at the end of
        // the block, so only its texts remain as the reference.
        TpFrmPrincipal pt;
        portugues = textosDe(&pt);
    }
    // Guards against comparing two empty maps: the reference must at least hold the main window's
    // title.
    ASSERT_TRUE(portugues.contains(QStringLiteral("pFrmPrincipal.windowTitle")));

    // Loaded apart from the program, so the expected English is worked out independently of the
    // dictionary under test.
    QTranslator dicionario;
    ASSERT_TRUE(dicionario.load(QStringLiteral(":/translations/kelvano_en.qm")));
    for (int execucao = 1; execucao <= 2; ++execucao) {
        SCOPED_TRACE(testing::Message() << "start " << execucao);
        MessageRecorder messages;
        messages.answer(escolheIngles);
        const int lingua = LeIdiomaDaExecucao(raiz);
        EXPECT_EQ(messages.count(), execucao == 1 ? 1 : 0); // asked on the first start only
        ASSERT_EQ(lingua, 1);
        idioma(lingua);
        EXPECT_EQ(pDataModule->pIvDictionary->ActiveLanguage(), 1);

        TpFrmPrincipal principal;
        const QMap<QString, QString> ingles = textosDe(&principal);
        // Translation must neither add nor drop a text: the same object and property pairs hold a
        // string in both languages.
        EXPECT_EQ(ingles.keys(), portugues.keys());
        for (auto it = portugues.cbegin(); it != portugues.cend(); ++it) {
            // The expected text is looked up in the TpFrmPrincipal context first, then in Kelvano,
            // and finally the source itself. Example: a label "Versão" missing from the first
            // context but held by the second is expected as its English entry there.
            const QByteArray fonte = it.value().toUtf8();
            QString esperado = dicionario.translate("TpFrmPrincipal", fonte.constData());
            if (esperado.isEmpty())
                esperado = dicionario.translate("Kelvano", fonte.constData());
            // A text the dictionary does not hold is not for translation (a name, a number).
            if (esperado.isEmpty())
                esperado = it.value();
            EXPECT_EQ(ingles.value(it.key()), esperado) << it.key().toStdString();
        }
        // The title is a translated entry whose English equals its source, so the equality below
        // still exercises translation.
        EXPECT_FALSE(dicionario.translate("TpFrmPrincipal", "iNUSK Kelvano").isEmpty());
        EXPECT_EQ(principal.windowTitle(), QStringLiteral("iNUSK Kelvano"));
        // And what the program builds at run time comes out in English too.
        EXPECT_EQ(Traduz(QStringLiteral("Versão")), QStringLiteral("Version"));
        // Each start leaves Portuguese active, so the second start begins like a freshly launched
        // program and the fixture ends as it began.
        idioma(0);
    }
}

} // namespace
