#pragma once
// The print centre: prints the chosen report sections of the open evaluation in one job.
#include <QDialog>

class TpFrmCentralDeImpressao : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmCentralDeImpressao(QWidget* owner = nullptr);
    ~TpFrmCentralDeImpressao() override;

    // One print job. While it prints, the joint table shows only the joints in use.
    void Imprime();
};

extern TpFrmCentralDeImpressao* pFrmCentralDeImpressao;
