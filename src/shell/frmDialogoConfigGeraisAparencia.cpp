// The settings dialog's colours and looks: the report bands, the composition charts and the
// Vitalete card, the posture guide lines, and the somatochart's two looks on a live preview.
#include "frmDialogoConfigGerais.h"
#include "ui_frmDialogoConfigGerais.h"

#include "frmDialogoConfigGeraisInterno.h"

#include "DataModuleKelvanu.h"
#include "DialogoDeCor.h"
#include "LegendaSomatocarta.h"
#include "MessageService.h"
#include "RadioGroupBox.h"
#include "Shape.h"
#include "Somatocarta.h"
#include "Tconfiguracao.h"

#include <QColorDialog>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>

using namespace configgerais;

namespace {

// The class library's named colours that the rules below compare with.
constexpr int clSilver = 0xC0C0C0;
constexpr int clGray = 0x808080;
constexpr int clWhite = 0xFFFFFF;

// Default band colours.
constexpr int kCorPadraoTarjas = 0xD1D1D1;
// RecuperarCorPadrao1Click writes this into CorFonteTarjasPrincipais when the popup came from the
// font shape. kCorPadraoTarjas serves the band shape.
constexpr int kCorPadraoFonteTarjas = 0xFFFFFF;

// The shapes of single colours and the values they edit.
using CampoDeCor = int TConfiguracao::*;
// Ties a widget's object name to a colour member of TConfiguracao through a pointer to member, so
// one loop can read or write each entry. The name must match the widget's objectName exactly,
// because findChild and pShapeCorMouseDown both match by it.
struct ShapeSimples
{
    const char* shape;
    CampoDeCor campo;
};
// Eleven entries. ligaCores connects a shape only if it is listed here, and pShapeCorMouseDown
// ignores any shape whose name is not found.
const ShapeSimples kShapesSimples[] = {
    {"pShapeCorBarraPesoCorporal", &TConfiguracao::CorPesoCorporal},
    {"pShapeCorBarraPesoGordo", &TConfiguracao::CorPesoGordo},
    {"pShapeCorBarraPesoMagro", &TConfiguracao::CorPesoMagro},
    {"pShapeCorBarraPesoMuscular", &TConfiguracao::CorPesoMuscular},
    {"pShapeCorBarraPesoOsseo", &TConfiguracao::CorPesoOsseo},
    {"pShapeCorBarraPesoResidual", &TConfiguracao::CorPesoResidual},
    {"pShapeCorProjecaoAtual", &TConfiguracao::CorProjecaoAtual},
    {"pShapeCorProjecaoAlvo", &TConfiguracao::CorProjecaoAlvo},
    {"pShapeCorProjecaoDiferenca", &TConfiguracao::CorProjecaoDiferenca},
    {"pShapeCorTextoVitalete", &TConfiguracao::CorTextoVitalete},
    {"pShapeCorResultadoVitalete", &TConfiguracao::CorResultadoVitalete},
};

// The somatochart's colour shapes: the look's value, and what shows it on the preview.
using ParDeCores = int (TConfiguracao::*)[2];
// Each campo is a two-slot array indexed by the look being edited, 0 or 1. aplica pushes the same
// colour onto the preview chart or its legend, so the stored value and the preview change
// together.
struct ShapeDaCarta
{
    const char* shape;
    ParDeCores campo;
    std::function<void(TSomatocarta*, const QColor&)> aplica;
};
// Built on the first call and kept as a function-local static. The order of the entries is the
// order in which AplicaConfigSomatocarta applies the colours.
const std::vector<ShapeDaCarta>& shapesDaCarta()
{
    static const std::vector<ShapeDaCarta> s = {
        {"pShapeSomaCorBorda", &TConfiguracao::SomaCorBorda, [](TSomatocarta* c, const QColor& k) { c->AjustarFcCorDaBorda(k); }},
        {"pShapeSomaCorCarta", &TConfiguracao::SomaCorCarta, [](TSomatocarta* c, const QColor& k) { c->AjustarFcCorDaCarta(k); }},
        {"pShapeSomaCorFonte", &TConfiguracao::SomaCorFonte, [](TSomatocarta* c, const QColor& k) { c->AjustarFcCorDaFonte(k); }},
        {"pShapeSomaCorFundo", &TConfiguracao::SomaCorFundo, [](TSomatocarta* c, const QColor& k) { c->AjustarFcCorDeFundo(k); }},
        {"pShapeSomaCorEixos", &TConfiguracao::SomaCorEixos, [](TSomatocarta* c, const QColor& k) { c->AjustarFcCorDosEixos(k); }},
        {"pShapeLegCorBorda", &TConfiguracao::LegCorBorda,
         [](TSomatocarta* c, const QColor& k) { c->Legenda()->AjustarFcCorDaBorda(k); }},
        {"pShapeLegCorFonte", &TConfiguracao::LegCorFonte,
         [](TSomatocarta* c, const QColor& k) { c->Legenda()->AjustarFcCorDaFonte(k); }},
        {"pShapeLegCorFundo", &TConfiguracao::LegCorFundo,
         [](TSomatocarta* c, const QColor& k) { c->Legenda()->AjustarFcCorDeFundo(k); }},
    };
    return s;
}

// The somatochart's check boxes: the look's flag, and what shows it on the preview.
using ParDeFlags = bool (TConfiguracao::*)[2];
// Same two-slot layout as ShapeDaCarta, for the chart's and the legend's show/hide flags. aplica
// drives the preview while the caller sets the check box itself.
struct CaixaDaCarta
{
    const char* caixa;
    ParDeFlags campo;
    std::function<void(TSomatocarta*, bool)> aplica;
};
const std::vector<CaixaDaCarta>& caixasDaCarta()
{
    static const std::vector<CaixaDaCarta> c = {
        {"pCheckBoxSomaMostrarCoord", &TConfiguracao::SomatMostrarCoord, [](TSomatocarta* s, bool v) { s->AjustarFbMostrarCoord(v); }},
        {"pCheckBoxSomaMostrarLinhas", &TConfiguracao::SomatMostrarLinhas,
         [](TSomatocarta* s, bool v) { s->AjustarFbMostrarLinhasInternas(v); }},
        {"pCheckBoxMostrarFiguras", &TConfiguracao::SomatMostrarFiguras, [](TSomatocarta* s, bool v) { s->AjustarFbMostrarFiguras(v); }},
        {"pCheckBoxLegMostrar", &TConfiguracao::LegMostrar, [](TSomatocarta* s, bool v) { s->Legenda()->AjustarFbVisivel(v); }},
        {"pCheckBoxLegMostrarCoord", &TConfiguracao::LegMostrarCoord,
         [](TSomatocarta* s, bool v) { s->Legenda()->AjustarFbMostrarCoord(v); }},
    };
    return c;
}

// The figures: the look's path and the preview's setter and built-in restore.
struct Figura
{
    // One path per look. An empty path means the preview's built-in figure, restored through
    // restaura.
    QString (TConfiguracao::*caminho)[2];
    void (TFigurasSomatocarta::*ajusta)(const QImage&);
    void (TFigurasSomatocarta::*restaura)();
};
// Index 0 is endo, 1 meso and 2 ecto. SpeedButton3 to SpeedButton5 pass these indexes to
// SpeedButtonFiguraClick.
const Figura kFiguras[3] = {
    {&TConfiguracao::SomaLocalEndo, &TFigurasSomatocarta::AjustarFiguraEndo, &TFigurasSomatocarta::RestaurarFiguraEndo},
    {&TConfiguracao::SomaLocalMeso, &TFigurasSomatocarta::AjustarFiguraMeso, &TFigurasSomatocarta::RestaurarFiguraMeso},
    {&TConfiguracao::SomaLocalEcto, &TFigurasSomatocarta::AjustarFiguraEcto, &TFigurasSomatocarta::RestaurarFiguraEcto},
};

// Copies the panel's palette, replaces only its Window colour with the converted TColor value and
// sets it back, so the panel's other colour roles stay as they were.
void corDeFundo(QWidget* painel, int cor)
{
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, CorDeTColor(cor));
    painel->setPalette(p);
}

