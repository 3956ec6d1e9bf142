// The data grid over a filtered detail of a master table: rows and columns from the dataset,
// labels and display handlers, following and moving the current row, the click and scroll
// events, the highlight switch, the cell readers and an edit that is posted on leaving.
#include "DBGridZAV.h"

#include "Database.h"
#include "Exceptions.h"
#include "Formats.h"
#include "Table.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test gets a fresh database in a temporary folder, holding a master table of two persons and
// a detail table of 30 exams. The detail is linked to the current person and filtered to Tipo 'A',
// and it is shown in a grid laid out in a 400x200 window, which is small enough that not every row
// fits.
class DBGridZAVTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The database file is created in the temporary folder before the TDatabase is pointed at
        // that folder and opened.
        TDatabase::CreateDatabaseFile(pasta.path());
        db = std::make_unique<TDatabase>();
        db->SetDirectory(pasta.path());
        db->Open();
        mestre = tabela(QStringLiteral("Pessoas"), {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("I")),
                                                    TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A30"))},
                        {{1, QStringLiteral("Ana")}, {2, QStringLiteral("Bia")}});
        QList<QVariantList> linhas;
        // Exam i belongs to person 1 for i up to 20 and to person 2 after that. Every multiple of
        // 3 gets Tipo 'B', which the filter hides. Peso is i * 1.5, so exam 2 weighs 3.0 and the
        // "0.00" display format shows it as 3, the decimal separator, then 00.
        for (int i = 1; i <= 30; ++i)
            linhas.append({i, i <= 20 ? 1 : 2, i % 3 == 0 ? QStringLiteral("B") : QStringLiteral("A"), i * 1.5});
        detalhe = tabela(QStringLiteral("Exames"),
                         {TFieldDef::Make(QStringLiteral("Numero"), QStringLiteral("I")).label(QStringLiteral("Número")),
                          TFieldDef::Make(QStringLiteral("Pessoa"), QStringLiteral("I")),
                          TFieldDef::Make(QStringLiteral("Tipo"), QStringLiteral("A1")),
                          TFieldDef::Make(QStringLiteral("Peso"), QStringLiteral("N")).display(QStringLiteral("0.00"))},
                         linhas);
        fonteMestre = std::make_unique<TDataSource>();
        fonteMestre->SetDataSet(mestre.get());
        // The master link, index and filter are set while the detail is closed; reopening it
        // applies them. It opens restricted to the master's current row (ID 1) and to Tipo 'A'.
        detalhe->Close();
        detalhe->SetMasterSource(fonteMestre.get());
        detalhe->SetMasterFields(QStringLiteral("ID"));
        detalhe->SetIndexFieldNames(QStringLiteral("Pessoa"));
        detalhe->SetFilter(QStringLiteral("Tipo = 'A'"));
        detalhe->SetFiltered(true);
        detalhe->Open();
        // The grid's display text goes through this handler: 'A' reads "Avaliação" and any other
        // value shows as stored. Edits still write the raw character, as the new-row test checks.
        detalhe->FieldByName(QStringLiteral("Tipo"))->OnGetText = [](TField* f, QString& t, bool) {
            t = f->AsString() == QLatin1String("A") ? QStringLiteral("Avaliação") : f->AsString();
        };
        fonte = std::make_unique<TDataSource>();
        fonte->SetDataSet(detalhe.get());
        janela = std::make_unique<QWidget>();
        // The layout, the grid and any editors added later are children of janela, so resetting
        // janela destroys them all. grade is a plain pointer into that tree.
        new QVBoxLayout(janela.get());
        grade = new TDBGridZAV(janela.get());
        janela->layout()->addWidget(grade);
        janela->resize(400, 200);
        grade->SetDataSource(fonte.get());
        janela->show();
    }
    // The window goes first, taking the grid with it, before the data sources and tables the grid
    // reads. The detail is reset before fonteMestre, which it names as its master source. The
    // database is closed after every table on it is gone.
    void TearDown() override
    {
        janela.reset();
        fonte.reset();
        detalhe.reset();
        fonteMestre.reset();
        mestre.reset();
        db->Close();
    }
    // Creates the table in the database and opens a TTable over it with the same field
    // definitions. It appends each row by field position, so the values of a row are given in the
    // order of campos. It posts each row and returns the table standing on its first row.
    std::unique_ptr<TTable> tabela(const QString& nome, const QList<TFieldDef>& campos, const QList<QVariantList>& linhas)
    {
        TTableDef def;
        def.TableName = nome;
        def.Fields = campos;
        db->CreateTable(def);
        auto t = std::make_unique<TTable>();
        t->SetDatabase(db.get());
        t->SetTableName(nome);
        t->SetFieldDefs(campos);
        t->Open();
        for (const QVariantList& l : linhas) {
            t->Append();
            for (int i = 0; i < l.size(); ++i)
                t->FieldByName(campos[i].Name)->SetValue(l[i]);
            t->Post();
        }
        t->First();
        return t;
    }
    // Gives the cell's rectangle in viewport coordinates, which is where the mouse and drag events
    // of the tests are aimed.
    QRect celula(int linha, int coluna) const { return grade->visualRect(grade->model()->index(linha, coluna)); }

    // Members are destroyed in reverse order, so the temporary folder outlives the database that
    // lives in it.
    QTemporaryDir pasta;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> mestre, detalhe;
    std::unique_ptr<TDataSource> fonteMestre, fonte;
    std::unique_ptr<QWidget> janela;
    TDBGridZAV* grade = nullptr;
};

