// The main window's commands besides the evaluation's lifecycle, on the real window over a real
// database in a temporary folder: the loop of a module with the comments editor (answered, and
// shown for real with Esc and the close box), the online test over its black backdrop and what
// follows it, the configuration the window loads when it is made and a "restart" that reads
// back what a run saved, and the window's own rules.
#include "Application.h"
#include "Estacao.h"
#include "FrmImprimir.h"
#include "FrmMsgOnLine.h"
#include "MessageRecorder.h"
#include "NasJanelas.h"
#include "Registry.h"
#include "TempDir.h"
#include "frmLaudo20.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace estacao;

namespace {

const QString kIrApos = QStringLiteral("Ir Apos Vo2-OnLine");

class ComandosDaJanelaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = PastaDasEstacoes(dir.path());
        a = std::make_unique<Estacao>();
        // The offline test's module, as that module would make it.
        CriaFrmVO2Manual = [](QWidget* dono) {
            auto* f = new QDialog(dono);
            f->setObjectName(QStringLiteral("pFrmVO2Manual"));
            return f;
        };
    }
    void TearDown() override
    {
        CriaFrmVO2Manual = nullptr;
        a.reset();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }

    // What was shown, in order: a form by its name, a message by its text.
    QStringList mostrados() const
    {
        QStringList nomes;
        for (const MessageRecord& r : mensagens.records())
            nomes << (r.dialogName.isEmpty() ? r.text : r.dialogName);
        return nomes;
    }

    MessageRecorder mensagens; // answers every question; mrOk unless a test queues another answer
    TempDir dir;
    QString folder;
    std::unique_ptr<Estacao> a;
};

// ---------------------------------------------------------------------------------------------
// The module loop

TEST_F(ComandosDaJanelaTest, TheModuleLoopEndsOnlyWithOkOrCancelOfTheModuleOrOfTheComments)
{
    const QString m = QStringLiteral("modulo");
    const QString l = QStringLiteral("pFrmLaudo");
    const struct
    {
        const char* caso;
        QList<int> respostas; // of the forms, in the order they come up
        QStringList formas;
        int resultado;
    } casos[] = {
        {"Ok in the module", {mrOk}, {m}, mrOk},
        {"Cancel in the module", {mrCancel}, {m}, mrCancel},
        {"comments, then Ok there", {mrComentarios, mrOk}, {m, l}, mrOk},
        {"comments, then Cancel there", {mrComentarios, mrCancel}, {m, l}, mrCancel},
        {"comments, back, Ok in the module", {mrComentarios, mrVoltar, mrOk}, {m, l, m}, mrOk},
        {"comments, back, comments, Cancel", {mrComentarios, mrVoltar, mrComentarios, mrCancel}, {m, l, m, l}, mrCancel},
        {"comments closed with another result come again", {mrComentarios, 0, mrYes, mrOk}, {m, l, l, l}, mrOk},
        {"a module closed with another result opens the comments", {0, mrCancel}, {m, l}, mrCancel},
    };
    QDialog modulo;
    modulo.setObjectName(m);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        for (const int r : c.respostas) {
            mensagens.answer([this, r](const MessageRecord& rec) {
                // Each comments editor is a new one, held in its global, owned by the window.
                if (rec.dialogName == QLatin1String("pFrmLaudo")) {
                    EXPECT_EQ(rec.dialog, pFrmLaudo);
                    EXPECT_EQ(rec.dialog->parent(), a->janela);
                }
                return r;
            });
        }
        EXPECT_EQ(a->janela->MostraModulo(&modulo), c.resultado);
        EXPECT_EQ(mostrados(), c.formas);
        EXPECT_EQ(mensagens.pendingAnswers(), 0);
        EXPECT_EQ(pFrmLaudo, nullptr);
    }
}

void esc(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Escape);
}
void caixaDeFechar(QWidget* w)
{
    w->close();
}
std::function<void(QWidget*)> clica(const char* botao)
{
    return [nome = QString::fromLatin1(botao)](QWidget* w) {
        auto* b = w->findChild<QAbstractButton*>(nome);
        ASSERT_NE(b, nullptr) << nome.toStdString();
        b->click();
    };
}

