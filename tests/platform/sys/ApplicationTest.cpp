/*
 * Checks TApplication by starting a separate probe program for each scenario and comparing the
 * lines it prints with an expected list. runProbe starts the probe with the scenario name, waits
 * for it, checks that it ended normally with code 0, and checks and removes the first line, which
 * must confirm the application object. Each test then compares the remaining lines in order, so
 * the order in which the probe delivers its events is part of what is checked. A separate process
 * lets the probe run and end its own event loop without touching the test runner's.
 */
#include "Application.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs one scenario of the probe program, whose application object is a TApplication, and
// returns what it printed.
QStringList runProbe(const QString& scenario)
{
    QProcess probe;
    probe.setProgram(QStringLiteral(KELVANO_APPLICATION_PROBE));
    probe.setArguments({scenario});
    // Only stdout is captured; the probe's stderr goes to the test's own stderr and stays out of
    // the compared lines.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start();
    // A generous bound only so that a loop that never ends fails the test instead of hanging it.
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        // Waits after kill so the process is reaped; the exit checks below then fail as well.
        probe.waitForFinished();
        ADD_FAILURE() << "probe did not finish: " << scenario.toStdString();
    }
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << scenario.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << scenario.toStdString();
    // SkipEmptyParts drops the empty piece left after the final newline.
    QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_FALSE(lines.isEmpty());
    if (!lines.isEmpty()) {
        EXPECT_EQ(lines.first(), QStringLiteral("application yes"));
        lines.removeFirst();
    }
    return lines;
}

std::string joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

TEST(ApplicationTest, ApplicationIsTheRunningApplicationObject)
{
    // The shared test main runs the programs' own application object.
    ASSERT_NE(Application(), nullptr);
    EXPECT_EQ(Application(), qApp);
}

TEST(ApplicationTest, ExceptionsFromEventHandlersReachTheHandlerWithTheirReceiver)
{
    // Queued lambdas report target as the sender. A std::runtime_error arrives as Exception
    // carrying its what() text, and the thrown int arrives as Exception with "Unknown exception".
    const QStringList expected = {
        QStringLiteral("handled pBotaoOk|Exception|Falha na gravação"),
        // EAbort raised in between is dropped without a word.
        QStringLiteral("handled pBotaoOk|Exception|std failure"),
        QStringLiteral("handled pEditIdade|EConvertError|'x' is not a valid integer value"),
        QStringLiteral("handled pBotaoOk|Exception|Unknown exception"),
        QStringLiteral("run 0"),
    };
    const QStringList lines = runProbe(QStringLiteral("handler"));
    EXPECT_EQ(lines, expected) << joined(lines);
}

TEST(ApplicationTest, WithoutAHandlerTheErrorIsShownInAnErrorBox)
{
    // The same four faults in the same order, each shown with the probe's title as the caption.
    const QStringList expected = {
        QStringLiteral("message iNUSK Kelvano|Falha na gravação|0x10"),
        QStringLiteral("message iNUSK Kelvano|std failure|0x10"),
        QStringLiteral("message iNUSK Kelvano|'x' is not a valid integer value|0x10"),
        QStringLiteral("message iNUSK Kelvano|Unknown exception|0x10"),
        QStringLiteral("run 0"),
    };
    const QStringList lines = runProbe(QStringLiteral("default-display"));
    EXPECT_EQ(lines, expected) << joined(lines);
}

TEST(ApplicationTest, AHandlerThatRaisesDoesNotEndTheProgram)
{
    const QStringList lines = runProbe(QStringLiteral("handler-raises"));
    // Anything after "handling first" would mean the handler's own exception was handled again.
    EXPECT_EQ(lines, QStringList({QStringLiteral("handling first"), QStringLiteral("run 0")})) << joined(lines);
}

TEST(ApplicationTest, TerminateEndsTheLoop)
{
    struct Case
    {
        const char* scenario;
        QStringList expected;
    };
    const Case cases[] = {
        {"terminate-before-run", {QStringLiteral("terminated yes"), QStringLiteral("run 0")}},
        // The loop ends only after the handler that asked has finished.
        {"terminate-in-loop", {QStringLiteral("in loop"), QStringLiteral("handler finished"), QStringLiteral("run 0")}},
    };
    for (const Case& c : cases) {
        const QStringList lines = runProbe(QString::fromLatin1(c.scenario));
        EXPECT_EQ(lines, c.expected) << c.scenario << ":\n" << joined(lines);
    }
}

TEST(ApplicationTest, ExeNameAndFolder)
{
    const QStringList lines = runProbe(QStringLiteral("exe"));
    const QFileInfo probe(QStringLiteral(KELVANO_APPLICATION_PROBE));
    ASSERT_EQ(lines.size(), 2) << joined(lines);
    // Canonical paths on both sides, so links in the build path do not matter; ExeDir is expected
    // to end with a slash.
    EXPECT_EQ(lines[0], QStringLiteral("exe ") + probe.canonicalFilePath());
    EXPECT_EQ(lines[1], QStringLiteral("dir ") + probe.canonicalPath() + QLatin1Char('/'));
}

} // namespace
