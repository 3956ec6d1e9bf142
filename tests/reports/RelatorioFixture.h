#pragma once
// An open evaluation for the report, laid down with plain SQL in a fresh installation database:
// the user's heading, one person with one evaluation (composition row, anamnesis with PAR-Q
// answers, somatotype rows with notes, posture row) and the program's configuration behind the
// report's preferences. Reports print to a PDF file in the test's folder and are read back with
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

    // One job with the given sections; true when it came to its end.
    bool imprime(std::initializer_list<TSecao> secoes)
    {
        TpFrmCentralDeImpressao centro;
        for (TSecao s : secoes)
            centro.Secao(s) = true;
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
