/*
 * MontaEvolucaoPerimetria places points from plain inputs. CarregaEvolucaoPerimetria gathers those
 * inputs: the open rows come from the data module's table by row index, and the earlier
 * evaluations come from two private queries. The remaining functions serve the charts: series
 * colours, bar offsets and the byte encoding of the series choice kept in settings.
 */
#include "EvolucaoPerimetria.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"

double TSerieEvolucao::Valor(int X) const
{
    // This is a linear search in which the first point with that place wins.
    for (const TPontoEvolucao& p : Pontos)
        if (p.X == X)
            return p.Y;
    return 0;
}

QString RotuloDaData(const QDate& Data)
{
    return Data.isValid() ? FormatDateTime(FormatSettings::Current().ShortDateFormat, Data) : QString();
}

TEvolucaoPerimetria MontaEvolucaoPerimetria(const QList<QPair<QString, QVariant>>& Atuais, const QDate& DataAtual,
                                            const QList<TExameAnterior>& Anteriores)
{
    TEvolucaoPerimetria e;
    // r is capped at 3. With five earlier evaluations, r = 3: the open evaluation sits at place 3
    // and places 0 to 2 hold the three most recent. With one earlier evaluation, r = 1: it sits at
    // place 0 and places 2 and 3 are empty.
    const int r = int(std::min<qsizetype>(Anteriores.size(), TEvolucaoPerimetria::kLugares - 1));
    e.Anteriores = r;
    const QString rotuloAtual = RotuloDaData(DataAtual);
    e.Rotulos[size_t(r)] = rotuloAtual;
    // The open evaluation at place r, one slot per row, in slot order.
    const int linhas = int(std::min<qsizetype>(Atuais.size(), TEvolucaoPerimetria::kSeries));
    for (int i = 0; i < linhas; ++i) {
        TSerieEvolucao& s = e.Series[size_t(i)];
        s.Codigo = Atuais[i].first;
        // A null mean is plotted as 0.
        s.Pontos.append({r, Atuais[i].second.isNull() ? 0.0 : Atuais[i].second.toDouble(), rotuloAtual});
    }
    // The places after it hold nothing.
    for (int x = TEvolucaoPerimetria::kLugares - 1; x > r; --x)
        for (int i = 0; i < linhas; ++i)
            e.Series[size_t(i)].Pontos.append({x, 0.0, QString()});
    // The earlier evaluations to its left, the most recent next to it; a circumference an
    // evaluation did not measure is 0 there.
    for (int k = 0; k < r; ++k) {
        // With r = 3, k = 0 (the most recent) goes to place 2 and k = 2 to place 0.
        const int x = r - 1 - k;
        const TExameAnterior& anterior = Anteriores[k];
        const QString rotulo = RotuloDaData(anterior.Data);
        e.Rotulos[size_t(x)] = rotulo;
        for (int i = 0; i < linhas; ++i) {
            TSerieEvolucao& s = e.Series[size_t(i)];
            s.Pontos.append({x, anterior.Medias.value(s.Codigo, 0.0), rotulo});
        }
    }
    return e;
}

