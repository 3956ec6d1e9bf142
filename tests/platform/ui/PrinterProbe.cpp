// A print job to a PDF file in a process of its own, for PrinterTest: a job the test kills while
// it prints, and a job whose file cannot grow past a size (as on a full disk).
//
//   kelvano_printer_probe <pdf> sem-fim   prints page after page, writing "pagina <n>" on its
//                                         output after each, until it is killed
//   kelvano_printer_probe <pdf> <bytes>   prints 20 pages with the process's files limited to
//                                         <bytes>; exits 0 when the job ended and was put in place
#include "Printer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

// A page that compresses badly, so that a few pages make a file of some size.
void desenhaPagina(TPrinter& printer, int n)
{
    QImage ruido(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < ruido.height(); ++y)
        for (int x = 0; x < ruido.width(); ++x)
            ruido.setPixel(x, y, QRandomGenerator::global()->generate());
    printer.Canvas()->drawText(100, 100, QStringLiteral("Relatório novo, página %1").arg(n));
    printer.Canvas()->drawImage(QRect(100, 200, 600, 600), ruido);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString pdf = QString::fromLocal8Bit(argv[1]);
    const bool semFim = qstrcmp(argv[2], "sem-fim") == 0;
    TPrinter& printer = Printer();
    printer.SetOutputFileName(pdf);
    if (!semFim) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        const rlim_t limite = std::strtoull(argv[2], nullptr, 10);
        const rlimit r{limite, limite};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0)
            return 2;
    }
    if (!printer.BeginDoc())
        return 3;
    for (int n = 1; semFim || n <= 20; ++n) {
        if (n > 1 && !printer.NewPage())
            return 4;
        desenhaPagina(printer, n);
        if (semFim) {
            std::printf("pagina %d\n", n);
            std::fflush(stdout);
        }
    }
    return printer.EndDoc() ? 0 : 1;
}
