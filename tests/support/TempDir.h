#pragma once
#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test, removed when the test ends.
class TempDir
{
public:
    TempDir() = default;
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
