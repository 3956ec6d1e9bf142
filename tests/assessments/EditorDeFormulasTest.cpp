// The formula and parameter editor driven headless by its components' names on a real database:
// the show and its gates, the keypad and typed keys, CE and C, the test with its prompt, new and
// deleted formulas, the data-collection formula, the parameters and their pictures, the close,
// and a second workstation writing the same rows.
#include "frmEditorDeFormulas.h"

#include "ArquivosHostis.h"
#include "DBGridZAV.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FrmMsgAcrescentarFormula.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "SalvaNoDisco.h"
#include "SqlDireto.h"
#include "frmTesteDoProtocolo.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Runs the formula and parameter editor on the data module's tables and checks both the widgets
// and, through direct SQL, what FormulasG and VariaveisG hold. Each test gets a fresh fixture
// whose SetUp adds one type-0 formula named by kTeste with an empty expression, so keypad, CE and
// test runs start from nothing. abre builds, shows and activates the form, and the helpers find
// its widgets by object name. Modal boxes are taken by MessageRecorder objects, which record each
// box and hand out queued answers in order, so a recorder must exist before the click that raises
// its box. The last test drives the value prompt on its own.
const QString kTeste = QStringLiteral("Fórmula de teste");

// Builds on ModuloDeDados, whose folder, dm and dir members the tests use as the database
// location, the data module and a scratch directory for picked and saved files.
class EditorDeFormulasTest : public ModuloDeDados
{
protected:
    // The row is inserted before AbreTabelas so the opened formula table already holds it, and
    // PermiteIncluirFormula starts true so the show test can see the editor turn it off.
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        SqlDireto(folder, QStringLiteral("INSERT INTO FormulasG (Nome, Tipo, Expressao, Sexo, Individuo, IdadeMinima, IdadeMaxima) "
                                         "VALUES ('%1', 0, '', 'Ambos', 'Todos', 0, 100)")
                              .arg(kTeste));
        dm->AbreTabelas();
        dm->PermiteIncluirFormula = true;
    }
    // The form works on dm's tables, so it is closed and destroyed here before the base fixture's
    // own teardown runs.
    void TearDown() override
    {
        // What a failed test leaves pending is answered here, never waited for.
        MessageRecorder r;
        // A test that already closed the editor, such as with Ok or reject, skips the cancel; a
        // visible one is closed as if cancelled.
        if (form && form->isVisible())
            form->done(mrCancel);
        form.reset();
        ModuloDeDados::TearDown();
    }

    // pFrmEditorDeFormulas is pointed at this instance so code reaching the editor through that
    // pointer finds it; waiting for activation matters because several tests check which grid has
    // the keyboard focus.
    TpFrmEditorDeFormulas* abre()
    {
        form = std::make_unique<TpFrmEditorDeFormulas>();
        pFrmEditorDeFormulas = form.get();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form.get();
    }
    // The test formula made current in the list.
    void escolheTeste()
    {
        // Locate only moves the table's cursor, so MostraExpressao is called directly to refresh
        // the memo for the new current row.
        ASSERT_TRUE(dm->pTableFormulas->Locate(QStringLiteral("Nome"), {kTeste}));
        form->MostraExpressao();
    }
    // Defaults to QWidget; a missing widget fails the test with its object name printed and yields
    // null.
    template<typename T = QWidget> T* achar(const QString& nome)
    {
        T* w = form->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    void clica(const QString& botao) { QTest::mouseClick(achar<QAbstractButton>(botao), Qt::LeftButton); }
    // The current row's field, which holds a token as soon as it is added; guardada reads the
    // stored value to show it was also posted.
    QString expressao() { return dm->pTableFormulas->FieldByName(QStringLiteral("Expressao"))->AsString(); }
    // The memo shows parameter names in place of their codes, so lVAR18l appears as " Dobra
    // Tricipital (mm) ".
    QString mostrada() { return achar<QPlainTextEdit>(QStringLiteral("pMemoExpressao"))->toPlainText(); }
    QString guardada(const QString& nome)
    {
        // value(0) gives the first row's text, or an empty string when no formula has that name.
        return SqlConsulta(folder, QStringLiteral("SELECT Expressao FROM FormulasG WHERE Nome = '%1'").arg(nome)).value(0);
    }
    // A parameter made current in the list by its code.
    void parametro(const QString& codigo) { ASSERT_TRUE(dm->pTableVariaveis->Locate(QStringLiteral("Codigo"), {codigo})); }
    // Answers the prompt with a value typed into it.
    static MessageRecorder::Answer digita(const QString& valor, int resultado = mrOk)
    {
        // Only the test prompt gets the value typed in; any other box is just answered with the
        // given result, mrOk by default.
        return [valor, resultado](const MessageRecord& r) {
            if (auto* p = qobject_cast<TpFrmTesteDoProtocolo*>(r.dialog))
                p->pEditValor->setText(valor);
            return resultado;
        };
    }

    // Owns the editor for one test; TearDown resets it before the data module goes.
    std::unique_ptr<TpFrmEditorDeFormulas> form;
};

