// The exchange file for the periodization program, line by line, in both decimal separators.
#include "ArquivosHostis.h"
#include "ExportacaoVO2.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vo2;

namespace {

// VO2Limiar 25.94 and Peso 72.35 check rounding to one decimal, written as 25,9 and 72,4.
// PercLimiarPico of 25.9 over 40 is 64.75, and the file shows it as 64.
TResumoExportacao Resumo()
{
    TResumoExportacao r;
    r.ID = 42;
    r.FCRepouso = QStringLiteral("62");
    r.FCLimiar = 150;
    r.FCPico = 182;
    r.FCMaxPrevista = 190;
    r.VO2Limiar = 25.94;
    r.VO2Pico = 40;
    r.FCRecuperacao = QStringLiteral("120");
    r.CodigoFitnessScore = 3;
    r.PercLimiarPico = PercentualLimiarPico(25.9, 40);
    r.Data = QDate(2007, 3, 5);
    r.Peso = 72.35;
    return r;
}

// The thousands separator is always the other mark, so the two separators never coincide.
FormatSettings Separador(char c)
{
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(c);
    fs.ThousandSeparator = QLatin1Char(c == ',' ? '.' : ',');
    return fs;
}

} // namespace

TEST(ExportacaoVO2, TheFileLinesWithEitherDecimalSeparator)
{
    // There are fourteen lines, each ended by CRLF. The date 2007-03-05 gives three of them: day
    // 5, month 3, year 2007.
    const QByteArray virgula = "42\r\n62\r\n150\r\n182\r\n190\r\n25,9\r\n40,0\r\n120\r\n3\r\n64\r\n5\r\n3\r\n2007\r\n72,4\r\n";
    EXPECT_EQ(ConteudoDoResultado(Resumo(), Separador(',')), virgula);
    QByteArray ponto = virgula;
    // Only the decimal marks differ between the two forms, so no field carries a thousands mark.
    ponto.replace(',', '.');
    EXPECT_EQ(ConteudoDoResultado(Resumo(), Separador('.')), ponto);
}

TEST(ExportacaoVO2, NothingMarkedGivesZerosAndTheEmptyBoxesZero)
{
    TResumoExportacao r;
    r.ID = 7;
    r.FCMaxPrevista = 190;
    r.Data = QDate(2026, 12, 31);
    r.Peso = 5;
    const QStringList l = LinhasDoResultado(r, Separador(','));
    ASSERT_EQ(l.size(), 14);
    // FCRepouso is empty, and the file shows it empty as well. An empty FCRecuperacao, by
    // contrast, becomes "0".
    EXPECT_EQ(l[1], QString()) << "the rest heart rate as shown";
    EXPECT_EQ(l[2], QStringLiteral("0"));
    EXPECT_EQ(l[5], QStringLiteral("0,0"));
    EXPECT_EQ(l[7], QStringLiteral("0"));
    // An unset fitness score code is written as -1, not 0.
    EXPECT_EQ(l[8], QStringLiteral("-1"));
    EXPECT_EQ(l[9], QStringLiteral("0"));
    EXPECT_EQ(l[13], QStringLiteral("05,0")) << "the body mass has two whole digits";
    // A zero threshold or a zero peak gives an empty percentage, so there is no division by zero.
    EXPECT_EQ(PercentualLimiarPico(0, 40), QString());
    EXPECT_EQ(PercentualLimiarPico(30, 0), QString());
}

TEST(ExportacaoVO2, TheFileIsReplacedWholeAndAMissingFolderFails)
{
    TempDir dir;
    QFile velho(QDir(dir.path()).filePath(QStringLiteral("Result.dvl")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write(QByteArray(4000, 'x'));
    velho.close();
    {
        // The umask is zero, so the 0600 mode has to come from the writer itself and not from the
        // process's mask.
        UmaskZero umask;
        ASSERT_TRUE(GravarResultado(dir.path(), Resumo()));
    }
    EXPECT_EQ(ModoDe(velho.fileName()), 0600) << "health data is its owner's only";
    QFile lido(velho.fileName());
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // The old file held 4000 bytes, more than the new content. Equal bytes show the file was
    // replaced whole, with no old tail left behind.
    EXPECT_EQ(lido.readAll(), ConteudoDoResultado(Resumo()));
    // Hidden files are listed too, so a temporary file left beside the result would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Result.dvl")}) << "no file left aside";

    TErroDeArquivo erro;
    // A folder that does not exist gives a system failure and a reason that is not empty.
    EXPECT_FALSE(GravarResultado(dir.path() + QStringLiteral("/nao/existe"), Resumo(), &erro));
    EXPECT_EQ(erro.Falha, TFalhaDeArquivo::Sistema);
    EXPECT_FALSE(erro.Motivo.isEmpty());
}

// Whoever can write the exchange folder may put a link there under the file's name: the export
// is refused, and neither the file the link leads to nor one where a dangling link leads is
// written.
TEST(ExportacaoVO2, TheFileIsNeverWrittenThroughALink)
{
    TempDir troca, fora;
    const QString base = fora.file(QStringLiteral("kelvano.db"));
    EscreveArquivo(base, "a base de dados");
    const QString link = troca.file(NomeDoArquivoDeResultado());
    // There are two targets: an existing file, and a path where nothing exists, which makes the
    // link dangling. The link is made again on each turn.
    for (const QString& alvo : {base, fora.file(QStringLiteral("novo.dvl"))}) {
        QFile::remove(link);
        ASSERT_TRUE(CriaLink(alvo, link));
        TErroDeArquivo erro;
        EXPECT_FALSE(GravarLinhas(troca.path(), LinhasDoResultado(Resumo()), &erro));
        EXPECT_EQ(erro.Falha, TFalhaDeArquivo::DestinoNaoComum);
        // The refusal leaves the link itself in place and does not replace it with a file.
        EXPECT_TRUE(EhLink(link));
    }
    EXPECT_EQ(LeArquivo(base), QByteArray("a base de dados"));
    EXPECT_FALSE(QFileInfo::exists(fora.file(QStringLiteral("novo.dvl"))));
}
