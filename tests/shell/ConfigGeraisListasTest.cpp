// The settings dialog's lists: the chosen perimeters (kept in order, given back on Cancel), the
// joints (kept in order, a joint that stored evaluations measured kept), the joints' pictures and
// their norms in the classification grid, driven by the components' names over a real database.
#include "ArquivosHostis.h"
#include "ConfigGeraisFixture.h"
#include "SalvaNoDisco.h"

#include "DBGridZAV.h"
#include "GridClassificacao.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>

#include <thread>

namespace {

class ConfigGeraisListasTest : public ConfigGeraisFixture
{
protected:
    void SetUp() override
    {
        ConfigGeraisFixture::SetUp();
        // Lists of our own in place of the installed ones: perimeters P1 .. P5 and joints J1 .. J5.
        QString s = QStringLiteral("DELETE FROM ConfiguraPerimetros; DELETE FROM Articulacoes;");
        for (int i = 1; i <= 5; ++i) {
            s += QStringLiteral("INSERT INTO ConfiguraPerimetros (Nome, Ordem, OrdemAux, Codigo) VALUES ('P%1', %1, %2, 'c%1');")
                     .arg(i)
                     .arg(i == 3 ? 7 : 0);
            s += QStringLiteral("INSERT INTO Articulacoes (Codigo, Sequencia, Nome, Ordem, OrdemAux, Tipo, Ativa, IntervaloMasc) "
                                "VALUES ('lFLEX%1l', %1, 'J%1', %1, 0, 1, 1, CAST('%2' AS BLOB));")
                     .arg(i)
                     .arg(kIntervalos);
        }
        SqlDireto(folder, s);
        for (TTable* t : {pDataModule->pTableConfigPerimetros})
            t->Refresh();
    }

