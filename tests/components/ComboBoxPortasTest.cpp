// The port chooser: each kind lists its ports in natural order, every port for tpTodas, none and
// no question to the system for tpNenhuma, a fresh list on every setting; and the system's own
// source lists the serial ports Qt SerialPort finds.
#include "ComboBoxPortas.h"

#include <QSerialPortInfo>
#include <gtest/gtest.h>

namespace {

// Collects the combo's texts in display order, so a whole list can be compared at once.
QStringList Itens(const QComboBox& c)
{
    QStringList l;
    for (int i = 0; i < c.count(); ++i)
        l << c.itemText(i);
    return l;
}

class ComboBoxPortasTest : public ::testing::Test
{
protected:
    // The fake source counts each call in perguntas and mixes every class. Natural order puts
    // ttyS2 before ttyS10 and ignores case, so arquivo_pdf, Laser_Recepcao and lp0 sort in that
    // order.
    void SetUp() override
    {
        using C = TPorta::TClasse;
        portas = {{QStringLiteral("ttyS10"), C::Serial},    {QStringLiteral("ttyS2"), C::Serial},
                  {QStringLiteral("Laser_Recepcao"), C::Impressora}, {QStringLiteral("lp0"), C::Paralela},
                  {QStringLiteral("ttyUSB0"), C::Serial},   {QStringLiteral("ttyS0"), C::Serial},
                  {QStringLiteral("arquivo_pdf"), C::Impressora}};
        TComboBoxPortas::DefinirFonteDePortas([this] {
            ++perguntas;
            return portas;
        });
    }
    // The source captures this, so it is cleared before the fixture's portas and perguntas are
    // destroyed.
    void TearDown() override { TComboBoxPortas::DefinirFonteDePortas(nullptr); }

    QList<TPorta> portas;
    int perguntas = 0;
};

TEST_F(ComboBoxPortasTest, EachKindListsItsPortsInNaturalOrder)
{
    const struct
    {
        TEnumTipoPortas tipo;
        QStringList itens;
    } casos[] = {
        {tpSeriais, {"ttyS0", "ttyS2", "ttyS10", "ttyUSB0"}},
        {tpParalelas, {"lp0"}},
        {tpSeriaisParalelas, {"lp0", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0"}},
        {tpTodas, {"arquivo_pdf", "Laser_Recepcao", "lp0", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0"}},
        {tpNenhuma, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        TComboBoxPortas combo;
        combo.DeterminaPortas(c.tipo);
        EXPECT_EQ(combo.TipoPortas(), c.tipo);
        EXPECT_EQ(Itens(combo), c.itens);
    }
}

// A new combo asks the source nothing. Choosing tpNenhuma afterwards empties the list without a
// second call.
TEST_F(ComboBoxPortasTest, ANewComboIsAnEmptyDropDownListAndNoKindAsksNothing)
{
    TComboBoxPortas combo;
    EXPECT_EQ(combo.TipoPortas(), tpNenhuma);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.width(), 60);
    EXPECT_EQ(perguntas, 0);

    combo.DeterminaPortas(tpSeriais);
    EXPECT_EQ(perguntas, 1);
    combo.DeterminaPortas(tpNenhuma);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(perguntas, 1);
}

// Each DeterminaPortas call asks the source again and replaces the items: lp1 appears once added,
// and an empty source leaves no old item behind.
TEST_F(ComboBoxPortasTest, SettingTheSameKindAgainRefillsFromScratch)
{
    TComboBoxPortas combo;
    combo.DeterminaPortas(tpParalelas);
    portas.append({QStringLiteral("lp1"), TPorta::TClasse::Paralela});
    combo.DeterminaPortas(tpParalelas);
    EXPECT_EQ(Itens(combo), QStringList({"lp0", "lp1"}));
    portas.clear();
    combo.DeterminaPortas(tpParalelas);
    EXPECT_EQ(combo.count(), 0);
}

// Only Serial ports are compared, and both lists are sorted because the two sources need not list
// ports in the same order.
TEST(ComboBoxPortasSistemaTest, TheSystemsSerialPortsAreThoseQtSerialPortFinds)
{
    QStringList esperadas;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        esperadas << info.portName();
    QStringList seriais;
    for (const TPorta& p : TComboBoxPortas::PortasDoSistema())
        if (p.Classe == TPorta::TClasse::Serial)
            seriais << p.Nome;
    esperadas.sort();
    seriais.sort();
    EXPECT_EQ(seriais, esperadas);
}

} // namespace
