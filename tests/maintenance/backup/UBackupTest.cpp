// The backup program's form driven headless by its components' names, over a real database in a
// temporary folder: refusals while the main program runs or another workstation uses the
// database, the name question, an existing archive, the date of the last backup, cancel, and
// restoring through the form.
#include "ArquivoDeBackup.h"
#include "ArquivosHostis.h"
#include "BackupFixture.h"
#include "DataModuleKelvanu.h"
#include "InstanceLock.h"
#include "MessageRecorder.h"
#include "Registry.h"
#include "SqlDireto.h"
#include "TempDir.h"
#include "TravaDaBase.h"
#include "UBackup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QMimeData>
#include <QTreeView>
#include <QFileInfo>
#include <QInputDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

const QString kSucesso = QStringLiteral("Operação concluída com sucesso!");

class UBackupTest : public fixture::Pastas
{
protected:
    void SetUp() override
    {
        fixture::Pastas::SetUp();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), base);
        TpFormBackup::SetTravaDoPrograma(dir.file(QStringLiteral("lck.dat")));
        TRegistry reg;
        if (reg.OpenKey(QStringLiteral("Geral"), true))
            reg.DeleteValue(QStringLiteral("Data Ultimo Backup"));
        form = std::make_unique<TpFormBackup>();
        form->show();
        form->SelecionaPastaCriar(destino);
    }
    void TearDown() override
    {
        form.reset();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
        TpFormBackup::SetTravaDoPrograma(QString());
    }

    template<typename T> T* achar(const char* nome)
    {
        T* w = form->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clica(const char* botao) { QTest::mouseClick(achar<QPushButton>(botao), Qt::LeftButton); }

    // Answers the name question with a name, and records what it proposed.
    MessageRecorder::Answer nome(const QString& texto)
    {
        return [this, texto](const MessageRecord& r) {
            auto* d = qobject_cast<QInputDialog*>(r.dialog);
            EXPECT_NE(d, nullptr) << r.dialogName.toStdString();
            if (!d)
                return int(mrCancel);
            proposto = d->textValue();
            d->setTextValue(texto);
            return int(mrOk);
        };
    }
    static bool dataGravada(QDate* data = nullptr)
    {
        TRegistry reg;
        if (!reg.OpenKey(QStringLiteral("Geral"), false) || !reg.ValueExists(QStringLiteral("Data Ultimo Backup")))
            return false;
        if (data)
            *data = reg.ReadDate(QStringLiteral("Data Ultimo Backup"));
        return true;
    }
    static QStringList textos(const MessageRecorder& m)
    {
        QStringList out;
        for (const MessageRecord& r : m.records())
            out << (r.dialogName.isEmpty() ? r.text : QLatin1Char('<') + r.dialogName + QLatin1Char('>'));
        return out;
    }

    QString proposto;
    std::unique_ptr<TpFormBackup> form;
};

TEST_F(UBackupTest, TheBackupFolderIsThereAfterTheStartAndTheFormIsIdle)
{
    EXPECT_TRUE(QFileInfo(TpFormBackup::PastaPadrao()).isDir());
    EXPECT_EQ(form->PastaRestaurar(), TpFormBackup::PastaPadrao());
    EXPECT_EQ(form->height(), 423);
    EXPECT_FALSE(achar<QWidget>("pPanelArquivo")->isVisible());
    EXPECT_FALSE(achar<QWidget>("pPanelTotal")->isVisible());
    EXPECT_FALSE(achar<QPushButton>("pBitBtnCancelar")->isVisible());
}

