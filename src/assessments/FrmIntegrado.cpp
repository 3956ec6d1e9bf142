/*
 * Runs the postural-photo dialog: up to four photos in pImageList appear as thumbnails in a strip,
 * and the current one is shown large in a paint box whose zoom is handled by TMedidaImagem. A
 * TColecaoMarcadores draws two central lines plus a symmetrograph grid over the photo, while
 * TCaptura gives a live video mode in which the grid is shown as thin TPainelGrade frames instead.
 * Four tabs of 16 defect check boxes are bound to the visual data source and written at once on
 * each click. showEvent runs FormShow once per opening and done runs FormClose. In between,
 * m_selecao (photo numbers as strings), m_atual (the current photo, or count+1 for the next free
 * slot) and m_modoVideo steer which photo is shown, replaced or added.
 */
#include "FrmIntegrado.h"
#include "ui_FrmIntegrado.h"

#include "DBCheckBox.h"
#include "DBText.h"
#include "DataModuleKelvanu.h"
#include "DataSource.h"
#include "DialogoDeArquivo.h"
#include "DialogoDeCor.h"
#include "FerramentasPosturais.h"
#include "FotosPosturais.h"
#include "MessageService.h"
#include "Shape.h"
#include "TCaptura.h"
#include "TMarcadores.h"
#include "TMedidaImagem.h"
#include "Table.h"

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>

// The single form instance; the destructor clears it only when it still points at the instance
// being destroyed.
TpFrmIntegrado* pFrmIntegrado = nullptr;

namespace {

const QColor kPrata(0xC0, 0xC0, 0xC0);
const QColor kMarrom(0x80, 0x00, 0x00); // maroon: the current photo's frame
const QColor kOliva(0x80, 0x80, 0x00);

// The zoom cursors: a magnifying glass, with a cross for the fixed zoom.
QCursor cursorDeZoom(bool fixo)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A wide white stroke goes under a thin black one, so the lens stays visible on both dark and
    // light photos.
    g.setPen(QPen(Qt::white, 4));
    g.drawEllipse(QPointF(12, 12), 8, 8);
    g.drawLine(18, 18, 28, 28);
    g.setPen(QPen(Qt::black, 2));
    g.drawEllipse(QPointF(12, 12), 8, 8);
    g.drawLine(18, 18, 28, 28);
    // The plus inside the lens is drawn for both cursors; only the fixed-zoom cursor adds the
    // square around it.
    g.drawLine(8, 12, 16, 12);
    g.drawLine(12, 8, 12, 16);
    if (fixo)
        g.drawRect(5, 5, 14, 14);
    g.end();
    // The hotspot is the lens centre (12,12), so the press point is where the lens is, not the
    // handle's tip.
    return QCursor(p, 12, 12);
}

} // namespace

// The view over the photo: paints the photo, its lines and the zoom's rubber band, and passes
// the mouse to the form.
class TPaintBoxPostural : public QWidget
{
public:
    TPaintBoxPostural(TpFrmIntegrado* form, QWidget* pai) : QWidget(pai), m_form(form)
    {
        setObjectName(QStringLiteral("pPaintBox"));
        // Without tracking, move events arrive only while a button is held; paintBoxMouseMove
        // still checks for the left button.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_form->paintBoxPaint(p);
    }
    // Every button is forwarded on press; paintBoxMouseDown itself ignores all but the left one.
    void mousePressEvent(QMouseEvent* e) override { m_form->paintBoxMouseDown(e->position().toPoint(), e->button(), e->modifiers()); }
    void mouseMoveEvent(QMouseEvent* e) override { m_form->paintBoxMouseMove(e->position().toPoint(), e->buttons()); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Only a left release is forwarded, since only a left press can start a marker drag or a
        // zoom band.
        if (e->button() == Qt::LeftButton)
            m_form->paintBoxMouseUp(e->position().toPoint());
    }

private:
    TpFrmIntegrado* m_form;
};

namespace {

// A symmetrograph line over the live video; Shift or Ctrl and a press recolour the grid.
class TPainelGrade : public QFrame
{
public:
    // Set by criaMarcadores; when left empty, a press on the line does nothing.
    std::function<void(Qt::KeyboardModifiers)> AoPressionar;
    // The palette's Window colour is the line's stored colour (read back by Cor); auto-fill is
    // what makes that colour actually painted.
    explicit TPainelGrade(QWidget* pai) : QFrame(pai) { setAutoFillBackground(true); }
    void AjustarCor(const QColor& c)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, c);
        setPalette(pal);
    }
    QColor Cor() const { return palette().color(QPalette::Window); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (AoPressionar)
            AoPressionar(e->modifiers());
    }
};

} // namespace