TEvolucaoPerimetria CarregaEvolucaoPerimetria(TpDataModule* Dm)
{
    if (!Dm)
        return {};
    TTable* perimetros = Dm->pTablePerimetros;
    TTable* exames = Dm->pTableExames;
    QList<QPair<QString, QVariant>> atuais;
    if (perimetros->Active()) {
        // Read where they stand, with what is being typed: no row moves.
        const TField* codigo = perimetros->FieldByName(QStringLiteral("Codigo"));
        const TField* media = perimetros->FieldByName(QStringLiteral("Media"));
        // At most 20 rows are read, one per series slot; rows beyond that are ignored.
        for (int i = 0; i < perimetros->RecordCount() && atuais.size() < TEvolucaoPerimetria::kSeries; ++i)
            atuais.append({perimetros->RowFieldValue(i, codigo).toString(), perimetros->RowFieldValue(i, media)});
    }
    // With no open exam, the date is invalid, so the label is empty and there are no earlier
    // points; the open rows still land at place 0.
    if (!exames->Active() || exames->IsEmpty())
        return MontaEvolucaoPerimetria(atuais, QDate(), {});
    const int exame = exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    const QDate data = exames->FieldByName(QStringLiteral("Data"))->AsDate();
    const int paciente = exames->FieldByName(QStringLiteral("NumeroPaciente"))->AsInteger();

    // The person's evaluations before this one in exam order, the most recent first: those
    // written by other workstations too, as the file holds them.
    QList<TExameAnterior> anteriores;
    QList<int> numeros;
    {
        TQuery q;
        q.SetDatabase(Dm->pDatabaseKelvano);
        // Only exams of this person and type with a smaller number are read, newest first, so the
        // first rows are the most recent.
        q.SetSQL(QStringLiteral("SELECT NumeroExame, Data FROM Avaliacoes WHERE NumeroPaciente = :Paciente "
                                "AND TipoExame = :Tipo AND NumeroExame < :Exame ORDER BY NumeroExame DESC"));
        q.ParamByName(QStringLiteral("Paciente")).SetAsInteger(paciente);
        q.ParamByName(QStringLiteral("Tipo")).SetAsString(QStringLiteral("Avaliação Física"));
        q.ParamByName(QStringLiteral("Exame")).SetAsInteger(exame);
        q.Open();
        // Reading stops at three, the number of places left of the open evaluation.
        for (q.First(); !q.Eof() && anteriores.size() < TEvolucaoPerimetria::kLugares - 1; q.Next()) {
            numeros << q.FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
            anteriores.append({q.FieldByName(QStringLiteral("Data"))->AsDate(), {}});
        }
    }
    {
        TQuery q;
        q.SetDatabase(Dm->pDatabaseKelvano);
        q.SetSQL(QStringLiteral("SELECT Codigo, Media FROM perimetrosG WHERE NumeroExame = :Exame AND Ativa = :Ativa "
                                "ORDER BY Ordem"));
        // The single query is closed and rebound for each earlier exam; anteriores[k] matches
        // numeros[k] because both lists were filled in the same loop.
        for (qsizetype k = 0; k < numeros.size(); ++k) {
            q.Close();
            q.ParamByName(QStringLiteral("Exame")).SetAsInteger(numeros[k]);
            q.ParamByName(QStringLiteral("Ativa")).SetAsBoolean(true);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                const QString codigo = q.FieldByName(QStringLiteral("Codigo"))->AsString();
                // Rows come in Ordem order, so the first row of a repeated code keeps its mean and
                // later ones are ignored.
                if (!anteriores[k].Medias.contains(codigo))
                    anteriores[k].Medias.insert(codigo, q.FieldByName(QStringLiteral("Media"))->AsFloat());
            }
        }
    }
    return MontaEvolucaoPerimetria(atuais, data, anteriores);
}

QColor CorDaSerieDePerimetro(int Serie)
{
    static const QColor cores[TEvolucaoPerimetria::kSeries] = {
        {0, 0, 255},     {255, 255, 0},   {0, 255, 255},   {0, 255, 0},   {128, 0, 0},
        {0, 0, 128},     {255, 0, 128},   {255, 0, 255},   {128, 128, 192}, {255, 0, 0},
        {0, 128, 0},     {128, 0, 128},   {255, 128, 64},  {128, 128, 0}, {128, 128, 128},
        {128, 0, 255},   {0, 128, 192},   {0, 128, 128},   {255, 128, 128}, {255, 255, 128},
    };
    // Any index outside 0 to 19 gives an invalid QColor.
    return Serie >= 0 && Serie < TEvolucaoPerimetria::kSeries ? cores[Serie] : QColor();
}

QList<int> DeslocamentosDasBarras(int Escolhidas)
{
    QList<int> d;
    // With three series chosen the offsets are -10, 0 and 10; with one they are 0; with none the
    // list is empty.
    int deslocamento = Escolhidas >= 2 ? -5 * (Escolhidas - 1) : 0;
    for (int i = 0; i < Escolhidas; ++i, deslocamento += 10)
        d << deslocamento;
    return d;
}

std::array<bool, TEvolucaoPerimetria::kSeries> SelecaoDosBytes(const QByteArray& Bytes)
{
    std::array<bool, TEvolucaoPerimetria::kSeries> s{};
    // A wrong size gives all twenty false.
    if (Bytes.size() != TEvolucaoPerimetria::kSeries)
        return s;
    for (int i = 0; i < TEvolucaoPerimetria::kSeries; ++i)
        s[size_t(i)] = Bytes.at(i) != 0;
    return s;
}

QByteArray BytesDaSelecao(const std::array<bool, TEvolucaoPerimetria::kSeries>& Selecao)
{
    QByteArray b(TEvolucaoPerimetria::kSeries, '\0');
    for (int i = 0; i < TEvolucaoPerimetria::kSeries; ++i)
        b[i] = Selecao[size_t(i)] ? 1 : 0;
    return b;
}
