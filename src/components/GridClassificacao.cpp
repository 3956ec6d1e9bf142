/*
 * Implements the classification grid, a 7 by 2 table whose row 0 holds the titles and whose rows 1
 * to 6 hold level names and interval texts. A delegate creates the in-place line edit, registers
 * it as FEditor and routes its key presses and focus losses to teclaNoEditor and editorPerdeFoco.
 * Column 1 keystrokes are vetted one character at a time against the interval grammar. Leaving or
 * confirming a cell runs ValidarCelula, which parses the text into FLimites through
 * GuardarLimites, and AjustarCells applies the same check to text set by code.
 */
#include "GridClassificacao.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// FLimites has one entry per row, 7, so this count and that array size go together; entry 0, the
// title row, stays empty.
constexpr int kLinhas = 7;  // the title row and six levels
constexpr int kColunas = 2; // level name, interval

// '-' counts as an operator, so a digit typed right after '-' gets a blank before it, as after
// '<', '>' or '='.
bool ehOperador(QChar c)
{
    return c == u'<' || c == u'=' || c == u'>' || c == u'-';
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// True only when the whole trimmed text is one base-10 integer: '35' and ' 35 ' pass, while '',
// '<5' and '21 - 30' fail; valor is written only on success.
bool inteiro(const QString& texto, qint64* valor)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok, 10);
    if (ok)
        *valor = v;
    return ok;
}

// Keeps a parsed or adjusted number inside int, so '> 2147483647' gives INT_MAX for n + 1.
int limitado(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// What an editing key sees: the editor's text without its selected part (R), the position of
// the selection (p), and the characters of R before and at p (null at either end).
struct Contexto
{
    QString texto;
    int inicio = 0;
    int tamanho = 0;
    QString resto;
    QChar anterior;
    QChar proximo;
};

// Example: text '21 - 30' with '- ' selected from 3 gives inicio 3, tamanho 2, resto '21 30',
// anterior ' ' and proximo '3'.
Contexto contexto(const QLineEdit* le)
{
    Contexto c;
    c.texto = le->text();
    c.inicio = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    c.tamanho = le->hasSelectedText() ? int(le->selectedText().size()) : 0;
    // PegarTextoSemParteSelecionada
    c.resto = c.texto.left(c.inicio) + c.texto.mid(c.inicio + c.tamanho);
    if (c.inicio > 0)
        c.anterior = c.resto.at(c.inicio - 1);
    if (c.inicio < c.resto.size())
        c.proximo = c.resto.at(c.inicio);
    return c;
}

} // namespace

// The in-place editor of the grid and the drawing of its cells.
class TDelegadoClassificacao : public QStyledItemDelegate
{
public:
    explicit TDelegadoClassificacao(TGridClassificacao* grade) : QStyledItemDelegate(grade), m_grade(grade) {}

    // Column 1's editor holds at most TamanhoDoIntervalo characters; registering it makes it the
    // FEditor that the key and focus handlers use.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* le = new QLineEdit(parent);
        le->setFrame(false);
        le->setAlignment(alinhamento());
        if (index.column() == 1)
            le->setMaxLength(TGridClassificacao::TamanhoDoIntervalo);
        m_grade->editorCriado(le);
        return le;
    }

    // Key presses reach teclaNoEditor before the line edit sees them; a focus loss the grid wants
    // undone is consumed, so the base filter does not act on it.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (auto* le = qobject_cast<QLineEdit*>(object)) {
            if (event->type() == QEvent::KeyPress && m_grade->teclaNoEditor(le, static_cast<QKeyEvent*>(event)))
                return true;
            if (event->type() == QEvent::FocusOut && m_grade->editorPerdeFoco(le))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

protected:
    // Selected cells take the grid's own selection colours and bold or italic choice, read again
    // at each paint.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = alinhamento();
        if (option->state & QStyle::State_Selected) {
            option->palette.setColor(QPalette::Highlight, m_grade->LinhaSel_CorFundo());
            option->palette.setColor(QPalette::HighlightedText, m_grade->LinhaSel_CorFonte());
            option->font.setBold(m_grade->NegritoNaSelecao());
            option->font.setItalic(m_grade->ItalicoNaSelecao());
        }
    }

