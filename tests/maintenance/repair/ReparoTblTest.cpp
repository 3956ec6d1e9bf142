// The repair program's form driven headless by its components' names, over a real database in a
// temporary folder: selection, verification, repairs of a torn table page, a broken index, a
// truncated file and a zeroed first page with every readable row kept, damage outside the repaired table, key violations
// and unreadable values kept apart, numbered backups at their limit, re-creation, index rebuild,
// packing, the locks, printing.
#include "DanoFixture.h"
#include "DataModuleKelvanu.h"
#include "DataModuleReparo.h"
#include "InstanceLock.h"
#include "MessageRecorder.h"
#include "ReparoTbl.h"
#include "SqlDireto.h"
#include "TempDir.h"
#include "TravaDaBase.h"
#include "VerificaEstrutura.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include "Printer.h"
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class ReparoTblTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = dir.file(QStringLiteral("base"));
        QDir().mkpath(base);
        InstalaBaseDeDados(base);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), base);
        TpFrmPrincipalReparador::SetTravaDoPrograma(dir.file(QStringLiteral("lck.dat")));
        abre();
    }
    void TearDown() override
    {
        fecha();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
        TpFrmPrincipalReparador::SetTravaDoPrograma(QString());
        TpFrmPrincipalReparador::SetEspacoLivre(nullptr);
    }
    void abre()
    {
        dm = std::make_unique<reparo::TpDataModule>();
        try {
            dm->pDatabaseKelvano->Open();
        } catch (const EDBEngineError&) {
            // A file too damaged to open: the form starts all the same.
        }
        form = std::make_unique<TpFrmPrincipalReparador>();
        form->show();
    }
    void fecha()
    {
        form.reset();
        dm.reset();
    }
    QString arquivo() const { return QDir(base).filePath(TDatabase::DatabaseFileName()); }
    void sql(const QString& texto) { SqlDireto(base, texto); }
    QStringList consulta(const QString& texto) { return SqlConsulta(base, texto); }

    // n persons, each with a text long enough that they fill many pages.
    void pessoas(int n)
    {
        QString texto = QStringLiteral("BEGIN;");
        for (int i = 1; i <= n; ++i)
            texto += QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Endereco) VALUES (%1, 'Pessoa %1', '1980-01-01', "
                                    "'Rua %2');")
                         .arg(i)
                         .arg(QString(60, QLatin1Char('a' + i % 26)));
        sql(texto + QStringLiteral("COMMIT;"));
    }
    QStringList linhas(const QString& filtro = QStringLiteral("1"))
    {
        return consulta(QStringLiteral("SELECT ID, Nome, DataNascimento, Endereco FROM Avaliados WHERE %1 ORDER BY ID").arg(filtro));
    }
    int indice(const QString& nome) const
    {
        const QList<TTableDef>& t = reparo::TabelasDoReparo();
        for (int i = 0; i < t.size(); ++i)
            if (t[i].TableName == nome)
                return i + 1;
        ADD_FAILURE() << nome.toStdString();
        return 0;
    }
    const TTableDef& tabela(const QString& nome) const { return reparo::TabelasDoReparo()[indice(nome) - 1]; }
    void clica(const char* botao)
    {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The memo after the selection lines.
    QStringList memo() const { return form->Linhas().mid(2); }
    // The file after repair opens in the main program: sound, and every table as it declares it.
    void comoOProgramaPrincipalAbre()
    {
        EXPECT_EQ(consulta(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        TDatabase db;
        db.SetDirectory(base);
        db.Open();
        EXPECT_EQ(VerificaEstrutura(&db), QStringList());
    }

    TempDir dir;
    QString base;
    std::unique_ptr<reparo::TpDataModule> dm;
    std::unique_ptr<TpFrmPrincipalReparador> form;
};

TEST_F(ReparoTblTest, SelectingATableOrAllOfThem)
{
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("pComboBoxTabelas"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 40); // "Todas as bases" and the 39 tables
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Todas as bases"));
    EXPECT_EQ(form->Linhas(), QStringList{QStringLiteral("Selecione uma base de dados.")});
    auto* operacao = form->findChild<QMenu*>(QStringLiteral("pMenuOperacao"));
    EXPECT_FALSE(operacao->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("pBotaoVerificar"))->isEnabled());

    // A table's menu item selects it by its tag.
    auto* menu = form->findChild<QMenu*>(QStringLiteral("pMenuBaseDeDados"));
    QAction* dados = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Dados.db"))
            dados = a;
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(dados->data().toInt(), indice(QStringLiteral("Dados.db")));
    dados->trigger();
    EXPECT_EQ(form->Linhas(), (QStringList{QStringLiteral("Base de dados selecionada : Dados.db"),
                                           QStringLiteral("Selecione a ação a ser tomada.")}));
    ASSERT_NE(form->TabelaSelecionada(), nullptr);
    EXPECT_EQ(form->TabelaSelecionada()->TableName, QStringLiteral("Dados.db"));
    EXPECT_TRUE(operacao->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("pBotaoVerificar"))->isEnabled());

    form->Selecionar(0);
    EXPECT_EQ(form->TabelaSelecionada(), nullptr);
    EXPECT_EQ(form->Linhas().first(), QStringLiteral("Base de dados selecionada : Todas as bases"));
}

