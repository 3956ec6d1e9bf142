// The print-limited edits: the fit test against the printed box, refusal of typing and pasting
// that would overflow it, Backspace and Delete always passing, the warning colour on entering,
// the no-printer page, and the data-aware edits writing only what fits.
#include "DBEditImp.h"
#include "DBMemoImp.h"
#include "EditImp.h"
#include "MemoImp.h"

#include "DataSource.h"
#include "Database.h"
#include "Table.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A one-line box narrow enough for a few words.
constexpr int kLargura = 120;
constexpr int kAltura = 11;

void configura(TEditLimitado* e)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(6);
    e->InterfaceImpressora()->AjustarFonte(f);
    e->InterfaceImpressora()->SetLargura(kLargura);
    e->InterfaceImpressora()->SetAltura(kAltura);
}

// The longest run of 'a's that fits the box of i.
QString maiorQueCabe(const TInterfaceImpressora* i)
{
    QString s;
    while (i->TextoDentroDoLimite(s + QLatin1Char('a')) && s.size() < 2000)
        s += QLatin1Char('a');
    return s;
}

void digita(QWidget* w, const QString& texto)
{
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class PrintEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No printer: the A4 page at 300 dpi, whatever the machine has.
        TInterfaceImpressora::DefinirFonteDeLargura([] { return 0.0; });
        janela = std::make_unique<QWidget>();
        new QVBoxLayout(janela.get());
    }
    void TearDown() override
    {
        janela.reset();
        TInterfaceImpressora::DefinirFonteDeLargura(nullptr);
    }
    template<typename T> T* cria()
    {
        auto* e = new T(janela.get());
        janela->layout()->addWidget(e);
        configura(e);
        e->OnLimiteTexto = [this](QObject*) { ++recusas; };
        return e;
    }
    // The plain print-limited memo or line edit, as its limit and its widget.
    std::pair<TEditLimitado*, QWidget*> criaLimitado(bool memo)
    {
        if (memo) {
            auto* m = cria<TMemoImp>();
            return {m, m};
        }
        auto* l = cria<TEditImp>();
        return {l, l};
    }
    void foca(QWidget* w)
    {
        if (!janela->isVisible()) {
            janela->show();
            QApplication::setActiveWindow(janela.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        }
        w->setFocus(Qt::TabFocusReason);
    }

    std::unique_ptr<QWidget> janela;
    int recusas = 0;
};

TEST_F(PrintEditsTest, FitTestAcceptsUpToTheBoxAndNotOneCharacterMore)
{
    TEditImp* e = cria<TEditImp>();
    const TInterfaceImpressora* i = e->InterfaceImpressora();
    const QString cabe = maiorQueCabe(i);
    ASSERT_GT(cabe.size(), 3);
    ASSERT_LT(cabe.size(), 2000);
    EXPECT_TRUE(i->TextoDentroDoLimite(cabe));
    EXPECT_FALSE(i->TextoDentroDoLimite(cabe + QLatin1Char('a')));
    // Two lines never fit a box one line high, however short.
    EXPECT_FALSE(i->TextoDentroDoLimite(QStringLiteral("a\na")));
    // The needed size is the same whatever the alignment.
    for (TAlignment a : {taLeftJustify, taCenter, taRightJustify}) {
        e->InterfaceImpressora()->AjustarAlinhamento(a);
        EXPECT_TRUE(i->TextoDentroDoLimite(cabe)) << a;
        EXPECT_FALSE(i->TextoDentroDoLimite(cabe + QLatin1Char('a'))) << a;
    }
}

// The fit measured apart from the fit test: the font and the box scaled by hand from the page
// width, and the longest run of 'a's whose advance in that font stays inside the box.
TEST_F(PrintEditsTest, TheBoxAndTheFontAreScaledToThePrintedPage)
{
    TEditImp* e = cria<TEditImp>();
    e->InterfaceImpressora()->SetLargura(480); // a long line, so that a font a little off shows
    const struct
    {
        double paginaEmPixels;
        double pontos;    // 6 points x ratio, rounded to whole points
        int larguraCaixa; // 480 page units x ratio, cut to whole pixels
        int alturaCaixa;  // 11 page units x ratio, cut
    } casos[] = {
        {0.0, 30, 2362, 54},         // no printer: A4 at 300 dpi, ratio 2480.3149606 / 504 = 4.921
        {2480.3149606, 30, 2362, 54},
        {4960.0, 59, 4723, 108},     // ratio 9.841
        {2474.0, 29, 2356, 53},      // ratio 4.909: 29.45 points round down
        {1000.0, 12, 952, 21},       // ratio 1.984
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.paginaEmPixels);
        const double pagina = c.paginaEmPixels;
        TInterfaceImpressora::DefinirFonteDeLargura([pagina] { return pagina; });
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPointSizeF(c.pontos);
        const QFontMetricsF medida(fonte, e);
        ASSERT_LE(medida.height(), c.alturaCaixa); // one line fits the box's height, two do not
        ASSERT_GT(2 * medida.height(), c.alturaCaixa);
        int esperado = 0;
        while (medida.horizontalAdvance(QString(esperado + 1, QLatin1Char('a'))) <= c.larguraCaixa)
            ++esperado;
        ASSERT_GT(esperado, 50);
        EXPECT_EQ(maiorQueCabe(e->InterfaceImpressora()).size(), esperado);
    }
}