TEST_F(EditorDeFormulasTest, ShowingListsTheFatFormulasAndSetsTheGates)
{
    abre();
    // Page 0 holds the formula list and keypad; page 1 holds the parameters and their pictures.
    EXPECT_EQ(achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->currentIndex(), 0);
    // Three tabs, one per formula kind: tab 0 filters Tipo=0 here, and tab 2 gives Tipo=2 in the
    // new-formula test.
    EXPECT_EQ(achar<QTabBar>(QStringLiteral("pTabControlFormulas"))->count(), 3);
    EXPECT_EQ(dm->pTableFormulas->Filter(), QStringLiteral("Tipo=0"));
    EXPECT_EQ(dm->pTableVariaveis->IndexName(), QStringLiteral("IndiceNome"));
    // The formula grid has the focus: no row can be appended by keyboard there.
    EXPECT_TRUE(achar<TDBGridZAV>(QStringLiteral("pDBGridFormulas"))->hasFocus());
    // With the formula grid focused the data module forbids new formulas; moving focus to the
    // parameters grid below turns this back on.
    EXPECT_FALSE(dm->PermiteIncluirFormula);
    // Arrow keys down past the last formula append nothing.
    const int antes = dm->pTableFormulas->RecordCount();
    // Two presses more than there are rows, so the cursor is pushed past the last formula at least
    // twice.
    for (int i = 0; i < antes + 2; ++i)
        QTest::keyClick(achar<TDBGridZAV>(QStringLiteral("pDBGridFormulas")), Qt::Key_Down);
    EXPECT_EQ(dm->pTableFormulas->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm->pTableFormulas->RecordCount(), antes);
    // The parameters' grid blocks inserts while it has the focus.
    achar<TDBGridZAV>(QStringLiteral("pDBGridParametros"))->setFocus();
    EXPECT_TRUE(dm->ImpedeIncluirParametro);
    EXPECT_TRUE(dm->PermiteIncluirFormula);
    // Ok clears the parameter gate and the parameters' index, while the formula filter stays as
    // the first tab set it.
    clica(QStringLiteral("pBotaoOk"));
    EXPECT_FALSE(dm->ImpedeIncluirParametro);
    EXPECT_EQ(dm->pTableVariaveis->IndexName(), QString());
    EXPECT_EQ(dm->pTableFormulas->Filter(), QStringLiteral("Tipo=0"));
}

TEST_F(EditorDeFormulasTest, InEnglishTheGridsTitlesReadInEnglish)
{
    dm->pIvDictionary->SetActiveLanguage(1); // the data module's end takes the dictionary away
    abre();
    // Expected titles per grid in column order; each grid's model must have exactly these columns.
    const struct
    {
        const char* grade;
        QStringList titulos;
    } casos[] = {
        {"pDBGridFormulas", {"Name", "Sex", "Individual", "Minimum Age", "Maximum Age"}},
        {"pDBGridParametros", {"Name"}},
        {"pDBGridVariaveis", {"Name", "Circumference"}},
    };
    for (const auto& c : casos) {
        const QAbstractItemModel* m = achar<TDBGridZAV>(QString::fromLatin1(c.grade))->model();
        QStringList titulos;
        for (int i = 0; i < m->columnCount(); ++i)
            titulos << m->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, c.titulos) << c.grade;
    }
}

