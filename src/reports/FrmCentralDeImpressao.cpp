#include "FrmCentralDeImpressao.h"

#include "DataModuleKelvanu.h"

TpFrmCentralDeImpressao* pFrmCentralDeImpressao = nullptr;

TpFrmCentralDeImpressao::TpFrmCentralDeImpressao(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("pFrmCentralDeImpressao"));
    setWindowTitle(tr("Imprimindo..."));
}

TpFrmCentralDeImpressao::~TpFrmCentralDeImpressao()
{
    if (pFrmCentralDeImpressao == this)
        pFrmCentralDeImpressao = nullptr;
}

void TpFrmCentralDeImpressao::Imprime()
{
    if (!pDataModule)
        return;
    TTable* articulacoes = pDataModule->pTableArticulacoes;
    const bool filtrada = articulacoes->Filtered();
    articulacoes->SetFiltered(true); // the component's filter "Ativa = true"
    struct Restaura
    {
        TTable* t;
        bool f;
        ~Restaura()
        {
            try {
                t->SetFiltered(f);
            } catch (const Exception&) {
            }
        }
    } restaura{articulacoes, filtrada};
    // The report sections are printed here.
}
