// The work of one capture interval late in a long live test: the sample stored, the four graphs
// of 240 points redrawn and painted, the heart-rate display updated; beside it, the sample's
// database write alone. The program's side must stay far below the one-second clock.
#include "LadoALado.h"

#include "DataModuleKelvanu.h"
#include "FiltroFC.h"
#include "FrmConfigOnLine.h"
#include "FrmTEOnline.h"
#include "MessageService.h"
#include "dvlGraph.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each round times the work of one late capture beside the database write of that sample, on a
// temporary database and settings folder that are built here and torn down at the end.
void BM_CapturaNoFimDeUmTesteLongo(benchmark::State& state)
{
    QTemporaryDir dir;
    // XDG_CONFIG_HOME is pointed into the temporary folder so that the settings written and read
    // below stay there rather than in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    const QString folder = dir.path() + QStringLiteral("/base");
    QDir().mkpath(folder);
    TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
    InstalaBaseDeDados(folder);
    // Every message the code raises is answered at once as OK, so no dialog can stop a round.
    MessageService::SetResponder([](const MessageRecord&) { return int(mrOk); });
    // The global is set, not only a local, and it is deleted and cleared again at the end.
    pDataModule = new TpDataModule();
    TpDataModule* dm = pDataModule;
    dm->AbreTabelas();
    dm->pTableAvaliados->Append();
    dm->pTableAvaliados->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    dm->pTableAvaliados->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Bench"));
    dm->pTableAvaliados->FieldByName(QStringLiteral("DataNascimento"))->SetAsDate(QDate(1990, 1, 1));
    dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->SetAsString(QStringLiteral("Masculino"));
    dm->pTableAvaliados->Post();
    dm->pTableExames->Append();
    dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(7);
    dm->pTableExames->FieldByName(QStringLiteral("TipoExame"))->SetAsString(QStringLiteral("Avaliação Física"));
    dm->pTableExames->Post();
    dm->pTableComposicoes->Append();
    dm->pTableComposicoes->FieldByName(QStringLiteral("Idade"))->SetAsInteger(30);
    dm->pTableComposicoes->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(70);
    dm->pTableComposicoes->Post();
    dm->pTableVO2Resultados->Append();
    dm->pTableVO2Resultados->Post();
    // The frame image is a plain 800x600 JPG in the temporary folder; its path goes into the saved
    // settings.
    const QString moldura = dir.path() + QStringLiteral("/m.jpg");
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    img.save(moldura, "JPG");
    {
        // The settings are written and the settings form is deleted before the live form is built,
        // so the live form is created after they are saved.
        auto* c = new TpFrmConfigOnLine;
        c->Ajustes.CaminhoMoldura = moldura;
        c->Ajustes.ModeloVentilometro = 2;
        c->GravarConfiguracao();
        delete c;
    }

    {
        TpFrmTEOnline form;
        form.show();
        // Events are processed once so that the form is shown and laid out before any timing.
        QCoreApplication::processEvents();
        form.Mostrador->MostrarFC(150);
        form.pSpeedButtonIniciarCronoClick();
        // 239 points of a long test.
        for (int i = 0; i < 239; ++i) {
            // Elapsed time runs 0.5 to 119.5; the heart rate runs 90 + i/3 in integer steps, so 90
            // to 169; the flow runs 10 to 105.6.
            form.Amostras.TempoDecorrido = 0.5 * (i + 1);
            form.Mostrador->FiltrarFC(90 + i / 3);
            form.Mostrador->MostrarFC(90 + i / 3);
            form.pAerovalNewFlow(float(10 + i * 0.4));
        }
        TDataSet* t = dm->pTableVO2ResEstagios;
        // The graphs are collected once, outside the timed loop.
        const QList<TdvlGraph*> graficos = form.findChildren<TdvlGraph*>();
        LadoALado lado(state, "vs_db_write");
        for (auto _ : state) {
            // The last capture of the test, then the row is taken away again for the next round.
            form.Amostras.Indice = 238;
            lado.run(
                [&] {
                    form.Mostrador->MostrarFC(170);
                    form.pAerovalNewFlow(105.5f);
                    form.RedesenhaGraficos();
                    // repaint paints at once rather than queuing an update, so the painting falls
                    // inside the measured work.
                    for (TdvlGraph* g : graficos)
                        g->repaint();
                },
                [&] {
                    form.Amostras.Indice = 240;
                    form.GravarPonto(false);
                });
            // Two rows come off the end each round, so the final check can demand that the table
            // is back at 239 rows.
            for (int k = 0; k < 2; ++k) {
                t->Last();
                t->Delete();
            }
        }
        lado.check(t->RecordCount() == 239, "rows");
        form.reject();
    }
    delete pDataModule;
    pDataModule = nullptr;
    MessageService::ClearResponder();
}
// UseManualTime makes the library report only the times set by hand for each round, not the loop's
// wall time; 50 fixed rounds in milliseconds.
BENCHMARK(BM_CapturaNoFimDeUmTesteLongo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen only when no platform is already chosen, so the run needs no display but can still
    // be shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is built first: it takes the Qt options it knows out of argc and argv, leaving
    // the rest to benchmark::Initialize.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
