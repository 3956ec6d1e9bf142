// The shell dialogs' guard for table operations: which failure goes where, what the caller gets
// back, and the in-edit check on a real table in every state.
#include "GuardaDeTabela.h"
#include "ModuloDeDados.h"

#include <QStringList>
#include <functional>
#include <ostream>

// gtest uses this overload for QString values, so a failed comparison of two QStringList values
// prints quoted text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The class of an error; a field's error carries the class name of a database error.
QString Classe(const Exception& e)
{
    // The cast must come first: a field error would otherwise report a database error's class
    // name, and the "field value" case could not be told apart from the "database" case.
    return dynamic_cast<const EFieldError*>(&e) ? QStringLiteral("EFieldError") : e.ClassName();
}

class GuardaDeTabelaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(Application(), nullptr);
        // Each exception that reaches the application's handler adds its class to tratadas and its
        // sender to remetentes. The cases compare these lists after each call.
        Application()->SetOnException([this](QObject* sender, const Exception& e) {
            tratadas << Classe(e);
            remetentes << sender;
        });
    }
    // The handler is removed here because its lambda holds this fixture, which is destroyed after
    // the test.
    void TearDown() override { Application()->SetOnException(nullptr); }

    QStringList tratadas;         // classes that reached the application's handler
    QList<QObject*> remetentes;   // as sent
    QStringList relatadas;        // classes given to the database report
};

TEST_F(GuardaDeTabelaTest, EachFailureGoesToItsPlaceAndGivesFalse)
{
    // Expected routing per case. Success gives true; every failure gives false. Abort reaches
    // neither list. Field errors and other exceptions reach the handler. Engine and database
    // errors reach only the report callback.
    const struct
    {
        const char* caso;
        std::function<void()> operacao;
        bool ok;
        QStringList tratadas, relatadas;
    } casos[] = {
        {"success", [] {}, true, {}, {}},
        {"rule refusal", [] { Abort(); }, false, {}, {}},
        {"field value", [] { throw EFieldError(EFieldError::Kind::OutOfRange, QStringLiteral("Peso"), QStringLiteral("fora")); },
         false, {QStringLiteral("EFieldError")}, {}},
        {"engine", [] { throw EDBEngineError(DbiErr::RecordChanged, QStringLiteral("mudou")); }, false, {},
         {QStringLiteral("EDBEngineError")}},
        {"database", [] { throw EDatabaseError(QStringLiteral("base")); }, false, {}, {QStringLiteral("EDatabaseError")}},
        {"other", [] { throw EConvertError(QStringLiteral("x"), EConvertError::Kind::Number); }, false,
         {QStringLiteral("EConvertError")}, {}},
    };
    QObject dono;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // All three lists are cleared before each case, so each expectation covers only that
        // case's own call.
        tratadas.clear();
        remetentes.clear();
        relatadas.clear();
        const bool ok = GuardaOperacao(&dono, c.operacao, [this](const EDatabaseError& e) { relatadas << Classe(e); });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(tratadas, c.tratadas);
        EXPECT_EQ(relatadas, c.relatadas);
        // Whatever reached the handler must have been sent with the owner passed to
        // GuardaOperacao.
        for (QObject* r : remetentes)
            EXPECT_EQ(r, &dono);
    }
}

TEST_F(GuardaDeTabelaTest, WhatTheReportRaisesReachesTheCaller)
{
    bool abortou = false;
    try {
        // The report callback raises EAbort itself. That exception leaves GuardaOperacao for the
        // caller to catch, and does not go to the handler.
        GuardaOperacao(nullptr, [] { throw EDatabaseError(QStringLiteral("base")); }, [](const EDatabaseError&) { Abort(); });
    } catch (const EAbort&) {
        abortou = true;
    }
    EXPECT_TRUE(abortou);
    EXPECT_TRUE(tratadas.isEmpty());
}

// An empty subclass, so the ModuloDeDados fixture and its dm serve under a name of this test's
// own.
class EmEdicaoTest : public ModuloDeDados
{
};

TEST_F(EmEdicaoTest, OnlyARowBeingEditedOrInsertedCounts)
{
    EXPECT_FALSE(EmEdicao(nullptr));
    TTable* t = dm->pTableAvaliados;
    EXPECT_FALSE(EmEdicao(t)) << "closed";
    dm->AbreTabelas();
    ASSERT_TRUE(t->Active());
    EXPECT_FALSE(EmEdicao(t)) << "browsing";
    // Only Append and Edit put the table in an editing state. Closed, browsing, posted and
    // cancelled all give false.
    t->Append();
    EXPECT_TRUE(EmEdicao(t)) << "inserting";
    t->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Ana"));
    t->FieldByName(QStringLiteral("DataNascimento"))->SetValue(QDate(1990, 1, 1));
    t->Post();
    EXPECT_FALSE(EmEdicao(t)) << "posted";
    t->Edit();
    EXPECT_TRUE(EmEdicao(t)) << "editing";
    t->Cancel();
    EXPECT_FALSE(EmEdicao(t)) << "cancelled";
}

} // namespace
