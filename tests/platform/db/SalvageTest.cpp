// A first page made anew: files of several page sizes whose first page is zeroed whole, or
// only past its header, read again table by table; files it must leave alone (a sound first
// page, a table list held by the first page alone, no database at all) get nothing written.
#include "DatabaseFile.h"
#include "Salvage.h"
#include "TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Runs sql on the file and gives the first column of every row, "!" and the error on failure.
QStringList consulta(const QString& arquivo, const QString& sql)
{
    QStringList out;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        out << QStringLiteral("!") + QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_DONE)
            out << QStringLiteral("!") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A database of `tabelas` tables of rows long enough to fill pages, with an index each and a
// user version; the table list spans several pages unless there are few tables.
void criaBase(const QString& arquivo, int tamanhoDaPagina, int tabelas, int linhas)
{
    QString sql = QStringLiteral("PRAGMA page_size = %1; PRAGMA user_version = 7; BEGIN;").arg(tamanhoDaPagina);
    for (int t = 0; t < tabelas; ++t) {
        QStringList colunas;
        for (int c = 0; c < 30; ++c)
            colunas << QStringLiteral("coluna_de_nome_longo_%1 TEXT").arg(c);
        sql += QStringLiteral("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, texto TEXT, %2);").arg(t).arg(colunas.join(", "));
        sql += QStringLiteral("CREATE INDEX i%1 ON t%1 (texto);").arg(t);
        for (int i = 1; i <= linhas; ++i)
            sql += QStringLiteral("INSERT INTO t%1 (id, texto) VALUES (%2, 'tabela %1 linha %2 %3');")
                       .arg(t)
                       .arg(i)
                       .arg(QString(80, QLatin1Char('a' + (i + t) % 26)));
    }
    sql += QStringLiteral("COMMIT;");
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    char* erro = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro);
    EXPECT_EQ(rc, SQLITE_OK) << (erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(db);
}

QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void escreve(const QString& arquivo, qint64 onde, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(onde));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every row of every table, as one text a table.
QStringList conteudo(const QString& arquivo, int tabelas)
{
    QStringList out;
    for (int t = 0; t < tabelas; ++t)
        out << consulta(arquivo, QStringLiteral("SELECT group_concat(id || texto, '|') FROM (SELECT * FROM t%1 ORDER BY id)").arg(t));
    return out;
}

TEST(RebuildFirstPage, ZeroedFirstPagesOfEveryPageSizeReadAgain)
{
    // Enough tables that the table list needs pages beyond the first.
    const struct
    {
        int pagina;
        int tabelas;
        bool soOCabecalhoFica; // the header stays, the page past it is zeroed
        bool copiaVelha;       // an old copy of a page of the table list lies elsewhere in the file
    } casos[] = {{1024, 12, false, false}, {4096, 40, false, false}, {65536, 80, false, false},
                 {4096, 40, true, false}, {4096, 40, false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pagina << (c.soOCabecalhoFica ? " header kept" : "")
                                        << (c.copiaVelha ? " old copy" : ""));
        TempDir dir;
        const QString arquivo = dir.file(QStringLiteral("base.sqlite3"));
        criaBase(arquivo, c.pagina, c.tabelas, 40);
        const QStringList antes = conteudo(arquivo, c.tabelas);
        ASSERT_EQ(consulta(arquivo, QStringLiteral("PRAGMA page_size")), QStringList{QString::number(c.pagina)});
        if (c.copiaVelha) {
            const QStringList folha =
                consulta(arquivo, QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf'"));
            ASSERT_FALSE(folha.isEmpty());
            const QByteArray bytes = le(arquivo);
            escreve(arquivo, bytes.size(), bytes.mid(qint64(folha.first().toInt() - 1) * c.pagina, c.pagina));
        }
        if (c.soOCabecalhoFica)
            escreve(arquivo, 100, QByteArray(c.pagina - 100, '\0'));
        else
            escreve(arquivo, 0, QByteArray(c.pagina, '\0'));
        ASSERT_NE(conteudo(arquivo, c.tabelas), antes);
        const QByteArray danificado = le(arquivo);

        const QString copia = dir.file(QStringLiteral("copia.sqlite3"));
        ASSERT_TRUE(sql::RebuildFirstPage(arquivo, copia));
        EXPECT_EQ(le(arquivo), danificado); // the damaged file as it was
        EXPECT_EQ(QFileInfo(copia).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
        EXPECT_EQ(conteudo(copia, c.tabelas), antes);
        EXPECT_EQ(consulta(copia, QStringLiteral("PRAGMA user_version")),
                  QStringList{c.soOCabecalhoFica ? QStringLiteral("7") : QStringLiteral("0")});

        // And the whole recovery through it: a sound file with every row and every index.
        const QString novo = dir.file(QStringLiteral("novo.sqlite3"));
        const dbfile::RecoverResult r = dbfile::Recover(arquivo, novo);
        EXPECT_EQ(r.Tables, c.tabelas);
        EXPECT_EQ(r.Rows, qint64(c.tabelas) * 40);
        EXPECT_EQ(conteudo(novo, c.tabelas), antes);
        EXPECT_EQ(consulta(novo, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(consulta(novo, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")),
                  QStringList{QString::number(c.tabelas)});
        EXPECT_FALSE(QFileInfo::exists(novo + QStringLiteral(".page1")));
    }
}

TEST(RebuildFirstPage, FilesWithNothingToMakeAnewGetNothingWritten)
{
    TempDir dir;
    const QString copia = dir.file(QStringLiteral("copia.sqlite3"));
    // A sound file.
    const QString sao = dir.file(QStringLiteral("sao.sqlite3"));
    criaBase(sao, 4096, 40, 5);
    EXPECT_FALSE(sql::RebuildFirstPage(sao, copia));
    // A table list that the first page held alone: nothing of it is left elsewhere.
    const QString pequena = dir.file(QStringLiteral("pequena.sqlite3"));
    criaBase(pequena, 4096, 1, 200);
    escreve(pequena, 0, QByteArray(4096, '\0'));
    EXPECT_FALSE(sql::RebuildFirstPage(pequena, copia));
    // No database at all, and an empty file.
    const QString lixo = dir.file(QStringLiteral("lixo.bin"));
    QByteArray bytes;
    quint32 x = 99;
    for (int i = 0; i < 40960; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.append(char(x >> 24));
    }
    escreve(lixo, 0, bytes);
    EXPECT_FALSE(sql::RebuildFirstPage(lixo, copia));
    const QString vazio = dir.file(QStringLiteral("vazio.sqlite3"));
    escreve(vazio, 0, {});
    EXPECT_FALSE(sql::RebuildFirstPage(vazio, copia));
    EXPECT_FALSE(QFileInfo::exists(copia));
}

} // namespace