TEST_F(ComandosDaJanelaTest, EscAndTheCloseBoxOfEitherFormEndTheModuleAsCancel)
{
    a->Nova();
    const QString postural = a->integrado->objectName();
    const QString laudo = QStringLiteral("pFrmLaudo");
    const struct
    {
        const char* caso;
        QList<std::function<void(QWidget*)>> acoes;
        QStringList formas;
    } casos[] = {
        {"Esc in the module", {esc}, {postural}},
        {"the module's close box", {caixaDeFechar}, {postural}},
        {"Esc in the comments", {clica("pBotaoComentarios"), esc}, {postural, laudo}},
        {"the comments' close box", {clica("pBotaoComentarios"), caixaDeFechar}, {postural, laudo}},
        {"back from the comments, then Esc", {clica("pBotaoComentarios"), clica("pBotaoVoltar"), esc}, {postural, laudo, postural}},
    };
    MessageService::ClearResponder(); // shown for real
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NasJanelas janelas(c.acoes);
        a->janela->pMenuPosturalClick();
        EXPECT_EQ(janelas.Nomes, c.formas);
        EXPECT_EQ(a->integrado->result(), janelas.Nomes.size() == 2 ? mrComentarios : mrCancel);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(pFrmLaudo, nullptr);
    }
}

TEST_F(ComandosDaJanelaTest, TheOfflineTestIsTheModulesFormInTheLoop)
{
    a->Nova();
    mensagens.answer([this](const MessageRecord& r) {
        EXPECT_EQ(r.dialog, pFrmVO2Manual);
        EXPECT_EQ(r.dialog->parent(), a->janela);
        return int(mrComentarios);
    });
    mensagens.answer(mrVoltar);
    mensagens.answer(mrOk);
    a->janela->pMenuTEManualClick();
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("pFrmVO2Manual"), QStringLiteral("pFrmLaudo"), QStringLiteral("pFrmVO2Manual")}));
    EXPECT_EQ(pFrmVO2Manual, nullptr);
    // Without the module the command opens nothing; an exam older than the module is told so.
    CriaFrmVO2Manual = nullptr;
    mensagens.clear();
    a->janela->pMenuTEManualClick();
    EXPECT_EQ(mensagens.count(), 0);
    SqlDireto(folder, QStringLiteral("DELETE FROM VO2Resultados"));
    a->dm->pTableVO2Resultados->Refresh();
    a->janela->pMenuTEManualClick();
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Essa avaliação foi criada antes da existência\ndo módulo de Teste de Esforço Manual!")});
}

// ---------------------------------------------------------------------------------------------
// The online test

TEST_F(ComandosDaJanelaTest, TheOnlineTestRunsOverABlackBackdropThatCoversTheScreen)
{
    a->Nova();
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    auto fundo = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("pFundoTEOnline"))
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    bool visto = false;
    // The test form opens its devices when it is created; no flowmeter is plugged in here.
    mensagens.answer(mrOk);
    mensagens.answer([&](const MessageRecord& r) {
        EXPECT_EQ(r.dialogName, QStringLiteral("pFrmTEOnline"));
        EXPECT_EQ(r.dialog->parent(), a->janela);
        QWidget* f = fundo();
        EXPECT_NE(f, nullptr);
        if (f) {
            visto = true;
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_EQ(f->geometry(), tela.adjusted(-5, -5, 5, 5));
            EXPECT_EQ(f->grab().toImage().pixelColor(f->width() / 2, f->height() / 2), QColor(Qt::black));
        }
        return int(mrOk);
    });
    a->janela->pMenuTEOnlineClick();
    EXPECT_TRUE(visto);
    EXPECT_EQ(fundo(), nullptr);
}

