#include "FrmNormaPorIdade.h"
#include "DBEdit.h"
#include "FieldDataLink.h"
#include "GuardaDoModulo.h"
#include "MessageService.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// The screen's pixels per inch over the 96 the layouts were drawn for.
double escalaDaTela()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    const double ppi = tela ? tela->logicalDotsPerInch() : 96.0;
    return ppi > 0 ? ppi / 96.0 : 1.0;
}

void celula(QTableWidget* grade, int linha, int coluna, const QString& texto)
{
    QTableWidgetItem* item = grade->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (linha == 0 || coluna == 0) {
            // The fixed row and column look like headings.
            item->setBackground(grade->palette().brush(QPalette::Button));
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        grade->setItem(linha, coluna, item);
    }
    item->setText(texto);
}

// The relative luminance of a colour and the contrast ratio of two colours (WCAG 2).
double Luminancia(const QColor& cor)
{
    const auto canal = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(cor.redF()) + 0.7152 * canal(cor.greenF()) + 0.0722 * canal(cor.blueF());
}

double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The style's highlight, darkened under a light text (lightened under a dark one) until the
// text stands out from it as small text needs (7:1).
QColor FundoLegivel(QColor fundo, const QColor& texto)
{
    const QColor alvo = Luminancia(texto) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    for (int passo = 0; passo < 30 && Contraste(fundo, texto) < 7.0; ++passo)
        fundo = QColor::fromRgbF(fundo.redF() + (alvo.redF() - fundo.redF()) * 0.1f,
                                 fundo.greenF() + (alvo.greenF() - fundo.greenF()) * 0.1f,
                                 fundo.blueF() + (alvo.blueF() - fundo.blueF()) * 0.1f);
    return fundo;
}

} // namespace

TFrmNormaPorIdade::TFrmNormaPorIdade(QWidget* owner, const QString& unidade) : QDialog(owner), m_unidade(unidade)
{
    // Each call goes to the data module of the moment: forms outlive no data module, but tests
    // build them without one.
    Classificador = [](QTableWidget* grade, int idade, int valor) {
        if (pDataModule)
            return pDataModule->ClassificaPorIdade(grade, idade, valor);
        return QString();
    };
}

void TFrmNormaPorIdade::LigaEdicoes(const QList<TDBEdit*>& edicoes)
{
    m_edicoes = edicoes;
    for (TDBEdit* e : edicoes) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { EdicaoAlterada(e); });
    }
}

void TFrmNormaPorIdade::PreparaGrade(QTableWidget* grade)
{
    const double escala = escalaDaTela();
    grade->setColumnCount(kColunas);
    grade->setRowCount(kLinhas);
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->hide();
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    grade->setFocusPolicy(Qt::NoFocus);
    grade->verticalHeader()->setMinimumSectionSize(1);
    grade->verticalHeader()->setDefaultSectionSize(int(20 * escala));
    grade->setColumnWidth(0, int(122 * escala));
    for (int c = 1; c < kColunas; ++c)
        grade->setColumnWidth(c, int(64 * escala));
    int largura = 2 * grade->frameWidth();
    for (int c = 0; c < kColunas; ++c)
        largura += grade->columnWidth(c);
    grade->setFixedSize(largura, 2 * grade->frameWidth() + kLinhas * grade->verticalHeader()->defaultSectionSize());
    // Nothing in the grid is the user's to change; the classified cell still shows as selected,
    // and its text reads well on it.
    grade->setEnabled(false);
    QPalette p = grade->palette();
    for (QPalette::ColorRole r : {QPalette::Highlight, QPalette::HighlightedText, QPalette::Text})
        p.setBrush(QPalette::Disabled, r, p.brush(QPalette::Active, r));
    p.setColor(QPalette::Highlight, FundoLegivel(p.color(QPalette::Active, QPalette::Highlight),
                                                 p.color(QPalette::Active, QPalette::HighlightedText)));
    grade->setPalette(p);
    EscreveCabecalhos(grade);
}

void TFrmNormaPorIdade::EscreveCabecalhos(QTableWidget* grade)
{
    for (int c = 0; c < kColunas; ++c)
        celula(grade, 0, c, CelulaDaNorma(NormaApoio(true), 0, c));
    for (int l = 1; l < kLinhas; ++l)
        celula(grade, l, 0, CelulaDaNorma(NormaApoio(true), l, 0));
}

void TFrmNormaPorIdade::EscreveIntervalos(QTableWidget* grade, const TNormaPorIdade& norma)
{
    for (int l = 1; l < kLinhas; ++l)
        for (int c = 1; c < kColunas; ++c)
            celula(grade, l, c, CelulaDaNorma(norma, l, c));
}

