#pragma once
// One workstation of the main program on a database folder, built as the program builds it (the
// configuration, the data module with its neighbours, the postural form that holds the photos
// and the main window), with the tables open. Several may share one process: Usa() makes one
// the program's current objects. Also what a test does to an open evaluation: every table of it
// written with one "generation" number, and that number read back from the file.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "FrmIntegrado.h"
#include "Kelvano.h"
#include "SqlDireto.h"
#include "Tconfiguracao.h"
#include "main.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPainter>
#include <gtest/gtest.h>

namespace estacao {

inline const QString kAvaliacaoFisica = QStringLiteral("Avaliação Física");

// What the tests need in a fresh installation database: one person, three configured perimeters
// (in place of the installed ones), one fat-percentage formula naming one parameter, two joints.
inline const QString kLinhasDaBase = QStringLiteral(
    "INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) VALUES (1, 'Ana Ciclo', '1990-06-15', 'Feminino');"
    "DELETE FROM ConfiguraPerimetros;"
    "INSERT INTO ConfiguraPerimetros (Nome, Ordem, Codigo) VALUES "
    "('Braço', 1, 'lVAR28l'), ('Cintura', 2, 'lVAR30l'), ('Panturrilha', 3, 'lVAR36l');"
    "INSERT INTO FormulasG (Nome, Tipo, Expressao, Sexo, Individuo) "
    "VALUES ('Dobra simples', 0, 'lVAR18l * 2', 'Feminino', 'Adulto');"
    "INSERT INTO Articulacoes (Codigo, Nome, Ordem, Tipo, Ativa) VALUES "
    "('QUA', 'Quadril', 1, 1, 1), ('OMB', 'Ombro', 2, 1, 1);");

// An installed database folder, "base" in raiz, made the alias's, with the rows given besides.
// Windows are closed outside any message loop, which must not end the program.
inline QString PastaInstalada(const QString& raiz, const QString& linhas)
{
    const QString pasta = raiz + QStringLiteral("/base");
    QDir().mkpath(pasta);
    TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), pasta);
    InstalaBaseDeDados(pasta);
    SqlDireto(pasta, linhas);
    qApp->setQuitOnLastWindowClosed(false);
    return pasta;
}

// The database folder the workstations of a test share, with kLinhasDaBase's rows.
inline QString PastaDasEstacoes(const QString& raiz)
{
    return PastaInstalada(raiz, kLinhasDaBase);
}

class Estacao
{
public:
    Estacao()
    {
        pConfiguracao = cfg = new TConfiguracao();
        pDataModule = dm = new TpDataModule();
        LigaVizinhosDoDataModule(*dm);
        dm->LeUnidadeDeMedida = [c = cfg] { return c->UnidadeDeMedida; };
        dm->LeUnidadeDePotencia = [c = cfg] { return c->UnidadeDePotencia; };
        pFrmIntegrado = integrado = new TpFrmIntegrado();
        pFrmPrincipal = janela = new TpFrmPrincipal(); // loads the configuration
        // The configured formula is chosen for a new evaluation, and no backup is due.
        cfg->SelecionaFormula = false;
        cfg->FormulaComposicao = 0;
        cfg->DataUltimoBackup = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
        // Shown as the program shows it: the first show opens the tables.
        janela->show();
        for (int i = 0; i < 100 && !dm->pTableAvaliados->Active(); ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(dm->pTableAvaliados->Active());
    }
    ~Estacao()
    {
        Usa();
        delete janela;
        delete integrado;
        delete dm;
        delete cfg;
        pFrmPrincipal = nullptr;
        pFrmIntegrado = nullptr;
        pDataModule = nullptr;
        pConfiguracao = nullptr;
    }
    Estacao(const Estacao&) = delete;
    Estacao& operator=(const Estacao&) = delete;

    // This workstation's objects become the program's.
    void Usa()
    {
        pConfiguracao = cfg;
        pDataModule = dm;
        pFrmIntegrado = integrado;
        pFrmPrincipal = janela;
        if (TApplication* app = Application())
            app->SetOnException([d = dm](QObject* sender, const Exception& e) { d->TrataExcecao(sender, e); });
    }

    // New with a new evaluation for person 1, as the main window does it; the exam's number.
    int Nova()
    {
        Usa();
        EXPECT_TRUE(dm->pTableAvaliados->Locate(QStringLiteral("ID"), {1}));
        if (!janela->CriaAvaliacao())
            return 0;
        janela->AtualizaEstado(10);
        return dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    }

    // Open with person 1's evaluation numero, as the main window does it.
    void Abre(int numero)
    {
        Usa();
        EXPECT_TRUE(dm->pTableAvaliados->Locate(QStringLiteral("ID"), {1}));
        EXPECT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {numero}));
        janela->AbreAvaliacao();
        janela->AtualizaEstado(20);
    }

    TConfiguracao* cfg = nullptr;
    TpDataModule* dm = nullptr;
    TpFrmIntegrado* integrado = nullptr;
    TpFrmPrincipal* janela = nullptr;
};

