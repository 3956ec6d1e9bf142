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

class QPushButton;

namespace Ui {
class TpFrmConfigOnLine;
}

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

public Q_SLOTS:
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmConfigOnLine> ui;
};

// Set only while the form exists.
extern TpFrmConfigOnLine* pFrmConfigOnLine;
