// The open evaluation of the main window, driven as the window drives it, on a real database in a
// temporary folder read back with plain SQL: the commands of each state, the rows of a new
// evaluation, save, reopen and discard of a new and of a saved one, a save that fails anywhere
// (nothing written, every edit kept), two workstations saving one evaluation, the photos, the
// close question and the backup reminder, and a save killed at random moments.
#include "Estacao.h"
#include "ImprimeQt.h"
#include "JpegDeTeste.h"
#include "MessageRecorder.h"
#include "Printer.h"
#include "TempDir.h"
#include "frmAvaliado.h"
#include "frmMensagemErro.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <csignal>
#include <optional>
#include <cstdio>
#include <iostream>
#include <sys/types.h>
#include <random>

using namespace estacao;

namespace {

// The tables that hold an evaluation's rows, with the column that names the exam.
const QList<QPair<QString, QString>> kTabelasDoExame = {
    {QStringLiteral("Avaliacoes"), QStringLiteral("NumeroExame")},     {QStringLiteral("perimetrosG"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Composicoes"), QStringLiteral("NumeroExame")},    {QStringLiteral("Dados"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Resistencia"), QStringLiteral("NumeroExame")},    {QStringLiteral("FlexibilidadeSA"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Somatotipo"), QStringLiteral("NumeroExame")},     {QStringLiteral("VO2Resultados"), QStringLiteral("NumeroExame")},
    {QStringLiteral("VO2ResEstagios"), QStringLiteral("NumeroExame")}, {QStringLiteral("AnamneseEx"), QStringLiteral("NumeroExame")},
    {QStringLiteral("PostKelvanu"), QStringLiteral("NumeroExame")},    {QStringLiteral("PrescricaoComposicao"), QStringLiteral("NumeroExame")},
    {QStringLiteral("ZonasTrein"), QStringLiteral("NumeroExame")},     {QStringLiteral("ExameFlexibilidade"), QStringLiteral("NumExame")},
};

class CicloDaAvaliacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = PastaDasEstacoes(dir.path());
        a = std::make_unique<Estacao>();
    }
    void TearDown() override
    {
        b.reset();
        a.reset();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
        TpFrmMensagemErro::SetPastaDosProgramas(QString());
    }

    QString valor(const QString& consulta) { return ValorDireto(folder, consulta); }
    int conta(const QString& tabela, const QString& onde) { return valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabela, onde)).toInt(); }
    // Every row of the evaluation in every table, as stored.
    QStringList tudoDoExame(int n)
    {
        QStringList linhas;
        for (const auto& [tabela, coluna] : kTabelasDoExame)
            for (const QString& l : LinhasDiretas(folder, QStringLiteral("SELECT * FROM %1 WHERE %2 = %3 ORDER BY _id").arg(tabela, coluna).arg(n)))
                linhas << tabela + QStringLiteral(": ") + l;
        return linhas;
    }
    // A new evaluation with every kind of row, saved once (state 20, caches on).
    int salvaUmaNova()
    {
        const int n = a->Nova();
        CompletaAvaliacao(a->dm);
        a->janela->pTollbarButtonSalvarClick();
        EXPECT_EQ(a->janela->Estado, 20);
        return n;
    }
    // The generation each place holds in the file; all of them g.
    void todasSao(int n, int g)
    {
        const QMap<QString, int> gravadas = GeracoesGravadas(folder, n);
        EXPECT_EQ(gravadas.size(), 15) << "a place of the evaluation has no row";
        const QStringList fora = ForaDaGeracao(gravadas, g);
        EXPECT_TRUE(fora.isEmpty()) << "generation " << g << ": " << fora.join(QStringLiteral(", ")).toStdString();
    }
    // The generation the open evaluation's datasets and photos hold: every one g.
    void aTelaMostra(TpDataModule* dm, int g)
    {
        auto primeiro = [](TDataSet* t, const char* campo) {
            t->First();
            return int(t->FieldByName(QString::fromLatin1(campo))->AsFloat());
        };
        EXPECT_EQ(dm->pTableExames->FieldByName(QStringLiteral("Responsavel"))->AsString(), QStringLiteral("G%1").arg(g));
        EXPECT_EQ(primeiro(dm->pTablePerimetros, "Medida1"), g);
        EXPECT_EQ(primeiro(dm->pTableComposicoes, "Altura"), g);
        EXPECT_EQ(primeiro(dm->pTableDados, "Medida1"), g);
        EXPECT_EQ(primeiro(dm->pTableFlexSA, "AlcanceMax"), g % 100);
        EXPECT_EQ(primeiro(dm->pTableSomatotipo, "Medida1"), g);
        EXPECT_EQ(primeiro(dm->pTableVO2Resultados, "FCRepouso"), g);
        EXPECT_EQ(primeiro(dm->pTableVO2ResEstagios, "FC"), g);
        EXPECT_EQ(dm->pTableAnamneseEx->FieldByName(QStringLiteral("Objetivo"))->AsString(), QStringLiteral("G%1").arg(g));
        EXPECT_EQ(dm->pTableVisual->FieldByName(QStringLiteral("Laudo"))->AsBytes(), QStringLiteral("G%1").arg(g).toUtf8());
        EXPECT_EQ(primeiro(dm->pTablePrescComp, "PesoCorporal"), g);
        EXPECT_EQ(primeiro(dm->pTableZonasTrein, "FCInf"), g);
        EXPECT_EQ(primeiro(dm->pQueryFlex, "Medida1"), g);
    }
    // Runs f as an event handler of the message loop: what it raises goes to the application's
    // handler, as a click's would.
    static void noLaco(const std::function<void()>& f)
    {
        QMetaObject::invokeMethod(qApp, f, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }
    // A workstation's save over what another saved since it read the evaluation: refused with the
    // clear message, nothing written, its edits kept.
    void segundaERecusada(Estacao* e, int n, const QStringList& daPrimeira)
    {
        e->Usa();
        mensagens.clear();
        noLaco([&] { e->janela->pTollbarButtonSalvarClick(); });
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Outra estação de trabalho alterou estes dados")))
            << mensagens.last().text.toStdString();
        EXPECT_EQ(tudoDoExame(n), daPrimeira);
        EXPECT_TRUE(e->dm->AvaliacaoAlterada);
    }
    // The person dialog's answer when a user types a new person into it and clicks the buttons
    // named, in turn; then depois runs.
    static MessageRecorder::Answer cadastra(const QString& nome, QStringList botoes, std::function<void()> depois = {})
    {
        return [nome, botoes, depois](const MessageRecord& r) {
            QDialog* d = r.dialog;
            EXPECT_EQ(r.dialogName, QStringLiteral("pFrmAvaliado"));
            if (!d)
                return int(mrCancel);
            d->show();
            const auto digita = [d](const char* caixa, const QString& texto) {
                auto* w = d->findChild<QLineEdit*>(QString::fromLatin1(caixa));
                EXPECT_NE(w, nullptr) << caixa;
                if (!w)
                    return;
                w->setFocus();
                w->setCursorPosition(0);
                for (QChar c : texto)
                    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            };
            digita("pDBEditAvaliadoNome", nome);
            digita("pDBEditDataNascimento", QStringLiteral("05031990"));
            digita("pDBEditMatricula", nome);
            d->findChild<QComboBox*>(QStringLiteral("pDBComboBoxSexo"))->setCurrentIndex(1);
            for (const QString& b : botoes)
                d->findChild<QAbstractButton*>(b)->click();
            if (depois)
                depois();
            return d->result();
        };
    }
    QString status(int i) { return a->janela->PainelDoStatus(i)->text(); }
    bool habilitado(const char* nome)
    {
        QAction* c = a->janela->Comando(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c && c->isEnabled();
    }

    MessageRecorder mensagens; // answers every question; mrOk unless a test queues another answer
    TempDir dir;
    QString folder;
    std::unique_ptr<Estacao> a;
    std::unique_ptr<Estacao> b; // a second workstation, when a test wants one
};

// ---------------------------------------------------------------------------------------------
// States

TEST_F(CicloDaAvaliacaoTest, EachStateEnablesItsCommands)
{
    // Every command of the window by its object name (menu items, tool buttons, the two menus
    // that the state switches as a whole); P: enabled when a printer is installed.
    enum Em { N, S, P };
    struct Comando
    {
        const char* nome;
        Em em0, em10, em20;
    };
    const Comando comandos[] = {
        {"pMenuItemNovo", S, N, N},           {"pTollbarButtonNovo", S, N, N},
        {"pMenuItemAbrir", S, N, N},          {"pTollbarButtonAbrir", S, N, N},
        {"pMenuItemSalvar", N, S, N},         {"pTollbarButtonSalvar", N, S, N},
        {"pMenuItemFechar", N, S, S},         {"pTollbarButtonFechar", N, S, S},
        {"pMenuItemImprimir", N, S, S},       {"pTollbarButtonImprimir", N, S, S}, // a PDF file without a printer
        {"pMenuItemAnamnese", N, S, S},       {"pTollbarButtonAnamnese", N, S, S},
        {"pMenuComposicao", N, S, S},         {"pTollbarButtonComposicao", N, S, S},
        {"pMenuPerimetria", N, S, S},         {"pBotaoPerimetria", N, S, S},
        {"pMenuResistencia", N, S, S},        {"pBotaoResistencia", N, S, S},
        {"pMenuSomatotipo", N, S, S},         {"pBotaoSomatotipo", N, S, S},
        {"pMenuFlexSA", N, S, S},             {"pBotaoFlexSA", N, S, S},
        {"pMenuFlexAngulos", N, S, S},        {"pBotaoFlexAngulos", N, S, S},
        {"pMenuPostural", N, S, S},           {"pBotaoPostural", N, S, S},
        {"pMenuTEOnline", N, S, S},           {"pBotaoTEOnline", N, S, S},
        {"VentilatoryThreshold1", N, S, S},   {"pBotaoVEManual", N, S, S},
        {"pMenuTEManual", N, S, S},           {"pBotaoTEManual", N, S, S},
        {"pMenuItemLaudo", N, S, S},          {"pTollbarButtonLaudo", N, S, S},
        {"pMenuItemSair", S, S, S},           {"pMenuItemSobre", S, S, S},
        {"pMenuItemConfiguracoesGerais", S, S, S},
        {"pMenuConfiguracao", S, N, N},       {"pMenuSobre", S, S, S},
    };
    auto ligado = [&](const char* nome) {
        if (auto* menu = a->janela->findChild<QMenu*>(QString::fromLatin1(nome)))
            return menu->isEnabled();
        return habilitado(nome);
    };
    auto confere = [&](int estado, bool impressora) {
        SCOPED_TRACE(testing::Message() << "state " << estado << (impressora ? " with a printer" : " without a printer"));
        EXPECT_EQ(a->janela->Estado, estado);
        for (const Comando& c : comandos) {
            const Em em = estado == 0 ? c.em0 : estado == 10 ? c.em10 : c.em20;
            EXPECT_EQ(ligado(c.nome), em == S || (em == P && impressora)) << c.nome;
        }
    };
    for (const bool impressora : {false, true}) {
        a->cfg->ImpressoraInstalada = impressora;
        a->janela->AtualizaEstado(0);
        confere(0, impressora);
        EXPECT_EQ(status(1), QStringLiteral("Nenhum Avaliado Selecionado"));
        const int n = a->Nova();
        confere(10, impressora);
        EXPECT_TRUE(status(0).startsWith(QStringLiteral("Avaliação: %1  -  ").arg(n))) << status(0).toStdString();
        EXPECT_EQ(status(1), QStringLiteral("Ana Ciclo"));
        a->janela->pTollbarButtonSalvarClick();
        EXPECT_EQ(a->janela->Estado, 20);
        EXPECT_FALSE(habilitado("pMenuItemSalvar"));
        EXPECT_FALSE(habilitado("pTollbarButtonSalvar"));
        a->janela->pTollbarButtonFecharClick();
        confere(0, impressora);
        a->Abre(n);
        confere(20, impressora);
        a->janela->pTollbarButtonFecharClick();
    }
    // The printer set-up follows the printer, whatever the state.
    EXPECT_EQ(habilitado("pMenuItemConfigurarImpressao"), Printer().Installed());
}

TEST_F(CicloDaAvaliacaoTest, OpenIsDisabledWithNoPersons)
{
    a.reset();
    SqlDireto(folder, QStringLiteral("DELETE FROM Avaliados"));
    a = std::make_unique<Estacao>();
    EXPECT_FALSE(habilitado("pMenuItemAbrir"));
    EXPECT_FALSE(habilitado("pTollbarButtonAbrir"));
    EXPECT_TRUE(habilitado("pTollbarButtonNovo"));
}

// New on a database without persons: the person registered and kept enables Open; one
// cancelled leaves it off.
TEST_F(CicloDaAvaliacaoTest, OpenIsEnabledOnceNewRegistersTheFirstPerson)
{
    a.reset();
    SqlDireto(folder, QStringLiteral("DELETE FROM Avaliados"));
    a = std::make_unique<Estacao>();
    const struct
    {
        QStringList botoes;
        bool abrir;
        int pessoas;
    } casos[] = {{{QStringLiteral("pBotaoCancelar")}, false, 0}, {{QStringLiteral("pBotaoSalvar"), QStringLiteral("pBotaoOk")}, true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botoes.join(QLatin1Char(' ')).toStdString());
        ASSERT_FALSE(habilitado("pMenuItemAbrir"));
        mensagens.answer(cadastra(QStringLiteral("Bia Lima"), c.botoes));
        a->janela->pTollbarButtonNovoClick();
        EXPECT_EQ(a->janela->Estado, 0);
        EXPECT_EQ(conta(QStringLiteral("Avaliados"), QStringLiteral("1=1")), c.pessoas);
        EXPECT_EQ(habilitado("pMenuItemAbrir"), c.abrir);
        EXPECT_EQ(habilitado("pTollbarButtonAbrir"), c.abrir);
    }
}

// ---------------------------------------------------------------------------------------------
// A new evaluation

TEST_F(CicloDaAvaliacaoTest, TheAnamnesisFollowsANewEvaluationAndItsCommand)
{
    QStringList formas;
    // Records which form was shown; the anamnesis is closed through its own Cancelar path.
    auto responde = [&formas](int resultado) {
        return [&formas, resultado](const MessageRecord& r) {
            formas << r.dialogName;
            if (resultado == mrCancel && r.dialog) {
                r.dialog->show();
                r.dialog->reject();
            }
            return resultado;
        };
    };
    const int antes = conta(QStringLiteral("Avaliacoes"), QStringLiteral("1=1"));
    // The person dialog creates an evaluation; the anamnesis follows, and cancelled with no weight
    // or height the evaluation is abandoned, its rows with it.
    mensagens.answer(responde(TpFrmAvaliado::mrNovaAvaliacao));
    mensagens.answer(responde(mrCancel));
    a->janela->pTollbarButtonAbrirClick();
    EXPECT_EQ(formas, (QStringList{QStringLiteral("pFrmAvaliado"), QStringLiteral("pFrmAnamnese")}));
    EXPECT_EQ(a->janela->Estado, 0);
    EXPECT_EQ(conta(QStringLiteral("Avaliacoes"), QStringLiteral("1=1")), antes);
    EXPECT_EQ(conta(QStringLiteral("Composicoes"), QStringLiteral("1=1")), 0);

    // Its command on an open evaluation shows it and leaves the evaluation open.
    salvaUmaNova();
    formas.clear();
    mensagens.answer(responde(mrOk));
    a->janela->pTollbarButtonAnamneseClick();
    EXPECT_EQ(formas, QStringList{QStringLiteral("pFrmAnamnese")});
    EXPECT_EQ(a->janela->Estado, 20);
}

TEST_F(CicloDaAvaliacaoTest, AnAnamnesisTypedInImperialUnitsIsAsTypedAfterSaveCloseAndReopen)
{
    a->cfg->UnidadeDeMedida = 0;
    auto achar = [](QDialog* f, const char* nome) {
        QWidget* w = f->findChild<QWidget*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    };
    // Typed as a user types: focus, select, keys; then the focus moves on.
    auto digita = [&](QDialog* f, const char* nome, const QString& texto) {
        auto* e = qobject_cast<QLineEdit*>(achar(f, nome));
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        for (QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        achar(f, "pDBEditIdade")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    };
    auto caixa = [&](QDialog* f, const char* nome) { return qobject_cast<QLineEdit*>(achar(f, nome))->text(); };

    mensagens.answer(TpFrmAvaliado::mrNovaAvaliacao);
    mensagens.answer([&](const MessageRecord& r) {
        QDialog* f = r.dialog;
        f->show();
        digita(f, "pDBEditPeso", QStringLiteral("176"));
        digita(f, "EdFt", QStringLiteral("5"));
        digita(f, "Edin", QStringLiteral("9"));
        auto* condicao = qobject_cast<QComboBox*>(achar(f, "pDBComboBoxCondicionamento"));
        condicao->setCurrentIndex(condicao->findText(QStringLiteral("Ativo")));
        Q_EMIT condicao->activated(condicao->currentIndex());
        digita(f, "DBEdit10", QStringLiteral("Correr 10 km"));
        qobject_cast<QTabWidget*>(achar(f, "pPageControlAnamnese"))->setCurrentWidget(achar(f, "pTabSheetParQ"));
        for (int i = 1; i <= 7; ++i)
            QTest::mouseClick(qobject_cast<QAbstractButton*>(achar(f, QStringLiteral("pDBRadioButtonParQ%1Nao").arg(i).toLatin1())),
                              Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(achar(f, "pBotaoOK")), Qt::LeftButton);
        return f->result();
    });
    a->janela->pTollbarButtonAbrirClick();
    ASSERT_EQ(a->janela->Estado, 10);
    const int n = a->dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    a->janela->pTollbarButtonSalvarClick();
    ASSERT_EQ(a->janela->Estado, 20);
    a->janela->pTollbarButtonFecharClick();
    ASSERT_EQ(a->janela->Estado, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Objetivo FROM AnamneseEx WHERE NumeroExame = %1").arg(n)), QStringLiteral("Correr 10 km"));

    // Reopened: the anamnesis shows what was typed, in the units it was typed in.
    QString peso, pes, polegadas, objetivo;
    mensagens.answer([&](const MessageRecord&) {
        EXPECT_TRUE(a->dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {n}));
        return TpFrmAvaliado::mrAbrirAvaliacao;
    });
    mensagens.answer([&](const MessageRecord& r) {
        QDialog* f = r.dialog;
        f->show();
        peso = caixa(f, "pDBEditPeso");
        pes = caixa(f, "EdFt");
        polegadas = caixa(f, "Edin");
        objetivo = caixa(f, "DBEdit10");
        f->reject();
        return f->result();
    });
    a->janela->pTollbarButtonAbrirClick();
    EXPECT_EQ(a->janela->Estado, 20);
    EXPECT_TRUE(peso.startsWith(QStringLiteral("176"))) << peso.toStdString();
    EXPECT_EQ(pes, QStringLiteral("5"));
    EXPECT_EQ(polegadas, QStringLiteral("9"));
    EXPECT_EQ(objetivo, QStringLiteral("Correr 10 km"));
}

TEST_F(CicloDaAvaliacaoTest, AnAnamnesisChangedOnASavedEvaluationWaitsForSave)
{
    // A saved evaluation whose anamnesis passes Ok's checks.
    const int n = a->Nova();
    CompletaAvaliacao(a->dm);
    TTable* c = a->dm->pTableComposicoes;
    c->Edit();
    c->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(70);
    c->FieldByName(QStringLiteral("Altura"))->SetAsFloat(170);
    c->FieldByName(QStringLiteral("Individuo"))->SetAsString(QStringLiteral("Ativo"));
    c->Post();
    TTable* an = a->dm->pTableAnamneseEx;
    an->Edit();
    for (int i = 1; i <= 7; ++i)
        an->FieldByName(QStringLiteral("ParQ%1").arg(i))->SetAsBoolean(false);
    an->Post();
    a->janela->pTollbarButtonSalvarClick();
    a->janela->pTollbarButtonFecharClick();
    const QStringList antes = tudoDoExame(n);
    mensagens.answer([&](const MessageRecord&) {
        EXPECT_TRUE(a->dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {n}));
        return TpFrmAvaliado::mrAbrirAvaliacao;
    });
    mensagens.answer([&](const MessageRecord& r) {
        QDialog* f = r.dialog;
        f->show();
        auto* objetivo = f->findChild<QLineEdit*>(QStringLiteral("DBEdit10"));
        objetivo->setFocus(Qt::MouseFocusReason);
        objetivo->selectAll();
        for (QChar c : QStringLiteral("Nadar"))
            QTest::sendKeyEvent(QTest::Click, objetivo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::mouseClick(f->findChild<QAbstractButton*>(QStringLiteral("pBotaoOK")), Qt::LeftButton);
        return f->result();
    });
    a->janela->pTollbarButtonAbrirClick();
    ASSERT_EQ(a->janela->Estado, 20);
    EXPECT_TRUE(a->dm->AvaliacaoAlterada);
    EXPECT_TRUE(habilitado("pTollbarButtonSalvar"));
    EXPECT_EQ(tudoDoExame(n), antes); // held until saved
    a->janela->pTollbarButtonSalvarClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT Objetivo FROM AnamneseEx WHERE NumeroExame = %1").arg(n)), QStringLiteral("Nadar"));
}

TEST_F(CicloDaAvaliacaoTest, ANewEvaluationWritesEveryRowAtOnce)
{
    const QDate hoje = QDate::currentDate();
    const int n = a->Nova();
    ASSERT_GT(n, 0);
    const QTime depois = QTime::currentTime();
    const QString exame = QStringLiteral("NumeroExame = %1").arg(n);

    // The exam: a date and a time, stored as such, and the person.
    const QStringList e = RegistrosDiretos(folder, QStringLiteral("SELECT Data, Hora, NumeroPaciente, TipoExame FROM Avaliacoes WHERE %1").arg(exame)).value(0);
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0], hoje.toString(Qt::ISODate));
    const QTime hora = QTime::fromString(e[1], Qt::ISODate);
    ASSERT_TRUE(hora.isValid()) << e[1].toStdString();
    EXPECT_EQ(hora.second(), 0);
    EXPECT_LE(hora.secsTo(depois), 60);
    EXPECT_EQ(e[2], QStringLiteral("1"));
    EXPECT_EQ(e[3], kAvaliacaoFisica);

    // Composition: age today, the configured method and formula.
    const QStringList c = RegistrosDiretos(folder, QStringLiteral("SELECT Idade, MetodoUsado, FormulaComposicao, Fracionamento FROM Composicoes WHERE %1").arg(exame)).value(0);
    EXPECT_EQ(c, (QStringList{QString::number(CalculaIdade(QDate(1990, 6, 15))), QStringLiteral("Dobras_Cutaneas_Tipo_Padrao"),
                              QStringLiteral("Dobra simples"), QStringLiteral("0")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(Codigo || ':' || Ativa) FROM Dados WHERE %1").arg(exame)), QStringLiteral("lVAR18l:1"));

    // The configured perimeters, and the twenty names.
    EXPECT_EQ(LinhasDiretas(folder, QStringLiteral("SELECT Ordem, Nome, Codigo, Ativa FROM perimetrosG WHERE %1 ORDER BY Ordem").arg(exame)),
              (QStringList{QStringLiteral("1 | Braço | lVAR28l | 1"), QStringLiteral("2 | Cintura | lVAR30l | 1"),
                           QStringLiteral("3 | Panturrilha | lVAR36l | 1")}));
    const QStringList nomes = RegistrosDiretos(folder, QStringLiteral("SELECT * FROM NomePerimetros")).value(0).mid(1); // after _id
    ASSERT_EQ(nomes.size(), 20);
    EXPECT_EQ(nomes.mid(0, 3), (QStringList{QStringLiteral("Braço"), QStringLiteral("Cintura"), QStringLiteral("Panturrilha")}));
    for (int i = 3; i < 20; ++i)
        EXPECT_EQ(nomes[i], QStringLiteral("Não Utilizado")) << i + 1;

    // One row each.
    for (const char* t : {"Resistencia", "FlexibilidadeSA", "VO2Resultados", "AnamneseEx", "PostKelvanu"})
        EXPECT_EQ(conta(QString::fromLatin1(t), exame), 1) << t;
    // The posture row: the protocol's names, every deviation unmarked.
    EXPECT_EQ(valor(QStringLiteral("SELECT NomeG1 FROM PostKelvanu WHERE %1").arg(exame)), valor(QStringLiteral("SELECT NomeG1 FROM ProtocoloVisual")));
    QStringList estados;
    for (int g = 1; g <= 4; ++g)
        for (int d = 1; d <= 16; ++d)
            estados << QStringLiteral("EstadoDefeito%1G%2").arg(d).arg(g);
    EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM PostKelvanu WHERE %2").arg(estados.join(QStringLiteral(" + ")), exame)), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM PostKelvanu WHERE %1 AND (%2) IS NULL").arg(exame, estados.join(QStringLiteral(" + ")))),
              QStringLiteral("0"));
    // The somatotype's eight measures.
    EXPECT_EQ(LinhasDiretas(folder, QStringLiteral("SELECT Ordem, Codigo FROM Somatotipo WHERE %1 ORDER BY Ordem").arg(exame)),
              (QStringList{QStringLiteral("1 | lVAR18l"), QStringLiteral("2 | lVAR15l"), QStringLiteral("3 | lVAR86l"), QStringLiteral("4 | lVAR26l"),
                           QStringLiteral("5 | lVAR57l"), QStringLiteral("6 | lVAR55l"), QStringLiteral("7 | lVAR28l"), QStringLiteral("8 | lVAR36l")}));

    EXPECT_TRUE(a->dm->AvaliacaoAlterada);
    EXPECT_FALSE(a->dm->ExameGravado);
    EXPECT_FALSE(a->dm->pTableExames->CachedUpdates()); // written row by row while new
}