// Person 1 owns exams 1..20, and the six multiples of 3 among them are filtered out, leaving 14
// rows. Person 2 owns exams 21..30 without 21, 24, 27 and 30, which leaves 6 rows, the first of
// them exam 22. A column title is the field's label when it has one ("Número") and its name
// otherwise ("Peso").
TEST_F(DBGridZAVTest, RowsAndColumnsFollowTheFilteredDetail)
{
    QAbstractItemModel* m = grade->model();
    // Person 1: exams 1..20 without the multiples of 3.
    EXPECT_EQ(m->rowCount(), 14);
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Número"));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Peso"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Avaliação"));
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("3") + FormatSettings::Current().DecimalSeparator + QStringLiteral("00"));
    mestre->Next();
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("22"));
    // Explicit columns: their fields in their order, with their titles and widths.
    grade->SetColunas({{QStringLiteral("Peso"), QStringLiteral("Kg"), 70}, {QStringLiteral("Numero"), QString(), 0}});
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kg"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Número"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("22"));
    EXPECT_EQ(grade->columnWidth(0), 70);
    // Reads column 1 of the current row. That row is the first row of person 2, exam 22, because
    // the master moved above; index -1 gives an empty string.
    EXPECT_EQ(grade->PegaValorCelula(1), QStringLiteral("22"));
    // A column narrower than its title is widened to show it whole.
    grade->SetColunas({{QStringLiteral("Peso"), QStringLiteral("Peso corporal medido em quilogramas"), 20}});
    EXPECT_GT(grade->columnWidth(0), 20);
    EXPECT_GE(grade->columnWidth(0), grade->horizontalHeader()->sectionSizeHint(0));
    EXPECT_EQ(grade->PegaValorCelula(-1), QString());
}

// A left click on a cell moves the dataset to that row before OnCliqueDoMouse runs. Here RecNo
// counts the rows the grid shows from 1, so model row 2 is RecNo 3. Every move of the dataset,
// wherever it comes from, is reported through OnDepoisScroll once per move: two Next calls give 2,
// and the grid's current row follows to row 4.
TEST_F(DBGridZAVTest, ClickMovesTheDatasetBeforeTheEventAndScrollsAreReported)
{
    int recNoNoClique = -1;
    int rolagens = 0;
    grade->OnCliqueDoMouse = [&](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        EXPECT_EQ(s, grade);
        EXPECT_EQ(b, Qt::LeftButton);
        recNoNoClique = detalhe->RecNo();
    };
    grade->OnDepoisScroll = [&](QObject*) { ++rolagens; };
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula(2, 0).center());
    EXPECT_EQ(recNoNoClique, 3);
    EXPECT_EQ(detalhe->RecNo(), 3);
    EXPECT_GE(rolagens, 1);
    rolagens = 0;
    detalhe->Next();
    detalhe->Next();
    EXPECT_EQ(rolagens, 2);
    EXPECT_EQ(grade->currentIndex().row(), 4);
    // HighlightCell is true for the current row only, and it is false for every row once
    // SetMarcaLinhaAtiva(false) turns the marking off.
    EXPECT_TRUE(grade->HighlightCell(4));
    EXPECT_FALSE(grade->HighlightCell(3));
    grade->SetMarcaLinhaAtiva(false);
    EXPECT_FALSE(grade->HighlightCell(4));
}

