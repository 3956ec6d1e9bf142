// A joint's stored intervals: six fatias of 10 characters, one per classification level.
#include "ClassificacaoPorIdade.h"

#include <gtest/gtest.h>

namespace {

TEST(IntervalosDaArticulacaoTest, SixSlotsTrimmedAndNoReadingPastTheField)
{
    const struct
    {
        QByteArray campo;
        std::array<const char*, 6> fatias;
    } casos[] = {
        {QByteArray("< 10      10 - 19   20 - 29   30 - 39   40 - 49   >= 50     "), {"< 10", "10 - 19", "20 - 29", "30 - 39", "40 - 49", ">= 50"}},
        {QByteArray(), {"", "", "", "", "", ""}},                                      // null: 60 blanks
        {QByteArray("< 90"), {"< 90", "", "", "", "", ""}},                             // shorter than one slot
        {QByteArray("< 100     100 - 160 > 160"), {"< 100", "100 - 160", "> 160", "", "", ""}}, // a slot cut short
        {QByteArray("< 5\0\0\0\0\0\0\0" "5 - 9\0\0\0\0\0", 20), {"< 5", "5 - 9", "", "", "", ""}}, // padded with zeros
        {QByteArray(70, 'x'), {"xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxxxxx"}}, // longer: six only
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo.constData());
        const std::array<QString, 6> fatias = IntervalosDaArticulacao(c.campo);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(fatias[i], QLatin1String(c.fatias[i])) << i;
    }
}

} // namespace