TEST_F(ComandosDaJanelaTest, StoredStagesAreConfirmedWithYesAndCancelOnlyBeforeTheOnlineTest)
{
    a->Nova();
    CompletaAvaliacao(a->dm); // a stage row
    const int estagios = a->dm->pTableVO2ResEstagios->RecordCount();
    ASSERT_GT(estagios, 0);
    for (const int resposta : {int(mrCancel), int(mrYes)}) {
        SCOPED_TRACE(resposta);
        mensagens.clear();
        mensagens.answer([&](const MessageRecord& r) {
            auto* pergunta = qobject_cast<TpFrmMsgOnLine*>(r.dialog);
            EXPECT_NE(pergunta, nullptr);
            if (pergunta) {
                EXPECT_FALSE(pergunta->pBitBtnNao()->isVisibleTo(pergunta));
                EXPECT_TRUE(pergunta->pBitBtnSim()->isVisibleTo(pergunta));
                EXPECT_EQ(pergunta->pLabelMensagem()->text(),
                          QStringLiteral("As informações referentes ao teste de esforço deste exame serão apagadas!\n\nConfirma a exclusão?"));
            }
            return resposta;
        });
        a->janela->pMenuTEOnlineClick();
        // Yes: the question, the notice of the flowmeter that is not plugged in here, the form.
        EXPECT_EQ(mostrados().size(), resposta == mrCancel ? 1 : 3);
        EXPECT_EQ(a->dm->pTableVO2ResEstagios->RecordCount(), estagios);
    }
}

TEST_F(ComandosDaJanelaTest, WhatFollowsTheOnlineTestIsTheStoredSetting)
{
    a->Nova();
    // The test form opens its devices when it is created; no flowmeter is plugged in here.
    const QString semAeroval = QStringLiteral("Não foi possível inicializar o Aeroval.");
    const QString online = QStringLiteral("pFrmTEOnline");
    const QStringList nada{semAeroval, online};
    const QStringList offline{semAeroval, online, QStringLiteral("pFrmVO2Manual")};
    const QStringList limiar{semAeroval, online, QStringLiteral("pFrmVE")};
    enum Guardado { Inteiro, Texto, SemValor, SemChave };
    const struct
    {
        const char* caso;
        Guardado como;
        int valor;
        QStringList formas;
    } casos[] = {
        {"0: the offline test", Inteiro, 0, offline},
        {"1: the ventilatory threshold", Inteiro, 1, limiar},
        {"2: nothing", Inteiro, 2, nada},
        {"7: nothing", Inteiro, 7, nada},
        {"-1: nothing", Inteiro, -1, nada},
        {"a text that reads 1 is not an integer: nothing", Texto, 1, nada},
        {"no value in the key: nothing", SemValor, 0, nada},
        {"no key: nothing", SemChave, 0, nada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            QSettings s(QStringLiteral("Dornvell"), QStringLiteral("iNUSKKelvano"));
            s.remove(QStringLiteral("OnLine"));
            s.sync();
        }
        if (c.como != SemChave) {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(QStringLiteral("OnLine"), true));
            reg.WriteInteger(QStringLiteral("Sensor"), 1); // the key holds other values
            if (c.como == Inteiro)
                reg.WriteInteger(kIrApos, c.valor);
            else if (c.como == Texto)
                reg.WriteString(kIrApos, QString::number(c.valor));
            reg.CloseKey();
        }
        mensagens.clear();
        a->janela->pMenuTEOnlineClick();
        EXPECT_EQ(mostrados(), c.formas);
    }
}

