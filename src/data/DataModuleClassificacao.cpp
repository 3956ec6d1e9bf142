// Classification of a measured value against a norm: by the person's age band in a plain norm
// grid (muscular resistance, sit-and-reach), and by level in the classification grid of the
// joint-angle norms, with the filling of that grid and the codes of new joints.
#include "ClassificacaoPorIdade.h"
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"
#include "GridClassificacao.h"

#include <QTableWidget>

#include <optional>

namespace {

std::optional<int> inteiro(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// An age band 'a - b' of the header row.
struct Faixa
{
    std::optional<int> de, ate;
};

Faixa faixa(const QString& t)
{
    const int traco = int(t.indexOf(u'-'));
    if (traco < 0)
        return {};
    return {inteiro(t.left(traco)), inteiro(t.mid(traco + 1))};
}

// Whether a norm cell holds the value: '< n' stands for 0 to n, '> n' for n to 1000, 'a - b'
// for a to b, all bounds included.
bool contem(const QString& t, int valor)
{
    const QString s = t.trimmed();
    if (s.startsWith(u'<') || s.startsWith(u'>')) {
        const std::optional<int> n = inteiro(s.mid(2));
        if (!n)
            return false;
        return s.startsWith(u'<') ? (0 <= valor && valor <= *n) : (*n <= valor && valor <= 1000);
    }
    const Faixa f = faixa(s);
    return f.de && f.ate && *f.de <= valor && valor <= *f.ate;
}

void semSelecao(QTableWidget* grade)
{
    grade->clearSelection();
    grade->setCurrentItem(nullptr);
}

} // namespace

TCelulaDaNorma ClassificaNaNormaPorIdade(const TLeCelula& Celula, int Linhas, int Colunas, int Idade, int Valor)
{
    if (Valor == -1 || Colunas < 2 || Linhas < 2)
        return {};
    // The column of the person's age: the first band takes everyone below it, the last everyone
    // above, and a band in between its own ages.
    const int ultima = Colunas - 1;
    const std::optional<int> fimDaPrimeira = faixa(Celula(0, 1)).ate;
    const std::optional<int> inicioDaUltima = faixa(Celula(0, ultima)).de;
    int coluna = ultima;
    if (fimDaPrimeira && Idade <= *fimDaPrimeira) {
        coluna = 1;
    } else if (!(inicioDaUltima && Idade >= *inicioDaUltima)) {
        for (int c = 2; c < ultima; ++c) {
            const Faixa f = faixa(Celula(0, c));
            if (f.de && f.ate && *f.de <= Idade && Idade <= *f.ate) {
                coluna = c;
                break;
            }
        }
    }
    for (int linha = 1; linha < Linhas; ++linha)
        if (contem(Celula(linha, coluna), Valor))
            return {coluna, linha};
    // A value that fits no level of the column is not classified.
    return {};
}

int TagDaCelula(int Coluna, int Linha)
{
    if (Coluna < 0 || Linha < 0)
        return -9;
    bool ok = false;
    const int tag = (QStringLiteral("9") + QString::number(Coluna) + QString::number(Linha)).toInt(&ok);
    return ok ? tag : -9;
}

std::array<QString, 6> IntervalosDaArticulacao(const QByteArray& Campo)
{
    std::array<QString, 6> intervalos;
    for (qsizetype i = 0; i < 6 && 10 * i < Campo.size(); ++i) {
        QString slot = QString::fromLatin1(Campo.mid(10 * i, 10));
        slot.replace(QChar(0), u' '); // a fixed-length field may be padded with zeros
        intervalos[size_t(i)] = slot.trimmed();
    }
    return intervalos;
}

void TpDataModule::LigaEventosClassificacao()
{
    pTableArticulacoes->AfterPost = [this](TDataSet* ds) { pTableArticulacoesAfterPost(ds); };
}

QString TpDataModule::ClassificaPorIdade(QTableWidget* Grade, int Idade, int Valor)
{
    const QString nenhum = Traduz(QStringLiteral("Não classificado"));
    if (!Grade)
        return nenhum;
    const TCelulaDaNorma celula = ClassificaNaNormaPorIdade(
        [Grade](int linha, int coluna) {
            const QTableWidgetItem* item = Grade->item(linha, coluna);
            return item ? item->text() : QString();
        },
        Grade->rowCount(), Grade->columnCount(), Idade, Valor);
    if (!celula.Classificada()) {
        semSelecao(Grade);
        return nenhum;
    }
    Grade->setCurrentCell(celula.Linha, celula.Coluna);
    const QTableWidgetItem* nivel = Grade->item(celula.Linha, 0);
    return nivel ? nivel->text() : QString();
}

void TpDataModule::PreencheNiveis(TGridClassificacao* Grade, TDataSet* Niveis)
{
    Grade->LimparGrid(0);
    Niveis->First();
    for (int linha = 1; linha < Grade->rowCount() && !Niveis->Eof(); ++linha) {
        Grade->AjustarCells(0, linha, Niveis->FieldByName(QStringLiteral("Nome"))->AsString());
        Niveis->Next();
    }
}

bool TpDataModule::PreencheClassificacao(TGridClassificacao* Grade, TDataSet* Articulacao, bool Feminino)
{
    Grade->LimparGrid(1);
    const std::array<QString, 6> intervalos = IntervalosDaArticulacao(
        Articulacao->FieldByName(Feminino ? QStringLiteral("IntervaloFem") : QStringLiteral("IntervaloMasc"))->AsBytes());
    for (int i = 1; i <= 6; ++i) {
        Grade->AjustarCells(1, i, intervalos[size_t(i - 1)]);
        if (Grade->Erro->Codigo != 0)
            return false;
    }
    return true;
}

void TpDataModule::pQueryFlexNivelClassGetText(TField* Sender, QString& Text, bool)
{
    Text = QStringLiteral("-");
    if (Sender->IsNull())
        return;
    QVariant nome;
    if (pTableNiveisClass->Active()) {
        nome = pTableNiveisClass->Lookup(QStringLiteral("Numero"), {Sender->AsInteger()}, QStringLiteral("Nome"));
    } else {
        TTable niveis;
        niveis.SetDatabase(pDatabaseKelvano);
        niveis.SetTableName(pTableNiveisClass->TableName());
        niveis.Open();
        nome = niveis.Lookup(QStringLiteral("Numero"), {Sender->AsInteger()}, QStringLiteral("Nome"));
    }
    if (nome.isValid())
        Text = nome.toString();
}

void TpDataModule::pTableArticulacoesAfterPost(TDataSet* DataSet)
{
    codificaLinhaNova(DataSet, QStringLiteral("lFLEX"),
                      [DataSet] { DataSet->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(1); });
}
