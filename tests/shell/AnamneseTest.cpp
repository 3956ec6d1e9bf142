// The anamnesis form driven headless by its components' names, on the data module over a real
// database in a temporary folder: weight, height and index in both units, the checks of Ok, the
// PAR-Q, the target weight, the responsible evaluator, the medical history and its libraries, the
// default formulas of a new evaluation, what Ok and Cancelar write or drop, and a busy database.
#include "FrmAnamnese.h"

#include "Application.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBEditImp.h"
#include "DBGridZAV.h"
#include "DBLookupComboBox.h"
#include "DBMemoImp.h"
#include "DBRadioButton.h"
#include "Formats.h"
#include "InterfaceImpressora.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "SqlDireto.h"
#include "Tconfiguracao.h"
#include "main.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace {

// The method name that avaliacao writes into every composition row it makes. In the formulas test,
// rows with this method and a fractioning of 1 get default formulas, and a bioimpedance row gets
// none.
const QString kDobras = QStringLiteral("Dobras_Cutaneas_Tipo_Padrao");
// This is the message Ok shows when the weight or the height is missing or the weight is 0. The Ok
// checks and the empty feet box test both compare against this one text.
const QString kFaltaPesoAltura = QStringLiteral("O peso e a altura do avaliado devem ser informados.");

// The library pages: the button that opens each, its number, its grid, the field of the grid's
// first column, the look-up list that offers its entries, and an entry.
const struct
{
    const char* abre;
    // The page number is the suffix of that page's buttons, so 2 gives pBotaoInserir2,
    // pBotaoRetornar2 and pBotaoDeletar2. Page 1 is the evaluators' page, which the first library
    // test handles on its own.
    int pagina;
    const char* grade;
    // The refused-entry test locates the stored entry by this field once the file is free again.
    const char* campo;
    const char* lista;
    // Some of these texts carry accents, so they travel through the grid, the list and the file as
    // UTF-8.
    const char* texto;
} kBibliotecas[] = {
    {"pBotaoResponsaveis", 1, "pDBGridResponsaveis", "Nome", "pDBLookupComboBoxResponsavel", "Dra. Júlia"},
    {"BitBtn1", 2, "pDBGridObjetivos", "Objetivo", "pDBLookupComboBoxObjetivo", "Emagrecer"},
    {"BitBtn2", 3, "pDBGridAtividades", "Atividade", "pDBLookupComboBoxAtividadeRecomendada", "Natação"},
    {"BitBtn5", 4, "pDBGridNotas", "Nota", "pDBLookupComboBoxNotas", "Trazer exames"},
    {"BitBtn4", 5, "pDBGridAlimentacao", "Alimentacao", "pDBLookupComboBoxAlimentacao", "Evitar frituras"},
};

// A number as the boxes show and take it: with the machine's decimal separator.
QString num(const char* texto)
{
    // On a machine whose decimal separator is a comma, "22.9" becomes "22,9". The tests then match
    // the box text whatever the locale.
    return QString::fromLatin1(texto).replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
}

// A fixture on top of ModuloDeDados, whose dm, folder and CriaExame it uses. Each test gets a
// fresh configuration and main window, and at most one form at a time, held in form.
class AnamneseTest : public ModuloDeDados
{
protected:
    // The order matters. pConfiguracao is set before the unit reader is installed and the tables
    // are opened, so no call can find it null. The unit is set to metric only after the main
    // window is built, so the window's own loading cannot overwrite it.
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        // No printer: the A4 page, whatever the machine has.
        TInterfaceImpressora::DefinirFonteDeLargura([] { return 0.0; });
        config = std::make_unique<TConfiguracao>();
        pConfiguracao = config.get();
        // The lambda captures nothing and reads the global each time it runs. A test that sets
        // UnidadeDeMedida to 0 before abre is therefore seen by the data module without installing
        // a new reader.
        dm->LeUnidadeDeMedida = [] { return pConfiguracao->UnidadeDeMedida; };
        dm->AbreTabelas();
        // The main window loads the configuration it is made with; the tests' settings come after.
        principal = std::make_unique<TpFrmPrincipal>();
        pFrmPrincipal = principal.get();
        pConfiguracao->UnidadeDeMedida = 1;
    }
    // This is the reverse of SetUp. The form goes first, then the main window. Each global pointer
    // is cleared before the object it points to is freed.
    void TearDown() override
    {
        form.reset();
        principal.reset();
        pFrmPrincipal = nullptr;
        pConfiguracao = nullptr;
        config.reset();
        TInterfaceImpressora::DefinirFonteDeLargura(nullptr);
        ModuloDeDados::TearDown();
    }

    // A registered person, made the current one.
    void pessoa(const QString& sexo = QStringLiteral("Masculino"))
    {
        // Appends and posts one person. The post-increment of ProximoIDAvaliado gives each call
        // the next ID.
        TTable* avaliados = dm->pTableAvaliados;
        avaliados->Append();
        avaliados->FieldByName(QStringLiteral("ID"))->SetAsInteger(dm->ProximoIDAvaliado++);
        // One name per person: name and birth date are unique together.
        static int n = 0;
        avaliados->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("João da Silva %1").arg(++n));
        avaliados->FieldByName(QStringLiteral("DataNascimento"))->SetAsDate(QDate(1990, 3, 5));
        avaliados->FieldByName(QStringLiteral("Matricula"))->SetAsString(QStringLiteral("A-17"));
        avaliados->FieldByName(QStringLiteral("Sexo"))->SetAsString(sexo);
        avaliados->Post();
    }
    // A new evaluation of the current person with its composition and anamnesis rows, as the
    // main window creates them (state 10); the composition takes the values given.
    int avaliacao(const QVariantMap& composicao = {})
    {
        EXPECT_TRUE(CriaExame());
        TTable* exames = dm->pTableExames;
        const int numero = exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
        exames->Edit();
        exames->FieldByName(QStringLiteral("Data"))->SetAsDate(QDate(2024, 5, 6));
        exames->Post();
        TTable* comp = dm->pTableComposicoes;
        comp->Append();
        comp->FieldByName(QStringLiteral("Idade"))->SetAsInteger(34);
        comp->FieldByName(QStringLiteral("Fracionamento"))->SetAsInteger(1);
        comp->FieldByName(QStringLiteral("MetodoUsado"))->SetAsString(kDobras);
        // As stored, also what the boxes would refuse (an older row's weight of 0).
        for (auto it = composicao.constBegin(); it != composicao.constEnd(); ++it) {
            TField* f = comp->FieldByName(it.key());
            const auto regra = f->OnValidate;
            f->OnValidate = nullptr;
            f->SetValue(it.value());
            f->OnValidate = regra;
        }
        comp->Post();
        dm->pTableAnamneseEx->Append();
        dm->pTableAnamneseEx->Post();
        // 10 is the new-evaluation state; the saved-evaluation tests set 20 after this call.
        // AvaliacaoAlterada is cleared here, so what the tests check after the form reflects the
        // form alone.
        principal->Estado = 10;
        dm->AvaliacaoAlterada = false;
        return numero;
    }
    // The PAR-Q answered "no" throughout, as a finished anamnesis has it.
    void parQRespondido()
    {
        // Sets all seven ParQ fields to false and posts them. Without this, Ok stops at the PAR-Q
        // check, as the refused case in the Ok test shows.
        TTable* a = dm->pTableAnamneseEx;
        a->Edit();
        for (int i = 1; i <= 7; ++i)
            a->FieldByName(QStringLiteral("ParQ%1").arg(i))->SetAsBoolean(false);
        a->Post();
    }

    // A person and a new evaluation whose anamnesis passes every check of Ok.
    int avaliacaoPronta()
    {
        // Weight 70 kg, height 175 cm, condition Ativo and the PAR-Q all "no". These are what the
        // Ok checks of the weight, height, condition and PAR-Q test ask for, so Ok on this
        // evaluation shows no message.
        pessoa();
        const int numero = avaliacao({{QStringLiteral("PesoCorporal"), 70.0},
                                      {QStringLiteral("Altura"), 175.0},
                                      {QStringLiteral("Individuo"), QStringLiteral("Ativo")}});
        parQRespondido();
        return numero;
    }

    // Making a new form destroys the previous one held in form. The wait for the window to become
    // active lets focus changes and key events reach its boxes. EXPECT_TRUE rather than
    // ASSERT_TRUE keeps the test running if the wait times out.
    TpFrmAnamnese* abre()
    {
        form = std::make_unique<TpFrmAnamnese>();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form.get();
    }
    // Searches the whole widget tree under the form. A missing name fails the test with that name
    // and returns null.
    template<typename T = QWidget> T* achar(const QString& nome)
    {
        T* w = form->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // A mouse click at the button's widget. The tests that stand for Ok's keyboard shortcut call
    // QAbstractButton::click instead.
    void clica(const QString& botao) { QTest::mouseClick(achar<QAbstractButton>(botao), Qt::LeftButton); }
    // Types into a box as a user does, after clicking into it; accented text included.
    void digita(const QString& caixa, const QString& texto, bool apaga = true)
    {
        QWidget* w = achar(caixa);
        w->setFocus(Qt::MouseFocusReason);
        if (auto* l = qobject_cast<QLineEdit*>(w); l && apaga)
            l->selectAll();
        for (QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Leaves the box that has the focus for another control of the same page.
    void sai(const QString& para = QStringLiteral("pDBEditIdade"))
    {
        achar(para)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // This is the text as the box displays it, formatted by the box, not the field's value.
    QString caixa(const QString& nome) { return achar<QLineEdit>(nome)->text(); }
    // Chooses an item of a list as a click in its drop-down does.
    void escolhe(const QString& lista, const QString& texto)
    {
        auto* c = achar<QComboBox>(lista);
        c->setFocus(Qt::MouseFocusReason);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    // The page of the stacked widget now shown. It is the main page, or one of the library pages
    // that the buttons in kBibliotecas open.
    QWidget* paginaAtual() { return achar<QStackedWidget>(QStringLiteral("pPaginasDaTabDados"))->currentWidget(); }
    // The tab of the anamnesis now shown. The Ok checks compare it to see which tab Ok brought
    // forward.
    QWidget* abaAtual() { return achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->currentWidget(); }

    // A value as another workstation reads it from the file.
    QVariant gravado(const QString& tabela, const QString& campo, int numero)
    {
        sqlite3* db = nullptr;
        const QByteArray arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(arquivo.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // The table and column names are spliced into the SQL in double quotes; only the exam
        // number is bound.
        const QByteArray sql = QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE NumeroExame = ?").arg(campo, tabela).toUtf8();
        QVariant v;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, numero);
            if (sqlite3_step(st) == SQLITE_ROW) {
                switch (sqlite3_column_type(st, 0)) {
                case SQLITE_NULL: break;
                case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, 0)); break;
                case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
                default: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); break;
                }
            } else {
                ADD_FAILURE() << "no row of exam " << numero << " in " << tabela.toStdString();
            }
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db);
        }
        // Both calls run whether or not preparing or stepping succeeded. sqlite3_finalize accepts
        // the null statement left when preparing fails.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    }
    // Reads the field from the data module's current row in memory. It is the counterpart of
    // gravado, which reads the file.
    double campo(TTable* t, const char* nome) { return t->FieldByName(QString::fromLatin1(nome))->AsFloat(); }

    std::unique_ptr<TConfiguracao> config;
    std::unique_ptr<TpFrmPrincipal> principal;
    std::unique_ptr<TpFrmAnamnese> form;
};