    // Names in list order; every position must be its row's number.
    QStringList ordem(const QString& tabela)
    {
        QStringList nomes;
        int esperado = 1;
        for (const QString& linha : linhas(QStringLiteral("SELECT Nome, Ordem FROM %1 ORDER BY Ordem").arg(tabela))) {
            const QStringList c = linha.split(QLatin1Char('|'));
            EXPECT_EQ(c.value(1).toInt(), esperado) << linha.toStdString();
            ++esperado;
            nomes << c.value(0);
        }
        return nomes;
    }
    static QStringList nomes(const char* prefixo, std::initializer_list<int> numeros)
    {
        QStringList r;
        for (int n : numeros)
            r << QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(n);
        return r;
    }
    // Marks rows (1-based) of a grid and makes one of them current.
    void marca(const char* grade, std::initializer_list<int> linhasMarcadas, int atual)
    {
        auto* g = achar<TDBGridZAV>(grade);
        g->setCurrentIndex(g->model()->index(atual - 1, 0));
        QItemSelectionModel* s = g->selectionModel();
        s->clearSelection();
        for (int l : linhasMarcadas)
            s->select(g->model()->index(l - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QList<int> marcadas(const char* grade)
    {
        QList<int> r;
        for (const QModelIndex& i : achar<TDBGridZAV>(grade)->selectionModel()->selectedRows())
            r << i.row() + 1;
        std::sort(r.begin(), r.end());
        return r;
    }
    void pagina(const char* nome)
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        achar<QTabWidget>("pPageControlConfig")->setCurrentWidget(achar(nome));
    }

    // Six interval slots of ten characters: "< 10", "10 - 20", "21 - 30" and three empty ones.
    static inline const QString kIntervalos = QStringLiteral("< 10").leftJustified(10) + QStringLiteral("10 - 20").leftJustified(10) +
        QStringLiteral("21 - 30").leftJustified(10) + QString(30, QLatin1Char(' '));
};

// The perimeter list: moves, deletions and additions keep the positions 1 to n; Cancel gives back
// exactly the rows of the moment the dialog was shown, order numbers and codes included.
TEST_F(ConfigGeraisListasTest, PerimetersKeepTheirPositionsAndCancelGivesTheListBack)
{
    const QStringList comoEstava = linhas(QStringLiteral("SELECT Nome, Ordem, OrdemAux, Codigo FROM ConfiguraPerimetros ORDER BY Nome"));
    MessageRecorder m;
    abre();
    pagina("TabSheet7");
    const struct
    {
        const char* caso;
        std::initializer_list<int> marcadas;
        int atual;
        const char* botao;
        QStringList depois;
        QList<int> marcadasDepois;
    } casos[] = {
        {"rows 2 and 4 one place up from row 4", {2, 4}, 4, "pBotaoMoverParaCimaPerimetria", nomes("P", {1, 2, 4, 3, 5}), {2, 3}},
        {"the first row up", {1}, 1, "pBotaoMoverParaCimaPerimetria", nomes("P", {1, 2, 4, 3, 5}), {1}},
        {"the last row down", {5}, 5, "pBotaoMoverParaBaixoPerimetria", nomes("P", {1, 2, 4, 3, 5}), {5}},
        {"row 1 down", {1}, 1, "pBotaoMoverParaBaixoPerimetria", nomes("P", {2, 1, 4, 3, 5}), {2}},
        {"rows 2 and 3 deleted", {2, 3}, 2, "pBotaoExcluirPerimetros", nomes("P", {2, 3, 5}), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        marca("pDBGridPerimetros", c.marcadas, c.atual);
        clica(c.botao);
        EXPECT_EQ(ordem(QStringLiteral("ConfiguraPerimetros")), c.depois);
        EXPECT_EQ(marcadas("pDBGridPerimetros"), c.marcadasDepois);
    }
    // The group being worked in shows it in its caption.
    auto* grupo = achar<QGroupBox>("pGroupBoxPerimetrosSelecionados");
    achar<QWidget>("pDBGridPerimetros")->setFocus();
    EXPECT_TRUE(grupo->styleSheet().contains(QStringLiteral("bold")));
    EXPECT_FALSE(achar<QWidget>("pDBGridPerimetros")->font().bold()) << "the caption only";
    achar<QWidget>("pDBGridVariaveis")->setFocus();
    EXPECT_TRUE(grupo->styleSheet().isEmpty());
    EXPECT_TRUE(achar<QGroupBox>("pGroupBoxPerimetrosDisponiveis")->styleSheet().contains(QStringLiteral("bold")));
    // An available perimeter lands at the end; the same one again is refused by name.
    auto* disponiveis = achar<TDBGridZAV>("pDBGridVariaveis");
    ASSERT_GT(disponiveis->model()->rowCount(), 0);
    const QString nome = disponiveis->model()->index(0, 0).data().toString();
    marca("pDBGridVariaveis", {1}, 1);
    clica("pBotaoAdicionarPerimetros");
    EXPECT_EQ(ordem(QStringLiteral("ConfiguraPerimetros")), nomes("P", {2, 3, 5}) << nome);
    EXPECT_TRUE(m.records().isEmpty());
    clica("pBotaoAdicionarPerimetros");
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.last().text, QStringLiteral("O perimetro '%1' já foi incluído!").arg(nome));
    EXPECT_EQ(m.last().caption, QStringLiteral("Kelvano"));
    EXPECT_EQ(ordem(QStringLiteral("ConfiguraPerimetros")).size(), 4);

    cancela();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Nome, Ordem, OrdemAux, Codigo FROM ConfiguraPerimetros ORDER BY Nome")), comoEstava);
    EXPECT_FALSE(pDataModule->ConfigPerimetrosAlterada);
}

// Cancel waits for another workstation that is writing, then writes the list back whole; when
// the store refuses part of it, the list stays as it was before Cancel, never half written.
TEST_F(ConfigGeraisListasTest, CancelWritesThePerimeterListBackInOneStep)
{
    const QStringList comoEstava = linhas(QStringLiteral("SELECT Nome, Ordem, OrdemAux, Codigo FROM ConfiguraPerimetros ORDER BY Nome"));
    {
        MessageRecorder m;
        abre();
        pagina("TabSheet7");
        marca("pDBGridPerimetros", {1, 2}, 1);
        clica("pBotaoExcluirPerimetros");
        TravaDireta outra(folder, "BEGIN IMMEDIATE");
        std::thread solta([&] {
            QThread::msleep(300);
            outra.Solta();
        });
        cancela();
        solta.join();
        EXPECT_EQ(linhas(QStringLiteral("SELECT Nome, Ordem, OrdemAux, Codigo FROM ConfiguraPerimetros ORDER BY Nome")), comoEstava);
        EXPECT_TRUE(m.records().isEmpty());
    }

    MessageRecorder m;
    abre();
    pagina("TabSheet7");
    marca("pDBGridPerimetros", {4, 5}, 4);
    clica("pBotaoExcluirPerimetros");
    const QStringList antesDoCancel = linhas(QStringLiteral("SELECT Nome, Ordem, OrdemAux, Codigo FROM ConfiguraPerimetros ORDER BY Nome"));
    ASSERT_EQ(antesDoCancel.size(), 3);
    // The store refuses P5 (a damaged page, a full disk: any failure half way).
    SqlDireto(folder, QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON ConfiguraPerimetros WHEN NEW.Nome = 'P5' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    cancela();
    EXPECT_FALSE(aberto());
    EXPECT_EQ(linhas(QStringLiteral("SELECT Nome, Ordem, OrdemAux, Codigo FROM ConfiguraPerimetros ORDER BY Nome")), antesDoCancel);
    ASSERT_GE(m.count(), 1) << "the failure is reported";
    EXPECT_EQ(m.last().dialogName, QStringLiteral("pFrmMensagemErro"));
}

// The joints: an insertion, a deletion and the moves keep the positions 1 to n.
TEST_F(ConfigGeraisListasTest, JointsKeepTheirPositions)
{
    MessageRecorder m;
    abre();
    pagina("TabSheet10");
    TTable* a = pDataModule->pTableArticulacoes;
    // Inserted at the position of row 3.
    marca("pDBGridArticulacoes", {}, 3);
    clica("pBotaoAdicionarArticulacao");
    ASSERT_EQ(a->State(), TDataSetState::dsEdit);
    EXPECT_EQ(a->FieldByName(QStringLiteral("Ordem"))->AsInteger(), 3);
    a->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("N"));
    // Moving posts the new joint first.
    marca("pDBGridArticulacoes", {3}, 3);
    clica("Button9");
    EXPECT_EQ(ordem(QStringLiteral("Articulacoes")), (QStringList{"J1", "J2", "J3", "N", "J4", "J5"}));
    marca("pDBGridArticulacoes", {1, 2}, 2);
    clica("Button9");
    EXPECT_EQ(ordem(QStringLiteral("Articulacoes")), (QStringList{"J3", "J1", "J2", "N", "J4", "J5"}));
    marca("pDBGridArticulacoes", {6}, 6);
    clica("Button8");
    EXPECT_EQ(ordem(QStringLiteral("Articulacoes")), (QStringList{"J3", "J1", "J2", "N", "J5", "J4"}));
    // At the last row the user is asked where the new joint goes: Yes, at the end.
    m.answer(mrYes);
    marca("pDBGridArticulacoes", {}, 6);
    clica("pBotaoAdicionarArticulacao");
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.last().caption, QStringLiteral("Acrescentar no final da lista?"));
    EXPECT_EQ(a->FieldByName(QStringLiteral("Ordem"))->AsInteger(), 7);
    a->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("F"));
    // Deleting two joints nobody measured: asked once, then the gap is closed.
    m.answer(mrYes);
    marca("pDBGridArticulacoes", {2, 3}, 2);
    clica("pBotaoExcluirArticulacao");
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.last().text, QStringLiteral("Os exames que utilizam esta articulação serão danificados!\n"
                                            "Tem certeza que deseja excluir a articulação?"));
    EXPECT_EQ(ordem(QStringLiteral("Articulacoes")), (QStringList{"J3", "N", "J5", "J4", "F"}));
    ok();
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Articulacoes WHERE OrdemAux <> 0 AND OrdemAux <> Ordem")),
              QStringList{QStringLiteral("0")});
}

