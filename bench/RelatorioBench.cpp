// The report of an evaluation printed to PDF by the print centre, every section chosen (the card,
// anamnesis, PAR-Q, body composition with its charts, somatotype, postural analysis with four
// photos and ten defects, an exercise test with its stage table and graphs, a two-page comment,
// the user's logo on every page with a header), beside its baseline: the same pages drawn by a
// plain QPainter loop, the same words at the same places and sizes (read back from the report)
// and the same pictures (not the charts' lines and bars), into a PDF of the same printer. The
// ratio of the two is printed at the end.
#include "BaseDoRelatorio.h"
#include "FrmCentralDeImpressao.h"
#include "LadoALado.h"
#include "Printer.h"
#include "ProgramaDeBench.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {


QByteArray jpeg(const QColor& cor, const QSize& tamanho)
{
    QImage foto(tamanho, QImage::Format_RGB32);
    foto.fill(cor);
    QPainter p(&foto);
    p.setPen(QPen(Qt::black, 8));
    p.drawEllipse(QRect(QPoint(0, 0), tamanho).adjusted(40, 40, -40, -40));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    foto.save(&b, "JPEG", 90);
    return bytes;
}

QString hex(const QByteArray& b)
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(b.toHex()));
}

void sql(const QString& pasta, const QString& texto)
{
    sqlite3* db = nullptr;
    sqlite3_open(QDir(pasta).filePath(TDatabase::DatabaseFileName()).toUtf8().constData(), &db);
    sqlite3_exec(db, texto.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// One evaluation with every section this report prints.
void preparaAvaliacao(const QString& pasta, QImage* logo, QList<QImage>* fotos)
{
    const QByteArray bytesDoLogo = jpeg(QColor(0, 128, 128), {300, 190});
    logo->loadFromData(bytesDoLogo, "JPEG");
    QString s = QStringLiteral(
        "DELETE FROM Usuario;"
        "INSERT INTO Usuario (Nome, Telefone, Endereco, Logotipo) VALUES ('Clinica Movimento', '(11) 5555-0101', 'Rua das Flores, 100', %1);"
        "INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo, Matricula) VALUES (1, 'Ana Relatorio', '1990-06-15', 'Feminino', 'M-77');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora, Responsavel, ID) "
        "VALUES (5, 'Avaliação Física', 1, '2024-03-10', '09:30:00', 'Paulo Avaliador', 'CREF-123');"
        "INSERT INTO AnamneseEx (NumeroExame, SituacaoFumante, IntensidadeAtivAtual, AtividadeAtual, Objetivo, HistoricoPessoal, "
        "HistoricoFamiliar, NotasGerais, ParQ1, ParQ2, ParQ5) VALUES (5, 2, 1, 'Caminhada', 'Emagrecer', 'Asma leve', 'Diabetes', "
        "'Dorme pouco', 1, 0, 1);")
                    .arg(hex(bytesDoLogo));
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 80; ++i)
        rtf += "Paragrafo " + QByteArray::number(i) + " do comentario da avaliacao, com texto bastante para ocupar a linha.\\par ";
    rtf += "}";
    s += QStringLiteral("INSERT INTO Composicoes (NumeroExame, Idade, Altura, PesoCorporal, IMC, Individuo, Laudo) "
                        "VALUES (5, 33, 168, 60, 21.3, 'Ativo', %1);")
             .arg(hex(rtf));
    const double medidas[8] = {12, 14, 10, 9, 6.8, 9.6, 31, 36};
    for (int ordem = 1; ordem <= 8; ++ordem)
        s += QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo, Medida1, Media) VALUES (5, %1, 'M', 'c', %2, %2);")
                 .arg(ordem)
                 .arg(medidas[ordem - 1]);
    QStringList colunas{QStringLiteral("NumeroExame")}, valores{QStringLiteral("5")};
    for (int k = 0; k < 16; ++k) {
        colunas << QStringLiteral("Defeito%1G1").arg(k + 1) << QStringLiteral("EstadoDefeito%1G1").arg(k + 1);
        valores << QStringLiteral("'Defeito postural numero %1'").arg(k + 1) << (k < 10 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const QColor cores[4] = {QColor(200, 60, 60), QColor(60, 200, 60), QColor(60, 60, 200), QColor(200, 200, 60)};
    for (int i = 0; i < 4; ++i) {
        const QByteArray foto = jpeg(cores[i], {800, 600});
        colunas << QStringLiteral("Foto%1").arg(i + 1);
        valores << hex(foto);
        QImage imagem;
        imagem.loadFromData(foto, "JPEG");
        *fotos << imagem;
    }
    s += QStringLiteral("INSERT INTO PostKelvanu (%1) VALUES (%2);").arg(colunas.join(QLatin1Char(',')), valores.join(QLatin1Char(',')));
    // Body composition with its target, twelve measures and two earlier evaluations; a treadmill
    // stage test of twelve stages with its threshold, peak and recovery, and five zones.
    s += QStringLiteral(
        "UPDATE Composicoes SET Fracionamento = 1, MetodoUsado = 'Dobras_Cutaneas_Tipo_Padrao', PesoGordo = 15, PesoMagro = 45, "
        "PercentualDeGordura = 25, PesoIdeal = 56.25, DiferencaDoPesoIdeal = -3.75, PesoMuscular = 27, PesoOsseo = 9, PesoResidual = 9, "
        "FormulaComposicao = 'Jackson e Pollock 3', FormulaPesoOsseo = 'Von Dobeln', FormulaPesoResidual = 'Wurch' WHERE NumeroExame = 5;"
        "INSERT INTO PrescricaoComposicao (NumeroExame, PesoCorporal, PesoGordo, PesoMagro, PercGordura) VALUES (5, 58, 11.6, 46.4, 20);"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) VALUES "
        "(2, 'Avaliação Física', 1, '2023-01-10', '09:00:00'), (3, 'Avaliação Física', 1, '2023-08-10', '09:00:00');"
        "INSERT INTO Composicoes (NumeroExame, PesoCorporal, PesoGordo, PesoMagro) VALUES (2, 64, 20, 44), (3, 62, 18, 44);"
        "INSERT INTO VO2Resultados (NumeroExame, Ergometro, NomeProtocolo, TipoVelProtocolo, FCRepouso, FCMaxPrev, FCMaxObt, DuracaoTeste, "
        "VO2MaxPrev, VO2MaxObt, PotMaxObt, AptidaoCardioresp, TipoTeste, VO2Extrapolado, FCLimiar, VO2Limiar, PotLimiar) VALUES "
        "(5, 'Esteira', 'Bruce', 'km/h', 70, 187, 185, 22.5, 38.5, 44.2, 260, 'Boa', 1, 0, 150, 30, 190);");
    for (int i = 1; i <= 12; ++i)
        s += QStringLiteral("INSERT INTO Dados (NumeroExame, Nome, Codigo, Medida1, Medida2, Medida3, Media, Ativa) "
                            "VALUES (5, 'Dobra %1', 'lVAR%1l', %2, %2, %2, %2, 1);"
                            "INSERT INTO VO2ResEstagios (NumeroExame, NumeroEstagio, Tempo, Velocidade, Elevacao, FC, VE, VO2Obtido, Potencia, "
                            "UltimoEstagio, Registro, CalTot) VALUES (5, %1, '%3:00', %4, %5, %6, %7, %8, %9, %10, 1, %4);")
                 .arg(i)
                 .arg(8 + i)
                 .arg(2 * i, 2, 10, QLatin1Char('0'))
                 .arg(2.7 + 0.5 * i)
                 .arg(10 + i)
                 .arg(i == 12 ? 120 : 90 + 8 * i)
                 .arg(18 + 6 * i)
                 .arg(10 + 3 * i)
                 .arg(60 + 18 * i)
                 .arg(i == 7 ? 2 : i == 11 ? 1 : i == 12 ? 4 : 0);
    for (int i = 1; i <= 5; ++i)
        s += QStringLiteral("INSERT INTO ZonasTrein (NumeroExame, Tipo, PercInf, PercSup, FCInf, FCSup) VALUES (5, 'Zona %1', %2, %3, %4, %5);")
                 .arg(i)
                 .arg(40 + 10 * i)
                 .arg(50 + 10 * i)
                 .arg(100 + 12 * i)
                 .arg(112 + 12 * i);
    sql(pasta, s);
}

struct TPalavra
{
    QRectF caixa; // in PDF points
    QString texto;
};

// Every word of every page of a PDF, where pdftotext finds it.
QList<QList<TPalavra>> palavrasDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<QList<TPalavra>> paginas;
    const QRegularExpression re(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            paginas.append(QList<TPalavra>());
            continue;
        }
        paginas.last().append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                               m.captured(5)});
    }
    return paginas;
}