// 70 kg and 175 cm give 70 / (1.75 × 1.75) = 70 / 3.0625 ≈ 22.857. The index box shows that with
// one decimal, as 22.9.
TEST_F(AnamneseTest, TheIndexFollowsWeightAndHeightAsTypedAndIsStoredOnOk)
{
    pessoa();
    const int numero = avaliacao({{QStringLiteral("Individuo"), QStringLiteral("Ativo")}});
    parQRespondido();
    MessageRecorder mensagens;
    abre();
    digita(QStringLiteral("pDBEditPeso"), QStringLiteral("70"));
    // Typing alone, before the box is left, already marks the anamnesis changed and asks the data
    // module to recompute the composition.
    EXPECT_TRUE(form->AnamneseAlterada);
    EXPECT_TRUE(dm->RecalcularComposicao);
    digita(QStringLiteral("pDBEditAltura"), QStringLiteral("175"));
    sai();
    EXPECT_NEAR(campo(dm->pTableComposicoes, "IMC"), 22.857, 0.001);
    EXPECT_EQ(caixa(QStringLiteral("DBEdit1")), num("22.9"));

    // A height of 0 gives no index.
    digita(QStringLiteral("pDBEditAltura"), QStringLiteral("0"));
    sai();
    // With a height of 0, the expected index is exactly 0.0 rather than a division by zero.
    EXPECT_EQ(campo(dm->pTableComposicoes, "IMC"), 0.0);
    digita(QStringLiteral("pDBEditAltura"), QStringLiteral("175"));
    sai();

    // 175 is typed back in first, so Ok passes its checks and writes the row.
    clica(QStringLiteral("pBotaoOK"));
    ASSERT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
    // 1 is the result after an accepted Ok. Cancelar and the close box give 2, as the Cancelar
    // test asserts.
    EXPECT_EQ(form->result(), 1);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("PesoCorporal"), numero).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("Altura"), numero).toDouble(), 175.0);
    // Kept in single precision, as the index has always been stored.
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("IMC"), numero).toDouble(),
                     double(float(70.0 / (1.75 * 1.75))));
    // The composition row is not left in edit after Ok.
    EXPECT_NE(dm->pTableComposicoes->State(), TDataSetState::dsEdit);
}

// Each case makes a new evaluation for the same person with one required item missing. The note
// typed on the history tab shows that a refused Ok writes nothing. Ok must also bring forward the
// tab holding the fault and, for a box, give it the focus.
TEST_F(AnamneseTest, OkRefusesMissingDataInOrderAndKeepsTheFormOpen)
{
    const QString condicao = QStringLiteral("O condicionamento do avaliado deve ser informado.");
    const struct
    {
        const char* caso;
        QVariant peso, altura, individuo;
        const char* foco; // null: the PAR-Q tab
        QString mensagem;
        QString titulo;
        // The icon is MB_ICONERROR for missing data and MB_ICONINFORMATION for the PAR-Q notice.
        // The test compares the flags as MB_OK combined with this icon.
        unsigned icone;
    } casos[] = {
        {"no weight", {}, 175.0, QStringLiteral("Ativo"), "pDBEditPeso", kFaltaPesoAltura, QStringLiteral("Atenção!"), MB_ICONERROR},
        {"weight 0", 0.0, 175.0, QStringLiteral("Ativo"), "pDBEditPeso", kFaltaPesoAltura, QStringLiteral("Atenção!"), MB_ICONERROR},
        {"no height", 70.0, {}, QStringLiteral("Ativo"), "pDBEditAltura", kFaltaPesoAltura, QStringLiteral("Atenção!"), MB_ICONERROR},
        {"no condition", 70.0, 175.0, {}, "pDBComboBoxCondicionamento", condicao, QStringLiteral("Atenção!"), MB_ICONERROR},
        {"PAR-Q not answered", 70.0, 175.0, QStringLiteral("Ativo"), nullptr,
         QStringLiteral("Dê atenção ao Par-Q! Ele existe para a sua segurança."), QStringLiteral("Atenção"), MB_ICONINFORMATION},
    };
    pessoa();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int numero = avaliacao({{QStringLiteral("PesoCorporal"), c.peso},
                                      {QStringLiteral("Altura"), c.altura},
                                      {QStringLiteral("Individuo"), c.individuo}});
        parQRespondido();
        // For the PAR-Q case, a "yes" in ParQ2 and a cleared ParQ7 are enough to stop Ok with the
        // notice.
        if (!c.foco) {
            // One answer left empty, another a "yes".
            TTable* a = dm->pTableAnamneseEx;
            a->Edit();
            a->FieldByName(QStringLiteral("ParQ2"))->SetAsBoolean(true);
            a->FieldByName(QStringLiteral("ParQ7"))->Clear();
            a->Post();
        }
        MessageRecorder mensagens;
        abre();
        // Moving to the history tab first means the tab checked afterwards was chosen by Ok, not
        // left over from opening.
        achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->setCurrentWidget(achar(QStringLiteral("pTabSheetHistoricoMedico")));
        digita(QStringLiteral("pDBMemoNotasGerais"), QStringLiteral("Nota nova"));
        clica(QStringLiteral("pBotaoOK"));
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, c.mensagem);
        EXPECT_EQ(mensagens.last().caption, c.titulo);
        EXPECT_EQ(mensagens.last().flags, MB_OK | c.icone);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(abaAtual(), achar(c.foco ? QStringLiteral("pTabSheetDadosGerais") : QStringLiteral("pTabSheetParQ")));
        if (c.foco) {
            EXPECT_EQ(QApplication::focusWidget(), achar(QString::fromLatin1(c.foco)));
        }
        // Nothing written, the rows still being edited.
        EXPECT_EQ(dm->pTableAnamneseEx->State(), TDataSetState::dsEdit);
        // The anamnesis row is still in edit, and NotasGerais is still NULL in the file.
        EXPECT_FALSE(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("NotasGerais"), numero).isValid());
        if (!c.foco) {
            // The PAR-Q now says "no" throughout, and a second Ok passes.
            for (int i = 1; i <= 7; ++i) {
                EXPECT_FALSE(dm->pTableAnamneseEx->FieldByName(QStringLiteral("ParQ%1").arg(i))->IsNull()) << i;
                EXPECT_FALSE(dm->pTableAnamneseEx->FieldByName(QStringLiteral("ParQ%1").arg(i))->AsBoolean()) << i;
                EXPECT_TRUE(achar<QRadioButton>(QStringLiteral("pDBRadioButtonParQ%1Nao").arg(i))->isChecked()) << i;
            }
            clica(QStringLiteral("pBotaoOK"));
            EXPECT_EQ(mensagens.count(), 1);
            EXPECT_EQ(form->result(), 1);
            EXPECT_EQ(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("NotasGerais"), numero).toString(),
                      QStringLiteral("Nota nova"));
            EXPECT_EQ(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("ParQ7"), numero).toInt(), 0);
            EXPECT_EQ(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("ParQ2"), numero).toInt(), 0);
        } else {
            // Cancelar closes the refused form before form.reset destroys it and the next case
            // builds another evaluation.
            clica(QStringLiteral("pBotaoCancelar"));
        }
        form.reset();
    }
}

// The first evaluation never calls parQRespondido, so all seven answers start NULL. Showing the
// PAR-Q tab sets all seven to false and checks each "Não" button.
TEST_F(AnamneseTest, TheParQTabOfAFreshAnamnesisAnswersNoAndLeavesAnAnsweredOneAlone)
{
    pessoa();
    avaliacao({{QStringLiteral("PesoCorporal"), 70.0}, {QStringLiteral("Altura"), 175.0}, {QStringLiteral("Individuo"), QStringLiteral("Ativo")}});
    abre();
    auto* abas = achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"));
    abas->setCurrentWidget(achar(QStringLiteral("pTabSheetParQ")));
    TTable* a = dm->pTableAnamneseEx;
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FALSE(a->FieldByName(QStringLiteral("ParQ%1").arg(i))->IsNull()) << i;
        EXPECT_FALSE(a->FieldByName(QStringLiteral("ParQ%1").arg(i))->AsBoolean()) << i;
        EXPECT_TRUE(achar<QRadioButton>(QStringLiteral("pDBRadioButtonParQ%1Nao").arg(i))->isChecked()) << i;
        EXPECT_FALSE(achar<QRadioButton>(QStringLiteral("pDBRadioButtonParQ%1Sim").arg(i))->isChecked()) << i;
    }
    clica(QStringLiteral("pBotaoCancelar"));
    form.reset();

    // One answer given: the others stay unanswered.
    a->Edit();
    for (int i = 1; i <= 7; ++i)
        a->FieldByName(QStringLiteral("ParQ%1").arg(i))->Clear();
    a->FieldByName(QStringLiteral("ParQ3"))->SetAsBoolean(true);
    a->Post();
    abre();
    achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->setCurrentWidget(achar(QStringLiteral("pTabSheetParQ")));
    EXPECT_TRUE(a->FieldByName(QStringLiteral("ParQ1"))->IsNull());
    EXPECT_TRUE(a->FieldByName(QStringLiteral("ParQ3"))->AsBoolean());
    EXPECT_TRUE(achar<QRadioButton>(QStringLiteral("pDBRadioButtonParQ3Sim"))->isChecked());
    EXPECT_FALSE(achar<QRadioButton>(QStringLiteral("pDBRadioButtonParQ1Nao"))->isChecked());
    EXPECT_FALSE(form->AnamneseAlterada);
}