// A new folder comes in the chosen one, readable by its owner only, and is chosen.
TEST_F(UBackupTest, ANewFolderIsTheOwnersOnlyAndChosen)
{
    QTest::mouseClick(achar<QToolButton>("pSpeedButtonCriarPasta"), Qt::LeftButton);
    const QString nova = QDir(destino).filePath(QStringLiteral("Nova pasta"));
    EXPECT_TRUE(QFileInfo(nova).isDir());
    EXPECT_EQ(fixture::Permissoes(nova), 0700);
    EXPECT_EQ(form->PastaCriar(), nova);
    form->SelecionaPastaCriar(destino);
    QTest::mouseClick(achar<QToolButton>("pSpeedButtonCriarPasta"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(QDir(destino).filePath(QStringLiteral("Nova pasta (2)"))).isDir());
}

// Enter in a folder's in-place rename ends the rename only, and Enter in a folder tree afterwards
// starts nothing: neither command is pressed by a key meant for the tree.
TEST_F(UBackupTest, EnterInAFolderTreeRenamesAndStartsNothing)
{
    QDir(destino).mkdir(QStringLiteral("Antiga"));
    auto* criar = achar<QTreeView>("pShellTreeCriar");
    auto* restaurar = achar<QTreeView>("pShellTreeRestaurar");
    const auto f2 = [this](QTreeView* arvore, void (TpFormBackup::*seleciona)(const QString&), const QString& pasta) {
        return [=, this] {
            (form.get()->*seleciona)(QDir(destino).filePath(pasta));
            arvore->setFocus();
            QTest::keyClick(arvore, Qt::Key_F2);
        };
    };
    const struct
    {
        const char* como;
        QTreeView* arvore;
        int pagina;
        std::function<void()> abre; // opens the rename of a folder of destino
        QString novo;
    } casos[] = {
        {"a new folder", criar, 0,
         [this] {
             form->SelecionaPastaCriar(destino);
             QTest::mouseClick(achar<QToolButton>("pSpeedButtonCriarPasta"), Qt::LeftButton);
         },
         QStringLiteral("Recente")},
        {"F2 on the backup page", criar, 0, f2(criar, &TpFormBackup::SelecionaPastaCriar, QStringLiteral("Antiga")), QStringLiteral("Renomeada")},
        {"F2 on the restore page", restaurar, 1, f2(restaurar, &TpFormBackup::SelecionaPastaRestaurar, QStringLiteral("Renomeada")),
         QStringLiteral("Restaurada")},
    };
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        MessageRecorder m;
        achar<QTabWidget>("pPageControl")->setCurrentIndex(c.pagina);
        c.abre();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && c.arvore->viewport()->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.novo);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(QFileInfo(QDir(destino).filePath(c.novo)).isDir());
        ASSERT_EQ(QApplication::focusWidget(), c.arvore);
        QTest::keyClick(c.arvore, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(textos(m), QStringList());
    }
    EXPECT_EQ(QDir(destino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Recente"), QStringLiteral("Restaurada")}));
}

// An archive dragged from a list onto a folder of a tree is moved there, as in a file manager.
TEST_F(UBackupTest, AnArchiveDraggedOntoAFolderMovesThere)
{
    const QString arquivo = QDir(destino).filePath(QStringLiteral("copia.zip"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("zip");
    }
    const QString alvo = dir.file(QStringLiteral("outra"));
    ASSERT_TRUE(QDir().mkpath(alvo));
    auto* lista = achar<QListView>("pShellListCriar");
    auto* arvore = achar<QTreeView>("pShellTreeRestaurar");
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(lista), static_cast<QAbstractItemView*>(arvore)})
        EXPECT_EQ(v->dragDropMode(), QAbstractItemView::DragDrop);
    auto* deLista = qobject_cast<QFileSystemModel*>(lista->model());
    auto* daArvore = qobject_cast<QFileSystemModel*>(arvore->model());
    ASSERT_TRUE(deLista && daArvore);
    std::unique_ptr<QMimeData> arrastado(deLista->mimeData({deLista->index(arquivo)}));
    ASSERT_TRUE(arrastado);
    const QModelIndex pasta = daArvore->index(alvo);
    ASSERT_TRUE(daArvore->canDropMimeData(arrastado.get(), arvore->defaultDropAction(), -1, -1, pasta));
    ASSERT_TRUE(daArvore->dropMimeData(arrastado.get(), arvore->defaultDropAction(), -1, -1, pasta));
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(QFileInfo(QDir(alvo).filePath(QStringLiteral("copia.zip"))).isFile());
}

// With the main program running on this machine both actions only refuse: nothing is written.
TEST_F(UBackupTest, WithTheMainProgramRunningBothActionsOnlyRefuse)
{
    TravaInstancia kelvano;
    ASSERT_EQ(kelvano.Travar(TpFormBackup::TravaDoPrograma()), TravaInstancia::Resultado::Travado);
    fixture::CriaZip(QDir(destino).filePath(QStringLiteral("outro.zip")), {fixture::Membro{"Kelvano.sqlite3", "x"}},
                     &backup::kComentario);
    form->SelecionaArquivoRestaurar(QDir(destino).filePath(QStringLiteral("outro.zip")));
    const auto antes = fixture::Retrato(dir.path());
    MessageRecorder m;
    clica("pSpeedButtonCriar");
    clica("pSpeedButtonRestaurar");
    EXPECT_EQ(textos(m), (QStringList{
                             QStringLiteral("O iNUSKKelvano está aberto !,\n É necessário fechar o iNUSKKelvano para efetuar backup"),
                             QStringLiteral("O iNUSKKelvano está aberto !,\n É necessário fechar o iNUSKKelvano para restaurar backup"),
                         }));
    EXPECT_EQ(fixture::Retrato(dir.path()), antes);
    EXPECT_FALSE(dataGravada());
}

// The name is asked with today's default; the archive is written with its mark, success is told
// once, and only then the date of the last backup is written as the main program reads it.
TEST_F(UBackupTest, ABackupAsksTheNameAndWritesTheArchiveThenTheDate)
{
    MessageRecorder m;
    m.answer(nome(QStringLiteral("meu")));
    clica("pSpeedButtonCriar");
    EXPECT_EQ(textos(m), (QStringList{QStringLiteral("<pInputNomeArquivo>"), kSucesso}));
    EXPECT_EQ(proposto, backup::NomePadrao(QDate::currentDate()));
    const QString arquivo = QDir(destino).filePath(QStringLiteral("meu.zip"));
    EXPECT_EQ(fixture::Comentario(arquivo), backup::kComentario);
    QDate data;
    ASSERT_TRUE(dataGravada(&data));
    EXPECT_EQ(data, QDate::currentDate());
    EXPECT_EQ(form->height(), 423);
}

// An archive of that name is updated only when the user says so; No writes nothing, not even the date.
TEST_F(UBackupTest, AnExistingArchiveIsReplacedOnlyWhenTheUserAgrees)
{
    const QString arquivo = QDir(destino).filePath(QStringLiteral("meu.zip"));
    fixture::CriaZip(arquivo, {fixture::Membro{"velho.txt", "velho"}}, &backup::kComentario);
    {
        MessageRecorder m;
        m.answer(nome(QStringLiteral("meu")));
        m.answer(mrNo);
        clica("pSpeedButtonCriar");
        EXPECT_EQ(textos(m), (QStringList{QStringLiteral("<pInputNomeArquivo>"),
                                          QStringLiteral("Arquivo selecionado já existente.\n\nDeseja atualizar arquivo?")}));
        EXPECT_EQ(fixture::Membros(arquivo), QStringList{QStringLiteral("velho.txt")});
        EXPECT_FALSE(dataGravada());
    }
    MessageRecorder m;
    m.answer(nome(QStringLiteral("meu")));
    m.answer(mrYes);
    clica("pSpeedButtonCriar");
    EXPECT_EQ(textos(m).last(), kSucesso);
    EXPECT_EQ(fixture::Membros(arquivo), QStringList{QStringLiteral("Kelvano.sqlite3")});
    EXPECT_TRUE(dataGravada());
}

// Names that would leave the chosen folder, and a database folder the alias does not lead to,
// are refused with nothing written.
TEST_F(UBackupTest, BadNamesAndAnUnknownDatabaseFolderAreRefused)
{
    const auto antes = fixture::Retrato(dir.path());
    for (const QString& ruim : {QStringLiteral("../fora"), QStringLiteral("sub/nome"), QStringLiteral("..\\fora"),
                                QStringLiteral(".escondido"), QString()}) {
        MessageRecorder m;
        m.answer(nome(ruim));
        clica("pSpeedButtonCriar");
        ASSERT_EQ(m.count(), 2) << ruim.toStdString();
        EXPECT_EQ(m.last().text, QStringLiteral("Nome de arquivo inválido!\nO nome não pode conter barras nem começar por ponto."));
        EXPECT_EQ(fixture::Retrato(dir.path()), antes);
    }
    for (const QString& pasta : {dir.file(QStringLiteral("nenhuma")), destino}) {
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), pasta);
        MessageRecorder m;
        clica("pSpeedButtonCriar");
        ASSERT_EQ(m.count(), 1);
        EXPECT_TRUE(m.last().text.startsWith(QStringLiteral("Não há base de dados na pasta:"))) << m.last().text.toStdString();
        EXPECT_EQ(fixture::Retrato(dir.path()), antes);
    }
    EXPECT_FALSE(dataGravada());
}