// The rows a module would add to a new evaluation beyond those it is created with: a stage, the
// composition prescription, a training zone, the joint angles (then read by the joint query).
inline void CompletaAvaliacao(TpDataModule* dm)
{
    const int n = dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    TTable* estagios = dm->pTableVO2ResEstagios;
    estagios->Append();
    estagios->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(1);
    estagios->FieldByName(QStringLiteral("Tempo"))->SetAsString(QStringLiteral("01:00"));
    estagios->Post();
    dm->pTablePrescComp->Append();
    dm->pTablePrescComp->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(70);
    dm->pTablePrescComp->Post();
    TTable* zonas = dm->pTableZonasTrein;
    zonas->Append();
    zonas->FieldByName(QStringLiteral("PercInf"))->SetAsInteger(60);
    zonas->FieldByName(QStringLiteral("PercSup"))->SetAsInteger(70);
    zonas->FieldByName(QStringLiteral("FCInf"))->SetAsInteger(120);
    zonas->Post();
    dm->FechaConsultaFlex();
    SqlDireto(dm->pDatabaseKelvano->Directory(),
              QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1, Medida2) VALUES (%1, 'QUA', 90, 91), "
                             "(%1, 'OMB', 150, 151);")
                  .arg(n));
    dm->AbreConsultaFlex();
}

// A photo that carries a number in sixteen black and white blocks, which survive JPEG.
inline QImage FotoDaGeracao(int g, const QSize& tamanho)
{
    QImage foto(tamanho, QImage::Format_RGB32);
    foto.fill(Qt::white);
    QPainter p(&foto);
    const int lado = tamanho.width() / 16;
    for (int bit = 0; bit < 16; ++bit)
        if (g & (1 << bit))
            p.fillRect(bit * lado, 0, lado, tamanho.height(), Qt::black);
    return foto;
}

inline int GeracaoDaImagem(const QImage& foto)
{
    if (foto.isNull())
        return -1;
    const int lado = foto.width() / 16;
    int g = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (qGray(foto.pixel(bit * lado + lado / 2, foto.height() / 2)) < 128)
            g |= 1 << bit;
    return g;
}

inline int GeracaoDaFoto(const QByteArray& jpeg)
{
    QImage foto;
    return foto.loadFromData(jpeg, "JPEG") ? GeracaoDaImagem(foto) : -1;
}

// Every table of the open evaluation, its posture row, prescription, training zone and first
// joint angle take the number g (1 to 9999), as the modules would write them; EditaTudo also
// the first photo.
inline void EditaTudoMenosFotos(TpDataModule* dm, int g)
{
    // The first row of a table of the evaluation.
    auto edita = [](TDataSet* t, const char* campo, const QVariant& v) {
        t->First();
        t->Edit();
        t->FieldByName(QString::fromLatin1(campo))->SetValue(v);
        t->Post();
    };
    const QString texto = QStringLiteral("G%1").arg(g);
    TTable* exame = dm->pTableExames; // the current one: the person has others
    exame->Edit();
    exame->FieldByName(QStringLiteral("Responsavel"))->SetAsString(texto);
    exame->Post();
    edita(dm->pTablePerimetros, "Medida1", double(g));
    edita(dm->pTableComposicoes, "Altura", double(g));
    edita(dm->pTableDados, "Medida1", double(g));
    TTable* r = dm->pTableResistencia;
    r->Edit();
    r->FieldByName(QStringLiteral("Apoio"))->SetAsInteger(g % 100);
    r->FieldByName(QStringLiteral("Abdominal"))->SetAsInteger(g / 100);
    r->Post();
    edita(dm->pTableFlexSA, "AlcanceMax", g % 100);
    edita(dm->pTableSomatotipo, "Medida1", double(g));
    edita(dm->pTableVO2Resultados, "FCRepouso", g);
    edita(dm->pTableVO2ResEstagios, "FC", g);
    edita(dm->pTableAnamneseEx, "Objetivo", texto);
    edita(dm->pTableVisual, "Laudo", texto.toUtf8());
    edita(dm->pTablePrescComp, "PesoCorporal", double(g));
    edita(dm->pTableZonasTrein, "FCInf", g);
    edita(dm->pQueryFlex, "Medida1", g);
    dm->AvaliacaoAlterada = true;
}