// Every position after the configured perimeters is named unused, up to the twentieth, whatever
// the names held before.
TEST_F(CicloDaAvaliacaoTest, ANewEvaluationNamesEveryUnusedPerimeterUpToTheTwentieth)
{
    QStringList antigos;
    for (int i = 1; i <= 20; ++i)
        antigos << QStringLiteral("Perimetro%1 = 'Antigo %1'").arg(i);
    SqlDireto(folder, QStringLiteral("UPDATE NomePerimetros SET ") + antigos.join(QStringLiteral(", ")));
    a->dm->pTableNomePerimetros->Refresh();
    a->Nova();
    const QStringList nomes = RegistrosDiretos(folder, QStringLiteral("SELECT * FROM NomePerimetros")).value(0).mid(1); // after _id
    ASSERT_EQ(nomes.size(), 20);
    EXPECT_EQ(nomes.mid(0, 3), (QStringList{QStringLiteral("Braço"), QStringLiteral("Cintura"), QStringLiteral("Panturrilha")}));
    for (int i = 3; i < 20; ++i)
        EXPECT_EQ(nomes[i], QStringLiteral("Não Utilizado")) << i + 1;
}

TEST_F(CicloDaAvaliacaoTest, ANewEvaluationTakesEachKindsConfiguredFormula)
{
    SqlDireto(folder, QStringLiteral("DELETE FROM FormulasG WHERE Tipo IN (1, 2);"
                                     "INSERT INTO FormulasG (Nome, Tipo, Expressao, Sexo, Individuo) VALUES "
                                     "('Osso A', 1, '1', 'Ambos', 'Adulto'), ('Osso B', 1, '2', 'Ambos', 'Adulto'),"
                                     "('Resid A', 2, '1', 'Ambos', 'Adulto'), ('Resid B', 2, '2', 'Ambos', 'Adulto')"));
    a->dm->pTableFormulas->Refresh();
    a->cfg->MetodoFracionamento = 1;
    a->cfg->FormulaComposicao = 0;
    a->cfg->FormulaPesoOsseo = 1;
    a->cfg->FormulaPesoResidual = 0;
    const int n = a->Nova();
    EXPECT_EQ(LinhasDiretas(folder, QStringLiteral("SELECT FormulaComposicao, FormulaPesoOsseo, FormulaPesoResidual FROM Composicoes "
                                                   "WHERE NumeroExame = %1").arg(n)),
              QStringList{QStringLiteral("Dobra simples | Osso B | Resid A")});
}

