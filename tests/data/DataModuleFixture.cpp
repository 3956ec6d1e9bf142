/*
 * Test helpers for a data module on the folder's database: opening its tables and checking they
 * opened, rebuilding the module, seeding one person with one evaluation through plain SQL before
 * opening, and reading a single value through a separate read-only SQLite connection.
 */
#include "DataModuleFixture.h"
#include "SqlDireto.h"

#include <QDir>
#include <sqlite3.h>

void DataModuleFixture::abre()
{
    dm->AbreTabelas();
    // The Fitness Score table is the last one in the opening order, so its being active means
    // every earlier table opened too.
    ASSERT_TRUE(dm->pTableFitnessScore->Active()) << "the tables did not all open";
}

void DataModuleFixture::reabre()
{
    // The old module goes first, and dm is repointed so the rest of the test uses the new one.
    delete pDataModule;
    pDataModule = new TpDataModule();
    dm = pDataModule;
    abre();
}

void DataModuleFixture::abreComUmaAvaliacao(const QString& sexo)
{
    // The rows are written before abre, so the module finds them already stored when it opens.
    sql(QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) VALUES (1, 'Ana', '1990-01-01', '%1');"
                       "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                       "VALUES (1, 'Avaliação Física', 1, '2024-05-02', '10:00:00');"
                       "INSERT INTO Composicoes (NumeroExame, PesoCorporal, Fracionamento) VALUES (1, 80, 0);")
            .arg(sexo));
    abre();
    ASSERT_EQ(dm->pTableExames->RecordCount(), 1);
    ASSERT_EQ(dm->pTableComposicoes->RecordCount(), 1);
}

void DataModuleFixture::sql(const QString& texto)
{
    SqlDireto(folder, texto);
}

QVariant DataModuleFixture::valor(const QString& consulta)
{
    sqlite3* db = nullptr;
    const QByteArray arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8();
    QVariant out;
    if (sqlite3_open_v2(arquivo.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const bool preparada = sqlite3_prepare_v2(db, consulta.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK;
        const int passo = preparada ? sqlite3_step(st) : SQLITE_ERROR;
        if (passo == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: out = qlonglong(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: out = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: out = QVariant(); break;
            default: out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); break;
            }
        } else if (passo != SQLITE_DONE) {
            ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << consulta.toStdString();
        }
        sqlite3_finalize(st);
    } else {
        ADD_FAILURE() << "cannot open " << arquivo.constData();
    }
    // This also runs when opening failed, because sqlite3_open_v2 can still hand back a handle
    // that must be closed.
    sqlite3_close(db);
    return out;
}
