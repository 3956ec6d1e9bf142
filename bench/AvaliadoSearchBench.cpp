// The person dialog's incremental search on a register of 100,000 persons: one keystroke in the
// search box (the search and the move of the persons table with its evaluations).
#include "BigRegister.h"
#include "frmAvaliado.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace {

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