// PegarCelula takes the column first and then the visible row: (0, 0) is exam 1 and (0, 1) is exam
// 2. A row at or past the visible count gives an empty string, as does a column outside 0..3 or a
// negative one. Reading never moves the dataset, so RecNo is unchanged.
TEST_F(DBGridZAVTest, CellReadersStayInsideTheVisibleRows)
{
    const int visiveis = grade->PegarLinhasVisiveis();
    ASSERT_GT(visiveis, 0);
    ASSERT_LT(visiveis, 14);
    const int antes = detalhe->RecNo();
    EXPECT_EQ(grade->PegarCelula(0, 0), QStringLiteral("1"));
    EXPECT_EQ(grade->PegarCelula(0, 1), QStringLiteral("2"));
    EXPECT_EQ(grade->PegarCelula(0, visiveis), QString());
    EXPECT_EQ(grade->PegarCelula(0, 99), QString());
    EXPECT_EQ(grade->PegarCelula(4, 0), QString());
    EXPECT_EQ(grade->PegarCelula(-1, 0), QString());
    EXPECT_EQ(detalhe->RecNo(), antes);
    EXPECT_GT(grade->PegarLarguraPadraoDaLinha(), 0);
}

// GetEditText returns the cell's display text and keeps it in TextoEmEdicao. SetEditText puts the
// row in dsEdit and updates TextoEmEdicao. When the focus moves to another widget the grid posts
// the row. A second TTable opened on the same file then finds exam 2 with Peso 4.25 instead of
// 3.0, so the post reached the database.
TEST_F(DBGridZAVTest, AnEditGoesThroughTheEditTextAndIsPostedOnLeaving)
{
    auto* outro = new QLineEdit(janela.get());
    janela->layout()->addWidget(outro);
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    grade->setFocus();
    const QModelIndex peso = grade->model()->index(1, 3);
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    EXPECT_EQ(grade->GetEditText(peso), QStringLiteral("3") + sep + QStringLiteral("00"));
    EXPECT_EQ(grade->TextoEmEdicao, QStringLiteral("3") + sep + QStringLiteral("00"));
    grade->SetEditText(peso, QStringLiteral("4") + sep + QStringLiteral("25"));
    EXPECT_EQ(grade->TextoEmEdicao, QStringLiteral("4") + sep + QStringLiteral("25"));
    EXPECT_EQ(detalhe->State(), TDataSetState::dsEdit);
    outro->setFocus();
    EXPECT_EQ(detalhe->State(), TDataSetState::dsBrowse);
    TTable leitura;
    leitura.SetDatabase(db.get());
    leitura.SetTableName(QStringLiteral("Exames"));
    leitura.Open();
    ASSERT_TRUE(leitura.Locate(QStringLiteral("Numero"), {2}));
    EXPECT_DOUBLE_EQ(leitura.FieldByName(QStringLiteral("Peso"))->AsFloat(), 4.25);
}

