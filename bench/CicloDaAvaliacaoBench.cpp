// The evaluation's lifecycle in the main window on a large register (100,000 persons and 500,000
// evaluations, each with its composition, resistance, sit-and-reach, VO2, anamnesis and posture
// rows, three perimeters, eight somatotype measures and one formula measure): creating a new
// evaluation (New with every row of it, then its first save), opening one that also has a
// stage, a prescription, a training zone, two joint angles and a photo, and saving an edit of
// every part of it with a new photo. Beside each, the same rows written (or read) by plain
// SQLite in one transaction, and the person's evaluations read for the evolution chart after
// a new one is created and when one is opened, as the window does.
//
// Each iteration runs the window, then the raw baseline. The Time column is the window's; the
// counters give the raw time of one iteration (raw_ms) and the ratio window/raw.
//
// The register is built once per run in a temporary folder, with plain SQL.
#include "BigRegister.h"
#include "Estacao.h"
#include "LadoALado.h"
#include "MessageService.h"

#include <QApplication>
#include <QBuffer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

void Exec(sqlite3* db, const QString& sql)
{
    char* erro = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string texto = erro ? erro : "";
        sqlite3_free(erro);
        throw std::runtime_error(texto + "\n" + sql.toStdString());
    }
}

// A prepared statement, stepped to the end each time it runs.
class Stmt
{
public:
    Stmt(sqlite3* db, const QString& sql)
    {
        if (sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + "\n" + sql.toStdString());
    }
    ~Stmt() { sqlite3_finalize(m_st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    operator sqlite3_stmt*() const { return m_st; }
    // Binds the values in order and runs the statement; the number of rows it returned.
    int run(const QVariantList& valores = {})
    {
        sqlite3_reset(m_st);
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant& v = valores[i];
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong: sqlite3_bind_int64(m_st, i + 1, v.toLongLong()); break;
            case QMetaType::Double: sqlite3_bind_double(m_st, i + 1, v.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                sqlite3_bind_blob(m_st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(m_st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        int linhas = 0;
        int rc;
        while ((rc = sqlite3_step(m_st)) == SQLITE_ROW)
            ++linhas;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_st)));
        return linhas;
    }

private:
    sqlite3_stmt* m_st = nullptr;
};

QString Lista(const QString& prefixo, int de, int ate, const QString& sufixo = {})
{
    QStringList l;
    for (int i = de; i <= ate; ++i)
        l << prefixo + QString::number(i) + sufixo;
    return l.join(QStringLiteral(", "));
}

QString Campos64(const QString& nome)
{
    QStringList l;
    for (int g = 1; g <= 4; ++g)
        for (int d = 1; d <= 16; ++d)
            l << QStringLiteral("%1%2G%3").arg(nome).arg(d).arg(g);
    return l.join(QStringLiteral(", "));
}

// The register, with every evaluation's rows, and the program's one person, perimeters,
// formula and joints (as the shell's tests have them).
struct Registro
{
    BigRegister big{500000};
    Registro()
    {
        sqlite3* db = nullptr;
        sqlite3_open(QDir(big.folder).filePath(TDatabase::DatabaseFileName()).toUtf8().constData(), &db);
        Exec(db, QStringLiteral("BEGIN"));
        Exec(db, QStringLiteral("DELETE FROM Avaliados WHERE ID = 1;") + estacao::kLinhasDaBase +
                     QStringLiteral("UPDATE NumProximoExame SET Numero = 500001;"
                                    "INSERT INTO NumProximoExame (Numero) SELECT 500001 WHERE NOT EXISTS (SELECT 1 FROM NumProximoExame);"));
        Stmt umaLinha[] = {
            {db, QStringLiteral("INSERT INTO Composicoes (NumeroExame, Idade, PesoCorporal, Fracionamento, MetodoUsado) "
                                "VALUES (?1, 40, 70, 0, 'Dobras_Cutaneas_Tipo_Padrao')")},
            {db, QStringLiteral("INSERT INTO Resistencia (NumeroExame, Apoio) VALUES (?1, 20)")},
            {db, QStringLiteral("INSERT INTO FlexibilidadeSA (NumeroExame, AlcanceMax) VALUES (?1, 30)")},
            {db, QStringLiteral("INSERT INTO VO2Resultados (NumeroExame, FCRepouso) VALUES (?1, 60)")},
            {db, QStringLiteral("INSERT INTO AnamneseEx (NumeroExame, Objetivo) VALUES (?1, 'Saúde')")},
            {db, QStringLiteral("INSERT INTO PostKelvanu (NumeroExame, NomeG1, NomeG2, NomeG3, NomeG4) "
                                "VALUES (?1, 'Anterior', 'Lateral Esquerda', 'Posterior', 'Lateral Direita')")},
            {db, QStringLiteral("INSERT INTO Dados (NumeroExame, Nome, Codigo, Medida1, Ativa) VALUES (?1, 'Dobra Tricipital (mm)', 'lVAR18l', 12, 1)")},
        };
        Stmt perimetro(db, QStringLiteral("INSERT INTO perimetrosG (NumeroExame, Ordem, Codigo, Nome, Medida1, Ativa) VALUES (?1, ?2, 'P', 'Perímetro', 30, 1)"));
        Stmt somatotipo(db, QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo, Medida1) VALUES (?1, ?2, 'Medida', 'lVAR18l', 10)"));
        for (int n = 1; n <= 500000; ++n) {
            for (Stmt& s : umaLinha)
                s.run({n});
            for (int o = 1; o <= 3; ++o)
                perimetro.run({n, o});
            for (int o = 1; o <= 8; ++o)
                somatotipo.run({n, o});
        }
        Exec(db, QStringLiteral("COMMIT"));
        sqlite3_close(db);
    }
};

Registro& registro()
{
    static Registro r;
    return r;
}

QByteArray JpegDe(const QImage& foto)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    foto.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG");
    return bytes;
}

// The same work on plain SQLite, on an evaluation of its own.
class Direto
{
public:
    explicit Direto(const QString& pasta)
    {
        sqlite3_open(QDir(pasta).filePath(TDatabase::DatabaseFileName()).toUtf8().constData(), &m_db);
        sqlite3_busy_timeout(m_db, 10000);
        Exec(m_db, QStringLiteral("PRAGMA synchronous = FULL"));
        const QString exame = QStringLiteral(" WHERE NumeroExame = ?1");
        for (const char* t : {"Avaliacoes", "Composicoes", "perimetrosG", "Dados", "Resistencia", "FlexibilidadeSA", "Somatotipo",
                              "VO2Resultados", "VO2ResEstagios", "AnamneseEx", "PostKelvanu", "PrescricaoComposicao", "ZonasTrein"})
            m_leituras.push_back(std::make_unique<Stmt>(m_db, QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(t)) + exame));
        m_leituras.push_back(std::make_unique<Stmt>(m_db, QStringLiteral("SELECT * FROM ExameFlexibilidade WHERE NumExame = ?1")));
        // The person's evaluations for the evolution chart, as the window lists them.
        m_evolucao = std::make_unique<Stmt>(
            m_db, QStringLiteral("SELECT c.NumeroExame, c.PesoCorporal, c.PesoGordo, c.PesoMagro, a.Data, a.Hora "
                                 "FROM Avaliacoes a JOIN Composicoes c ON a.NumeroExame = c.NumeroExame "
                                 "WHERE a.NumeroPaciente = 1 AND a.TipoExame = ?1 ORDER BY a.Data, a.Hora"));
    }
    ~Direto() { sqlite3_close(m_db); }

