/*
 * Wraps a per-character predicate as a QValidator that accepts text only when every character
 * passes, owned by the line edit it is installed on.
 */
#include "CharacterValidator.h"
#include "Formats.h"

#include <QLineEdit>

TCharacterValidator::TCharacterValidator(Accepts accepts, QObject* parent) : QValidator(parent), m_accepts(std::move(accepts)) {}

bool TCharacterValidator::AcceptsText(const QString& text) const
{
    for (QChar c : text)
        if (!m_accepts(c))
            return false;
    return true;
}

QValidator::State TCharacterValidator::validate(QString& input, int&) const
{
    // There is no Intermediate state: one refused character rejects the whole change, and empty
    // text is Acceptable.
    return AcceptsText(input) ? Acceptable : Invalid;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsSignedDecimalCharacter(QChar c)
{
    return IsDigit(c) || c == u'-' || c == FormatSettings::Current().DecimalSeparator;
}

void AcceptOnly(QLineEdit* box, TCharacterValidator::Accepts accepts)
{
    box->setValidator(new TCharacterValidator(std::move(accepts), box));
}
