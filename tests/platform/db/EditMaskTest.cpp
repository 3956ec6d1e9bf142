// The class library's edit masks and their Qt equivalent.
#include "EditMask.h"
#include "Exceptions.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Mask literals hold non-ASCII text, so they are read as UTF-8.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Each case gives a mask and what parsing it should yield: the save-literals flag, the blank
// character and the Qt input mask, whose text after ';' is the blank.
struct ParseCase
{
    const char* mask;
    bool saveLiterals;
    char blank;
    const char* qtMask;
};

// Failure messages name a case by its mask only.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.mask << '"';
}

class EditMaskParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(EditMaskParseTest, FieldsAndQtSpelling)
{
    const ParseCase& c = GetParam();
    const EditMask m = EditMask::Parse(q(c.mask));
    EXPECT_FALSE(m.IsEmpty());
    EXPECT_EQ(m.SaveLiterals(), c.saveLiterals);
    EXPECT_EQ(m.Blank(), QLatin1Char(c.blank));
    EXPECT_EQ(m.QtInputMask(), q(c.qtMask));
}

// A mask with no ';' parts, or an empty blank part, still yields save-literals true and blank '_'.
// A "<>" pair turns into Qt's '!', and a leading one is simply dropped.
INSTANTIATE_TEST_SUITE_P(Masks, EditMaskParseTest, ::testing::Values(
    // Qt reads 0 and 9 the other way round.
    ParseCase{"!00/00/0099;1;_", true, '_', "99/99/9900;_"},
    ParseCase{"00000\\-000;1;_", true, '_', "99999-999;_"},
    ParseCase{"00000\\-000;0;_", false, '_', "99999-999;_"},
    ParseCase{"99:99;1;_", true, '_', "00:00;_"},
    ParseCase{"00:00", true, '_', "99:99;_"},
    ParseCase{"00:00;0", false, '_', "99:99;_"},
    ParseCase{"00:00;1;", true, '_', "99:99;_"},
    ParseCase{"0,99;1;_", true, '_', "9,00;_"},
    ParseCase{">LL<ll;0; ", false, ' ', ">AA<aa; "},
    ParseCase{"<>AAaa;1;*", true, '*', "NNnn;*"},
    ParseCase{">CCc<>ccc", true, '_', ">XXx!xxx;_"},
    ParseCase{"##0", true, '_', "##9;_"},
    // Literals that mean something to Qt get escaped; '_' is a fixed space.
    ParseCase{"99h99", true, '_', "00\\h00;_"},
    ParseCase{"\\A\\0\\9\\\\0", true, '_', "\\A\\0\\9\\\\9;_"},
    ParseCase{"000_000", true, '_', "999 999;_"},
    ParseCase{"(00) 0000-0000;1;_", true, '_', "(99) 9999-9999;_"}));

