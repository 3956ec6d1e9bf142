#include "GradeDeMedidas.h"
#include "DBImage.h"
#include "DataModuleKelvanu.h"
#include "DBGridZAV.h"
#include "Field.h"
#include "Formats.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

QChar FiltraTeclaDeMedida(QChar Tecla, const QString& Restante, QChar Separador)
{
    if (Tecla == QLatin1Char('-'))
        return {};
    if (Tecla == QLatin1Char(',') || Tecla == QLatin1Char('.')) {
        if (Restante.contains(Separador))
            return {};
        return Separador;
    }
    return Tecla;
}

void FiltraTeclaNaGrade(TDBGridZAV* Grade, const QStringList& Campos, QChar& Tecla)
{
    const TField* campo = Grade->CampoDaColuna(Grade->currentIndex().column());
    if (!campo || !Campos.contains(campo->FieldName(), Qt::CaseInsensitive))
        return;
    QString restante;
    if (const QLineEdit* e = Grade->Editor()) {
        restante = e->text();
        if (e->hasSelectedText())
            restante.remove(e->selectionStart(), e->selectedText().size());
    }
    Tecla = FiltraTeclaDeMedida(Tecla, restante, FormatSettings::Current().DecimalSeparator);
}

namespace {

// The width a measure column needs to show a measure whole in the grid's font.
int LarguraDeUmaMedida(const TDBGridZAV* Grade)
{
    // Three whole digits and two decimals ("##0.00"), of the widest digit of the grid's font,
    // within the margins a cell draws its text in and the grid line.
    const QFontMetrics fm(Grade->font());
    QChar largo = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(largo))
            largo = QLatin1Char(c);
    const QString texto = QString(3, largo) + FormatSettings::Current().DecimalSeparator + QString(2, largo);
    const int margem = Grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grade) + 1;
    return fm.horizontalAdvance(texto) + 2 * margem + 1;
}

} // namespace

void ColunasDeMedidas(TDBGridZAV* Grade, const QString& TituloDoNome, int LarguraDoNome, int LarguraDaMedida)
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    const double escala = (tela ? tela->logicalDotsPerInch() : 96.0) / 96.0;
    const auto largura = [escala](int w) { return int(w * escala); };
    // A measure column also holds its values whole in the grid's font (the titles are seen to
    // by the grid itself).
    const int medida = std::max(largura(LarguraDaMedida), LarguraDeUmaMedida(Grade));
    Grade->SetColunas({
        {QStringLiteral("Nome"), TituloDoNome, largura(LarguraDoNome), true},
        {QStringLiteral("Medida1"), Traduz(QStringLiteral("Medida 1")), medida},
        {QStringLiteral("Medida2"), Traduz(QStringLiteral("Medida 2")), medida},
        {QStringLiteral("Medida3"), Traduz(QStringLiteral("Medida 3")), medida},
        {QStringLiteral("Media"), Traduz(QStringLiteral("Média")), medida, true},
    });
    MostraTodasAsColunas(Grade);
}

namespace {

void AjustaLarguraDaGrade(TDBGridZAV* Grade)
{
    int largura = 2 * Grade->frameWidth() + Grade->verticalHeader()->sizeHint().width()
                  + Grade->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Grade->ColumnCount(); ++c)
        largura += Grade->columnWidth(c);
    Grade->setMinimumWidth(largura);
}

} // namespace

void MostraTodasAsColunas(TDBGridZAV* Grade)
{
    AjustaLarguraDaGrade(Grade);
    // The forms are made before their rows come: the row numbers widen at the tenth row, and
    // the grid widens with them.
    const QString vigia = QStringLiteral("VigiaDosNumerosDasLinhas");
    if (Grade->findChild<QObject*>(vigia, Qt::FindDirectChildrenOnly))
        return;
    auto* contexto = new QObject(Grade);
    contexto->setObjectName(vigia);
    QObject::connect(Grade->verticalHeader(), &QHeaderView::geometriesChanged, contexto,
                     [Grade] { AjustaLarguraDaGrade(Grade); });
}

void MostraFotoDoParametro(TDBImage* Foto, const QString& Codigo)
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    bool achou = false;
    try {
        TTable* variaveis = dm->pTableVariaveis;
        achou = variaveis->Active() && !Codigo.isEmpty() && variaveis->FindKey({Codigo});
    } catch (const Exception&) {
        achou = false; // no picture is all a failed lookup costs
    }
    if (achou) {
        Foto->SetDataSource(dm->pDataSourceVariaveis);
        Foto->SetDataField(QStringLiteral("Imagem"));
    } else {
        Foto->SetDataSource(nullptr);
        Foto->clear();
    }
}