TEST_F(EditorDeFormulasTest, EveryInstalledFormulaShowsItsParametersNames)
{
    abre();
    MessageRecorder mensagens;
    TTable* f = dm->pTableFormulas;
    QTabBar* abas = achar<QTabBar>(QStringLiteral("pTabControlFormulas"));
    int vistas = 0;
    // Changing the tab refilters the formula table, so each pass walks the formulas of one kind.
    for (int tipo = 0; tipo < 3; ++tipo) {
        abas->setCurrentIndex(tipo);
        // vistas counts every row visited across the three kinds; more than ten shows the
        // installed formulas were really walked.
        for (f->First(); !f->Eof(); f->Next(), ++vistas) {
            form->MostraExpressao();
            // A code still left in the memo would be one with no parameter name to replace it.
            EXPECT_FALSE(mostrada().contains(QLatin1String("lVAR"))) << f->FieldByName(QStringLiteral("Nome"))->AsString().toStdString();
        }
    }
    EXPECT_GT(vistas, 10);
    // Showing every installed formula raises no box at all.
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(EditorDeFormulasTest, KeypadParametersCEAndC)
{
    abre();
    escolheTeste();
    clica(QStringLiteral("pBotaoSQRT"));
    parametro(QStringLiteral("lVAR18l"));
    // The parameter grid turns Enter into the current parameter's code, here lVAR18l, appended to
    // the expression.
    auto* parametros = achar<TDBGridZAV>(QStringLiteral("pDBGridParametros"));
    parametros->setFocus();
    QTest::keyClick(parametros, Qt::Key_Return); // Enter appends the parameter's code
    clica(QStringLiteral("pBotaoMais"));
    clica(QStringLiteral("pBotao2"));
    clica(QStringLiteral("pBotaoFechaParentese"));
    clica(QStringLiteral("pBotaoE"));
    clica(QStringLiteral("pBotaoTAN"));
    // Function keys add their name with an opening parenthesis: SQRT gives "SQRT(", E gives
    // "EXP(", TAN gives "TAN(".
    EXPECT_EQ(expressao(), QStringLiteral("SQRT(lVAR18l+2)EXP(TAN("));
    // Each key posts at once, so the stored expression equals the one in the table.
    EXPECT_EQ(guardada(kTeste), expressao());
    EXPECT_EQ(mostrada(), QStringLiteral("SQRT( Dobra Tricipital (mm) +2)EXP(TAN("));
    // CE: the function with its parenthesis, then one character, then the whole code.
    clica(QStringLiteral("pBotaoCE"));
    EXPECT_EQ(expressao(), QStringLiteral("SQRT(lVAR18l+2)EXP("));
    // Four more: "EXP(" goes whole, then ")", "2" and "+" one character each.
    clica(QStringLiteral("pBotaoCE"));
    clica(QStringLiteral("pBotaoCE"));
    clica(QStringLiteral("pBotaoCE"));
    clica(QStringLiteral("pBotaoCE"));
    EXPECT_EQ(expressao(), QStringLiteral("SQRT(lVAR18l"));
    clica(QStringLiteral("pBotaoCE"));
    EXPECT_EQ(expressao(), QStringLiteral("SQRT("));
    // C asks first; Cancel keeps the expression, OK clears it.
    MessageRecorder mensagens({mrCancel, mrOk});
    clica(QStringLiteral("pBotaoC"));
    EXPECT_EQ(expressao(), QStringLiteral("SQRT("));
    ASSERT_EQ(mensagens.count(), 1);
    // The question names the formula whose expression would be cleared.
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Deseja excluir o conteúdo do protocolo\n\n") + kTeste + QStringLiteral(" ?"));
    // Only the low four bits, the button set, are compared.
    EXPECT_EQ(mensagens.last().flags & 0xF, unsigned(MB_OKCANCEL));
    clica(QStringLiteral("pBotaoC"));
    EXPECT_EQ(expressao(), QString());
    EXPECT_EQ(guardada(kTeste), QString());
    // Empty: CE does nothing, C clears without asking.
    clica(QStringLiteral("pBotaoCE"));
    clica(QStringLiteral("pBotaoC"));
    // Still two: the CE and C on an empty expression add no box to the Cancel and OK ones.
    EXPECT_EQ(mensagens.count(), 2);
}

TEST_F(EditorDeFormulasTest, AFullExpressionTakesNoTokenCutShort)
{
    abre();
    escolheTeste();
    // 237 characters against the 240 limit leave three: "SQRT(" needs five and is refused, while
    // "+", "1" and "2" bring it to exactly 240.
    const QString quase = QString(237, QLatin1Char('1'));
    dm->pTableFormulas->Edit();
    dm->pTableFormulas->FieldByName(QStringLiteral("Expressao"))->SetAsString(quase);
    dm->pTableFormulas->Post();
    MessageRecorder mensagens;
    clica(QStringLiteral("pBotaoSQRT")); // five characters: no room
    EXPECT_EQ(expressao(), quase);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("A fórmula atingiu o tamanho máximo de 240 caracteres."));
    clica(QStringLiteral("pBotaoMais"));
    clica(QStringLiteral("pBotao1"));
    clica(QStringLiteral("pBotao2"));
    EXPECT_EQ(expressao(), quase + QStringLiteral("+12"));
    // Tokens that fit to exactly 240 characters raise no further message.
    EXPECT_EQ(mensagens.count(), 1);
}