TEST_F(PrintEditsTest, NoPrinterMeansTheA4PageAt300Dpi)
{
    TEditImp* e = cria<TEditImp>();
    const TInterfaceImpressora* i = e->InterfaceImpressora();
    const QString semImpressora = maiorQueCabe(i);
    TInterfaceImpressora::DefinirFonteDeLargura([] { return TInterfaceImpressora::LarguraPadraoDaPagina; });
    EXPECT_EQ(maiorQueCabe(i), semImpressora);
    // A printer with another page width scales font and box together: the same text fits to
    // within the rounding of the font size.
    TInterfaceImpressora::DefinirFonteDeLargura([] { return 4960.0; });
    EXPECT_NEAR(double(maiorQueCabe(i).size()), double(semImpressora.size()), semImpressora.size() * 0.15);
}

TEST_F(PrintEditsTest, TypingStopsAtTheLastCharacterThatFits)
{
    for (bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "TMemoImp" : "TEditImp");
        recusas = 0;
        auto [limite, w] = criaLimitado(memo);
        limite->AjustarFbInterfaceImpressoraAtiva(true);
        foca(w);
        const QString cabe = maiorQueCabe(limite->InterfaceImpressora());
        digita(w, cabe + QStringLiteral("aaa"));
        EXPECT_EQ(limite->PegarTexto(), cabe);
        EXPECT_EQ(recusas, 3);
        // Backspace and Delete are never refused.
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClick(w, Qt::Key_Home);
        QTest::keyClick(w, Qt::Key_Delete);
        EXPECT_EQ(limite->PegarTexto(), cabe.left(cabe.size() - 2));
        EXPECT_EQ(recusas, 3);
        if (memo) {
            // Enter is tested like a character: a second line does not fit.
            QTest::keyClick(w, Qt::Key_Return);
            EXPECT_EQ(limite->PegarTexto(), cabe.left(cabe.size() - 2));
            EXPECT_EQ(recusas, 4);
        }
    }
}

TEST_F(PrintEditsTest, TypingOverASelectionIsTestedOnTheResult)
{
    TEditImp* e = cria<TEditImp>();
    e->AjustarFbInterfaceImpressoraAtiva(true);
    foca(e);
    const QString cabe = maiorQueCabe(e->InterfaceImpressora());
    e->setText(cabe);
    e->setSelection(0, 3);
    digita(e, QStringLiteral("b"));
    EXPECT_EQ(e->text(), QStringLiteral("b") + cabe.mid(3));
    EXPECT_EQ(recusas, 0);
}

TEST_F(PrintEditsTest, PasteIsRefusedWhenTheResultWouldNotFit)
{
    for (bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "TMemoImp" : "TEditImp");
        recusas = 0;
        auto [limite, w] = criaLimitado(memo);
        limite->AjustarFbInterfaceImpressoraAtiva(true);
        foca(w);
        const QString cabe = maiorQueCabe(limite->InterfaceImpressora());
        QApplication::clipboard()->setText(cabe.left(cabe.size() - 1));
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(limite->PegarTexto(), cabe.left(cabe.size() - 1));
        EXPECT_EQ(recusas, 0);
        // Now the same again would overflow: nothing of it goes in.
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(limite->PegarTexto(), cabe.left(cabe.size() - 1));
        EXPECT_EQ(recusas, 1);
    }
}

TEST_F(PrintEditsTest, TextSetByTheProgramShowsTheWarningColourOnEntering)
{
    TEditImp* e = cria<TEditImp>();
    TEditImp* outro = cria<TEditImp>();
    e->AjustarFbInterfaceImpressoraAtiva(true);
    const QString cabe = maiorQueCabe(e->InterfaceImpressora());
    // AjustarTexto refuses what does not fit; setText (the program, the database) does not.
    e->AjustarTexto(cabe + QStringLiteral("aa"));
    EXPECT_EQ(e->text(), QString());
    EXPECT_EQ(recusas, 1);
    e->setText(cabe + QStringLiteral("aa"));
    EXPECT_TRUE(e->FbDentroDoLimite());
    foca(outro);
    foca(e);
    EXPECT_FALSE(e->FbDentroDoLimite());
    EXPECT_EQ(e->palette().color(QPalette::Base), e->CorLimite());
    // Still too long after one deletion: typing is refused, deleting is not.
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_FALSE(e->FbDentroDoLimite());
    digita(e, QStringLiteral("a"));
    EXPECT_EQ(e->text(), cabe + QStringLiteral("a"));
    EXPECT_EQ(recusas, 2);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_TRUE(e->FbDentroDoLimite());
    EXPECT_EQ(e->palette().color(QPalette::Base), e->Color());
}

