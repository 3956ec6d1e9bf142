#include "frmLaudo20.h"
#include "ui_frmLaudo20.h"

#include "DataModuleKelvanu.h"
#include "MessageService.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

TpFrmLaudo* pFrmLaudo = nullptr;

TpFrmLaudo::TpFrmLaudo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmLaudo>())
{
    ui->setupUi(this);
    if (pDataModule) {
        pTableFrases = pDataModule->pTableFrases;
        pTableAvaliados = pDataModule->pTableAvaliados;
        pTableComposicoes = pDataModule->pTableComposicoes;
    }
    connect(ui->pBotaoOk, &QPushButton::clicked, this, [this] {
        SalvaLaudo();
        done(mrOk);
    });
    connect(ui->pBotaoSair, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ui->pBotaoVoltar, &QPushButton::clicked, this, [this] { done(mrVoltar); });
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TpFrmLaudo::~TpFrmLaudo()
{
    restauraFrases();
}

void TpFrmLaudo::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TpFrmLaudo::FormShow()
{
    if (!pTableFrases || m_frasesTomadas)
        return;
    m_filtroAnterior = pTableFrases->Filter();
    m_filtradoAnterior = pTableFrases->Filtered();
    m_tagAnterior = pTableFrases->Tag;
    m_frasesTomadas = true;
    pTableFrases->SetFilter(QStringLiteral("SuperGrupo = 'Laudo'"));
    pTableFrases->SetFiltered(true);
    pTableFrases->Tag = 5;
}

// Other forms that write phrases must not have them filed under "Laudo" after the editor is gone.
void TpFrmLaudo::restauraFrases()
{
    if (!m_frasesTomadas || !pTableFrases)
        return;
    m_frasesTomadas = false;
    pTableFrases->Tag = m_tagAnterior;
    pTableFrases->SetFilter(m_filtroAnterior);
    pTableFrases->SetFiltered(m_filtradoAnterior);
}

void TpFrmLaudo::SalvaLaudo()
{
    if (!pTableComposicoes || !pTableComposicoes->Active())
        return;
    const TDataSetState estado = pTableComposicoes->State();
    if (estado != TDataSetState::dsEdit && estado != TDataSetState::dsInsert)
        return;
    const bool alterado = pTableComposicoes->Modified();
    pTableComposicoes->Post();
    if (alterado && pDataModule)
        pDataModule->AvaliacaoAlterada = true;
}

void TpFrmLaudo::reject()
{
    done(mrCancel);
}

void TpFrmLaudo::done(int r)
{
    restauraFrases();
    QDialog::done(r);
}

void TpFrmLaudo::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}
