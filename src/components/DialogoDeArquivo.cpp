#include "DialogoDeArquivo.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

QFileDialog* DialogoDeArquivo(QWidget* dono, const char* nome, const QString& filtro, QFileDialog::AcceptMode modo)
{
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
