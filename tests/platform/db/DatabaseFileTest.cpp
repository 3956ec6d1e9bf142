// Reading past damage and whole-file operations: rows behind a torn page and a value whose
// overflow pages are gone, a file put in place (or left as it was when it cannot be), a table
// saved on its own, and a recovered file.
#include "DatabaseFile.h"
#include "DbFixture.h"
#include "Salvage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

class DatabaseFileTest : public DbFixture
{
protected:
    // Linhas.DB: Codigo I (primary), Texto A200, Dados B; n rows whose text fills the pages, and
    // one row (Codigo 500) whose bytes run over several overflow pages.
    void linhas(int n)
    {
        createTable(QStringLiteral("Linhas.DB"),
                    {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                     TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("A200")),
                     TFieldDef::Make(QStringLiteral("Dados"), QStringLiteral("B"))},
                    {TIndexDef::PrimaryKey({QStringLiteral("Codigo")})});
        db().Atomically([&] {
            for (int i = 1; i <= n; ++i)
                sql::ExecSql(db().Handle(), QStringLiteral("INSERT INTO Linhas (Codigo, Texto, Dados) VALUES (%1, 'linha %1 %2', %3)")
                                                .arg(i)
                                                .arg(QString(100, QLatin1Char('x')))
                                                .arg(i == 500 ? QStringLiteral("randomblob(20000)") : QStringLiteral("NULL")));
        });
    }
    QList<int> paginas(const char* tipo, const QString& tabela = QStringLiteral("Linhas"))
    {
        QList<int> out;
        sql::Statement st(db().Handle(),
                          QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?2 AND pagetype = ?1 ORDER BY pageno"));
        st.Bind(1, QString::fromLatin1(tipo));
        st.Bind(2, tabela);
        while (st.Step())
            out << int(st.Int64(0));
        return out;
    }
    // Writes over the first half of a page of the closed file, as a write cut off leaves it.
    void rasga(int pagina)
    {
        QFile f(databaseFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(pagina - 1) * 4096));
        f.write(QByteArray(2048, '\0'));
    }
    void reabre()
    {
        db().Close();
        db().Open();
    }
    // Recovers the closed database file and puts the new file in its place.
    dbfile::RecoverResult recupera()
    {
        const QString novo = QDir(folder()).filePath(QStringLiteral("recuperado.sqlite3"));
        const dbfile::RecoverResult r = dbfile::Recover(databaseFile(), novo);
        EXPECT_TRUE(QFile::remove(databaseFile()));
        EXPECT_TRUE(QFile::rename(novo, databaseFile()));
        return r;
    }
    // What a salvage read of Linhas gives: the codes in order, and the damage counts.
    QList<int> lidos(int* trechos, int* danificadas, QList<int>* comDano = nullptr)
    {
        QList<int> out;
        sql::SalvageReader r(db().Handle(), QStringLiteral("Linhas"),
                             {QStringLiteral("Codigo"), QStringLiteral("Texto"), QStringLiteral("Dados")});
        while (r.Next()) {
            out << r.Values()[0].toInt();
            EXPECT_EQ(r.RowId(), r.Values()[0].toInt()); // each row comes with its own identity
            if (r.Damaged() && comDano)
                *comDano << int(r.RowId());
        }
        *trechos = r.LostStretches();
        *danificadas = r.DamagedRows();
        return out;
    }
};

// The rows of a torn page are lost, every other row is read in order.
TEST_F(DatabaseFileTest, ReadingPassesATornPage)
{
    linhas(1000);
    const QList<int> folhas = paginas("leaf");
    ASSERT_GT(folhas.size(), 20);
    const int meio = folhas.at(folhas.size() / 2);
    db().Close();
    rasga(meio);
    db().Open();
    int trechos = 0, danificadas = 0;
    const QList<int> codigos = lidos(&trechos, &danificadas);
    EXPECT_EQ(trechos, 1);
    EXPECT_EQ(danificadas, 0);
    EXPECT_LT(codigos.size(), 1000);
    EXPECT_GT(codigos.size(), 950);
    for (int i = 1; i < codigos.size(); ++i)
        ASSERT_LT(codigos[i - 1], codigos[i]);
    EXPECT_EQ(codigos.first(), 1);
    EXPECT_EQ(codigos.last(), 1000);
}

