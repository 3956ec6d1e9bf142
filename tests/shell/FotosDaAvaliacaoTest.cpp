// The posture photos and defects of an evaluation through the postural form and the main
// window, as a user works: photos imported from files and defects ticked, saved, reopened and
// saved again and again, each photo stored as it was imported and never encoded again.
#include "DBCheckBox.h"
#include "Estacao.h"
#include "FotosPosturais.h"
#include "MessageRecorder.h"
#include "TempDir.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace estacao;

namespace {

class FotosDaAvaliacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = PastaDasEstacoes(dir.path());
        a = std::make_unique<Estacao>();
    }
    void TearDown() override
    {
        a.reset();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }
    void importa(int g)
    {
        const QString caminho = dir.file(QStringLiteral("pessoa%1.JPG").arg(g));
        ASSERT_TRUE(FotoDaGeracao(g, {800, 600}).save(caminho, "JPEG", 92));
        mensagens.answer([caminho](const MessageRecord& r) {
            static_cast<QFileDialog*>(r.dialog)->selectFile(caminho);
            return int(mrOk);
        });
        a->integrado->pBotaoImportarClick();
    }
    QStringList fotosGravadas(int n)
    {
        return RegistrosDiretos(folder, QStringLiteral("SELECT Foto1, Foto2, Foto3, Foto4 FROM PostKelvanu WHERE NumeroExame = %1").arg(n)).value(0);
    }

    TempDir dir;
    QString folder;
    MessageRecorder mensagens;
    std::unique_ptr<Estacao> a;
};

TEST_F(FotosDaAvaliacaoTest, ImportedPhotosSurviveSavesAndReopensByteForByte)
{
    const int n = a->Nova();
    a->integrado->show();
    importa(1);
    importa(2);
    a->integrado->CheckBoxDefeito(1, 1)->click();
    a->integrado->pBotaoSair->click();
    a->janela->pTollbarButtonSalvarClick();
    const QStringList primeira = fotosGravadas(n);
    ASSERT_EQ(primeira.size(), 4);
    EXPECT_EQ(GeracaoDaFoto(QByteArray::fromHex(primeira[0].toLatin1())), 1);
    EXPECT_EQ(GeracaoDaFoto(QByteArray::fromHex(primeira[1].toLatin1())), 2);
    EXPECT_EQ(primeira[2], QStringLiteral("NULL"));
    EXPECT_EQ(ValorDireto(folder, QStringLiteral("SELECT EstadoDefeito1G1 FROM PostKelvanu WHERE NumeroExame = %1").arg(n)), QStringLiteral("1"));

    // Ten more saves, each with a photo change pending: the first two stay byte for byte.
    for (int vez = 0; vez < 10; ++vez) {
        a->janela->pTollbarButtonFecharClick();
        a->Abre(n);
        ASSERT_EQ(a->integrado->pImageList.size(), vez == 0 ? 2 : 3);
        a->integrado->show();
        if (vez == 0) {
            importa(3);
        } else {
            // Photo 3 replaced by itself: the list changes, the stored two do not.
            QMouseEvent clique(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(a->integrado->pImage3, &clique);
            importa(3);
        }
        a->integrado->pBotaoSair->click();
        ASSERT_TRUE(a->integrado->FotosAlteradas);
        a->janela->pTollbarButtonSalvarClick();
        const QStringList agora = fotosGravadas(n);
        ASSERT_EQ(agora.size(), 4);
        EXPECT_EQ(agora[0], primeira[0]) << "save " << vez;
        EXPECT_EQ(agora[1], primeira[1]) << "save " << vez;
        EXPECT_EQ(GeracaoDaFoto(QByteArray::fromHex(agora[2].toLatin1())), 3);
    }
    a->janela->pTollbarButtonFecharClick();
    a->Abre(n);
    ASSERT_EQ(a->integrado->pImageList.size(), 3);
    EXPECT_EQ(GeracaoDaImagem(a->integrado->pImageList[0]), 1);
    EXPECT_TRUE(a->integrado->CheckBoxDefeito(1, 1)->isChecked());
    EXPECT_EQ(FotosDaLinha(a->dm->pTableVisual).size(), 3);
    EXPECT_EQ(DefeitosMarcados(a->dm->pTableVisual).size(), 1);
}

} // namespace
