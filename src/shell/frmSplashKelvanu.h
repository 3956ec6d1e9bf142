#pragma once
// The splash shown while the program starts.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmSplashKelvanu;
}
class QLabel;

class TpFrmSplashKelvanu : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmSplashKelvanu(QWidget* parent = nullptr);
    ~TpFrmSplashKelvanu() override;

    QLabel* pJPEGImage() const;
    QLabel* pLabelConversao() const;
    // Loads the splash picture (a JPEG) into pJPEGImage; false when it cannot be read.
    bool CarregaImagem(const QString& resource);
    // Shows, naming the table, or hides the notice that a table is being converted; painted at
    // once, as nothing else paints while the start-up works.
    void MostraConversao(bool visivel, const QString& tabela);

protected:
    void changeEvent(QEvent* e) override;

private:
    std::unique_ptr<Ui::TpFrmSplashKelvanu> ui;
};

extern TpFrmSplashKelvanu* pFrmSplashKelvanu;
