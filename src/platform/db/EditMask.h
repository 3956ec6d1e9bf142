#pragma once
// The class library's edit masks, as "!00/00/0099;1;_": a mask part, then whether literals are
// stored with the value (1) or not (0), then the blank character. Mask characters:
//   !  leading blanks instead of trailing for optional positions   > <  upper/lower case from here
//   <> no case change    \  next character is a literal   L l  letter (required/optional)
//   A a letter or digit   C c  any character   0 digit required   9 digit optional
//   #  digit, '+' or '-' optional   :  time separator   /  date separator   anything else literal.
// Qt's input masks read 0 and 9 the other way round; QtInputMask() converts.
#include <QString>
#include <QVector>

class EditMask
{
public:
    EditMask() = default;
    static EditMask Parse(const QString& mask); // an empty text gives an empty mask
    bool IsEmpty() const { return m_slots.isEmpty(); }

    bool SaveLiterals() const { return m_saveLiterals; }
    QChar Blank() const { return m_blank; }

    // The same mask in QLineEdit::setInputMask syntax (with the blank character).
    QString QtInputMask() const;

    // The edit text for a stored value: literals placed, unfilled positions shown as Blank().
    QString FormatValue(const QString& storedValue) const;
    // True when every required position of an edit text holds a fitting character.
    // errorPos receives the first offending position.
    bool Validate(const QString& editText, int* errorPos = nullptr) const;
    // The value to store for an edit text: literals kept or dropped as SaveLiterals() says,
    // blank positions read as spaces, trailing spaces trimmed. Raises EDBEditError when
    // Validate fails ("Invalid input value. Use escape key to abandon changes").
    QString ValueOf(const QString& editText) const;
    // The edit text with blanks shown as spaces (what the application handler compares against
    // "  /  /    " for an empty date).
    QString TextWithSpaces(const QString& editText) const;

private:
    struct Slot
    {
        QChar kind;         // mask character, or 0 for a literal
        QChar literal;
        bool required = false;
        int caseMode = 0;   // 0 none, 1 upper, 2 lower
    };
    QVector<Slot> m_slots;
    bool m_saveLiterals = true;
    bool m_leadingBlanks = false;
    QChar m_blank = QLatin1Char('_');
};