TEST_F(CicloDaAvaliacaoTest, TheExamDateIsADateWhateverTheLanguage)
{
    a->dm->pIvDictionary->SetActiveLanguage(1);
    const int n = a->Nova();
    EXPECT_EQ(valor(QStringLiteral("SELECT Data FROM Avaliacoes WHERE NumeroExame = %1").arg(n)), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(QTime::fromString(valor(QStringLiteral("SELECT Hora FROM Avaliacoes WHERE NumeroExame = %1").arg(n)), Qt::ISODate).isValid());
}

TEST_F(CicloDaAvaliacaoTest, TheSomatotypeMeasuresAreShownInTheLanguageOfTheRun)
{
    a->dm->pIvDictionary->SetActiveLanguage(1);
    a->Nova();
    TTable* t = a->dm->pTableSomatotipo;
    QStringList nomes;
    for (t->First(); !t->Eof(); t->Next())
        nomes << t->FieldByName(QStringLiteral("Nome"))->DisplayText();
    EXPECT_EQ(nomes, (QStringList{"Triceps Skinfold (mm)", "Subscapular Skinfold (mm)", "Supraspinale Skinfold (mm)",
                                  "Medial Calf Skinfold (mm)", "Humerus Biepicondylar Br. (cm)", "Femur Bicondylar Br. (cm)",
                                  "Arm Girth (cm)", "Calf Girth (cm)"}));
}

TEST_F(CicloDaAvaliacaoTest, OpeningNamesTheUnusedPerimetersInLowerCase)
{
    const int n = a->Nova();
    mensagens.answer(mrYes);
    a->janela->pTollbarButtonFecharClick();
    a->Abre(n);
    const QStringList nomes = RegistrosDiretos(folder, QStringLiteral("SELECT * FROM NomePerimetros")).value(0).mid(1);
    ASSERT_EQ(nomes.size(), 20);
    EXPECT_EQ(nomes[2], QStringLiteral("Panturrilha"));
    EXPECT_EQ(nomes[3], QStringLiteral("Não utilizado"));
    EXPECT_EQ(nomes[19], QStringLiteral("Não utilizado"));
}

// A database failure while a new evaluation is created is reported once, and nothing carries on
// after the report: no row of the evaluation stays written, not even its exam, the counter is
// as it was and the window stays with none.
TEST_F(CicloDaAvaliacaoTest, NothingCarriesOnAfterAFailureReport)
{
    const QString exames = valor(QStringLiteral("SELECT count(*) FROM Avaliacoes"));
    const QString contador = valor(QStringLiteral("SELECT Numero FROM NumProximoExame"));
    SqlDireto(folder, QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON VO2Resultados BEGIN SELECT RAISE(ABORT, 'recusado'); END;"));
    noLaco([&] { a->Nova(); });
    int relatos = 0;
    for (const MessageRecord& r : mensagens.records())
        relatos += r.dialogName == QLatin1String("pFrmMensagemErro");
    EXPECT_EQ(relatos, 1);
    EXPECT_EQ(a->janela->Estado, 0);
    EXPECT_FALSE(a->dm->AvaliacaoAlterada);
    EXPECT_EQ(mensagens.count(), 1) << mensagens.last().text.toStdString();
    EXPECT_FALSE(a->dm->pDatabaseKelvano->Connected());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Avaliacoes")), exames);
    EXPECT_EQ(valor(QStringLiteral("SELECT Numero FROM NumProximoExame")), contador);
    const QStringList linhas = tudoDoExame(contador.toInt());
    EXPECT_TRUE(linhas.isEmpty()) << linhas.join(QStringLiteral("\n")).toStdString();
}

// Another workstation keeps the file busy while a new evaluation is created: the user is told
// it is busy, neither the exam nor any row of it stays written, and the connection goes on.
TEST_F(CicloDaAvaliacaoTest, ABusyFileWhileCreatingLeavesNoHalfEvaluation)
{
    const QString contador = valor(QStringLiteral("SELECT Numero FROM NumProximoExame"));
    {
        TravaDireta leitor(folder, "BEGIN; SELECT count(*) FROM Avaliacoes;"); // the commit must wait for it
        int n = -1;
        noLaco([&] { n = a->Nova(); });
        EXPECT_EQ(n, 0);
    }
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Erro ao criar exame!"))) << mensagens.last().text.toStdString();
    EXPECT_TRUE(a->dm->pDatabaseKelvano->Connected());
    EXPECT_FALSE(a->dm->pDatabaseKelvano->InTransaction());
    EXPECT_EQ(a->janela->Estado, 0);
    EXPECT_FALSE(a->dm->AvaliacaoAlterada);
    EXPECT_EQ(valor(QStringLiteral("SELECT Numero FROM NumProximoExame")), contador);
    const QStringList linhas = tudoDoExame(contador.toInt());
    EXPECT_TRUE(linhas.isEmpty()) << linhas.join(QStringLiteral("\n")).toStdString();
    // The program goes on: the next evaluation is created whole.
    mensagens.clear();
    const int outra = a->Nova();
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(outra, contador.toInt());
    EXPECT_EQ(conta(QStringLiteral("Somatotipo"), QStringLiteral("NumeroExame = %1").arg(outra)), 8);
}

// New with a new person and "new evaluation": the anamnesis follows an evaluation that was
// created, and never one that could not be (the file kept busy by another workstation).
TEST_F(CicloDaAvaliacaoTest, TheAnamnesisFollowsNewOnlyWhenTheEvaluationWasCreated)
{
    a->dm->pDatabaseKelvano->SetBusyTimeout(200);
    const struct
    {
        const char* caso;
        bool ocupado;
        QStringList formas; // the dialogs shown, a message as ""
        int estado;
    } casos[] = {
        {"busy", true, {QStringLiteral("pFrmAvaliado"), QString()}, 0},
        {"free", false, {QStringLiteral("pFrmAvaliado"), QStringLiteral("pFrmAnamnese")}, 10},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        std::optional<TravaDireta> leitor;
        mensagens.answer(cadastra(QStringLiteral("Pessoa %1").arg(++k), {QStringLiteral("pBotaoNovoExame")}, [&] {
            if (c.ocupado)
                leitor.emplace(folder, "BEGIN; SELECT count(*) FROM Avaliacoes;"); // the commit must wait for it
        }));
        noLaco([&] { a->janela->pTollbarButtonNovoClick(); });
        leitor.reset();
        QStringList formas;
        for (const MessageRecord& r : mensagens.records())
            formas << r.dialogName;
        EXPECT_EQ(formas, c.formas);
        if (c.ocupado && mensagens.count() > 1) {
            EXPECT_TRUE(mensagens.records()[1].text.startsWith(QStringLiteral("Erro ao criar exame!")))
                << mensagens.records()[1].text.toStdString();
        }
        EXPECT_EQ(a->janela->Estado, c.estado);
        EXPECT_EQ(conta(QStringLiteral("Avaliacoes"), QStringLiteral("NumeroPaciente = %1").arg(a->dm->pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger())),
                  c.ocupado ? 0 : 1);
    }
}

// Another workstation takes exam numbers while this one creates evaluations: every number is
// given out once, and each evaluation is whole, its exam and all its rows, or absent.
TEST_F(CicloDaAvaliacaoTest, EvaluationsCreatedWhileAnotherWorkstationTakesNumbersAreWhole)
{
    constexpr int kDoOutro = 120;
    constexpr int kDesta = 20;
    QProcess outro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString config = dir.path() + QStringLiteral("/config-outro");
    QDir().mkpath(config);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    outro.setProcessEnvironment(env);
    outro.start(QStringLiteral(KELVANO_EXAME_WORKER), {folder, QString::number(kDoOutro)});
    ASSERT_TRUE(outro.waitForStarted(30000));
    while (!outro.canReadLine())
        ASSERT_TRUE(outro.waitForReadyRead(60000)) << outro.readAllStandardError().toStdString();
    ASSERT_EQ(outro.readLine().trimmed(), QByteArray("ready"));
    outro.write("go\n");
    ASSERT_TRUE(outro.waitForBytesWritten(30000));

    QList<int> nossas;
    for (int tentativas = 0; nossas.size() < kDesta && tentativas < kDesta * 10; ++tentativas) {
        mensagens.clear();
        int n = 0;
        noLaco([&] { n = a->Nova(); });
        if (!n) {
            // Busy past its allowance: the user is told and tries again.
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Erro ao criar exame!"))) << mensagens.last().text.toStdString();
            continue;
        }
        EXPECT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
        nossas << n;
        a->janela->pTollbarButtonSalvarClick();
        a->janela->pTollbarButtonFecharClick();
        QThread::msleep(5);
    }
    ASSERT_TRUE(outro.waitForFinished(300000));
    EXPECT_EQ(outro.exitCode(), 0) << outro.readAllStandardError().toStdString();
    QList<int> dele;
    for (const QByteArray& l : outro.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith("walked"))
            dele << l.trimmed().toInt();

    ASSERT_EQ(nossas.size(), kDesta);
    ASSERT_EQ(dele.size(), kDoOutro);
    // The two really worked at the same time: their numbers interleave.
    EXPECT_LT(*std::min_element(nossas.begin(), nossas.end()), *std::max_element(dele.begin(), dele.end()));
    EXPECT_LT(*std::min_element(dele.begin(), dele.end()), *std::max_element(nossas.begin(), nossas.end()));
    QSet<int> todas(nossas.begin(), nossas.end());
    todas.unite(QSet<int>(dele.begin(), dele.end()));
    EXPECT_EQ(todas.size(), kDesta + kDoOutro);
    EXPECT_EQ(conta(QStringLiteral("Avaliacoes"), QStringLiteral("1")), kDesta + kDoOutro);
    for (int n : nossas) {
        const QString exame = QStringLiteral("NumeroExame = %1").arg(n);
        EXPECT_EQ(conta(QStringLiteral("Somatotipo"), exame), 8) << n;
        EXPECT_EQ(conta(QStringLiteral("perimetrosG"), exame), 3) << n;
        for (const char* t : {"Composicoes", "Resistencia", "FlexibilidadeSA", "VO2Resultados", "AnamneseEx", "PostKelvanu"})
            EXPECT_EQ(conta(QString::fromLatin1(t), exame), 1) << t << " " << n;
    }
    for (int n : dele)
        EXPECT_EQ(tudoDoExame(n).size(), 1) << n; // the other workstation's bare exams
}

// ---------------------------------------------------------------------------------------------
// Save, reopen, discard

TEST_F(CicloDaAvaliacaoTest, SavingANewEvaluationMovesItToCachedUpdates)
{
    const int n = a->Nova();
    CompletaAvaliacao(a->dm);
    EditaTudo(a->dm, 4);
    a->janela->pTollbarButtonSalvarClick();
    EXPECT_EQ(a->janela->Estado, 20);
    EXPECT_FALSE(a->dm->AvaliacaoAlterada);
    EXPECT_TRUE(a->dm->ExameGravado);
    EXPECT_FALSE(a->integrado->FotosAlteradas);
    for (TTable* t : {a->dm->pTableExames, a->dm->pTablePerimetros, a->dm->pTableComposicoes, a->dm->pTableDados,
                      a->dm->pTableResistencia, a->dm->pTableFlexSA, a->dm->pTableSomatotipo, a->dm->pTableVO2Resultados,
                      a->dm->pTableVO2ResEstagios, a->dm->pTableAnamneseEx, a->dm->pTableVisual, a->dm->pTablePrescComp,
                      a->dm->pTableZonasTrein})
        EXPECT_TRUE(t->CachedUpdates()) << t->TableName().toStdString();
    todasSao(n, 4);

    // Nothing changed since: closing asks nothing and keeps everything.
    a->janela->pTollbarButtonFecharClick();
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(a->janela->Estado, 0);
    EXPECT_FALSE(a->dm->pTableExames->CachedUpdates());
    EXPECT_FALSE(a->dm->pTableVisual->CachedUpdates());
    todasSao(n, 4);
}

TEST_F(CicloDaAvaliacaoTest, EditsOfASavedEvaluationReachTheFileOnlyWhenSavedAndComeBackOnReopening)
{
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 1);
    a->janela->pTollbarButtonSalvarClick();
    todasSao(n, 1);

    EditaTudo(a->dm, 7);
    const QStringList antes = tudoDoExame(n);
    todasSao(n, 1); // held in the caches
    EXPECT_EQ(tudoDoExame(n), antes);
    a->janela->pTollbarButtonSalvarClick();
    EXPECT_FALSE(a->dm->AvaliacaoAlterada);
    todasSao(n, 7);

    a->janela->pTollbarButtonFecharClick();
    EXPECT_EQ(mensagens.count(), 0);
    a->Abre(n);
    aTelaMostra(a->dm, 7);
    ASSERT_EQ(a->integrado->pImageList.size(), 1);
    EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), 7);
    EXPECT_EQ(a->integrado->pImageList[0].size(), a->integrado->pPanelMostraImagem->size());
    EXPECT_FALSE(a->integrado->FotosAlteradas);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(CicloDaAvaliacaoTest, DiscardingASavedEvaluationDropsEveryEditAndKeepsItsRows)
{
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 3);
    a->janela->pTollbarButtonSalvarClick();
    const QStringList salvo = tudoDoExame(n);

    EditaTudo(a->dm, 5);
    a->dm->pTableVisual->Edit(); // a posture edit still pending
    a->dm->pTableVisual->FieldByName(QStringLiteral("EstadoDefeito1G1"))->SetAsBoolean(true);
    mensagens.answer(mrNo);
    a->janela->pTollbarButtonFecharClick();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().dialogName, QStringLiteral("pFrmMsgOnLine"));
    EXPECT_EQ(a->janela->Estado, 0);
    EXPECT_EQ(tudoDoExame(n), salvo);
    EXPECT_TRUE(a->integrado->pImageList.isEmpty());

    a->Abre(n);
    aTelaMostra(a->dm, 3);
    EXPECT_FALSE(a->dm->pTableVisual->FieldByName(QStringLiteral("EstadoDefeito1G1"))->AsBoolean());
    ASSERT_EQ(a->integrado->pImageList.size(), 1);
    EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), 3);
}