// Cancel during a backup: the panels show while it runs, and nothing is written.
TEST_F(UBackupTest, CancelStopsABackupAndWritesNothing)
{
    const auto antes = fixture::Retrato(destino);
    bool visto = false;
    QTimer::singleShot(0, form.get(), [&] {
        visto = form->height() == 565 && achar<QWidget>("pPanelTotal")->isVisible() && !achar<QWidget>("pPageControl")->isEnabled()
                && achar<QPushButton>("pBitBtnCancelar")->isVisible();
        clica("pBitBtnCancelar");
    });
    MessageRecorder m;
    m.answer(nome(QStringLiteral("meu")));
    clica("pSpeedButtonCriar");
    EXPECT_TRUE(visto);
    EXPECT_EQ(textos(m).last(), QStringLiteral("Operação cancelada. Nenhum arquivo foi gravado."));
    EXPECT_EQ(fixture::Retrato(destino), antes);
    EXPECT_FALSE(dataGravada());
    EXPECT_EQ(form->height(), 423);
    EXPECT_TRUE(achar<QWidget>("pPageControl")->isEnabled());
}

// Restore through the form: refused for another program's zip and while another workstation
// uses the database; otherwise the database is back as it was backed up.
TEST_F(UBackupTest, RestoreThroughTheForm)
{
    const QString arquivo = QDir(destino).filePath(QStringLiteral("bom.zip"));
    backup::CriaBackup(base, arquivo);
    {
        const QString estranho = QDir(destino).filePath(QStringLiteral("estranho.zip"));
        fixture::CriaZip(estranho, {fixture::Membro{"Kelvano.sqlite3", "x"}}, nullptr);
        form->SelecionaArquivoRestaurar(estranho);
        ASSERT_EQ(form->ArquivoRestaurar(), estranho);
        const auto antes = fixture::Retrato(base);
        MessageRecorder m({mrYes});
        clica("pSpeedButtonRestaurar");
        EXPECT_EQ(textos(m).last(),
                  QStringLiteral("Esse arquivo não é válido para restauração, \n selecione um arquivo de backup válido!"));
        EXPECT_EQ(fixture::Retrato(base), antes);
    }
    SqlConsulta(base, QStringLiteral("SELECT 1")); // the file is readable
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(fixture::ArquivoDaBase(base)).constData(), &db);
        sqlite3_exec(db, "DELETE FROM EstagiosTE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const QStringList formulas = SqlConsulta(base, QStringLiteral("SELECT count(*) FROM EstagiosTE"));
    form->SelecionaArquivoRestaurar(arquivo);
    {
        // Another workstation's main program has the database open.
        TravaInstancia outra;
        ASSERT_EQ(TravaUsoDaBase(outra, base, TravaInstancia::Modo::Compartilhado), TravaInstancia::Resultado::Travado);
        MessageRecorder m({mrYes});
        clica("pSpeedButtonRestaurar");
        EXPECT_EQ(textos(m).last(), QStringLiteral("A base de dados está sendo usada em outra estação de trabalho.\n"
                                                   "Feche o iNUSKKelvano em todas as estações e tente novamente."));
        EXPECT_EQ(SqlConsulta(base, QStringLiteral("SELECT count(*) FROM EstagiosTE")), formulas);
    }
    {
        MessageRecorder m({mrNo});
        clica("pSpeedButtonRestaurar");
        EXPECT_EQ(m.count(), 1);
        EXPECT_EQ(SqlConsulta(base, QStringLiteral("SELECT count(*) FROM EstagiosTE")), formulas);
    }
    MessageRecorder m({mrYes});
    clica("pSpeedButtonRestaurar");
    EXPECT_EQ(textos(m), (QStringList{QStringLiteral("Toda a base de dados será sobrescrita.\n\nDeseja realmente continuar?"), kSucesso}));
    EXPECT_NE(SqlConsulta(base, QStringLiteral("SELECT count(*) FROM EstagiosTE")), formulas);
    EXPECT_FALSE(dataGravada()); // a restore is no backup
}

