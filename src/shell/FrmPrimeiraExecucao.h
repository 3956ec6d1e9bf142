#pragma once
// The first-run question: the language of the program, in both languages (no dictionary yet).
// The programs backup and reparo ask it the same way.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmPrimeiraExecucao;
}
class QRadioButton;

class TpFrmPrimeiraExecucao : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmPrimeiraExecucao(QWidget* parent = nullptr);
    ~TpFrmPrimeiraExecucao() override;

    QRadioButton* pRadioButtonPortugues() const;
    QRadioButton* pRadioButtonIngles() const;
    int Idioma() const; // 0 Portuguese, 1 English

    // Asks for confirmation of the chosen language; false keeps the form open.
    bool FormCloseQuery();

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TpFrmPrimeiraExecucao> ui;
};

extern TpFrmPrimeiraExecucao* pFrmPrimeiraExecucao;

// Start-up language: reads the first-run flag and the language from the settings store and,
// on the first run or when they cannot be read, asks (and stores the answer). 0 or 1.
int LeIdiomaDaExecucao(const QString& rootKey = QStringLiteral("Software\\Dornvell\\iNUSKKelvano"));

// The language an earlier run stored in the section Geral of the settings, read without creating
// anything: 0 or 1, and 0 when none can be read. The forms of the programs read it so when they are created.
int IdiomaGravado(const QString& rootKey = QStringLiteral("Software\\Dornvell\\iNUSKKelvano"));