TEST_F(EditorDeFormulasTest, TypedKeysAreTokensExceptInTheFormulaGrid)
{
    abre();
    escolheTeste();
    auto* parametros = achar<TDBGridZAV>(QStringLiteral("pDBGridParametros"));
    parametros->setFocus();
    // Digits, point, operators and parentheses become tokens; the letters "xyz" that follow add
    // nothing.
    QTest::keyClicks(parametros, "(1.5*3)^2");
    QTest::keyClicks(parametros, "xyz");
    EXPECT_EQ(expressao(), QStringLiteral("(1.5*3)^2"));
    // Backspace removes one character, here the trailing "2".
    QTest::keyClick(parametros, Qt::Key_Backspace);
    EXPECT_EQ(expressao(), QStringLiteral("(1.5*3)^"));
    // In the formula grid the keys are the grid's.
    auto* formulas = achar<TDBGridZAV>(QStringLiteral("pDBGridFormulas"));
    formulas->setFocus();
    // Escape belongs to the grid there; since each token was already posted, the stored expression
    // stays.
    QTest::keyClick(formulas, Qt::Key_Escape);
    EXPECT_EQ(guardada(kTeste), QStringLiteral("(1.5*3)^"));
}

TEST_F(EditorDeFormulasTest, TestAsksEachParameterOncePerTest)
{
    abre();
    escolheTeste();
    dm->pTableFormulas->Edit();
    // lVAR18l appears three times and lVAR15l once, so a test run should ask for two values.
    dm->pTableFormulas->FieldByName(QStringLiteral("Expressao"))->SetAsString(QStringLiteral("lVAR18l+lVAR18l*lVAR15l+lVAR18l"));
    dm->pTableFormulas->Post();
    // The prompt's decimal separator comes from the current format settings, so 2.5 is typed with
    // it.
    const QString sep = QString(FormatSettings::Current().DecimalSeparator);
    {
        MessageRecorder mensagens;
        mensagens.answer(digita(QStringLiteral("2") + sep + QStringLiteral("5"))); // triceps
        mensagens.answer(digita(QStringLiteral("x")));                              // subscapular: refused
        mensagens.answer(mrOk);                                                     // "Valor informado inválido."
        mensagens.answer(digita(QStringLiteral("4")));                              // subscapular again
        mensagens.answer(mrOk);                                                     // the result
        for (int i = 0; i < 2; ++i)
            mensagens.answer(mrCancel); // a prompt too many abandons the test
        clica(QStringLiteral("pBotaoCalc"));
        // Five boxes: the triceps prompt, the refused subscapular prompt, its error, the
        // subscapular prompt again and the result; the two extra Cancel answers are never used.
        ASSERT_EQ(mensagens.count(), 5);
        EXPECT_EQ(mensagens.records()[0].dialogName, QStringLiteral("pFrmTesteDoProtocolo"));
        EXPECT_EQ(mensagens.records()[2].text, QStringLiteral("Valor informado inválido."));
        // Codes and the values given for them alternate in the order asked, the refused "x"
        // leaving no entry.
        EXPECT_EQ(form->ValoresDoTeste, (QStringList{"lVAR18l", FormatFloat(QStringLiteral("0.0"), 2.5), "lVAR15l", "4"}));
    }
    // The next test asks again: 1 + 1 x 1 + 1 = 3 in the prompt's box.
    MessageRecorder mensagens;
    mensagens.answer(digita(QStringLiteral("1")));
    mensagens.answer(digita(QStringLiteral("1")));
    // The result comes in the same prompt dialog, with the formula's name as label and the value
    // in its edit box.
    mensagens.answer([](const MessageRecord& r) {
        auto* p = qobject_cast<TpFrmTesteDoProtocolo*>(r.dialog);
        EXPECT_EQ(p->pLabelMensagem->text(), QStringLiteral("Valor encontrado para a equação"));
        EXPECT_EQ(p->pLabelNomeDoParametro->text(), kTeste);
        EXPECT_EQ(p->pEditValor->text(), QStringLiteral("3"));
        return int(mrOk);
    });
    mensagens.answer(mrCancel);
    clica(QStringLiteral("pBotaoCalc"));
    // Two prompts and the result: the values from the previous run are not reused.
    EXPECT_EQ(mensagens.count(), 3);
}