// Each refused restore says why, names what it refused as escapes, and restores nothing.
TEST_F(UBackupTest, ARefusedRestoreSaysWhyAndRestoresNothing)
{
    const QString bom = QDir(destino).filePath(QStringLiteral("bom.zip"));
    backup::CriaBackup(base, bom);
    const QByteArray banco = fixture::Conteudo(bom, QStringLiteral("Kelvano.sqlite3"));
    const QString caso = QDir(destino).filePath(QStringLiteral("caso.zip"));
    auto restaura = [&] {
        form->SelecionaArquivoRestaurar(caso);
        MessageRecorder m({mrYes});
        clica("pSpeedButtonRestaurar");
        return textos(m).last();
    };
    const auto antes = fixture::Retrato(base);
    const QString nada = QStringLiteral("\n\nNada foi restaurado.");

    fixture::CriaZip(caso, {fixture::Membro{"Kelvano.sqlite3", banco}, fixture::Membro{"fdp\xE2\x80\xAE" "BD.txt", "x"}},
                     &backup::kComentario);
    EXPECT_EQ(restaura(), QStringLiteral("Esse arquivo contém um nome que não pode ser restaurado:\nfdp\\u202EBD.txt") + nada);

    fixture::CriaZip(caso, {fixture::Membro{"Kelvano.sqlite3", banco}, fixture::Membro{"GRANDE.BIN", QByteArray(4000, 'b')}},
                     &backup::kComentario);
    fixture::DeclaraTamanho(caso, "GRANDE.BIN", quint32(1) << 30);
    EXPECT_EQ(restaura(),
              QStringLiteral("Esse arquivo contém um membro cujo tamanho não confere com os dados compactados:\nGRANDE.BIN") + nada);

    backup::AjustarEspacoLivre([](const QString&) { return quint64(1536); });
    QFile::copy(bom, caso + QStringLiteral(".tmp"));
    QFile::remove(caso);
    QFile::rename(caso + QStringLiteral(".tmp"), caso);
    const QString texto = restaura();
    backup::AjustarEspacoLivre({});
    const QString necessario =
        backup::FormataTamanho(quint64(banco.size()) + backup::kReservaDeEspaco);
    EXPECT_EQ(texto, QStringLiteral("Não há espaço livre suficiente no disco da base de dados para restaurar esse arquivo.\n\n"
                                    "Necessário: ") + necessario + QStringLiteral("\nDisponível: 1,50 KB") + nada);
    EXPECT_EQ(fixture::Retrato(base), antes);
}