// The background that shows both marker lines: silver unless one of them is silver, then grey
// unless one of them is grey, else white.
int fundoDosMarcadores(int a, int b)
{
    // Example: horizontal marker silver and vertical black. The first test fails and neither is
    // grey, so grey is used. With one silver and one grey marker, both tests fail and the result
    // is white. Either way the background never equals either marker.
    if (a != clSilver && b != clSilver)
        return clSilver;
    if (a != clGray && b != clGray)
        return clGray;
    return clWhite;
}

} // namespace

void TpFrmDialogoConfigGerais::ligaCores()
{
    // Each listed shape sends its mouse-down to pShapeCorMouseDown with itself as the first
    // argument. That handler then finds the entry again by object name.
    for (const ShapeSimples& s : kShapesSimples) {
        auto* shape = findChild<TShape*>(QString::fromLatin1(s.shape));
        connect(shape, &TShape::MouseDown, this,
                [this, shape](Qt::MouseButton b, const QPoint& g) { pShapeCorMouseDown(shape, b, g); });
    }
    // The two Vitalete labels open their shape's colour too.
    ui->pLabelTextosVitalete->installEventFilter(this);
    ui->pLabelResultadosVitalete->installEventFilter(this);
    // Both band shapes share one handler, which tells them apart by pointer. A left press opens
    // the colour choice and any other button opens the restore popup.
    for (TShape* s : {ui->pShapeCorTarjas, ui->pShapeCorFonteTarjas})
        connect(s, &TShape::MouseDown, this, [this, s](Qt::MouseButton b, const QPoint& g) { pShapeCorTarjasMouseDown(s, b, g); });
    connect(ui->pCheckBoxCorUnicaParaTarjas, &QCheckBox::clicked, this, &TpFrmDialogoConfigGerais::pCheckBoxCorUnicaParaTarjasClick);
    // A right-click on the check box shows the same restore popup, but PopupDaCorDasTarjas keeps
    // its last value here. The restore then acts on whichever shape last set that flag.
    connect(ui->pCheckBoxCorUnicaParaTarjas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pPopupCorPadraoTarjas->popup(ui->pCheckBoxCorUnicaParaTarjas->mapToGlobal(p)); });
    for (QRadioButton* b : ui->pRadioGroupTipoImpressao->Buttons())
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRadioGroupTipoImpressaoClick);
    for (QRadioButton* b : ui->pRadioGroupFormaDaBarra->Buttons())
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRadioGroupFormaDaBarraClick);

    // The posture guide lines: the symmetrograph's six vertical and five horizontal lines.
    for (int i = 1; i <= 11; ++i) {
        auto* linha = findChild<TShape*>(QStringLiteral("pShapeSim%1").arg(i));
        if (i <= 6)
            linha->setGeometry(10 + (i - 1) * 20, 2, 3, 96);
        else
            linha->setGeometry(2, 10 + (i - 7) * 20, 116, 3);
    }
    // Tag 0 is the guide lines, 1 the horizontal marker and 2 the vertical marker, matching the
    // field order in pBotaoCorSimClick.
    const std::pair<QPushButton*, int> botoes[] = {{ui->pBotaoCorSim, 0}, {ui->pBotaoCorMarcadorHorz, 1}, {ui->pBotaoCorMarcadorVert, 2}};
    for (const auto& [b, tag] : botoes) {
        b->setProperty("Tag", tag);
        // The init-capture copies the structured binding, because a lambda cannot capture a
        // structured binding by name before C++20.
        connect(b, &QPushButton::clicked, this, [this, tag = tag] { pBotaoCorSimClick(tag); });
    }
}