TpFrmIntegrado::TpFrmIntegrado(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmIntegrado>())
{
    // The ui pointers are copied into public members so that other code can reach the widgets by
    // their form names.
    ui->setupUi(this);
    pImage1 = ui->pImage1;
    pImage2 = ui->pImage2;
    pImage3 = ui->pImage3;
    pImage4 = ui->pImage4;
    pShape1 = ui->pShape1;
    pShape2 = ui->pShape2;
    pShape3 = ui->pShape3;
    pShape4 = ui->pShape4;
    pPanelImagens = ui->pPanelImagens;
    pEditCapturaTeclas = ui->pEditCapturaTeclas;
    pPageControlDefeitos = ui->pPageControlDefeitos;
    pTabSheet1 = ui->pTabSheet1;
    pTabSheet2 = ui->pTabSheet2;
    pTabSheet3 = ui->pTabSheet3;
    pTabSheet4 = ui->pTabSheet4;
    pPanelMostraImagem = ui->pPanelMostraImagem;
    pPanelCap = ui->pPanelCap;
    pBotaoVideo = ui->pBotaoVideo;
    pBotaoCongelar = ui->pBotaoCongelar;
    pBotaoCapturar = ui->pBotaoCapturar;
    pBotaoZoomMais = ui->pBotaoZoomMais;
    pBotaoZoomMenos = ui->pBotaoZoomMenos;
    pBotaoMarcadores = ui->pBotaoMarcadores;
    pBotaoSimetrografo = ui->pBotaoSimetrografo;
    pBotaoComentarios = ui->pBotaoComentarios;
    pBotaoImportar = ui->pBotaoImportar;
    pBotaoSair = ui->pBotaoSair;
    pBotaoAjustarVideo = ui->pBotaoAjustarVideo;

    // Black behind the photo and the live picture, so the area outside a smaller image stays
    // black.
    QPalette preto = pPanelMostraImagem->palette();
    preto.setColor(QPalette::Window, Qt::black);
    pPanelMostraImagem->setPalette(preto);
    pPanelCap->setPalette(preto);
    pPanelCap->hide();
    // The paint box is created by hand over the photo panel; dispoePaineis later sizes it to the
    // capture size.
    pPaintBox = new TPaintBoxPostural(this, pPanelMostraImagem);
    pPaintBox->setGeometry(pPanelMostraImagem->rect());
    // The four frames stay hidden until marcaMolduras shows those of the selected photos.
    for (TShape* s : {pShape1, pShape2, pShape3, pShape4}) {
        s->AjustarCanetaVisivel(false);
        s->hide();
    }
    // The key strip is lowered out of sight; it only gathers keys, which eventFilter turns into
    // Esc and Delete actions on the selection.
    pEditCapturaTeclas->lower();
    pEditCapturaTeclas->installEventFilter(this);
    pPanelImagens->installEventFilter(this);
    for (QLabel* l : {pImage1, pImage2, pImage3, pImage4}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Mid));
        l->setPalette(p);
        // The filter on each thumbnail turns left clicks into pImageMouseDown and double clicks
        // into an import.
        l->installEventFilter(this);
    }

    // Zoom menu: one of three ways to choose the rectangle.
    auto* menuZoom = new QMenu(this);
    menuZoom->setObjectName(QStringLiteral("pPopupMenuZoom"));
    m_grupoZoom = new QActionGroup(this);
    const auto acao = [&](const char* nome, const QString& texto) {
        QAction* a = menuZoom->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        a->setCheckable(true);
        m_grupoZoom->addAction(a);
        // Changing the zoom kind while the zoom button is down swaps the cursor at once, so the
        // fixed-zoom cursor appears or goes as soon as Fixo is picked.
        connect(a, &QAction::triggered, this, [this] {
            if (pBotaoZoomMais->isChecked())
                cursoresDeZoom();
        });
        return a;
    };
    Proporcional1 = acao("Proporcional1", tr("Proporcional"));
    Livre1 = acao("Livre1", tr("Livre"));
    Fixo1 = acao("Fixo1", tr("Fixo"));
    // Proporcional is the starting kind, and FormClose sets it back on each close.
    Proporcional1->setChecked(true);
    pBotaoZoomMais->setMenu(menuZoom);

    pPopupMenuImagens = new QMenu(this);
    pPopupMenuImagens->setObjectName(QStringLiteral("pPopupMenuImagens"));
    ImportaImagem1 = pPopupMenuImagens->addAction(tr("Importa Imagem..."));
    ImportaImagem1->setObjectName(QStringLiteral("ImportaImagem1"));
    connect(ImportaImagem1, &QAction::triggered, this, &TpFrmIntegrado::pBotaoImportarClick);
    // The strip and every thumbnail open the same import menu, placed at the point of the request
    // in screen coordinates.
    for (QWidget* w : {static_cast<QWidget*>(pPanelImagens), static_cast<QWidget*>(pImage1), static_cast<QWidget*>(pImage2),
                       static_cast<QWidget*>(pImage3), static_cast<QWidget*>(pImage4)})
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { pPopupMenuImagens->popup(w->mapToGlobal(p)); });

    // The pattern lists each extension in several cases so that files match whatever case their
    // names use.
    pOpenDialog = DialogoDeArquivo(this, "pOpenDialog",
                                   Traduz(QStringLiteral("Bitmaps (*.bmp) e JPEG (*.jpg; *.jpeg)")) +
                                       QStringLiteral(" (*.bmp *.jpg *.jpeg *.BMP *.JPG *.JPEG *.Bmp *.Jpg *.Jpeg)"),
                                   QFileDialog::AcceptOpen);
    // Only the translated description is shown, not the long pattern that follows it.
    pOpenDialog->setOption(QFileDialog::HideNameFilterDetails);
    pColorDialog = new QColorDialog(this);
    pColorDialog->setObjectName(QStringLiteral("pColorDialog"));
    pColorDialog->setOption(QColorDialog::DontUseNativeDialog);

    connect(pBotaoVideo, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoVideoClick);
    connect(pBotaoCongelar, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoCongelarClick);
    connect(pBotaoCapturar, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoCapturarClick);
    connect(pBotaoImportar, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoImportarClick);
    connect(pBotaoZoomMais, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoZoomMaisClick);
    connect(pBotaoZoomMenos, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoZoomMenosClick);
    connect(pBotaoMarcadores, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoMarcadoresClick);
    connect(pBotaoSimetrografo, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoSimetrografoClick);
    connect(pBotaoAjustarVideo, &QPushButton::clicked, this, &TpFrmIntegrado::pBotaoAjustarVideoClick);
    connect(pBotaoComentarios, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoComentariosClick);
    connect(pBotaoSair, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoSairClick);

    // The camera draws into pPanelCap, the panel that replaces the photo panel in video mode.
    m_captura = std::make_unique<TCaptura>(pPanelCap);
    // When the camera drops out, freezing is unticked, the view goes back to the photos and the
    // video button is released, so the buttons match the lost connection.
    connect(m_captura.get(), &TCaptura::ConexaoPerdida, this, [this] {
        pBotaoCongelar->setChecked(false);
        voltaAoModoFoto();
        pBotaoVideo->setChecked(false);
    });
    // TMedidaImagem is given a callback that repaints the paint box whenever its picture or zoom
    // changes.
    m_medida = std::make_unique<TMedidaImagem>([this] { pPaintBox->update(); });
    // Defects are built once here; m_atual is 1 until FormShow sets it from the photo count.
    criaDefeitos();
    m_atual = 1;
}

