#pragma once
// Tells the outside periodization program that an exported file is ready, and hands back its
// answer. The program listens on a local socket named after its main window's class
// ("TpMainFormPeriodization"); the notice and the answer are the window message WM_PERIODIZACAO
// written as one line of three decimal numbers: the message, wParam and lParam ("32789 1 0").
// When nobody listens, the program is started from its folder (no shell, no arguments, working
// folder the exchange folder) and looked for again until a deadline. Everything runs from the
// window's event loop: the window never waits.
#include "TemporizadorPeriodico.h"

#include <QObject>
#include <QString>
#include <memory>

class QLocalSocket;

constexpr int WM_PERIODIZACAO = 0x8000 + 21; // WM_APP + 21

struct TAjustesPeriodizacao
{
    QString PastaDeTroca;       // where "Result.dvl" goes; the program's working folder
    QString Programa = QStringLiteral("iNuskPeriod.exe");
    QString PastaDoPrograma;    // "" the exchange folder
    QString Servidor = QStringLiteral("TpMainFormPeriodization");
    int PrazoInicioMs = 2000;   // for a program just started to listen
    int PrazoRespostaMs = 30000; // for its answer to the notice
    int PassoMs = 100;          // between two looks for a program just started

    // The exchange folder (DataExchangePath of "Software\Dornvell\iNusk") and the program's name
    // and folder ("Programa" and "Pasta" of the section "Periodizacao"), each with its default.
    static TAjustesPeriodizacao DoRegistro();
};

class TChamadaPeriodizacao : public QObject
{
    Q_OBJECT
public:
    enum TFalha {
        fiProgramaNaoIniciado, // the program could not be started (not installed there)
        fiSemResposta,         // it did not appear, or did not answer, in time
    };
    Q_ENUM(TFalha)

    explicit TChamadaPeriodizacao(const TAjustesPeriodizacao& ajustes, QObject* parent = nullptr,
                                  TFabricaDeTemporizadores fabrica = FabricaDeTemporizadoresQt());
    ~TChamadaPeriodizacao() override;

    // Starts a call; a call in progress is dropped first.
    void Chamar();
    bool EmAndamento() const { return FEtapa != Parado; }
    const TAjustesPeriodizacao& Ajustes() const { return FAjustes; }
    // The program file Chamar starts, "" when the name is not a plain file name.
    QString CaminhoDoPrograma() const;

Q_SIGNALS:
    // wParam of an answer: 1 imported, 2 busy with another periodization (others are not told).
    void Resposta(int wParam);
    void Falha(TChamadaPeriodizacao::TFalha falha);

private:
    enum TEtapa { Parado, Procurando, Iniciado, Aguardando };
    void procura();
    void conectou();
    void naoConectou();
    void chegou();
    void tique();
    void termina();

    TAjustesPeriodizacao FAjustes;
    TFabricaDeTemporizadores FFabrica;
    std::unique_ptr<TTemporizadorPeriodico> FRelogio;
    std::unique_ptr<QLocalSocket> FSocket;
    TEtapa FEtapa = Parado;
    int FDecorridoMs = 0;
    QByteArray FRecebido;
};
