// Printing from the main window, as a user does: the print command, the selection dialog and the
// job, for an evaluation whose posture photos were imported and not saved yet.
#include "Estacao.h"
#include "FotosPosturais.h"
#include "FrmImprimir.h"
#include "MessageRecorder.h"
#include "Printer.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QProcess>
#include <QToolButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace estacao;

namespace {

int imagensNoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(p.waitForFinished(30000));
    return int(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

// The report prints the posture row, and the photos a user imported are in it when he prints,
// saved or not; Save still stores them afterwards.
TEST(ImpressaoDaJanela, PhotosImportedAndNotSavedYetArePrinted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "poppler-utils is needed to read the report back";
    TempDir dir;
    const QString folder = PastaDasEstacoes(dir.path());
    MessageRecorder mensagens;
    Estacao a;
    const int n = a.Nova();
    ASSERT_GT(n, 0);
    a.integrado->show();
    const QString foto = dir.file(QStringLiteral("postura.jpg"));
    ASSERT_TRUE(FotoDaGeracao(5, {640, 480}).save(foto, "JPEG", 92));
    mensagens.answer([&](const MessageRecord& r) {
        static_cast<QFileDialog*>(r.dialog)->selectFile(foto);
        return int(mrOk);
    });
    a.integrado->pBotaoImportarClick();
    a.integrado->pBotaoSair->click();
    ASSERT_TRUE(a.integrado->FotosAlteradas);
    ASSERT_TRUE(FotosDaLinha(a.dm->pTableVisual).isEmpty());

    const QString pdf = dir.file(QStringLiteral("janela.pdf"));
    Printer().SetOutputFileName(pdf);
    mensagens.clear();
    mensagens.answer([&](const MessageRecord& r) {
        auto* d = qobject_cast<TpFrmImprimir*>(r.dialog);
        EXPECT_NE(d, nullptr);
        if (!d)
            return int(mrCancel);
        EXPECT_TRUE(d->bPossuiPostural);
        d->show();
        for (QCheckBox* c : d->findChildren<QCheckBox*>())
            if (c->isChecked() != (c == d->CaixaDaSecao(QStringLiteral("Postural"))))
                c->click();
        d->pBotaoOkClick();
        return d->result();
    });
    a.janela->pTollbarButtonImprimirClick();
    Printer().SetOutputFileName(QString());
    EXPECT_EQ(mensagens.count(), 1);
    EXPECT_EQ(imagensNoPdf(pdf), 1);

    a.janela->pTollbarButtonSalvarClick();
    const QString gravada = RegistrosDiretos(folder, QStringLiteral("SELECT Foto1 FROM PostKelvanu WHERE NumeroExame = %1").arg(n)).value(0).value(0);
    EXPECT_EQ(GeracaoDaFoto(QByteArray::fromHex(gravada.toLatin1())), 5);
}

} // namespace