// Copies the stored colours and options into the page's widgets without touching the
// configuration. The marker background is derived last, from both marker colours.
void TpFrmDialogoConfigGerais::mostraCores()
{
    TConfiguracao* c = pConfiguracao;
    for (const ShapeSimples& s : kShapesSimples)
        findChild<TShape*>(QString::fromLatin1(s.shape))->AjustarCorDoPincel(CorDeTColor(c->*s.campo));
    ui->pShapeCorTarjas->AjustarCorDoPincel(CorDeTColor(c->CorTarjasPrincipais));
    ui->pShapeCorFonteTarjas->AjustarCorDoPincel(CorDeTColor(c->CorFonteTarjasPrincipais));
    ui->pCheckBoxCorUnicaParaTarjas->setChecked(c->CorUnicaParaTarjas);
    ui->pRadioGroupTipoImpressao->SetItemIndex(c->Hachurado);
    ui->pRadioGroupFormaDaBarra->SetItemIndex(c->Gradiente);
    // Hatched printing (Hachurado 1) disables the bar-shape choice. pRadioGroupTipoImpressaoClick
    // enables it only for index 0, which agrees for a two-button group.
    ui->pRadioGroupFormaDaBarra->setEnabled(c->Hachurado != 1);
    // Every TShape child of the panel is treated as a guide line, so adding any other shape to
    // pPanelSim would recolour it too.
    for (TShape* linha : ui->pPanelSim->findChildren<TShape*>())
        linha->AjustarCorDaCaneta(CorDeTColor(c->CorSim));
    // The background is silver unless the lines are silver, in which case it is grey, so the lines
    // always stand out.
    corDeFundo(ui->pPanelSim, c->CorSim == clSilver ? clGray : clSilver);
    ui->pShapeMarcadorHorz->AjustarCorDaCaneta(CorDeTColor(c->CorMarcadorHorz));
    ui->pShapeMarcadorVert->AjustarCorDaCaneta(CorDeTColor(c->CorMarcadorVert));
    ajustaFundoDosMarcadores();
}