// A sound database as the main program laid it passes every check, all tables in their order.
TEST_F(ReparoTblTest, VerifyingASoundDatabaseFindsNothing)
{
    form->Selecionar(0);
    clica("pBotaoVerificar");
    EXPECT_EQ(memo(), (QStringList{QStringLiteral("Ação : Verificar a base de dados"), QStringLiteral("Concluído!")}));
}

// Damage and a table that differs from its definition are reported, each with its code and table.
TEST_F(ReparoTblTest, VerifyingReportsDamageAndDifferences)
{
    sql(QStringLiteral("ALTER TABLE Dados DROP COLUMN Ativa"));
    pessoas(400);
    fecha();
    dano::RasgaPagina(arquivo(), dano::Paginas(arquivo(), QStringLiteral("Avaliados")).at(3));
    abre();
    QStringList linhas;
    for (const char* t : {"Dados.db", "Avaliados.db"}) {
        form->Selecionar(indice(QString::fromLatin1(t)));
        clica("pBotaoVerificar");
        linhas += memo();
    }
    EXPECT_TRUE(linhas.contains(QStringLiteral("Dados.db: field Ativa is missing"))) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Codigo : 2c05")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Tabela : Dados.db")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Codigo : 2102")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Tabela : Avaliados.db")));
}

// A torn page of a table: the repair rebuilds the table from every row that can still be read,
// each as it was, and keeps a copy of them first; the file is sound again for the main program.
TEST_F(ReparoTblTest, ATornTablePageIsRepairedKeepingEveryReadableRow)
{
    pessoas(2000);
    const QStringList antes = linhas();
    fecha();
    const QList<int> folhas = dano::Paginas(arquivo(), QStringLiteral("Avaliados"));
    ASSERT_GT(folhas.size(), 10);
    dano::RasgaPagina(arquivo(), folhas.at(folhas.size() / 2));
    abre();
    form->Selecionar(indice(QStringLiteral("Avaliados.db")));
    clica("pBotaoRepararTabela");
    const QStringList depois = linhas();
    EXPECT_LT(depois.size(), antes.size());
    EXPECT_GT(depois.size(), antes.size() - 100); // only the rows of the torn page are gone
    for (const QString& l : depois)
        EXPECT_TRUE(antes.contains(l)) << l.toStdString();
    EXPECT_TRUE(memo().contains(QStringLiteral("Concluído"))) << form->Linhas().join(QLatin1Char(10)).toStdString();
    comoOProgramaPrincipalAbre();
    const QString copia = QDir(form->PastaDeBackup()).filePath(QStringLiteral("BK0Avaliados.db"));
    ASSERT_TRUE(QFileInfo::exists(copia));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copia).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A broken index: the table's rows are all there and the index is made again from them.
TEST_F(ReparoTblTest, ABrokenIndexIsRepairedWithEveryRow)
{
    pessoas(1500);
    const QStringList antes = linhas();
    fecha();
    dano::QuebraIndice(arquivo(), QStringLiteral("Avaliados$NomeDataNasc"));
    abre();
    form->Selecionar(indice(QStringLiteral("Avaliados.db")));
    clica("pBotaoRepararTabela");
    EXPECT_EQ(linhas(), antes) << form->Linhas().join('\n').toStdString();
    comoOProgramaPrincipalAbre();
    EXPECT_EQ(consulta(QStringLiteral("SELECT count(*) FROM Avaliados INDEXED BY \"Avaliados$NomeDataNasc\" WHERE _ci_Nome > ''")),
              QStringList{QString::number(antes.size() + 0)});
}