TpFrmIntegrado::~TpFrmIntegrado()
{
    // Released first, while pPanelCap and the other child widgets still exist; they are deleted
    // only later by the QDialog base.
    m_captura.reset(); // disconnects
    if (pFrmIntegrado == this)
        pFrmIntegrado = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Defects

void TpFrmIntegrado::criaDefeitos()
{
    // Without a data module the boxes and labels get a null source.
    TDataSource* fonte = pDataModule ? pDataModule->pDataSourceVisual : nullptr;
    QWidget* paginas[] = {pTabSheet1, pTabSheet2, pTabSheet3, pTabSheet4};
    // Four pages of 16 rows give 64 pairs, appended in page order; CheckBoxDefeito and
    // LabelDefeito rely on that order.
    for (int g = 1; g <= 4; ++g) {
        auto* grade = new QGridLayout(paginas[g - 1]);
        grade->setVerticalSpacing(1);
        for (int d = 1; d <= 16; ++d) {
            auto* check = new TDBCheckBox(paginas[g - 1]);
            check->setObjectName(QStringLiteral("pDBCheckBoxDefeito%1G%2").arg(d).arg(g));
            auto* label = new TDBText(paginas[g - 1]);
            label->setObjectName(QStringLiteral("pDBTextDefeito%1G%2").arg(d).arg(g));
            check->SetDataSource(fonte);
            check->SetDataField(QStringLiteral("EstadoDefeito%1G%2").arg(d).arg(g));
            label->SetDataSource(fonte);
            label->SetDataField(QStringLiteral("Defeito%1G%2").arg(d).arg(g));
            // The label belongs to its check box: a click on it ticks the box.
            label->setBuddy(check);
            // The filter lets a left press on the label click its buddy box, see eventFilter.
            label->installEventFilter(this);
            grade->addWidget(check, d - 1, 0);
            grade->addWidget(label, d - 1, 1);
            connect(check, &QCheckBox::clicked, this, [this, check] {
                // Written at once, so that the row holds what the box shows (for the report too).
                check->UpdateRecord();
                if (pDataModule)
                    pDataModule->AvaliacaoAlterada = true;
                // Focus goes back to the key strip so that Delete and Esc keep acting on the
                // selected photos after a box is ticked.
                if (pPageControlDefeitos->isVisible())
                    pEditCapturaTeclas->setFocus(Qt::OtherFocusReason);
            });
            m_checks << check;
            m_labels << label;
        }
        // The label column takes the spare width, and the empty row after the 16th takes the spare
        // height, keeping rows packed at the top.
        grade->setColumnStretch(1, 1);
        grade->setRowStretch(16, 1);
    }
}

TDBCheckBox* TpFrmIntegrado::CheckBoxDefeito(int d, int g) const
{
    // Index (g-1)*16+(d-1): defect 3 of page 2 is (2-1)*16+2 = 18. QList::value gives nullptr for
    // a d or g out of range instead of failing.
    return m_checks.value((g - 1) * 16 + (d - 1));
}

TDBText* TpFrmIntegrado::LabelDefeito(int d, int g) const
{
    return m_labels.value((g - 1) * 16 + (d - 1));
}

void TpFrmIntegrado::AtualizaDefeitos()
{
    // A defect whose name field is missing, empty or only spaces cannot be ticked, and its label
    // is shown in kOliva.
    for (int i = 0; i < m_checks.size(); ++i) {
        TField* nome = m_labels[i]->Field();
        const bool usada = nome && !nome->AsString().trimmed().isEmpty();
        m_checks[i]->setEnabled(usada);
        QPalette p = m_labels[i]->palette();
        p.setColor(QPalette::WindowText, usada ? QColor(Qt::black) : kOliva);
        m_labels[i]->setPalette(p);
    }
}

// ---------------------------------------------------------------------------------------------
// Show and close

void TpFrmIntegrado::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_visita makes FormShow run once per opening, not on every show such as after a minimise;
    // done clears it.
    if (!m_visita) {
        m_visita = true;
        FormShow();
    }
}

void TpFrmIntegrado::FormShow()
{
    pPageControlDefeitos->setVisible(true);
    pBotaoVideo->setEnabled(true);
    // Markers are made anew on each opening because FormClose frees them.
    criaMarcadores();
    m_trabalho = QImage();
    m_selecao.clear();
    m_modoVideo = false;
    botoesDoModo();
    // count+1 is the next free slot, so a capture or import made before any click adds a new
    // photo.
    m_atual = int(pImageList.size()) + 1;
    AtualizaDefeitos();
}

void TpFrmIntegrado::criaMarcadores()
{
    liberaMarcadores();
    m_marcadores = std::make_unique<TColecaoMarcadores>([this] { pPaintBox->update(); });
    // When no colour source is set, the default-built colours are used.
    const TCoresDosMarcadores cores = CoresDosMarcadores ? CoresDosMarcadores() : TCoresDosMarcadores();
    const int w = pPaintBox->width(), h = pPaintBox->height();
    // Markers 0 and 1 are the central horizontal and vertical lines; grid markers start at index
    // 2, and the loops from 2 and the panel index i-2 elsewhere depend on this order.
    TMarcador* horz = m_marcadores->AcrescentarMarcador();
    horz->AjustarCor(TShape::ParaQColor(cores.CorMarcadorHorz));
    horz->AjustarEspessura(2);
    horz->AjustarComprimento(w);
    // The central lines cross at the middle of the photo panel.
    horz->AjustarPosicao(0, pPanelMostraImagem->height() / 2);
    TMarcador* vert = m_marcadores->AcrescentarMarcador();
    vert->AjustarTipo(TMarcador::Vertical);
    vert->AjustarCor(TShape::ParaQColor(cores.CorMarcadorVert));
    vert->AjustarEspessura(2);
    vert->AjustarComprimento(h);
    vert->AjustarPosicao(pPanelMostraImagem->width() / 2, 0);

    const TGrade grade = LayoutDaGrade(logicalDpiX(), w, h);
    // LayoutDaGrade's Prata flag switches the grid to kPrata instead of the chosen symmetrograph
    // colour.
    const QColor cor = grade.Prata ? kPrata : TShape::ParaQColor(cores.CorSim);
    const auto linha = [&](bool vertical, int pos) {
        TMarcador* m = m_marcadores->AcrescentarMarcador();
        m->AjustarTipo(vertical ? TMarcador::Vertical : TMarcador::Horizontal);
        m->AjustarCor(cor);
        m->AjustarComprimento(vertical ? h : w);
        m->AjustarPosicao(vertical ? pos : 0, vertical ? 0 : pos);
        // Each grid line also gets a one-pixel panel, laid over the live video by dispoePaineis,
        // because the paint box is hidden in video mode.
        auto* painel = new TPainelGrade(ui->pPanelEsquerdo);
        painel->setObjectName(QStringLiteral("pPainelGrade%1").arg(m->Numero()));
        painel->setToolTip(vertical ? QStringLiteral("Vertical") : QStringLiteral("Horizontal"));
        painel->AjustarCor(cor);
        // Only Shift or Ctrl with a press opens the colour dialog; the colour picked goes to every
        // grid line and panel.
        painel->AoPressionar = [this, painel](Qt::KeyboardModifiers mods) {
            if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier)))
                return;
            QColor c = painel->Cor();
            if (EscolheCor(pColorDialog, &c))
                corDaGrade(c);
        };
        // Panels stay hidden until the symmetrograph button is ticked in video mode.
        painel->hide();
        m_paineisGrade << painel;
    };
    for (int x : grade.Verticais)
        linha(true, x);
    for (int y : grade.Horizontais)
        linha(false, y);
    m_linhasGrade = int(grade.Verticais.size() + grade.Horizontais.size());
    dispoePaineis();
}