// Only a "yes" clicked while the form is shown sets ParQSimMarcado. Ok then shows the doctor's
// notice once, still accepts, and writes 1 for ParQ2. On the next showing the same stored "yes"
// leaves the flag clear, and Ok is silent.
TEST_F(AnamneseTest, AYesOfTheParQClickedInThisShowingAsksForTheDoctor)
{
    const int numero = avaliacaoPronta();
    const QString aviso = QStringLiteral("Tendo em vista as respostas do Par-Q, é necessário autorização\n"
                                         "de um médico para a prática de exercícios físicos!");
    {
        MessageRecorder mensagens;
        abre();
        achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->setCurrentWidget(achar(QStringLiteral("pTabSheetParQ")));
        clica(QStringLiteral("pDBRadioButtonParQ2Sim"));
        EXPECT_TRUE(form->ParQSimMarcado);
        clica(QStringLiteral("pBotaoOK"));
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, aviso);
        EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(mensagens.last().flags, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(form->result(), 1);
        EXPECT_EQ(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("ParQ2"), numero).toInt(), 1);
        form.reset();
    }
    // Shown again: the stored "yes" alone asks nothing.
    MessageRecorder mensagens;
    abre();
    EXPECT_FALSE(form->ParQSimMarcado);
    clica(QStringLiteral("pBotaoOK"));
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(form->result(), 1);
}

// The expected heights match each part converted to whole centimetres and then added. 5 ft gives
// 152, 6 ft gives 182, and 11 in gives 27, so 5 ft 11 in is stored as 179. A box only passed
// through rewrites nothing, so a stored 180 stays 180 while it is shown as 5 ft 11 in.
TEST_F(AnamneseTest, ImperialHeightIsStoredOnlyFromWhatWasTyped)
{
    pConfiguracao->UnidadeDeMedida = 0;
    // The message about inches out of range uses the application's title as its caption.
    const QString titulo = Application()->Title();
    const struct
    {
        const char* caso;
        QVariant guardada;
        const char *ftMostrado, *inMostrado;
        const char *ft, *in; // typed; null: the box is only passed through
        double esperada;     // 0: none
        const char* inDepois;
        bool mensagem;
    } casos[] = {
        {"tabbing through keeps 180", 180.0, "5", "11", nullptr, nullptr, 180, "11", false},
        {"5 ft 11 in typed", 180.0, "5", "11", "5", "11", 179, "11", false},
        {"a typed height comes back as typed", 179.0, "5", "11", nullptr, nullptr, 179, "11", false},
        {"6 ft, inches left empty", {}, "", "", "6", "", 182, "0", false},
        {"12 inches", 180.0, "5", "11", nullptr, "12", 180, "", true},
        {"feet emptied", 180.0, "5", "11", "", nullptr, 180, "11", false},
    };
    pessoa();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        avaliacao({{QStringLiteral("Altura"), c.guardada}});
        MessageRecorder mensagens;
        abre();
        EXPECT_TRUE(achar(QStringLiteral("PnFeet"))->isVisible());
        EXPECT_FALSE(achar(QStringLiteral("pDBEditAltura"))->isVisible());
        EXPECT_EQ(achar<QLabel>(QStringLiteral("LbKg"))->text(), QStringLiteral("lb"));
        EXPECT_EQ(achar<QLabel>(QStringLiteral("LbCm"))->text(), QString());
        EXPECT_EQ(caixa(QStringLiteral("EdFt")), QString::fromLatin1(c.ftMostrado));
        EXPECT_EQ(caixa(QStringLiteral("Edin")), QString::fromLatin1(c.inMostrado));
        auto* ft = achar<QLineEdit>(QStringLiteral("EdFt"));
        auto* in = achar<QLineEdit>(QStringLiteral("Edin"));
        // Each box gets the focus as Tab would give it. A box with typed text is emptied by a
        // Backspace over its selection and then typed into without apaga, the way a user replaces
        // a value. An empty c.ft or c.in leaves the box just emptied.
        ft->setFocus(Qt::TabFocusReason);
        if (c.ft) {
            ft->selectAll();
            QTest::keyClick(ft, Qt::Key_Backspace);
            digita(QStringLiteral("EdFt"), QString::fromLatin1(c.ft), false);
        }
        in->setFocus(Qt::TabFocusReason);
        if (c.in) {
            in->selectAll();
            QTest::keyClick(in, Qt::Key_Backspace);
            digita(QStringLiteral("Edin"), QString::fromLatin1(c.in), false);
        }
        // Leaves for the condition list, which is on the same page, so the inches box's focus-out
        // runs before the field is read.
        sai(QStringLiteral("pDBComboBoxCondicionamento"));
        const TField* altura = dm->pTableComposicoes->FieldByName(QStringLiteral("Altura"));
        // A NULL height is read as 0, which is how the table spells "none".
        EXPECT_DOUBLE_EQ(altura->IsNull() ? 0 : altura->AsFloat(), c.esperada);
        EXPECT_EQ(caixa(QStringLiteral("Edin")), QString::fromLatin1(c.inDepois));
        // AvaliacaoAlterada is expected exactly when the stored height changed. A NULL stored
        // height counts as 0, so the "6 ft" case, 0 → 182, must mark the evaluation, and "tabbing
        // through keeps 180" must not.
        EXPECT_EQ(dm->AvaliacaoAlterada, c.guardada.toDouble() != c.esperada);
        // 12 inches is refused with the application's caption. After the message the focus returns
        // to the inches box, which ends empty, while the height stays 180.
        if (c.mensagem) {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text, QStringLiteral("Valores entre 0 e 11"));
            EXPECT_EQ(mensagens.last().caption, titulo);
            EXPECT_EQ(mensagens.last().flags, unsigned(MB_OK));
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), in);
        } else {
            EXPECT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
        }
        clica(QStringLiteral("pBotaoCancelar"));
        form.reset();
    }
}

// Leaving the feet box puts "0" in an empty inches box; a click into it and the inches typed
// then replace that "0" (a click leaves the cursor after it, and "10" came out as "01").
TEST_F(AnamneseTest, InchesTypedAfterAClickReplaceTheZeroTheFeetBoxLeft)
{
    pConfiguracao->UnidadeDeMedida = 0;
    pessoa();
    avaliacao();
    MessageRecorder mensagens;
    abre();
    auto* ft = achar<QLineEdit>(QStringLiteral("EdFt"));
    auto* in = achar<QLineEdit>(QStringLiteral("Edin"));
    // The feet box is entered by a click in its middle, and "5" is typed after whatever it holds.
    // The evaluation has no height, so the box starts empty.
    QTest::mouseClick(ft, Qt::LeftButton, {}, ft->rect().center());
    digita(QStringLiteral("EdFt"), QStringLiteral("5"), false);
    // Where a user clicks: the middle of the box, right of the "0".
    QTest::mouseClick(in, Qt::LeftButton, {}, in->rect().center());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), in);
    // Leaving the feet box has put "0" in the empty inches box.
    EXPECT_EQ(caixa(QStringLiteral("Edin")), QStringLiteral("0"));
    for (QChar c : QStringLiteral("10"))
        QTest::sendKeyEvent(QTest::Click, in, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(caixa(QStringLiteral("Edin")), QStringLiteral("10"));
    sai(QStringLiteral("pDBComboBoxCondicionamento"));
    // 5 ft 10 in is 152 + 25 = 177 cm.
    EXPECT_DOUBLE_EQ(dm->pTableComposicoes->FieldByName(QStringLiteral("Altura"))->AsFloat(), 177.0) << "5 ft 10 in";
    // A click into a box the user filled places the cursor as ever.
    QTest::mouseClick(in, Qt::LeftButton, {}, in->rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(in->hasSelectedText());
    EXPECT_EQ(mensagens.count(), 0);
    clica(QStringLiteral("pBotaoCancelar"));
}

// Ok with the feet box emptied and "7" typed in the inches box. With 180 stored, the height in the
// file stays 180. With no height stored, Ok refuses with kFaltaPesoAltura.
TEST_F(AnamneseTest, OkWithAnEmptyFeetBoxKeepsTheStoredHeightOrAsksForOne)
{
    pConfiguracao->UnidadeDeMedida = 0;
    const struct
    {
        const char* caso;
        QVariant guardada;
        bool aceita;
    } casos[] = {
        {"feet emptied, a height stored", 180.0, true},
        {"only inches typed, no height stored", {}, false},
    };
    pessoa();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int numero = avaliacao({{QStringLiteral("PesoCorporal"), 70.0},
                                      {QStringLiteral("Altura"), c.guardada},
                                      {QStringLiteral("Individuo"), QStringLiteral("Ativo")}});
        parQRespondido();
        MessageRecorder mensagens;
        abre();
        auto* ft = achar<QLineEdit>(QStringLiteral("EdFt"));
        ft->setFocus(Qt::TabFocusReason);
        ft->selectAll();
        QTest::keyClick(ft, Qt::Key_Backspace);
        digita(QStringLiteral("Edin"), QStringLiteral("7"));
        clica(QStringLiteral("pBotaoOK"));
        if (c.aceita) {
            EXPECT_EQ(mensagens.count(), 0);
            EXPECT_EQ(form->result(), 1);
            EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("Altura"), numero).toDouble(), 180.0);
        } else {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text, kFaltaPesoAltura);
            EXPECT_TRUE(form->isVisible());
            clica(QStringLiteral("pBotaoCancelar"));
        }
        form.reset();
        // Estado is put back before the next case. The Cancelar test shows that cancelling an
        // evaluation without a height leaves 0.
        principal->Estado = 10;
    }
}

