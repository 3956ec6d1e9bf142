// The ordered lists of the settings (chosen perimeters, joints): after an insert, a delete or a
// move the rows hold the positions 1 to n in their new order; each operation works on the rows as
// stored when it runs, waits for another workstation that is writing, and writes all or nothing.
#include "DataModuleFixture.h"
#include "ListaOrdenada.h"
#include "MessageRecorder.h"
#include "SqlDireto.h"

#include <QThread>

#include <thread>

namespace {

class ListaOrdenadaTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // The lists of the tests in place of the installed one.
        sql(QStringLiteral("DELETE FROM ConfiguraPerimetros;"));
        abre();
        tabela = dm->pTableConfigPerimetros;
    }
    // Perimeters P1 .. Pn at positions 1 .. n, written as another tool would.
    void lista(int n)
    {
        QString s;
        for (int i = 1; i <= n; ++i)
            s += QStringLiteral("INSERT INTO ConfiguraPerimetros (Nome, Ordem, OrdemAux, Codigo) VALUES ('P%1', %1, 0, 'c%1');").arg(i);
        sql(s);
        tabela->Refresh();
    }
    // The names in list order; every position must be its row's number.
    QStringList ordem(const QString& tabelaSql = QStringLiteral("ConfiguraPerimetros"), const QString& nome = QStringLiteral("Nome"))
    {
        QStringList nomes;
        int esperado = 1;
        for (const QString& linha : SqlConsulta(folder, QStringLiteral("SELECT %1, Ordem FROM %2 ORDER BY Ordem").arg(nome, tabelaSql))) {
            const QStringList c = linha.split(QLatin1Char('|'));
            EXPECT_EQ(c.value(1).toInt(), esperado) << linha.toStdString();
            ++esperado;
            nomes << c.value(0);
        }
        return nomes;
    }
    static QVariantList nomes(std::initializer_list<int> numeros)
    {
        QVariantList r;
        for (int n : numeros)
            r << QStringLiteral("P%1").arg(n);
        return r;
    }
    static QStringList esperada(std::initializer_list<int> numeros)
    {
        QStringList r;
        for (int n : numeros)
            r << QStringLiteral("P%1").arg(n);
        return r;
    }

    TTable* tabela = nullptr;
    MessageRecorder mensagens; // none is expected: any shown fails the test at its end
    void TearDown() override
    {
        for (const MessageRecord& r : mensagens.records())
            ADD_FAILURE() << "message: " << r.text.toStdString();
        DataModuleFixture::TearDown();
    }
};

TEST_F(ListaOrdenadaTest, MovingMarkedRowsPutsThemAsOneBlockAfterThePosition)
{
    const struct
    {
        const char* caso;
        std::initializer_list<int> marcadas;
        int posicao;
        std::initializer_list<int> depois;
        int alvo;
    } casos[] = {
        {"rows 2 and 4 one place up from row 4", {2, 4}, 2, {1, 2, 4, 3, 5}, 2},
        {"rows 1 and 2 dropped on row 5", {1, 2}, 5, {3, 4, 5, 1, 2}, 4},
        {"row 5 dropped on the title row", {5}, 0, {5, 1, 2, 3, 4}, 1},
        {"row 3 one place down", {3}, 4, {1, 2, 4, 3, 5}, 4},
        {"row 2 one place up", {2}, 0, {2, 1, 3, 4, 5}, 1},
        {"the first row up", {1}, -1, {1, 2, 3, 4, 5}, 0},
        {"the last row down", {5}, 6, {1, 2, 3, 4, 5}, 0},
        {"marks given out of order keep the list's order", {4, 2}, 5, {1, 3, 5, 2, 4}, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM ConfiguraPerimetros"));
        lista(5);
        EXPECT_EQ(MoveItensNaLista(tabela, QStringLiteral("Nome"), nomes(c.marcadas), c.posicao), c.alvo);
        EXPECT_EQ(ordem(), esperada(c.depois));
        if (c.alvo > 0) {
            EXPECT_EQ(tabela->RecNo(), c.alvo) << "the table is left on the block";
            // A move rewrites the scratch column of every row with its position.
            EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT COUNT(*) FROM ConfiguraPerimetros WHERE OrdemAux <> Ordem")),
                      QStringList{QStringLiteral("0")});
        }
    }
}

