#pragma once
// TpFrmTesteDoProtocolo: the prompt of the formula test. It asks the value of one parameter (only
// digits and one decimal separator can be typed or pasted) and, at the end, shows the formula's
// value. Ok closes it with 1; any other way out abandons the test.
#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TpFrmTesteDoProtocolo;
}

class TpFrmTesteDoProtocolo : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmTesteDoProtocolo(QWidget* owner = nullptr);
    ~TpFrmTesteDoProtocolo() override;

    QLabel* pLabelMensagem;
    QLabel* pLabelNomeDoParametro;
    QLineEdit* pEditValor;
    QPushButton* pBotaoOk;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pEditValorChange();

    std::unique_ptr<Ui::TpFrmTesteDoProtocolo> ui;
    QString m_textoAntesDeColar;
    bool m_colando = false;    // a paste is to be checked
    bool m_teclaSimples = false; // the last key went down without Ctrl
};

// Set while a test runs.
extern TpFrmTesteDoProtocolo* pFrmTesteDoProtocolo;