// The feet and inches boxes take digits only, pasted as typed: a paste with anything else
// leaves the box as it was.
TEST_F(AnamneseTest, TheFeetAndInchesBoxesRefuseAPasteTheyWouldRefuseTyped)
{
    pConfiguracao->UnidadeDeMedida = 0;
    pessoa();
    avaliacao();
    MessageRecorder mensagens;
    abre();
    // The feet box holds one digit, the inches box two.
    const struct
    {
        const char* caixa;
        const char* colado;
        const char* fica;
    } casos[] = {{"EdFt", "a", "5"},  {"EdFt", "-", "5"},  {"EdFt", "6", "6"},   {"Edin", "1a", "5"},
                 {"Edin", "-1", "5"}, {"Edin", " 6", "5"}, {"Edin", "11", "11"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.colado);
        auto* caixa = achar<QLineEdit>(QString::fromLatin1(c.caixa));
        // Each case starts from "5" with all of it selected, so an accepted paste replaces the
        // whole text. A refused paste leaves "5"; " 6" is refused for its space.
        caixa->setText(QStringLiteral("5"));
        caixa->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.colado));
        caixa->paste();
        EXPECT_EQ(caixa->text(), QString::fromLatin1(c.fica));
    }
    clica(QStringLiteral("pBotaoCancelar"));
    form.reset();
}

TEST_F(AnamneseTest, FeetAndInchesTypedWithTabBetweenThemAreStoredAsTyped)
{
    pConfiguracao->UnidadeDeMedida = 0;
    pessoa();
    avaliacao();
    MessageRecorder mensagens;
    abre();
    // As a user types: the weight, Tab, the feet, Tab, the inches, Tab.
    auto* peso = achar<QLineEdit>(QStringLiteral("pDBEditPeso"));
    peso->setFocus(Qt::MouseFocusReason);
    peso->selectAll();
    // Types into whichever widget has the focus, presses Tab, and processes events, so the focus
    // move and the focus-out handling of the box left are complete before the next checks.
    auto tecla = [](const QString& texto) {
        for (QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    // 176 goes into the weight box in pounds. Tab must lead to the feet box and then to the inches
    // box.
    tecla(QStringLiteral("176"));
    EXPECT_EQ(QApplication::focusWidget(), achar(QStringLiteral("EdFt")));
    tecla(QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), achar(QStringLiteral("Edin")));
    tecla(QStringLiteral("9"));
    EXPECT_EQ(caixa(QStringLiteral("EdFt")), QStringLiteral("5"));
    EXPECT_EQ(caixa(QStringLiteral("Edin")), QStringLiteral("9"));
    // 5 ft 9 in is 152 + 22 = 174 cm, stored by the Tab out of the inches box.
    EXPECT_DOUBLE_EQ(dm->pTableComposicoes->FieldByName(QStringLiteral("Altura"))->AsFloat(), 152.0 + 22.0);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(AnamneseTest, TheSexIsShownInTheLanguageOfTheRun)
{
    const struct
    {
        const char* guardado;
        int idioma;
        const char* mostrado;
    } casos[] = {{"Masculino", 1, "Male"}, {"Female", 0, "Feminino"}, {"Male", 0, "Masculino"}, {"Feminino", 1, "Female"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        dm->pIvDictionary->SetActiveLanguage(c.idioma);
        pessoa(QString::fromLatin1(c.guardado));
        avaliacao();
        abre();
        EXPECT_EQ(caixa(QStringLiteral("pDBEditSexo")), QString::fromLatin1(c.mostrado));
        clica(QStringLiteral("pBotaoCancelar"));
        form.reset();
        // Cancelar of an evaluation without weight or height leaves Estado 0, so the state is set
        // back for the next case.
        principal->Estado = 10;
    }
    // Restores language 0, the one in which the other tests' Portuguese texts are compared.
    dm->pIvDictionary->SetActiveLanguage(0);
}

// A value its field refuses, still in its box when Ok is clicked (Ok's shortcut leaves the focus
// there), gets the field's own message and the form stays open: it is no damaged database.
TEST_F(AnamneseTest, AValueTheFieldRefusesGetsItsMessageOnOk)
{
    avaliacaoPronta();
    MessageRecorder mensagens;
    abre();
    achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->setCurrentWidget(achar(QStringLiteral("pTabSheetHistoricoPessoal")));
    // Choosing "ex-smoker" comes first, then an out-of-range number goes into the cigarettes per
    // day box.
    clica(QStringLiteral("pDBRadioButtonExFumante"));
    digita(QStringLiteral("pDBEditCigarrosDia"), QStringLiteral("99999999"));
    clica(QStringLiteral("pBotaoOK"));
    // Every message recorded must come from some dialog other than pFrmMensagemErro. The last one
    // must be the field's range message, and the form must stay open.
    ASSERT_GE(mensagens.count(), 1);
    for (const MessageRecord& m : mensagens.records())
        EXPECT_NE(m.dialogName, QStringLiteral("pFrmMensagemErro")) << m.text.toStdString();
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Valor fora da faixa permitida!"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AnamneseTest, TheFeetAndInchesBoxesTakeDigitsOnly)
{
    pConfiguracao->UnidadeDeMedida = 0;
    pessoa();
    avaliacao();
    MessageRecorder mensagens;
    abre();
    // Each box drops what is not a digit: "a-5.x" leaves "5", and "1,1" leaves "11". 5 ft 11 in is
    // stored as 152 + 27 = 179.
    digita(QStringLiteral("EdFt"), QStringLiteral("a-5.x"));
    EXPECT_EQ(caixa(QStringLiteral("EdFt")), QStringLiteral("5"));
    digita(QStringLiteral("Edin"), QStringLiteral("1,1"));
    EXPECT_EQ(caixa(QStringLiteral("Edin")), QStringLiteral("11"));
    sai(QStringLiteral("pDBComboBoxCondicionamento"));
    const TField* altura = dm->pTableComposicoes->FieldByName(QStringLiteral("Altura"));
    EXPECT_DOUBLE_EQ(altura->AsFloat(), 179.0);
    // A pasted text that is no number gets the conversion message and stores nothing.
    ASSERT_EQ(mensagens.count(), 0);
    auto* ft = achar<QLineEdit>(QStringLiteral("EdFt"));
    ft->setFocus(Qt::TabFocusReason);
    // setText neither goes through the validator nor emits textEdited. The signal is emitted by
    // hand, so the form handles "x" as edited text.
    ft->setText(QStringLiteral("x"));
    Q_EMIT ft->textEdited(QStringLiteral("x"));
    sai(QStringLiteral("pDBComboBoxCondicionamento"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("x não é um valor válido!"));
    // The text that is no number gets its message, and the stored height stays 179.
    EXPECT_DOUBLE_EQ(altura->AsFloat(), 179.0);
}

TEST_F(AnamneseTest, MetricUnitsShowTheCentimetreBox)
{
    pessoa();
    avaliacao({{QStringLiteral("Altura"), 180.0}, {QStringLiteral("PesoCorporal"), 70.0}});
    abre();
    EXPECT_FALSE(achar(QStringLiteral("PnFeet"))->isVisible());
    EXPECT_TRUE(achar(QStringLiteral("pDBEditAltura"))->isVisible());
    EXPECT_EQ(achar<QLabel>(QStringLiteral("LbKg"))->text(), QStringLiteral("kg"));
    EXPECT_EQ(achar<QLabel>(QStringLiteral("LbCm"))->text(), QStringLiteral("cm"));
    // In metric units the height box shows whole centimetres, "180", and the weight one decimal,
    // as num("70.0") yields.
    EXPECT_EQ(caixa(QStringLiteral("pDBEditAltura")), QStringLiteral("180"));
    EXPECT_EQ(caixa(QStringLiteral("pDBEditPeso")), num("70.0"));
    // Enter moves on to the next box and does not close the form.
    achar(QStringLiteral("pDBEditPeso"))->setFocus(Qt::TabFocusReason);
    // Return in the weight box must move the focus to the height box rather than press the form's
    // default button.
    QTest::keyClick(achar(QStringLiteral("pDBEditPeso")), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), achar(QStringLiteral("pDBEditAltura")));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AnamneseTest, AnAnamnesisTypedInImperialUnitsComesBackAsTypedAfterARestart)
{
    pConfiguracao->UnidadeDeMedida = 0;
    pessoa();
    const int numero = avaliacao();
    MessageRecorder mensagens;
    abre();
    // As a user does: weight in pounds, height in feet and inches, the condition, texts with
    // accents, the smoking habit, the PAR-Q.
    digita(QStringLiteral("pDBEditPeso"), QStringLiteral("176"));
    digita(QStringLiteral("EdFt"), QStringLiteral("5"));
    digita(QStringLiteral("Edin"), QStringLiteral("9"));
    sai(QStringLiteral("pDBComboBoxCondicionamento"));
    escolhe(QStringLiteral("pDBComboBoxCondicionamento"), QStringLiteral("Sedentário"));
    digita(QStringLiteral("DBEdit10"), QStringLiteral("Perder peso e ganhar fôlego"));
    digita(QStringLiteral("DBEdit11"), QStringLiteral("Caminhada"));
    achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->setCurrentWidget(achar(QStringLiteral("pTabSheetHistoricoPessoal")));
    clica(QStringLiteral("pDBRadioButtonExFumante"));
    digita(QStringLiteral("pDBEditCigarrosDia"), QStringLiteral("12"));
    digita(QStringLiteral("pDBMemoNotasGerais"), QStringLiteral("Joelho direito operado em 2019."));
    escolhe(QStringLiteral("pComboBoxIntensidadeAtivAtual"), QStringLiteral("Moderada"));
    achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->setCurrentWidget(achar(QStringLiteral("pTabSheetParQ")));
    clica(QStringLiteral("pDBRadioButtonParQ4Sim"));
    clica(QStringLiteral("pBotaoOK"));
    // The single message is the doctor's notice caused by the "yes" to question 4. Its presence
    // shows that Ok passed every other check.
    ASSERT_EQ(mensagens.count(), 1); // the doctor's notice
    ASSERT_EQ(form->result(), 1);
    form.reset();
    // 176 lb is stored as 80.0 kg, the figure 176 / 2.2 gives. The height is 5 ft 9 in, 152 + 22.
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("PesoCorporal"), numero).toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("Altura"), numero).toDouble(), 152.0 + 22.0);

    // The program ends and starts again on the same folder; the evaluation is opened.
    delete pDataModule;
    pDataModule = dm = new TpDataModule();
    dm->LeUnidadeDeMedida = [] { return pConfiguracao->UnidadeDeMedida; };
    dm->AbreTabelas();
    ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {numero}));
    principal->Estado = 20;
    abre();
    // The weight comes back in pounds as 176.0, the same figure that was typed.
    EXPECT_EQ(caixa(QStringLiteral("pDBEditPeso")), num("176.0"));
    EXPECT_EQ(caixa(QStringLiteral("EdFt")), QStringLiteral("5"));
    EXPECT_EQ(caixa(QStringLiteral("Edin")), QStringLiteral("9"));
    EXPECT_EQ(achar<QComboBox>(QStringLiteral("pDBComboBoxCondicionamento"))->currentText(), QStringLiteral("Sedentário"));
    EXPECT_EQ(caixa(QStringLiteral("DBEdit10")), QStringLiteral("Perder peso e ganhar fôlego"));
    EXPECT_EQ(caixa(QStringLiteral("DBEdit11")), QStringLiteral("Caminhada"));
    EXPECT_TRUE(achar<QRadioButton>(QStringLiteral("pDBRadioButtonExFumante"))->isChecked());
    EXPECT_EQ(caixa(QStringLiteral("pDBEditCigarrosDia")), QStringLiteral("12"));
    EXPECT_EQ(achar<QPlainTextEdit>(QStringLiteral("pDBMemoNotasGerais"))->toPlainText(),
              QStringLiteral("Joelho direito operado em 2019."));
    EXPECT_EQ(achar<QComboBox>(QStringLiteral("pComboBoxIntensidadeAtivAtual"))->currentText(), QStringLiteral("Moderada"));
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(achar<QRadioButton>(QStringLiteral("pDBRadioButtonParQ%1%2").arg(i).arg(i == 4 ? "Sim" : "Nao"))->isChecked()) << i;
    // Passing through everything and Ok changes nothing.
    achar(QStringLiteral("EdFt"))->setFocus(Qt::TabFocusReason);
    achar(QStringLiteral("Edin"))->setFocus(Qt::TabFocusReason);
    sai(QStringLiteral("pDBComboBoxCondicionamento"));
    mensagens.clear();
    clica(QStringLiteral("pBotaoOK"));
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("Altura"), numero).toDouble(), 174.0);
}