// An empty mask passes every text through unchanged and accepts any text, and a
// default-constructed mask counts as empty too.
TEST(EditMask, EmptyMask)
{
    const EditMask m = EditMask::Parse(QString());
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_TRUE(m.QtInputMask().isEmpty());
    EXPECT_EQ(m.FormatValue(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_TRUE(m.Validate(QStringLiteral("anything at all")));
    EXPECT_EQ(m.ValueOf(QStringLiteral("abc ")), QStringLiteral("abc "));
    EXPECT_TRUE(EditMask().IsEmpty());
}

// A literal ';' cannot be written in a Qt mask because ';' starts the blank part, so no Qt mask is
// produced, yet the mask still validates text.
TEST(EditMask, LiteralSemicolonHasNoQtSpelling)
{
    const EditMask m = EditMask::Parse(QStringLiteral("00\\;00"));
    EXPECT_TRUE(m.QtInputMask().isEmpty());
    EXPECT_TRUE(m.Validate(QStringLiteral("12;34")));
}

// Each case pairs a stored value with the text the edit should show.
struct FormatCase
{
    const char* mask;
    const char* stored;
    const char* edit;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.mask << "\" \"" << c.stored << '"';
}

class FormatValueTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValueTest, PlacesLiteralsAndBlanks)
{
    const EditMask m = EditMask::Parse(q(GetParam().mask));
    EXPECT_EQ(m.FormatValue(q(GetParam().stored)), q(GetParam().edit));
}

// A short group is padded with the blank before the next literal ("1/5/2024" shows "1_/5_/2024"),
// and extra text beyond the mask is cut off. When literals are not saved, they are put back in
// ("01310100" shows "01310-100").
INSTANTIATE_TEST_SUITE_P(Values, FormatValueTest, ::testing::Values(
    FormatCase{"!00/00/0099;1;_", "12/05/2024", "12/05/2024"},
    FormatCase{"!00/00/0099;1;_", "12/05/24", "12/05/24__"},
    FormatCase{"!00/00/0099;1;_", "", "__/__/____"},
    FormatCase{"!00/00/0099;1;_", "1/5/2024", "1_/5_/2024"},
    FormatCase{"!00/00/0099;1;_", "12/05/2024999", "12/05/2024"},
    FormatCase{"00000\\-000;1;_", "01310-100", "01310-100"},
    FormatCase{"00000\\-000;1;_", "01310100", "01310-100"},
    FormatCase{"00000\\-000;1;_", "0131", "0131_-___"},
    FormatCase{"00000\\-000;0;_", "01310100", "01310-100"},
    FormatCase{"00000\\-000;0;_", "0131", "0131_-___"},
    FormatCase{"99:99;1;_", "", "__:__"},
    FormatCase{"99:99;1;_", "5 :3", "5_:3_"},
    FormatCase{"99:99;1;_", "12:30", "12:30"},
    FormatCase{"00:00", "02:30", "02:30"},
    FormatCase{">LL<ll;0; ", "abCD", "ABcd"},
    FormatCase{"!999;0;_", "12", "_12"},
    FormatCase{"!999;0;_", " 12", "_12"},
    FormatCase{"CCC;0;_", "a b", "a b"}));

// Each case sets an expected verdict and, for rejected text, the index where the error is
// reported.
struct ValidateCase
{
    const char* mask;
    const char* edit;
    bool valid;
    int errorPos;
};

void PrintTo(const ValidateCase& c, std::ostream* os)
{
    *os << '"' << c.mask << "\" \"" << c.edit << '"';
}

class ValidateTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateTest, RequiredPositionsAndCharacterKinds)
{
    const ValidateCase& c = GetParam();
    const EditMask m = EditMask::Parse(q(c.mask));
    // The position starts at -1 and is compared only when the text is rejected.
    int pos = -1;
    EXPECT_EQ(m.Validate(q(c.edit), &pos), c.valid);
    if (!c.valid) {
        EXPECT_EQ(pos, c.errorPos);
    }
    EXPECT_EQ(m.Validate(q(c.edit)), c.valid); // no position asked for
}

// The reported index is the first offending character, or the first required position left empty.
// Under "!00/00/0099", "12/05" fails at 6, the first required digit after the second '/', and
// "12/05/2___" fails at 7. A mask made only of optional places, such as "99:99", accepts the empty
// string.
INSTANTIATE_TEST_SUITE_P(Texts, ValidateTest, ::testing::Values(
    ValidateCase{"!00/00/0099;1;_", "12/05/2024", true, 0},
    ValidateCase{"!00/00/0099;1;_", "12/05/24__", true, 0},
    ValidateCase{"!00/00/0099;1;_", "12/05/24  ", true, 0},
    ValidateCase{"!00/00/0099;1;_", "1_/05/2024", false, 1},
    ValidateCase{"!00/00/0099;1;_", "__/__/____", false, 0},
    ValidateCase{"!00/00/0099;1;_", "  /  /    ", false, 0},
    ValidateCase{"!00/00/0099;1;_", "12/05/2___", false, 7},
    ValidateCase{"!00/00/0099;1;_", "ab/05/2024", false, 0},
    ValidateCase{"!00/00/0099;1;_", "12-05-2024", false, 2},
    ValidateCase{"!00/00/0099;1;_", "12/05/2024x", false, 10},
    ValidateCase{"!00/00/0099;1;_", "12/05", false, 6},
    ValidateCase{"!00/00/0099;1;_", "", false, 0},
    ValidateCase{"00000\\-000;1;_", "01310-100", true, 0},
    ValidateCase{"00000\\-000;1;_", "01310-1__", false, 7},
    ValidateCase{"99:99;1;_", "__:__", true, 0},
    ValidateCase{"99:99;1;_", "5_:3_", true, 0},
    ValidateCase{"99:99;1;_", "1a:30", false, 1},
    ValidateCase{"99:99;1;_", "", true, 0},
    ValidateCase{"00:00", "02:30", true, 0},
    ValidateCase{"00:00", "__:__", false, 0},
    ValidateCase{"00:00", "02:3_", false, 4},
    ValidateCase{">LL<ll;0; ", "AB  ", true, 0},
    ValidateCase{">LL<ll;0; ", "ab\u00e7d", true, 0},
    ValidateCase{">LL<ll;0; ", "A1cd", false, 1},
    ValidateCase{">LL<ll;0; ", "A   ", false, 1},
    ValidateCase{"AAa", "a1_", true, 0},
    ValidateCase{"AAa", "a-_", false, 1},
    ValidateCase{"#00", "-12", true, 0},
    ValidateCase{"#00", "+12", true, 0},
    ValidateCase{"#00", "_12", true, 0},
    ValidateCase{"#00", "x12", false, 0},
    ValidateCase{"CCC", "a b", true, 0},
    ValidateCase{"CCC", "a_b", false, 1}));

