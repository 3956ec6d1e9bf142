#pragma once
// The print centre: one print job over the report sections chosen in the print dialog. It creates
// the report template with its page engine, starts the document, prints the chosen sections in
// their fixed order (the Vitalete card first, without the page header) while a small window
// shows the section being printed, a progress bar and a Cancel that works during the job, then
// ends the document and frees the template. An error ends the job with one message; the pages
// printed so far are still ended as a document, except that a job that stops short (an error,
// Cancel) never replaces a file of the report's name: that file stays as it was.
//
// Each section is a function of its own that reads the evaluation's rows and the modules'
// calculation units and places the template's panels; SecoesDoRelatorio() lists them in printing
// order, and a section not listed with a function prints nothing yet.
#include <QColor>
#include <QDialog>
#include <QList>
#include <array>
#include <memory>

namespace Ui {
class TpFrmCentralDeImpressao;
}
class QLabel;
class QProgressBar;
class QPushButton;
class TShape;

// The report's sections in printing order.
enum class TSecao : int {
    Carteira,
    Anamnese,
    ParQ,
    ResultadoComposicao,
    Parametros,
    Evolucao,
    ProjecaoComp,
    Perimetria,
    EvolucaoPerimetria,
    ResultadoResistencia,
    FlexSA,
    FlexAngulos,
    IntervClass,
    Somatotipo,
    Postural,
    ResultadosVO2,
    RegistrosVO2,
    GraficosVO2,
    Periodizacao,
    Laudo,
};
constexpr int kNumeroDeSecoes = 20;

class TpFrmCentralDeImpressao;
using TImprimeSecao = void (*)(TpFrmCentralDeImpressao* Centro);

struct TDefinicaoDeSecao
{
    TSecao Secao;
    const char* Valor;     // the name of its flag and of its value in the configuration
    TImprimeSecao Imprime; // nullptr: the section does not print yet
};
// Every section in printing order.
const std::array<TDefinicaoDeSecao, kNumeroDeSecoes>& SecoesDoRelatorio();
const TDefinicaoDeSecao& DefinicaoDaSecao(TSecao Secao);

class TpFrmCentralDeImpressao : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmCentralDeImpressao(QWidget* owner = nullptr);
    ~TpFrmCentralDeImpressao() override;

    bool bCancelar = false;       // the user asked to stop
    QColor CorTarjas;             // the configured bands, copied at the start of every job
    QColor CorFonteTarjas;
    bool bCorUnica = false;       // the bands take the configured colours

    // One flag per section; the print dialog keeps them equal to its boxes.
    std::array<bool, kNumeroDeSecoes> Secoes{};
    bool& Secao(TSecao s) { return Secoes[size_t(s)]; }
    bool Secao(TSecao s) const { return Secoes[size_t(s)]; }
    // Whether a job would print anything: a chosen section that prints.
    bool HaSecoesParaImprimir() const;

    // Runs the whole job. False when it did not come to its end (cancelled, failed, or nothing
    // to print).
    bool ImprimeSelecionados(const QString& Titulo);
    // Sets the progress bar, lets a click on Cancel through, and tells whether to stop.
    bool AtualizaProgresso(int Posicao);
    void CriaRelatorio(QWidget* Dono);
    void LiberaRelatorio();
    // The first shape among the container's children whose "Tag" is Tag.
    static TShape* ProcuraCelula(QWidget* Container, int Tag);

    // The frame every section opens with: its name on the window, the page header's title in
    // the section's colours, the bands, a new page (unless the section flows on below what was
    // printed before it). False when the job was cancelled.
    enum class TEstiloDoTitulo { Normal, Comentarios, VO2 };
    bool AbreSecao(const QString& Rotulo, const QString& Titulo, const QList<QWidget*>& Tarjas,
                   TEstiloDoTitulo Estilo = TEstiloDoTitulo::Normal, bool bNovaPagina = true);
    // The same frame without the new page, for a section that may go on under the one before.
    bool IniciaSecao(const QString& Rotulo, const QString& Titulo, const QList<QWidget*>& Tarjas,
                     TEstiloDoTitulo Estilo = TEstiloDoTitulo::Normal);
    // The subject panel and the exam panel, with their progress steps (-1: none).
    bool ImprimeDadosDoAvaliado(int ProgressoEntre, int ProgressoDepois);

    QLabel* pLabelRelatorio() const;
    QProgressBar* pProgressBar() const;
    QPushButton* pBotaoCancelar() const;

    void pBotaoCancelarClick();
    void reject() override; // Esc and the close box ask to stop, as Cancel does

private:
    void mostraRotulo(const QString& Texto);
    void iniciaDocumento(const QString& Titulo);
    std::unique_ptr<Ui::TpFrmCentralDeImpressao> ui;
};

extern TpFrmCentralDeImpressao* pFrmCentralDeImpressao;