    // A new evaluation: the counter, the exam and every row the window writes for it; with the
    // rows modules add (a stage, a prescription, a zone, two joint angles) when asked.
    int cria(bool modulos = false)
    {
        Exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        Stmt numero(m_db, QStringLiteral("SELECT Numero FROM NumProximoExame"));
        sqlite3_reset(numero);
        sqlite3_step(numero);
        const int n = sqlite3_column_int(numero, 0);
        sqlite3_reset(numero);
        auto run = [&](const QString& sql, const QVariantList& v = {}) { Stmt(m_db, sql).run(v); };
        run(QStringLiteral("UPDATE NumProximoExame SET Numero = ?1"), {n + 1});
        run(QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) VALUES (?1, ?2, 1, ?3, ?4)"),
            {n, estacao::kAvaliacaoFisica, QDate::currentDate().toString(Qt::ISODate), QTime::currentTime().toString(QStringLiteral("HH:mm:00"))});
        run(QStringLiteral("INSERT INTO Composicoes (NumeroExame, Idade, Fracionamento, MetodoUsado, FormulaComposicao) "
                           "VALUES (?1, 35, 0, 'Dobras_Cutaneas_Tipo_Padrao', 'Dobra simples')"),
            {n});
        run(QStringLiteral("INSERT INTO Dados (NumeroExame, Nome, Codigo, Ativa) VALUES (?1, 'Dobra Tricipital (mm)', 'lVAR18l', 1)"), {n});
        run(QStringLiteral("INSERT INTO perimetrosG (NumeroExame, Ordem, Nome, Codigo, Ativa) "
                           "SELECT ?1, Ordem, Nome, Codigo, 1 FROM ConfiguraPerimetros ORDER BY Ordem"),
            {n});
        run(QStringLiteral("UPDATE NomePerimetros SET Perimetro1 = 'Braço', Perimetro2 = 'Cintura', Perimetro3 = 'Panturrilha', ") +
            Lista(QStringLiteral("Perimetro"), 4, 20, QStringLiteral(" = 'Não Utilizado'")));
        run(QStringLiteral("INSERT INTO Resistencia (NumeroExame) VALUES (?1)"), {n});
        run(QStringLiteral("INSERT INTO FlexibilidadeSA (NumeroExame) VALUES (?1)"), {n});
        run(QStringLiteral("UPDATE ProtocoloVisual SET NumeroExame = ?1"), {n});
        const QString nomes = QStringLiteral("NomeG1, NomeG2, NomeG3, NomeG4, ") + Campos64(QStringLiteral("Defeito"));
        run(QStringLiteral("INSERT INTO PostKelvanu (NumeroExame, %1, %2) SELECT NumeroExame, %1, %3 FROM ProtocoloVisual")
                .arg(nomes, Campos64(QStringLiteral("EstadoDefeito")), QStringList(64, QStringLiteral("0")).join(QStringLiteral(", "))));
        Stmt soma(m_db, QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo) VALUES (?1, ?2, ?3, ?4)"));
        for (int o = 1; o <= 8; ++o)
            soma.run({n, o, QStringLiteral("Medida %1").arg(o), QStringLiteral("lVAR%1l").arg(o)});
        run(QStringLiteral("INSERT INTO VO2Resultados (NumeroExame) VALUES (?1)"), {n});
        run(QStringLiteral("INSERT INTO AnamneseEx (NumeroExame) VALUES (?1)"), {n});
        if (modulos) {
            run(QStringLiteral("INSERT INTO VO2ResEstagios (NumeroExame, NumeroEstagio, Tempo) VALUES (?1, 1, '01:00')"), {n});
            run(QStringLiteral("INSERT INTO PrescricaoComposicao (NumeroExame, PesoCorporal) VALUES (?1, 70)"), {n});
            run(QStringLiteral("INSERT INTO ZonasTrein (NumeroExame, PercInf, PercSup, FCInf) VALUES (?1, 60, 70, 120)"), {n});
            run(QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1, Medida2) VALUES (?1, 'QUA', 90, 91), (?1, 'OMB', 150, 151)"),
                {n});
        }
        Exec(m_db, QStringLiteral("COMMIT"));
        evolucao();
        return n;
    }

    // Every row of the evaluation read, its photo decoded, the perimeter names written.
    int abre(int n)
    {
        int linhas = evolucao();
        for (auto& s : m_leituras)
            linhas += s->run({n});
        Stmt foto(m_db, QStringLiteral("SELECT Foto1 FROM PostKelvanu WHERE NumeroExame = ?1"));
        sqlite3_reset(foto);
        sqlite3_bind_int(foto, 1, n);
        if (sqlite3_step(foto) == SQLITE_ROW && sqlite3_column_bytes(foto, 0) > 0) {
            QImage imagem;
            imagem.loadFromData(static_cast<const uchar*>(sqlite3_column_blob(foto, 0)), sqlite3_column_bytes(foto, 0), "JPEG");
            benchmark::DoNotOptimize(imagem);
        }
        sqlite3_reset(foto);
        Exec(m_db, QStringLiteral("UPDATE NomePerimetros SET Perimetro1 = 'Braço', Perimetro2 = 'Cintura', Perimetro3 = 'Panturrilha', ") +
                       Lista(QStringLiteral("Perimetro"), 4, 20, QStringLiteral(" = 'Não utilizado'")));
        return linhas;
    }

    // Every part of the evaluation takes generation g, with a new photo, in one transaction.
    void salva(int n, int g, const QImage& foto)
    {
        const QByteArray jpeg = JpegDe(foto);
        Exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        const QString t = QStringLiteral("G%1").arg(g);
        auto run = [&](const QString& sql, const QVariantList& v) { Stmt(m_db, sql).run(v); };
        run(QStringLiteral("UPDATE Avaliacoes SET Responsavel = ?2 WHERE NumeroExame = ?1"), {n, t});
        run(QStringLiteral("UPDATE perimetrosG SET Medida1 = ?2, Media = ?2 WHERE NumeroExame = ?1 AND Ordem = 1"), {n, double(g)});
        run(QStringLiteral("UPDATE Composicoes SET Altura = ?2 WHERE NumeroExame = ?1"), {n, double(g)});
        run(QStringLiteral("UPDATE Dados SET Medida1 = ?2, Media = ?2 WHERE NumeroExame = ?1"), {n, double(g)});
        run(QStringLiteral("UPDATE Resistencia SET Apoio = ?2, Abdominal = ?3 WHERE NumeroExame = ?1"), {n, g % 100, g / 100});
        run(QStringLiteral("UPDATE FlexibilidadeSA SET AlcanceMax = ?2 WHERE NumeroExame = ?1"), {n, g % 100});
        run(QStringLiteral("UPDATE Somatotipo SET Medida1 = ?2, Media = ?2 WHERE NumeroExame = ?1 AND Ordem = 1"), {n, double(g)});
        run(QStringLiteral("UPDATE VO2Resultados SET FCRepouso = ?2 WHERE NumeroExame = ?1"), {n, g});
        run(QStringLiteral("UPDATE VO2ResEstagios SET FC = ?2 WHERE NumeroExame = ?1"), {n, g});
        run(QStringLiteral("UPDATE AnamneseEx SET Objetivo = ?2 WHERE NumeroExame = ?1"), {n, t});
        run(QStringLiteral("UPDATE PostKelvanu SET Laudo = ?2, Foto1 = ?3 WHERE NumeroExame = ?1"), {n, t.toUtf8(), jpeg});
        run(QStringLiteral("UPDATE PrescricaoComposicao SET PesoCorporal = ?2 WHERE NumeroExame = ?1"), {n, double(g)});
        run(QStringLiteral("UPDATE ZonasTrein SET FCInf = ?2 WHERE NumeroExame = ?1"), {n, g});
        run(QStringLiteral("UPDATE ExameFlexibilidade SET Medida1 = ?2 WHERE NumExame = ?1 AND Codigo = 'QUA'"), {n, g});
        Exec(m_db, QStringLiteral("COMMIT"));
    }

