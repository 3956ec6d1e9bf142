#pragma once
// The program's file dialogs: Qt's own (the same on every desktop, and answerable by tests through
// the message service), one file to open or a file name to save, with a name filter.
#include <QFileDialog>

QFileDialog* DialogoDeArquivo(QWidget* dono, const char* nome, const QString& filtro, QFileDialog::AcceptMode modo);

// The file where Qt's file dialogs keep the folders last visited and their history.
QString ConfiguracaoDosDialogos();

// Makes that file its owner's only (made so when missing); every dialog that writes it calls this
// before it is shown.
void ConfiguracaoDosDialogosPrivada();
