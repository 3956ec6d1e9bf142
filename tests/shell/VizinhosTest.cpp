// What the data module tells the configuration and the forms above it, once the program has
// connected them (LigaVizinhosDoDataModule), with and without each of them present.
#include "DataModuleKelvanu.h"
#include "FrmPerimetria.h"
#include "Kelvano.h"
#include "MessageRecorder.h"
#include "TempDir.h"
#include "Tconfiguracao.h"
#include "frmComposicao.h"
#include "DBLookupComboBox.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(Vizinhos, TheDataModuleReachesTheConfigurationAndTheForms)
{
    TempDir dir;
    const QString folder = dir.path() + QStringLiteral("/base");
    QDir().mkpath(folder);
    TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
    auto* dm = new TpDataModule();
    pDataModule = dm;
    LigaVizinhosDoDataModule(*dm);
    const TpDataModule::TVizinhos& v = dm->Vizinhos;

    // Without the configuration and the forms: the mean, and nothing to tell.
    EXPECT_EQ(v.ValorDasMedidas(), 0);
    v.ProtocoloAtivo(1, 7);
    v.MedidasDaComposicaoAlteradas();
    v.FormulaDaComposicaoAlterada();
    v.MedidasDaPerimetriaAlteradas();
    EXPECT_FALSE(v.FormulaNaCaixaDaComposicao(QStringLiteral("F")));

    EXPECT_FLOAT_EQ(LeMultiplicadoresDoPesoIdeal().SedentarioFem, 1.22f);

    pConfiguracao = new TConfiguracao();
    pConfiguracao->ValorDasMedidas = 1;
    EXPECT_EQ(v.ValorDasMedidas(), 1);
    // The composition form's ideal-weight factors are the configuration's.
    pConfiguracao->MultiplicadorAtivoMasc = 1.5f;
    pConfiguracao->MultiplicadorAtletaFem = 1.01f;
    EXPECT_FLOAT_EQ(LeMultiplicadoresDoPesoIdeal().AtivoMasc, 1.5f);
    EXPECT_FLOAT_EQ(LeMultiplicadoresDoPesoIdeal().AtletaFem, 1.01f);
    v.ProtocoloAtivo(1, 7);
    v.ProtocoloAtivo(0, 3);
    v.ProtocoloAtivo(2, 4); // any other ergometer is the treadmill
    EXPECT_EQ(pConfiguracao->NumProtocoloAtivoBicicleta, 7);
    EXPECT_EQ(pConfiguracao->NumProtocoloAtivoEsteira, 4);

    pFrmComposicao = new TpFrmComposicao();
    pFrmPerimetria = new TpFrmPerimetria();
    v.MedidasDaComposicaoAlteradas();
    EXPECT_TRUE(pFrmComposicao->MedidasAlteradas);
    EXPECT_FALSE(pFrmComposicao->FormulasAlteradas);
    v.FormulaDaComposicaoAlterada();
    EXPECT_TRUE(pFrmComposicao->FormulasAlteradas);
    v.MedidasDaPerimetriaAlteradas();
    EXPECT_TRUE(pFrmPerimetria->MedidasAlteradas);
    // The formula box without the focus is not the one choosing.
    pFrmComposicao->pDBLookupComboBoxFormula->addItem(QStringLiteral("F"));
    EXPECT_FALSE(v.FormulaNaCaixaDaComposicao(QStringLiteral("F")));

    {   // Protocol questions: the online message form, without its "Não".
        MessageRecorder messages;
        bool semNao = false;
        QString texto;
        messages.answer([&](const MessageRecord& r) {
            if (r.dialog) {
                if (auto* nao = r.dialog->findChild<QPushButton*>(QStringLiteral("pBitBtnNao")))
                    semNao = nao->isHidden();
                if (auto* label = r.dialog->findChild<QLabel*>(QStringLiteral("pLabelMensagem")))
                    texto = label->text();
            }
            return int(mrYes);
        });
        messages.answer(mrCancel);
        EXPECT_TRUE(v.ConfirmaProtocolo(QStringLiteral("Apagar?")));
        EXPECT_FALSE(v.ConfirmaProtocolo(QStringLiteral("Apagar?")));
        ASSERT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.last().dialogName, QStringLiteral("pFrmMsgOnLine"));
        EXPECT_TRUE(semNao);
        EXPECT_EQ(texto, QStringLiteral("Apagar?"));
    }

    delete pFrmPerimetria;
    pFrmPerimetria = nullptr;
    delete pFrmComposicao;
    pFrmComposicao = nullptr;
    delete pConfiguracao;
    pConfiguracao = nullptr;
    delete dm;
    pDataModule = nullptr;
    TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
}

} // namespace
