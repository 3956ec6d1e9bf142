// Large written comments of an evaluation, each step the program takes with one: read (the
// stored RTF parsed into a document), shown (the comments editor opened on the evaluation and
// the whole text laid out in its control), saved (a letter typed, then Save: the RTF written
// and stored in the composition row) and printed (the report's comments section to PDF).
// Beside each step its baseline: the same text with the same formatting read as HTML into a
// plain QTextDocument, shown in a plain QTextEdit, written back as HTML into the same table
// by plain SQLite, and printed by the plain document to a PDF of the same page size.
//
// The comments, by the benchmark's argument: 0 the 5 MB comment (paragraphs with bold, italic,
// underline, colour, sizes, centred paragraphs and bullets, accents as \'hh escapes, as the
// editors write them), 1 the same at 1 MB, 2 a 2 MB single paragraph, 3 50 MB of \'hh escapes
// (every character, in one paragraph), 4 250 KB of short bulleted items in one list.
//
// Each iteration runs the program's side, then the baseline. The Time column is the program's;
// the counters give the baseline's time of one iteration (raw_ms) and the ratio program/raw.
// Some baselines take long themselves: the plain document prints the 50 MB paragraph in about
// ten minutes (it analyses the whole paragraph again for every page), and reads and prints the
// list in time that grows as the square of its items.
#include "BaseDoRelatorio.h"
#include "DBRichEditZAV.h"
#include "FrmCentralDeImpressao.h"
#include "LadoALado.h"
#include "MessageService.h"
#include "Printer.h"
#include "ProgramaDeBench.h"
#include "Rtf.h"
#include "frmLaudo20.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtPrintSupport/QPrinter>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

enum Caso { Formatado5MB, Formatado1MB, ParagrafoUnico2MB, Escapes50MB, Topicos };

// The same comment as the editors' RTF and as HTML.
struct TComentario
{
    QByteArray rtf;
    QString html;
    QString ultimas; // its last words
};

const char* const kPalavras[] = {"avaliação", "física", "músculo", "frequência", "cardíaca", "é", "ótima", "para",
                                 "a", "idade", "e", "o", "treino", "aeróbio", "melhora", "força", "coração",
                                 "respiração", "flexão", "postura"};

QByteArray rtfDe(const QString& s, bool tudoEscapado)
{
    QByteArray out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (tudoEscapado || u >= 0x80)
            out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            out += char(u);
    }
    return out;
}

QString htmlDe(const QString& s)
{
    return s.toHtmlEscaped();
}

TComentario comentario(Caso caso)
{
    const qsizetype alvo = caso == Formatado5MB ? 5'000'000 : caso == ParagrafoUnico2MB ? 2'000'000 : caso == Escapes50MB ? 50'000'000 : caso == Topicos ? 250'000 : 1'000'000;
    TComentario c;
    c.rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}"
            "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue160;}\n\\f0\\fs20 ";
    c.html = QStringLiteral("<html><body style=\"font-family:Arial; font-size:10pt\">");
    const bool escapes = caso == Escapes50MB;
    const bool unico = caso == ParagrafoUnico2MB || escapes;
    int palavra = 0;
    auto frase = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i) {
            s += QString::fromUtf8(kPalavras[palavra++ % std::size(kPalavras)]);
            s += QLatin1Char(' ');
        }
        return s;
    };
    bool topicos = false;
    for (int p = 0; c.rtf.size() < alvo; ++p) {
        if (escapes) {
            // Nothing but escapes, spaces too, in one paragraph.
            const QString t = frase(60) + QString::number(p) + QLatin1Char(' ');
            if (p == 0) {
                c.rtf += "\\pard ";
                c.html += QStringLiteral("<p>");
            }
            c.rtf += rtfDe(t, true);
            c.html += htmlDe(t);
            c.ultimas = t;
            continue;
        }
        const bool centrado = !unico && p % 5 == 4;
        const bool topico = caso == Topicos || (!unico && p % 7 == 3);
        const QString a = frase(20), b = frase(4), d = frase(15), e = frase(3), f = frase(12), g = frase(3), h = frase(10);
        const QString fim = QStringLiteral("fim %1. ").arg(p);
        if (!unico || p == 0) {
            // The items of a list after its first carry on without \pard, as the editors write them.
            if (topico && !topicos) {
                c.rtf += "\\pard{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
                c.html += QStringLiteral("<ul>");
            } else if (!topico && topicos) {
                c.html += QStringLiteral("</ul>");
            }
            if (topico) {
                c.rtf += "{\\pntext\\'95\\tab}";
                c.html += QStringLiteral("<li>");
            } else {
                c.rtf += QByteArray("\\pard") + (centrado ? "\\qc " : " ");
                c.html += centrado ? QStringLiteral("<p align=\"center\">") : QStringLiteral("<p>");
            }
        }
        topicos = topico;
        if (caso == Topicos) {
            // Short items: a line each.
            const QString t = frase(2) + fim;
            c.rtf += rtfDe(t, false) + "\\par\n";
            c.html += htmlDe(t) + QStringLiteral("</li>");
            c.ultimas = t;
            continue;
        }
        c.rtf += rtfDe(a, false) + "\\b " + rtfDe(b, false) + "\\b0 " + rtfDe(d, false) + "\\i " + rtfDe(e, false) + "\\i0 "
               + rtfDe(f, false) + "\\ul\\cf1 " + rtfDe(g, false) + "\\ulnone\\cf0\\f1\\fs24 " + rtfDe(h, false) + "\\f0\\fs20 "
               + rtfDe(fim, false);
        c.html += htmlDe(a) + QStringLiteral("<b>") + htmlDe(b) + QStringLiteral("</b>") + htmlDe(d) + QStringLiteral("<i>") + htmlDe(e)
                + QStringLiteral("</i>") + htmlDe(f) + QStringLiteral("<u style=\"color:#c00000\">") + htmlDe(g)
                + QStringLiteral("</u><span style=\"font-family:'Times New Roman'; font-size:12pt\">") + htmlDe(h)
                + QStringLiteral("</span>") + htmlDe(fim);
        c.ultimas = h + fim;
        if (!unico) {
            c.rtf += "\\par\n";
            c.html += topico ? QStringLiteral("</li>") : QStringLiteral("</p>");
        }
    }
    if (topicos)
        c.html += QStringLiteral("</ul>");
    if (unico) {
        c.rtf += "\\par\n";
        c.html += QStringLiteral("</p>");
    }
    c.rtf += '}';
    c.html += QStringLiteral("</body></html>");
    c.ultimas = c.ultimas.simplified();
    return c;
}

void exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The comment stored in the evaluation's row, as bytes.
void grava(sqlite3* db, const QByteArray& valor)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Composicoes SET Laudo = ? WHERE NumeroExame = 5", -1, &st, nullptr);
    sqlite3_bind_blob64(st, 1, valor.constData(), sqlite3_uint64(valor.size()), SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// One evaluation with its comment, the program's objects over it, and a raw connection.
class Ambiente
{
public:
    explicit Ambiente(const TComentario& c)
    {
        sqlite3_open(banco.Arquivo().toUtf8().constData(), &db);
        sqlite3_busy_timeout(db, 5000);
        exec(db, "DELETE FROM Usuario;"
                 "INSERT INTO Usuario (Nome, Telefone, Endereco) VALUES ('Clinica Movimento', '(11) 5555-0101', 'Rua das Flores, 100');"
                 "INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) VALUES (1, 'Ana Comentario', '1990-06-15', 'Feminino');"
                 "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora, Responsavel) "
                 "VALUES (5, 'Avaliação Física', 1, '2024-03-10', '09:30:00', 'Paulo Avaliador');"
                 "INSERT INTO Composicoes (NumeroExame, Idade, Altura, PesoCorporal) VALUES (5, 33, 168, 60);"
                 "CREATE TABLE Base (Id INTEGER PRIMARY KEY, Texto BLOB); INSERT INTO Base VALUES (1, NULL);");
        grava(db, c.rtf);
        banco.Abre(1, 5);
        pdf = banco.dir.filePath(QStringLiteral("relatorio.pdf"));
        base = banco.dir.filePath(QStringLiteral("base.pdf"));
    }
    ~Ambiente() { sqlite3_close(db); }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    BaseDoRelatorio banco;
    QString pdf, base;
    sqlite3* db = nullptr;
};

// The editor's control with the whole text laid out, as far as it scrolls.
void disposto(QTextEdit* texto)
{
    QApplication::processEvents();
    QTextDocument* d = texto->document();
    d->documentLayout()->blockBoundingRect(d->lastBlock());
    QApplication::processEvents();
}

// A plain document shown the width the editor shows the comments in.
void mostraBase(QTextEdit& base, const QString& html)
{
    base.setLineWrapMode(QTextEdit::FixedPixelWidth);
    base.setLineWrapColumnOrWidth(int(TpFrmLaudo::kLarguraDaPagina_mm * base.logicalDpiX() / 25.4));
    base.resize(1100, 700);
    base.setHtml(html);
    base.show();
    disposto(&base);
}

const TComentario& comentarioDoCaso(benchmark::State& state)
{
    static std::map<int, TComentario> feitos;
    const int caso = int(state.range(0));
    auto it = feitos.find(caso);
    if (it == feitos.end())
        it = feitos.emplace(caso, comentario(Caso(caso))).first;
    state.counters["rtf_MB"] = double(it->second.rtf.size()) / 1e6;
    return it->second;
}

void BM_Le(benchmark::State& state)
{
    const TComentario& c = comentarioDoCaso(state);
    LadoALado lado(state, "le/base");
    for (auto _ : state) {
        QTextDocument programa, base;
        lado.run([&] { LoadRtf(programa, c.rtf); }, [&] { base.setHtml(c.html); });
        lado.check(programa.toPlainText().simplified().endsWith(c.ultimas), "the comment's last words were not read");
        state.counters["chars"] = programa.characterCount();
    }
}

void BM_Mostra(benchmark::State& state)
{
    const TComentario& c = comentarioDoCaso(state);
    Ambiente ambiente(c);
    LadoALado lado(state, "mostra/base");
    for (auto _ : state) {
        std::unique_ptr<TpFrmLaudo> form;
        QTextEdit base;
        lado.run(
            [&] {
                form = std::make_unique<TpFrmLaudo>();
                pFrmLaudo = form.get();
                form->show();
                disposto(form->findChild<QTextEdit*>(QStringLiteral("pDBRichEditLaudo")));
            },
            [&] { mostraBase(base, c.html); });
        const QTextEdit* texto = form->findChild<QTextEdit*>(QStringLiteral("pDBRichEditLaudo"));
        lado.check(texto->toPlainText().simplified().endsWith(c.ultimas), "the editor does not show the comment's last words");
        form->done(mrCancel);
        form.reset();
        pFrmLaudo = nullptr;
    }
}

void BM_Salva(benchmark::State& state)
{
    const TComentario& c = comentarioDoCaso(state);
    Ambiente ambiente(c);
    TpFrmLaudo form;
    pFrmLaudo = &form;
    form.show();
    auto* texto = form.findChild<TDBRichEditZAV*>(QStringLiteral("pDBRichEditLaudo"));
    disposto(texto);
    QAction* salvar = form.findChild<QAction*>(QStringLiteral("pMenuSalvar"));
    QTextEdit base;
    mostraBase(base, c.html);
    LadoALado lado(state, "salva/base");
    for (auto _ : state) {
        texto->setFocus();
        texto->moveCursor(QTextCursor::End);
        texto->insertPlainText(QStringLiteral("x"));
        base.moveCursor(QTextCursor::End);
        base.insertPlainText(QStringLiteral("x"));
        lado.check(salvar->isEnabled(), "typing did not enable Save");
        lado.run([&] { salvar->trigger(); },
                 [&] {
                     const QByteArray html = base.toHtml().toUtf8();
                     sqlite3_stmt* st = nullptr;
                     sqlite3_prepare_v2(ambiente.db, "UPDATE Base SET Texto = ? WHERE Id = 1", -1, &st, nullptr);
                     sqlite3_bind_blob64(st, 1, html.constData(), sqlite3_uint64(html.size()), SQLITE_STATIC);
                     sqlite3_step(st);
                     sqlite3_finalize(st);
                 });
        lado.check(!salvar->isEnabled(), "Save stayed enabled");
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(ambiente.db, "SELECT length(Laudo) FROM Composicoes WHERE NumeroExame = 5", -1, &st, nullptr);
    sqlite3_step(st);
    state.counters["stored_MB"] = double(sqlite3_column_int64(st, 0)) / 1e6;
    sqlite3_finalize(st);
    form.done(mrCancel);
    pFrmLaudo = nullptr;
}

void BM_Imprime(benchmark::State& state)
{
    const TComentario& c = comentarioDoCaso(state);
    Ambiente ambiente(c);
    QTextDocument base;
    LadoALado lado(state, "imprime/base");
    for (auto _ : state) {
        lado.run(
            [&] {
                Printer().SetOutputFileName(ambiente.pdf);
                TpFrmCentralDeImpressao centro;
                centro.Secao(TSecao::Laudo) = true;
                lado.check(centro.ImprimeSelecionados(QStringLiteral("Relatorio")), "the report did not come to its end");
                Printer().SetOutputFileName(QString());
            },
            [&] {
                base.setHtml(c.html);
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(ambiente.base);
                printer.setResolution(300);
                printer.setPageSize(QPageSize(QPageSize::A4));
                printer.setPageMargins(QMarginsF(15, 15, 15, 20), QPageLayout::Millimeter);
                base.print(&printer);
            });
        state.counters["pdf_MB"] = double(QFileInfo(ambiente.pdf).size()) / 1e6;
        state.counters["base_pdf_MB"] = double(QFileInfo(ambiente.base).size()) / 1e6;
    }
}

void Casos(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    for (int caso : {Formatado5MB, Formatado1MB, ParagrafoUnico2MB, Escapes50MB, Topicos})
        b->Arg(caso);
}
BENCHMARK(BM_Le)->Apply(Casos);
BENCHMARK(BM_Mostra)->Apply(Casos);
BENCHMARK(BM_Salva)->Apply(Casos);
BENCHMARK(BM_Imprime)->Apply(Casos);

} // namespace

int main(int argc, char** argv)
{
    // Questions are answered with OK and no box is shown.
    MessageService::SetResponder([](const MessageRecord&) { return int(mrOk); });
    return RodaBenchmarks(argc, argv);
}