TEST_F(CicloDaAvaliacaoTest, DiscardingANewEvaluationDeletesEveryRowOfIt)
{
    const int n = a->Nova();
    CompletaAvaliacao(a->dm);
    EditaTudo(a->dm, 2);
    ASSERT_FALSE(tudoDoExame(n).isEmpty());
    mensagens.answer(mrNo);
    a->janela->pTollbarButtonFecharClick();
    EXPECT_EQ(a->janela->Estado, 0);
    EXPECT_EQ(tudoDoExame(n), QStringList());
    EXPECT_EQ(conta(QStringLiteral("Avaliados"), QStringLiteral("ID = 1")), 1);
}

// ---------------------------------------------------------------------------------------------
// A save is whole or nothing

// Whichever part of the evaluation the file refuses, nothing of the save is written, every edit
// stays where it was made (the caches, the photos, the flags), and the next save writes it all.
TEST_F(CicloDaAvaliacaoTest, ASaveRefusedAnywhereWritesNothingAndKeepsEveryEdit)
{
    const char* recusas[] = {"Avaliacoes", "Composicoes", "AnamneseEx", "PostKelvanu", "PrescricaoComposicao", "ZonasTrein",
                             "ExameFlexibilidade", "VO2ResEstagios"};
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 1);
    a->janela->pTollbarButtonSalvarClick();
    int g = 1;
    for (const char* tabela : recusas) {
        SCOPED_TRACE(tabela);
        EditaTudo(a->dm, ++g);
        SqlDireto(folder, QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'recusado'); END;")
                              .arg(QString::fromLatin1(tabela)));
        const QStringList antes = tudoDoExame(n);
        mensagens.clear();
        noLaco([&] { a->janela->pTollbarButtonSalvarClick(); });
        EXPECT_EQ(mensagens.count(), 1); // the application's handler told the user
        EXPECT_EQ(tudoDoExame(n), antes);
        todasSao(n, g - 1);
        EXPECT_EQ(a->janela->Estado, 20);
        EXPECT_TRUE(a->dm->AvaliacaoAlterada);
        EXPECT_TRUE(a->integrado->FotosAlteradas);
        ASSERT_EQ(a->integrado->pImageList.size(), 1);
        EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), g);
        aTelaMostra(a->dm, g);
        EXPECT_TRUE(a->dm->pTableComposicoes->UpdatesPending());
        EXPECT_TRUE(a->dm->pQueryFlex->UpdatesPending());

        SqlDireto(folder, QStringLiteral("DROP TRIGGER recusa;"));
        mensagens.clear();
        noLaco([&] { a->janela->pTollbarButtonSalvarClick(); });
        EXPECT_EQ(mensagens.count(), 0);
        todasSao(n, g);
        EXPECT_FALSE(a->dm->AvaliacaoAlterada);
    }
}

