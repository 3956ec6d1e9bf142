#pragma once
// What the comments editor and the phrase editor do alike to the selection of their rich text:
// bold, italic, underline, bullets, alignment, font name and size, the font dialog, and reading
// those back from the selection. The font controls (name combo, size edit with its up-down) are
// bound to the text by one TControleFonte per form.
#include <QObject>
#include <QPointer>
#include <QSpinBox>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QWidget;

// The up-down arrows of the font size, without a text of their own: the size edit beside them
// shows the number.
class TUpDown : public QSpinBox
{
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

namespace formatacao {

inline constexpr int kTamanhoMinimo = 6;
inline constexpr int kTamanhoMaximo = 30;

// The character and paragraph format at the selection (at the caret when nothing is selected).
struct Estado
{
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool topicos = false; // the paragraph is a bulleted item
    Qt::Alignment alinhamento = Qt::AlignLeft;
    int tamanho = 0; // points, rounded
    QString fonte;
};
Estado DaSelecao(const QTextEdit* texto);

void Negrito(QTextEdit* texto, bool ligado);
void Italico(QTextEdit* texto, bool ligado);
void Sublinhado(QTextEdit* texto, bool ligado);
// Bullets on, or off, for every paragraph the selection touches.
void Topicos(QTextEdit* texto, bool ligado);
void Alinhamento(QTextEdit* texto, Qt::Alignment alinhamento);
void Fonte(QTextEdit* texto, const QString& nome);
void Tamanho(QTextEdit* texto, int pontos);

// The font families of the system, sorted as a sorted list of names is (case ignored).
QStringList Fontes();

// A size typed into the size edit: a whole number from 6 to 30.
std::optional<int> TamanhoValido(const QString& texto);

// The font dialog (scalable fonts only) started from the selection's font, shown through the
// message service. The chosen font is applied to the selection and returned; nothing on Cancel.
std::optional<QFont> EscolheFonte(QTextEdit* texto, QWidget* dono);

} // namespace formatacao

// The formatting controls of one form bound to its text: the toggles of bold, italic, underline
// and bullets, the three alignments, the font name combo and the size edit with its up-down. A
// toggle switched by the user applies its format to the selection; Sincroniza brings every
// control into line with the selection, applying nothing meanwhile. The combo takes no typed
// keys; choosing a name sets it on the selection and returns to the text. Leaving the size edit
// with a number outside 6 to 30 says so and returns there; Enter moves on to the next control.
class TControleFormato : public QObject
{
    Q_OBJECT
public:
    enum Formato { Negrito, Italico, Sublinhado, Topicos, Esquerda, Centro, Direita };

    TControleFormato(QTextEdit* texto, QComboBox* fonte, QLineEdit* tamanho, TUpDown* setas, QObject* dono);

    // A menu item, a tool bar action or a button that switches a format.
    void Liga(Formato formato, QAction* alternancia);
    void Liga(Formato formato, QAbstractButton* alternancia);

    // The controls follow the selection.
    void Sincroniza();
    bool Sincronizando() const { return m_sincronizando; }
    // The size edit was left: the size is set, or the message is shown and the edit refocused.
    // False when it was refused.
    bool SaiTamanho();
    // The font dialog, started from the selection; the controls follow what it chose. False
    // when it was cancelled.
    bool EscolheFonte(QWidget* dono);

    // Called after a format was applied by the user.
    std::function<void()> OnAplicado;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void aplica(Formato formato, bool ligado);
    void escolheuFonte(const QString& nome);
    void setasMudaram(int valor);
    void aplicado();

    QPointer<QTextEdit> m_texto;
    QComboBox* m_fonte;
    QLineEdit* m_tamanho;
    TUpDown* m_setas;
    QList<std::pair<Formato, std::function<void(bool)>>> m_marcas; // sets a toggle's state
    bool m_sincronizando = false;
};