void TpFrmIntegrado::liberaMarcadores()
{
    // The panels are widgets owned by pPanelEsquerdo, so they are deleted here explicitly before
    // the markers are released.
    qDeleteAll(m_paineisGrade);
    m_paineisGrade.clear();
    m_linhasGrade = 0;
    m_marcadores.reset();
}

void TpFrmIntegrado::done(int r)
{
    // FormClose runs only when a visit was started, so every close path (comments, exit, Esc)
    // tidies the form exactly once.
    if (m_visita)
        FormClose();
    m_visita = false;
    QDialog::done(r);
}

void TpFrmIntegrado::FormClose()
{
    // A frozen picture is released before disconnecting. When Desconectar returns false, the video
    // layout is reset here directly.
    if (m_captura->Conectado()) {
        if (m_captura->Congelado()) {
            m_captura->Visualizar();
            pBotaoCongelar->setChecked(false);
        }
        if (!m_captura->Desconectar()) {
            for (QFrame* p : m_paineisGrade)
                p->hide();
            pBotaoSimetrografo->setChecked(false);
            pBotaoVideo->setChecked(false);
            pPanelCap->hide();
            pPanelMostraImagem->show();
        }
    }
    // m_modoVideo is cleared before limpaVista, which does nothing in video mode.
    m_modoVideo = false;
    botoesDoModo();
    escondeMolduras();
    limpaVista();
    // The zoom is undone so the next opening starts with the whole picture.
    m_medida->RestaurarImagem();
    Proporcional1->setChecked(true);
    pBotaoZoomMais->setChecked(false);
    restauraCursores();
    m_trabalho = QImage();
    m_selecao.clear();
    liberaMarcadores();
    // Drag and zoom state are reset so that a press cut short by the close does not carry over
    // into the next opening.
    m_marcadorArrastado = -1;
    m_zoomPressionado = false;
    m_bandaDesenhada = false;
}

void TpFrmIntegrado::pBotaoComentariosClick()
{
    // Closes with mrComentarios as the result rather than mrCancel.
    done(mrComentarios);
}

void TpFrmIntegrado::pBotaoSairClick()
{
    done(mrCancel);
}

void TpFrmIntegrado::reject()
{
    // Routes Esc and the window's close through done, so FormClose runs for them too.
    done(mrCancel);
}

// ---------------------------------------------------------------------------------------------
// Modes and the picture view

void TpFrmIntegrado::botoesDoModo()
{
    // Freezing, capturing and video settings need the camera; importing is allowed only in photo
    // mode.
    pBotaoCongelar->setEnabled(m_modoVideo);
    pBotaoCapturar->setEnabled(m_modoVideo);
    pBotaoAjustarVideo->setEnabled(m_modoVideo);
    pBotaoImportar->setEnabled(!m_modoVideo);
    ImportaImagem1->setEnabled(!m_modoVideo);
}

// Only markers that were drawn are redrawn after the move, so hidden ones stay hidden; they are
// erased first because the move changes the picture or their positions.
template<typename F> void TpFrmIntegrado::comMarcadoresApagados(F move)
{
    if (!m_marcadores) {
        move();
        return;
    }
    const QList<int> desenhados = m_marcadores->Desenhados();
    m_marcadores->ApagarMarcadores();
    move();
    for (int n : desenhados)
        m_marcadores->Marcador(n)->DesenharMarcador();
}

// Each marker is remapped along its own axis: horizontal ones by Y with the rectangle's Top/Bottom
// and the image height, vertical ones by X with Left/Right and the width; -1 keeps the other
// coordinate.
void TpFrmIntegrado::moveMarcadores(const TRetangulo& r, int (*mapeia)(int, int, int, int))
{
    if (!m_marcadores)
        return;
    const int w = m_medida->LarguraDaImagem(), h = m_medida->AlturaDaImagem();
    for (int i = 0; i < m_marcadores->Quantidade(); ++i) {
        TMarcador* m = m_marcadores->Marcador(i);
        if (m->Tipo() == TMarcador::Horizontal)
            m->AjustarPosicao(-1, mapeia(m->Y(), r.Top, r.Bottom, h));
        else
            m->AjustarPosicao(mapeia(m->X(), r.Left, r.Right, w), -1);
    }
}

void TpFrmIntegrado::paraVistaInteira(const TRetangulo& r)
{
    // As executaZoom uses them, positions are first brought back out of the old rectangle with
    // this, then mapped into the new one with paraRetangulo.
    moveMarcadores(r, &ParaVistaInteira);
}

void TpFrmIntegrado::paraRetangulo(const TRetangulo& r)
{
    moveMarcadores(r, &ParaRetangulo);
}

void TpFrmIntegrado::mostraFoto(int n)
{
    // A photo is shown only when something is selected and n is a valid 1-based number; otherwise
    // the view is cleared.
    if (!m_selecao.isEmpty() && n > 0 && n <= pImageList.size()) {
        comMarcadoresApagados([&] {
            // A zoomed view has its markers mapped back to the whole view first, since the new
            // photo is displayed whole and zoom-minus is disabled below.
            if (m_medida->PegarEstado() != TMedidaImagem::Inteira)
                paraVistaInteira(m_medida->RetanguloZoom());
            m_trabalho = pImageList[n - 1];
            m_medida->ExibirImagem(m_trabalho, pPaintBox->width(), pPaintBox->height());
        });
        pBotaoSimetrografo->setEnabled(true);
        pBotaoMarcadores->setEnabled(true);
        pBotaoZoomMais->setEnabled(true);
        pBotaoZoomMenos->setEnabled(false);
        return;
    }
    limpaVista();
}