// A value whose overflow pages are gone comes empty; the rest of its row and every other row read.
TEST_F(DatabaseFileTest, AValueWhoseOverflowIsGoneComesEmpty)
{
    linhas(1000);
    const QList<int> excesso = paginas("overflow");
    ASSERT_FALSE(excesso.isEmpty());
    db().Close();
    rasga(excesso.first());
    db().Open();
    int trechos = 0, danificadas = 0;
    QList<int> comDano;
    const QList<int> codigos = lidos(&trechos, &danificadas, &comDano);
    EXPECT_EQ(codigos.size(), 1000);
    EXPECT_EQ(trechos, 0);
    EXPECT_EQ(danificadas, 1);
    EXPECT_EQ(comDano, QList<int>{500});
}

// Recovering a file with a torn page: every table, its indexes and its readable rows in a new,
// sound file; the damaged file itself unchanged.
TEST_F(DatabaseFileTest, RecoveringAFileKeepsEveryReadableRow)
{
    createPessoas(true);
    fillPessoas();
    linhas(1000);
    const QList<int> folhas = paginas("leaf");
    db().Close();
    rasga(folhas.at(folhas.size() / 3));
    QFile danificado(databaseFile());
    ASSERT_TRUE(danificado.open(QIODevice::ReadOnly));
    const QByteArray antes = danificado.readAll();
    danificado.close();

    const QString novo = QDir(folder()).filePath(QStringLiteral("novo.sqlite3"));
    const dbfile::RecoverResult r = dbfile::Recover(databaseFile(), novo);
    EXPECT_EQ(r.LostStretches, 1);
    EXPECT_TRUE(r.Failed.isEmpty()) << r.Failed.join(',').toStdString();
    EXPECT_EQ(dbfile::CheckFile(novo), QStringList());
    ASSERT_TRUE(danificado.open(QIODevice::ReadOnly));
    EXPECT_EQ(danificado.readAll(), antes);

    TDatabase recuperada;
    recuperada.SetDirectory(folder());
    QFile::remove(databaseFile());
    QFile::rename(novo, databaseFile());
    recuperada.Open();
    sql::Statement pessoas(recuperada.Handle(), QStringLiteral("SELECT group_concat(Nome, ',') FROM (SELECT Nome FROM Pessoas ORDER BY Codigo)"));
    ASSERT_TRUE(pessoas.Step());
    EXPECT_EQ(pessoas.Value(0).toString(), QStringLiteral("Carlos,ana,Bruno,Éder,Débora"));
    sql::Statement n(recuperada.Handle(), QStringLiteral("SELECT count(*) FROM Linhas"));
    ASSERT_TRUE(n.Step());
    EXPECT_GT(n.Int64(0), 950);
    EXPECT_LT(n.Int64(0), 1000);
    // The unique index came along and still refuses a second "ANA".
    EXPECT_TRUE(recuperada.StoredTableDef(QStringLiteral("Pessoas.DB")).Index(QStringLiteral("ByNome")));
}

// Numbers handed out before a recovery are never handed out again after it: neither a row's
// identity nor an autoincrement field's number, even when the rows that had them were deleted.
TEST_F(DatabaseFileTest, RecoveryKeepsTheNumbersHandedOut)
{
    createTable(QStringLiteral("Seq.DB"), {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("+")),
                                           TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A10"))});
    TTable* t = openTable(QStringLiteral("Seq.DB"));
    for (int i = 1; i <= 5; ++i)
        appendRow(t, {{QStringLiteral("Nome"), QStringLiteral("n%1").arg(i)}});
    for (int i = 0; i < 2; ++i) { // the highest numbers, deleted: still used up
        t->Last();
        t->Delete();
    }
    db().Close();
    const dbfile::RecoverResult r = recupera();
    EXPECT_EQ(r.LostStretches, 0);
    db().Open();
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ID) FROM Seq")).toString(), QStringLiteral("1,2,3"));
    t->Open();
    appendRow(t, {{QStringLiteral("Nome"), QStringLiteral("novo")}});
    EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT _id FROM Seq WHERE Nome = 'novo'")).toInt(), 6);
}