// The online test shown for real: one that another workstation kept from opening closes at once
// and is followed by nothing; one that opened and was closed with Fim is followed by the module
// the setting names.
TEST_F(ComandosDaJanelaTest, OnlyAnOnlineTestThatOpenedIsFollowedByTheNextModule)
{
    a->Nova();
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("OnLine"), true));
        reg.WriteInteger(kIrApos, 1);
    }
    a->dm->pDatabaseKelvano->SetBusyTimeout(100);
    const QString semAeroval = QStringLiteral("Não foi possível inicializar o Aeroval.");
    const QString online = QStringLiteral("pFrmTEOnline");
    const QString emUso = QStringLiteral("A base de dados está sendo usada por outra estação de trabalho.\n"
                                         "Nada foi perdido. Tente novamente em alguns instantes.");
    const struct
    {
        const char* caso;
        bool travada; // another workstation writes the database while the test opens
        QStringList formas;
    } casos[] = {
        {"held by another workstation", true, {semAeroval, online, emUso}},
        {"opened and closed with Fim", false, {semAeroval, online, QStringLiteral("pFrmVE")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        mensagens.answer(mrOk);
        mensagens.answer([&](const MessageRecord& r) {
            std::unique_ptr<TravaDireta> outra;
            if (c.travada)
                outra = std::make_unique<TravaDireta>(folder, "BEGIN IMMEDIATE");
            r.dialog->show();
            QCoreApplication::processEvents();
            outra.reset();
            if (r.dialog->isVisible())
                r.dialog->findChild<QToolButton*>(QStringLiteral("pSpeedButtonFim"))->click();
            EXPECT_FALSE(r.dialog->isVisible());
            return r.dialog->result();
        });
        a->janela->pMenuTEOnlineClick();
        EXPECT_EQ(mostrados(), c.formas);
    }
}

// ---------------------------------------------------------------------------------------------
// Printing

TEST_F(ComandosDaJanelaTest, PrintIsToldWhatTheOpenEvaluationHolds)
{
    const char* nomes[] = {"bPossuiLaudo",      "bPossuiComposicao",   "bPossuiParametros",   "bPossuiPrescricao",
                           "bPossuiPerimetria", "bPossuiSomatotipo",   "bPossuiFlexAngulos",  "bPossuiPostural",
                           "bPossuiPeriodizacao", "bPossuiResultadosVO2", "bPossuiRegistrosVO2"};
    // What the print dialog was told, read while it is shown.
    auto imprime = [&] {
        QList<bool> f;
        mensagens.clear();
        mensagens.answer([&](const MessageRecord& r) {
            auto* d = qobject_cast<TpFrmImprimir*>(r.dialog);
            EXPECT_NE(d, nullptr);
            if (d) {
                EXPECT_EQ(d, pFrmImprimir);
                EXPECT_EQ(d->parent(), a->janela);
                f = {d->bPossuiLaudo,      d->bPossuiComposicao, d->bPossuiParametros,  d->bPossuiPrescricao,
                     d->bPossuiPerimetria, d->bPossuiSomatotipo, d->bPossuiFlexAngulos, d->bPossuiPostural,
                     d->bPossuiPeriodizacao, d->bPossuiResultadosVO2, d->bPossuiRegistrosVO2};
            }
            return int(mrOk);
        });
        a->janela->pTollbarButtonImprimirClick();
        EXPECT_EQ(pFrmImprimir, nullptr);
        return f;
    };
    // The same from the file, with plain SQL.
    auto guardado = [&](int n) {
        const auto tem = [&](const char* tabela, const char* coluna = "NumeroExame") {
            return ValorDireto(folder, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3").arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)).arg(n)).toInt() > 0;
        };
        const auto naComposicao = [&](const char* condicao) {
            return ValorDireto(folder, QStringLiteral("SELECT count(*) FROM Composicoes WHERE NumeroExame = %1 AND %2").arg(n).arg(QString::fromLatin1(condicao))).toInt() > 0;
        };
        const int tipo = ValorDireto(folder, QStringLiteral("SELECT coalesce(max(TipoTeste), 0) FROM VO2Resultados WHERE NumeroExame = %1").arg(n)).toInt();
        return QList<bool>{naComposicao("Laudo IS NOT NULL"), naComposicao("PercentualDeGordura IS NOT NULL"), tem("Dados"),
                           tem("PrescricaoComposicao"), tem("perimetrosG"), tem("Somatotipo"), tem("ExameFlexibilidade", "NumExame"),
                           tem("PostKelvanu"), tem("VO2Resultados"), tipo != 0, tipo == 1 && tem("VO2ResEstagios")};
    };
    QList<int> sim(std::size(nomes), 0), nao(std::size(nomes), 0);
    auto confere = [&](const char* caso, int n) {
        SCOPED_TRACE(caso);
        const QList<bool> f = imprime();
        const QList<bool> g = guardado(n);
        ASSERT_EQ(f.size(), g.size());
        for (qsizetype i = 0; i < f.size(); ++i) {
            EXPECT_EQ(f[i], g[i]) << nomes[i];
            ++(f[i] ? sim : nao)[i];
        }
    };
    auto tipoTeste = [&](int tipo) {
        TTable* vo2 = a->dm->pTableVO2Resultados;
        vo2->Edit();
        vo2->FieldByName(QStringLiteral("TipoTeste"))->SetAsInteger(tipo);
        vo2->Post();
    };

    const int n = a->Nova();
    confere("a new evaluation", n);
    TTable* comp = a->dm->pTableComposicoes;
    comp->Edit();
    comp->FieldByName(QStringLiteral("Laudo"))->SetAsString(QStringLiteral("Bom condicionamento."));
    comp->FieldByName(QStringLiteral("PercentualDeGordura"))->SetAsFloat(21.5);
    comp->Post();
    CompletaAvaliacao(a->dm); // a stage, the prescription, a zone, the joint angles
    tipoTeste(1);
    confere("with comments, results and a recorded test", n);
    tipoTeste(2);
    confere("with a test typed in by hand", n);
    tipoTeste(1);
    a->janela->pTollbarButtonSalvarClick();
    a->janela->pTollbarButtonFecharClick();
    SqlDireto(folder, QStringLiteral("DELETE FROM VO2ResEstagios WHERE NumeroExame = %1;").arg(n));
    a->Abre(n);
    confere("a recorded test without its records", n);
    a->janela->pTollbarButtonFecharClick();
    // An exam made before the modules: none of their rows.
    SqlDireto(folder, QStringLiteral("DELETE FROM Dados WHERE NumeroExame = %1; DELETE FROM PrescricaoComposicao WHERE NumeroExame = %1;"
                                     "DELETE FROM perimetrosG WHERE NumeroExame = %1; DELETE FROM Somatotipo WHERE NumeroExame = %1;"
                                     "DELETE FROM ExameFlexibilidade WHERE NumExame = %1; DELETE FROM PostKelvanu WHERE NumeroExame = %1;"
                                     "DELETE FROM VO2Resultados WHERE NumeroExame = %1;"
                                     "UPDATE Composicoes SET Laudo = NULL, PercentualDeGordura = NULL WHERE NumeroExame = %1;")
                                  .arg(n));
    a->Abre(n);
    confere("an exam older than the modules", n);
    for (qsizetype i = 0; i < qsizetype(std::size(nomes)); ++i) {
        EXPECT_GT(sim[i], 0) << nomes[i] << " never set";
        EXPECT_GT(nao[i], 0) << nomes[i] << " never clear";
    }
}

// ---------------------------------------------------------------------------------------------
// The configuration

TEST_F(ComandosDaJanelaTest, AConfigurationSavedInOneRunIsReadBackWhenTheNextRunMakesItsWindow)
{
    // A run changes values of every kind and section, as the settings dialog does on OK.
    TConfiguracao* cfg = a->cfg;
    cfg->UnidadeDeMedida = 1;
    cfg->TipoGraficoPadrao = 2;
    cfg->MetodoComposicao = 3;
    cfg->OutroMetodo = QStringLiteral("Pesagem hidrostática");
    cfg->Gradiente = 0;
    cfg->CorTarjasPrincipais = 0x123456;
    cfg->CalVE = 1.125;
    cfg->FatorFluxometro = 2.75f;
    cfg->ImprimirLaudo = true;
    cfg->MultiplicadorAtletaFem = 1.5f;
    cfg->SedentaryLeft = 60;
    cfg->SomaCorFundo[1] = 0x00FF00;
    cfg->LegMostrar[0] = false;
    cfg->Salvar();
    const TConfiguracao salva = *cfg;

    // The program ends and starts again: a configuration with the compiled-in values, then the
    // data module and the window, whose creation loads what was saved.
    a.reset();
    {
        const TConfiguracao nova;
        ASSERT_NE(nova.UnidadeDeMedida, salva.UnidadeDeMedida);
        ASSERT_NE(nova.OutroMetodo, salva.OutroMetodo);
    }
    a = std::make_unique<Estacao>();
    const TConfiguracao& lida = *a->cfg;
    EXPECT_EQ(lida.UnidadeDeMedida, 1);
    EXPECT_EQ(lida.TipoGraficoPadrao, 2);
    EXPECT_EQ(lida.MetodoComposicao, 3);
    EXPECT_EQ(lida.OutroMetodo, QStringLiteral("Pesagem hidrostática"));
    EXPECT_EQ(lida.Gradiente, 0);
    EXPECT_EQ(lida.CorTarjasPrincipais, 0x123456);
    EXPECT_EQ(lida.CalVE, 1.125);
    EXPECT_EQ(lida.FatorFluxometro, 2.75f);
    EXPECT_TRUE(lida.ImprimirLaudo);
    EXPECT_EQ(lida.MultiplicadorAtletaFem, 1.5f);
    EXPECT_EQ(lida.SedentaryLeft, 60);
    EXPECT_EQ(lida.SomaCorFundo[1], 0x00FF00);
    EXPECT_FALSE(lida.LegMostrar[0]);
    EXPECT_EQ(lida.NumProtocoloAtivoEsteira, salva.NumProtocoloAtivoEsteira);
    EXPECT_EQ(lida.NumProtocoloAtivoBicicleta, salva.NumProtocoloAtivoBicicleta);
}

TEST_F(ComandosDaJanelaTest, AValueTheWindowCannotLoadIsReportedAndTheWindowIsMadeAllTheSame)
{
    a->cfg->MetodoComposicao = 3;
    a->cfg->UnidadeDeMedida = 1;
    a->cfg->Salvar();
    a.reset();
    {
        // A section without a fallback holding a value of another type.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Ventilacao"), false));
        reg.WriteString(QStringLiteral("SedentaryLeft"), QStringLiteral("cinquenta"));
        reg.CloseKey();
    }
    // Reported by the application's handler, which the data module installs.
    a = std::make_unique<Estacao>();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("SedentaryLeft"))) << mensagens.last().text.toStdString();
    EXPECT_TRUE(mensagens.last().flags & MB_ICONERROR);
    ASSERT_NE(a->janela, nullptr);
    EXPECT_TRUE(a->janela->isVisible());
    EXPECT_TRUE(a->dm->pTableAvaliados->Active()); // shown, and the tables opened
    // The sections before it were read; those after it keep the compiled-in values.
    EXPECT_EQ(a->cfg->MetodoComposicao, 3);
    EXPECT_EQ(a->cfg->UnidadeDeMedida, 0);
}

