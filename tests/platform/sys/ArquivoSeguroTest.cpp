// Files written whole and owner-only, never through a link; picked files read only when regular
// and within their limit, never waiting on a pipe or a device.
#include "ArquivoSeguro.h"
#include "ArquivosHostis.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList nomesDaPasta(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString semTraducao(const QString& texto)
{
    return texto;
}

// Whatever holds the name: a file is replaced whole and made its owner's only, even under the
// umask 000; a link (leading somewhere or nowhere), a folder or a pipe is refused and stays as it
// was, and so does what a link leads to. Nothing is left beside the name.
TEST(ArquivoSeguro, WritesOnlyARegularFileOrAFreeName)
{
    TempDir fora;
    const QString alheio = fora.file(QStringLiteral("base.db"));
    const struct
    {
        const char* caso;
        std::function<void(const QString&)> prepara;
        TFalhaDeArquivo falha;
    } casos[] = {
        {"a free name", [](const QString&) {}, TFalhaDeArquivo::Nenhuma},
        {"an older file", [](const QString& n) { EscreveArquivo(n, QByteArray(5000, 'v')); }, TFalhaDeArquivo::Nenhuma},
        {"a link to a file elsewhere", [&](const QString& n) { ASSERT_TRUE(CriaLink(alheio, n)); }, TFalhaDeArquivo::DestinoNaoComum},
        {"a link that leads nowhere", [&](const QString& n) { ASSERT_TRUE(CriaLink(fora.file(QStringLiteral("novo")), n)); },
         TFalhaDeArquivo::DestinoNaoComum},
        {"a folder", [](const QString& n) { ASSERT_TRUE(QDir().mkdir(n)); }, TFalhaDeArquivo::DestinoNaoComum},
        {"a pipe", [](const QString& n) { ASSERT_EQ(::mkfifo(QFile::encodeName(n).constData(), 0600), 0); },
         TFalhaDeArquivo::DestinoNaoComum},
    };
    const QByteArray dados = "linha 1\r\nlinha 2\r\n";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDir dir;
        EscreveArquivo(alheio, "do usuário");
        QFile::remove(fora.file(QStringLiteral("novo")));
        const QString nome = dir.file(QStringLiteral("Result.dvl"));
        c.prepara(nome);
        const QStringList antes = nomesDaPasta(dir.path());
        const int modoAntes = ModoDe(nome);
        TErroDeArquivo erro;
        {
            UmaskZero umask;
            EXPECT_EQ(GravaArquivo(nome, dados, &erro), c.falha == TFalhaDeArquivo::Nenhuma);
        }
        EXPECT_EQ(erro.Falha, c.falha);
        EXPECT_EQ(LeArquivo(alheio), QByteArray("do usuário"));
        EXPECT_FALSE(QFileInfo::exists(fora.file(QStringLiteral("novo"))));
        if (c.falha == TFalhaDeArquivo::Nenhuma) {
            EXPECT_EQ(LeArquivo(nome), dados);
            EXPECT_EQ(ModoDe(nome), 0600);
            EXPECT_EQ(nomesDaPasta(dir.path()), QStringList{QStringLiteral("Result.dvl")});
        } else {
            EXPECT_EQ(ModoDe(nome), modoAntes);
            EXPECT_EQ(nomesDaPasta(dir.path()), antes);
            EXPECT_TRUE(DescricaoDaFalha(nome, erro, semTraducao).contains(nome));
        }
    }

    TErroDeArquivo erro;
    EXPECT_FALSE(GravaArquivo(fora.file(QStringLiteral("falta/Result.dvl")), dados, &erro));
    EXPECT_EQ(erro.Falha, TFalhaDeArquivo::Sistema);
    EXPECT_FALSE(erro.Motivo.isEmpty());
}

// A file filled by a writer that opens it by name, abandoned half-way or put in place; its name
// in the folder swapped for a link while it is written: the writer still fills the file made for
// it, and that file does not take the name.
TEST(ArquivoSeguro, ANewFileTakesTheNameOnlyWhenConcluded)
{
    TempDir dir, fora;
    const QString nome = dir.file(QStringLiteral("relatorio.pdf"));
    EscreveArquivo(nome, "relatório anterior");
    {
        TArquivoNovo novo(nome);
        ASSERT_TRUE(novo.Abre());
        EscreveArquivo(novo.NomeParaEscrita(), "meio relatório");
        EXPECT_EQ(LeArquivo(nome), QByteArray("relatório anterior"));
    } // abandoned
    EXPECT_EQ(LeArquivo(nome), QByteArray("relatório anterior"));
    EXPECT_EQ(nomesDaPasta(dir.path()), QStringList{QStringLiteral("relatorio.pdf")});

    {
        TArquivoNovo novo(nome);
        ASSERT_TRUE(novo.Abre());
        EscreveArquivo(novo.NomeParaEscrita(), "relatório novo");
        ASSERT_TRUE(novo.Conclui());
    }
    EXPECT_EQ(LeArquivo(nome), QByteArray("relatório novo"));
    EXPECT_EQ(ModoDe(nome), 0600);
    EXPECT_EQ(nomesDaPasta(dir.path()), QStringList{QStringLiteral("relatorio.pdf")});

    const QString alheio = fora.file(QStringLiteral("alheio"));
    EscreveArquivo(alheio, "do usuário");
    TArquivoNovo novo(nome);
    ASSERT_TRUE(novo.Abre());
    QString temporario;
    for (const QString& n : nomesDaPasta(dir.path()))
        if (n != QStringLiteral("relatorio.pdf"))
            temporario = dir.file(n);
    ASSERT_FALSE(temporario.isEmpty());
    ASSERT_TRUE(QFile::remove(temporario));
    ASSERT_TRUE(CriaLink(alheio, temporario));
    EscreveArquivo(novo.NomeParaEscrita(), "relatório trocado");
    EXPECT_FALSE(novo.Conclui());
    EXPECT_EQ(novo.Erro().Falha, TFalhaDeArquivo::Incompleto);
    EXPECT_EQ(LeArquivo(alheio), QByteArray("do usuário"));
    EXPECT_EQ(LeArquivo(nome), QByteArray("relatório novo"));
    EXPECT_FALSE(EhLink(nome));
}