// Closing the window with Yes and a save that fails keeps the window and the evaluation open.
TEST_F(CicloDaAvaliacaoTest, ClosingTheWindowWithAFailedSaveKeepsItOpen)
{
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 6);
    SqlDireto(folder, QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON ZonasTrein BEGIN SELECT RAISE(ABORT, 'recusado'); END;"));
    const QStringList antes = tudoDoExame(n);
    mensagens.clear();
    mensagens.answer(mrYes);
    EXPECT_FALSE(a->janela->close());
    EXPECT_TRUE(a->janela->isVisible());
    EXPECT_EQ(a->janela->Estado, 20);
    EXPECT_TRUE(a->dm->AvaliacaoAlterada);
    aTelaMostra(a->dm, 6);
    EXPECT_EQ(tudoDoExame(n), antes);
    SqlDireto(folder, QStringLiteral("DROP TRIGGER recusa;"));
    mensagens.answer(mrYes);
    EXPECT_TRUE(a->janela->close());
    todasSao(n, 6);
}

// ---------------------------------------------------------------------------------------------
// Two workstations

// Both open the same evaluation and edit it; the first saves; the second's save is refused with
// a message, writes nothing, and keeps its edits. Whichever place the first changed.
TEST_F(CicloDaAvaliacaoTest, TheSecondWorkstationsSaveNeverOverwritesTheFirsts)
{
    struct Caso
    {
        const char* lugar;
        std::function<void(TpDataModule*)> edita; // what the first workstation changes
    };
    auto campo = [](TDataSet* (*t)(TpDataModule*), const char* nome, QVariant v) {
        return [=](TpDataModule* dm) {
            TDataSet* d = t(dm);
            d->First();
            d->Edit();
            d->FieldByName(QString::fromLatin1(nome))->SetValue(v);
            d->Post();
            dm->AvaliacaoAlterada = true;
        };
    };
    const Caso casos[] = {
        {"everything", [](TpDataModule* dm) { EditaTudo(dm, 10); }},
        {"exam", campo([](TpDataModule* dm) -> TDataSet* { return dm->pTableExames; }, "Responsavel", QStringLiteral("G10"))},
        {"anamnesis", campo([](TpDataModule* dm) -> TDataSet* { return dm->pTableAnamneseEx; }, "Objetivo", QStringLiteral("G10"))},
        {"posture", campo([](TpDataModule* dm) -> TDataSet* { return dm->pTableVisual; }, "Laudo", QByteArray("G10"))},
        {"zones", campo([](TpDataModule* dm) -> TDataSet* { return dm->pTableZonasTrein; }, "FCInf", 10)},
        {"joint angles", campo([](TpDataModule* dm) -> TDataSet* { return dm->pQueryFlex; }, "Medida1", 10)},
        {"photo", [](TpDataModule*) {
             pFrmIntegrado->pImageList = {FotoDaGeracao(10, pFrmIntegrado->pPanelMostraImagem->size())};
             pFrmIntegrado->FotosAlteradas = true;
             pDataModule->AvaliacaoAlterada = true;
         }},
    };
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 1);
    a->janela->pTollbarButtonSalvarClick();
    a->janela->pTollbarButtonFecharClick();
    b = std::make_unique<Estacao>();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lugar);
        a->Abre(n);
        b->Abre(n);
        const QMap<QString, int> inicio = GeracoesGravadas(folder, n);

        a->Usa();
        c.edita(a->dm);
        b->Usa();
        EditaTudo(b->dm, 20);

        a->Usa();
        a->janela->pTollbarButtonSalvarClick();
        const QStringList daPrimeira = tudoDoExame(n);
        ASSERT_NE(GeracoesGravadas(folder, n), inicio);

        segundaERecusada(b.get(), n, daPrimeira);
        aTelaMostra(b->dm, 20);

        // Told to, the second closes and opens the evaluation again: it sees what the first saved
        // and its own next save goes through.
        mensagens.answer(mrNo);
        b->janela->pTollbarButtonFecharClick();
        EXPECT_EQ(tudoDoExame(n), daPrimeira);
        b->Abre(n);
        QMap<QString, int> naTela = GeracoesGravadas(folder, n); // then what the second shows of some places
        naTela[QStringLiteral("Avaliacoes")] = b->dm->pTableExames->FieldByName(QStringLiteral("Responsavel"))->AsString().mid(1).toInt();
        naTela[QStringLiteral("ZonasTrein")] = b->dm->pTableZonasTrein->FieldByName(QStringLiteral("FCInf"))->AsInteger();
        b->dm->pQueryFlex->First();
        naTela[QStringLiteral("ExameFlexibilidade")] = b->dm->pQueryFlex->FieldByName(QStringLiteral("Medida1"))->AsInteger();
        naTela[QStringLiteral("Foto1")] = b->integrado->pImageList.isEmpty() ? 0 : GeracaoDaImagem(b->integrado->pImageList[0]);
        EXPECT_EQ(naTela, GeracoesGravadas(folder, n));
        EditaTudo(b->dm, 30);
        mensagens.clear();
        noLaco([&] { b->janela->pTollbarButtonSalvarClick(); });
        EXPECT_EQ(mensagens.count(), 0);
        todasSao(n, 30);
        b->janela->pTollbarButtonFecharClick();
        a->Usa();
        a->janela->pTollbarButtonFecharClick();
    }
}