// ---------------------------------------------------------------------------------------------
// The window

TEST_F(ComandosDaJanelaTest, TheWindowKeepsItsMinimumSizeAndIsMaximisedWhenActivated)
{
    TpFrmPrincipal* j = a->janela;
    EXPECT_EQ(j->minimumSize(), QSize(705, 520));
    j->showNormal();
    j->resize(300, 200);
    EXPECT_GE(j->width(), 705);
    EXPECT_GE(j->height(), 520);
    QApplication::setActiveWindow(j);
    QEvent ativada(QEvent::ActivationChange);
    QApplication::sendEvent(j, &ativada);
    EXPECT_TRUE(j->windowState() & Qt::WindowMaximized);
}

TEST_F(ComandosDaJanelaTest, EveryToolButtonShowsItsHintAndTheBackgroundPictureIsThere)
{
    auto* barra = a->janela->findChild<QToolBar*>(QStringLiteral("Toolbar971"));
    ASSERT_NE(barra, nullptr);
    int botoes = 0;
    for (QAction* acao : barra->actions()) {
        if (acao->isSeparator())
            continue;
        ++botoes;
        auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(acao));
        ASSERT_NE(botao, nullptr) << acao->objectName().toStdString();
        EXPECT_FALSE(botao->toolTip().isEmpty()) << acao->objectName().toStdString();
    }
    EXPECT_EQ(botoes, 17);
    auto* fundo = a->janela->findChild<QLabel*>(QStringLiteral("pImagemFundo"));
    ASSERT_NE(fundo, nullptr);
    EXPECT_FALSE(fundo->pixmap().isNull());
    EXPECT_EQ(fundo->parentWidget()->objectName(), QStringLiteral("pPanelFundo"));
    EXPECT_EQ(fundo->alignment(), Qt::AlignCenter);
}