TEST_F(AnamneseTest, ANewEvaluationByFoldsGetsTheFirstFormulasOfThePersonsSex)
{
    // Formula rows of type 0, 1 and 2, checked below as the fat, bone and residual formulas. Their
    // sexes are given in both languages and as "both". They are inserted in name order, so "first"
    // here is both the insertion order and the name order.
    TTable* formulas = dm->pTableFormulas;
    const struct
    {
        const char* nome;
        int tipo;
        const char* sexo;
    } linhas[] = {
        {"A Fem", 0, "Feminino"},        {"B Ambos", 0, "Ambos"},         {"C Masc", 0, "Masculino"},
        {"A Osso Female", 1, "Female"},  {"B Osso Both", 1, "Both"},      {"A Resid Male", 2, "Male"},
        {"B Resid Ambos", 2, "Ambos"},
    };
    for (const auto& l : linhas) {
        formulas->Append();
        formulas->FieldByName(QStringLiteral("Nome"))->SetAsString(QString::fromLatin1(l.nome));
        formulas->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(l.tipo);
        formulas->FieldByName(QStringLiteral("Sexo"))->SetAsString(QString::fromLatin1(l.sexo));
        formulas->Post();
    }
    // The filter set here must be the same after every Ok, as the last check of each case shows.
    formulas->SetFilter(QStringLiteral("Tipo=2"));
    const struct
    {
        const char* caso;
        const char* sexo;
        int estado;
        QString metodo;
        int fracionamento;
        const char* jaEscolhida;
        const char *gordura, *osso, *residual;
        bool digitaPeso = true; // false: the weight was stored before, nothing is typed
    } casos[] = {
        {"male", "Masculino", 10, kDobras, 1, "", "B Ambos", "B Osso Both", "A Resid Male"},
        {"female", "Feminino", 10, kDobras, 1, "", "A Fem", "A Osso Female", "B Resid Ambos"},
        {"English male", "Male", 10, kDobras, 1, "", "B Ambos", "B Osso Both", "A Resid Male"},
        {"no fractioning", "Masculino", 10, kDobras, 0, "", "B Ambos", "", ""},
        {"a name already set stays", "Masculino", 10, kDobras, 1, "Minha", "Minha", "B Osso Both", "A Resid Male"},
        {"saved evaluation", "Masculino", 20, kDobras, 1, "", "", "", ""},
        {"bioimpedance", "Masculino", 10, QStringLiteral("Bioimpedancia_Tipo_Padrao"), 1, "", "", "", ""},
        {"nothing typed", "Masculino", 10, kDobras, 1, "", "B Ambos", "B Osso Both", "A Resid Male", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        pessoa(QString::fromLatin1(c.sexo));
        const int numero = avaliacao({{QStringLiteral("Altura"), 175.0},
                                      {QStringLiteral("PesoCorporal"), c.digitaPeso ? QVariant() : QVariant(70.0)},
                                      {QStringLiteral("Individuo"), QStringLiteral("Ativo")},
                                      {QStringLiteral("MetodoUsado"), c.metodo},
                                      {QStringLiteral("Fracionamento"), c.fracionamento},
                                      {QStringLiteral("FormulaComposicao"), QString::fromLatin1(c.jaEscolhida)}});
        parQRespondido();
        principal->Estado = c.estado;
        MessageRecorder mensagens;
        abre();
        if (c.digitaPeso)
            digita(QStringLiteral("pDBEditPeso"), QStringLiteral("70"));
        clica(QStringLiteral("pBotaoOK"));
        ASSERT_EQ(form->result(), 1);
        form.reset();
        EXPECT_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("FormulaComposicao"), numero).toString(),
                  QString::fromLatin1(c.gordura));
        EXPECT_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("FormulaPesoOsseo"), numero).toString(),
                  QString::fromLatin1(c.osso));
        EXPECT_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("FormulaPesoResidual"), numero).toString(),
                  QString::fromLatin1(c.residual));
        EXPECT_EQ(formulas->Filter(), QStringLiteral("Tipo=2"));
    }
}

// For a saved evaluation, with the three tables in cached updates, an Ok without a change leaves
// each table in browse, with nothing pending and the evaluation not marked.
TEST_F(AnamneseTest, OkWithoutAChangeOnASavedEvaluationWritesNothing)
{
    const int numero = avaliacaoPronta();
    // Saved: the evaluation's tables keep their changes in their caches until saved.
    principal->Estado = 20;
    const QList<TTable*> tabelas{dm->pTableExames, dm->pTableComposicoes, dm->pTableAnamneseEx};
    for (TTable* t : tabelas)
        t->SetCachedUpdates(true);
    MessageRecorder mensagens;
    abre();
    clica(QStringLiteral("pBotaoOK"));
    EXPECT_EQ(form->result(), 1);
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    for (TTable* t : tabelas) {
        EXPECT_EQ(t->State(), TDataSetState::dsBrowse) << t->objectName().toStdString();
        EXPECT_FALSE(t->UpdatesPending()) << t->objectName().toStdString();
    }
    form.reset();

    // A change goes to the cache and marks the evaluation; the file waits for Save.
    abre();
    // A change in the goal box goes to the cache and marks the evaluation, but Objetivo is still
    // NULL in the file.
    digita(QStringLiteral("DBEdit10"), QStringLiteral("Correr 10 km"));
    clica(QStringLiteral("pBotaoOK"));
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_TRUE(dm->pTableAnamneseEx->UpdatesPending());
    EXPECT_FALSE(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("Objetivo"), numero).isValid());
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(AnamneseTest, CancelarDropsWhatWasTypedAndAbandonsAnEvaluationWithoutWeightOrHeight)
{
    const struct
    {
        const char* caso;
        QVariant peso, altura;
        bool fecha; // the close box instead of Cancelar
        int estadoDepois;
    } casos[] = {
        {"first anamnesis of a new evaluation", {}, {}, false, 0},
        {"weight but no height, close box", 70.0, {}, true, 0},
        {"weight and height", 70.0, 175.0, false, 10},
        {"weight and height, close box", 70.0, 175.0, true, 10},
    };
    pessoa();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int numero = avaliacao({{QStringLiteral("PesoCorporal"), c.peso}, {QStringLiteral("Altura"), c.altura}});
        MessageRecorder mensagens;
        abre();
        // The typed weight of 90 and the goal must both be dropped. Where the evaluation survives,
        // the file keeps the weight it had and a NULL goal.
        digita(QStringLiteral("pDBEditPeso"), QStringLiteral("90"));
        digita(QStringLiteral("DBEdit10"), QStringLiteral("Descartado"));
        if (c.fecha)
            form->close();
        else
            clica(QStringLiteral("pBotaoCancelar"));
        EXPECT_FALSE(form->isVisible());
        // Both ways of closing give result 2, and every evaluation table ends in browse.
        EXPECT_EQ(form->result(), 2);
        EXPECT_EQ(principal->Estado, c.estadoDepois);
        for (TTable* t : {dm->pTableExames, dm->pTableComposicoes, dm->pTableAnamneseEx})
            EXPECT_EQ(t->State(), TDataSetState::dsBrowse) << t->objectName().toStdString();
        if (c.estadoDepois == 0) {
            // Abandoned: the new evaluation's rows are gone from every table.
            for (const char* tabela : {"Avaliacoes", "Composicoes", "AnamneseEx", "Dados", "Somatotipo"})
                EXPECT_EQ(ValorDireto(folder, QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE NumeroExame = %2")
                                                  .arg(QLatin1String(tabela))
                                                  .arg(numero)),
                          QStringLiteral("0"))
                    << tabela;
        } else {
            EXPECT_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("PesoCorporal"), numero), c.peso);
            EXPECT_FALSE(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("Objetivo"), numero).isValid());
        }
        EXPECT_EQ(mensagens.count(), 0);
        form.reset();
        if (c.estadoDepois == 0)
            principal->Estado = 0;
    }
}