TEST_F(EditorDeFormulasTest, TestFailures)
{
    abre();
    escolheTeste();
    // Each call writes and posts the expression, then runs the test under its own recorder; custom
    // dialogs are listed by object name and message boxes by text.
    const auto calcula = [&](const QString& texto, std::initializer_list<int> respostas) {
        dm->pTableFormulas->Edit();
        dm->pTableFormulas->FieldByName(QStringLiteral("Expressao"))->SetAsString(texto);
        dm->pTableFormulas->Post();
        auto m = std::make_unique<MessageRecorder>(respostas);
        clica(QStringLiteral("pBotaoCalc"));
        QStringList textos;
        for (const MessageRecord& r : m->records())
            textos << (r.dialogName.isEmpty() ? r.text : r.dialogName);
        return textos;
    };
    // Nothing to test: nothing shown.
    EXPECT_EQ(calcula(QString(), {}), QStringList());
    // Abandoned at the prompt: nothing more.
    EXPECT_EQ(calcula(QStringLiteral("lVAR18l+1"), {mrCancel}), QStringList{"pFrmTesteDoProtocolo"});
    // A syntax error, and a code the parameters lack.
    EXPECT_EQ(calcula(QStringLiteral("2*"), {}), QStringList{"Erro de sintaxe na expressão!"});
    // An unknown code is reported on its own and then also fails as a syntax error, so two boxes.
    EXPECT_EQ(calcula(QStringLiteral("lVAR999l+1"), {}),
              (QStringList{"Parâmetro não encontrado!\n\nCódigo: lVAR999l", "Erro de sintaxe na expressão!"}));
    // TAN is the evaluator's.
    EXPECT_EQ(calcula(QStringLiteral("TAN(0)+1"), {}), QStringList{"pFrmTesteDoProtocolo"});
    // A division by zero is told, not kept quiet.
    EXPECT_EQ(calcula(QStringLiteral("1/0"), {}), QStringList{"Não há resultado para a fórmula com os valores informados."});
}

TEST_F(EditorDeFormulasTest, NewFormulaTakesTheTabsKindAndDeletingAsks)
{
    abre();
    // Tab 2 refilters the list to Tipo=2.
    achar<QTabBar>(QStringLiteral("pTabControlFormulas"))->setCurrentIndex(2);
    EXPECT_EQ(dm->pTableFormulas->Filter(), QStringLiteral("Tipo=2"));
    // The new row starts in insert with the tab's kind and Sexo 'Ambos', and the formula grid
    // takes the focus.
    clica(QStringLiteral("pBotaoNovoProtocolo"));
    TTable* f = dm->pTableFormulas;
    ASSERT_EQ(f->State(), TDataSetState::dsInsert);
    EXPECT_EQ(f->FieldByName(QStringLiteral("Tipo"))->AsInteger(), 2);
    EXPECT_EQ(f->FieldByName(QStringLiteral("Sexo"))->AsString(), QStringLiteral("Ambos"));
    EXPECT_TRUE(achar<TDBGridZAV>(QStringLiteral("pDBGridFormulas"))->hasFocus());
    f->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Resíduo novo"));
    clica(QStringLiteral("pBotaoMais")); // posts the new row first, then appends
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Tipo, Expressao FROM FormulasG WHERE Nome = 'Resíduo novo'")),
              QStringList{"2|+"});
    // The first delete is answered No and keeps the row; the second, Yes, removes it.
    MessageRecorder mensagens({mrNo, mrYes});
    clica(QStringLiteral("pBotaoExcluirProtocolo"));
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT COUNT(*) FROM FormulasG WHERE Nome = 'Resíduo novo'")), QStringList{"1"});
    clica(QStringLiteral("pBotaoExcluirProtocolo"));
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT COUNT(*) FROM FormulasG WHERE Nome = 'Resíduo novo'")), QStringList{"0"});
    EXPECT_EQ(mensagens.count(), 2);
}