// A file whose end was cut off is recovered whole into a new file: every row that can be read is
// kept, the damaged file stays in the backup folder, and the main program finds every table.
TEST_F(ReparoTblTest, ATruncatedFileIsRecoveredWholeKeepingTheReadableRows)
{
    pessoas(2000);
    const QStringList antes = linhas();
    fecha();
    dano::Trunca(arquivo(), 4);
    abre();
    form->Selecionar(0);
    clica("pBotaoRepararTabela");
    const QStringList depois = linhas();
    EXPECT_GT(depois.size(), antes.size() / 2) << form->Linhas().join('\n').toStdString();
    for (const QString& l : depois)
        EXPECT_TRUE(antes.contains(l)) << l.toStdString();
    comoOProgramaPrincipalAbre();
    const QString guardado = QDir(form->PastaDeBackup()).filePath(QStringLiteral("BK0Kelvano.sqlite3"));
    ASSERT_TRUE(QFileInfo::exists(guardado)) << form->Linhas().join('\n').toStdString();
    // Nothing of the work is left in the folder.
    for (const QString& f : QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_TRUE(f == TDatabase::DatabaseFileName() || f == QLatin1String("ReparadorBAK") || f.endsWith(QLatin1String(".lck")))
            << f.toStdString();
}

// A file whose first page is zeroed (its header and the root of the table list) keeps every
// table on pages of its own: it is recovered whole, with every row of every table.
TEST_F(ReparoTblTest, AFileWhoseFirstPageIsZeroedIsRecoveredWithEveryRow)
{
    pessoas(2000);
    const QStringList antes = linhas();
    const QString formulas = QStringLiteral("SELECT * FROM FormulasG ORDER BY 1");
    const QStringList antesFormulas = consulta(formulas);
    ASSERT_FALSE(antesFormulas.isEmpty());
    fecha();
    dano::ZeraPagina(arquivo(), 1);
    abre();
    form->Selecionar(0);
    clica("pBotaoRepararTabela");
    const QString texto = form->Linhas().join(QLatin1Char('\n'));
    EXPECT_TRUE(memo().contains(QStringLiteral("O arquivo da base de dados está danificado e será recuperado por inteiro.")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Restaure um backup"))) << texto.toStdString();
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(consulta(formulas), antesFormulas);
    comoOProgramaPrincipalAbre();
}

// A row that no longer matches its index is damage of its own table: repairing that table mends
// it in place. Repairing another table, the same damage is more than that table's rebuild can
// mend: the file is recovered whole and the damaged file is kept exactly as it was found, never
// first written over by the other table's rebuild. Either way no row is lost.
TEST_F(ReparoTblTest, DamageOutsideTheRepairedTableRecoversTheWholeFile)
{
    const QString inteiro = QStringLiteral("O arquivo da base de dados está danificado e será recuperado por inteiro.");
    const struct
    {
        const char* reparada;
        bool recuperaInteiro;
    } casos[] = {
        {"Avaliados.db", false},
        {"FormulasG.DB", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reparada);
        fecha();
        ASSERT_TRUE(QDir(base).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(base));
        InstalaBaseDeDados(base);
        pessoas(1500);
        sql(QStringLiteral("UPDATE Avaliados SET DataNascimento = '1977-07-07' WHERE ID = 777"));
        const QStringList formulas = consulta(QStringLiteral("SELECT * FROM FormulasG ORDER BY 1"));
        ASSERT_FALSE(formulas.isEmpty());
        dano::TrocaNaTabela(arquivo(), QStringLiteral("Avaliados"), "1977-07-07", "1977-07-08");
        const QStringList antes = linhas();
        ASSERT_NE(consulta(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray danificado = f.readAll();
        f.close();
        abre();
        form->Selecionar(indice(QString::fromLatin1(c.reparada)));
        clica("pBotaoRepararTabela");

        const QString linhasDoMemo = form->Linhas().join(QLatin1Char('\n'));
        EXPECT_EQ(memo().contains(inteiro), c.recuperaInteiro) << linhasDoMemo.toStdString();
        EXPECT_TRUE(memo().contains(QStringLiteral("Concluído"))) << linhasDoMemo.toStdString();
        const QString guardado = QDir(form->PastaDeBackup()).filePath(QStringLiteral("BK0Kelvano.sqlite3"));
        ASSERT_EQ(QFileInfo::exists(guardado), c.recuperaInteiro);
        if (c.recuperaInteiro) {
            QFile g(guardado);
            ASSERT_TRUE(g.open(QIODevice::ReadOnly));
            EXPECT_TRUE(g.readAll() == danificado);
        }
        EXPECT_EQ(linhas(), antes);
        EXPECT_EQ(consulta(QStringLiteral("SELECT * FROM FormulasG ORDER BY 1")), formulas);
        comoOProgramaPrincipalAbre();
    }
}

// Rows that clash in a unique key, and values that do not read as their field, are kept in
// tables of their own; every other row is carried.
TEST_F(ReparoTblTest, KeyViolationsAndUnreadableValuesAreKeptApart)
{
    pessoas(10);
    sql(QStringLiteral("DROP INDEX \"Avaliados$PRIMARY\";"
                       "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (3, 'Repetida', '1970-01-01');"
                       "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES ('onze', 'Texto', '1970-01-01');"));
    form->Selecionar(indice(QStringLiteral("Avaliados.db")));
    clica("pBotaoRepararTabela");
    EXPECT_EQ(consulta(QStringLiteral("SELECT ID, Nome FROM KeyViol_Avaliados")), QStringList{QStringLiteral("3|Repetida")});
    EXPECT_EQ(consulta(QStringLiteral("SELECT ID, Nome FROM Problema_Avaliados")), QStringList{QStringLiteral("onze|Texto")});
    EXPECT_EQ(consulta(QStringLiteral("SELECT count(*) FROM Avaliados")), QStringList{QStringLiteral("11")});
    const QStringList m = memo();
    EXPECT_TRUE(m.contains(QStringLiteral("Registros com violação de chave, guardados em KeyViol_Avaliados: 1"))) << m.join('\n').toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Registros com valores ilegíveis ou inválidos, guardados em Problema_Avaliados: 1")));
    comoOProgramaPrincipalAbre();
}

// Numbered backups: the first free number, "BK10" does not take "BK1", and at 1002 backups of a
// table the next is refused; a table that is not there gives 120 and no file.
TEST_F(ReparoTblTest, BackupNamesUpToTheirLimit)
{
    const QString pasta = form->PastaDeBackup();
    QDir().mkpath(pasta);
    auto cria = [&](int n, const QString& nome) {
        QFile f(QDir(pasta).filePath(QStringLiteral("BK%1%2").arg(n).arg(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    for (int n = 0; n <= 2; ++n)
        cria(n, QStringLiteral("Dados.db"));
    cria(10, QStringLiteral("Dados.DB"));
    cria(4, QStringLiteral("Dados.PX")); // another file of the same table takes its number too
    QString nome;
    MessageRecorder m;
    EXPECT_EQ(form->CopiaDeSegurancaTabela(tabela(QStringLiteral("Dados.db")), &nome), 0);
    EXPECT_EQ(nome, QDir(pasta).filePath(QStringLiteral("BK3Dados.db")));
    EXPECT_TRUE(QFileInfo::exists(nome));
    EXPECT_EQ(form->CopiaDeSegurancaTabela(tabela(QStringLiteral("Dados.db")), &nome), 0);
    EXPECT_EQ(nome, QDir(pasta).filePath(QStringLiteral("BK5Dados.db")));

    for (int n = 5; n <= 1000; ++n)
        cria(n, QStringLiteral("Dados.db"));
    EXPECT_EQ(form->CopiaDeSegurancaTabela(tabela(QStringLiteral("Dados.db")), &nome), 0);
    EXPECT_EQ(nome, QDir(pasta).filePath(QStringLiteral("BK1001Dados.db")));
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(form->CopiaDeSegurancaTabela(tabela(QStringLiteral("Dados.db")), &nome), 110);
    EXPECT_TRUE(nome.isEmpty());
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.last().text, QStringLiteral("Muitos backups no diretório '") + form->Diretorio() + QStringLiteral("ReparadorBAK"));
    EXPECT_EQ(m.last().caption, QStringLiteral("Erro no backup"));
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("BK1002Dados.db"))));

    // The repair's own copy takes the first number whose exact name is free, without a limit.
    cria(4, QStringLiteral("Dados.db"));
    form->Selecionar(indice(QStringLiteral("Dados.db")));
    clica("pBotaoRepararTabela");
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("BK1002Dados.db")))) << form->Linhas().join('\n').toStdString();

    sql(QStringLiteral("DROP TABLE Resistencia"));
    EXPECT_EQ(form->CopiaDeSegurancaTabela(tabela(QStringLiteral("Resistencia.db")), &nome), 120);
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("BK0Resistencia.db"))));
}

