// The printer context: none without a printer; page sizes and the printable area in device pixels.
#include "ContextoImpressora.h"

#include <QtPrintSupport/QPrinterInfo>
#include <gtest/gtest.h>

namespace {

TEST(ContextoImpressora, NoneWithoutAPrinter)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    EXPECT_EQ(CriaContextoImpressora(), nullptr);
    EXPECT_FALSE(LiberaContextoImpressora(nullptr));
}

TEST(ContextoImpressora, PrintableAreaLiesInsideTheSheet)
{
    // Without a printer name the context describes an A4 sheet of the PDF device.
    TContextoImpressora c{QString()};
    const int dpi = c.Resolucao();
    ASSERT_GT(dpi, 0);
    EXPECT_NEAR(c.LarguraEmMm(), 210.0, 1.0);
    // A4 is 595 x 842 points.
    EXPECT_NEAR(c.LarguraFisica(), 595.0 / 72 * dpi, 2.0);
    EXPECT_NEAR(c.AlturaFisica(), 842.0 / 72 * dpi, 2.0);
    const QRect area = c.AreaImprimivel();
    EXPECT_GE(area.left(), 0);
    EXPECT_GE(area.top(), 0);
    EXPECT_LE(area.right(), c.LarguraFisica());
    EXPECT_LE(area.bottom(), c.AlturaFisica());
    EXPECT_GT(area.width(), c.LarguraFisica() / 2);
    EXPECT_EQ(c.DeslocamentoX(), area.x());
}

} // namespace
