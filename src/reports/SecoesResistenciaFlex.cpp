// The muscular-resistance, sit-and-reach and joint-angle sections of the report. The results are
// classified from the evaluation's rows by the same norm unit the forms use, and the classified
// cells of the printed norm tables are the ones whose tags the forms publish.
#include "DataModuleKelvanu.h"
#include "FrmCentralDeImpressao.h"
#include "FrmRelatorio.h"
#include "NormasPorIdade.h"
#include "PaineisDeMedidas.h"
#include "SecoesDoRelatorio.h"
#include "Shape.h"
#include "ui_PaineisDeMedidas.h"

#include <QMap>

#include <cmath>

namespace {

// The unit name that both database queries below pass to the error report, together with the line
// where the error was caught.
const QString kUnidade = QStringLiteral("FrmCentralDeImpressao");

// A norm table of the template: its title bar and its cells, written from the norm unit.
void escreveNorma(QWidget* Tabela, QLabel* Titulo, const QString& Nome, const TNormaPorIdade& Norma)
{
    // The norm's title is held as UTF-8 bytes and is translated before it goes into the table's
    // title bar.
    Titulo->setText(Traduz(QString::fromUtf8(Norma.Titulo)));
    // Seven columns by six rows of cells, each found by the name pLabel<Nome><column><row>. For
    // example, Nome "ApoioHomens" with column 3 and row 2 gives "pLabelApoioHomens32". A name the
    // template lacks is skipped. CelulaDaNorma takes the row before the column.
    for (int c = 0; c < 7; ++c)
        for (int l = 0; l < 6; ++l)
            if (auto* celula = Tabela->findChild<QLabel*>(QStringLiteral("pLabel%1%2%3").arg(Nome).arg(c).arg(l)))
                celula->setText(CelulaDaNorma(Norma, l, c));
}

// Places a panel with the classified cells of its tables painted, and puts them back white.
void imprimeComCelulas(TpFrmRelatorio* r, QWidget* Painel, const QList<QPair<QWidget*, int>>& Celulas, const QColor& Cor)
{
    // The cells actually painted are kept so that only those are put back after the print. A tag
    // with no matching cell adds nothing.
    QList<TShape*> pintadas;
    for (const auto& [tabela, tag] : Celulas)
        if (TShape* celula = TpFrmCentralDeImpressao::ProcuraCelula(tabela, tag)) {
            // The colour has to be set before ImprimePainel, since the panel is printed as it
            // looks at that moment.
            celula->AjustarCorDoPincel(Cor);
            pintadas << celula;
        }
    // This is the only print of the panel with the painted cells. Anything printed from it later
    // sees them white again, whatever colour they had before.
    r->ImprimePainel(Painel);
    for (TShape* celula : pintadas)
        celula->AjustarCorDoPincel(Qt::white);
}

// Unknown sex counts as female: an inactive or empty table of people gives false.
bool avaliadoMasculino()
{
    TTable* avaliados = pDataModule->pTableAvaliados;
    return avaliados->Active() && !avaliados->IsEmpty() &&
           SexoMasculino(avaliados->FieldByName(QStringLiteral("Sexo"))->AsString());
}

// The classification levels' names by number, in number order, as the file holds them.
QMap<int, QString> niveisDeClassificacao()
{
    // QMap keeps the levels sorted by number. If two rows share a number, the row read last
    // replaces the other's name.
    QMap<int, QString> niveis;
    TpDataModule* dm = pDataModule;
    try {
        TQuery q;
        q.SetDatabase(dm->pDatabaseKelvano);
        q.SetSQL(QStringLiteral("SELECT Numero, Nome FROM NiveisClass ORDER BY Numero"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            niveis.insert(q.FieldByName(QStringLiteral("Numero"))->AsInteger(), q.FieldByName(QStringLiteral("Nome"))->AsString());
    } catch (const EDatabaseError& e) {
        // A database error is reported against the levels table with this unit and line, and then
        // Abort is called. The map built so far is not returned from this path.
        dm->MostraErroBanco(e, dm->pTableNiveisClass, kUnidade, __LINE__);
        Abort();
    }
    return niveis;
}

// A page break inside a table of rows: the closing panel ends the page, the next one opens with
// the subject and exam panels and the table's title.
void quebraSeNaoCouber(TpFrmRelatorio* r, QWidget* Linha, QWidget* Fecho, QWidget* Titulo)
{
    // The row and the closing panel must fit together, so a row is never left without room for the
    // table's closing panel. For example, with 30 units left, a 12-unit row and a 20-unit closing
    // panel need 32, so the page breaks.
    if (r->CabeNaPagina(r->AlturaAjustada(Linha) + r->AlturaAjustada(Fecho)))
        return;
    r->ImprimePainel(Fecho);
    r->NovaPaginaComDados();
    r->ImprimePainel(Titulo);
}

} // namespace

void ImprimeResultadoResistencia(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = PaineisDeMedidas(r);
    const QString nome = Traduz(QStringLiteral("Resistência Muscular"));
    // The title bars of both sexes are handed to AbreSecao, although only one sex's tables are
    // printed below.
    const QList<QWidget*> tarjas = {ui.pPanelTituloResApoio,       ui.pPanelTituloResAbdominal,    ui.pPanelTituloApoioHomens,
                                    ui.pPanelTituloAbdominalHomens, ui.pPanelTituloApoioMulheres, ui.pPanelTituloAbdominalMulheres};
    if (!Centro->AbreSecao(nome, nome, tarjas) || !Centro->ImprimeDadosDoAvaliado(-1, 40))
        return;
    // One classification serves both the class texts of the top panel and the tags of the cells
    // painted at the end.
    const TResultadosDaAvaliacao resultados = ClassificaResultadosDaAvaliacao(pDataModule);
    ui.pLabelAvaliacaoApoio->setText(resultados.Apoio.Classe);
    ui.pLabelAvaliacaoAbdominal->setText(resultados.Abdominal.Classe);
    r->ImprimePainel(ui.pPanelAvResistencia);
    // A true return from AtualizaProgresso ends the section. Each later check does the same.
    if (Centro->AtualizaProgresso(60))
        return;
    // Only the person's sex decides which panel and which pair of norm tables get written and
    // printed.
    const bool homens = resultados.Masculino;
    QWidget* painel = homens ? ui.pPanelResistenciaHomens : ui.pPanelResistenciaMulheres;
    QWidget* apoio = homens ? ui.pPanelApoioHomens : ui.pPanelApoioMulheres;
    QWidget* abdominal = homens ? ui.pPanelAbdominalHomens : ui.pPanelAbdominalMulheres;
    const QString sexo = homens ? QStringLiteral("Homens") : QStringLiteral("Mulheres");
    // "Apoio" plus the sex gives the name prefix, for example "ApoioHomens", which escreveNorma
    // uses to find the cells.
    escreveNorma(apoio, homens ? ui.pPanelTituloApoioHomens : ui.pPanelTituloApoioMulheres, QStringLiteral("Apoio") + sexo,
                 NormaApoio(homens));
    escreveNorma(abdominal, homens ? ui.pPanelTituloAbdominalHomens : ui.pPanelTituloAbdominalMulheres,
                 QStringLiteral("Abdominal") + sexo, NormaAbdominal(homens));
    if (Centro->AtualizaProgresso(100))
        return;
    // Each table gets cyan at its own result's tag. If a tag has no cell, that table prints
    // unpainted.
    imprimeComCelulas(r, painel, {{apoio, resultados.Apoio.Tag}, {abdominal, resultados.Abdominal.Tag}}, QColor(0, 255, 255));
}

void ImprimeFlexSA(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = PaineisDeMedidas(r);
    const QList<QWidget*> tarjas = {ui.pPanelTituloResultadoFlex, ui.pPanelTituloFlexHomens, ui.pPanelTituloFlexMulheres};
    // The section's label and its printed title differ here, unlike the other sections, which pass
    // the same text twice.
    if (!Centro->AbreSecao(Traduz(QStringLiteral("Flexibilidade")), Traduz(QStringLiteral("Sentar e Alcançar")), tarjas) ||
        !Centro->ImprimeDadosDoAvaliado(-1, 40))
        return;
    const TResultadosDaAvaliacao resultados = ClassificaResultadosDaAvaliacao(pDataModule);
    ui.pLabelAvFlexibilidade->setText(resultados.Alcance.Classe);
    r->ImprimePainel(ui.pPanelAvFlexibilidade);
    if (Centro->AtualizaProgresso(60))
        return;
    // The class headings of the person's sex stand out; the other sex's are grey.
    const bool homens = resultados.Masculino;
    const QColor roxo(128, 0, 128), prata(192, 192, 192);
    // The first five shapes are the men's class headings and the last five the women's. For a man,
    // (i < 5) == true paints shapes 0 to 4 purple and 5 to 9 silver. For a woman it is the
    // reverse.
    TShape* cabecalhos[10] = {ui.pShape1, ui.pShape2, ui.pShape3, ui.pShape4, ui.pShape5,
                              ui.pShape6, ui.pShape7, ui.pShape8, ui.pShape9, ui.pShape10};
    for (int i = 0; i < 10; ++i)
        cabecalhos[i]->AjustarCorDoPincel((i < 5) == homens ? roxo : prata);
    // The five heading texts, for example "pLabelFlexHomens01" to "pLabelFlexHomens05", turn white
    // on the purple headings of the person's sex and black on the other sex's silver ones.
    for (int l = 1; l <= 5; ++l) {
        ui.pPanelTabFlexHomens->findChild<QLabel*>(QStringLiteral("pLabelFlexHomens0%1").arg(l))
            ->setProperty("CorDoTexto", homens ? QColor(Qt::white) : QColor(Qt::black));
        ui.pPanelTabFlexMulheres->findChild<QLabel*>(QStringLiteral("pLabelFlexMulheres0%1").arg(l))
            ->setProperty("CorDoTexto", homens ? QColor(Qt::black) : QColor(Qt::white));
    }
    // Both sexes' tables are written and printed side by side. Only the person's table gets the
    // painted cell at the end.
    escreveNorma(ui.pPanelTabFlexHomens, ui.pPanelTituloFlexHomens, QStringLiteral("FlexHomens"), NormaAlcance(true));
    escreveNorma(ui.pPanelTabFlexMulheres, ui.pPanelTituloFlexMulheres, QStringLiteral("FlexMulheres"), NormaAlcance(false));
    if (Centro->AtualizaProgresso(100))
        return;
    imprimeComCelulas(r, ui.pPanelFlexibilidade, {{homens ? ui.pPanelTabFlexHomens : ui.pPanelTabFlexMulheres, resultados.Alcance.Tag}},
                      QColor(255, 0, 0));
}

void ImprimeFlexAngulos(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = PaineisDeMedidas(r);
    // The joint-angle rows of the open evaluation, with what is typed and not yet saved.
    TQuery* flex = pDataModule->pQueryFlex;
    // With no joint rows, the section is not opened at all, so not even its title prints.
    const int linhas = flex->Active() ? flex->RecordCount() : 0;
    if (linhas == 0)
        return;
    const QString nome = Traduz(QStringLiteral("Flex. - Ângulos"));
    if (!Centro->AbreSecao(nome, nome, {ui.pPanelTituloFlexAngulos}) || !Centro->ImprimeDadosDoAvaliado(-1, 30))
        return;
    // The remaining 70% is split over the rows plus the opening. With 4 rows the step is 14, so
    // the progress reads 44 and then 58, 72, 86 and 100 after the last row.
    const double passo = 70.0 / (linhas + 1);
    double progresso = 30 + passo;
    if (Centro->AtualizaProgresso(int(progresso)))
        return;
    r->ImprimePainel(ui.pPanelTituloRegistrosFlexAngulos);
    // The levels are read only after the table's header is printed. A read error here goes through
    // niveisDeClassificacao's report.
    const QMap<int, QString> niveis = niveisDeClassificacao();
    // Both a null level and a number missing from the levels table print as "-".
    auto nivel = [&](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : niveis.value(v.toInt(), QStringLiteral("-")); };
    auto medida = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toInt()); };
    // Reads field f of row i by index, so the rows are printed in table order.
    auto campo = [flex](int linha, const char* f) { return flex->RowFieldValue(linha, flex->FieldByName(QString::fromLatin1(f))); };
    for (int i = 0; i < linhas; ++i) {
        // The check comes before each row, so a page break repeats the table's header above the
        // row that did not fit.
        quebraSeNaoCouber(r, ui.pPanelLinhaRegistrosFlexAngulos, ui.pPanelFechaParametros, ui.pPanelTituloRegistrosFlexAngulos);
        // A joint of one measure prints its second measure and class blanked.
        const bool umaMedida = campo(i, "Tipo").toInt() == 1;
        // The covering shapes are set on every row because the same row panel is reused. A
        // one-measure joint would otherwise leave them showing on the next joint's row.
        ui.pShapeEscondeMedida2->setVisible(umaMedida);
        ui.pShapeEscondeClass2->setVisible(umaMedida);
        ui.pLabelNomeArticulacao->setText(campo(i, "Nome").toString());
        ui.pLabelMedida1->setText(medida(campo(i, "Medida1")));
        ui.pLabelNivelClass1->setText(nivel(campo(i, "NivelClass1")));
        // Blanked in the text as well as on the page: a covered text would still be the PDF's.
        ui.pLabelMedida2->setText(umaMedida ? QString() : medida(campo(i, "Medida2")));
        ui.pLabelNivelClass2->setText(umaMedida ? QString() : nivel(campo(i, "NivelClass2")));
        // The row panel is printed once per joint, with the texts just set.
        r->ImprimePainel(ui.pPanelLinhaRegistrosFlexAngulos);
        progresso += passo;
        if (Centro->AtualizaProgresso(int(progresso)))
            return;
    }
    // The closing panel also marks this table as the last printed. ImprimeIntervClass checks for
    // it to decide whether to continue on the same page.
    r->ImprimePainel(ui.pPanelFechaParametros);
    Centro->AtualizaProgresso(100);
}