// Without room on the disk nothing is copied nor repaired, and the shortfall is told.
TEST_F(ReparoTblTest, WithoutDiskSpaceNothingIsCopiedOrRepaired)
{
    TpFrmPrincipalReparador::SetEspacoLivre([] { return qint64(10); });
    const qint64 falta = form->EspacoNecessario(tabela(QStringLiteral("Dados.db"))) - 10;
    ASSERT_GT(falta, 0);
    MessageRecorder m;
    EXPECT_EQ(form->CopiaDeSegurancaTabela(tabela(QStringLiteral("Dados.db"))), 100);
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.last().text, QStringLiteral("Não foi possível fazer backup da tabela Dados.db,\npor falta de espaço no HD.\n"
                                            "É necessário liberar, pelo menos, mais %1 bytes.")
                                 .arg(falta));
    form->Selecionar(indice(QStringLiteral("Dados.db")));
    clica("pBotaoRepararTabela");
    EXPECT_EQ(m.last().caption, QStringLiteral("Memória Insuficiente"));
    EXPECT_EQ(memo().last(), QStringLiteral("Espaço em disco insuficiente!"));
    EXPECT_FALSE(QFileInfo::exists(form->PastaDeBackup()));
}

// Re-creating: refused for a table numbered by the database, a missing table comes back empty,
// and a table's rows come back with the fields the main program added.
TEST_F(ReparoTblTest, ReCreatingTables)
{
    const QStringList parametros = consulta(QStringLiteral("SELECT * FROM VariaveisG"));
    {
        MessageRecorder m({mrYes});
        form->Selecionar(indice(QStringLiteral("VariaveisG.DB")));
        clica("pBotaoReconstruir");
        EXPECT_TRUE(memo().contains(
            QStringLiteral("Tabela: 'VariaveisG.DB' possui campo do tipo 'AutoIncrement'. Reconstrução abortada para esta tabela.")));
        EXPECT_EQ(consulta(QStringLiteral("SELECT * FROM VariaveisG")), parametros);
    }
    sql(QStringLiteral("INSERT INTO VO2ResEstagios (NumeroExame, NumeroEstagio, Tempo, SuporteDasMaos) VALUES (7, 1, '01:00', 1);"
                       "DROP TABLE Resistencia;"));
    {
        MessageRecorder m({mrYes});
        form->Selecionar(indice(QStringLiteral("VO2ResEstagios.db")));
        clica("pBotaoReconstruir");
        EXPECT_EQ(consulta(QStringLiteral("SELECT NumeroExame, Tempo, SuporteDasMaos FROM VO2ResEstagios")),
                  QStringList{QStringLiteral("7|01:00|1")});
        EXPECT_EQ(memo().last(), QStringLiteral("Concluído!")) << form->Linhas().join('\n').toStdString();
        EXPECT_EQ(memo().size(), 2) << form->Linhas().join('\n').toStdString();
    }
    {
        MessageRecorder m({mrYes});
        form->Selecionar(indice(QStringLiteral("Resistencia.db")));
        clica("pBotaoReconstruir");
        ASSERT_EQ(m.count(), 2);
        EXPECT_EQ(m.last().caption, QStringLiteral("Tabela não encontrada"));
        EXPECT_EQ(m.last().text, QStringLiteral("A tabela 'Resistencia.db' não foi encontrada.\nSerá criada uma tabela vazia."));
        EXPECT_EQ(consulta(QStringLiteral("SELECT count(*) FROM Resistencia")), QStringList{QStringLiteral("0")});
    }
    {
        MessageRecorder m({mrNo});
        form->Selecionar(indice(QStringLiteral("Dados.db")));
        clica("pBotaoReconstruir");
        EXPECT_EQ(memo(), QStringList());
    }
    comoOProgramaPrincipalAbre();
}

