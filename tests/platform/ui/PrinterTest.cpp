// The program's one printer object: a job's state, its canvas and the page metrics, on the PDF
// device that stands in when no printer is installed (as on the test machines).
#include "ArquivosHostis.h"
#include "Printer.h"
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The text of a PDF as pdftotext reads it; empty when it is no whole document.
QString textoDoPdf(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "poppler-utils is needed to read the PDF back";
    QProcess leitor;
    leitor.start(pdftotext, {pdf, QStringLiteral("-")});
    leitor.waitForFinished(30000);
    return leitor.exitCode() == 0 ? QString::fromUtf8(leitor.readAllStandardOutput()) : QString();
}

// A whole one-page report with this text, printed to the file.
void imprime(const QString& pdf, const QString& texto)
{
    TPrinter& printer = Printer();
    printer.SetOutputFileName(pdf);
    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas()->drawText(100, 100, texto);
    ASSERT_TRUE(printer.EndDoc());
    printer.SetOutputFileName(QString());
}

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

// A job that cannot start for want of a printer and a file carries no reason of an earlier
// job's file: there is no file to tell about.
TEST(Printer, NoPrinterAndNoFileTellsNoEarlierFilesReason)
{
    TPrinter& printer = Printer();
    if (printer.Installed())
        GTEST_SKIP() << "a printer is installed here";
    TempDir dir;
    const QString link = dir.file(QStringLiteral("link.pdf"));
    ASSERT_TRUE(CriaLink(dir.file(QStringLiteral("alvo.pdf")), link));
    printer.SetOutputFileName(link);
    ASSERT_FALSE(printer.BeginDoc());
    ASSERT_EQ(printer.FileError().Falha, TFalhaDeArquivo::DestinoNaoComum);
    printer.SetOutputFileName(QString());
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_FALSE(printer.FileError());
}

// A re-print to the name of an earlier report, killed while it prints its pages: the earlier
// report stays whole; a print that runs to its end replaces it.
TEST(Printer, ARePrintKilledPartWayLeavesTheEarlierReportWhole)
{
    TempDir dir;
    const QString pdf = dir.file(QStringLiteral("relatorio.pdf"));
    imprime(pdf, QStringLiteral("Relatório anterior"));
    const QByteArray anterior = LeArquivo(pdf);
    ASSERT_TRUE(textoDoPdf(pdf).contains(QStringLiteral("Relatório anterior")));
    for (const int paginas : {1, 4}) {
        SCOPED_TRACE(paginas);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(KELVANO_PRINTER_PROBE), {pdf, QStringLiteral("sem-fim")});
        QByteArray saida;
        while (!saida.contains(QByteArray("pagina ") + QByteArray::number(paginas) + '\n') && probe.waitForReadyRead(30000))
            saida += probe.readAllStandardOutput();
        ASSERT_EQ(probe.state(), QProcess::Running) << saida.constData();
        probe.kill();
        probe.waitForFinished();
        EXPECT_TRUE(LeArquivo(pdf) == anterior) << LeArquivo(pdf).size() << " bytes where " << anterior.size() << " were";
    }
    EXPECT_TRUE(textoDoPdf(pdf).contains(QStringLiteral("Relatório anterior")));

    imprime(pdf, QStringLiteral("Relatório novo"));
    EXPECT_TRUE(textoDoPdf(pdf).contains(QStringLiteral("Relatório novo")));
}

// A job whose file cannot grow to the whole document (as on a full disk) ends without putting
// it in place: the earlier report stays, and the job says it failed.
TEST(Printer, ARePrintThatCannotBeWrittenWholeLeavesTheEarlierReport)
{
    TempDir dir;
    const QString pdf = dir.file(QStringLiteral("relatorio.pdf"));
    imprime(pdf, QStringLiteral("Relatório anterior"));
    const QByteArray anterior = LeArquivo(pdf);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(KELVANO_PRINTER_PROBE), {pdf, QStringLiteral("100000")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 1);
    EXPECT_TRUE(LeArquivo(pdf) == anterior) << LeArquivo(pdf).size() << " bytes where " << anterior.size() << " were";
}

// A job to a file is its owner's only under any umask; an aborted job leaves the file of that
// name as it was and nothing beside it; a name held by a link is refused and what the link
// leads to is left alone.
TEST(Printer, TheFileIsOwnerOnlyAndNeverWrittenThroughALink)
{
    TempDir dir, fora;
    const QString pdf = dir.file(QStringLiteral("relatorio.pdf"));
    {
        UmaskZero umask;
        imprime(pdf, QStringLiteral("Relatório anterior"));
    }
    EXPECT_EQ(ModoDe(pdf), 0600);
    const QByteArray anterior = LeArquivo(pdf);

    TPrinter& printer = Printer();
    printer.SetOutputFileName(pdf);
    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas()->drawText(100, 100, QStringLiteral("interrompido"));
    printer.Abort();
    EXPECT_TRUE(LeArquivo(pdf) == anterior);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("relatorio.pdf")});

    const QString alheio = fora.file(QStringLiteral("alheio.db"));
    EscreveArquivo(alheio, "do usuário");
    for (const QString& alvo : {alheio, fora.file(QStringLiteral("novo.pdf"))}) {
        const QString link = dir.file(QStringLiteral("link.pdf"));
        QFile::remove(link);
        ASSERT_TRUE(CriaLink(alvo, link));
        printer.SetOutputFileName(link);
        EXPECT_FALSE(printer.BeginDoc());
        EXPECT_FALSE(printer.Printing());
        EXPECT_EQ(printer.FileError().Falha, TFalhaDeArquivo::DestinoNaoComum);
        EXPECT_TRUE(EhLink(link));
    }
    EXPECT_EQ(LeArquivo(alheio), QByteArray("do usuário"));
    EXPECT_FALSE(QFileInfo::exists(fora.file(QStringLiteral("novo.pdf"))));
    printer.SetOutputFileName(QString());
}

} // namespace