TEST_F(EditorDeFormulasTest, DataCollectionFormulaIsCreatedOnce)
{
    abre();
    // The list shows kind 1, yet the formula made below is stored with Tipo 0.
    achar<QTabBar>(QStringLiteral("pTabControlFormulas"))->setCurrentIndex(1);
    // Yes to the offer dialog; the other two answers are for the second request.
    MessageRecorder mensagens({mrYes, mrYes, mrOk});
    clica(QStringLiteral("pBotaoDica"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().dialogName, QStringLiteral("pFrmMsgAcrescentarFormula"));
    // The 13 codes make the data-collection prompts ask for each, and the trailing *0 keeps the
    // value zero whatever they hold.
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Tipo, Sexo, Individuo, IdadeMinima, IdadeMaxima, Expressao FROM FormulasG "
                                                 "WHERE Nome = 'Coleta de Dados'")),
              QStringList{"0|Ambos|Todos|0|100|(lVAR15l+lVAR37l+lVAR18l+lVAR19l+lVAR16l+lVAR17l+lVAR86l+lVAR20l+lVAR25l+lVAR26l+"
                          "lVAR55l+lVAR57l+lVAR51l)*0"});
    // A second request, whatever kind the list shows.
    clica(QStringLiteral("pBotaoDica"));
    // The second request records two more boxes, the last being the refusal, and no second row is
    // written.
    ASSERT_EQ(mensagens.count(), 3);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Fórmula 'Coleta de Dados' já existe!"));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Operação cancelada"));
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT COUNT(*) FROM FormulasG WHERE Nome = 'Coleta de Dados'")), QStringList{"1"});
    // No: nothing.
    MessageRecorder nao({mrNo});
    clica(QStringLiteral("pBotaoDica"));
    EXPECT_EQ(nao.count(), 1);
}