TEST_F(DBGridZAVTest, ACellLeftAsItWasWritesNothing)
{
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    int mudancas = 0;
    detalhe->FieldByName(QStringLiteral("Peso"))->OnChange = [&mudancas](TField*) { ++mudancas; };
    grade->setFocus();
    const QModelIndex peso = grade->model()->index(1, 3);
    grade->setCurrentIndex(peso);
    grade->edit(peso);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Enter with the text as it was: no edit of the row, no change of its field.
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text to the grid only after the key event has been handled, so pending
    // events are processed before checking.
    QCoreApplication::processEvents();
    EXPECT_EQ(detalhe->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(mudancas, 0);
    // A changed text is written.
    grade->edit(peso);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(mudancas, 1);
    EXPECT_DOUBLE_EQ(detalhe->FieldByName(QStringLiteral("Peso"))->AsFloat(), 5);
    detalhe->FieldByName(QStringLiteral("Peso"))->OnChange = nullptr;
}

// A grid destroyed while it has the focus and a row in edit gives the focus up without
// handling it (the sanitizer build reports a handler run on the half-destroyed grid).
TEST_F(DBGridZAVTest, AGridDestroyedWithTheFocusGivesItUpQuietly)
{
    // A row is put in edit while the grid has the focus, and then the grid is deleted on its own.
    // Deleting a child widget takes it out of the window, and grade is nulled so nothing uses the
    // freed pointer. The row must still be in dsEdit afterwards, and Cancel returns it to browse
    // before the tables are closed.
    auto* outro = new QLineEdit(janela.get());
    janela->layout()->addWidget(outro);
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    grade->setFocus();
    ASSERT_TRUE(grade->hasFocus());
    grade->SetEditText(grade->model()->index(1, 3), QStringLiteral("7"));
    ASSERT_EQ(detalhe->State(), TDataSetState::dsEdit);
    delete grade;
    grade = nullptr;
    EXPECT_EQ(detalhe->State(), TDataSetState::dsEdit); // nothing acted on the row
    detalhe->Cancel();
}

// Without SinalizarArrasto a drag over the rows shows no marker. With it, the marker's Linha is
// the model row plus 1 (row 3 gives 4), and its Y sits between the bottom of that row and the top
// of the next. Its length is the sum of every column's width. Leaving hides the marker and sets
// Linha to -1.
TEST_F(DBGridZAVTest, DropMarkerFollowsTheRowUnderTheMouseOnlyWhenAsked)
{
    QMimeData dados;
    dados.setText(QStringLiteral("x"));
    grade->setAcceptDrops(true);
    grade->viewport()->setAcceptDrops(true);
    const QPoint sobre3 = celula(3, 0).center();
    QDragEnterEvent entrar(sobre3, Qt::MoveAction, &dados, Qt::LeftButton, {});
    QApplication::sendEvent(grade->viewport(), &entrar);
    QDragMoveEvent mover(sobre3, Qt::MoveAction, &dados, Qt::LeftButton, {});
    QApplication::sendEvent(grade->viewport(), &mover);
    EXPECT_FALSE(grade->MarcaArrasto().Visivel);
    // The same enter and move events are sent again; only the switch has changed between the two
    // rounds.
    grade->SinalizarArrasto = true;
    QApplication::sendEvent(grade->viewport(), &entrar);
    QApplication::sendEvent(grade->viewport(), &mover);
    const TMarcaArrasto& marca = grade->MarcaArrasto();
    EXPECT_TRUE(marca.Visivel);
    EXPECT_EQ(marca.Linha, 4); // the title row is row 0
    // On the line between rows 3 and 4.
    EXPECT_GE(marca.Y, celula(3, 0).bottom());
    EXPECT_LT(marca.Y, celula(4, 0).top());
    int largura = 0;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        largura += grade->columnWidth(c);
    EXPECT_EQ(marca.Comprimento, largura);
    QDragLeaveEvent sair;
    QApplication::sendEvent(grade->viewport(), &sair);
    EXPECT_FALSE(grade->MarcaArrasto().Visivel);
    EXPECT_EQ(grade->MarcaArrasto().Linha, -1);
}

// RecNo starts at 1. The steps give: line down 2, page down 2 + visiveis, line up 1 + visiveis, to
// the end the last row, line down at the end no move, and to the start 1. After each step the
// current cell is on screen and sits at model row RecNo - 1. A scroll is reported exactly when
// RecNo changed.
TEST_F(DBGridZAVTest, TheScrollBarMovesTheCurrentRowWithTheRowsShownAndReportsIt)
{
    int rolagens = 0;
    grade->OnDepoisScroll = [&](QObject*) { ++rolagens; };
    QScrollBar* barra = grade->verticalScrollBar();
    const int total = grade->model()->rowCount();
    const int visiveis = grade->PegarLinhasVisiveis();
    // Requiring fewer visible rows than total - 2 keeps 2 + visiveis inside the rows, so page down
    // lands on a real row that differs from the end.
    ASSERT_LT(visiveis, total - 2);
    const auto naTela = [&] {
        const QRect r = grade->visualRect(grade->currentIndex());
        return r.isValid() && grade->viewport()->rect().contains(r.center());
    };
    const struct
    {
        const char* acao;
        std::function<void()> faz;
        int recNo; // expected afterwards
    } passos[] = {
        {"line down", [&] { barra->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 2},
        {"page down", [&] { barra->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 2 + visiveis},
        {"line up", [&] { barra->triggerAction(QAbstractSlider::SliderSingleStepSub); }, 1 + visiveis},
        {"to the end", [&] { barra->triggerAction(QAbstractSlider::SliderToMaximum); }, total},
        {"line down at the end", [&] { barra->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, total},
        {"to the start", [&] { barra->triggerAction(QAbstractSlider::SliderToMinimum); }, 1},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.acao);
        const int antes = rolagens;
        const int recNoAntes = detalhe->RecNo();
        p.faz();
        EXPECT_EQ(detalhe->RecNo(), p.recNo);
        EXPECT_EQ(grade->currentIndex().row(), detalhe->RecNo() - 1);
        EXPECT_TRUE(naTela());
        EXPECT_EQ(rolagens > antes, detalhe->RecNo() != recNoAntes);
    }
    // Dragging the thumb: the current row comes along, among the rows shown.
    barra->setSliderPosition(total - visiveis);
    EXPECT_GE(detalhe->RecNo() - 1, barra->value());
    EXPECT_TRUE(naTela());
    EXPECT_GE(rolagens, 5);
}

// Dragging over the header's viewport puts the marker on Linha 0 at Y 0, which is the top edge of
// the rows just under the titles. Leaving the header hides the marker. Entering the rows over
// model row 3 gives Linha 4, and going back over the header gives 0 again.
TEST_F(DBGridZAVTest, TheDropMarkerMarksTheTitleRowBeforeTheFirstRow)
{
    QMimeData dados;
    dados.setText(QStringLiteral("x"));
    grade->SinalizarArrasto = true;
    grade->setAcceptDrops(true);
    grade->viewport()->setAcceptDrops(true);
    QWidget* titulos = grade->horizontalHeader()->viewport();
    ASSERT_TRUE(grade->horizontalHeader()->isVisible());
    const QPoint sobreTitulos = titulos->rect().center();
    QDragEnterEvent entrar(sobreTitulos, Qt::MoveAction, &dados, Qt::LeftButton, {});
    QApplication::sendEvent(titulos, &entrar);
    EXPECT_TRUE(entrar.isAccepted());
    QDragMoveEvent mover(sobreTitulos, Qt::MoveAction, &dados, Qt::LeftButton, {});
    QApplication::sendEvent(titulos, &mover);
    EXPECT_TRUE(grade->MarcaArrasto().Visivel);
    EXPECT_EQ(grade->MarcaArrasto().Linha, 0);
    EXPECT_EQ(grade->MarcaArrasto().Y, 0); // the top of the rows: under the titles
    // Then over row 3, and back over the titles, as the mouse leaves one and enters the other.
    QDragLeaveEvent sair;
    QApplication::sendEvent(titulos, &sair);
    EXPECT_FALSE(grade->MarcaArrasto().Visivel);
    QDragEnterEvent entrarNasLinhas(celula(3, 0).center(), Qt::MoveAction, &dados, Qt::LeftButton, {});
    QApplication::sendEvent(grade->viewport(), &entrarNasLinhas);
    QDragMoveEvent sobre3(celula(3, 0).center(), Qt::MoveAction, &dados, Qt::LeftButton, {});
    QApplication::sendEvent(grade->viewport(), &sobre3);
    EXPECT_EQ(grade->MarcaArrasto().Linha, 4);
    QApplication::sendEvent(grade->viewport(), &sair);
    QApplication::sendEvent(titulos, &entrar);
    QApplication::sendEvent(titulos, &mover);
    EXPECT_EQ(grade->MarcaArrasto().Linha, 0);
    // A drop there reaches the form with a position above the rows.
    int yDoSoltar = 1;
    grade->OnDragDrop = [&](QObject*, QObject*, int, int y) { yDoSoltar = y; };
    QDropEvent soltar(sobreTitulos, Qt::MoveAction, &dados, Qt::LeftButton, {});
    QApplication::sendEvent(titulos, &soltar);
    EXPECT_LT(yDoSoltar, 0);
    EXPECT_FALSE(grade->MarcaArrasto().Visivel);
}

// Append adds one row to the model, and the grid moves to it at index antes, the old row count.
// Moving to column 2 keeps dsInsert. Typing "A" opens the cell editor, and Enter writes 'A' to
// Tipo without posting, so the row stays in insert and its cell reads "Avaliação" through
// OnGetText.
TEST_F(DBGridZAVTest, ANewRowIsTypedIntoInTheGrid)
{
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    grade->setFocus();
    const int antes = grade->model()->rowCount();
    detalhe->Append();
    ASSERT_EQ(grade->model()->rowCount(), antes + 1);
    EXPECT_EQ(grade->currentIndex().row(), antes) << "the grid stands on the new row";
    // Typing starts the cell editor on it; Enter writes the cell into the new row.
    grade->setCurrentIndex(grade->model()->index(antes, 2));
    EXPECT_EQ(detalhe->State(), TDataSetState::dsInsert);
    QTest::keyClicks(grade, QStringLiteral("A"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands its text over once the key is done
    EXPECT_EQ(detalhe->State(), TDataSetState::dsInsert);
    EXPECT_EQ(detalhe->FieldByName(QStringLiteral("Tipo"))->AsString(), QStringLiteral("A"));
    EXPECT_EQ(grade->model()->index(antes, 2).data().toString(), QStringLiteral("Avaliação"));
}

// Enter in a cell editor ends the edit inside the grid: a key handler of the form on the grid
// never sees it (it would act on the row before the typed text reaches the field), while Enter
// on the grid itself still reaches it.
TEST_F(DBGridZAVTest, EnterInACellEditorStaysInTheGrid)
{
    // Counts the Return presses that reach the grid object itself. Returning false lets every
    // event go on as usual.
    struct Teclas : QObject
    {
        int enter = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
                ++enter;
            return false;
        }
    } teclas;
    grade->installEventFilter(&teclas);
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(1, 2));
    // F2 opens the cell editor on the current cell. The editor is a descendant of the viewport and
    // takes the focus; Ctrl+A selects its text so that "B" replaces it.
    QTest::keyClick(grade, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && grade->viewport()->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("B"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The filter is on the grid, not on the editor, so a Return handled inside the editor is not
    // counted. After the hand-over the row is in edit with Tipo 'B' and the focus is back on the
    // grid, where a second Return is counted.
    EXPECT_EQ(teclas.enter, 0);
    QCoreApplication::processEvents(); // the editor hands its text over once the key is done
    EXPECT_EQ(detalhe->State(), TDataSetState::dsEdit);
    EXPECT_EQ(detalhe->FieldByName(QStringLiteral("Tipo"))->AsString(), QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), grade);
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(teclas.enter, 1);
}

// A value its field refuses (the form says why, then aborts): the other rows keep showing their
// own values meanwhile, the editor stays open with what was typed, and the mended value is written.
TEST_F(DBGridZAVTest, ARefusedValueKeepsTheEditorOpenAndTheMendedValueIsWritten)
{
    int recusas = 0;
    QString outraLinha;
    TField* tipo = detalhe->FieldByName(QStringLiteral("Tipo"));
    // Reads the display text of row 0 while the value is being validated and refuses "X" by
    // throwing EAbort. Row 0 is exam 1 with Tipo 'A', so it must still read "Avaliação" during
    // validation. The handler is cleared at the end of the test.
    tipo->OnValidate = [&](TField* f) {
        outraLinha = grade->model()->index(0, 2).data(Qt::DisplayRole).toString();
        if (f->AsString() == QLatin1String("X")) {
            ++recusas;
            throw EAbort();
        }
    };
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(1, 2));
    QTest::keyClick(grade, Qt::Key_F2);
    QLineEdit* editor = grade->Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("X"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(outraLinha, QStringLiteral("Avaliação"));
    // After the refusal the grid's editor is the same widget, still visible, with "X" in it and
    // the focus. The next "B" replaces the refused text, is accepted, and returns the focus to the
    // grid.
    ASSERT_EQ(grade->Editor(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("X"));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, QStringLiteral("B")); // over the selected refused text
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(tipo->AsString(), QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), grade);
    tipo->OnValidate = nullptr;
}

// A column the form makes read-only is not edited by the grid (code still writes its field);
// the form sees each key before the grid and each character typed into the cell editor, and
// may change or drop it; it may change the look of any cell before it is drawn.
TEST_F(DBGridZAVTest, ReadOnlyColumnsAndTheFormsKeyAndDrawingHooks)
{
    // The fourth member of a column marks it read-only. The model then drops Qt::ItemIsEditable
    // for that column's cells, and SetColunaSomenteLeitura switches the flag either way at run
    // time.
    grade->SetColunas({{QStringLiteral("Numero"), QString()}, {QStringLiteral("Tipo"), QString(), 0, true}, {QStringLiteral("Peso"), QString()}});
    EXPECT_TRUE(grade->ColunaSomenteLeitura(1));
    EXPECT_FALSE(grade->model()->flags(grade->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grade->model()->flags(grade->model()->index(0, 2)) & Qt::ItemIsEditable);
    grade->SetColunaSomenteLeitura(1, false);
    EXPECT_TRUE(grade->model()->flags(grade->model()->index(0, 1)) & Qt::ItemIsEditable);
    grade->SetColunaSomenteLeitura(2, true);
    EXPECT_FALSE(grade->model()->flags(grade->model()->index(0, 2)) & Qt::ItemIsEditable);
    grade->SetColunaSomenteLeitura(2, false);

    QList<int> teclas;
    // OnKeyDown sees each key before the grid and may change it; setting Tab to 0 keeps the grid
    // on column 1. OnKeyPress sees each typed character: 'x' becomes a null character and is
    // dropped, and '.' becomes ','. So typing "ax.b" leaves "a,b" in the editor.
    grade->OnKeyDown = [&](QObject*, int& tecla, Qt::KeyboardModifiers) {
        teclas << tecla;
        if (tecla == Qt::Key_Tab)
            tecla = 0;
    };
    grade->OnKeyPress = [](QObject*, QChar& c) {
        if (c == QLatin1Char('x'))
            c = QChar();
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    };
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, 1));
    QTest::keyClick(grade, Qt::Key_Tab);
    EXPECT_EQ(grade->currentIndex().column(), 1) << "the form took the Tab";
    QTest::keyClick(grade, Qt::Key_F2);
    ASSERT_NE(grade->Editor(), nullptr);
    grade->Editor()->selectAll();
    QTest::keyClicks(grade->Editor(), QStringLiteral("ax.b"));
    EXPECT_EQ(grade->Editor()->text(), QStringLiteral("a,b"));
    QTest::keyClick(grade->Editor(), Qt::Key_Tab);
    // Every key reaches OnKeyDown, including F2 and those typed in the editor. Because the last
    // Tab is turned into 0, the editor is not closed.
    EXPECT_EQ(teclas, (QList<int>{Qt::Key_Tab, Qt::Key_F2, Qt::Key_A, Qt::Key_X, Qt::Key_Period, Qt::Key_B, Qt::Key_Tab}));
    EXPECT_NE(grade->Editor(), nullptr) << "the Tab in the editor went to the form";

    QList<QPair<int, int>> desenhadas;
    // OnDrawColumnCell is called with each cell's row and column before the cell is drawn. A
    // forced repaint therefore lists (0, 2) among the cells drawn.
    grade->OnDrawColumnCell = [&](QObject*, int linha, int coluna, QStyleOptionViewItem&) { desenhadas << qMakePair(linha, coluna); };
    grade->viewport()->repaint();
    EXPECT_TRUE(desenhadas.contains(qMakePair(0, 2)));
    grade->OnKeyDown = nullptr;
    grade->OnKeyPress = nullptr;
    grade->OnDrawColumnCell = nullptr;
}

} // namespace