// Both workstations add the same row (the first stage, the prescription): the second save is
// refused as changed elsewhere, with the same clear message, and writes nothing.
TEST_F(CicloDaAvaliacaoTest, TheSameRowAddedOnTwoWorkstationsIsRefusedOnTheSecondSave)
{
    const struct
    {
        const char* lugar;
        TTable* (*tabela)(TpDataModule*);
        const char* chave;
    } casos[] = {
        {"stage", [](TpDataModule* dm) { return dm->pTableVO2ResEstagios; }, "NumeroEstagio"},
        {"prescription", [](TpDataModule* dm) { return dm->pTablePrescComp; }, nullptr},
    };
    const int n = salvaUmaNova();
    a->janela->pTollbarButtonFecharClick();
    b = std::make_unique<Estacao>();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lugar);
        SqlDireto(folder, QStringLiteral("DELETE FROM VO2ResEstagios; DELETE FROM PrescricaoComposicao"));
        a->Abre(n);
        b->Abre(n);
        for (Estacao* e : {a.get(), b.get()}) {
            e->Usa();
            TTable* t = c.tabela(e->dm);
            t->Append();
            if (c.chave)
                t->FieldByName(QString::fromLatin1(c.chave))->SetAsInteger(1);
            t->Post();
            e->dm->AvaliacaoAlterada = true;
        }
        a->Usa();
        a->janela->pTollbarButtonSalvarClick();
        const QStringList daPrimeira = tudoDoExame(n);
        segundaERecusada(b.get(), n, daPrimeira);
        mensagens.answer(mrNo);
        b->janela->pTollbarButtonFecharClick();
        a->Usa();
        a->janela->pTollbarButtonFecharClick();
    }
}

// What another workstation saved is what an evaluation opens with, and a save over it goes through.
TEST_F(CicloDaAvaliacaoTest, AnEvaluationOpensAsAnotherWorkstationLastSavedIt)
{
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 1);
    a->janela->pTollbarButtonSalvarClick();
    a->janela->pTollbarButtonFecharClick();
    b = std::make_unique<Estacao>();
    b->Abre(n);
    EditaTudo(b->dm, 40);
    b->janela->pTollbarButtonSalvarClick();
    b->janela->pTollbarButtonFecharClick();

    a->Abre(n);
    aTelaMostra(a->dm, 40);
    ASSERT_EQ(a->integrado->pImageList.size(), 1);
    EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), 40);
    EditaTudo(a->dm, 41);
    mensagens.clear();
    noLaco([&] { a->janela->pTollbarButtonSalvarClick(); });
    EXPECT_EQ(mensagens.count(), 0);
    todasSao(n, 41);
}

// ---------------------------------------------------------------------------------------------
// Photos

QByteArray Jpeg(const QImage& imagem, const char* comentario)
{
    QImage com = imagem;
    com.setText(QStringLiteral("Description"), QString::fromLatin1(comentario)); // bytes of its own
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    com.save(&buffer, "JPEG", 95);
    return bytes;
}

TEST_F(CicloDaAvaliacaoTest, UntouchedPhotosAreStoredBackByteForByte)
{
    const int n = salvaUmaNova();
    a->janela->pTollbarButtonFecharClick();
    const QSize painel = a->integrado->pPanelMostraImagem->size();
    // One photo larger than the panel, one of its size.
    const QByteArray foto1 = Jpeg(FotoDaGeracao(1, painel * 2), "grande");
    const QByteArray foto2 = Jpeg(FotoDaGeracao(2, painel), "do painel");
    SqlDireto(folder, QStringLiteral("UPDATE PostKelvanu SET Foto1 = X'%1', Foto2 = X'%2' WHERE NumeroExame = %3")
                          .arg(QString::fromLatin1(foto1.toHex()), QString::fromLatin1(foto2.toHex()))
                          .arg(n));
    a->Abre(n);
    EXPECT_EQ(mensagens.count(), 0);
    ASSERT_EQ(a->integrado->pImageList.size(), 2);
    EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), 1);
    EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[1]), 2);
    for (const QImage& i : a->integrado->pImageList)
        EXPECT_EQ(i.size(), painel);
    EXPECT_FALSE(a->integrado->pImage1->pixmap().isNull());
    EXPECT_FALSE(a->integrado->pImage2->pixmap().isNull());
    EXPECT_TRUE(a->integrado->pImage3->pixmap().isNull());
    EXPECT_TRUE(a->integrado->pImage4->pixmap().isNull());

    // A third photo is taken: the first two stay as they were stored.
    a->integrado->pImageList << FotoDaGeracao(3, painel);
    a->integrado->FotosAlteradas = true;
    a->dm->AvaliacaoAlterada = true;
    a->janela->pTollbarButtonSalvarClick();
    const QStringList fotos = RegistrosDiretos(folder, QStringLiteral("SELECT Foto1, Foto2, Foto3, Foto4 FROM PostKelvanu WHERE NumeroExame = %1").arg(n)).value(0);
    ASSERT_EQ(fotos.size(), 4);
    EXPECT_EQ(fotos[0], QString::fromLatin1(foto1.toHex()));
    EXPECT_EQ(fotos[1], QString::fromLatin1(foto2.toHex()));
    EXPECT_EQ(GeracaoDaFoto(QByteArray::fromHex(fotos[2].toLatin1())), 3);
    EXPECT_EQ(fotos[3], QStringLiteral("NULL"));

    // The first is deleted: the others move up, still as stored.
    a->integrado->pImageList.removeFirst();
    a->integrado->FotosAlteradas = true;
    a->dm->AvaliacaoAlterada = true;
    const QString terceira = fotos[2];
    a->janela->pTollbarButtonSalvarClick();
    EXPECT_EQ(RegistrosDiretos(folder, QStringLiteral("SELECT Foto1, Foto2, Foto3, Foto4 FROM PostKelvanu WHERE NumeroExame = %1").arg(n)).value(0),
              (QStringList{QString::fromLatin1(foto2.toHex()), terceira, QStringLiteral("NULL"), QStringLiteral("NULL")}));
    EXPECT_EQ(mensagens.count(), 0);
}

// After a save that changed the photos the posture form shows them as stored, JPEG losses
// and all, not as they were taken: what the user sees is what the report and the next
// workstation get.
TEST_F(CicloDaAvaliacaoTest, PhotosChangedBySaveAreShownAsStored)
{
    const int n = salvaUmaNova();
    const QSize painel = a->integrado->pPanelMostraImagem->size();
    // Columns of pure red and blue, one pixel wide: JPEG blends their colours.
    QImage tirada(painel, QImage::Format_RGB32);
    for (int x = 0; x < painel.width(); ++x)
        for (int y = 0; y < painel.height(); ++y)
            tirada.setPixel(x, y, x % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    a->integrado->pImageList = {tirada};
    a->integrado->pImage1->setPixmap(QPixmap::fromImage(tirada));
    a->integrado->FotosAlteradas = true;
    a->dm->AvaliacaoAlterada = true;
    a->janela->pTollbarButtonSalvarClick();
    ASSERT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();

    QImage gravada;
    ASSERT_TRUE(gravada.loadFromData(QByteArray::fromHex(valor(QStringLiteral("SELECT hex(Foto1) FROM PostKelvanu WHERE NumeroExame = %1").arg(n)).toLatin1()), "JPEG"));
    gravada = gravada.convertToFormat(QImage::Format_RGB32);
    // The mean difference of two pictures of one size, per colour channel.
    const auto diferenca = [](const QImage& p, const QImage& q) {
        if (p.size() != q.size())
            return 255.0;
        const QImage a = p.convertToFormat(QImage::Format_RGB32), b = q.convertToFormat(QImage::Format_RGB32);
        double soma = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
                soma += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
            }
        return soma / (3.0 * a.width() * a.height());
    };
    ASSERT_GT(diferenca(tirada, gravada), 30.0) << "the photo survives JPEG: the test shows nothing";
    ASSERT_EQ(a->integrado->pImageList.size(), 1);
    EXPECT_LT(diferenca(a->integrado->pImageList[0], gravada), 2.0);
    EXPECT_LT(diferenca(a->integrado->pImage1->pixmap().toImage(), gravada), 2.0);
    EXPECT_FALSE(a->integrado->FotosAlteradas);
}