// A picked picture that is a pipe, leads to a device or is larger than any picture is not read:
// the user is told why at once, and the parameter keeps its picture.
TEST_F(EditorDeFormulasTest, APictureThatIsNoRegularFileOrTooLargeIsRefused)
{
    abre();
    // The picture buttons live on the parameters page.
    achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->setCurrentIndex(1);
    TTable* v = dm->pTableVariaveis;
    ASSERT_FALSE(v->IsEmpty());
    const QByteArray antes = v->FieldByName(QStringLiteral("Imagem"))->AsBytes();
    // A named pipe whose Aberto reports whether anything opened it.
    CanalDeTeste canal(dir.path() + QStringLiteral("/canal.jpg"));
    const QString zero = dir.path() + QStringLiteral("/zero.jpg");
    // A link to /dev/zero, which reads as an endless stream.
    ASSERT_TRUE(CriaLink(QStringLiteral("/dev/zero"), zero));
    const QString enorme = dir.path() + QStringLiteral("/enorme.jpg");
    // One byte over the 100 MB limit, written sparse so it takes no real space.
    EscreveArquivoEsparso(enorme, 100LL * 1024 * 1024 + 1);
    const QString naoComum = QStringLiteral("\"%1\" não é um arquivo comum: é uma pasta, um canal ou um dispositivo.");
    const struct
    {
        QString caminho;
        QString mensagem;
    } casos[] = {
        {canal.Caminho(), naoComum.arg(canal.Caminho())},
        {zero, naoComum.arg(zero)},
        {enorme, QStringLiteral("\"%1\" é grande demais: o limite é de 100 MB.").arg(enorme)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        MessageRecorder mensagens;
        // The file dialog is answered by selecting the case's path and accepting.
        mensagens.answer([&c](const MessageRecord& r) {
            if (auto* d = qobject_cast<QFileDialog*>(r.dialog))
                d->selectFile(c.caminho);
            return int(mrOk);
        });
        clica(QStringLiteral("pBotaoAlterarImagem"));
        ASSERT_EQ(mensagens.count(), 2); // the dialog, the message
        EXPECT_EQ(mensagens.last().text, c.mensagem);
        EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção!"));
        // The current parameter keeps the picture it had before the click.
        EXPECT_EQ(v->FieldByName(QStringLiteral("Imagem"))->AsBytes(), antes);
    }
    EXPECT_FALSE(canal.Aberto()) << "a pipe is never opened";
}

// "Salvar Imagem em Disco" writes the stored bytes whole and owner-only, over an older file too; a
// name held by a link, even one that leads nowhere, is refused with the reason, and nothing is
// written where it leads.
TEST_F(EditorDeFormulasTest, APictureIsSavedOwnerOnlyAndNeverThroughALink)
{
    abre();
    achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->setCurrentIndex(1);
    TTable* v = dm->pTableVariaveis;
    ASSERT_FALSE(v->IsEmpty());
    const QString jpeg = dir.path() + QStringLiteral("/local.jpg");
    // A real JPEG is made so the stored bytes form a valid picture.
    ASSERT_TRUE(QImage(20, 10, QImage::Format_RGB32).save(jpeg, "JPEG"));
    const QByteArray bytes = LeArquivo(jpeg);
    {
        MessageRecorder m;
        m.answer([jpeg](const MessageRecord& r) {
            if (auto* d = qobject_cast<QFileDialog*>(r.dialog))
                d->selectFile(jpeg);
            return int(mrOk);
        });
        clica(QStringLiteral("pBotaoAlterarImagem"));
        // The picture is stored byte for byte as read from the file.
        ASSERT_EQ(v->FieldByName(QStringLiteral("Imagem"))->AsBytes(), bytes);
    }
    // The shared check gets the folder, the expected bytes, the refusal text with %1 for the name,
    // and the click that saves.
    ConfereSalvarNoDisco(dir.path(), bytes,
                         QStringLiteral("Não foi possível gravar a imagem no arquivo:\n"
                                        "\"%1\" é um link simbólico ou não é um arquivo comum: nada foi gravado."),
                         [this] { clica(QStringLiteral("pBotaoSalvarImagem")); });
}

TEST_F(EditorDeFormulasTest, ParametersAndTheirPictures)
{
    abre();
    achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->setCurrentIndex(1);
    // A new parameter row opens in insert.
    clica(QStringLiteral("pBotaoIncluirParametro"));
    TTable* v = dm->pTableVariaveis;
    ASSERT_EQ(v->State(), TDataSetState::dsInsert);
    v->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Dobra nova"));
    // Leaving the page writes it; the data module gives it its code.
    achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->setCurrentIndex(0);
    EXPECT_EQ(v->State(), TDataSetState::dsBrowse);
    const QString codigo = SqlConsulta(folder, QStringLiteral("SELECT Codigo FROM VariaveisG WHERE Nome = 'Dobra nova'")).value(0);
    // Generated codes take the form lVAR...l, like the built-in ones.
    EXPECT_TRUE(codigo.startsWith(QLatin1String("lVAR")) && codigo.endsWith(QLatin1Char('l'))) << codigo.toStdString();
    achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->setCurrentIndex(1);
    parametro(codigo);

    // A picture from a file: only a JPEG one is taken.
    const QString jpeg = dir.path() + QStringLiteral("/local.jpg");
    // A ".jpg" name holding plain text, so the name alone does not make a picture.
    const QString texto = dir.path() + QStringLiteral("/nao.jpg");
    QImage(20, 10, QImage::Format_RGB32).save(jpeg, "JPEG");
    {
        QFile t(texto);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("not a picture");
    }
    const auto escolhe = [](const QString& arquivo) {
        return [arquivo](const MessageRecord& r) {
            if (auto* d = qobject_cast<QFileDialog*>(r.dialog))
                d->selectFile(arquivo);
            return int(mrOk);
        };
    };
    MessageRecorder mensagens;
    mensagens.answer(escolhe(texto));
    clica(QStringLiteral("pBotaoAlterarImagem"));
    // The text file was refused and the new parameter still has no picture.
    EXPECT_TRUE(v->FieldByName(QStringLiteral("Imagem"))->IsNull());
    mensagens.answer(escolhe(jpeg));
    clica(QStringLiteral("pBotaoAlterarImagem"));
    QFile original(jpeg);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    EXPECT_EQ(v->FieldByName(QStringLiteral("Imagem"))->AsBytes(), bytes);
    // The database holds the whole file: its stored length equals the file's size.
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT length(Imagem) FROM VariaveisG WHERE Codigo = '%1'").arg(codigo)),
              QStringList{QString::number(bytes.size())});
    // Saved to disk as stored.
    const QString copia = dir.path() + QStringLiteral("/copia");
    // Chosen without an extension; the save adds ".jpg", as read back below.
    mensagens.answer(escolhe(copia));
    clica(QStringLiteral("pBotaoSalvarImagem"));
    QFile salvo(copia + QStringLiteral(".jpg"));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), bytes);
    // Deleted after a question.
    mensagens.answer(mrNo);
    clica(QStringLiteral("pBotaoExcluirImagem"));
    EXPECT_FALSE(v->FieldByName(QStringLiteral("Imagem"))->IsNull());
    mensagens.answer(mrYes);
    clica(QStringLiteral("pBotaoExcluirImagem"));
    EXPECT_TRUE(v->FieldByName(QStringLiteral("Imagem"))->IsNull());
    EXPECT_EQ(mensagens.records().last().text, QStringLiteral("Deseja excluir a foto atual?"));
    // With no picture the two commands do nothing.
    const qsizetype antes = mensagens.count();
    clica(QStringLiteral("pBotaoExcluirImagem"));
    clica(QStringLiteral("pBotaoSalvarImagem"));
    EXPECT_EQ(mensagens.count(), antes);

    // A built-in parameter cannot be deleted; the new one can, after a question.
    parametro(QStringLiteral("lPESOl"));
    clica(QStringLiteral("pBotaoExcluirParametro"));
    EXPECT_EQ(mensagens.records().last().text, QStringLiteral("Este parâmetro pertence ao iNUSK Kelvano e não pode ser excluído."));
    parametro(codigo);
    mensagens.answer(mrYes);
    // Answered Yes, the new parameter's row is removed from the database.
    clica(QStringLiteral("pBotaoExcluirParametro"));
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT COUNT(*) FROM VariaveisG WHERE Nome = 'Dobra nova'")), QStringList{"0"});
}