// ---------------------------------------------------------------------------------------------
// Every command, as a new user tries them

// Each enabled command of the menus and the tool bar, once with no evaluation, once with a new
// one and once with a saved one, every form closed as it opens. None
// may hang, raise past the window or leave the evaluation in another state than its own command
// puts it in.
TEST_F(ComandosDaJanelaTest, EveryCommandRunsInEachStateAndLeavesTheWindowUsable)
{
    // A form shown without the message service would wait for a user: closed here instead.
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    fecha.start(20);
    // A form is closed through its close box, as a user who only looks would; a question is
    // answered Cancel (or No), which every one of them must take.
    for (int i = 0; i < 2000; ++i)
        mensagens.answer([](const MessageRecord& r) {
            if (!r.dialog)
                return int(r.flags & MB_YESNO ? mrNo : mrCancel);
            r.dialog->show();
            r.dialog->reject();
            return r.dialog->result();
        });
    // The commands that end the program or the evaluation are tried by the lifecycle's tests.
    const QStringList fora{QStringLiteral("pMenuItemSair"), QStringLiteral("pMenuItemFechar"), QStringLiteral("pTollbarButtonFechar")};
    // An evaluation with its weight and height, as its first anamnesis leaves it (one without
    // them is abandoned when the anamnesis is cancelled).
    auto nova = [this] {
        const int n = a->Nova();
        TTable* c = a->dm->pTableComposicoes;
        c->Edit();
        c->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(70);
        c->FieldByName(QStringLiteral("Altura"))->SetAsFloat(170);
        c->Post();
        return n;
    };
    auto prepara = [this, nova](int estado) {
        if (a->janela->Estado != 0)
            a->janela->pTollbarButtonFecharClick();
        if (estado == 10)
            nova();
        else if (estado == 20) {
            const int n = nova();
            a->janela->pTollbarButtonSalvarClick();
            a->janela->pTollbarButtonFecharClick();
            a->Abre(n);
        }
        ASSERT_EQ(a->janela->Estado, estado);
    };
    for (int estado : {0, 10, 20}) {
        prepara(estado);
        QStringList nomes;
        for (QAction* acao : a->janela->findChildren<QAction*>())
            if (!acao->objectName().isEmpty() && !acao->menu() && !fora.contains(acao->objectName()))
                nomes << acao->objectName();
        nomes.sort();
        for (const QString& nome : nomes) {
            SCOPED_TRACE(testing::Message() << "state " << estado << ", " << nome.toStdString());
            QAction* acao = a->janela->Comando(nome);
            if (!acao || !acao->isEnabled() || !acao->isVisible())
                continue;
            mensagens.clear();
            bool escapou = false;
            try {
                acao->trigger();
            } catch (...) {
                escapou = true;
            }
            EXPECT_FALSE(escapou);
            QCoreApplication::processEvents();
            // New and Open end where the person dialog sends them; the rest keep the state.
            if (nome.contains(QStringLiteral("Novo")) || nome.contains(QStringLiteral("Abrir")) || nome.contains(QStringLiteral("Salvar")))
                prepara(estado);
            EXPECT_EQ(a->janela->Estado, estado);
            EXPECT_TRUE(a->janela->isEnabled());
        }
    }
}

// The status bar's texts are the window's own, set in code: they follow a change of language too.
TEST_F(ComandosDaJanelaTest, TheStatusBarFollowsTheLanguage)
{
    auto painel = [this](int i) {
        QCoreApplication::processEvents();
        return a->janela->PainelDoStatus(i)->text();
    };
    TIvDictionary* dicionario = a->dm->pIvDictionary;
    dicionario->SetActiveLanguage(1);
    EXPECT_EQ(painel(0), QStringLiteral("Assessment: "));
    EXPECT_EQ(painel(1), QStringLiteral("No Person Selected"));
    const int n = a->Nova();
    dicionario->SetActiveLanguage(0);
    EXPECT_TRUE(painel(0).startsWith(QStringLiteral("Avaliação: %1  -  ").arg(n))) << painel(0).toStdString();
    EXPECT_EQ(painel(1), QStringLiteral("Ana Ciclo"));
    dicionario->SetActiveLanguage(1);
    EXPECT_TRUE(painel(0).startsWith(QStringLiteral("Assessment: %1  -  ").arg(n))) << painel(0).toStdString();
    dicionario->SetActiveLanguage(0);
}

} // namespace