// A joint that stored evaluations measured is not deleted: the user is offered to take it out of
// new evaluations instead; the others marked with it are deleted as asked.
TEST_F(ConfigGeraisListasTest, AJointInUseIsOfferedToBeDeactivatedInsteadOfDeleted)
{
    SqlDireto(folder, QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1) VALUES (7, 'lFLEX2l', 40);"));
    const QString emUso = QStringLiteral("Estas articulações são usadas por avaliações gravadas e não podem ser excluídas:\nJ2\n\nDeseja desativá-las?");
    const struct
    {
        const char* caso;
        int desativa;
        QStringList depois;
        QString ativa;
    } casos[] = {
        {"not deactivated", mrNo, {"J1", "J2", "J4", "J5"}, QStringLiteral("1")},
        {"deactivated", mrYes, {"J1", "J2", "J4", "J5"}, QStringLiteral("0")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SqlDireto(folder, QStringLiteral("UPDATE Articulacoes SET Ativa = 1;"));
        MessageRecorder m({c.desativa, mrYes});
        abre();
        pagina("TabSheet10");
        marca("pDBGridArticulacoes", {2, 3}, 2);
        clica("pBotaoExcluirArticulacao");
        ASSERT_EQ(m.count(), 2);
        EXPECT_EQ(m.records()[0].text, emUso);
        EXPECT_EQ(ordem(QStringLiteral("Articulacoes")), c.depois);
        EXPECT_EQ(linhas(QStringLiteral("SELECT Ativa FROM Articulacoes WHERE Codigo = 'lFLEX2l'")), QStringList{c.ativa});
        EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM ExameFlexibilidade WHERE Codigo = 'lFLEX2l'")), QStringList{"1"});
        cancela();
        // J3 is back for the next case.
        SqlDireto(folder, QStringLiteral("DELETE FROM Articulacoes WHERE Codigo = 'lFLEX3l';"
                                         "UPDATE Articulacoes SET Ordem = Ordem + 1 WHERE Ordem >= 3;"
                                         "INSERT INTO Articulacoes (Codigo, Sequencia, Nome, Ordem, OrdemAux, Tipo, Ativa) "
                                         "VALUES ('lFLEX3l', 3, 'J3', 3, 0, 1, 1);"));
    }
}

// The joint's picture: a JPEG file is taken; a file that is no picture leaves the old one, and so
// does a pipe or a file larger than any picture, with a message.
TEST_F(ConfigGeraisListasTest, AJointPictureThatDoesNotLoadLeavesTheOldOne)
{
    QImage i(20, 10, QImage::Format_RGB32);
    i.fill(Qt::red);
    const QString jpeg = dir.file(QStringLiteral("junta.jpg"));
    ASSERT_TRUE(i.save(jpeg, "JPEG"));
    const QString quebrado = dir.file(QStringLiteral("quebrado.jpg"));
    {
        QFile f(quebrado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xFF\xD8\xFF not a picture"));
    }
    const auto figura = [this] {
        return linhas(QStringLiteral("SELECT length(Imagem) FROM Articulacoes WHERE Codigo = 'lFLEX1l'")).value(0);
    };
    // A pipe is not waited on and a file larger than any picture is not read: the user is told.
    CanalDeTeste canal(dir.file(QStringLiteral("canal.jpg")));
    const QString enorme = dir.file(QStringLiteral("enorme.jpg"));
    EscreveArquivoEsparso(enorme, 100LL * 1024 * 1024 + 1);
    const std::pair<QString, QString> casos[] = {
        {jpeg, {}},
        {quebrado, {}},
        {canal.Caminho(), QStringLiteral("\"%1\" não é um arquivo comum: é uma pasta, um canal ou um dispositivo.").arg(canal.Caminho())},
        {enorme, QStringLiteral("\"%1\" é grande demais: o limite é de 100 MB.").arg(enorme)},
    };
    abre();
    pagina("TabSheet10");
    marca("pDBGridArticulacoes", {}, 1);
    for (const auto& [arquivo, mensagem] : casos) {
        MessageRecorder m;
        m.answer([arquivo](const MessageRecord& r) {
            if (auto* d = qobject_cast<QFileDialog*>(r.dialog))
                d->selectFile(arquivo);
            return int(mrOk);
        });
        clica("Button6");
        if (mensagem.isEmpty()) {
            EXPECT_EQ(m.count(), 1) << "no message, only the file dialog";
        } else {
            ASSERT_EQ(m.count(), 2) << arquivo.toStdString(); // the dialog, the message
            EXPECT_EQ(m.last().text, mensagem);
        }
        EXPECT_EQ(figura(), QString::number(QFileInfo(jpeg).size())) << arquivo.toStdString();
    }
    EXPECT_FALSE(canal.Aberto()) << "a pipe is never opened";
    cancela();
}

// "Salvar" writes the joint's stored picture whole and owner-only, over an older file too; a name
// held by a link, even one that leads nowhere, is refused with the reason, and nothing is written
// where it leads.
TEST_F(ConfigGeraisListasTest, AJointPictureIsSavedOwnerOnlyAndNeverThroughALink)
{
    QImage i(20, 10, QImage::Format_RGB32);
    i.fill(Qt::red);
    const QString jpeg = dir.file(QStringLiteral("junta.jpg"));
    ASSERT_TRUE(i.save(jpeg, "JPEG"));
    const QByteArray bytes = LeArquivo(jpeg);
    abre();
    pagina("TabSheet10");
    marca("pDBGridArticulacoes", {}, 1);
    {
        MessageRecorder m;
        m.answer([jpeg](const MessageRecord& r) {
            if (auto* d = qobject_cast<QFileDialog*>(r.dialog))
                d->selectFile(jpeg);
            return int(mrOk);
        });
        clica("Button6");
        ASSERT_EQ(linhas(QStringLiteral("SELECT length(Imagem) FROM Articulacoes WHERE Codigo = 'lFLEX1l'")).value(0),
                  QString::number(bytes.size()));
    }
    ConfereSalvarNoDisco(dir.path(), bytes,
                         QStringLiteral("\"%1\" é um link simbólico ou não é um arquivo comum: nada foi gravado."),
                         [this] { clica("Button1"); });
    cancela();
}

// The norms: each refused interval tells its own reason; an accepted one is written into its
// ten-character slot of the sex shown, the other slots untouched.
TEST_F(ConfigGeraisListasTest, EachRefusedIntervalSaysWhyAndAnAcceptedOneFillsItsSlot)
{
    const struct
    {
        const char* caso;
        int linha;
        const char* texto;
        QString mensagem;
    } casos[] = {
        {"limits the wrong way round", 4, "40-35", QStringLiteral("Incoerência entre os limites.")},
        {"overlapping the row above", 2, "5-15", QStringLiteral("Incoerência de limites com a célula anterior.")},
        {"overlapping the row below", 2, "12-25", QStringLiteral("Incoerência de limites com a célula posterior.")},
        {"after an empty row", 5, "40-50", QStringLiteral("A célula anterior não pode estar vazia.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MessageRecorder m;
        abre();
        pagina("TabSheet10");
        auto* g = achar<TGridClassificacao>("pGridClassificacao");
        EXPECT_EQ(g->PegarCells(1, 3), QStringLiteral("21 - 30"));
        g->setFocus();
        g->setCurrentCell(c.linha, 1);
        QApplication::processEvents();
        QLineEdit* e = g->Editor();
        ASSERT_TRUE(e);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(c.texto));
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_GE(m.count(), 1);
        EXPECT_EQ(m.records()[0].text, c.mensagem);
        EXPECT_EQ(m.records()[0].caption, QStringLiteral("Atenção!"));
        e->setText(g->PegarCells(1, c.linha));
        cancela();
        form.reset();
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT CAST(IntervaloMasc AS TEXT) FROM Articulacoes WHERE Codigo = 'lFLEX1l'")),
              QStringList{kIntervalos});

    MessageRecorder m;
    abre();
    pagina("TabSheet10");
    auto* g = achar<TGridClassificacao>("pGridClassificacao");
    g->setFocus();
    g->setCurrentCell(4, 1);
    QApplication::processEvents();
    QLineEdit* e = g->Editor();
    ASSERT_TRUE(e);
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("31-40"));
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(m.records().isEmpty());
    // Written at once, whatever closes the dialog.
    cancela();
    QString esperado = kIntervalos;
    esperado.replace(30, 10, QStringLiteral("31 - 40   "));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CAST(IntervaloMasc AS TEXT) FROM Articulacoes WHERE Codigo = 'lFLEX1l'")),
              QStringList{esperado});
    EXPECT_EQ(linhas(QStringLiteral("SELECT length(IntervaloFem) FROM Articulacoes WHERE Codigo = 'lFLEX1l'")), QStringList{QString()});
}

// The list holds 20 perimeters at most: adding three to a list of 19 adds the first and stops.
TEST_F(ConfigGeraisListasTest, TheListStopsAtTwentyPerimeters)
{
    QString s;
    // Three perimeters to choose from, whatever the installation brings.
    for (int i = 1; i <= 3; ++i)
        s += QStringLiteral("INSERT INTO VariaveisG (Codigo, Sequencia, Nome, Tipo) VALUES ('lPER%1l', %2, 'A perímetro %1', 1);").arg(i).arg(900 + i);
    for (int i = 6; i <= 19; ++i)
        s += QStringLiteral("INSERT INTO ConfiguraPerimetros (Nome, Ordem, OrdemAux, Codigo) VALUES ('P%1', %1, 0, 'c%1');").arg(i);
    SqlDireto(folder, s);
    pDataModule->pTableVariaveis->Refresh();
    MessageRecorder m;
    abre();
    pagina("TabSheet7");
    auto* disponiveis = achar<TDBGridZAV>("pDBGridVariaveis");
    ASSERT_GE(disponiveis->model()->rowCount(), 3);
    marca("pDBGridVariaveis", {1, 2, 3}, 1);
    clica("pBotaoAdicionarPerimetros");
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.last().text, QStringLiteral("Limite de 20 perímetros ultrapassado!\nOperação será interrompida."));
    EXPECT_EQ(ordem(QStringLiteral("ConfiguraPerimetros")).size(), 20);
    EXPECT_EQ(marcadas("pDBGridPerimetros"), QList<int>{20});
    cancela();
    EXPECT_EQ(ordem(QStringLiteral("ConfiguraPerimetros")).size(), 19);
}

} // namespace
