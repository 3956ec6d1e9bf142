// A new user on the installed database, through the main window: four photos of a person
// imported into the postural form, a defect ticked on each view, the guide lines placed over a
// zoomed photo, the evaluation saved, closed and opened again.
#include "DBCheckBox.h"
#include "DBText.h"
#include "Estacao.h"
#include "MessageRecorder.h"
#include "TMarcadores.h"
#include "TMedidaImagem.h"
#include "TempDir.h"

#include <QAction>
#include <QFileDialog>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace estacao;

namespace {

class PosturalDoNovoUsuarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = PastaInstalada(dir.path(), QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) "
                                                           "VALUES (1, 'Novo Usuario', '1990-02-11', 'Feminino');"));
        a = std::make_unique<Estacao>();
    }
    void TearDown() override
    {
        a.reset();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }

    // A photo file as a camera leaves it, its generation in its bars.
    QString fotoEmArquivo(int g)
    {
        const QString caminho = dir.path() + QStringLiteral("/IMG_%1.JPG").arg(g);
        EXPECT_TRUE(FotoDaGeracao(g, {1024, 768}).save(caminho, "JPEG", 90));
        return caminho;
    }
    // The first defect of view g that the installation names.
    int defeitoNomeado(int g) const
    {
        for (int d = 1; d <= 16; ++d)
            if (a->integrado->CheckBoxDefeito(d, g)->isEnabled())
                return d;
        return 0;
    }
    QList<int> geracoes() const
    {
        QList<int> g;
        for (const QImage& f : a->integrado->pImageList)
            g << GeracaoDaImagem(f);
        return g;
    }

    TempDir dir;
    QString folder;
    std::unique_ptr<Estacao> a;
    MessageRecorder mensagens;
};

TEST_F(PosturalDoNovoUsuarioTest, FourPhotosAndTheirDefectsAreAsLeftAfterSaveCloseAndReopen)
{
    const int n = a->Nova();
    ASSERT_GT(n, 0);
    TpFrmIntegrado* f = a->integrado;
    QStringList arquivos;
    for (int g = 1; g <= 4; ++g)
        arquivos << fotoEmArquivo(10 + g);
    QList<int> marcados; // the defect ticked on each view

    // The form as the window shows it; inside it, the open dialog of each import.
    int formas = 0;
    mensagens.answer([&](const MessageRecord& r) {
        if (r.dialog != f) {
            ADD_FAILURE() << "unexpected: " << r.text.toStdString();
            return int(mrCancel);
        }
        ++formas;
        f->show();
        for (const QString& arquivo : arquivos) {
            mensagens.answer([arquivo](const MessageRecord& r) {
                auto* escolha = qobject_cast<QFileDialog*>(r.dialog);
                EXPECT_NE(escolha, nullptr) << r.text.toStdString();
                if (!escolha)
                    return int(mrCancel);
                escolha->selectFile(arquivo);
                return int(mrOk);
            });
            f->pBotaoImportar->click();
        }
        EXPECT_EQ(geracoes(), (QList<int>{11, 12, 13, 14}));

        // One defect on each view's page.
        for (int g = 1; g <= 4; ++g) {
            f->pPageControlDefeitos->setCurrentIndex(g - 1);
            const int d = defeitoNomeado(g);
            EXPECT_GT(d, 0) << "view " << g << " has no named defect";
            if (d == 0)
                continue;
            f->CheckBoxDefeito(d, g)->click();
            marcados << d;
        }

        // The second photo, its guide lines, a fixed zoom at its corner and back.
        QTest::mousePress(f->pImage2, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(f->MedidaImagem()->TemImagem());
        f->pBotaoMarcadores->click();
        EXPECT_EQ(f->Marcadores()->Desenhados(), (QList<int>{0, 1}));
        f->Fixo1->trigger();
        f->pBotaoZoomMais->click();
        QTest::mousePress(f->pPaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(f->pPaintBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(f->MedidaImagem()->PegarEstado(), TMedidaImagem::Ampliada);
        const int y = f->Marcadores()->Marcador(0)->Y();
        f->pBotaoZoomMenos->click();
        EXPECT_EQ(f->MedidaImagem()->PegarEstado(), TMedidaImagem::Inteira);
        EXPECT_NE(f->Marcadores()->Marcador(0)->Y(), y) << "the lines follow the zoom back";

        f->pBotaoSair->click();
        EXPECT_FALSE(f->isVisible());
        return f->result();
    });
    a->janela->pMenuPosturalClick();
    ASSERT_EQ(formas, 1);
    ASSERT_EQ(marcados.size(), 4);
    EXPECT_TRUE(a->dm->AvaliacaoAlterada);

    a->janela->pTollbarButtonSalvarClick();
    EXPECT_EQ(a->janela->Estado, 20);
    a->janela->pTollbarButtonFecharClick();
    EXPECT_TRUE(f->pImageList.isEmpty()) << "closing the evaluation lets its photos go";

    // In the file: the four photos in their order and the four ticks.
    const QStringList fotos =
        RegistrosDiretos(folder, QStringLiteral("SELECT hex(Foto1), hex(Foto2), hex(Foto3), hex(Foto4) FROM PostKelvanu WHERE NumeroExame = %1").arg(n))
            .value(0);
    ASSERT_EQ(fotos.size(), 4);
    for (int g = 1; g <= 4; ++g) {
        EXPECT_EQ(GeracaoDaFoto(QByteArray::fromHex(fotos[g - 1].toLatin1())), 10 + g) << g;
        EXPECT_EQ(ValorDireto(folder, QStringLiteral("SELECT EstadoDefeito%1G%2 FROM PostKelvanu WHERE NumeroExame = %3").arg(marcados[g - 1]).arg(g).arg(n)),
                  QStringLiteral("1"))
            << "view " << g;
    }
    EXPECT_EQ(ValorDireto(folder, QStringLiteral("SELECT count(*) FROM PostKelvanu WHERE NumeroExame = %1").arg(n)).toInt(), 1);

    // Opened again: the photos and ticks as they were left, nothing else ticked.
    mensagens.answer(mrCancel);
    a->Abre(n);
    EXPECT_EQ(geracoes(), (QList<int>{11, 12, 13, 14}));
    for (int g = 1; g <= 4; ++g)
        for (int d = 1; d <= 16; ++d)
            EXPECT_EQ(f->CheckBoxDefeito(d, g)->isChecked(), d == marcados[g - 1]) << d << "G" << g;
    EXPECT_FALSE(a->dm->AvaliacaoAlterada);
}

} // namespace
