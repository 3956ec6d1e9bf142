#pragma once
// The class library's shape: a rectangle filled with its brush colour and outlined with its pen,
// or a line drawn with its pen (horizontal when wider than tall). A mouse press on it is reported
// with the button and the global position, for forms that open a colour dialog or a menu there.
// Stored colours are Windows colour values (0x00BBGGRR); Cor and SetCor read and set the brush in
// that form.
#include <QColor>
#include <QWidget>

class TShape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor CorDoPincel READ CorDoPincel WRITE AjustarCorDoPincel)
    Q_PROPERTY(QColor CorDaCaneta READ CorDaCaneta WRITE AjustarCorDaCaneta)
    Q_PROPERTY(bool CanetaVisivel READ CanetaVisivel WRITE AjustarCanetaVisivel)
    Q_PROPERTY(bool Linha READ Linha WRITE AjustarLinha)
public:
    explicit TShape(QWidget* parent = nullptr);

    QColor CorDoPincel() const { return m_pincel; }
    void AjustarCorDoPincel(const QColor& c);
    QColor CorDaCaneta() const { return m_caneta; }
    void AjustarCorDaCaneta(const QColor& c);
    bool CanetaVisivel() const { return m_canetaVisivel; }
    void AjustarCanetaVisivel(bool v);
    bool Linha() const { return m_linha; }
    void AjustarLinha(bool v);

    int Cor() const { return DeQColor(m_pincel); }
    void SetCor(int corWindows) { AjustarCorDoPincel(ParaQColor(corWindows)); }
    static QColor ParaQColor(int corWindows) { return QColor(corWindows & 0xFF, (corWindows >> 8) & 0xFF, (corWindows >> 16) & 0xFF); }
    static int DeQColor(const QColor& cor) { return cor.red() | (cor.green() << 8) | (cor.blue() << 16); }

Q_SIGNALS:
    void MouseDown(Qt::MouseButton botao, const QPoint& global);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor m_pincel = Qt::white;
    QColor m_caneta = Qt::black;
    bool m_canetaVisivel = true;
    bool m_linha = false;
};