inline void EditaTudo(TpDataModule* dm, int g)
{
    EditaTudoMenosFotos(dm, g);
    if (pFrmIntegrado) {
        const QSize tamanho = pFrmIntegrado->pPanelMostraImagem->size();
        // As the postural form takes a photo: into the list and its picture.
        if (pFrmIntegrado->pImageList.isEmpty())
            pFrmIntegrado->pImageList << FotoDaGeracao(g, tamanho);
        else
            pFrmIntegrado->pImageList[0] = FotoDaGeracao(g, tamanho);
        pFrmIntegrado->pImage1->setPixmap(QPixmap::fromImage(pFrmIntegrado->pImageList[0]));
        pFrmIntegrado->FotosAlteradas = true;
    }
}

// The number each of those places holds in the file, read with plain SQL, by place.
inline QMap<QString, int> GeracoesGravadas(const QString& pasta, int n)
{
    const QString consulta = QStringLiteral(
        "SELECT 'Avaliacoes', substr(Responsavel, 2) FROM Avaliacoes WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'perimetrosG', Medida1 FROM perimetrosG WHERE NumeroExame = %1 AND Ordem = 1 "
        "UNION ALL SELECT 'Composicoes', Altura FROM Composicoes WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'Dados', Medida1 FROM Dados WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'Resistencia', Apoio + 100 * Abdominal FROM Resistencia WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'FlexibilidadeSA', AlcanceMax FROM FlexibilidadeSA WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'Somatotipo', Medida1 FROM Somatotipo WHERE NumeroExame = %1 AND Ordem = 1 "
        "UNION ALL SELECT 'VO2Resultados', FCRepouso FROM VO2Resultados WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'VO2ResEstagios', FC FROM VO2ResEstagios WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'AnamneseEx', substr(Objetivo, 2) FROM AnamneseEx WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'PostKelvanu', substr(CAST(Laudo AS TEXT), 2) FROM PostKelvanu WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'PrescricaoComposicao', PesoCorporal FROM PrescricaoComposicao WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'ZonasTrein', FCInf FROM ZonasTrein WHERE NumeroExame = %1 "
        "UNION ALL SELECT 'ExameFlexibilidade', Medida1 FROM ExameFlexibilidade WHERE NumExame = %1 AND Codigo = 'QUA'");
    QMap<QString, int> geracoes;
    for (const QStringList& r : RegistrosDiretos(pasta, consulta.arg(n)))
        geracoes.insert(r.value(0), r.value(1) == QLatin1String("NULL") ? 0 : int(r.value(1).toDouble()));
    const QList<QStringList> foto = RegistrosDiretos(pasta, QStringLiteral("SELECT Foto1 FROM PostKelvanu WHERE NumeroExame = %1").arg(n));
    if (!foto.isEmpty())
        geracoes.insert(QStringLiteral("Foto1"),
                        foto.first().value(0) == QLatin1String("NULL") ? 0 : GeracaoDaFoto(QByteArray::fromHex(foto.first().value(0).toLatin1())));
    return geracoes;
}

// The places whose number is not g (the sit-and-reach holds g's last two digits).
inline QStringList ForaDaGeracao(const QMap<QString, int>& gravadas, int g)
{
    QStringList fora;
    for (auto it = gravadas.begin(); it != gravadas.end(); ++it)
        if (it.value() != (it.key() == QLatin1String("FlexibilidadeSA") ? g % 100 : g))
            fora << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return fora;
}

} // namespace estacao