void TpFrmDialogoConfigGerais::ajustaFundoDosMarcadores()
{
    TConfiguracao* c = pConfiguracao;
    corDeFundo(ui->pPanelMarcadores, fundoDosMarcadores(c->CorMarcadorHorz, c->CorMarcadorVert));
}

// A press on either label is consumed (returns true) after being forwarded, so the label itself
// never sees it. Every other event and object passes on.
bool TpFrmDialogoConfigGerais::filtroCores(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonPress)
        return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    if (watched == ui->pLabelTextosVitalete) {
        pShapeCorMouseDown(ui->pShapeCorTextoVitalete, m->button(), m->globalPosition().toPoint());
        return true;
    }
    if (watched == ui->pLabelResultadosVitalete) {
        pShapeCorMouseDown(ui->pShapeCorResultadoVitalete, m->button(), m->globalPosition().toPoint());
        return true;
    }
    return false;
}

// The mouse button and position are ignored, so any button opens the colour choice. The dialog
// starts from the stored value. When it is cancelled, neither the configuration nor the shape
// changes.
void TpFrmDialogoConfigGerais::pShapeCorMouseDown(TShape* Shape, Qt::MouseButton, const QPoint&)
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    for (const ShapeSimples& s : kShapesSimples) {
        if (Shape->objectName() != QLatin1String(s.shape))
            continue;
        QColor cor = CorDeTColor(c->*s.campo);
        if (EscolheCor(pColorDialog, &cor)) {
            c->*s.campo = TColorDeCor(cor);
            Shape->AjustarCorDoPincel(cor);
        }
        return;
    }
}

// A press with any button other than the left records which shape opened the popup.
// RecuperarCorPadrao1Click then restores that shape's default.
void TpFrmDialogoConfigGerais::pShapeCorTarjasMouseDown(TShape* Shape, Qt::MouseButton Button, const QPoint& Global)
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    const bool tarja = Shape == ui->pShapeCorTarjas;
    if (Button != Qt::LeftButton) {
        PopupDaCorDasTarjas = tarja;
        pPopupCorPadraoTarjas->popup(Global);
        return;
    }
    // Four greys to choose from, offered only here.
    const QColor cinzas[] = {QColor(0xF2, 0xF2, 0xF2), QColor(0xE5, 0xE5, 0xE5), QColor(0xD1, 0xD1, 0xD1), QColor(0xBF, 0xBF, 0xBF)};
    for (int i = 0; i < 4; ++i)
        QColorDialog::setCustomColor(i, cinzas[i]);
    // A reference into the configuration, so the chosen colour is written straight into the band
    // or the band font field.
    int& campo = tarja ? c->CorTarjasPrincipais : c->CorFonteTarjasPrincipais;
    QColor cor = CorDeTColor(campo);
    if (EscolheCor(pColorDialog, &cor)) {
        campo = TColorDeCor(cor);
        Shape->AjustarCorDoPincel(cor);
    }
    for (int i = 0; i < 4; ++i)
        QColorDialog::setCustomColor(i, Qt::white);
}

// Acts on the shape recorded in PopupDaCorDasTarjas. true means the band shape and false the band
// font shape.
void TpFrmDialogoConfigGerais::RecuperarCorPadrao1Click()
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    if (PopupDaCorDasTarjas) {
        c->CorTarjasPrincipais = kCorPadraoTarjas;
        ui->pShapeCorTarjas->AjustarCorDoPincel(CorDeTColor(kCorPadraoTarjas));
    } else {
        c->CorFonteTarjasPrincipais = kCorPadraoFonteTarjas;
        ui->pShapeCorFonteTarjas->AjustarCorDoPincel(CorDeTColor(kCorPadraoFonteTarjas));
    }
}

