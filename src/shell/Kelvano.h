#pragma once
// Start-up and shut-down of the main program.
#include <QString>
#include <QStringList>

#include "CalculoComposicao.h"
#include "InstanceLock.h"

class QWidget;
class TApplication;
class TIvDictionary;
class TpDataModule;

// Runs the program: lock, language, configuration, data module, splash, display check, forms,
// message loop, release of the lock. Returns 0 on every path.
int KelvanoMain(TApplication& app);

// The display check: an empty text when the screen suits the program, else the untranslated
// source texts of the message (first line and the failed rule's line).
QStringList VerificaTela(int pixelsPerInch, int width, int height);

// True when an argument begins with "/p" (case-sensitive): the program ends after the splash.
bool TemArgumentoP(const QStringList& arguments);

// Connects the data module to the configuration and the forms it tells about changes (its
// Vizinhos), through their globals.
void LigaVizinhosDoDataModule(TpDataModule& dm);

// The configuration's ideal-weight factors (the defaults without a configuration), for the
// composition form.
Composicao::TMultiplicadores LeMultiplicadoresDoPesoIdeal();

// The message of a lock that could not be taken: another copy runs, or the lock file cannot be
// created or read, with what is wrong and where.
QString MensagemDaTrava(const TravaInstancia& trava, TravaInstancia::Resultado resultado, const TIvDictionary& d);

// Shows a start-up window and paints it before returning, once the display has it on screen
// (waiting at most kEsperaPelaTelaMs): nothing else runs the event loop until the main window.
constexpr int kEsperaPelaTelaMs = 2000;
void MostraPintado(QWidget* janela);