TEST_F(AnamneseTest, TheCloseBoxOnALibraryPageGoesBackToTheMainPage)
{
    pessoa();
    avaliacao();
    abre();
    const struct
    {
        const char* abre;
        const char* pagina;
    } casos[] = {
        {"pBotaoResponsaveis", "pPaginaResponsaveis"}, {"BitBtn1", "pPaginaObjetivos"}, {"BitBtn2", "pPaginaAtividades"},
        {"BitBtn3", "pPaginaAtividades"},              {"BitBtn5", "pPaginaNotas"},     {"BitBtn4", "pPaginaAlimentacao"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.abre);
        // The buttons are pressed with click(). BitBtn2 and BitBtn3 both open the activities page.
        achar<QAbstractButton>(QString::fromLatin1(c.abre))->click();
        EXPECT_EQ(paginaAtual(), achar(QString::fromLatin1(c.pagina)));
        // The close box on a library page returns to the main page and keeps the form shown.
        form->close();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(paginaAtual(), achar(QStringLiteral("pPaginaPrincipal")));
    }
    // A double click in a box opens its library too.
    const std::pair<const char*, const char*> duplos[] = {
        {"DBEdit10", "pPaginaObjetivos"}, {"DBEdit11", "pPaginaAtividades"}, {"DBEdit12", "pPaginaAtividades"},
        {"DBEdit7", "pPaginaAlimentacao"}};
    for (const auto& [caixa, pagina] : duplos) {
        SCOPED_TRACE(caixa);
        QTest::mouseDClick(achar(QString::fromLatin1(caixa)), Qt::LeftButton);
        EXPECT_EQ(paginaAtual(), achar(QString::fromLatin1(pagina)));
        form->close();
    }
    // QPlainTextEdit receives its mouse events on its viewport, so the double click is sent there.
    QTest::mouseDClick(achar<QPlainTextEdit>(QStringLiteral("pDBMemoNotasGerais"))->viewport(), Qt::LeftButton);
    EXPECT_EQ(paginaAtual(), achar(QStringLiteral("pPaginaNotas")));
}

TEST_F(AnamneseTest, HistoryItemsGoIntoTheMemosOnlyWhileTheyFitTheirPrintBox)
{
    TTable* historico = dm->pTableHistMedicoCadast;
    const QString longo = QStringLiteral("Hipertensão arterial sistêmica controlada com medicação diária há mais de dez anos");
    // Three history items, the last too long for the print box of a memo once it has been added a
    // few times.
    for (const QString& item : {QStringLiteral("Asma"), QStringLiteral("Diabetes"), longo}) {
        historico->Append();
        historico->FieldByName(QStringLiteral("Historico"))->SetAsString(item);
        historico->Post();
    }
    const int numero = avaliacaoPronta();
    MessageRecorder mensagens;
    abre();
    auto* pessoal = achar<QPlainTextEdit>(QStringLiteral("pDBMemoHistoricoPessoal"));
    auto* familiar = achar<QPlainTextEdit>(QStringLiteral("pDBMemoHistoricoFamiliar"));
    auto vaiPara = [&](const QString& item) { ASSERT_TRUE(historico->Locate(QStringLiteral("Historico"), {item})); };

    vaiPara(QStringLiteral("Asma"));
    clica(QStringLiteral("pBotaoAdicionarPessoal"));
    vaiPara(QStringLiteral("Diabetes"));
    clica(QStringLiteral("pBotaoAdicionarPessoal"));
    // Each added item goes on a line of its own. An item already in one memo can also be added to
    // the other.
    EXPECT_EQ(pessoal->toPlainText(), QStringLiteral("Asma\nDiabetes"));
    clica(QStringLiteral("pBotaoAdicionarFamiliar"));
    EXPECT_EQ(familiar->toPlainText(), QStringLiteral("Diabetes"));
    EXPECT_EQ(mensagens.count(), 0);

    // An item that would overflow the printed box leaves the memo as it was.
    for (int i = 0; i < 6 && mensagens.count() == 0; ++i) {
        vaiPara(longo);
        clica(QStringLiteral("pBotaoAdicionarFamiliar"));
    }
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("O histório selecionado ultrapassa o limite de texto permitido."));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    // The memo keeps its last text that fits. That text is within the printed box's limit and is
    // also what the HistoricoFamiliar field holds.
    const QString cheio = familiar->toPlainText();
    EXPECT_TRUE(achar<TDBMemoImp>(QStringLiteral("pDBMemoHistoricoFamiliar"))->InterfaceImpressora()->TextoDentroDoLimite(cheio));
    EXPECT_EQ(dm->pTableAnamneseEx->FieldByName(QStringLiteral("HistoricoFamiliar"))->AsString(), cheio);

    // Dragging an item from the grid onto a memo adds it as its button does.
    vaiPara(QStringLiteral("Asma"));
    QMimeData dados;
    // The drag carries the item's text under the history MIME type, while the grid is positioned
    // on the same item. The viewport must accept the enter event, and the drop appends a third
    // line.
    dados.setData(QStringLiteral("application/x-kelvano-historico"), QByteArray("Asma"));
    QWidget* alvo = pessoal->viewport();
    QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entra);
    EXPECT_TRUE(entra.isAccepted());
    QDropEvent solta(QPointF(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &solta);
    EXPECT_EQ(pessoal->toPlainText(), QStringLiteral("Asma\nDiabetes\nAsma"));

    clica(QStringLiteral("pBotaoOK"));
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("HistoricoPessoal"), numero).toString(),
              QStringLiteral("Asma\nDiabetes\nAsma"));
    EXPECT_EQ(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("HistoricoFamiliar"), numero).toString(), cheio);
}

TEST_F(AnamneseTest, TheHistoryLibraryIsEditedInItsGrid)
{
    pessoa();
    avaliacao();
    TTable* historico = dm->pTableHistMedicoCadast;
    MessageRecorder mensagens;
    abre();
    achar<QTabWidget>(QStringLiteral("pPageControlAnamnese"))->setCurrentWidget(achar(QStringLiteral("pTabSheetHistoricoMedico")));
    auto* grade = achar<TDBGridZAV>(QStringLiteral("pDBGridHistorico"));
    // Acrescentar puts the history table in insert and gives the grid the focus. Return in the
    // grid posts the row.
    clica(QStringLiteral("pBotaoAcrescentar"));
    EXPECT_EQ(historico->State(), TDataSetState::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), grade);
    historico->FieldByName(QStringLiteral("Historico"))->SetAsString(QStringLiteral("Cirurgia cardíaca"));
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(historico->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(historico->RecordCount(), 1);

    // Delete asks first; No keeps the item, Yes deletes it.
    mensagens.answer(mrNo);
    QTest::keyClick(grade, Qt::Key_Delete);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Tem certeza que deseja excluir o histórico 'Cirurgia cardíaca'?"));
    EXPECT_EQ(historico->RecordCount(), 1);
    mensagens.answer(mrYes);
    // With Yes queued, the click on pBotaoAdicionarFamiliars removes the one row.
    clica(QStringLiteral("pBotaoAdicionarFamiliars"));
    EXPECT_EQ(historico->RecordCount(), 0);

    // A new item typed and then Ok of the form is written too.
    clica(QStringLiteral("pBotaoAcrescentar"));
    historico->FieldByName(QStringLiteral("Historico"))->SetAsString(QStringLiteral("Fratura"));
    form->close(); // Cancelar drops the unwritten item
    // The unposted "Fratura" is not counted once the form is closed.
    EXPECT_EQ(historico->RecordCount(), 0);
}

