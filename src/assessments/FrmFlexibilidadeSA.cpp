/*
 * Runs the reach flexibility dialog on the age-norm base form. It lays out the men's and women's
 * norm grids once, binds the AlcanceMax field of the FlexSA table, and classifies the reach
 * against the grid for the person's sex. ClassificaFlexibilidade picks and colours that grid when
 * the sex changes, then classifies the stored value. Leaving the edit classifies the typed text.
 */
#include "FrmFlexibilidadeSA.h"
#include "ui_FrmFlexibilidadeSA.h"

#include "DBEdit.h"
#include "MessageService.h"

#include <QEvent>

// Cleared by the destructor only while it still points to this form.
TpFrmFlexSA* pFrmFlexSA = nullptr;

namespace {

// The texts of a grid's cells and of its title in one colour.
void pinta(QTableWidget* grade, QLabel* titulo, const QColor& texto, const QColor& corDoTitulo)
{
    // Cells without an item are skipped.
    for (int l = 0; l < grade->rowCount(); ++l)
        for (int c = 0; c < grade->columnCount(); ++c)
            if (QTableWidgetItem* item = grade->item(l, c))
                item->setForeground(texto);
    QPalette p = titulo->palette();
    p.setColor(QPalette::WindowText, corDoTitulo);
    titulo->setPalette(p);
}

} // namespace

TpFrmFlexSA::TpFrmFlexSA(QWidget* owner)
    : TFrmNormaPorIdade(owner, QStringLiteral("FrmFlexibilidadeSA")), ui(std::make_unique<Ui::TpFrmFlexSA>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    Button3 = ui->Button3;
    pDBEditAlcanceMax = ui->pDBEditAlcanceMax;
    pLabelAvFlexibilidade = ui->pLabelAvFlexibilidade;
    pLabelTabFlexHomens = ui->pLabelTabFlexHomens;
    pLabelTabFlexMulheres = ui->pLabelTabFlexMulheres;
    pGridFlexHomens = ui->pGridFlexHomens;
    pGridFlexMulheres = ui->pGridFlexMulheres;
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button3, &QPushButton::clicked, this, &TpFrmFlexSA::Button3Click);
    if (pDataModule)
        pDBEditAlcanceMax->SetDataSource(pDataModule->pDataSourceFlexSA);
    pDBEditAlcanceMax->SetDataField(QStringLiteral("AlcanceMax"));
    LigaEdicoes({pDBEditAlcanceMax});
    FormCreate();
}

TpFrmFlexSA::~TpFrmFlexSA()
{
    if (pFrmFlexSA == this)
        pFrmFlexSA = nullptr;
}

void TpFrmFlexSA::FormCreate()
{
    // Both sexes' norms are laid out once: the grids do not change with the person.
    PreparaGrade(pGridFlexHomens);
    PreparaGrade(pGridFlexMulheres);
    EscreveIntervalos(pGridFlexHomens, NormaAlcance(true));
    EscreveIntervalos(pGridFlexMulheres, NormaAlcance(false));
}

TTable* TpFrmFlexSA::Tabela() const
{
    return pDataModule ? pDataModule->pTableFlexSA : nullptr;
}

TDataSource* TpFrmFlexSA::Fonte() const
{
    return pDataModule ? pDataModule->pDataSourceFlexSA : nullptr;
}

void TpFrmFlexSA::ClassificaFlexibilidade()
{
    const QString sexo = SexoDoAvaliado();
    // The grids are recoloured on first use or when the sex differs from the last one seen. An
    // empty sex triggers this on every call.
    if (SexoTabelas.isEmpty() || SexoTabelas != sexo || !GridAtual) {
        SexoTabelas = sexo;
        // Any sex SexoMasculino rejects, empty included, selects the women's grid.
        const bool masculino = SexoMasculino(sexo);
        GridAtual = masculino ? pGridFlexHomens : pGridFlexMulheres;
        QTableWidget* outra = masculino ? pGridFlexMulheres : pGridFlexHomens;
        QLabel* tituloAtual = masculino ? pLabelTabFlexHomens : pLabelTabFlexMulheres;
        QLabel* outroTitulo = masculino ? pLabelTabFlexMulheres : pLabelTabFlexHomens;
        outra->clearSelection();
        outra->setCurrentItem(nullptr);
        // The unused grid is greyed and has no selection; the chosen grid gets black text and a
        // green title.
        pinta(outra, outroTitulo, QColor(165, 165, 165), QColor(128, 128, 128));
        pinta(GridAtual, tituloAtual, QColor(Qt::black), QColor(0, 128, 0));
    }
    TTable* t = Tabela();
    const bool comLinha = t && t->Active() && !t->IsEmpty();
    // Without an active, non-empty table row, an empty value is classified.
    pLabelAvFlexibilidade->setText(
        Classifica(GridAtual, comLinha ? t->FieldByName(QStringLiteral("AlcanceMax"))->AsString() : QString(), &TagAlcance));
}

void TpFrmFlexSA::ClassificaEdicao(TDBEdit* edicao)
{
    if (edicao == pDBEditAlcanceMax)
        pDBEditAlcanceMaxExit();
}

void TpFrmFlexSA::pDBEditAlcanceMaxExit()
{
    // The grid is picked first if nothing has been classified yet, so Classifica never gets a null
    // grid.
    if (!GridAtual)
        ClassificaFlexibilidade();
    // Classifies the edit's typed text, not the stored field, so the result shows before the value
    // is posted.
    pLabelAvFlexibilidade->setText(Classifica(GridAtual, pDBEditAlcanceMax->text(), &TagAlcance));
}

void TpFrmFlexSA::Button3Click()
{
    TFrmNormaPorIdade::Button3Click();
}

void TpFrmFlexSA::IvTranslator1AfterTranslate()
{
    // Headers are rewritten only once a grid has been chosen.
    if (SexoTabelas.isEmpty())
        return;
    EscreveCabecalhos(pGridFlexHomens);
    EscreveCabecalhos(pGridFlexMulheres);
}

void TpFrmFlexSA::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi would reset the result label to its designer text, so the current
        // classification is kept and put back.
        const QString classe = pLabelAvFlexibilidade->text();
        ui->retranslateUi(this);
        pLabelAvFlexibilidade->setText(classe);
        IvTranslator1AfterTranslate();
    }
    TFrmNormaPorIdade::changeEvent(event);
}
