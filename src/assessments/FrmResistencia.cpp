/*
 * Runs the muscular-resistance dialog on top of TFrmNormaPorIdade: two edits bound to the Apoio
 * and Abdominal fields, each classified in a grid of norm intervals for the person's sex.
 * ClassificaResistencia lays the grids out only when the sex differs from SexoTabelas, then
 * classifies the stored row. Leaving an edit, routed through ClassificaEdicao, classifies the
 * typed text instead. Each classification stores its cell tag in TagApoio or TagAbdominal.
 */
#include "FrmResistencia.h"
#include "ui_FrmResistencia.h"

#include "DBEdit.h"
#include "MessageService.h"

#include <QEvent>

TpFrmResistencia* pFrmResistencia = nullptr;

TpFrmResistencia::TpFrmResistencia(QWidget* owner)
    : TFrmNormaPorIdade(owner, QStringLiteral("FrmResistencia")), ui(std::make_unique<Ui::TpFrmResistencia>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    Button3 = ui->Button3;
    pDBEditRepApoio = ui->pDBEditRepApoio;
    pDBEditRepAbdominal = ui->pDBEditRepAbdominal;
    pLabelAvaliacaoApoio = ui->pLabelAvaliacaoApoio;
    pLabelAvaliacaoAbdominal = ui->pLabelAvaliacaoAbdominal;
    pLabelTabelaApoio = ui->pLabelTabelaApoio;
    pLabelTabelaAbdominal = ui->pLabelTabelaAbdominal;
    pGridApoio = ui->pGridApoio;
    pGridAbdominal = ui->pGridAbdominal;
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button3, &QPushButton::clicked, this, &TpFrmResistencia::Button3Click);
    if (pDataModule) {
        pDBEditRepApoio->SetDataSource(pDataModule->pDataSourceResistencia);
        pDBEditRepAbdominal->SetDataSource(pDataModule->pDataSourceResistencia);
    }
    pDBEditRepApoio->SetDataField(QStringLiteral("Apoio"));
    pDBEditRepAbdominal->SetDataField(QStringLiteral("Abdominal"));
    // Hands the edits to the base, which reports them back through ClassificaEdicao.
    LigaEdicoes({pDBEditRepApoio, pDBEditRepAbdominal});
    FormCreate();
}

TpFrmResistencia::~TpFrmResistencia()
{
    if (pFrmResistencia == this)
        pFrmResistencia = nullptr;
}

void TpFrmResistencia::FormCreate()
{
    PreparaGrade(pGridApoio);
    PreparaGrade(pGridAbdominal);
}

TTable* TpFrmResistencia::Tabela() const
{
    // Both accessors return null when there is no data module.
    return pDataModule ? pDataModule->pTableResistencia : nullptr;
}

TDataSource* TpFrmResistencia::Fonte() const
{
    return pDataModule ? pDataModule->pDataSourceResistencia : nullptr;
}

void TpFrmResistencia::escreveTitulos(bool masculino)
{
    pLabelTabelaApoio->setText(Traduz(QString::fromUtf8(NormaApoio(masculino).Titulo)));
    pLabelTabelaAbdominal->setText(Traduz(QString::fromUtf8(NormaAbdominal(masculino).Titulo)));
}

void TpFrmResistencia::ClassificaResistencia()
{
    const QString sexo = SexoDoAvaliado();
    // An empty SexoTabelas means the grids were never laid out, so the first call always lays them
    // out; a later change of sex rewrites both titles and intervals.
    if (SexoTabelas.isEmpty() || SexoTabelas != sexo) {
        SexoTabelas = sexo;
        const bool masculino = SexoMasculino(sexo);
        escreveTitulos(masculino);
        EscreveIntervalos(pGridApoio, NormaApoio(masculino));
        EscreveIntervalos(pGridAbdominal, NormaAbdominal(masculino));
    }
    TTable* t = Tabela();
    // Without an active, non-empty table, both results are classified as empty text.
    const bool comLinha = t && t->Active() && !t->IsEmpty();
    pLabelAvaliacaoApoio->setText(Classifica(pGridApoio, comLinha ? t->FieldByName(QStringLiteral("Apoio"))->AsString() : QString(), &TagApoio));
    pLabelAvaliacaoAbdominal->setText(
        Classifica(pGridAbdominal, comLinha ? t->FieldByName(QStringLiteral("Abdominal"))->AsString() : QString(), &TagAbdominal));
}

void TpFrmResistencia::ClassificaEdicao(TDBEdit* edicao)
{
    // Dispatches by which edit reported; any other edit is ignored.
    if (edicao == pDBEditRepApoio)
        pDBEditRepApoioExit();
    else if (edicao == pDBEditRepAbdominal)
        pDBEditRepAbdominalExit();
}

void TpFrmResistencia::pDBEditRepApoioExit()
{
    pLabelAvaliacaoApoio->setText(Classifica(pGridApoio, pDBEditRepApoio->text(), &TagApoio));
}

void TpFrmResistencia::pDBEditRepAbdominalExit()
{
    pLabelAvaliacaoAbdominal->setText(Classifica(pGridAbdominal, pDBEditRepAbdominal->text(), &TagAbdominal));
}

void TpFrmResistencia::Button3Click()
{
    TFrmNormaPorIdade::Button3Click();
}

void TpFrmResistencia::IvTranslator1AfterTranslate()
{
    // Before the first layout there is no sex to write titles for.
    if (SexoTabelas.isEmpty())
        return;
    // The titles of the sex the intervals were laid out for, so that they always match.
    escreveTitulos(SexoMasculino(SexoTabelas));
    EscreveCabecalhos(pGridApoio);
    EscreveCabecalhos(pGridAbdominal);
}

void TpFrmResistencia::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi would restore the designer texts of the class labels, so their current
        // texts are saved and put back around it.
        const QString apoio = pLabelAvaliacaoApoio->text();
        const QString abdominal = pLabelAvaliacaoAbdominal->text();
        ui->retranslateUi(this);
        pLabelAvaliacaoApoio->setText(apoio);
        pLabelAvaliacaoAbdominal->setText(abdominal);
        IvTranslator1AfterTranslate();
    }
    TFrmNormaPorIdade::changeEvent(event);
}
