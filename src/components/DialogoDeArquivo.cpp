#include "DialogoDeArquivo.h"

#include "PrivateFolder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

QString ConfiguracaoDosDialogos()
{
    return QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
}

// The folders last visited name the persons whose files were opened or saved, and the colour
// dialogs keep their custom colours in the same file: it is its owner's only before a dialog
// writes it (Qt keeps the permissions of the file it replaces).
void ConfiguracaoDosDialogosPrivada()
{
    const QString arquivo = ConfiguracaoDosDialogos();
    const QFileInfo info(arquivo);
    if (info.isSymLink())
        return;
    if (info.isFile())
        TornaArquivoPrivado(arquivo);
    else if (!info.exists() && CriaPastaPrivada(info.path()))
        CriaArquivoPrivado(arquivo);
}

QFileDialog* DialogoDeArquivo(QWidget* dono, const char* nome, const QString& filtro, QFileDialog::AcceptMode modo)
{
    ConfiguracaoDosDialogosPrivada();
    auto* d = new QFileDialog(dono);
    d->setObjectName(QString::fromLatin1(nome));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setNameFilter(filtro);
    d->setAcceptMode(modo);
    d->setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A name typed whole and confirmed with Enter while its completion list is open leaves that
    // list on the screen after the dialog has closed, where it takes the user's next click: the
    // list goes with the dialog.
    QObject::connect(d, &QDialog::finished, d, [d] {
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (QCompleter* c = e->completer(); c && c->popup())
                c->popup()->hide();
    });
    return d;
}