void TpFrmDialogoConfigGerais::pCheckBoxCorUnicaParaTarjasClick()
{
    if (pConfiguracao)
        pConfiguracao->CorUnicaParaTarjas = ui->pCheckBoxCorUnicaParaTarjas->isChecked();
}

// Writes only on a real change. The bar-shape group is enabled only for index 0.
void TpFrmDialogoConfigGerais::pRadioGroupTipoImpressaoClick()
{
    TConfiguracao* c = pConfiguracao;
    const int i = ui->pRadioGroupTipoImpressao->ItemIndex();
    if (!c || i == c->Hachurado)
        return;
    c->Hachurado = i;
    ui->pRadioGroupFormaDaBarra->setEnabled(i == 0);
}

void TpFrmDialogoConfigGerais::pRadioGroupFormaDaBarraClick()
{
    TConfiguracao* c = pConfiguracao;
    const int i = ui->pRadioGroupFormaDaBarra->ItemIndex();
    if (c && i != c->Gradiente)
        c->Gradiente = i;
}

// Out-of-range tags and a cancelled dialog leave everything unchanged. Any accepted choice, even
// of the same colour, sets CoresMarcadoresAlteradas.
void TpFrmDialogoConfigGerais::pBotaoCorSimClick(int Tag)
{
    TConfiguracao* c = pConfiguracao;
    if (!c || Tag < 0 || Tag > 2)
        return;
    // Indexed by Tag, in the same order as the buttons in ligaCores.
    int* campos[] = {&c->CorSim, &c->CorMarcadorHorz, &c->CorMarcadorVert};
    QColor cor = CorDeTColor(*campos[Tag]);
    if (!EscolheCor(pColorDialog, &cor))
        return;
    const int nova = TColorDeCor(cor);
    if (Tag == 0) {
        corDeFundo(ui->pPanelSim, nova == clSilver ? clGray : clSilver);
        for (TShape* linha : ui->pPanelSim->findChildren<TShape*>())
            linha->AjustarCorDaCaneta(cor);
    } else {
        // The other marker is read from the configuration. The chosen marker is stored only after
        // the background has been derived from the new value.
        const int outra = Tag == 1 ? c->CorMarcadorVert : c->CorMarcadorHorz;
        corDeFundo(ui->pPanelMarcadores, fundoDosMarcadores(nova, outra));
        (Tag == 1 ? ui->pShapeMarcadorHorz : ui->pShapeMarcadorVert)->AjustarCorDaCaneta(cor);
    }
    *campos[Tag] = nova;
    c->CoresMarcadoresAlteradas = true;
}

// ---------------------------------------------------------------------------------------------
// Somatochart looks

void TpFrmDialogoConfigGerais::ligaSomatocarta()
{
    TSomatocarta* s = ui->pSomatocarta;
    // Fixed preview sizes and sample colours. AplicaConfigSomatocarta later replaces the colours
    // and flags with the stored look.
    s->AjustarTamanhoDaCarta(293);
    s->AjustarTamanhoDaCartaMM(122);
    s->AjustarFdOffsetCartaMultiplicador(2.5);
    s->AjustarFcCorDaCarta(Qt::darkBlue);
    TLegendaSomatocarta* l = s->Legenda();
    l->AjustarCoordIniX(200);
    l->AjustarCoordIniY(5);
    l->AjustarFcCorDaBorda(Qt::darkGreen);
    l->AjustarNomeDaFonte(QStringLiteral("Times New Roman"));
    // Two sample points, each described by a sample date.
    const QString data = QDate(2004, 3, 15).toString(QStringLiteral("dd/MM/yyyy"));
    s->Pontos()->AcrescentarPonto(2, -4, Qt::blue, 0, 3, data);
    s->Pontos()->AcrescentarPonto(-2, 6, Qt::red, 1, 3, QDate(2005, 3, 15).toString(QStringLiteral("dd/MM/yyyy")));

    for (QRadioButton* b : ui->pRadioGroupCartaEmEdicao->Buttons())
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRadioGroupCartaEmEdicaoClick);
    // All the chart's check boxes share one slot, which finds its entry through sender() and the
    // box's object name.
    for (const CaixaDaCarta& c : caixasDaCarta())
        connect(findChild<QCheckBox*>(QString::fromLatin1(c.caixa)), &QCheckBox::clicked, this,
                &TpFrmDialogoConfigGerais::pCheckBoxSomatocartaClick);
    for (const ShapeDaCarta& c : shapesDaCarta()) {
        auto* shape = findChild<TShape*>(QString::fromLatin1(c.shape));
        connect(shape, &TShape::MouseDown, this, [this, shape](Qt::MouseButton b, const QPoint&) { pShapeSomatocartaMouseDown(shape, b); });
    }
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TpFrmDialogoConfigGerais::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TpFrmDialogoConfigGerais::SpeedButton2Click);
    // These indexes select the endo, meso or ecto entry of kFiguras.
    connect(ui->SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButtonFiguraClick(0); });
    connect(ui->SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButtonFiguraClick(1); });
    connect(ui->SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButtonFiguraClick(2); });
    connect(ui->SpeedButton6, &QToolButton::clicked, this, &TpFrmDialogoConfigGerais::SpeedButton6Click);
}