TEST_F(ListaOrdenadaTest, DeletingClosesTheGapFromTheFirstRowDeleted)
{
    lista(5);
    EXPECT_EQ(ExcluiItensDaLista(tabela, QStringLiteral("Nome"), nomes({3, 2})), 2);
    EXPECT_EQ(ordem(), esperada({1, 4, 5}));
    // From the gap on the scratch column holds the position; the rows before it are untouched.
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Nome, Ordem, OrdemAux FROM ConfiguraPerimetros ORDER BY Ordem")),
              (QStringList{QStringLiteral("P1|1|0"), QStringLiteral("P4|2|2"), QStringLiteral("P5|3|3")}));
    EXPECT_EQ(tabela->RecNo(), 2);
    // Nothing marked that exists: nothing deleted.
    EXPECT_EQ(ExcluiItensDaLista(tabela, QStringLiteral("Nome"), nomes({9})), 0);
    EXPECT_EQ(ordem(), esperada({1, 4, 5}));
}

TEST_F(ListaOrdenadaTest, InsertingShiftsTheRowsFromThePositionAndLeavesTheNewRowInEdit)
{
    TTable* juntas = dm->pTableArticulacoes;
    juntas->Open();
    juntas->SetIndexName(QStringLiteral("IndiceOrdem"));
    // Five joints of our own in place of the installed ones.
    QString s = QStringLiteral("DELETE FROM Articulacoes;");
    for (int i = 1; i <= 5; ++i)
        s += QStringLiteral("INSERT INTO Articulacoes (Codigo, Sequencia, Nome, Ordem, OrdemAux, Tipo) VALUES ('lFLEX%1l', %1, 'J%1', %1, %1, 1);").arg(i);
    sql(s);
    juntas->Refresh();
    const struct
    {
        int pedida, dada;
    } casos[] = {{3, 3}, {0, 1}, {99, 8}};
    QStringList esperado{QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral("J3"), QStringLiteral("J4"), QStringLiteral("J5")};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedida);
        EXPECT_EQ(InsereItemNaLista(juntas, c.pedida), c.dada);
        ASSERT_EQ(juntas->State(), TDataSetState::dsEdit);
        EXPECT_EQ(juntas->FieldByName(QStringLiteral("Ordem"))->AsInteger(), c.dada);
        const QString nome = QStringLiteral("N%1").arg(c.pedida);
        juntas->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        juntas->Post();
        esperado.insert(c.dada - 1, nome);
        EXPECT_EQ(ordem(QStringLiteral("Articulacoes")), esperado);
    }
    // The data module coded the new joints as it does every new joint.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Articulacoes WHERE Codigo LIKE 'lFLEX%l' AND Tipo = 1")).toInt(), 8);
}

TEST_F(ListaOrdenadaTest, AnotherWorkstationsRowsCountAndItsWriteIsWaitedFor)
{
    lista(4);
    // Another workstation has deleted P2 and added P5 since the list was read here.
    sql(QStringLiteral("DELETE FROM ConfiguraPerimetros WHERE Nome = 'P2';"
                       "UPDATE ConfiguraPerimetros SET Ordem = Ordem - 1 WHERE Ordem > 2;"
                       "INSERT INTO ConfiguraPerimetros (Nome, Ordem, OrdemAux, Codigo) VALUES ('P5', 4, 0, 'c5');"));
    EXPECT_EQ(MoveItensNaLista(tabela, QStringLiteral("Nome"), nomes({2, 4}), 0), 1);
    EXPECT_EQ(ordem(), esperada({4, 1, 3, 5}));

    // While it writes, the move waits, then works on what it wrote.
    TravaDireta trava(folder, "BEGIN IMMEDIATE");
    std::thread outra([&] {
        QThread::msleep(200);
        trava.Solta();
    });
    SqlDireto(folder, QStringLiteral("SELECT 1")); // readers are not held up
    EXPECT_EQ(MoveItensNaLista(tabela, QStringLiteral("Nome"), nomes({5}), 0), 1);
    outra.join();
    EXPECT_EQ(ordem(), esperada({5, 4, 1, 3}));
}

TEST_F(ListaOrdenadaTest, AFailureHalfWayLeavesTheListAsItWas)
{
    lista(5);
    // The store refuses to renumber P4 (a damaged row, a full disk: any failure after some rows
    // were rewritten).
    sql(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF Ordem ON ConfiguraPerimetros WHEN NEW.Nome = 'P4' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_THROW(MoveItensNaLista(tabela, QStringLiteral("Nome"), nomes({5}), 0), EDatabaseError);
    EXPECT_EQ(ordem(), esperada({1, 2, 3, 4, 5}));
    EXPECT_THROW(ExcluiItensDaLista(tabela, QStringLiteral("Nome"), nomes({1})), EDatabaseError);
    EXPECT_EQ(ordem(), esperada({1, 2, 3, 4, 5}));
    EXPECT_EQ(tabela->RecordCount(), 5) << "the table shows the rows as stored";
}

} // namespace