// Each case gives the text in the edit and the value that ValueOf should store.
struct ValueCase
{
    const char* mask;
    const char* edit;
    const char* stored;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << '"' << c.mask << "\" \"" << c.edit << '"';
}

class ValueOfTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueOfTest, StoredValue)
{
    const EditMask m = EditMask::Parse(q(GetParam().mask));
    EXPECT_EQ(m.ValueOf(q(GetParam().edit)), q(GetParam().stored));
}

// Trailing blanks are dropped and inner blanks become spaces ("5_:3_" stores "5 :3"). Literals are
// dropped only when the save-literals flag is 0 ("01310-100" stores "01310100").
INSTANTIATE_TEST_SUITE_P(Texts, ValueOfTest, ::testing::Values(
    ValueCase{"!00/00/0099;1;_", "12/05/2024", "12/05/2024"},
    ValueCase{"!00/00/0099;1;_", "12/05/24__", "12/05/24"},
    ValueCase{"00000\\-000;1;_", "01310-100", "01310-100"},
    ValueCase{"00000\\-000;0;_", "01310-100", "01310100"},
    ValueCase{"99:99;1;_", "12:30", "12:30"},
    ValueCase{"99:99;1;_", "5_:3_", "5 :3"},
    // An edit left untouched stores nothing rather than its separators.
    ValueCase{"99:99;1;_", "__:__", ""},
    ValueCase{"99:99;0;_", "__:__", ""},
    ValueCase{"00:00", "02:30", "02:30"},
    ValueCase{">LL<ll;0; ", "abCD", "ABcd"},
    ValueCase{">LL<ll;0; ", "AB  ", "AB"},
    ValueCase{"!999;0;_", "_12", " 12"},
    ValueCase{"CCC;0;_", "a b", "a b"}));

// For text that fits its mask, formatting the stored value must give back the same edit text.
TEST(EditMask, ValueOfRoundTripsThroughFormatValue)
{
    const struct { const char* mask; const char* edit; } cases[] = {
        {"!00/00/0099;1;_", "12/05/2024"}, {"!00/00/0099;1;_", "12/05/24__"},
        {"00000\\-000;1;_", "01310-100"}, {"00000\\-000;0;_", "01310-100"},
        {"99:99;1;_", "5_:3_"}, {"!999;0;_", "_12"}, {">LL<ll;0; ", "AB  "},
    };
    for (const auto& c : cases) {
        const EditMask m = EditMask::Parse(q(c.mask));
        EXPECT_EQ(m.FormatValue(m.ValueOf(q(c.edit))), q(c.edit)) << c.mask << ' ' << c.edit;
    }
}

// Text that fails Validate, whether empty in a required place or too long, makes ValueOf throw
// EDBEditError with this message.
TEST(EditMask, ValueOfRefusesTextThatDoesNotFit)
{
    const EditMask m = EditMask::Parse(QStringLiteral("!00/00/0099;1;_"));
    try {
        m.ValueOf(QStringLiteral("1_/05/2024"));
        FAIL() << "accepted";
    } catch (const EDBEditError& e) {
        EXPECT_EQ(e.ClassName(), QStringLiteral("EDBEditError"));
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid input value. Use escape key to abandon changes"));
    }
    EXPECT_THROW(m.ValueOf(QStringLiteral("__/__/____")), EDBEditError);
    EXPECT_THROW(m.ValueOf(QStringLiteral("12/05/20245")), EDBEditError);
}

