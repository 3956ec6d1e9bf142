#pragma once
// TpFrmConfigOnLine: the settings form of the online exercise test. The online test form
// creates it as its own child into pFrmConfigOnLine and frees it with itself.
#include <QDialog>
#include <QString>
#include <memory>

// The settings of the online test, as stored in the sections "OnLine" and "TesteEsforco".
// Colours are Windows colour values (0x00BBGGRR). Ports are device names ("/dev/ttyUSB0").
struct TAjustesOnLine
{
    // OnLine
    int TimeOut = 10;            // "Time Out", seconds without heart-rate values
    int DesvioPadrao = 15;       // "Desvio Padrao"
    int ContadorInatividade = 1; // "Contador Inatividade"
    int IncrementoPressao = 5;   // kept and written back only
    int IncrementoVE = 1;        // kept and written back only
    bool RegistraPressao = true; // kept and written back only
    bool RegistraVE = true;      // kept and written back only
    QString PortaSerialZent;     // "Porta Serial Zent", the heart-rate receiver
    int PortaSerialVE = 2;       // kept and written back only
    int EspessuraTracoFC = 1;
    int EspessuraTracoPressao = 2; // kept and written back only
    int EspessuraTracoPotencia = 1;
    int EspessuraTracoVE = 1;
    int EspessuraTracoVExFC = 1;
    int CorFC = 0x00FFFF00;      // aqua
    int CorPotencia = 0x0000FFFF; // yellow
    int CorVE = 0x0000FF00;      // lime
    int CorVExFC = 0x00FFFFFF;   // white
    int CorPressao = 0x000000FF; // red; reset by "&Default", never stored
    int Sensor = 0;              // the receiver's sensor to listen to
    int IrAposVo2OnLine = 0;     // 0 offline test form, 1 ventilatory threshold, 2 neither
    double InclinacaoRecuperacao = 0;
    double VelocidadeRecuperacao = 3.0; // km/h, or mph when the measurement unit is imperial
    int CargaRecuperacao = 50;
    QString CaminhoMoldura;
    int IntervCaptura = 30;       // seconds
    bool CapturaVEAuto = false;
    int ModeloVentilometro = 2;   // 1 "Aeroval" (heart rate from the receiver), 2 "Aeroval + FC"
    bool ControlarEsteira = false;
    QString PortaEsteira;
    // TesteEsforco
    qint16 TipoErgometro = 0;
    int NumProtocoloAtivoEsteira = -1;
    int NumProtocoloAtivoBicicleta = -1;
    double CalVE = 1.0;
    float FatorFluxometro = 3.53f;

    bool operator==(const TAjustesOnLine&) const = default;
};

#include <QStringList>

#include <functional>

class QPushButton;

namespace Ui {
class TpFrmConfigOnLine;
}

// TpFrmConfigOnLine: the settings of the online test. Its one instance, pFrmConfigOnLine, also
// holds them for the other online forms: the online test form creates it as its own child, has
// it read the store at once (LerConfiguracao), shows it for F10 and writes the settings
// (GravarConfiguracao) when Modificado says the user accepted changes.
//
// Every value exists twice: Ajustes, stored and read by the other forms, and Editados, changed by
// the controls. Showing the dialog copies stored to edited; OK copies edited to stored.
class TpFrmConfigOnLine : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmConfigOnLine(QWidget* owner = nullptr);
    ~TpFrmConfigOnLine() override;

    QPushButton* pButtonOK;
    QPushButton* pButtonCancelar;

    // The stored settings, which the other online forms read.
    TAjustesOnLine Ajustes;
    // The values being edited while the dialog is shown.
    TAjustesOnLine Editados;
    // A change was made while the dialog was shown (and kept by OK).
    bool Modificado = false;
    // The machine's serial ports, listed when the dialog is created.
    QStringList Portas;

    // Reads both sections. When the OnLine key is missing or one of its required values is
    // missing or of another type, every OnLine value takes its default (all or nothing);
    // likewise for TesteEsforco.
    void LerConfiguracao();
    // Writes both sections (creating them); a key that cannot be opened is skipped.
    void GravarConfiguracao();
    void ListarPortasSeriais();

    // The settings' measurement unit (0 imperial, 1 metric): the configuration's, as the program
    // sets it at start-up; metric when nothing is set.
    static std::function<int()> UnidadeDeMedida;
    static bool Imperial();
    static QString CaminhoMolduraPadrao();
    // The defaults of the OnLine values, with the recovery speed in the measurement unit.
    static TAjustesOnLine PadraoOnLine(const QStringList& portas);

    static constexpr double KmhParaMph = 0.62137119008106276696;
    static constexpr double MphParaKmh = 1.609344;

public Q_SLOTS:
    void FormShow();
    void pComboBoxSerialZentChange(int indice);
    void pComboBoxPortaEsteiraChange(int indice);
    void pComboBoxModeloVentilometroChange(int indice);
    void pMaskEditIntervCapturaChange(const QString& texto);
    // False, with the stored number shown again, when the box holds no sensor number.
    bool EdSensorExit();
    void EdVelocidadeChange(const QString& texto);
    void EdInclinacaoChange(const QString& texto);
    void EdCargaChange(const QString& texto);
    void pCheckBoxControlarEsteiraClick(bool marcado);
    void pRadioGroupIrAposVo2OnLineClick(int indice);
    void pBotaoCalibrarAerovalClick();
    void BtProgramarClick();
    void pButtonDefaultClick();
    // The close box and Esc cancel.
    void reject() override;
    // FormCloseQuery: OK is refused while the settings cannot work.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void MostraEditados();
    void MostraPorta(class QComboBox* combo, const QString& porta);
    void HabilitaModelo();
    void EscolheCor(class TShape* shape, int TAjustesOnLine::*cor);
    void AcertaTextos();

    std::unique_ptr<Ui::TpFrmConfigOnLine> ui;
};

// Set only while the form exists.
extern TpFrmConfigOnLine* pFrmConfigOnLine;
