// The person dialog's incremental search on a register of 100,000 persons: one keystroke in the
// search box (the search and the move of the persons table with its evaluations).
#include "Collation.h"
#include "DataModuleKelvanu.h"
#include "frmAvaliado.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct BigRegister
{
    QTemporaryDir dir;
    QString folder;

    BigRegister()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
        folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        InstalaBaseDeDados(folder);
        sqlite3* db = nullptr;
        sqlite3_open(QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        static const char* first[] = {"José", "Maria", "João", "Ana", "Antônio", "Luíza", "Carlos", "Beatriz", "Paulo", "Júlia"};
        static const char* last[] = {"Silva", "Santos", "Oliveira", "Souza", "Conceição", "Pereira", "Ferreira", "Araújo"};
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo, _ci_Nome) VALUES (?,?,?,?,?)", -1, &p, nullptr);
        for (int i = 1; i <= 100000; ++i) {
            const QString nome = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(first[i % 10]), QString::fromUtf8(last[(i / 10) % 8])).arg(i);
            const QByteArray n = nome.toUtf8(), k = FoldKey(nome).toUtf8();
            const QByteArray d = QDate(1950, 1, 1).addDays(i % 20000).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int(p, 1, i);
            sqlite3_bind_text(p, 2, n.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, d.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 4, i % 2 ? "Masculino" : "Feminino", -1, SQLITE_STATIC);
            sqlite3_bind_text(p, 5, k.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// Types a name one key at a time into the search box, clearing it when the name is done; each
// iteration is one keystroke. The names: found at once, found after accents differ, not found.
void BM_SearchKeystroke(benchmark::State& state)
{
    static BigRegister big;
    pDataModule = new TpDataModule();
    pDataModule->AbreTabelas();
    {
        TpFrmAvaliado form;
        form.show();
        QLineEdit* busca = form.pEditAvaliado;
        busca->setFocus();
        const QStringList nomes{QStringLiteral("luíza pereira 4"), QStringLiteral("JOAO SANTOS"), QStringLiteral("zzz"),
                                QStringLiteral("beatriz araújo 99")};
        int nome = 0, pos = 0;
        for (auto _ : state) {
            const QString& alvo = nomes[nome];
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(alvo.at(pos)));
            QApplication::sendEvent(busca, &tecla);
            if (++pos == alvo.size()) {
                state.PauseTiming();
                busca->clear();
                pos = 0;
                nome = (nome + 1) % int(nomes.size());
                state.ResumeTiming();
            }
        }
        benchmark::DoNotOptimize(pDataModule->pTableAvaliados->RecNo());
        form.reject();
    }
    delete pDataModule;
    pDataModule = nullptr;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