void TpFrmIntegrado::limpaVista()
{
    // In video mode the photo view is hidden, so nothing is cleared.
    if (m_modoVideo)
        return;
    if (m_marcadores) {
        if (m_medida->PegarEstado() != TMedidaImagem::Inteira)
            paraVistaInteira(m_medida->RetanguloZoom());
        m_marcadores->ApagarMarcadores();
    }
    m_medida->ExibirImagem(QImage(), pPaintBox->width(), pPaintBox->height());
    pPaintBox->update();
    // The photo tools are unticked and disabled because there is no picture to work on.
    for (QToolButton* b : {pBotaoSimetrografo, pBotaoMarcadores, pBotaoZoomMais}) {
        b->setChecked(false);
        b->setEnabled(false);
    }
    pBotaoZoomMenos->setEnabled(false);
    restauraCursores();
}

// ---------------------------------------------------------------------------------------------
// Thumbnails and the selection

void TpFrmIntegrado::escondeMolduras()
{
    for (TShape* s : {pShape1, pShape2, pShape3, pShape4})
        s->hide();
}

void TpFrmIntegrado::marcaMolduras()
{
    TShape* molduras[] = {pShape1, pShape2, pShape3, pShape4};
    for (int k = 1; k <= 4; ++k) {
        TShape* s = molduras[k - 1];
        // m_selecao holds numbers as strings; a frame is visible only when its number is selected,
        // kMarrom for the current photo and the highlight colour for the others.
        const bool selecionada = m_selecao.contains(QString::number(k));
        s->setVisible(selecionada);
        const QColor cor = k == m_atual ? kMarrom : palette().color(QPalette::Highlight);
        s->AjustarCorDoPincel(cor);
        s->AjustarCorDaCaneta(cor);
    }
}

void TpFrmIntegrado::preencheMiniaturas()
{
    QLabel* miniaturas[] = {pImage1, pImage2, pImage3, pImage4};
    // Thumbnails are 0-based while photo numbers are 1-based; slots past the list are emptied.
    for (int k = 0; k < 4; ++k) {
        if (k < pImageList.size())
            miniaturas[k]->setPixmap(QPixmap::fromImage(pImageList[k]));
        else
            miniaturas[k]->clear();
    }
}

void TpFrmIntegrado::pImageMouseDown(int k, Qt::KeyboardModifiers Shift)
{
    const QString chave = QString::number(k);
    // A click on an empty slot drops the selection and makes the next free slot current, like a
    // click on the strip.
    if (k > pImageList.size()) {
        escondeMolduras();
        m_selecao.clear();
        m_atual = int(pImageList.size()) + 1;
        limpaVista();
    } else if (Shift & Qt::ControlModifier) {
        if (!m_selecao.contains(chave)) {
            m_selecao << chave;
            // A string sort, which matches numeric order for the single digits 1 to 4.
            m_selecao.sort();
            m_atual = k;
        } else {
            // When the current photo is removed, the one before it in the sorted selection becomes
            // current, or the second if it was first. With {"1","3","4"}: removing current 1 (i=0)
            // gives 3; removing current 3 (i=1) gives 1.
            if (m_atual == k && m_selecao.size() > 1) {
                const int i = int(m_selecao.indexOf(chave));
                m_atual = m_selecao[i > 0 ? i - 1 : 1].toInt();
            }
            m_selecao.removeAll(chave);
        }
        marcaMolduras();
        if (!m_modoVideo)
            mostraFoto(m_atual);
    } else {
        m_selecao = QStringList{chave};
        m_atual = k;
        marcaMolduras();
        if (!m_modoVideo)
            mostraFoto(m_atual);
    }
    // The defect tab follows the thumbnail clicked, even for an empty slot.
    pPageControlDefeitos->setCurrentIndex(k - 1);
    // Focus goes to the key strip so Esc and Delete act on the new selection.
    pEditCapturaTeclas->setFocus(Qt::MouseFocusReason);
}

void TpFrmIntegrado::pPanelImagensMouseDown()
{
    escondeMolduras();
    m_selecao.clear();
    m_atual = int(pImageList.size()) + 1;
    limpaVista();
}

void TpFrmIntegrado::teclaNaFaixa(int tecla)
{
    // Cleared each time so typed characters never build up in the hidden edit.
    pEditCapturaTeclas->clear();
    if (m_selecao.isEmpty())
        return;
    if (tecla == Qt::Key_Escape) {
        pPanelImagensMouseDown();
    } else if (tecla == Qt::Key_Delete) {
        apagaSelecionadas();
    }
}

void TpFrmIntegrado::apagaSelecionadas()
{
    escondeMolduras();
    QList<int> numeros;
    for (const QString& s : m_selecao)
        numeros << s.toInt();
    // Removing from the highest number down keeps lower indices valid: selecting 1 and 3 of four
    // photos removes 3 then 1, leaving the old 2 and 4.
    std::sort(numeros.begin(), numeros.end(), std::greater<int>());
    for (int n : numeros)
        if (n >= 1 && n <= pImageList.size())
            pImageList.removeAt(n - 1);
    m_selecao.clear();
    preencheMiniaturas();
    // In photo mode the first remaining photo is selected and shown; with none left, mostraFoto(1)
    // finds an empty selection and clears the view. Either way m_atual is 1 or count+1, the next
    // free slot.
    if (!m_modoVideo) {
        m_atual = 1;
        if (!pImageList.isEmpty()) {
            m_selecao << QStringLiteral("1");
            marcaMolduras();
        }
        mostraFoto(1);
    } else {
        m_atual = int(pImageList.size()) + 1;
    }
    // FotosAlteradas and AvaliacaoAlterada mark both the photos and the evaluation as changed.
    FotosAlteradas = true;
    if (pDataModule)
        pDataModule->AvaliacaoAlterada = true;
}