TEST_F(AnamneseTest, ChoosingTheResponsibleEvaluatorCopiesTheRegistration)
{
    TTable* responsaveis = dm->pTableResponsaveis;
    // Two evaluators, each with a name and a registration in MATRICULA.
    for (const auto& [nome, matricula] : {std::pair{"Ana Lima", "R-1"}, std::pair{"Bruno Reis", "R-2"}}) {
        responsaveis->Append();
        responsaveis->FieldByName(QStringLiteral("Nome"))->SetAsString(QString::fromLatin1(nome));
        responsaveis->FieldByName(QStringLiteral("MATRICULA"))->SetAsString(QString::fromLatin1(matricula));
        responsaveis->Post();
    }
    const int numero = avaliacaoPronta();
    MessageRecorder mensagens;
    abre();
    escolhe(QStringLiteral("pDBLookupComboBoxResponsavel"), QStringLiteral("Bruno Reis"));
    // Picking "Bruno Reis" from the list fills both the name box and the registration box.
    EXPECT_EQ(caixa(QStringLiteral("pDBEditResponsavel")), QStringLiteral("Bruno Reis"));
    EXPECT_EQ(caixa(QStringLiteral("pDBEditResponsavelRegistro")), QStringLiteral("R-2"));
    // A name that no evaluator has leaves the registration alone.
    digita(QStringLiteral("pDBEditResponsavel"), QStringLiteral("Carla"));
    EXPECT_EQ(caixa(QStringLiteral("pDBEditResponsavelRegistro")), QStringLiteral("R-2"));
    digita(QStringLiteral("pDBEditResponsavel"), QStringLiteral("Ana Lima"));
    EXPECT_EQ(caixa(QStringLiteral("pDBEditResponsavelRegistro")), QStringLiteral("R-1"));
    clica(QStringLiteral("pBotaoOK"));
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(gravado(QStringLiteral("Avaliacoes"), QStringLiteral("Responsavel"), numero).toString(), QStringLiteral("Ana Lima"));
    // The registration is stored in the Avaliacoes column named ID.
    EXPECT_EQ(gravado(QStringLiteral("Avaliacoes"), QStringLiteral("ID"), numero).toString(), QStringLiteral("R-1"));
}

TEST_F(AnamneseTest, TheTargetWeightFollowsTheConditionJustChosen)
{
    const struct
    {
        const char* caso;
        const char* sexo;
        QVariant magro, ideal;
        const char* escolhido;
        int resposta;
        bool pergunta;
        double esperado; // 0: the target weight as it was
    } casos[] = {
        {"athlete chosen, male", "Masculino", 60.0, 70.0, "Atleta", mrYes, true, 60 * double(1.16f)},
        {"active chosen, female, no target yet", "Feminino", 60.0, {}, "Ativo", mrYes, false, 60 * double(1.2f)},
        {"sedentary kept, English male", "Male", 60.0, 70.0, "Sedentário", mrYes, true, 60 * double(1.2f)},
        {"No keeps the target weight", "Masculino", 60.0, 70.0, "Atleta", mrNo, true, 70.0},
        {"no lean weight", "Masculino", {}, {}, "Atleta", mrYes, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        pessoa(QString::fromLatin1(c.sexo));
        avaliacao({{QStringLiteral("Individuo"), QStringLiteral("Sedentário")},
                   {QStringLiteral("PesoMagro"), c.magro},
                   {QStringLiteral("PesoIdeal"), c.ideal}});
        // The answer is queued before the form opens, so it is what the question gets.
        MessageRecorder mensagens({c.resposta});
        abre();
        escolhe(QStringLiteral("pDBComboBoxCondicionamento"), QString::fromUtf8(c.escolhido));
        ASSERT_EQ(mensagens.count(), c.pergunta ? 1 : 0);
        if (c.pergunta) {
            EXPECT_EQ(mensagens.last().text, QStringLiteral("Deseja re-calcular o peso alvo para esta avaliação?"));
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção!"));
            EXPECT_EQ(mensagens.last().flags, MB_YESNO | MB_ICONQUESTION);
        }
        const TField* ideal = dm->pTableComposicoes->FieldByName(QStringLiteral("PesoIdeal"));
        if (c.esperado == 0)
            EXPECT_TRUE(ideal->IsNull());
        else
            EXPECT_NEAR(ideal->AsFloat(), c.esperado, 1e-9);
        // Choosing the condition marks the anamnesis changed, and in the "No" case the target
        // stays 70.
        EXPECT_TRUE(form->AnamneseAlterada);
        // The recomputed target alone does not mark the evaluation changed.
        EXPECT_FALSE(dm->AvaliacaoAlterada);
        clica(QStringLiteral("pBotaoCancelar"));
        form.reset();
    }
}

// Each sex and condition takes its own one of the six multipliers.
TEST_F(AnamneseTest, EachSexAndConditionTakesItsOwnTargetWeightMultiplier)
{
    TConfiguracao& c = *pConfiguracao;
    const struct
    {
        const char* sexo;
        const char* escolhido;
        // A pointer to one of the configuration's float members. The loop below sets all six
        // through it before any case runs.
        float TConfiguracao::*multiplicador;
        // Every multiplier differs, so picking the wrong sex or condition shows as a different
        // target: 50 × 1.31 = 65.5 for a sedentary male, 50 × 1.36 = 68 for a female athlete.
        float valor; // a different one for each
    } casos[] = {
        {"Masculino", "Sedentário", &TConfiguracao::MultiplicadorSedentarioMasc, 1.31f},
        {"Masculino", "Ativo", &TConfiguracao::MultiplicadorAtivoMasc, 1.32f},
        {"Masculino", "Atleta", &TConfiguracao::MultiplicadorAtletaMasc, 1.33f},
        {"Feminino", "Sedentário", &TConfiguracao::MultiplicadorSedentarioFem, 1.34f},
        {"Feminino", "Ativo", &TConfiguracao::MultiplicadorAtivoFem, 1.35f},
        {"Feminino", "Atleta", &TConfiguracao::MultiplicadorAtletaFem, 1.36f},
    };
    for (const auto& k : casos)
        c.*k.multiplicador = k.valor;
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.sexo) + " " + k.escolhido);
        pessoa(QString::fromLatin1(k.sexo));
        // Another condition stored, so that the one chosen is a change.
        avaliacao({{QStringLiteral("Individuo"), QString::fromUtf8(k.escolhido) == QStringLiteral("Atleta") ? QStringLiteral("Ativo")
                                                                                                     : QStringLiteral("Atleta")},
                   {QStringLiteral("PesoMagro"), 50.0}});
        MessageRecorder mensagens({mrYes});
        abre();
        escolhe(QStringLiteral("pDBComboBoxCondicionamento"), QString::fromUtf8(k.escolhido));
        EXPECT_NEAR(dm->pTableComposicoes->FieldByName(QStringLiteral("PesoIdeal"))->AsFloat(), 50 * double(k.valor), 1e-9);
        clica(QStringLiteral("pBotaoCancelar"));
        form.reset();
    }
}

TEST_F(AnamneseTest, LibraryEntriesAreAddedChosenAndDeletedOnTheirPages)
{
    pessoa();
    avaliacao();
    MessageRecorder mensagens;
    abre();
    for (const auto& c : kBibliotecas) {
        if (c.pagina == 1)
            continue; // the evaluators' page, below
        SCOPED_TRACE(c.abre);
        achar<QAbstractButton>(QString::fromLatin1(c.abre))->click();
        auto* grade = achar<TDBGridZAV>(QString::fromLatin1(c.grade));
        // The grid's dataset must be a TTable. Opening the page makes it active.
        TTable* tabela = qobject_cast<TTable*>(grade->DataSource()->DataSet());
        ASSERT_NE(tabela, nullptr);
        EXPECT_TRUE(tabela->Active());
        clica(QStringLiteral("pBotaoInserir%1").arg(c.pagina));
        EXPECT_EQ(tabela->State(), TDataSetState::dsInsert);
        // Typed into the grid's cell.
        ASSERT_TRUE(grade->model()->setData(grade->model()->index(grade->model()->rowCount() - 1, 0), QString::fromUtf8(c.texto)));
        // Retornar posts the row and goes back to the main page. The list then offers the new
        // entry.
        clica(QStringLiteral("pBotaoRetornar%1").arg(c.pagina));
        EXPECT_EQ(paginaAtual(), achar(QStringLiteral("pPaginaPrincipal")));
        EXPECT_EQ(tabela->State(), TDataSetState::dsBrowse);
        auto* lista = achar<QComboBox>(QString::fromLatin1(c.lista));
        EXPECT_GE(lista->findText(QString::fromUtf8(c.texto)), 0);
        // Cleared first, so the flag checked next was set by the choice itself.
        form->AnamneseAlterada = false;
        escolhe(QString::fromLatin1(c.lista), QString::fromUtf8(c.texto));
        EXPECT_TRUE(form->AnamneseAlterada);

        // Deletar on the page removes it again.
        achar<QAbstractButton>(QString::fromLatin1(c.abre))->click();
        // The entry is found by the grid's first field. Deletar empties the table, because the
        // table held only this entry.
        ASSERT_TRUE(tabela->Locate(tabela->Fields().first()->FieldName(), {QString::fromUtf8(c.texto)}));
        clica(QStringLiteral("pBotaoDeletar%1").arg(c.pagina));
        EXPECT_TRUE(tabela->IsEmpty());
        clica(QStringLiteral("pBotaoRetornar%1").arg(c.pagina));
    }
    // The meals remark keeps the chosen text even after its library entry is deleted.
    EXPECT_EQ(dm->pTableAnamneseEx->FieldByName(QStringLiteral("ObservacoesRefeicao"))->AsString(), QStringLiteral("Evitar frituras"));

    // The evaluators' page: a new one is numbered by the data module; deleting asks first.
    clica(QStringLiteral("pBotaoResponsaveis"));
    TTable* responsaveis = dm->pTableResponsaveis;
    clica(QStringLiteral("pBotaoInserir1"));
    responsaveis->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Dra. Júlia"));
    clica(QStringLiteral("pBotaoRetornar1"));
    EXPECT_EQ(responsaveis->RecordCount(), 1);
    // The evaluator gets an ID above 0 from the data module. Deleting asks first, and No keeps the
    // one row.
    EXPECT_GT(responsaveis->FieldByName(QStringLiteral("ID"))->AsInteger(), 0);
    clica(QStringLiteral("pBotaoResponsaveis"));
    mensagens.answer(mrNo);
    clica(QStringLiteral("pBotaoDeletar1"));
    EXPECT_EQ(mensagens.count(), 1);
    EXPECT_EQ(responsaveis->RecordCount(), 1);

    // Closing the form closes the libraries it opened, not the others.
    clica(QStringLiteral("pBotaoRetornar1"));
    // Cancelar deactivates the four library tables the form opened. The evaluators' table and the
    // history table stay active.
    clica(QStringLiteral("pBotaoCancelar"));
    for (TTable* t : {dm->pTableObjetivosAn, dm->pTableAtividadesAn, dm->pTableNotasAn, dm->pTableAlimentacaoAn})
        EXPECT_FALSE(t->Active()) << t->objectName().toStdString();
    EXPECT_TRUE(responsaveis->Active());
    EXPECT_TRUE(dm->pTableHistMedicoCadast->Active());
}

