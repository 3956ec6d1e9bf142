// The anamnesis form driven headless by its components' names, on the data module over a real
// database in a temporary folder: weight, height and index in both units, the checks of Ok, the
// PAR-Q, the target weight, the responsible evaluator, the medical history and its libraries, the
// default formulas of a new evaluation, what Ok and Cancelar write or drop, and a busy database.
#include "FrmAnamnese.h"

#include "DBComboBox.h"
#include "DBEdit.h"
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
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace {

const QString kDobras = QStringLiteral("Dobras_Cutaneas_Tipo_Padrao");
const QString kFaltaPesoAltura = QStringLiteral("O peso e a altura do avaliado devem ser informados.");

// A number as the boxes show and take it: with the machine's decimal separator.
QString num(const char* texto)
{
    return QString::fromLatin1(texto).replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
}

class AnamneseTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        // No printer: the A4 page, whatever the machine has.
        TInterfaceImpressora::DefinirFonteDeLargura([] { return 0.0; });
        config = std::make_unique<TConfiguracao>();
        pConfiguracao = config.get();
        pConfiguracao->UnidadeDeMedida = 1;
        dm->LeUnidadeDeMedida = [] { return pConfiguracao->UnidadeDeMedida; };
        dm->AbreTabelas();
        principal = std::make_unique<TpFrmPrincipal>();
        pFrmPrincipal = principal.get();
    }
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
        TTable* avaliados = dm->pTableAvaliados;
        avaliados->Append();
        avaliados->FieldByName(QStringLiteral("ID"))->SetAsInteger(dm->ProximoIDAvaliado++);
        avaliados->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("João da Silva"));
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
        for (auto it = composicao.constBegin(); it != composicao.constEnd(); ++it)
            comp->FieldByName(it.key())->SetValue(it.value());
        comp->Post();
        dm->pTableAnamneseEx->Append();
        dm->pTableAnamneseEx->Post();
        principal->Estado = 10;
        dm->AvaliacaoAlterada = false;
        return numero;
    }
    // The PAR-Q answered "no" throughout, as a finished anamnesis has it.
    void parQRespondido()
    {
        TTable* a = dm->pTableAnamneseEx;
        a->Edit();
        for (int i = 1; i <= 7; ++i)
            a->FieldByName(QStringLiteral("ParQ%1").arg(i))->SetAsBoolean(false);
        a->Post();
    }

    TpFrmAnamnese* abre()
    {
        form = std::make_unique<TpFrmAnamnese>();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form.get();
    }
    template<typename T = QWidget> T* achar(const QString& nome)
    {
        T* w = form->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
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
    QString caixa(const QString& nome) { return achar<QLineEdit>(nome)->text(); }

    // A value as another workstation reads it from the file.
    QVariant gravado(const QString& tabela, const QString& campo, int numero)
    {
        sqlite3* db = nullptr;
        const QByteArray arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(arquivo.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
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
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    }
    double campo(TTable* t, const char* nome) { return t->FieldByName(QString::fromLatin1(nome))->AsFloat(); }

    std::unique_ptr<TConfiguracao> config;
    std::unique_ptr<TpFrmPrincipal> principal;
    std::unique_ptr<TpFrmAnamnese> form;
};

TEST_F(AnamneseTest, TheIndexFollowsWeightAndHeightAsTypedAndIsStoredOnOk)
{
    pessoa();
    const int numero = avaliacao({{QStringLiteral("Individuo"), QStringLiteral("Ativo")}});
    parQRespondido();
    MessageRecorder mensagens;
    abre();
    digita(QStringLiteral("pDBEditPeso"), QStringLiteral("70"));
    EXPECT_TRUE(form->AnamneseAlterada);
    EXPECT_TRUE(dm->RecalcularComposicao);
    digita(QStringLiteral("pDBEditAltura"), QStringLiteral("175"));
    sai();
    EXPECT_NEAR(campo(dm->pTableComposicoes, "IMC"), 22.857, 0.001);
    EXPECT_EQ(caixa(QStringLiteral("DBEdit1")), num("22.9"));

    // A height of 0 gives no index.
    digita(QStringLiteral("pDBEditAltura"), QStringLiteral("0"));
    sai();
    EXPECT_EQ(campo(dm->pTableComposicoes, "IMC"), 0.0);
    digita(QStringLiteral("pDBEditAltura"), QStringLiteral("175"));
    sai();

    clica(QStringLiteral("pBotaoOK"));
    ASSERT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
    EXPECT_EQ(form->result(), 1);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("PesoCorporal"), numero).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("Altura"), numero).toDouble(), 175.0);
    // Kept in single precision, as the index has always been stored.
    EXPECT_DOUBLE_EQ(gravado(QStringLiteral("Composicoes"), QStringLiteral("IMC"), numero).toDouble(),
                     double(float(70.0 / (1.75 * 1.75))));
    EXPECT_NE(dm->pTableComposicoes->State(), TDataSetState::dsEdit);
}

} // namespace
