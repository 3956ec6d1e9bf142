// Where the program's dialogs open, shown for real over the real main window moved away from the
// screen's centre: the person dialog and its delete question, a module form made once and shown
// twice, the anamnesis and the small save question (both made without a parent) each open centred
// over the window that opened them, within the screen, every time.
#include "Estacao.h"
#include "FrmResistencia.h"
#include "MessageRecorder.h"
#include "MessageService.h"
#include "NasJanelas.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace estacao;

namespace {

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Where a window's frame should start on one axis: centred over the opener's frame, kept within
// the screen's free area; one larger than the area starts where the area does.
int inicioEsperado(int inicioDoDono, int tamanhoDoDono, int tamanho, int inicioDaArea, int tamanhoDaArea)
{
    if (tamanho >= tamanhoDaArea)
        return inicioDaArea;
    return std::clamp(inicioDoDono + (tamanhoDoDono - tamanho) / 2, inicioDaArea, inicioDaArea + tamanhoDaArea - tamanho);
}

// How far a window's frame lies from that place, as "name: dx,dy"; a pixel either way is rounding.
QString desvio(const QWidget* w, const QWidget* sobre)
{
    const QRect a = w->frameGeometry();
    const QRect b = sobre->frameGeometry();
    const QRect area = sobre->screen()->availableGeometry();
    const int dx = a.x() - inicioEsperado(b.x(), b.width(), a.width(), area.x(), area.width());
    const int dy = a.y() - inicioEsperado(b.y(), b.height(), a.height(), area.y(), area.height());
    return QStringLiteral("%1: %2,%3").arg(w->objectName()).arg(std::abs(dx) <= 1 ? 0 : dx).arg(std::abs(dy) <= 1 ? 0 : dy);
}

// An action on a modal window that first notes how far it lies from where it should open over
// sobre(), then does acao queued, so that a question acao raises opens in the program's own loop.
std::function<void(QWidget*)> mede(QStringList& desvios, std::function<QWidget*()> sobre, std::function<void(QWidget*)> acao)
{
    return [&desvios, sobre, acao](QWidget* w) {
        desvios << desvio(w, sobre());
        QMetaObject::invokeMethod(w, [w, acao] { acao(w); }, Qt::QueuedConnection);
    };
}

std::function<void(QWidget*)> clica(const char* botao)
{
    return [nome = QString::fromLatin1(botao)](QWidget* w) {
        auto* b = w->findChild<QAbstractButton*>(nome);
        ASSERT_NE(b, nullptr) << nome.toStdString();
        b->click();
    };
}

void cancela(QWidget* w)
{
    qobject_cast<QDialog*>(w)->done(mrCancel);
}

class PosicaoDosDialogosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PastaDasEstacoes(dir.path());
        {
            MessageRecorder inicio; // what the start may have to say is answered
            a = std::make_unique<Estacao>();
        }
        ASSERT_FALSE(MessageService::HasResponder()); // from here on every window is shown for real
    }
    void TearDown() override
    {
        a.reset();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }

    // The main window in use, out of its maximised state, its frame at a place away from the
    // screen's centre where the dialogs still fit on the screen around its centre.
    QWidget* janelaEm(const QPoint& canto)
    {
        QWidget* j = a->janela;
        QApplication::setActiveWindow(j); // the window maximises itself when it becomes active
        QApplication::processEvents();
        j->setWindowState(Qt::WindowNoState);
        j->resize(j->minimumSize());
        j->move(canto);
        QApplication::processEvents();
        EXPECT_FALSE(j->isMaximized());
        EXPECT_NE(j->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        return j;
    }

    TempDir dir;
    std::unique_ptr<Estacao> a;
};

TEST_F(PosicaoDosDialogosTest, ThePersonDialogAndItsDeleteQuestionOpenCentredOverTheirWindows)
{
    SqlDireto(a->dm->pDatabaseKelvano->Directory(),
              QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data) VALUES (7, '%1', 1, '2024-05-02');")
                  .arg(kAvaliacaoFisica));
    a->dm->pTableExames->Refresh();
    for (const QPoint canto : {QPoint(30, 10), QPoint(60, 70)}) {
        SCOPED_TRACE(canto.x());
        QWidget* janela = janelaEm(canto);
        QPointer<QWidget> avaliado;
        QStringList desvios;
        NasJanelas janelas({
            mede(desvios, [janela] { return janela; },
                 [&avaliado](QWidget* w) {
                     avaliado = w;
                     clica("pBotaoDeletarAvaliacao")(w);
                 }),
            mede(desvios, [&avaliado] { return avaliado.data(); }, [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }), // No
            clica("pBotaoCancelar"),
        });
        a->janela->pTollbarButtonAbrirClick();
        EXPECT_EQ(janelas.Nomes.size(), 3);
        EXPECT_EQ(desvios, QStringList() << QStringLiteral("pFrmAvaliado: 0,0") << QStringLiteral(": 0,0"));
        EXPECT_EQ(a->dm->pTableExames->RecordCount(), 1); // the question was answered No
    }
}

TEST_F(PosicaoDosDialogosTest, ModuleFormsTheAnamnesisAndTheSaveQuestionOpenCentredOverTheMainWindow)
{
    ASSERT_GT(a->Nova(), 0);
    // A module form made once at start-up without a parent, as the program makes it, and shown
    // again and again.
    pFrmResistencia = new TpFrmResistencia();
    QWidget* janela = nullptr;
    const auto sobreAJanela = [&janela] { return janela; };
    const struct
    {
        const char* caso;
        QPoint canto;
        std::function<void()> comando;
        const char* forma;
    } casos[] = {
        {"a module form", QPoint(40, 100), [this] { a->janela->pMenuResistenciaClick(); }, "pFrmResistencia"},
        {"the same module form again, the window moved", QPoint(10, 180), [this] { a->janela->pMenuResistenciaClick(); },
         "pFrmResistencia"},
        {"the anamnesis, made without a parent", QPoint(40, 100), [this] { a->janela->pTollbarButtonAnamneseClick(); },
         "pFrmAnamnese"},
        {"the save question, made without a parent", QPoint(70, 20), [this] {
             a->dm->AvaliacaoAlterada = true;
             a->janela->pTollbarButtonFecharClick();
         },
         "pFrmMsgOnLine"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        janela = janelaEm(c.canto);
        QStringList desvios;
        NasJanelas janelas({mede(desvios, sobreAJanela, cancela)});
        c.comando();
        EXPECT_EQ(janelas.Nomes, QStringList{QString::fromLatin1(c.forma)});
        EXPECT_EQ(desvios, QStringList{QString::fromLatin1(c.forma) + QStringLiteral(": 0,0")});
    }
    delete pFrmResistencia;
}

} // namespace
