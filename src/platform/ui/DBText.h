#pragma once
// A label showing the display text of a field of the current row.
#include "DBControl.h"
#include <QLabel>

class TDBText : public TDBControl<QLabel>
{
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    ~TDBText() override;

private:
    void dataChanged();
};
