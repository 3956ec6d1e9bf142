#pragma once
// One check of what a box takes, for every way text comes in: a key typed, a paste by keys, by
// the context menu or by the middle button, a drop. Installed as a line edit's validator, it
// refuses any change that leaves a character the box does not take, as a refused key is refused.
#include <QValidator>

#include <functional>

class QLineEdit;

class TCharacterValidator : public QValidator
{
    Q_OBJECT
public:
    using Accepts = std::function<bool(QChar)>;
    TCharacterValidator(Accepts accepts, QObject* parent);

    State validate(QString& input, int& pos) const override;
    // Whether every character of text is taken.
    bool AcceptsText(const QString& text) const;

private:
    Accepts m_accepts;
};

// The characters of the number boxes.
bool IsDigit(QChar c); // 0 to 9
// A signed real number written with the current decimal separator.
bool IsSignedDecimalCharacter(QChar c);

// Makes box take only the characters accepts takes, typed or pasted.
void AcceptOnly(QLineEdit* box, TCharacterValidator::Accepts accepts);