// Look 1 selects slot 1 and any other value selects slot 0. Figures are applied first, then flags,
// then colours. Each value goes to the preview and to its editing widget, so the page shows the
// chosen look.
void TpFrmDialogoConfigGerais::AplicaConfigSomatocarta(int Look)
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    const int i = Look == 1 ? 1 : 0;
    TSomatocarta* s = ui->pSomatocarta;
    TFigurasSomatocarta* figuras = s->Figuras();
    for (const Figura& f : kFiguras) {
        const QString& caminho = (c->*f.caminho)[i];
        // An empty path restores the built-in figure for this look.
        if (caminho.isEmpty()) {
            (figuras->*f.restaura)();
            continue;
        }
        const QImage figura = LeFiguraSomatocarta(caminho);
        // A figure that cannot be read is reported and replaced by the built-in one. The stored
        // path stays as it was.
        if (figura.isNull()) {
            Mensagem(Traduz(QStringLiteral("Erro ao carregar a figura:\n")) + caminho +
                         Traduz(QStringLiteral("\nO kelvano irá carregar a figura padrão.")),
                     Atencao(), MB_OK | MB_ICONERROR);
            (figuras->*f.restaura)();
            continue;
        }
        (figuras->*f.ajusta)(figura);
    }
    for (const CaixaDaCarta& k : caixasDaCarta()) {
        const bool v = (c->*k.campo)[i];
        k.aplica(s, v);
        findChild<QCheckBox*>(QString::fromLatin1(k.caixa))->setChecked(v);
    }
    for (const ShapeDaCarta& k : shapesDaCarta()) {
        const QColor cor = CorDeTColor((c->*k.campo)[i]);
        k.aplica(s, cor);
        findChild<TShape*>(QString::fromLatin1(k.shape))->AjustarCorDoPincel(cor);
    }
}

// Switching the edited look reloads everything from the other slot. Edits already made stay in
// their own slot.
void TpFrmDialogoConfigGerais::pRadioGroupCartaEmEdicaoClick()
{
    AplicaConfigSomatocarta(ui->pRadioGroupCartaEmEdicao->ItemIndex());
}

void TpFrmDialogoConfigGerais::pCheckBoxSomatocartaClick()
{
    TConfiguracao* c = pConfiguracao;
    auto* caixa = qobject_cast<QCheckBox*>(sender());
    if (!c || !caixa)
        return;
    // Flags are written only into the look selected in the radio group.
    const int look = ui->pRadioGroupCartaEmEdicao->ItemIndex() == 1 ? 1 : 0;
    for (const CaixaDaCarta& k : caixasDaCarta()) {
        if (caixa->objectName() == QLatin1String(k.caixa)) {
            k.aplica(ui->pSomatocarta, caixa->isChecked());
            (c->*k.campo)[look] = caixa->isChecked();
        }
    }
}