// The archive chosen is swapped for a pipe while the question is open: the restore refuses it at
// once without opening it, says why, and restores nothing.
TEST_F(UBackupTest, AnArchiveSwappedForAPipeIsRefusedAtOnce)
{
    const QString arquivo = QDir(destino).filePath(QStringLiteral("bom.zip"));
    backup::CriaBackup(base, arquivo);
    form->SelecionaArquivoRestaurar(arquivo);
    ASSERT_EQ(form->ArquivoRestaurar(), arquivo);
    const auto antes = fixture::Retrato(base);
    std::unique_ptr<CanalDeTeste> canal;
    MessageRecorder m;
    m.answer([&](const MessageRecord&) {
        EXPECT_TRUE(QFile::remove(arquivo));
        canal = std::make_unique<CanalDeTeste>(arquivo);
        return int(mrYes);
    });
    clica("pSpeedButtonRestaurar");
    ASSERT_TRUE(canal);
    EXPECT_EQ(textos(m).last(), QStringLiteral("\"%1\" não é um arquivo comum: é uma pasta, um canal ou um dispositivo."
                                               "\n\nNada foi restaurado.").arg(arquivo));
    EXPECT_FALSE(canal->Aberto()) << "a pipe is never opened";
    EXPECT_EQ(fixture::Retrato(base), antes);
}

// A backup tells which files of the folder it left out because no restore would take their names.
TEST_F(UBackupTest, ABackupNamesTheFilesItLeftOut)
{
    QFile f(QDir(base).filePath(QStringLiteral("nota\u202Etxt.exe")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    MessageRecorder m;
    m.answer(nome(QStringLiteral("meu")));
    clica("pSpeedButtonCriar");
    EXPECT_EQ(textos(m).last(), kSucesso + QStringLiteral("\n\nEstes arquivos da pasta da base de dados ficaram fora do backup, "
                                                          "porque o nome deles não pode ser restaurado:\nnota\\u202Etxt.exe"));
}

// While a restore or a repair holds the database folder, the main program does not start on it.
TEST_F(UBackupTest, TheMainProgramDoesNotOpenADatabaseBeingRestored)
{
    TravaInstancia restauracao;
    ASSERT_EQ(TravaUsoDaBase(restauracao, base, TravaInstancia::Modo::Exclusivo), TravaInstancia::Resultado::Travado);
    try {
        TpDataModule dm;
        ADD_FAILURE() << "the data module opened the database";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Code(), DbiErr::Locked);
        EXPECT_TRUE(BaseEmUso(e));
    }
    restauracao.Destravar();
    TpDataModule dm;
    EXPECT_TRUE(dm.pDatabaseKelvano->Connected());
    // And it keeps the folder while it runs.
    TravaInstancia outra;
    EXPECT_EQ(TravaUsoDaBase(outra, base, TravaInstancia::Modo::Exclusivo), TravaInstancia::Resultado::JaEmUso);
}

} // namespace