// A picked file is read when it is a regular file (a link to one is followed) within its limit;
// a pipe, a device, a folder or a larger file is refused at once, without reading it.
TEST(ArquivoSeguro, APickedFileIsReadOnlyWhenRegularAndWithinItsLimit)
{
    TempDir dir;
    const qint64 limite = 64 * 1024;
    const QString comum = dir.file(QStringLiteral("foto.jpg"));
    EscreveArquivo(comum, QByteArray(1000, 'f'));
    const QString noLimite = dir.file(QStringLiteral("limite.jpg"));
    const QString acima = dir.file(QStringLiteral("acima.jpg"));
    const QString enorme = dir.file(QStringLiteral("enorme.jpg"));
    for (const auto& [nome, tamanho] : {std::pair{noLimite, limite}, {acima, limite + 1}, {enorme, 100 * limite * 1024}})
        EscreveArquivoEsparso(nome, tamanho);
    const QString link = dir.file(QStringLiteral("link.jpg"));
    ASSERT_TRUE(CriaLink(comum, link));
    const QString zero = dir.file(QStringLiteral("zero.jpg"));
    ASSERT_TRUE(CriaLink(QStringLiteral("/dev/zero"), zero));
    CanalDeTeste canal(dir.file(QStringLiteral("canal.jpg")));
    const QString linkAoCanal = dir.file(QStringLiteral("link-canal.jpg"));
    ASSERT_TRUE(CriaLink(canal.Caminho(), linkAoCanal));

    const struct
    {
        QString caminho;
        TFalhaDeArquivo falha;
        qint64 tamanho;
    } casos[] = {
        {comum, TFalhaDeArquivo::Nenhuma, 1000},
        {link, TFalhaDeArquivo::Nenhuma, 1000},
        {noLimite, TFalhaDeArquivo::Nenhuma, limite},
        {acima, TFalhaDeArquivo::GrandeDemais, 0},
        {enorme, TFalhaDeArquivo::GrandeDemais, 0},
        {canal.Caminho(), TFalhaDeArquivo::NaoComum, 0},
        {linkAoCanal, TFalhaDeArquivo::NaoComum, 0},
        {zero, TFalhaDeArquivo::NaoComum, 0},
        {dir.path(), TFalhaDeArquivo::NaoComum, 0},
        {dir.file(QStringLiteral("sumiu.jpg")), TFalhaDeArquivo::Sistema, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        QByteArray dados("resto");
        TErroDeArquivo erro;
        EXPECT_EQ(LeArquivoEscolhido(c.caminho, limite, &dados, &erro), c.falha == TFalhaDeArquivo::Nenhuma);
        EXPECT_EQ(erro.Falha, c.falha);
        EXPECT_EQ(dados.size(), c.tamanho);
        if (c.falha != TFalhaDeArquivo::Nenhuma) {
            EXPECT_TRUE(DescricaoDaFalha(c.caminho, erro, semTraducao).contains(c.caminho));
        }
        // Opened for a reader of its own (an archive) by the same rules.
        TErroDeArquivo erroAoAbrir;
        const int fd = AbreArquivoEscolhido(c.caminho, limite, &erroAoAbrir);
        EXPECT_EQ(fd >= 0, c.falha == TFalhaDeArquivo::Nenhuma);
        EXPECT_EQ(erroAoAbrir.Falha, c.falha);
        if (fd >= 0)
            ::close(fd);
    }
    EXPECT_FALSE(canal.Aberto());
    const TErroDeArquivo grande{TFalhaDeArquivo::GrandeDemais, {}, 100LL * 1024 * 1024};
    EXPECT_EQ(DescricaoDaFalha(acima, grande, semTraducao), QStringLiteral("\"%1\" é grande demais: o limite é de 100 MB.").arg(acima));
}

} // namespace