// A new library entry the file refuses (another workstation holds it) keeps the user on its
// page with the text typed; once the file is free the same entry is stored.
TEST_F(AnamneseTest, ALibraryEntryRefusedOnReturnStaysOnItsPageWithItsText)
{
    pessoa();
    avaliacao();
    // A busy timeout of 200 ms makes each write fail quickly while the other connection holds the
    // file.
    dm->pDatabaseKelvano->SetBusyTimeout(200);
    MessageRecorder mensagens;
    abre();
    for (const auto& c : kBibliotecas) {
        SCOPED_TRACE(c.abre);
        const QString texto = QString::fromUtf8(c.texto);
        achar<QAbstractButton>(QString::fromLatin1(c.abre))->click();
        QWidget* pagina = paginaAtual();
        auto* grade = achar<TDBGridZAV>(QString::fromLatin1(c.grade));
        TTable* tabela = qobject_cast<TTable*>(grade->DataSource()->DataSet());
        ASSERT_NE(tabela, nullptr);
        clica(QStringLiteral("pBotaoInserir%1").arg(c.pagina));
        ASSERT_TRUE(grade->model()->setData(grade->model()->index(grade->model()->rowCount() - 1, 0), texto));
        TField* campo = tabela->FieldByName(QString::fromLatin1(c.campo));
        {
            // TravaDireta holds the file with BEGIN IMMEDIATE for the rest of the block. After the
            // block, the same Retornar succeeds.
            TravaDireta outra(folder, "BEGIN IMMEDIATE");
            mensagens.clear();
            // By its shortcut: the focus stays in the grid, the button alone posts.
            achar<QAbstractButton>(QStringLiteral("pBotaoRetornar%1").arg(c.pagina))->click();
            ASSERT_GE(mensagens.count(), 1);
            EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("A base de dados está sendo usada"))) << mensagens.last().text.toStdString();
            // The refusal keeps the page, the insert state and the typed text, so nothing needs
            // retyping.
            EXPECT_EQ(paginaAtual(), pagina);
            EXPECT_EQ(tabela->State(), TDataSetState::dsInsert);
            EXPECT_EQ(campo->AsString(), texto);
        }
        mensagens.clear();
        clica(QStringLiteral("pBotaoRetornar%1").arg(c.pagina));
        EXPECT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
        EXPECT_EQ(paginaAtual(), achar(QStringLiteral("pPaginaPrincipal")));
        EXPECT_EQ(tabela->State(), TDataSetState::dsBrowse);
        // Refresh re-reads the table, so Locate finds the row the file now holds rather than the
        // buffered one.
        tabela->Refresh();
        EXPECT_TRUE(tabela->Locate(campo->FieldName(), {texto}));
    }
}

// The form destroyed while shown (the program ending with it open) cancels the rows it was
// editing: what was typed is not posted by whatever writes those tables next.
TEST_F(AnamneseTest, AFormDestroyedWhileShownLeavesNothingHalfEdited)
{
    const int numero = avaliacaoPronta();
    abre();
    const struct
    {
        const char* caixa;
        const char* texto;
        TTable* tabela;
        const char* campo;
        const char* noArquivo;
    } casos[] = {
        {"DBEdit10", "Força", dm->pTableAnamneseEx, "Objetivo", "AnamneseEx"},
        {"pDBEditPeso", "82", dm->pTableComposicoes, "PesoCorporal", "Composicoes"},
        {"pDBEditResponsavel", "Dra. Júlia", dm->pTableExames, "Responsavel", "Avaliacoes"},
    };
    // The values before typing, kept in the order of casos and compared by index after the form is
    // gone.
    QStringList antes;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        antes << c.tabela->FieldByName(QString::fromLatin1(c.campo))->AsString();
        // Typing and leaving each box puts the text into its field, in three different tables.
        digita(QString::fromLatin1(c.caixa), QString::fromUtf8(c.texto));
        sai();
        ASSERT_EQ(c.tabela->FieldByName(QString::fromLatin1(c.campo))->AsString(), QString::fromUtf8(c.texto));
    }
    form.reset();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.caixa);
        // Once the form is destroyed, each table is in browse and each field holds its old value
        // again.
        EXPECT_EQ(c.tabela->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(c.tabela->FieldByName(QString::fromLatin1(c.campo))->AsString(), antes[i]);
        // The next writer of the row.
        c.tabela->Edit();
        c.tabela->Post();
        EXPECT_NE(gravado(QString::fromLatin1(c.noArquivo), QString::fromLatin1(c.campo), numero).toString(), QString::fromUtf8(c.texto));
    }
}

TEST_F(AnamneseTest, ABusyDatabaseKeepsEverythingTypedForTheNextOk)
{
    pessoa();
    // The evaluation lacks only a weight, which is typed below along with a goal.
    const int numero = avaliacao({{QStringLiteral("Altura"), 175.0}, {QStringLiteral("Individuo"), QStringLiteral("Ativo")}});
    parQRespondido();
    dm->pDatabaseKelvano->SetBusyTimeout(200);
    MessageRecorder mensagens;
    abre();
    digita(QStringLiteral("pDBEditPeso"), QStringLiteral("82"));
    digita(QStringLiteral("DBEdit10"), QStringLiteral("Força"));
    {
        // Another workstation writes to the same file and holds it.
        TravaDireta outra(folder, "BEGIN IMMEDIATE");
        clica(QStringLiteral("pBotaoOK"));
        ASSERT_GE(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, QStringLiteral("A base de dados está sendo usada por outra estação de trabalho.\n"
                                                        "Nada foi perdido. Tente novamente em alguns instantes."));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(caixa(QStringLiteral("DBEdit10")), QStringLiteral("Força"));
    }
    mensagens.clear();
    // Outside the block the file is free, and the same Ok writes the weight of 82 and the goal
    // "Força".
    clica(QStringLiteral("pBotaoOK"));
    EXPECT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
    EXPECT_EQ(form->result(), 1);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("PesoCorporal"), numero).toDouble(), 82.0);
    EXPECT_EQ(gravado(QStringLiteral("AnamneseEx"), QStringLiteral("Objetivo"), numero).toString(), QStringLiteral("Força"));
}

TEST_F(AnamneseTest, PrintLimitedBoxesKeepToTheirReportBoxesAndSaySoOnEntering)
{
    pessoa();
    avaliacao();
    TTable* a = dm->pTableAnamneseEx;
    a->Edit();
    // 90 Ws in the goal box exceed its printed line. Entering that box shows the hint as its
    // tooltip, and entering the activity box, with a short text, shows none.
    a->FieldByName(QStringLiteral("Objetivo"))->SetAsString(QString(90, QLatin1Char('W')));
    a->FieldByName(QStringLiteral("AtividadeRecomendada"))->SetAsString(QStringLiteral("Caminhar"));
    a->Post();
    MessageRecorder mensagens;
    abre();
    const QString dica = QStringLiteral("A quantidade de texto ultrapassa o limite. Retire uma parte para garantir a impressão de todo o texto.");
    achar(QStringLiteral("DBEdit10"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(achar(QStringLiteral("DBEdit10"))->toolTip(), dica);
    achar(QStringLiteral("DBEdit11"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(achar(QStringLiteral("DBEdit11"))->toolTip(), QString());
    // Typing stops where the printed line would overflow; the meals remark also at 45 characters.
    digita(QStringLiteral("DBEdit11"), QString(200, QLatin1Char('W')));
    const QString cabe = caixa(QStringLiteral("DBEdit11"));
    EXPECT_LT(cabe.size(), 200);
    EXPECT_TRUE(achar<TDBEditImp>(QStringLiteral("DBEdit11"))->InterfaceImpressora()->TextoDentroDoLimite(cabe));
    EXPECT_FALSE(achar<TDBEditImp>(QStringLiteral("DBEdit11"))->InterfaceImpressora()->TextoDentroDoLimite(cabe + QLatin1Char('W')));
    // 60 narrow "i" characters would fit the print width, but the meals remark stops at 45
    // characters.
    digita(QStringLiteral("DBEdit7"), QString(60, QLatin1Char('i')));
    EXPECT_EQ(caixa(QStringLiteral("DBEdit7")).size(), 45);
}

TEST_F(AnamneseTest, OkByItsShortcutStoresTheHeightStillInTheBoxes)
{
    pConfiguracao->UnidadeDeMedida = 0;
    pessoa();
    const int numero = avaliacao({{QStringLiteral("PesoCorporal"), 70.0}, {QStringLiteral("Individuo"), QStringLiteral("Ativo")}});
    parQRespondido();
    MessageRecorder mensagens;
    abre();
    digita(QStringLiteral("EdFt"), QStringLiteral("6"));
    digita(QStringLiteral("Edin"), QStringLiteral("2"));
    // Ok's shortcut clicks it with the focus still in the inches box.
    achar<QAbstractButton>(QStringLiteral("pBotaoOK"))->click();
    ASSERT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
    EXPECT_EQ(form->result(), 1);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("Altura"), numero).toDouble(), 182.0 + 5.0);

    // Inches out of range stop Ok with their message, nothing written.
    form.reset();
    abre();
    // 13 inches stops Ok with the range message, the form stays open, and the file keeps 187.
    digita(QStringLiteral("Edin"), QStringLiteral("13"));
    achar<QAbstractButton>(QStringLiteral("pBotaoOK"))->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Valores entre 0 e 11"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("Altura"), numero).toDouble(), 187.0);
}

} // namespace
