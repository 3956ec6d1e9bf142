#pragma once
// An open evaluation for the report, laid down with plain SQL in a fresh installation database:
// the user's heading, one person with one evaluation (composition row, anamnesis with PAR-Q
// answers; on demand somatotype rows with notes, posture row, comments, the composition with its
// target, measures and the person's other evaluations, an exercise test) and the program's
// configuration behind the report's preferences. Reports print to a PDF file in the test's folder and are read back with
// poppler-utils: the text of each page (ligatures normalised), the page count, a page as a
// picture.
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FrmCentralDeImpressao.h"
#include "ImprimeQt.h"
#include "ModuloDeDados.h"
#include "PreferenciasDaConfiguracao.h"
#include "Printer.h"
#include "SqlDireto.h"
#include "Tconfiguracao.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace relatorio {

constexpr int kExame = 5;

// A photo with a flat colour, stored as JPEG.
inline QByteArray FotoJpeg(const QColor& cor, const QSize& tamanho = {320, 240})
{
    QImage foto(tamanho, QImage::Format_RGB32);
    foto.fill(cor);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    foto.save(&b, "JPEG", 90);
    return bytes;
}

inline QString Hex(const QByteArray& b)
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(b.toHex()));
}

// A comment as the comments editor stores it: RTF of paragraphs of plain text.
inline QByteArray LaudoRtf(const QStringList& paragrafos)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (const QString& p : paragrafos)
        rtf += p.toLatin1() + "\\par ";
    rtf += "}";
    return rtf;
}

class RelatorioTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        formatos = FormatSettings::Current(); // a change of language takes the system's separators
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils is needed to read the reports back";
        SqlDireto(folder, QStringLiteral(
            "DELETE FROM Usuario;"
            "INSERT INTO Usuario (Nome, Telefone, Endereco) VALUES ('Clinica Movimento', '(11) 5555-0101', 'Rua das Flores, 100');"
            "INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo, Matricula) VALUES (1, 'Ana Relatorio', '1990-06-15', 'Feminino', 'M-77');"
            "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora, Responsavel, ID) "
            "VALUES (5, 'Avaliação Física', 1, '2024-03-10', '09:30:00', 'Paulo Avaliador', 'CREF-123');"
            "INSERT INTO Composicoes (NumeroExame, Idade, Altura, PesoCorporal, IMC, Individuo) VALUES (5, 33, 168, 60, 21.3, 'Ativo');"
            "INSERT INTO AnamneseEx (NumeroExame, SituacaoFumante, CigarrosDia, TempoFuma, TempoFumaMeses, IntensidadeAtivAtual, "
            "AtividadeAtual, Objetivo, HistoricoPessoal, HistoricoFamiliar, NotasGerais, ParQ1, ParQ2, ParQ3) "
            "VALUES (5, 2, 10, 4, 6, 1, 'Caminhada', 'Emagrecer', 'Asma leve', 'Diabetes na familia', 'Dorme pouco', 1, 0, NULL);"));
        pConfiguracao = &cfg;
        LigaPreferenciasDoRelatorio();
        pdf = dir.file(QStringLiteral("relatorio.pdf"));
        Printer().SetOutputFileName(pdf);
    }
    void TearDown() override
    {
        if (qEnvironmentVariableIsSet("GUARDA_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("GUARDA_PDF"));
        Printer().SetOutputFileName(QString());
        InstalaPreferenciasDoRelatorio(nullptr);
        pConfiguracao = nullptr;
        ModuloDeDados::TearDown();
        FormatSettings::Current() = formatos;
    }

    // The tables open on the person and the evaluation.
    void abre()
    {
        dm->AbreTabelas();
        ASSERT_TRUE(dm->pTableAvaliados->Locate(QStringLiteral("ID"), {1}));
        ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {kExame}));
    }

    // Eight somatotype rows, the notes on the first.
    void somatotipo()
    {
        const double medidas[8] = {12, 14, 10, 9, 6.8, 9.6, 31, 36};
        QString sql;
        for (int ordem = 1; ordem <= 8; ++ordem)
            sql += QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo, Medida1, Media, Notas) "
                                  "VALUES (5, %1, 'M%1', 'lVAR%1l', %2, %2, %3);")
                       .arg(ordem)
                       .arg(medidas[ordem - 1])
                       .arg(ordem == 1 ? QStringLiteral("'Notas do somatotipo'") : QStringLiteral("NULL"));
        SqlDireto(folder, sql);
    }

    // The posture row with the first `marcados` defects of view 1 and 2 marked, and photos.
    void postura(int marcados, const QList<QColor>& fotos)
    {
        QStringList colunas{QStringLiteral("NumeroExame")}, valores{QStringLiteral("5")};
        for (int k = 0; k < 32; ++k) {
            const int g = k < 16 ? 1 : 2, d = k % 16 + 1;
            colunas << QStringLiteral("Defeito%1G%2").arg(d).arg(g) << QStringLiteral("EstadoDefeito%1G%2").arg(d).arg(g);
            valores << QStringLiteral("'Defeito numero %1'").arg(k + 1) << (k < marcados ? QStringLiteral("1") : QStringLiteral("0"));
        }
        for (int i = 0; i < fotos.size(); ++i) {
            colunas << QStringLiteral("Foto%1").arg(i + 1);
            valores << Hex(FotoJpeg(fotos[i]));
        }
        SqlDireto(folder, QStringLiteral("INSERT INTO PostKelvanu (%1) VALUES (%2);").arg(colunas.join(QLatin1Char(',')), valores.join(QLatin1Char(','))));
    }

    void laudo(const QByteArray& rtf)
    {
        SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET Laudo = %1 WHERE NumeroExame = 5;").arg(Hex(rtf)));
    }

    // The open evaluation's composition (two-part skinfold model unless said otherwise), its
    // target, and two earlier evaluations and a later one of the same person.
    void composicao(int fracionamento = 0, const QString& metodo = QStringLiteral("Dobras_Cutaneas_Tipo_Padrao"))
    {
        SqlDireto(folder, QStringLiteral(
            "UPDATE Composicoes SET Fracionamento = %1, MetodoUsado = '%2', PesoCorporal = 60, PesoGordo = 15, PesoMagro = 45, "
            "PercentualDeGordura = 25, PesoIdeal = 56.25, DiferencaDoPesoIdeal = -3.75, PesoMuscular = 27, PesoOsseo = 9, "
            "PesoResidual = 9, TotalDeAgua = 33.3, PercAguaPesoTotal = 55.5, PercAguaPesoMagro = 74, "
            "FormulaComposicao = 'Jackson e Pollock 3', FormulaPesoOsseo = 'Von Dobeln', FormulaPesoResidual = 'Wurch' "
            "WHERE NumeroExame = 5;"
            "INSERT INTO PrescricaoComposicao (NumeroExame, PesoCorporal, PesoGordo, PesoMagro, PercGordura) VALUES (5, 58, 11.6, 46.4, 20);")
                              .arg(fracionamento)
                              .arg(metodo));
        const struct
        {
            int exame;
            const char* data;
            double corporal, gordo, magro;
        } outras[] = {{2, "2023-01-10", 64, 20, 44}, {3, "2023-08-10", 62, 18, 44}, {6, "2025-02-10", 50, 10, 40}};
        for (const auto& o : outras)
            SqlDireto(folder, QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                                             "VALUES (%1, 'Avaliação Física', 1, '%2', '09:00:00');"
                                             "INSERT INTO Composicoes (NumeroExame, PesoCorporal, PesoGordo, PesoMagro) VALUES (%1, %3, %4, %5);")
                                  .arg(o.exame)
                                  .arg(QLatin1String(o.data))
                                  .arg(o.corporal)
                                  .arg(o.gordo)
                                  .arg(o.magro));
    }

    // Measure rows of the evaluation: n active ones in name order, and one inactive.
    void parametros(int n)
    {
        QString sql;
        for (int i = 1; i <= n; ++i)
            sql += QStringLiteral("INSERT INTO Dados (NumeroExame, Nome, Codigo, Medida1, Medida2, Medida3, Media, Ativa) "
                                  "VALUES (5, 'Dobra %1', 'lVAR%1l', %2, %3, %4, %3, 1);")
                       .arg(i, 3, 10, QLatin1Char('0'))
                       .arg(10 + i)
                       .arg(10.5 + i)
                       .arg(11 + i);
        sql += QStringLiteral("INSERT INTO Dados (NumeroExame, Nome, Codigo, Medida1, Ativa) VALUES (5, 'Inativa', 'lVAR99l', 99, 0);");
        SqlDireto(folder, sql);
    }

    // A treadmill stage test: five stages, the second the threshold, the third not recorded, the
    // fourth the peak (its record mark empty), the fifth the two-minute recovery; three zones.
    void testeDeEsforco(int tipo = 1, const QString& ergometro = QStringLiteral("Esteira"))
    {
        SqlDireto(folder, QStringLiteral(
            "INSERT INTO VO2Resultados (NumeroExame, Ergometro, NomeProtocolo, TipoVelProtocolo, FCRepouso, FCMaxPrev, FCMaxObt, FCSubMax, "
            "DuracaoTeste, VO2MaxPrev, VO2MaxObt, FAI, PotMaxObt, AptidaoCardioresp, TipoTeste, VO2Extrapolado, FCLimiar, VO2Limiar, "
            "PotLimiar, FC) VALUES (5, '%2', 'Bruce', 'km/h', 70, 187, 180, 159, 12.9999, 38.5, 42.1, -9.35, 250, 'Boa', %1, 0, 130, "
            "24, 180, 155);"
            "INSERT INTO VO2ResEstagios (NumeroExame, NumeroEstagio, Tempo, Velocidade, Elevacao, FC, VE, VO2Obtido, Potencia, "
            "UltimoEstagio, Registro, CalTot) VALUES "
            "(5, 1, '03:00', 2.7, 10, 100, 20.4, 15, 80, 0, 1, 5.25),"
            "(5, 2, '06:00', 4.0, 12, 130, 35, 24, 130, 2, 1, 7.5),"
            "(5, 3, '09:00', 5.5, 14, 150, 55, 32, 190, 0, 0, 9.75),"
            "(5, 4, '12:00', 6.8, 16, 180, 80, 42.1, 250, 1, NULL, 12.5),"
            "(5, 5, '14:00', 2.0, NULL, 120, 30, 12, 60, 4, 1, 4);"
            "INSERT INTO ZonasTrein (NumeroExame, Tipo, PercInf, PercSup, FCInf, FCSup) VALUES "
            "(5, 'Regenerativo', 50, 60, 110, 122), (5, 'Aerobio', 60, 70, 122, 134), (5, 'Limiar', 70, 80, 134, 146);")
                              .arg(tipo)
                              .arg(ergometro));
    }

    // One job with the given sections; true when it came to its end.
    bool imprime(std::initializer_list<TSecao> secoes)
    {
        TpFrmCentralDeImpressao centro;
        for (TSecao s : secoes)
            centro.Secao(s) = true;
        return centro.ImprimeSelecionados(QStringLiteral("Relatorio do iNUSK Kelvano"));
    }

    // One job with every section chosen, as the print dialog's "all" does.
    bool imprimeTodas()
    {
        TpFrmCentralDeImpressao centro;
        centro.Secoes.fill(true);
        return centro.ImprimeSelecionados(QStringLiteral("Relatorio do iNUSK Kelvano"));
    }

    // The positions the progress bar takes through a job of one section.
    QList<int> passosDoProgresso(TSecao secao)
    {
        TpFrmCentralDeImpressao centro;
        centro.Secao(secao) = true;
        QList<int> passos;
        QObject::connect(centro.pProgressBar(), &QProgressBar::valueChanged, [&](int v) { passos << v; });
        EXPECT_TRUE(centro.ImprimeSelecionados(QStringLiteral("t")));
        return passos;
    }

    // The text of each page of the PDF.
    QStringList paginas() const
    {
        QProcess leitor;
        leitor.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(leitor.waitForFinished(30000));
        QString texto = QString::fromUtf8(leitor.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        QStringList p = texto.split(QLatin1Char('\f'));
        if (!p.isEmpty() && p.last().trimmed().isEmpty())
            p.removeLast();
        return p;
    }

    // Page n (from 1) drawn 504 pixels wide: one pixel per page unit.
    QImage imagemDaPagina(int n) const
    {
        const QString base = dir.file(QStringLiteral("pagina"));
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n), QStringLiteral("-scale-to-x"),
                 QStringLiteral("504"), QStringLiteral("-scale-to-y"), QStringLiteral("-1"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), pdf, base});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QImage(base + QStringLiteral(".png"));
    }

    // How many pictures the PDF draws on page n.
    int imagensNaPagina(int n) const
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")),
                {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n), pdf});
        EXPECT_TRUE(p.waitForFinished(30000));
        return int(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
    }

    TConfiguracao cfg;
    QString pdf;
    FormatSettings formatos;
};

// Where each text first appears in the page, in order; -1 for a text not found.
inline QList<qsizetype> Posicoes(const QString& pagina, const QStringList& textos)
{
    QList<qsizetype> p;
    for (const QString& t : textos)
        p << pagina.indexOf(t);
    return p;
}

// How many pixels of a page picture come within a tolerance of a colour (each channel), inside a
// rectangle of page units.
inline int PixelsDaCor(const QImage& pagina, const QColor& cor, const QRect& area, int tolerancia = 40)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            n += std::abs(c.red() - cor.red()) < tolerancia && std::abs(c.green() - cor.green()) < tolerancia &&
                 std::abs(c.blue() - cor.blue()) < tolerancia;
        }
    return n;
}

} // namespace relatorio
