#pragma once
// One more workstation on a database folder: a program of the tests' own, started with settings
// and data of its own, that says "ready" and waits for the word to start.
#include <QProcess>
#include <QString>

#include <memory>

std::unique_ptr<QProcess> IniciaEstacao(const QString& programa, const QString& pasta, const QString& casa);