bool TpFrmIntegrado::eventFilter(QObject* o, QEvent* e)
{
    // ShortcutOverride is accepted so that keys reach the edit as KeyPress instead of firing
    // shortcuts or the default button; the KeyPress is then consumed by teclaNaFaixa.
    if (o == pEditCapturaTeclas && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        // Tab and Shift+Tab still move the focus on, so that the keyboard is not caught here
        // after a click on a thumbnail or a defect.
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab)
            return false;
        // Every other key is swallowed here, Esc too: it does not close the form from the strip.
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return false;
        }
        teclaNaFaixa(tecla);
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        auto* m = static_cast<QMouseEvent*>(e);
        QLabel* miniaturas[] = {pImage1, pImage2, pImage3, pImage4};
        for (int k = 1; k <= 4; ++k)
            if (o == miniaturas[k - 1]) {
                // Other buttons pass through, so the right button can still open the import menu.
                if (m->button() != Qt::LeftButton)
                    return false;
                // After a plain press has made k current (or the next free slot for an empty one),
                // a double click imports into that slot, replacing a photo already there.
                if (e->type() == QEvent::MouseButtonDblClick) {
                    if (!m_modoVideo)
                        pBotaoImportarClick();
                    return true;
                }
                pImageMouseDown(k, m->modifiers());
                return true;
            }
        // Returning false leaves the press to the strip as well.
        if (o == pPanelImagens && m->button() == Qt::LeftButton && e->type() == QEvent::MouseButtonPress) {
            pPanelImagensMouseDown();
            return false;
        }
        // A left press on a defect label clicks its buddy box only when the box is enabled, and is
        // always consumed.
        if (auto* label = qobject_cast<TDBText*>(o); label && e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            if (auto* check = qobject_cast<QCheckBox*>(label->buddy()); check && check->isEnabled())
                check->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------
// Photos in and out

bool TpFrmIntegrado::limiteDeFotos()
{
    // m_atual above 4 means all four slots are full and no photo is current to be replaced; for
    // example four photos with nothing selected give 5.
    if (m_atual <= 4)
        return false;
    MessageService::Show(Traduz(QStringLiteral("O número máximo de fotos foi atingido.")), Traduz(QStringLiteral("Atenção")),
                         MB_OK | MB_ICONERROR);
    return true;
}

void TpFrmIntegrado::poeFoto(const QImage& foto, bool mostra)
{
    const int n = m_atual;
    // n is at most count+1, so past the end the photo is appended, otherwise photo n is replaced.
    if (n > pImageList.size())
        pImageList.append(foto);
    else
        pImageList[n - 1] = foto;
    QLabel* miniaturas[] = {pImage1, pImage2, pImage3, pImage4};
    miniaturas[n - 1]->setPixmap(QPixmap::fromImage(foto));
    if (mostra)
        mostraFoto(m_atual);
    // With no selection, m_atual moves to the next free slot so repeated captures fill slots 1 to
    // 4; with a selection the current photo is replaced each time.
    if (m_selecao.isEmpty())
        ++m_atual;
    FotosAlteradas = true;
    if (pDataModule)
        pDataModule->AvaliacaoAlterada = true;
}

void TpFrmIntegrado::pBotaoCapturarClick()
{
    if (limiteDeFotos())
        return;
    QImage quadro;
    // A failed capture leaves everything unchanged.
    if (!m_captura->CapturarFoto(quadro))
        return;
    m_trabalho = quadro;
    // Not shown large, since in video mode the photo view is hidden.
    poeFoto(m_trabalho, false);
}

void TpFrmIntegrado::pBotaoImportarClick()
{
    if (m_modoVideo || limiteDeFotos())
        return;
    // Each pick starts with an empty name, in the folder of the last picture picked.
    pOpenDialog->selectFile(QString());
    if (auto* nome = pOpenDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nome->clear();
    if (MessageService::Exec(pOpenDialog) != mrOk || pOpenDialog->selectedFiles().isEmpty())
        return;
    const QString arquivo = pOpenDialog->selectedFiles().constFirst();
    // The chosen file's folder becomes the starting folder for the next pick.
    pOpenDialog->setDirectory(QFileInfo(arquivo).absolutePath());
    QImage foto;
    switch (LeFotoDeArquivo(arquivo, &foto)) {
    case TLeituraDeFoto::Lida:
        break;
    case TLeituraDeFoto::GrandeDemais:
        MessageService::Show(Traduz(QStringLiteral("O arquivo escolhido é grande demais para ser uma foto.")),
                             Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONERROR);
        return;
    case TLeituraDeFoto::FormatoNaoSuportado:
        MessageService::Show(Traduz(QStringLiteral("Formato de imagem não suportado!")), Traduz(QStringLiteral("Atenção")),
                             MB_OK | MB_ICONERROR);
        return;
    case TLeituraDeFoto::NaoComum:
        MessageService::Show(DescricaoDaFalha(arquivo, {TFalhaDeArquivo::NaoComum, {}, 0}, Traduz), Traduz(QStringLiteral("Atenção")),
                             MB_OK | MB_ICONERROR);
        return;
    }
    // Stretched to exactly the panel size without keeping the ratio: a 1600×1200 file fills a
    // 640×480 panel evenly, while a square file would be squashed.
    m_trabalho = foto.scaled(pPanelMostraImagem->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    poeFoto(m_trabalho, true);
}

// ---------------------------------------------------------------------------------------------
// The camera

void TpFrmIntegrado::voltaAoModoFoto()
{
    // Leaving video mode hides the grid panels and unticks the symmetrograph, then shows the
    // current photo again.
    for (QFrame* p : m_paineisGrade)
        p->hide();
    pBotaoSimetrografo->setChecked(false);
    pPanelCap->hide();
    pPanelMostraImagem->show();
    m_modoVideo = false;
    botoesDoModo();
    mostraFoto(m_atual);
}

void TpFrmIntegrado::pBotaoVideoClick()
{
    // Ticked while disconnected: switch to video. A failed Conectar undoes every step and releases
    // the button.
    if (pBotaoVideo->isChecked() && !m_captura->Conectado()) {
        limpaVista();
        m_modoVideo = true;
        pBotaoSimetrografo->setEnabled(true);
        pPanelMostraImagem->hide();
        pPanelCap->show();
        if (!m_captura->Conectar()) {
            m_modoVideo = false;
            pPanelCap->hide();
            pPanelMostraImagem->show();
            mostraFoto(m_atual);
            pBotaoVideo->setChecked(false);
            botoesDoModo();
            return;
        }
        // A camera whose size changed makes all photos and the layout follow the new size.
        if (m_captura->TamanhoAlterado())
            tamanhoDaCapturaMudou();
        botoesDoModo();
        return;
    }
    // Unticked while connected: unfreeze, then disconnect; if the camera is still connected, the
    // button is ticked again and video mode stays.
    if (!pBotaoVideo->isChecked() && m_captura->Conectado()) {
        if (m_captura->Congelado()) {
            m_captura->Visualizar();
            pBotaoCongelar->setChecked(false);
        }
        m_captura->Desconectar();
        if (m_captura->Conectado()) {
            pBotaoVideo->setChecked(true);
            return;
        }
        voltaAoModoFoto();
        return;
    }
    // Any other case only brings the button back in line with the connection.
    pBotaoVideo->setChecked(m_captura->Conectado());
}

void TpFrmIntegrado::pBotaoCongelarClick()
{
    const bool congelado = pBotaoCongelar->isChecked() ? m_captura->Congelar() : m_captura->Visualizar();
    pBotaoCongelar->setChecked(congelado);
}

void TpFrmIntegrado::pBotaoAjustarVideoClick()
{
    m_captura->AjustarVideo();
}

void TpFrmIntegrado::dispoePaineis()
{
    // The photo and the live picture share one place, framed by the bevel, above the strip.
    const QSize t = pPanelCap->size();
    const int margem = 8;
    // Worked through for a 640×480 capture and a 600-wide strip: width max(644,600)+16 = 660, x =
    // (660-640)/2 = 10, y = 10, and the bevel sits at (8,8), 644×484, giving a 2-pixel border.
    const int largura = std::max(t.width() + 4, pPanelImagens->width()) + 2 * margem;
    const int altura = margem + t.height() + 4 + 8 + pPanelImagens->height() + margem;
    ui->pPanelEsquerdo->setFixedSize(largura, altura);
    const int x = (largura - t.width()) / 2;
    const int y = margem + 2;
    pPanelCap->move(x, y);
    pPanelMostraImagem->setGeometry(x, y, t.width(), t.height());
    pPaintBox->setGeometry(0, 0, t.width(), t.height());
    ui->pBevelImagem->setGeometry(x - 2, y - 2, t.width() + 4, t.height() + 4);
    // The strip is centred below the picture, 10 pixels under its bottom edge.
    pPanelImagens->move((largura - pPanelImagens->width()) / 2, y + t.height() + 2 + 8);
    if (!m_marcadores)
        return;
    // Grid panel i-2 belongs to marker i and is laid as a one-pixel line at the marker's position,
    // offset by the picture's place, then raised over the video.
    for (int i = 2; i < m_marcadores->Quantidade(); ++i) {
        const TMarcador* m = m_marcadores->Marcador(i);
        QFrame* painel = m_paineisGrade.value(i - 2);
        if (!painel)
            continue;
        if (m->Tipo() == TMarcador::Vertical)
            painel->setGeometry(x + m->X(), y, 1, t.height());
        else
            painel->setGeometry(x, y + m->Y(), t.width(), 1);
        painel->raise();
    }
}

void TpFrmIntegrado::tamanhoDaCapturaMudou()
{
    const QSize t = pPanelCap->size();
    // Every photo taken to the new size. A stored photo is made again from its stored bytes
    // and stays untouched; one not yet stored is stretched as it is, so nothing is lost.
    QList<QImage> novas;
    QList<QPair<QImage, QByteArray>> gravadas;
    for (const QImage& foto : pImageList) {
        QImage nova;
        // Stored photos are found by equal images; the stored JPEG is decoded and resized and the
        // pair is kept with the new image, so later lookups still match it.
        for (const auto& [imagem, bytes] : FotosGravadas)
            if (imagem == foto) {
                nova = DecodificaJpeg(bytes);
                if (!nova.isNull()) {
                    nova = nova.size() == t ? nova : nova.scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    gravadas << qMakePair(nova, bytes);
                }
                break;
            }
        // A photo not found, or whose bytes fail to decode, is stretched from its current image
        // and leaves FotosGravadas.
        if (nova.isNull())
            nova = foto.scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        novas << nova;
    }
    pImageList = novas;
    FotosGravadas = gravadas;
    preencheMiniaturas();
    dispoePaineis();
    // The grid again over the new size.
    if (m_marcadores) {
        // The grid keeps its counts of vertical and horizontal lines; RelayoutDaGrade spaces them
        // over the new size and they are assigned in marker order.
        int nv = 0, nh = 0;
        for (int i = 2; i < m_marcadores->Quantidade(); ++i)
            (m_marcadores->Marcador(i)->Tipo() == TMarcador::Vertical ? nv : nh)++;
        const TGrade g = RelayoutDaGrade(nv, nh, t.width(), t.height());
        int iv = 0, ih = 0;
        for (int i = 2; i < m_marcadores->Quantidade(); ++i) {
            TMarcador* m = m_marcadores->Marcador(i);
            if (m->Tipo() == TMarcador::Vertical) {
                m->AjustarPosicao(g.Verticais[iv++], -1);
                m->AjustarComprimento(t.height());
            } else {
                m->AjustarPosicao(-1, g.Horizontais[ih++]);
                m->AjustarComprimento(t.width());
            }
        }
        // The central lines are re-centred and stretched across the new size.
        m_marcadores->Marcador(0)->AjustarComprimento(t.width());
        m_marcadores->Marcador(0)->AjustarPosicao(-1, t.height() / 2);
        m_marcadores->Marcador(1)->AjustarComprimento(t.height());
        m_marcadores->Marcador(1)->AjustarPosicao(t.width() / 2, -1);
        // Laid out again because the marker positions that place the grid panels have changed.
        dispoePaineis();
    }
    adjustSize();
}

// ---------------------------------------------------------------------------------------------
// View tools

void TpFrmIntegrado::pBotaoMarcadoresClick()
{
    if (!m_marcadores)
        return;
    // Only the two central lines belong to this button; the grid is handled by the symmetrograph
    // button.
    TMarcador* horz = m_marcadores->Marcador(0);
    TMarcador* vert = m_marcadores->Marcador(1);
    if (pBotaoMarcadores->isChecked()) {
        horz->DesenharMarcador();
        vert->DesenharMarcador();
    } else {
        horz->ApagarMarcador(true);
        vert->ApagarMarcador(true);
    }
}

void TpFrmIntegrado::pBotaoSimetrografoClick()
{
    const bool mostra = pBotaoSimetrografo->isChecked();
    // In video mode the grid is shown with the panels; in photo mode it is drawn as markers from
    // index 2 over the photo.
    if (m_modoVideo) {
        for (QFrame* p : m_paineisGrade)
            p->setVisible(mostra);
        return;
    }
    if (!m_marcadores)
        return;
    if (mostra) {
        for (int i = 2; i < m_marcadores->Quantidade(); ++i)
            m_marcadores->Marcador(i)->DesenharMarcador();
    } else {
        // Grid markers are erased from the last one back to index 2.
        for (int i = m_marcadores->Quantidade() - 1; i >= 2; --i)
            m_marcadores->Marcador(i)->ApagarMarcador(true);
    }
}

void TpFrmIntegrado::corDaGrade(const QColor& cor)
{
    if (m_marcadores)
        for (int i = 2; i < m_marcadores->Quantidade(); ++i)
            m_marcadores->Marcador(i)->AjustarCor(cor);
    // The cast holds because m_paineisGrade is filled only with TPainelGrade in criaMarcadores.
    for (QFrame* p : m_paineisGrade)
        static_cast<TPainelGrade*>(p)->AjustarCor(cor);
}

void TpFrmIntegrado::cursoresDeZoom()
{
    pPaintBox->setCursor(cursorDeZoom(Fixo1->isChecked()));
}

void TpFrmIntegrado::restauraCursores()
{
    pPaintBox->unsetCursor();
}

void TpFrmIntegrado::pBotaoZoomMaisClick()
{
    if (pBotaoZoomMais->isChecked())
        cursoresDeZoom();
    else
        restauraCursores();
}

void TpFrmIntegrado::pBotaoZoomMenosClick()
{
    restauraCursores();
    comMarcadoresApagados([&] {
        const TRetangulo antes = m_medida->RetanguloZoom();
        m_medida->RestaurarImagem();
        paraVistaInteira(antes);
    });
    pBotaoZoomMais->setChecked(false);
    pBotaoZoomMais->setEnabled(true);
    pBotaoZoomMenos->setEnabled(false);
}

void TpFrmIntegrado::paintBoxMouseDown(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods)
{
    // Only a left press on a shown picture counts.
    if (b != Qt::LeftButton || !m_medida->TemImagem())
        return;
    if (pBotaoZoomMais->isChecked()) {
        // Shift forces a proportional band even when Livre is the chosen kind.
        m_proporcional = (mods & Qt::ShiftModifier) || Proporcional1->isChecked();
        m_inicio = m_fim = p;
        m_zoomPressionado = true;
        m_zoomArrastando = false;
        m_bandaDesenhada = false;
        return;
    }
    if (!m_marcadores)
        return;
    // A press off every marker does nothing.
    const int n = m_marcadores->MarcadorNaPosicao(p.x(), p.y());
    if (n < 0)
        return;
    TMarcador* m = m_marcadores->Marcador(n);
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier)) {
        QColor cor = m->Cor();
        if (!EscolheCor(pColorDialog, &cor))
            return;
        // Grid markers share one colour, so recolouring one recolours all of them and their
        // panels; the central lines are coloured one at a time.
        if (n >= 2)
            corDaGrade(cor);
        else
            m->AjustarCor(cor);
        return;
    }
    // The marker jumps to the press point along its axis and the drag starts.
    if (m->Tipo() == TMarcador::Horizontal)
        m->AjustarPosicao(-1, p.y());
    else
        m->AjustarPosicao(p.x(), -1);
    m_marcadorArrastado = n;
    pPaintBox->setCursor(Qt::PointingHandCursor);
}

void TpFrmIntegrado::paintBoxMouseMove(QPoint p, Qt::MouseButtons b)
{
    if (!(b & Qt::LeftButton))
        return;
    const int w = pPaintBox->width(), h = pPaintBox->height();
    // Only positions over the view count, as a drag over it would give.
    p = QPoint(std::clamp(p.x(), 0, w - 1), std::clamp(p.y(), 0, h - 1));
    if (m_marcadorArrastado >= 0 && m_marcadores) {
        TMarcador* m = m_marcadores->Marcador(m_marcadorArrastado);
        if (m->Tipo() == TMarcador::Horizontal)
            m->AjustarPosicao(-1, p.y());
        else
            m->AjustarPosicao(p.x(), -1);
        return;
    }
    if (!m_zoomPressionado)
        return;
    if (!m_zoomArrastando) {
        // Below the drag distance no band appears, and a release then zooms with the end equal to
        // the start.
        if ((p - m_inicio).manhattanLength() < QApplication::startDragDistance())
            return;
        m_zoomArrastando = true;
    }
    // Fixed zoom draws no band; its rectangle comes from the press point alone in executaZoom.
    if (Fixo1->isChecked())
        return;
    // With Shift or Proporcional the end comes from FimProporcional, which is given the view size;
    // otherwise the band follows the pointer freely.
    m_fim = m_proporcional ? FimProporcional(m_inicio, p, m_fim, w, h) : p;
    m_banda = QRect(m_inicio, m_fim).normalized();
    m_bandaDesenhada = true;
    pPaintBox->update();
}

void TpFrmIntegrado::paintBoxMouseUp(QPoint)
{
    // A finished marker drag ends here and never starts a zoom.
    if (m_marcadorArrastado >= 0) {
        m_marcadorArrastado = -1;
        pPaintBox->unsetCursor();
        return;
    }
    if (m_zoomPressionado)
        executaZoom();
}

void TpFrmIntegrado::executaZoom()
{
    // The flags are cleared before the repaint so that the band is not drawn over the zoomed
    // picture.
    m_zoomPressionado = false;
    m_zoomArrastando = false;
    m_bandaDesenhada = false;
    QPoint p1 = m_inicio, p2 = m_fim;
    if (Fixo1->isChecked()) {
        // RetanguloFixo builds the rectangle from the press point and the view size.
        const QList<QPoint> r = RetanguloFixo(m_inicio, pPaintBox->width(), pPaintBox->height());
        p1 = r[0];
        p2 = r[1];
    }
    int estado = TMedidaImagem::Ampliada;
    comMarcadoresApagados([&] {
        const TRetangulo antes = m_medida->RetanguloZoom();
        estado = m_medida->AmpliarImagem(p1.x(), p1.y(), p2.x(), p2.y());
        // Markers are first brought back out of the old zoom, then mapped into the new rectangle,
        // so they stay on the same spot of the photo.
        paraVistaInteira(antes);
        paraRetangulo(m_medida->RetanguloZoom());
    });
    // When AmpliarImagem reports NoLimite, zooming in is disabled; zoom-minus is always offered
    // afterwards.
    if (estado == TMedidaImagem::NoLimite)
        pBotaoZoomMais->setEnabled(false);
    restauraCursores();
    pBotaoZoomMais->setChecked(false);
    pBotaoZoomMenos->setEnabled(true);
    m_proporcional = false;
    pPaintBox->update();
}

void TpFrmIntegrado::paintBoxPaint(QPainter& p)
{
    // Black first, then the image, then the markers, and the band last so it lies over everything.
    p.fillRect(pPaintBox->rect(), Qt::black);
    m_medida->RedesenharImagem(p);
    if (m_marcadores)
        m_marcadores->Pinta(p);
    if (m_bandaDesenhada) {
        // The band inverts what is under its border.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_banda);
    }
}