void BM_RelatorioEmPdf(benchmark::State& state)
{
    BaseDoRelatorio banco;
    QImage logo;
    QList<QImage> fotos;
    preparaAvaliacao(banco.pasta, &logo, &fotos);
    banco.Abre(1, 5);

    const QString relatorio = banco.dir.filePath(QStringLiteral("relatorio.pdf"));
    const QString base = banco.dir.filePath(QStringLiteral("base.pdf"));
    auto imprime = [&] {
        Printer().SetOutputFileName(relatorio);
        TpFrmCentralDeImpressao centro;
        centro.Secoes.fill(true);
        centro.ImprimeSelecionados(QStringLiteral("Relatorio"));
        Printer().SetOutputFileName(QString());
    };
    imprime(); // the baseline draws what this report holds
    const QList<QList<TPalavra>> paginas = palavrasDoPdf(relatorio);
    // The card has no page header, hence no logo; the postural pages (ten defects: two) carry
    // the photos, and the section's title in their header.
    const auto titulada = [&](int n, const char* palavra) {
        return std::any_of(paginas[n].cbegin(), paginas[n].cend(), [&](const TPalavra& w) { return w.texto == QLatin1String(palavra); });
    };

    // The same words and pictures with a plain QPainter loop on the same kind of printer.
    auto direto = [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(base);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        QPainter p(&printer);
        const double k = 300.0 / 72.0; // device pixels per PDF point
        const double u = 2480.0 / 504.0;
        QFont fonte(QStringLiteral("Arial"));
        for (int n = 0; n < paginas.size(); ++n) {
            if (n > 0)
                printer.newPage();
            if (n > 0)
                p.drawImage(QRectF(6 * u, 5 * u, 92 * u, 58 * u), logo);
            for (const TPalavra& w : paginas[n]) {
                fonte.setPixelSize(std::max(1, int(w.caixa.height() * k * 0.8)));
                p.setFont(fonte);
                p.drawText(QPointF(w.caixa.left() * k, w.caixa.bottom() * k - 0.2 * w.caixa.height() * k), w.texto);
            }
            if (titulada(n, "Postural")) {
                const int lugares[4][4] = {{64, 414, 226, 535}, {276, 414, 438, 535}, {64, 537, 226, 658}, {276, 537, 438, 658}};
                for (int i = 0; i < 4; ++i)
                    p.drawImage(QRectF(QPointF(lugares[i][0] * u, lugares[i][1] * u), QPointF(lugares[i][2] * u, lugares[i][3] * u)), fotos[i]);
            }
        }
    };

    LadoALado lado(state, "relatorio/base");
    for (auto _ : state)
        lado.run(imprime, direto);
    state.counters["pages"] = double(paginas.size());
}
BENCHMARK(BM_RelatorioEmPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks(argc, argv);
}