private:
    // Anything other than left or right justify is drawn centred.
    Qt::Alignment alinhamento() const
    {
        switch (m_grade->Alinhamento()) {
        case taLeftJustify: return Qt::AlignLeft | Qt::AlignVCenter;
        case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case taCenter: break;
        }
        return Qt::AlignCenter;
    }

    TGridClassificacao* m_grade;
};

TGridClassificacao::TGridClassificacao(QWidget* Owner) : QTableWidget(kLinhas, kColunas, Owner), Erro(new TErro)
{
    // Headers are hidden because the titles live in row 0 as items; every edit trigger, together
    // with currentChanged, keeps an editor open on the current data cell.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(100);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setMinimumSectionSize(1);
    resize(206, 137);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setItemDelegate(new TDelegadoClassificacao(this));
    FcLinhaSel_CorFundo = palette().color(QPalette::Highlight);
    FcLinhaSel_CorFonte = palette().color(QPalette::HighlightedText);
    for (int r = 0; r < kLinhas; ++r) {
        for (int c = 0; c < kColunas; ++c) {
            auto* item = new QTableWidgetItem;
            if (r == 0) {
                // The title row cannot be selected or edited.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            setItem(r, c, item);
        }
    }
    // Titles go through AjustarCells on row 0, which stores them without an interval check.
    AjustarTituloCol(0, QStringLiteral("Classificação"));
    AjustarTituloCol(1, QStringLiteral("Intervalo"));
}

TGridClassificacao::~TGridClassificacao()
{
    delete Erro;
}

// Returns nullptr outside the grid and creates a missing item, so a write to a never-filled cell
// still lands.
QTableWidgetItem* TGridClassificacao::celula(int Col, int Row)
{
    if (Col < 0 || Col >= columnCount() || Row < 0 || Row >= rowCount())
        return nullptr;
    QTableWidgetItem* it = item(Row, Col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(Row, Col, it);
    }
    return it;
}

// The message is left to the caller, which sets or clears it.
void TGridClassificacao::reporErro()
{
    Erro->Codigo = 0;
    Erro->Coluna = -1;
    Erro->Linha = -1;
}

// ---------------------------------------------------------------------------------------------
// Cells and limits

void TGridClassificacao::AjustarCells(int Col, int Row, const QString& Text)
{
    reporErro();
    Erro->Mensagem = QStringLiteral("Sem Erro");
    QTableWidgetItem* it = celula(Col, Row);
    if (!it)
        return;
    // Example: '21 - 30' for row 2 while row 1 holds '<= 20' is stored, but '20 - 30' is refused
    // with code 2 and the cell keeps its old text.
    if (Col == 1 && Row > 0 && !GuardarLimites(Text, Col, Row, Erro))
        return;
    it->setText(Text);
    // An editor open on the cell would write its old text back when it closes.
    if (FEditor && currentRow() == Row && currentColumn() == Col)
        FEditor->setText(Text);
}

QString TGridClassificacao::PegarCells(int Col, int Row) const
{
    const QTableWidgetItem* it = (Col >= 0 && Row >= 0) ? item(Row, Col) : nullptr;
    return it ? it->text() : QString();
}

void TGridClassificacao::limpaLimites(int Row)
{
    if (Row >= 0 && Row < int(FLimites.size()))
        FLimites[Row].reset();
}

void TGridClassificacao::LimparGrid(int Col)
{
    const bool todas = Col < 0 || Col >= columnCount();
    for (int c = 0; c < columnCount(); ++c) {
        if (!todas && c != Col)
            continue;
        // Rows start at 1, so the titles are never cleared.
        for (int r = 1; r < rowCount(); ++r) {
            if (QTableWidgetItem* it = celula(c, r))
                it->setText(QString());
            if (c == 1)
                limpaLimites(r);
            // An editor open on a cleared cell is emptied too, or it would write the old text
            // back.
            if (FEditor && currentRow() == r && currentColumn() == c)
                FEditor->clear();
        }
    }
}

const TLimites* TGridClassificacao::Limites(int Row) const
{
    return Row >= 0 && Row < int(FLimites.size()) ? FLimites[Row].get() : nullptr;
}

int TGridClassificacao::ClassificarValor(int Valor) const
{
    // Rows are tried top-down and the first match wins: with '<= 20' in row 1 and '21 - 30' in row
    // 2, 25 gives 2, and 31 gives -1 unless a later row holds it.
    for (int r = 1; r < rowCount(); ++r) {
        const TLimites* l = Limites(r);
        if (l && l->Inferior <= Valor && Valor <= l->Superior)
            return r;
    }
    return -1;
}

// Examples: '>= 56' reads after '=' and gives 56; '> 56' gives 57; '21 - 30' reads before '-' and
// gives 21; '35' gives 35; '<= 20' fails the parse and gives INT_MIN, meaning no lower limit.
int TGridClassificacao::PegarLimiteInferior(const QString& Texto)
{
    qint64 n = 0;
    const int maior = int(Texto.indexOf(u'>'));
    if (maior >= 0) {
        const int igual = int(Texto.indexOf(u'=', maior));
        if (!inteiro(Texto.mid((igual >= 0 ? igual : maior) + 1), &n))
            return INT_MIN;
        return limitado(igual >= 0 ? n : n + 1);
    }
    const int traco = int(Texto.indexOf(u'-'));
    return inteiro(traco >= 0 ? Texto.left(traco) : Texto, &n) ? limitado(n) : INT_MIN;
}

// Mirrors the lower limit: '<= 20' gives 20, '< 20' gives 19, '21 - 30' reads after '-' and gives
// 30, '35' gives 35, and '>= 56' fails the parse and gives INT_MAX.
int TGridClassificacao::PegarLimiteSuperior(const QString& Texto)
{
    qint64 n = 0;
    const int menor = int(Texto.indexOf(u'<'));
    if (menor >= 0) {
        const int igual = int(Texto.indexOf(u'='));
        if (!inteiro(Texto.mid((igual >= 0 ? igual : menor) + 1), &n))
            return INT_MAX;
        return limitado(igual >= 0 ? n : n - 1);
    }
    const int traco = int(Texto.indexOf(u'-'));
    return inteiro(traco >= 0 ? Texto.mid(traco + 1) : Texto, &n) ? limitado(n) : INT_MAX;
}

bool TGridClassificacao::GuardarLimites(const QString& Texto, int Col, int Row, TErro* Erro)
{
    // A row outside FLimites is refused without touching Erro.
    if (Row < 0 || Row >= int(FLimites.size()))
        return false;
    // An empty interval is always accepted and drops the row's limits.
    if (Texto.isEmpty()) {
        limpaLimites(Row);
        return true;
    }
    bool aceito = true;
    auto recusa = [&](int codigo, const QString& mensagem) {
        aceito = false;
        Erro->Codigo = codigo;
        Erro->Mensagem = mensagem;
    };
    const int inferior = PegarLimiteInferior(Texto);
    const int superior = PegarLimiteSuperior(Texto);
    // Each failing check overwrites the one before: the last one is reported. The texts are the
    // dictionary's, for the form that shows them.
    static_assert(TamanhoDoIntervalo == 10, "the size is named in the message");
    if (Texto.size() > TamanhoDoIntervalo)
        recusa(5, QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "O intervalo não cabe em 10 caracteres.")));
    if (inferior > superior)
        recusa(1, QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Incoerência entre os limites.")));
    // Rows 2 and up need a filled row above whose upper limit is below this lower limit: with '<=
    // 20' above, '20 - 30' fails because 20 >= 20, and '21 - 30' passes.
    if (Row > 1) {
        const TLimites* acima = Limites(Row - 1);
        if (!acima)
            recusa(3, QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "A célula anterior não pode estar vazia.")));
        else if (acima->Superior >= inferior)
            recusa(2, QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Incoerência de limites com a célula anterior.")));
    }
    // An empty row below is allowed; a filled one must start above this upper limit.
    if (Row < rowCount() - 1) {
        const TLimites* abaixo = Limites(Row + 1);
        if (abaixo && abaixo->Inferior <= superior)
            recusa(4, QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Incoerência de limites com a célula posterior.")));
    }
    // The failing cell is recorded only on refusal.
    if (!aceito) {
        Erro->Coluna = Col;
        Erro->Linha = Row;
        return false;
    }
    // Accepted limits replace any kept before for the row.
    FLimites[Row] = std::make_unique<TLimites>(inferior, superior);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Titles and looks

QString TGridClassificacao::PegarTituloCol(int Index) const
{
    return Index == 0 || Index == 1 ? FTitulos[Index] : QString();
}

void TGridClassificacao::AjustarTituloCol(int Index, const QString& Titulo)
{
    if (rowCount() < 1 || (Index != 0 && Index != 1))
        return;
    FTitulos[Index] = Titulo;
    AjustarCells(Index, 0, Titulo);
}

// Each of these setters repaints the viewport so the delegate draws with the new value.
void TGridClassificacao::AjustarFAlinhamento(TAlignment Valor)
{
    FAlinhamento = Valor;
    viewport()->update();
}

void TGridClassificacao::AjustarFcLinhaSel_CorFundo(const QColor& Valor)
{
    FcLinhaSel_CorFundo = Valor;
    viewport()->update();
}

void TGridClassificacao::AjustarFcLinhaSel_CorFonte(const QColor& Valor)
{
    FcLinhaSel_CorFonte = Valor;
    viewport()->update();
}

// Values outside TEstiloDeFonte leave both flags as they were and skip the repaint.
void TGridClassificacao::AjustarFfsLinhaSel_EstiloFonte(int Valor)
{
    switch (Valor) {
    case efNormal: FbNegrito = FbItalico = false; break;
    case efNegrito: FbNegrito = true; FbItalico = false; break;
    case efItalico: FbNegrito = false; FbItalico = true; break;
    case efNegritoEItalico: FbNegrito = FbItalico = true; break;
    default: return;
    }
    viewport()->update();
}

TEstiloDeFonte TGridClassificacao::PegarFfsLinhaSel_EstiloFonte() const
{
    if (FbNegrito && FbItalico)
        return efNegritoEItalico;
    if (FbNegrito)
        return efNegrito;
    if (FbItalico)
        return efItalico;
    return efNormal;
}

// ---------------------------------------------------------------------------------------------
// Validation

bool TGridClassificacao::ValidarCelula()
{
    // A cell with no accepted keystroke since its last check or since it became current is not
    // checked again.
    if (!FbCelulaModificada)
        return true;
    reporErro();
    Erro->Mensagem.clear();
    const int col = currentColumn();
    const int row = currentRow();
    // The editor's text is read because it has not yet been written to the item.
    const QString texto = FEditor ? FEditor->text() : PegarCells(col, row);
    FbValidando = true;
    // Fim clears FbValidando on every return path. While it is set, editorPerdeFoco ignores focus
    // losses, such as one caused by a message shown from OnErroNosLimites, so no second check
    // starts inside the first.
    struct Fim
    {
        bool& f;
        ~Fim() { f = false; }
    } fim{FbValidando};
    // Only column 1 is checked; a name in column 0 is always accepted.
    if (col == 1 && !GuardarLimites(texto, col, row, Erro)) {
        if (OnErroNosLimites)
            OnErroNosLimites(Erro);
        return false;
    }
    FbCelulaModificada = false;
    // The checked text is copied to the item, so PegarCells and Escape see it.
    if (QTableWidgetItem* it = celula(col, row))
        it->setText(texto);
    if (OnCelulaValidada)
        OnCelulaValidada(texto, col, row);
    return true;
}

bool TGridClassificacao::WMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Delete in column 1 is checked here so that ValidarExclusao can widen the selection before
    // the editor deletes it; a refused key is zeroed.
    if (Key == Qt::Key_Delete && currentColumn() == 1 && FEditor && !ValidarExclusao(FEditor, Qt::Key_Delete)) {
        Key = 0;
        return false;
    }
    // OnKeyDown may zero Key, which also refuses it.
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    return Key != 0;
}