void ImprimeIntervClass(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = PaineisDeMedidas(r);
    TpDataModule* dm = pDataModule;
    // The joints in use, in their order, as the file holds them.
    struct TArticulacao
    {
        QString Nome;
        QByteArray Masculino, Feminino;
    };
    QList<TArticulacao> articulacoes;
    try {
        TQuery q;
        q.SetDatabase(dm->pDatabaseKelvano);
        // Only joints marked active are listed, in their Ordem order. Each one carries a byte
        // range for each sex.
        q.SetSQL(QStringLiteral("SELECT Nome, IntervaloMasc, IntervaloFem FROM Articulacoes WHERE Ativa = :Ativa ORDER BY Ordem"));
        q.ParamByName(QStringLiteral("Ativa")).SetAsBoolean(true);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            articulacoes.append({q.FieldByName(QStringLiteral("Nome"))->AsString(), q.FieldByName(QStringLiteral("IntervaloMasc"))->AsBytes(),
                                 q.FieldByName(QStringLiteral("IntervaloFem"))->AsBytes()});
    } catch (const EDatabaseError& e) {
        dm->MostraErroBanco(e, dm->pTableArticulacoes, kUnidade, __LINE__);
        Abort();
    }
    // With no active joints the section is never opened.
    if (articulacoes.isEmpty())
        return;
    // IniciaSecao is used here rather than AbreSecao. The page and the subject panels are decided
    // further down, depending on what was printed before.
    if (!Centro->IniciaSecao(Traduz(QStringLiteral("Articulações - Interv. Class.")), Traduz(QStringLiteral("Articul. - Interv. Class.")),
                             {ui.pPanelTituloIntervalosClass}) ||
        Centro->AtualizaProgresso(20))
        return;
    const QMap<int, QString> niveis = niveisDeClassificacao();
    QLabel* nomesDosNiveis[6] = {ui.pLabelNomeNivelClass1, ui.pLabelNomeNivelClass2, ui.pLabelNomeNivelClass3,
                                 ui.pLabelNomeNivelClass4, ui.pLabelNomeNivelClass5, ui.pLabelNomeNivelClass6};
    // The levels fill the six name labels in number order. Fewer than six leave the rest blank,
    // and any beyond the sixth are not shown.
    auto nivel = niveis.cbegin();
    for (QLabel* rotulo : nomesDosNiveis)
        rotulo->setText(nivel != niveis.cend() ? *nivel++ : QString());
    // The same test picks the title below and, per joint, which byte range gets turned into texts.
    const bool homens = avaliadoMasculino();
    ui.pPanelTituloIntervalosClass->setText(homens ? Traduz(QStringLiteral("Intervalos de Classificação das Articulações - Masculino"))
                                                   : Traduz(QStringLiteral("Intervalos de Classificação das Articulações - Feminino")));
    // With 3 joints the step is 17.5, so the progress reads 37 and then 55, 72, 90 and 100.
    const double passo = 70.0 / double(articulacoes.size() + 1);
    double progresso = 20 + passo;
    if (Centro->AtualizaProgresso(int(progresso)))
        return;
    // Under the joint-angle table when that table was just printed and the title, a row and the
    // closing panel still fit; otherwise on a page of its own.
    const bool segue = r->pUltimoPainel == ui.pPanelFechaParametros &&
                       r->CabeNaPagina(r->AlturaAjustada(ui.pPanelTituloArticulacoes) + r->AlturaAjustada(ui.pPanelLinhaArticulacoes) +
                                       r->AlturaAjustada(ui.pPanelFechaIntervClass));
    // A fresh page comes with the subject data and exam panels, so it is only needed when the
    // table does not continue the joint-angle one.
    if (!segue)
        r->NovaPaginaComDados();
    r->ImprimePainel(ui.pPanelTituloArticulacoes);
    QLabel* intervalos[6] = {ui.pLabelInterv1, ui.pLabelInterv2, ui.pLabelInterv3, ui.pLabelInterv4, ui.pLabelInterv5, ui.pLabelInterv6};
    for (const TArticulacao& a : articulacoes) {
        quebraSeNaoCouber(r, ui.pPanelLinhaArticulacoes, ui.pPanelFechaIntervClass, ui.pPanelTituloArticulacoes);
        ui.pLabelArticulacao->setText(a.Nome);
        // IntervalosDaArticulacao turns the sex's bytes into the six interval texts, one per level
        // column.
        const std::array<QString, 6> textos = IntervalosDaArticulacao(homens ? a.Masculino : a.Feminino);
        for (int i = 0; i < 6; ++i)
            intervalos[i]->setText(textos[size_t(i)]);
        r->ImprimePainel(ui.pPanelLinhaArticulacoes);
        progresso += passo;
        if (Centro->AtualizaProgresso(int(progresso)))
            return;
    }
    // The closing panel is printed after the last row, even when the rows filled the page up to
    // it, because quebraSeNaoCouber kept room for it.
    r->ImprimePainel(ui.pPanelFechaIntervClass);
    Centro->AtualizaProgresso(100);
}