QString TFrmNormaPorIdade::Classifica(QTableWidget* grade, const QString& texto, int* tag)
{
    const QString classe = Classificador(grade, IdadeDoAvaliado(), ValorDoResultado(texto));
    // No current cell (column and row -1) gives no number, and so -9.
    *tag = TagDaCelula(grade->currentColumn(), grade->currentRow());
    return classe;
}

QString TFrmNormaPorIdade::SexoDoAvaliado() const
{
    TpDataModule* dm = pDataModule;
    if (!dm || !dm->pTableAvaliados->Active() || dm->pTableAvaliados->IsEmpty())
        return {};
    return dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString();
}

int TFrmNormaPorIdade::IdadeDoAvaliado() const
{
    TpDataModule* dm = pDataModule;
    if (!dm || !dm->pTableAvaliados->Active() || dm->pTableAvaliados->IsEmpty())
        return 0;
    const QDate nascimento = dm->pTableAvaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate();
    const bool comExame = dm->pTableExames->Active() && !dm->pTableExames->IsEmpty();
    return IdadeNaAvaliacao(nascimento, comExame ? dm->pTableExames->FieldByName(QStringLiteral("Data"))->AsDate() : QDate());
}

void TFrmNormaPorIdade::ClassificaEdicoes()
{
    for (TDBEdit* e : m_edicoes)
        ClassificaEdicao(e);
}

bool TFrmNormaPorIdade::guarda(int linha, const std::function<void()>& operacao)
{
    return GuardaDoModulo(this, Tabela(), m_unidade, linha, operacao);
}

void TFrmNormaPorIdade::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFrmNormaPorIdade::FormShow()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    AvaliacaoAlteradaAoMostrar = dm->AvaliacaoAlterada;
    TTable* tabela = Tabela();
    if (!tabela || !tabela->Active())
        return;
    // On an evaluation without its row this inserts one.
    if (!guarda(__LINE__, [tabela] { tabela->Edit(); }))
        return;
    bAlterado = false;
    if (!m_edicoes.isEmpty()) {
        m_edicoes.first()->setFocus(Qt::OtherFocusReason);
        m_edicoes.first()->selectAll();
    }
}

void TFrmNormaPorIdade::EdicaoAlterada(TDBEdit* edicao)
{
    if (edicao->Modified() && pDataModule)
        pDataModule->AvaliacaoAlterada = true;
    bAlterado = true;
}

bool TFrmNormaPorIdade::eventFilter(QObject* watched, QEvent* event)
{
    auto* edicao = qobject_cast<TDBEdit*>(watched);
    if (edicao && m_edicoes.contains(edicao)) {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Enter goes on to the next control, as Tab does.
                focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && FocusLeavesControl(static_cast<QFocusEvent*>(event))) {
            ClassificaEdicao(edicao);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmNormaPorIdade::FormCloseQuery(int resultado)
{
    TpDataModule* dm = pDataModule;
    TTable* tabela = Tabela();
    if (!dm || !tabela || !tabela->Active())
        return true;
    if (!bAlterado) {
        if (EmEdicao(tabela))
            guarda(__LINE__, [tabela] { tabela->Cancel(); });
        return true;
    }
    // What the focused edit holds reaches its field, as leaving it would; a text the field
    // refuses is told and keeps the form open for the user to correct.
    for (TDBEdit* e : m_edicoes) {
        if (!guarda(__LINE__, [e] { e->UpdateRecord(); }))
            return false;
        ClassificaEdicao(e);
    }
    if (QWidget* foco = focusWidget())
        foco->clearFocus();

    int decisao = resultado == mrOk ? mrYes : resultado == mrCancel ? mrNo : mrNone;
    if (decisao == mrNone)
        decisao = MessageService::Show(dm->pIvDictionary->Translate(QStringLiteral("Alterações pendentes! Deseja salvá-las?")),
                                       dm->pIvDictionary->Translate(QStringLiteral("Atenção")),
                                       MB_YESNOCANCEL | MB_ICONQUESTION, this);
    if (decisao == mrYes) {
        if (EmEdicao(tabela) && !guarda(__LINE__, [tabela] { tabela->Post(); }))
            return false;
    } else if (decisao == mrNo) {
        if (EmEdicao(tabela) && !guarda(__LINE__, [tabela] { tabela->Cancel(); }))
            return false;
        // The edits show the stored values again: their classes and tags follow.
        ClassificaEdicoes();
        dm->AvaliacaoAlterada = AvaliacaoAlteradaAoMostrar;
    } else {
        return false; // the form stays open with what was typed
    }
    bAlterado = false;
    return true;
}

void TFrmNormaPorIdade::done(int r)
{
    if (!FormCloseQuery(r))
        return;
    QDialog::done(r);
}

void TFrmNormaPorIdade::reject()
{
    done(mrCancel);
}

void TFrmNormaPorIdade::Button3Click()
{
    done(mrComentarios);
}
