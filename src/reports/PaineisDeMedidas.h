#pragma once
// The report template's panels of the measured assessments: the perimetry table, chart and
// evolution legend; the resistance and sit-and-reach results with their norm tables; the
// joint-angle rows and the joints' classification intervals. They belong to the template form
// (created with it, freed with it) and are placed by its page engine like its other panels.
#include <QWidget>
#include <memory>

namespace Ui {
class TpPaineisDeMedidas;
}
class TpFrmRelatorio;

class TpPaineisDeMedidas : public QWidget
{
    Q_OBJECT
public:
    explicit TpPaineisDeMedidas(TpFrmRelatorio* Relatorio);
    ~TpPaineisDeMedidas() override;
    std::unique_ptr<Ui::TpPaineisDeMedidas> ui;
};

// The measured assessments' panels of a template form.
Ui::TpPaineisDeMedidas& PaineisDeMedidas(TpFrmRelatorio* Relatorio);
