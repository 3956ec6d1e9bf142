#pragma once
// A group box of radio buttons addressed by position, like the class library's radio group:
// ItemIndex is the position of the checked button among the box's own radio buttons (in
// creation order), -1 when none is checked.
#include <QGroupBox>
#include <QList>

class QRadioButton;

class TRadioGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroupBox(QWidget* parent = nullptr);
    explicit TRadioGroupBox(const QString& title, QWidget* parent = nullptr);

    int ItemIndex() const;
    // -1 unchecks every button; other values outside the list are clamped to it, because the
    // index often comes from stored settings, which may be older or damaged.
    void SetItemIndex(int index);
    int ItemCount() const { return int(Buttons().size()); }
    QList<QRadioButton*> Buttons() const;
};
