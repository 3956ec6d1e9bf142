// The program's file dialogs as a user types in them.
#include "ArquivosHostis.h"
#include "DialogoDeArquivo.h"
#include "DialogoDeCor.h"
#include "MessageRecorder.h"
#include "TempDir.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// A whole path typed and confirmed with Enter while the completion list is open: the dialog
// takes the file, and the list does not stay on the screen to catch the next click.
TEST(DialogoDeArquivo, TheCompletionListClosesWithTheDialog)
{
    TempDir dir;
    for (const char* nome : {"postura1.jpg", "postura2.jpg"}) {
        QFile f(dir.file(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const std::unique_ptr<QFileDialog> d(
        DialogoDeArquivo(nullptr, "pOpenDialog", QStringLiteral("JPEG (*.jpg)"), QFileDialog::AcceptOpen));
    auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nome, nullptr);
    ASSERT_NE(nome->completer(), nullptr);
    QAbstractItemView* lista = nome->completer()->popup();

    const QString escolhido = dir.file(QStringLiteral("postura1.jpg"));
    bool listaAberta = false;
    QTimer::singleShot(0, d.get(), [&] {
        // Typed as a user types, key by key.
        QTest::keyClicks(nome, escolhido, Qt::NoModifier, 5);
        // The folder is read by a thread of its own; the list opens once it has been read.
        const QDeadlineTimer prazo(10000);
        while (!lista->isVisible() && !prazo.hasExpired())
            QTest::qWait(20);
        listaAberta = lista->isVisible();
        QTest::keyClick(nome, Qt::Key_Return);
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(d->exec(), int(QDialog::Accepted));
    ASSERT_TRUE(listaAberta);
    EXPECT_EQ(d->selectedFiles().value(0), escolhido);
    EXPECT_FALSE(lista->isVisible());
}

// The folders last visited, which Qt's dialogs keep in their settings file, name the persons
// whose files were opened: the file is its owner's only, made by a dialog under the umask 000 or
// found readable by everyone.
TEST(DialogoDeArquivo, TheSettingsFileIsItsOwnersOnly)
{
    TempDir dir;
    const QString conf = ConfiguracaoDosDialogos();
    QFile::remove(conf);
    for (const char* caso : {"made by the dialog", "readable by everyone before"}) {
        SCOPED_TRACE(caso);
        {
            UmaskZero umask;
            const std::unique_ptr<QFileDialog> d(
                DialogoDeArquivo(nullptr, "pOpenDialog", QStringLiteral("JPEG (*.jpg)"), QFileDialog::AcceptOpen));
            d->setDirectory(dir.path());
        } // Qt writes its settings as the dialog goes
        EXPECT_EQ(ModoDe(conf), 0600);
        EXPECT_FALSE(QSettings(conf, QSettings::IniFormat).value(QStringLiteral("FileDialog/lastVisited")).toString().isEmpty());
        ASSERT_TRUE(QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                    | QFileDevice::ReadOther));
    }
}

// The colour dialogs keep the user's custom colours in the same settings file: choosing a colour
// makes it its owner's only before Qt writes it.
TEST(DialogoDeArquivo, ChoosingAColourKeepsTheSettingsFileItsOwnersOnly)
{
    const QString conf = ConfiguracaoDosDialogos();
    QFile::remove(conf);
    UmaskZero umask;
    QColorDialog dialogo;
    MessageRecorder mensagens;
    mensagens.answer(int(mrOk));
    QColor cor(Qt::red);
    EXPECT_TRUE(EscolheCor(&dialogo, &cor));
    EXPECT_EQ(ModoDe(conf), 0600);
}