TEST_F(EditorDeFormulasTest, ClosingWithoutOkDropsWhatWasPending)
{
    abre();
    achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->setCurrentIndex(1);
    parametro(QStringLiteral("lVAR18l"));
    // An edit left pending, never posted.
    dm->pTableVariaveis->Edit();
    dm->pTableVariaveis->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Outro nome"));
    MessageRecorder mensagens;
    // Closing without Ok cancels the edit instead of writing it.
    form->reject();
    // Dropped without a question: the change is not written.
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(dm->pTableVariaveis->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Nome FROM VariaveisG WHERE Codigo = 'lVAR18l'")),
              QStringList{"Dobra Tricipital (mm)"});
    // Closing leaves formula inserts allowed again.
    EXPECT_TRUE(dm->PermiteIncluirFormula);
}

TEST_F(EditorDeFormulasTest, AnotherWorkstationsWriteOfTheSameParameterIsNotOverwritten)
{
    abre();
    achar<QTabWidget>(QStringLiteral("pPageControlEditor"))->setCurrentIndex(1);
    parametro(QStringLiteral("lVAR101l"));
    TTable* v = dm->pTableVariaveis;
    v->Edit();
    v->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Peitoral daqui"));
    // Meanwhile another workstation renames the same parameter.
    SqlDireto(folder, QStringLiteral("UPDATE VariaveisG SET Nome = 'Peitoral de lá' WHERE Codigo = 'lVAR101l'"));
    // Yes answers a box that Ok raises on the conflict; the test checks only that the last box
    // names another workstation.
    MessageRecorder mensagens({mrYes});
    clica(QStringLiteral("pBotaoOk"));
    // The other workstation's name survives; the local edit is not written over it.
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Nome FROM VariaveisG WHERE Codigo = 'lVAR101l'")), QStringList{"Peitoral de lá"});
    ASSERT_GE(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("Outra estação de trabalho")));
    // The row shows as stored now, and the editor closed.
    EXPECT_EQ(v->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(form->isVisible());
}

} // namespace

namespace {

TEST(TesteDoProtocolo, PromptTakesDigitsAndOneSeparatorTypedOrPasted)
{
    TpFrmTesteDoProtocolo prompt;
    prompt.show();
    QApplication::setActiveWindow(&prompt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    EXPECT_TRUE(prompt.pEditValor->hasFocus());
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    // The other of comma and point, whichever is not the current separator.
    const QChar outro = sep == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // Each text is sent as a key with no key code: "1"; "-" and "a" refused; the other mark taken
    // as the separator, giving "1" plus sep; "5"; then sep and the other mark both refused as a
    // second separator; "7".
    for (const QString& t : {QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("a"), QString(outro), QStringLiteral("5"),
                             QString(sep), QString(outro), QStringLiteral("7")})
        QTest::sendKeyEvent(QTest::Click, prompt.pEditValor, Qt::Key_unknown, t, Qt::NoModifier);
    EXPECT_EQ(prompt.pEditValor->text(), QStringLiteral("1") + sep + QStringLiteral("57"));
    QTest::keyClick(prompt.pEditValor, Qt::Key_Backspace);
    EXPECT_EQ(prompt.pEditValor->text(), QStringLiteral("1") + sep + QStringLiteral("5"));

    // A paste of a text with a letter puts back what was there; a number stays.
    QApplication::clipboard()->setText(QStringLiteral("2x"));
    // "2x" has a letter, so the paste is undone and the earlier text comes back.
    QTest::keyClick(prompt.pEditValor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompt.pEditValor->text(), QStringLiteral("1") + sep + QStringLiteral("5"));
    // Cleared so the paste of "42" stands alone.
    prompt.pEditValor->clear();
    QApplication::clipboard()->setText(QStringLiteral("42"));
    QTest::keyClick(prompt.pEditValor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompt.pEditValor->text(), QStringLiteral("42"));

    // Enter closes it with Ok.
    QTest::keyClick(prompt.pEditValor, Qt::Key_Return);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), int(mrOk));
}

} // namespace
