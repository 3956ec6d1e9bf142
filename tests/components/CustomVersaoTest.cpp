// The version label: the program's version as four decimal numbers, "?.?.?.?" when it states
// none that reads as a version, the caption fixed when the label is created.
#include "CustomVersao.h"

#include "KelvanoVersion.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(CustomVersaoTest, TheCaptionIsTheVersionInFourDecimalNumbers)
{
    const struct
    {
        const char* versao;
        const char* legenda;
    } casos[] = {
        {"1.2.3.4", "1.2.3.4"},
        {"1.0.0.10", "1.0.0.10"},
        {"01.00.000.010", "1.0.0.10"},
        {"4.0", "4.0.0.0"},
        {"65535.0.0.65535", "65535.0.0.65535"},
        {"", "?.?.?.?"},
        {"65536.0.0.0", "?.?.?.?"},
        {"1.2.3.4.5", "?.?.?.?"},
        {"1..3.4", "?.?.?.?"},
        {"1.2.3.x", "?.?.?.?"},
        {"1.2.3.-4", "?.?.?.?"},
        {"1.2.3.+4", "?.?.?.?"},
        {"v1.2.3.4", "?.?.?.?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        EXPECT_EQ(TCustomVersao::TextoDaVersao(QString::fromLatin1(c.versao)).toStdString(), c.legenda);
    }
}

TEST(CustomVersaoTest, TheLabelShowsTheProgramsVersionAsItWasWhenCreated)
{
    // The programs' application object states the version set in CMake.
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(KELVANO_VERSION_TEXT));
    TCustomVersao label;
    EXPECT_EQ(label.text(), QStringLiteral("%1.%2.%3.%4")
                                .arg(KELVANO_VERSION_MAJOR)
                                .arg(KELVANO_VERSION_MINOR)
                                .arg(KELVANO_VERSION_PATCH)
                                .arg(KELVANO_VERSION_TWEAK));

    const QString antes = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    TCustomVersao semVersao;
    EXPECT_EQ(semVersao.text(), QStringLiteral("?.?.?.?"));
    EXPECT_EQ(label.text(), QStringLiteral("%1").arg(KELVANO_VERSION_TEXT));
    QCoreApplication::setApplicationVersion(antes);
}

} // namespace