// Only blanks that sit at mask places become spaces. Text past the mask's end, such as the "_x"
// that follows ten places, and a text shorter than the mask are left as they are.
TEST(EditMask, TextWithSpaces)
{
    const EditMask date = EditMask::Parse(QStringLiteral("!00/00/0099;1;_"));
    EXPECT_EQ(date.TextWithSpaces(QStringLiteral("__/__/____")), QStringLiteral("  /  /    "));
    EXPECT_EQ(date.TextWithSpaces(date.FormatValue(QString())), QStringLiteral("  /  /    "));
    EXPECT_EQ(date.TextWithSpaces(QStringLiteral("12/05/24__")), QStringLiteral("12/05/24  "));
    EXPECT_EQ(date.TextWithSpaces(QStringLiteral("12/05")), QStringLiteral("12/05"));
    EXPECT_EQ(date.TextWithSpaces(QStringLiteral("__/__/_____x")), QStringLiteral("  /  /    _x"));
    // A literal that happens to be the blank stays as it is.
    const EditMask literalBlank = EditMask::Parse(QStringLiteral("00\\*00;1;*"));
    // Position 1 is a blank place and position 2 is the literal '*', so "1***" becomes "1 * ".
    EXPECT_EQ(literalBlank.TextWithSpaces(QStringLiteral("1***")), QStringLiteral("1 * "));
}

// The Qt mask behaves like the class library's mask when typed into.
struct TypingCase
{
    // The mask is given in the class library's syntax and is turned into a Qt mask by the test.
    const char* mask;
    const char* typed;
    const char* display;
    bool acceptable;
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << '"' << c.mask << "\" typing \"" << c.typed << '"';
}

class QtMaskTypingTest : public ::testing::TestWithParam<TypingCase> {};

// The same text is checked three ways: Qt's display, Qt's acceptable-input verdict, and the class
// library's Validate on that display, which must all agree.
TEST_P(QtMaskTypingTest, SameTextAndSameVerdict)
{
    const TypingCase& c = GetParam();
    const EditMask m = EditMask::Parse(q(c.mask));
    QLineEdit edit;
    edit.setInputMask(m.QtInputMask());
    // The cursor is placed at position 0 so that the typed keys fill the mask from its first
    // place.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.displayText(), q(c.display));
    EXPECT_EQ(edit.hasAcceptableInput(), c.acceptable);
    EXPECT_EQ(m.Validate(edit.displayText()), c.acceptable);
}

// Keys the slot refuses are dropped by Qt, so typing "ab12" into a digit mask shows "12/__/____".
INSTANTIATE_TEST_SUITE_P(Masks, QtMaskTypingTest, ::testing::Values(
    TypingCase{"!00/00/0099;1;_", "12052024", "12/05/2024", true},
    TypingCase{"!00/00/0099;1;_", "120524", "12/05/24__", true},
    TypingCase{"!00/00/0099;1;_", "1", "1_/__/____", false},
    TypingCase{"!00/00/0099;1;_", "ab12", "12/__/____", false},
    TypingCase{"00000\\-000;1;_", "01310100", "01310-100", true},
    TypingCase{"00000\\-000;1;_", "0131010", "01310-10_", false},
    TypingCase{"99:99;1;_", "", "__:__", true},
    TypingCase{"99:99;1;_", "5", "5_:__", true},
    TypingCase{"99:99;1;_", "1230", "12:30", true},
    TypingCase{"00:00", "0230", "02:30", true},
    TypingCase{"00:00", "02", "02:__", false},
    TypingCase{"0,99;1;_", "105", "1,05", true},
    TypingCase{"0,99;1;_", "", "_,__", false},
    TypingCase{">LL<ll;0; ", "abCD", "ABcd", true},
    TypingCase{">LL<ll;0; ", "ab", "AB  ", true},
    TypingCase{">LL<ll;0; ", "a1", "A   ", false},
    TypingCase{"AAa", "x7", "x7_", true},
    TypingCase{"CCc", "a b", "a b", true},
    TypingCase{"CCc", "a", "a__", false},
    TypingCase{"#00", "-12", "-12", true},
    TypingCase{"99h99", "1230", "12h30", true}));

// Qt must show FormatValue's output unchanged, with literals and blanks already in place.
TEST(EditMask, QtEditShowsTheFormattedValue)
{
    const struct { const char* mask; const char* stored; } cases[] = {
        {"!00/00/0099;1;_", "12/05/2024"}, {"!00/00/0099;1;_", "12/05/24"}, {"!00/00/0099;1;_", ""},
        {"00000\\-000;1;_", "01310-100"}, {"00000\\-000;0;_", "01310100"}, {"99:99;1;_", "12:30"},
        {"00:00", "02:30"}, {">LL<ll;0; ", "abCD"},
    };
    for (const auto& c : cases) {
        const EditMask m = EditMask::Parse(q(c.mask));
        QLineEdit edit;
        edit.setInputMask(m.QtInputMask());
        const QString text = m.FormatValue(q(c.stored));
        // Setting the text instead of typing it tests the stored-to-display path that a form uses
        // when it loads a record.
        edit.setText(text);
        EXPECT_EQ(edit.displayText(), text) << c.mask << ' ' << c.stored;
    }
}

} // namespace
