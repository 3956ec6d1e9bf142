#include "DialogoDeArquivo.h"

QFileDialog* DialogoDeArquivo(QWidget* dono, const char* nome, const QString& filtro, QFileDialog::AcceptMode modo)
{
    auto* d = new QFileDialog(dono);
    d->setObjectName(QString::fromLatin1(nome));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setNameFilter(filtro);
    d->setAcceptMode(modo);
    d->setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return d;
}