void TGridClassificacao::keyPressEvent(QKeyEvent* Event)
{
    // A key the editor left to the grid has been through the key-down already.
    int tecla = Event->key();
    const bool doEditor = FEditor && FEditor->hasFocus();
    // When the grid itself has focus, a refused key never reaches the table's navigation.
    if (!doEditor && !WMKeyDown(tecla, Event->modifiers()))
        return;
    QTableWidget::keyPressEvent(Event);
}

void TGridClassificacao::mousePressEvent(QMouseEvent* Event)
{
    const QModelIndex alvo = indexAt(Event->position().toPoint());
    if (alvo.isValid() && alvo.row() == 0)
        return; // the title row is never selected
    // Moving to another cell first checks the current one. On failure the click is dropped and the
    // focus goes back to the editor, so the current cell does not change.
    if (alvo.isValid() && alvo != currentIndex() && !ValidarCelula()) {
        if (FEditor)
            FEditor->setFocus();
        return;
    }
    QTableWidget::mousePressEvent(Event);
    // A click on the current cell returns the focus to its editor.
    if (FEditor && alvo == currentIndex())
        FEditor->setFocus();
}

void TGridClassificacao::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTableWidget::currentChanged(Current, Previous);
    // A new current cell starts unmodified, so leaving it without typing skips the check.
    FbCelulaModificada = false;
    // The editor is always shown on a data cell.
    if (Current.isValid() && Current.row() > 0)
        edit(Current);
}