TEST_F(PrintEditsTest, WithoutTheLimitTheEditsTakeAnything)
{
    TEditImp* e = cria<TEditImp>();
    foca(e);
    const QString longo(300, QLatin1Char('a'));
    digita(e, longo);
    EXPECT_EQ(e->text(), longo);
    e->AjustarTexto(longo + longo);
    EXPECT_EQ(e->text(), longo + longo);
    EXPECT_EQ(recusas, 0);
    // Switching the limit on with a text that does not fit shows the warning at once.
    e->AjustarFbInterfaceImpressoraAtiva(true);
    EXPECT_FALSE(e->FbDentroDoLimite());
    EXPECT_EQ(e->palette().color(QPalette::Base), e->CorLimite());
}

// --- the data-aware edits ------------------------------------------------------------------

class PrintDBEditsTest : public PrintEditsTest
{
protected:
    void SetUp() override
    {
        PrintEditsTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        TDatabase::CreateDatabaseFile(pasta.path());
        db = std::make_unique<TDatabase>();
        db->SetDirectory(pasta.path());
        db->Open();
        TTableDef def;
        def.TableName = QStringLiteral("Notas");
        def.Fields = {TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A200")),
                      TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("M")),
                      TFieldDef::Make(QStringLiteral("Idade"), QStringLiteral("I"))};
        db->CreateTable(def);
        tabela = std::make_unique<TTable>();
        tabela->SetDatabase(db.get());
        tabela->SetTableName(def.TableName);
        tabela->Open();
        tabela->Append();
        tabela->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("x"));
        tabela->Post();
        fonte = std::make_unique<TDataSource>();
        fonte->SetDataSet(tabela.get());
    }
    void TearDown() override
    {
        janela.reset();
        fonte.reset();
        tabela.reset();
        db->Close();
        db.reset();
        PrintEditsTest::TearDown();
    }
    QTemporaryDir pasta;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> tabela;
    std::unique_ptr<TDataSource> fonte;
};

TEST_F(PrintDBEditsTest, DataAwareEditsRefuseOverflowAndWriteWhatFits)
{
    auto* nome = cria<TDBEditImp>();
    auto* texto = cria<TDBMemoImp>();
    nome->SetDataSource(fonte.get());
    nome->SetDataField(QStringLiteral("Nome"));
    texto->SetDataSource(fonte.get());
    texto->SetDataField(QStringLiteral("Texto"));
    nome->AjustarFbInterfaceImpressoraAtiva(true);
    texto->AjustarFbInterfaceImpressoraAtiva(true);
    const QString cabe = maiorQueCabe(nome->InterfaceImpressora());

    foca(nome);
    nome->selectAll();
    digita(nome, cabe + QStringLiteral("aa"));
    EXPECT_EQ(nome->text(), cabe);
    EXPECT_EQ(recusas, 2);
    foca(texto);
    digita(texto, cabe + QStringLiteral("a"));
    EXPECT_EQ(texto->toPlainText(), cabe);
    EXPECT_EQ(recusas, 3);
    tabela->Post();
    EXPECT_EQ(tabela->FieldByName(QStringLiteral("Nome"))->AsString(), cabe);
    EXPECT_EQ(tabela->FieldByName(QStringLiteral("Texto"))->AsString(), cabe);

    // A stored value longer than the box shows the warning when the edit is entered.
    tabela->Edit();
    tabela->FieldByName(QStringLiteral("Nome"))->SetAsString(cabe + cabe);
    tabela->Post();
    EXPECT_TRUE(nome->FbDentroDoLimite());
    foca(nome);
    EXPECT_FALSE(nome->FbDentroDoLimite());
}

// The printed box's limit does not stand in for the field's own check: a number field's edit
// refuses a paste with a letter in it, as it refuses the letter typed.
TEST_F(PrintDBEditsTest, ANumberFieldsEditChecksAPasteAsTypingIs)
{
    auto* idade = cria<TDBEditImp>();
    idade->SetDataSource(fonte.get());
    idade->SetDataField(QStringLiteral("Idade"));
    idade->AjustarFbInterfaceImpressoraAtiva(true);
    foca(idade);
    const struct
    {
        const char* colado;
        const char* fica;
    } casos[] = {{"4a", ""}, {"x", ""}, {"42", "42"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colado);
        idade->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.colado));
        QTest::keyClick(idade, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(idade->text(), QString::fromLatin1(c.fica));
    }
    digita(idade, QStringLiteral("b"));
    EXPECT_EQ(idade->text(), QStringLiteral("42"));
}

} // namespace