// A photo that cannot be stored stops the save with a message: nothing is written and the
// photos stay as they were on screen.
TEST_F(CicloDaAvaliacaoTest, APhotoThatCannotBeStoredStopsTheSave)
{
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 1);
    a->janela->pTollbarButtonSalvarClick();
    EditaTudo(a->dm, 2);
    a->integrado->pImageList << QImage(); // a capture that gave nothing
    const QStringList antes = tudoDoExame(n);
    mensagens.clear();
    noLaco([&] { a->janela->pTollbarButtonSalvarClick(); });
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("A foto 2 não pôde ser gravada."))) << mensagens.last().text.toStdString();
    EXPECT_EQ(tudoDoExame(n), antes);
    EXPECT_EQ(a->dm->pTableVisual->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(a->integrado->pImageList.size(), 2);
    EXPECT_TRUE(a->integrado->FotosAlteradas);
    EXPECT_TRUE(a->dm->AvaliacaoAlterada);

    a->integrado->pImageList.removeLast();
    noLaco([&] { a->janela->pTollbarButtonSalvarClick(); });
    todasSao(n, 2);
}

// A four-colour JPEG, as photo programs write them (inverted CMYK: a stored byte is 255 less the
// ink): each colour is its own ink byte; no black.
QByteArray JpegCmyk(const QImage& imagem)
{
    return JpegDeTeste(JCS_CMYK, 4, imagem.width(), imagem.height(), 95, [&](int x, int y, unsigned char* p) {
        const QRgb c = imagem.pixel(x, y);
        p[0] = (unsigned char)qRed(c);
        p[1] = (unsigned char)qGreen(c);
        p[2] = (unsigned char)qBlue(c);
        p[3] = 255;
    });
}

// Grey, colour and four-colour photos all load, with the colours any JPEG reader gives them.
TEST_F(CicloDaAvaliacaoTest, PhotosOfEveryColourKindLoad)
{
    const int n = salvaUmaNova();
    a->janela->pTollbarButtonFecharClick();
    const QSize painel = a->integrado->pPanelMostraImagem->size();
    QImage colorida(painel, QImage::Format_RGB32);
    for (int y = 0; y < painel.height(); ++y)
        for (int x = 0; x < painel.width(); ++x)
            colorida.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QByteArray fotos[] = {Jpeg(colorida.convertToFormat(QImage::Format_Grayscale8), "cinza"), Jpeg(colorida, "cor"),
                                JpegCmyk(colorida)};
    SqlDireto(folder, QStringLiteral("UPDATE PostKelvanu SET Foto1 = X'%1', Foto2 = X'%2', Foto3 = X'%3' WHERE NumeroExame = %4")
                          .arg(QString::fromLatin1(fotos[0].toHex()), QString::fromLatin1(fotos[1].toHex()),
                               QString::fromLatin1(fotos[2].toHex()))
                          .arg(n));
    a->Abre(n);
    EXPECT_EQ(mensagens.count(), 0);
    ASSERT_EQ(a->integrado->pImageList.size(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QImage esperada = QImage::fromData(fotos[k], "JPEG").convertToFormat(QImage::Format_RGB32);
        const QImage lida = a->integrado->pImageList[k].convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(lida.size(), esperada.size());
        int diferenca = 0;
        for (int y = 0; y < lida.height(); ++y)
            for (int x = 0; x < lida.width(); ++x) {
                const QRgb p = lida.pixel(x, y), q = esperada.pixel(x, y);
                diferenca = std::max({diferenca, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            }
        EXPECT_LE(diferenca, 1);
    }
    // The colour photo is the colours it was taken with, give or take the JPEG's loss.
    const QRgb meio = a->integrado->pImageList[2].pixel(100, 50);
    EXPECT_NEAR(qRed(meio), 100, 12);
    EXPECT_NEAR(qGreen(meio), 50, 12);
    EXPECT_NEAR(qBlue(meio), 150, 12);
}

// A photo whose stored bytes are not a whole picture is left out with one message; the others
// load, and the stored bytes stay as they are until the photos are changed.
TEST_F(CicloDaAvaliacaoTest, ADamagedPhotoIsSkippedWithAMessage)
{
    const int n = salvaUmaNova();
    a->janela->pTollbarButtonFecharClick();
    const QSize painel = a->integrado->pPanelMostraImagem->size();
    const QByteArray boa = Jpeg(FotoDaGeracao(5, painel), "boa");
    const QByteArray inteira = Jpeg(FotoDaGeracao(6, painel), "cortada");
    const struct
    {
        const char* caso;
        QByteArray bytes;
    } danificadas[] = {
        {"not a picture", QByteArray("isto não é uma foto")},
        {"cut short", inteira.left(inteira.size() / 2)},
        {"a header only", inteira.left(200)},
    };
    for (const auto& d : danificadas) {
        SCOPED_TRACE(d.caso);
        SqlDireto(folder, QStringLiteral("UPDATE PostKelvanu SET Foto1 = X'%1', Foto2 = X'%2' WHERE NumeroExame = %3")
                              .arg(QString::fromLatin1(d.bytes.toHex()), QString::fromLatin1(boa.toHex()))
                              .arg(n));
        mensagens.clear();
        a->Abre(n);
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
        EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("1"))) << mensagens.last().text.toStdString();
        ASSERT_EQ(a->integrado->pImageList.size(), 1);
        EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), 5);
        EXPECT_FALSE(a->integrado->FotosAlteradas);

        // Saved with other changes: the damaged bytes are not touched.
        EditaTudoMenosFotos(a->dm, 8);
        a->janela->pTollbarButtonSalvarClick();
        EXPECT_EQ(valor(QStringLiteral("SELECT hex(Foto1) FROM PostKelvanu WHERE NumeroExame = %1").arg(n)),
                  QString::fromLatin1(d.bytes.toHex().toUpper()));
        a->janela->pTollbarButtonFecharClick();
    }
}

// ---------------------------------------------------------------------------------------------
// A save killed halfway

// Another workstation saves the evaluation over and over, each save with a new generation
// number everywhere, and is killed (SIGKILL) at a random moment, fifty times. Each time the file
// holds one generation in every part of the evaluation: the last one it reported saved, or the
// one it was saving when it finished its commit but not yet its report.
TEST_F(CicloDaAvaliacaoTest, ASaveKilledAtAnyMomentLeavesTheLastSavedEvaluationWhole)
{
    constexpr int kTentativas = 50;
    const int n = salvaUmaNova();
    EditaTudo(a->dm, 1);
    a->janela->pTollbarButtonSalvarClick();
    a->janela->pTollbarButtonFecharClick(); // this workstation stays, idle, as a third would

    const unsigned semente = std::random_device{}();
    std::mt19937 sorteio(semente);
    std::uniform_int_distribution<int> espera(0, 120000); // microseconds after the worker is ready
    SCOPED_TRACE(testing::Message() << "seed " << semente);
    int gravada = 1;
    int noMeio = 0; // kills that found a save's journal on disk
    const QString diario = QDir(folder).filePath(TDatabase::DatabaseFileName() + QStringLiteral("-journal"));
    for (int t = 0; t < kTentativas; ++t) {
        SCOPED_TRACE(testing::Message() << "kill " << t + 1);
        QProcess w;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config-worker"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        w.setProcessEnvironment(env);
        w.start(QStringLiteral(KELVANO_CICLO_WORKER), {folder, QString::number(n), QString::number(gravada + 1)});
        ASSERT_TRUE(w.waitForStarted(30000));
        while (!w.canReadLine())
            ASSERT_TRUE(w.waitForReadyRead(60000)) << w.readAllStandardError().toStdString();
        ASSERT_EQ(w.readLine().trimmed(), QByteArray("ready")) << w.readAllStandardError().toStdString();
        QThread::usleep(unsigned(espera(sorteio)));
        ::kill(pid_t(w.processId()), SIGKILL);
        ASSERT_TRUE(w.waitForFinished(30000));
        ASSERT_EQ(w.exitStatus(), QProcess::CrashExit) << "the worker ended by itself: " << w.readAllStandardError().toStdString();
        int relatada = gravada;
        for (const QByteArray& l : w.readAllStandardOutput().split('\n'))
            if (l.startsWith("saved "))
                relatada = l.mid(6).toInt();
        if (QFileInfo::exists(diario))
            ++noMeio;

        // Read as any other workstation reads it next: what was left half done is rolled back.
        EXPECT_EQ(valor(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        const QMap<QString, int> gravadas = GeracoesGravadas(folder, n);
        ASSERT_EQ(gravadas.size(), 15);
        const int g = gravadas.value(QStringLiteral("Avaliacoes"));
        const QStringList fora = ForaDaGeracao(gravadas, g);
        EXPECT_TRUE(fora.isEmpty()) << "generation " << g << " beside " << fora.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(g == relatada || g == relatada + 1) << "stored " << g << ", last reported " << relatada;
        gravada = g;
    }
    std::cerr << "kills inside a save's transaction: " << noMeio << " of " << kTentativas << "\n";
    // The program opens what was left, every part of it the last generation.
    a->Abre(n);
    aTelaMostra(a->dm, gravada);
    ASSERT_EQ(a->integrado->pImageList.size(), 1);
    EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), gravada);
}