private:
    int evolucao() { return m_evolucao->run({estacao::kAvaliacaoFisica}); }

    sqlite3* m_db = nullptr;
    std::vector<std::unique_ptr<Stmt>> m_leituras;
    std::unique_ptr<Stmt> m_evolucao;
};

// The program on the register, every message answered, and the raw side beside it.
struct Programa
{
    Programa()
    {
        registro();
        MessageService::SetResponder([](const MessageRecord& r) {
            qWarning("unexpected message: %s %s", qUtf8Printable(r.dialogName), qUtf8Printable(r.text));
            return int(mrYes);
        });
        estacao = std::make_unique<estacao::Estacao>();
        direto = std::make_unique<Direto>(registro().big.folder);
    }
    ~Programa()
    {
        estacao.reset();
        MessageService::ClearResponder();
    }
    std::unique_ptr<estacao::Estacao> estacao;
    std::unique_ptr<Direto> direto;
};

void BM_CriaAvaliacao(benchmark::State& state)
{
    Programa p;
    LadoALado lados(state, "window/raw");
    for (auto _ : state) {
        // New, with the rows of every table of the evaluation, and its first save.
        lados.run(
            [&] {
                p.estacao->Nova();
                p.estacao->janela->pTollbarButtonSalvarClick();
            },
            [&] { p.direto->cria(); });
        state.PauseTiming();
        p.estacao->janela->pTollbarButtonFecharClick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CriaAvaliacao)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AbreAvaliacao(benchmark::State& state)
{
    Programa p;
    const int n = p.estacao->Nova();
    estacao::CompletaAvaliacao(p.estacao->dm);
    estacao::EditaTudo(p.estacao->dm, 1);
    p.estacao->janela->pTollbarButtonSalvarClick();
    p.estacao->janela->pTollbarButtonFecharClick();
    const int d = p.direto->cria(true);
    p.direto->salva(d, 1, estacao::FotoDaGeracao(1, p.estacao->integrado->pPanelMostraImagem->size()));
    LadoALado lados(state, "window/raw");
    for (auto _ : state) {
        lados.run([&] { p.estacao->Abre(n); }, [&] { benchmark::DoNotOptimize(p.direto->abre(d)); });
        state.PauseTiming();
        p.estacao->janela->pTollbarButtonFecharClick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbreAvaliacao)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SalvaAvaliacao(benchmark::State& state)
{
    Programa p;
    const int n = p.estacao->Nova();
    estacao::CompletaAvaliacao(p.estacao->dm);
    p.estacao->janela->pTollbarButtonSalvarClick();
    const int d = p.direto->cria(true);
    const QSize tamanho = p.estacao->integrado->pPanelMostraImagem->size();
    LadoALado lados(state, "window/raw");
    int g = 0;
    for (auto _ : state) {
        ++g;
        lados.run(
            [&] {
                estacao::EditaTudo(p.estacao->dm, g);
                p.estacao->janela->pTollbarButtonSalvarClick();
            },
            [&] { p.direto->salva(d, g, estacao::FotoDaGeracao(g, tamanho)); });
    }
    p.estacao->janela->pTollbarButtonFecharClick();
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SalvaAvaliacao)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    qApp->setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
