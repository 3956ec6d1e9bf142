// main() for every test binary: the application object, headless unless told otherwise, with the
// per-user folders (settings, data, runtime) in a private temporary folder so that no test
// touches the real user's settings or database.
#include "Application.h"
#include "Formats.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test finds the process-wide number format as the first did: a language switch reloads it
// from the system's locale, which would otherwise reach the tests after it.
class FormatoPorTeste : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { m_formato = FormatSettings::Current(); }
    void OnTestEnd(const ::testing::TestInfo&) override { FormatSettings::Current() = m_formato; }
    FormatSettings m_formato;
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    const QString root = home.path();
    for (const char* sub : {"config", "data", "runtime", "cache"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The programs' own application object, so exceptions from event handlers are routed as
    // they are in the programs.
    TApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FormatoPorTeste);
    return RUN_ALL_TESTS();
}