// Unlike pShapeCorMouseDown, the dialog starts from the shape's current brush colour rather than
// the stored value. A cancel returns before any change.
void TpFrmDialogoConfigGerais::pShapeSomatocartaMouseDown(TShape* Shape, Qt::MouseButton)
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    const int look = ui->pRadioGroupCartaEmEdicao->ItemIndex() == 1 ? 1 : 0;
    for (const ShapeDaCarta& k : shapesDaCarta()) {
        if (Shape->objectName() != QLatin1String(k.shape))
            continue;
        QColor cor = Shape->CorDoPincel();
        if (!EscolheCor(pColorDialog, &cor))
            return;
        k.aplica(ui->pSomatocarta, cor);
        Shape->AjustarCorDoPincel(cor);
        (c->*k.campo)[look] = TColorDeCor(cor);
        return;
    }
}

namespace {
// Writes each listed raw colour into the given look, the preview and the shape. A name not in
// shapesDaCarta is skipped silently.
void coresPadrao(TpFrmDialogoConfigGerais* dialogo, TSomatocarta* s, int look, const std::vector<std::pair<const char*, int>>& cores)
{
    TConfiguracao* c = pConfiguracao;
    for (const auto& [nome, cor] : cores) {
        for (const ShapeDaCarta& k : shapesDaCarta()) {
            if (QLatin1String(k.shape) != QLatin1String(nome))
                continue;
            k.aplica(s, CorDeTColor(cor));
            dialogo->findChild<TShape*>(QString::fromLatin1(nome))->AjustarCorDoPincel(CorDeTColor(cor));
            (c->*k.campo)[look] = cor;
        }
    }
}
} // namespace

// Restores the chart's five colours, not the legend's, in the look being edited.
void TpFrmDialogoConfigGerais::SpeedButton1Click()
{
    if (!pConfiguracao)
        return;
    coresPadrao(this, ui->pSomatocarta, ui->pRadioGroupCartaEmEdicao->ItemIndex() == 1 ? 1 : 0,
                {{"pShapeSomaCorBorda", 0x0000FF}, {"pShapeSomaCorCarta", 0x800000}, {"pShapeSomaCorFonte", 0xFF0000},
                 {"pShapeSomaCorFundo", 0xFFFFFF}, {"pShapeSomaCorEixos", 0x000000}});
}

// Restores the legend's three colours only.
void TpFrmDialogoConfigGerais::SpeedButton2Click()
{
    if (!pConfiguracao)
        return;
    coresPadrao(this, ui->pSomatocarta, ui->pRadioGroupCartaEmEdicao->ItemIndex() == 1 ? 1 : 0,
                {{"pShapeLegCorBorda", 0x008000}, {"pShapeLegCorFonte", 0x000000}, {"pShapeLegCorFundo", 0xFFFFFF}});
}

// The file dialog opens at the stored path's folder with that file selected. Only a figure that
// loads is applied to the preview and stored. A cancel, no selection or a failed load leaves the
// path unchanged.
void TpFrmDialogoConfigGerais::SpeedButtonFiguraClick(int Figura)
{
    TConfiguracao* c = pConfiguracao;
    if (!c || Figura < 0 || Figura > 2)
        return;
    const int look = ui->pRadioGroupCartaEmEdicao->ItemIndex() == 1 ? 1 : 0;
    const auto& f = kFiguras[Figura];
    QString& caminho = (c->*f.caminho)[look];
    if (!caminho.isEmpty()) {
        pOpenPictureDialog->setDirectory(QFileInfo(caminho).absolutePath());
        pOpenPictureDialog->selectFile(caminho);
    }
    // Both a refusal and an empty selection end here, before any file is read.
    if (MessageService::Exec(pOpenPictureDialog) != mrOk || pOpenPictureDialog->selectedFiles().isEmpty())
        return;
    const QString arquivo = pOpenPictureDialog->selectedFiles().constFirst();
    const QImage figura = LeFiguraSomatocarta(arquivo);
    if (figura.isNull()) {
        Mensagem(Traduz(QStringLiteral("Erro ao carregar a figura:\n")) + arquivo, Atencao(), MB_OK | MB_ICONERROR);
        return;
    }
    (ui->pSomatocarta->Figuras()->*f.ajusta)(figura);
    caminho = arquivo;
}

// Clears all three paths of the look being edited and shows the built-in figures at once.
void TpFrmDialogoConfigGerais::SpeedButton6Click()
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    const int look = ui->pRadioGroupCartaEmEdicao->ItemIndex() == 1 ? 1 : 0;
    for (const Figura& f : kFiguras) {
        (c->*f.caminho)[look].clear();
        (ui->pSomatocarta->Figuras()->*f.restaura)();
    }
}