void TGridClassificacao::editorCriado(QLineEdit* Editor)
{
    // FEditor is a QPointer, so it becomes null by itself when the editor is destroyed.
    FEditor = Editor;
    // textEdited is emitted only for user edits, so text put in by code (Escape, AjustarCells,
    // LimparGrid) does not mark the cell modified.
    connect(Editor, &QLineEdit::textEdited, this, [this] { FbCelulaModificada = true; });
}

bool TGridClassificacao::editorPerdeFoco(QLineEdit* Editor)
{
    if (FbValidando)
        return true; // a message about the cell took the focus for a moment
    QWidget* novo = QApplication::focusWidget();
    // A click inside the grid: the press decides whether the cell may be left.
    if (novo == this || novo == viewport())
        return true;
    // A passing check lets the focus go as usual.
    if (ValidarCelula())
        return false;
    // Otherwise the focus is given back by a queued call, after the focus change under way has
    // finished.
    QMetaObject::invokeMethod(Editor, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    return true;
}

bool TGridClassificacao::teclaNoEditor(QLineEdit* Editor, QKeyEvent* Event)
{
    int tecla = Event->key();
    // The key-down runs first and a refused key is consumed. The switch then reads the event's own
    // key, not a value OnKeyDown may have set.
    if (!WMKeyDown(tecla, Event->modifiers()))
        return true;
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter validates and stays: the editor is always shown.
        ValidarCelula();
        return true;
    case Qt::Key_Escape:
        // Back to the text the cell holds, which passed its check.
        Editor->setText(PegarCells(currentColumn(), currentRow()));
        FbCelulaModificada = false;
        return true;
    // Navigation keys pass on to the grid only when the cell checks out.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return !ValidarCelula();
    // In column 1, Backspace may first widen the selection to a whole group, or be refused.
    case Qt::Key_Backspace:
        return currentColumn() == 1 && !ValidarExclusao(Editor, Qt::Key_Backspace);
    case Qt::Key_Delete:
        return false; // checked with the key-down
    default: break;
    }
    // Column 0, control characters and Ctrl or Alt shortcuts go to the editor unchecked; a
    // printable character in column 1 is consumed when ValidarInsercao refuses it.
    const QString texto = Event->text();
    if (currentColumn() != 1 || texto.isEmpty() || texto.at(0) < QChar(32) ||
        (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    return !ValidarInsercao(Editor, texto.at(0));
}

// The blank goes in before the selection or cursor, and the selection moves one step right, so the
// typed key then replaces the same text. For example, '<' with the cursor at 1 becomes '< ' with
// the cursor at 2, and typing '5' gives '< 5'.
void TGridClassificacao::AcrescentarEspaco(QLineEdit* Editor)
{
    const int inicio = Editor->hasSelectedText() ? Editor->selectionStart() : Editor->cursorPosition();
    const int tamanho = Editor->hasSelectedText() ? int(Editor->selectedText().size()) : 0;
    QString texto = Editor->text();
    texto.insert(inicio, u' ');
    Editor->setText(texto);
    if (tamanho > 0)
        Editor->setSelection(inicio + 1, tamanho);
    else
        Editor->setCursorPosition(inicio + 1);
}

bool TGridClassificacao::ValidarInsercao(QLineEdit* Editor, QChar Tecla)
{
    const Contexto c = contexto(Editor);
    const QString& r = c.resto;
    // semOperador looks at R, so an operator inside the selection about to be replaced does not
    // count.
    const bool semOperador = !r.contains(u'<') && !r.contains(u'>') && !r.contains(u'=') && !r.contains(u'-');
    // The text must still fit its slot, with the blank that may come first.
    auto cabe = [&](int mais) { return r.size() + mais <= TamanhoDoIntervalo; };

    // A digit is refused in four places: where the replaced selection holds '-' and the rest is
    // not one number; before a blank that does not lead to '-' (allowed at 2 in '21 - 30', refused
    // at 1 in '< 5'); between a blank and '-'; and before '<', '=' or '>'.
    if (ehDigito(Tecla)) {
        if (r.isEmpty())
            return true;
        if (c.texto.mid(c.inicio, c.tamanho).contains(u'-')) {
            qint64 n = 0;
            if (!inteiro(r, &n))
                return false;
        }
        if (c.proximo == u' ' && (c.inicio + 1 >= r.size() || r.at(c.inicio + 1) != u'-'))
            return false;
        if (c.proximo == u'-' && c.anterior == u' ')
            return false;
        if (c.proximo == u'<' || c.proximo == u'=' || c.proximo == u'>')
            return false;
        // After an operator, the digit needs room for itself and for the blank that
        // AcrescentarEspaco inserts.
        const bool espaco = ehOperador(c.anterior);
        if (!cabe(espaco ? 2 : 1))
            return false;
        if (espaco)
            AcrescentarEspaco(Editor); // '<5' is typed as '< 5'
        return true;
    }
    // A blank is allowed only between an operator and a digit or between a digit and '-', the two
    // places the grammar has one.
    if (Tecla == u' ')
        return cabe(1) && ((ehOperador(c.anterior) && ehDigito(c.proximo)) || (ehDigito(c.anterior) && c.proximo == u'-'));
    // '<' and '>' may only open a text that has no operator yet.
    if (Tecla == u'<' || Tecla == u'>')
        return c.inicio == 0 && semOperador && cabe(1);
    // '=' may only directly follow a leading '<' or '>', and only once.
    if (Tecla == u'=')
        return c.inicio == 1 && (r.startsWith(u'<') || r.startsWith(u'>')) && !r.contains(u'=') && cabe(1);
    // '-' needs a number before it and no other operator; after a digit a blank is inserted first,
    // so '20' becomes '20 -'.
    if (Tecla == u'-') {
        if (c.inicio == 0 || !semOperador)
            return false;
        const bool espaco = ehDigito(c.anterior);
        if (!cabe(espaco ? 2 : 1))
            return false;
        if (espaco)
            AcrescentarEspaco(Editor); // '20-' is typed as '20 -'
        return true;
    }
    return false;
}

bool TGridClassificacao::ValidarExclusao(QLineEdit* Editor, int Tecla)
{
    // Delete is refused right after a blank and otherwise widens over the run of blanks and
    // operators ahead: with the cursor at 2 in '21 - 30', ' - ' is selected. Backspace is refused
    // before a blank or '=' and otherwise selects the run ending at the cursor, which at 5 in '21
    // - 30' is the same ' - '.
    const Contexto c = contexto(Editor);
    const auto grupo = [](QChar x) { return x == u' ' || ehOperador(x); };
    int inicio = c.inicio;
    int tamanho = c.tamanho;
    if (Tecla == Qt::Key_Delete) {
        if (c.anterior == u' ')
            return false;
        // Delete takes a group of blanks and operators (' - ', '<= ') whole.
        for (int i = c.inicio; i < c.resto.size() && grupo(c.resto.at(i)); ++i)
            ++tamanho;
    } else {
        if (c.proximo == u' ' || c.proximo == u'=')
            return false;
        // Backspace takes the group that ends before the cursor whole.
        int passados = 0;
        for (int i = c.inicio - 1; i >= 0 && grupo(c.resto.at(i)); --i) {
            --inicio;
            tamanho = ++passados;
        }
    }
    const QString selecao = c.texto.mid(inicio, tamanho);
    // Removing a '-' must leave an empty text or one number: taking ' - ' from '21 - 30' leaves
    // '2130', which passes.
    if (selecao.contains(u'-')) {
        const QString fica = c.texto.left(inicio) + c.texto.mid(inicio + tamanho);
        qint64 n = 0;
        if (!fica.isEmpty() && !inteiro(fica, &n))
            return false;
    }
    // Only a non-empty selection is set; otherwise the editor's own key removes one character.
    if (tamanho > 0)
        Editor->setSelection(inicio, tamanho);
    return true;
}