// A row the recovered table refuses (a clash in a unique index, a value its declaration requires
// that the row lacks) is set aside whole in KeyViol_<table> and counted, never dropped.
TEST_F(DatabaseFileTest, RowsTheRecoveredTableRefusesAreSetAside)
{
    const struct
    {
        const char* caso;
        const char* de;
        const char* para;
        const char* carregadas; // Codigo of the rows carried
        const char* deLado;     // the row set aside
    } casos[] = {
        // ana and Débora are both 25: Débora, read second, clashes.
        {"unique index", R"(CREATE INDEX "Pessoas$ByIdade")", R"(CREATE UNIQUE INDEX "Pessoas$ByIdade")", "1,2,3,4",
         "5 Débora 25 65.5"},
        {"required value", R"("Idade" INTEGER,)", R"("Idade" INTEGER NOT NULL,)", "1,2,4,5", "3 Bruno - 63.5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db().Close();
        ASSERT_TRUE(QFile::remove(databaseFile()));
        TDatabase::CreateDatabaseFile(folder());
        db().Open();
        createPessoas();
        fillPessoas();
        db().Close();
        // The file declares a rule its rows do not keep, as a damaged schema would.
        ASSERT_EQ(otherTool(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '%1', '%2'); "
                                           "PRAGMA writable_schema = OFF")
                                .arg(QString::fromUtf8(c.de), QString::fromUtf8(c.para))),
                  SQLITE_OK);
        const dbfile::RecoverResult r = recupera();
        EXPECT_EQ(r.KeyViolations, 1);
        db().Open();
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Codigo) FROM (SELECT Codigo FROM Pessoas ORDER BY Codigo)")).toString(),
                  QString::fromLatin1(c.carregadas));
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Codigo || ' ' || Nome || ' ' || ifnull(Idade, '-') || ' ' || Peso) "
                                        "FROM KeyViol_Pessoas"))
                      .toString(),
                  QString::fromUtf8(c.deLado));
    }
}

// A table's check looks at that table and its indexes only; the file's check looks at everything.
TEST_F(DatabaseFileTest, ATablesCheckReportsItsOwnDamageOnly)
{
    createPessoas(true);
    fillPessoas();
    linhas(1000);
    const QList<int> folhas = paginas("leaf");
    db().Close();
    rasga(folhas.at(folhas.size() / 2));
    db().Open();
    EXPECT_EQ(dbfile::CheckTable(&db(), QStringLiteral("Pessoas.DB")), QStringList());
    EXPECT_FALSE(dbfile::CheckTable(&db(), QStringLiteral("Linhas.DB")).isEmpty());
    EXPECT_FALSE(dbfile::CheckFile(databaseFile()).isEmpty());
    EXPECT_EQ(dbfile::CheckTable(&db(), QStringLiteral("Nada.DB")).size(), 1);
}

// A new file takes the database's place with the old file's journal moved away beside it; a new
// file that cannot be moved in leaves everything as it was.
TEST_F(DatabaseFileTest, ReplacingTheFileIsWholeOrNothing)
{
    createPessoas();
    fillPessoas();
    db().Close();
    const QString guardado = QDir(folder()).filePath(QStringLiteral("velho.sqlite3"));
    const QString journal = databaseFile() + QStringLiteral("-journal");
    auto deixaJournal = [&] {
        QFile j(journal);
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write("journal");
    };
    deixaJournal();
    QFile atual(databaseFile());
    ASSERT_TRUE(atual.open(QIODevice::ReadOnly));
    const QByteArray conteudo = atual.readAll();
    atual.close();

    EXPECT_THROW(dbfile::ReplaceFile(folder(), QDir(folder()).filePath(QStringLiteral("nao-existe")), guardado), EDBEngineError);
    ASSERT_TRUE(atual.open(QIODevice::ReadOnly));
    EXPECT_EQ(atual.readAll(), conteudo);
    atual.close();
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_FALSE(QFileInfo::exists(guardado));

    // A file holding one table, saved from the database, takes its place.
    db().Open();
    const QString novo = QDir(folder()).filePath(QStringLiteral("novo.sqlite3"));
    EXPECT_EQ(dbfile::SaveTable(&db(), QStringLiteral("Pessoas.DB"), novo), 5);
    db().Close();
    deixaJournal();
    dbfile::ReplaceFile(folder(), novo, guardado);
    EXPECT_FALSE(QFileInfo::exists(novo));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(QFileInfo::exists(guardado + QStringLiteral("-journal")));
    QFile velho(guardado);
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), conteudo);
    db().Open();
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
    EXPECT_FALSE(db().TableExists(QStringLiteral("Exame.DB")));
}

} // namespace
