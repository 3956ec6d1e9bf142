#include "GradeDeMedidas.h"
#include "DBImage.h"
#include "DataModuleKelvanu.h"
#include "DBGridZAV.h"
#include "Field.h"
#include "Formats.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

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

void ColunasDeMedidas(TDBGridZAV* Grade, const QString& TituloDoNome, int LarguraDoNome, int LarguraDaMedida)
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    const double escala = (tela ? tela->logicalDotsPerInch() : 96.0) / 96.0;
    const auto largura = [escala](int w) { return int(w * escala); };
    Grade->SetColunas({
        {QStringLiteral("Nome"), TituloDoNome, largura(LarguraDoNome), true},
        {QStringLiteral("Medida1"), Traduz(QStringLiteral("Medida 1")), largura(LarguraDaMedida)},
        {QStringLiteral("Medida2"), Traduz(QStringLiteral("Medida 2")), largura(LarguraDaMedida)},
        {QStringLiteral("Medida3"), Traduz(QStringLiteral("Medida 3")), largura(LarguraDaMedida)},
        {QStringLiteral("Media"), Traduz(QStringLiteral("Média")), largura(LarguraDaMedida), true},
    });
    MostraTodasAsColunas(Grade);
}

void MostraTodasAsColunas(TDBGridZAV* Grade)
{
    int largura = 2 * Grade->frameWidth() + Grade->verticalHeader()->sizeHint().width()
                  + Grade->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Grade->ColumnCount(); ++c)
        largura += Grade->columnWidth(c);
    Grade->setMinimumWidth(largura);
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
