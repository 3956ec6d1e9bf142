#pragma once
// TShape: a rectangle filled with a colour that the user clicks to change it (the trace colours
// of the online settings). Colours are held as Windows colour values (0x00BBGGRR).
#include <QColor>
#include <QFrame>

class TShape : public QFrame
{
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);

    int Cor() const { return FiCor; }
    void SetCor(int corWindows);

    static QColor ParaQColor(int corWindows);
    static int DeQColor(const QColor& cor);

Q_SIGNALS:
    void MouseDown();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int FiCor = 0xFFFFFF;
};