// ---------------------------------------------------------------------------------------------
// Closing: the question, and the backup reminder

enum class Desfecho { Grava, Descarta, Mantem };

struct CasoDeFechar
{
    int estado;
    bool alterada;  // the evaluation's changed flag when closing
    int resposta;   // to the save question; 0: no question expected
    Desfecho desfecho;
};

// Opens an evaluation in the given state, edited to generation g; returns its number and the
// evaluation as stored before the close.
int preparaParaFechar(Estacao& a, int estado, bool alterada, int g)
{
    const int n = a.Nova();
    CompletaAvaliacao(a.dm);
    if (estado == 20)
        a.janela->pTollbarButtonSalvarClick();
    EditaTudo(a.dm, g);
    a.dm->AvaliacaoAlterada = alterada;
    return n;
}

class FecharTest : public CicloDaAvaliacaoTest
{
protected:
    // The outcome of a close, as the file and the window show it.
    void confere(const CasoDeFechar& c, int n, const QStringList& antes, int g)
    {
        const bool aberta = c.desfecho == Desfecho::Mantem;
        EXPECT_EQ(a->janela->Estado, aberta ? c.estado : 0);
        switch (c.desfecho) {
        case Desfecho::Grava:
            todasSao(n, g);
            break;
        case Desfecho::Descarta:
            EXPECT_EQ(tudoDoExame(n), c.estado == 10 ? QStringList() : antes);
            break;
        case Desfecho::Mantem:
            EXPECT_EQ(tudoDoExame(n), antes);
            EXPECT_EQ(a->dm->AvaliacaoAlterada, c.alterada);
            aTelaMostra(a->dm, g);
            ASSERT_EQ(a->integrado->pImageList.size(), 1);
            EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), g);
            EXPECT_FALSE(a->integrado->pImage1->pixmap().isNull());
            EXPECT_TRUE(a->dm->pQueryFlex->Active());
            EXPECT_TRUE(a->dm->pQueryFlex->UpdatesPending());
            EXPECT_EQ(a->dm->pTableExames->CachedUpdates(), c.estado == 20);
            break;
        }
        if (!aberta) {
            EXPECT_FALSE(a->dm->pTableExames->CachedUpdates());
            EXPECT_FALSE(a->dm->pTableZonasTrein->CachedUpdates());
            EXPECT_FALSE(a->dm->pQueryFlex->Active());
            EXPECT_TRUE(a->integrado->pImageList.isEmpty());
        }
    }
    // Answers the save question, after checking it is the one for the state.
    void respondePergunta(int estado, int resposta)
    {
        mensagens.answer([=](const MessageRecord& r) {
            EXPECT_EQ(r.dialogName, QStringLiteral("pFrmMsgOnLine"));
            const auto* texto = r.dialog ? r.dialog->findChild<QLabel*>(QStringLiteral("pLabelMensagem")) : nullptr;
            EXPECT_NE(texto, nullptr);
            if (texto) {
                EXPECT_EQ(texto->text(), estado == 10 ? QStringLiteral("A avaliação ainda não foi salva!\n\nDeseja salvá-la?")
                                                      : QStringLiteral("A avaliação atual foi alterada e não foi salva!\n\nDeseja salvar as alterações?"));
            }
            return resposta;
        });
    }
};

TEST_F(FecharTest, TheCloseCommandAsksWhenChangedAndDoesWhatTheAnswerSays)
{
    const CasoDeFechar casos[] = {
        {10, true, mrYes, Desfecho::Grava},  {10, true, mrNo, Desfecho::Descarta},  {10, true, mrCancel, Desfecho::Mantem},
        {20, true, mrYes, Desfecho::Grava},  {20, true, mrNo, Desfecho::Descarta},  {20, true, mrCancel, Desfecho::Mantem},
        {10, false, 0, Desfecho::Grava}, // a new evaluation keeps its rows as written
        {20, false, 0, Desfecho::Descarta},
    };
    int g = 10;
    for (const CasoDeFechar& c : casos) {
        SCOPED_TRACE(testing::Message() << "state " << c.estado << (c.alterada ? " changed" : "") << ", answer " << c.resposta);
        const int n = preparaParaFechar(*a, c.estado, c.alterada, ++g);
        const QStringList antes = tudoDoExame(n);
        mensagens.clear();
        if (c.resposta)
            respondePergunta(c.estado, c.resposta);
        a->janela->pTollbarButtonFecharClick();
        EXPECT_EQ(mensagens.count(), c.resposta ? 1 : 0);
        if (c.estado == 10 && !c.alterada) {
            // Closed unasked: the rows written so far stay; the photos and angles were never saved.
            EXPECT_EQ(tudoDoExame(n), antes);
            EXPECT_EQ(a->janela->Estado, 0);
        } else {
            confere(c, n, antes, g);
        }
        if (a->janela->Estado != 0) {
            mensagens.answer(mrNo);
            a->janela->pTollbarButtonFecharClick();
        }
    }
}

TEST_F(FecharTest, ClosingTheWindowSettlesTheEvaluationFirst)
{
    const struct
    {
        CasoDeFechar caso;
        bool gravado; // the new exam saved once before (state 10 only)
        bool fecha;
    } casos[] = {
        {{10, true, mrYes, Desfecho::Grava}, false, true},
        {{10, false, mrYes, Desfecho::Grava}, false, true}, // never saved: asked whatever the flag says
        {{10, true, mrNo, Desfecho::Descarta}, false, true},
        {{10, true, mrCancel, Desfecho::Mantem}, false, false},
        {{20, true, mrYes, Desfecho::Grava}, true, true},
        {{20, true, mrNo, Desfecho::Descarta}, true, true},
        {{20, true, mrCancel, Desfecho::Mantem}, true, false},
        {{20, false, 0, Desfecho::Descarta}, true, true},
    };
    int g = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "state " << c.caso.estado << (c.caso.alterada ? " changed" : "") << ", answer " << c.caso.resposta);
        a.reset();
        a = std::make_unique<Estacao>();
        const int n = preparaParaFechar(*a, c.caso.estado, c.caso.alterada, ++g);
        a->dm->ExameGravado = c.gravado;
        const QStringList antes = tudoDoExame(n);
        mensagens.clear();
        if (c.caso.resposta)
            respondePergunta(c.caso.estado, c.caso.resposta);
        EXPECT_EQ(a->janela->close(), c.fecha);
        EXPECT_EQ(a->janela->isVisible(), !c.fecha);
        EXPECT_EQ(mensagens.count(), c.caso.resposta ? 1 : 0);
        if (c.fecha) {
            // The window is gone; the file tells.
            if (c.caso.desfecho == Desfecho::Grava)
                todasSao(n, g);
            else
                EXPECT_EQ(tudoDoExame(n), c.caso.estado == 10 ? QStringList() : antes);
        } else {
            confere(c.caso, n, antes, g);
        }
    }
}

TEST_F(FecharTest, ClosingTheWindowWithNothingOpenAsksNothing)
{
    EXPECT_TRUE(a->janela->close());
    EXPECT_EQ(mensagens.count(), 0);
}

// The reminder: on every close request while the last backup is before today, with the whole
// days since it; Yes starts the backup program from the programs' folder.
TEST_F(FecharTest, TheBackupReminderCountsTheDaysSinceTheLastBackup)
{
    const QString programas = dir.path() + QStringLiteral("/programas");
    QDir().mkpath(programas);
    const QString marca = dir.path() + QStringLiteral("/backup-iniciado");
    {
        QFile backup(programas + QStringLiteral("/backup"));
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
        backup.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marca).toUtf8());
        backup.setPermissions(backup.permissions() | QFileDevice::ExeOwner);
    }
    TpFrmMensagemErro::SetPastaDosProgramas(programas);
    const QDate hoje = QDate::currentDate();
    const double zero = double(QDate(1899, 12, 30).daysTo(hoje)); // today, as a date number
    const struct
    {
        double ultimo;
        int dias; // 0: no reminder
    } casos[] = {{zero, 0}, {zero + 0.75, 0}, {zero + 3, 0}, {zero - 1, 1}, {zero - 1 + 0.9, 1}, {zero - 10, 10}, {0, int(zero)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ultimo);
        a->cfg->DataUltimoBackup = c.ultimo;
        mensagens.clear();
        if (c.dias)
            mensagens.answer(mrNo);
        a->janela->VerificaBackup();
        ASSERT_EQ(mensagens.count(), c.dias ? 1 : 0);
        if (c.dias) {
            const MessageRecord& r = mensagens.last();
            EXPECT_EQ(r.text, QStringLiteral("O Backup não é feito a %1 dia(s), e recomendado o backup diário de seus dados. \nDeseja fazer agora ?")
                                  .arg(c.dias));
            EXPECT_EQ(r.caption, QStringLiteral("Atenção"));
            EXPECT_EQ(r.flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(marca));
    ASSERT_EQ(mensagens.pendingAnswers(), 0);

    // On every close request, a cancelled one too; Yes starts the program.
    a->cfg->DataUltimoBackup = zero - 2;
    a->Nova();
    mensagens.clear();
    mensagens.answer(mrCancel); // keep the evaluation
    mensagens.answer(mrNo);     // no backup now
    EXPECT_FALSE(a->janela->close());
    ASSERT_EQ(mensagens.count(), 2);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("O Backup não é feito a 2 dia(s)")));
    mensagens.answer(mrNo);  // discard the new evaluation
    mensagens.answer(mrYes); // back up now
    EXPECT_TRUE(a->janela->close());
    EXPECT_EQ(mensagens.count(), 4);
    for (int i = 0; i < 100 && !QFileInfo::exists(marca); ++i)
        QTest::qWait(50);
    EXPECT_TRUE(QFileInfo::exists(marca));
}

} // namespace
