#pragma once
// The two progress bars of the online forms: TDSProgress, one colour that the caller changes
// (the heart-rate bars), and TGProgress, a bar whose colour runs from lime to red along its
// length (the calibration's momentary flow).
#include <QColor>
#include <QWidget>

class TBarraProgresso : public QWidget
{
    Q_OBJECT
public:
    explicit TBarraProgresso(QWidget* parent = nullptr);

    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    void SetMax(int max);
    // Kept within 0 to Max.
    void SetPosition(int position);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    virtual void PintaBarra(class QPainter& p, const QRect& cheia, const QRect& total) = 0;

private:
    int FMax = 100;
    int FPosition = 0;
};

class TDSProgress : public TBarraProgresso
{
    Q_OBJECT
public:
    explicit TDSProgress(QWidget* parent = nullptr);
    QColor Cor() const { return FCor; }
    void SetCor(const QColor& cor);

protected:
    void PintaBarra(QPainter& p, const QRect& cheia, const QRect& total) override;

private:
    QColor FCor = QColor(0, 255, 0);
};

class TGProgress : public TBarraProgresso
{
    Q_OBJECT
public:
    explicit TGProgress(QWidget* parent = nullptr);

protected:
    void PintaBarra(QPainter& p, const QRect& cheia, const QRect& total) override;
};
