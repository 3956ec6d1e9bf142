// The program's one printer object: a job's state, its canvas and the page metrics, on the PDF
// device that stands in when no printer is installed (as on the test machines).
#include "Printer.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(Printer, AJobToAFileRunsFromBeginToEndAndWritesIt)
{
    TempDir dir;
    TPrinter& printer = Printer();
    ASSERT_FALSE(printer.Printing());
    const QString pdf = dir.path() + QStringLiteral("/saida.pdf");
    printer.SetOutputFileName(pdf);
    printer.SetTitle(QStringLiteral("Teste"));
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_TRUE(printer.Printing());
    ASSERT_NE(printer.Canvas(), nullptr);
    // The canvas starts at the printable area's corner: the physical offset is already applied.
    const QTransform t = printer.Canvas()->transform();
    EXPECT_EQ(int(t.dx()), printer.PhysicalOffsetX());
    EXPECT_EQ(int(t.dy()), printer.PhysicalOffsetY());
    printer.SetOutputFileName(dir.path() + QStringLiteral("/outro.pdf")); // not while a job runs
    EXPECT_EQ(printer.OutputFileName(), pdf);
    printer.Canvas()->drawText(100, 100, QStringLiteral("um"));
    EXPECT_TRUE(printer.NewPage());
    EXPECT_FALSE(printer.BeginDoc()); // one job at a time
    EXPECT_TRUE(printer.EndDoc());
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Canvas(), nullptr);
    EXPECT_FALSE(printer.NewPage());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    printer.SetOutputFileName(QString());
}

TEST(Printer, A4MetricsWithoutAJob)
{
    TempDir dir;
    TPrinter& printer = Printer();
    printer.SetOutputFileName(dir.path() + QStringLiteral("/m.pdf"));
    EXPECT_EQ(printer.Resolution(), 300);
    EXPECT_NEAR(printer.HorzSize(), 210.0, 0.5);
    EXPECT_NEAR(printer.PhysicalWidth(), 2480, 2);
    EXPECT_LE(printer.PageWidth() + printer.PhysicalOffsetX(), printer.PhysicalWidth());
    printer.SetOutputFileName(QString());
}

TEST(Printer, NoPrinterAndNoFileStartsNoJob)
{
    TPrinter& printer = Printer();
    if (printer.Installed())
        GTEST_SKIP() << "a printer is installed here";
    EXPECT_TRUE(printer.PrinterName().isEmpty());
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_FALSE(printer.Printing());
}

} // namespace