// Rebuilding the indexes brings back the declared ones.
TEST_F(ReparoTblTest, RebuildingIndexesBringsBackTheDeclaredOnes)
{
    sql(QStringLiteral("DROP INDEX \"FormulasG$IndiceNome\""));
    form->Selecionar(indice(QStringLiteral("FormulasG.DB")));
    clica("pBotaoVerificar");
    EXPECT_TRUE(form->Linhas().contains(QStringLiteral("FormulasG.DB: index IndiceNome is missing")));
    form->Selecionar(indice(QStringLiteral("FormulasG.DB")));
    clica("pBotaoRefazerIndices");
    EXPECT_EQ(memo(), (QStringList{QStringLiteral("Ação : Reconstruir os índices"), QStringLiteral("Concluído!")}));
    comoOProgramaPrincipalAbre();
}

// Packing: a table's copy first, then the file is packed; refused while another workstation has
// the database open.
TEST_F(ReparoTblTest, PackingTheFile)
{
    pessoas(2000);
    sql(QStringLiteral("DELETE FROM Avaliados"));
    ASSERT_NE(consulta(QStringLiteral("PRAGMA freelist_count")), QStringList{QStringLiteral("0")});
    {
        TravaInstancia outra;
        ASSERT_EQ(TravaUsoDaBase(outra, base, TravaInstancia::Modo::Compartilhado), TravaInstancia::Resultado::Travado);
        MessageRecorder m({mrYes});
        form->Selecionar(indice(QStringLiteral("Dados.db")));
        clica("pBotaoCompactar");
        ASSERT_EQ(m.count(), 2);
        EXPECT_EQ(m.last().caption, QStringLiteral("Tabela ocupada!"));
        EXPECT_EQ(m.last().text, QStringLiteral("Para continuar com a compactação é necessário\nque todos os usuários saiam do iNoskKelvano."));
        EXPECT_NE(consulta(QStringLiteral("PRAGMA freelist_count")), QStringList{QStringLiteral("0")});
    }
    MessageRecorder m({mrYes});
    form->Selecionar(indice(QStringLiteral("Dados.db")));
    clica("pBotaoCompactar");
    EXPECT_EQ(m.count(), 1);
    EXPECT_EQ(memo(), (QStringList{QStringLiteral("Ação : Compactar a base de dados"), QStringLiteral("Concluído!")}));
    EXPECT_EQ(consulta(QStringLiteral("PRAGMA freelist_count")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(QFileInfo::exists(QDir(form->PastaDeBackup()).filePath(QStringLiteral("BK0Dados.db"))));
}

// Nothing is changed while the main program runs on this machine or on another workstation.
TEST_F(ReparoTblTest, NothingChangesWhileTheMainProgramRuns)
{
    sql(QStringLiteral("DROP INDEX \"FormulasG$IndiceNome\""));
    form->Selecionar(indice(QStringLiteral("FormulasG.DB")));
    {
        TravaInstancia kelvano;
        ASSERT_EQ(kelvano.Travar(TpFrmPrincipalReparador::TravaDoPrograma()), TravaInstancia::Resultado::Travado);
        MessageRecorder m({mrYes, mrYes, mrYes, mrYes, mrYes, mrYes});
        for (const char* b : {"pBotaoRepararTabela", "pBotaoRefazerIndices", "pBotaoReconstruir", "pBotaoCompactar"})
            clica(b);
        int recusas = 0;
        for (const MessageRecord& r : m.records())
            recusas += r.text == QStringLiteral("O iNUSKKelvano está aberto !,\n É necessário fechar o iNUSKKelvano para reparar a base de dados");
        EXPECT_EQ(recusas, 4);
    }
    {
        // Another workstation's main program, which holds the folder's use lock while it runs.
        TpDataModule kelvano;
        MessageRecorder m({mrYes});
        clica("pBotaoRefazerIndices");
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.last().text, QStringLiteral("A base de dados está sendo usada em outra estação de trabalho.\n"
                                                "Feche o iNUSKKelvano em todas as estações e tente novamente."));
    }
    EXPECT_EQ(consulta(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'FormulasG$IndiceNome'")),
              QStringList{QStringLiteral("0")});
    EXPECT_FALSE(QFileInfo::exists(form->PastaDeBackup()));
}

// The memo prints whole, on as many pages as its lines take.
TEST_F(ReparoTblTest, PrintingTheMemoPrintsEveryLine)
{
    QStringList linhas;
    for (int i = 1; i <= 150; ++i)
        linhas << QStringLiteral("Linha %1 do relatorio").arg(i);
    form->AdicionaLinhas(linhas);
    const QString pdf = dir.file(QStringLiteral("memo.pdf"));
    Printer().SetOutputFileName(pdf);
    const bool impresso = form->Imprime();
    Printer().SetOutputFileName(QString());
    ASSERT_TRUE(impresso);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& l : linhas)
        EXPECT_TRUE(texto.contains(l)) << l.toStdString();
    EXPECT_GT(texto.count(QLatin1Char('\f')), 1); // more than one page
}

} // namespace
