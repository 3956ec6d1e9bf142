// Formula parameters and measure values: the value that the formulas use of each measured
// parameter (mean or median of its measures), perimeter averages, the copy of a measure into
// the somatotype rows, which measure rows of an evaluation are active (the parameters that its
// formulas name), and the rules of the parameter and formula tables.
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"
#include "Parser.h"
#include "SaveChanges.h"

#include <QGuiApplication>

#include <algorithm>

using dm::AoAbrir;
using dm::Caixa;
using dm::ErroDoMotor;
using dm::LigaCampo;
using dm::NoFim;
using dm::ViolacaoDeChave;

namespace {

// Parameters that the program computes itself; formulas name them, but they have no measures.
const QStringList kParametrosInternos = {QStringLiteral("lIDADEl"),   QStringLiteral("lALTURAl"),
                                         QStringLiteral("lPESOl"),    QStringLiteral("lGORDURAl"),
                                         QStringLiteral("lPOSSEOl"),  QStringLiteral("lPRESIDl")};
// The somatotype's measures, which its rows name by these codes.
const QStringList kParametrosDoSomatotipo = {QStringLiteral("lVAR18l"), QStringLiteral("lVAR15l"),
                                             QStringLiteral("lVAR86l"), QStringLiteral("lVAR26l"),
                                             QStringLiteral("lVAR57l"), QStringLiteral("lVAR55l"),
                                             QStringLiteral("lVAR28l"), QStringLiteral("lVAR36l")};

// The filter that the measure table is left with after each activation shows only the rows marked
// active. kTodas lets every row through, so a row made inactive can be found and edited again.
const QString kSoAtivas = QStringLiteral("Ativa=TRUE");
const QString kTodas = QStringLiteral("Ativa=TRUE OR Ativa=FALSE");

// A parameter's code as formulas write it: an identifier between two lower-case "l".
bool ehCodigoDeParametro(const QString& identificador)
{
    // A code needs at least three characters, so "ll" is not taken for an empty code. "lVAR18l"
    // passes; "VAR18l" and "l" do not.
    return identificador.size() >= 3 && identificador.front() == QLatin1Char('l') &&
        identificador.back() == QLatin1Char('l');
}

// The hourglass while the measure rows are rebuilt; the normal cursor for messages.
class Ampulheta
{
public:
    // The constructor shows the wait cursor and the destructor restores it, so the cursor comes
    // back on any exit from the scope, thrown errors included. Copying is deleted so that one
    // shown cursor is never restored twice.
    Ampulheta() { mostra(); }
    ~Ampulheta() { esconde(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
    void mostra()
    {
        // Only a QGuiApplication has override cursors; under a plain QCoreApplication nothing is
        // shown. m_visivel keeps each setOverrideCursor paired with exactly one
        // restoreOverrideCursor, because Qt stacks override cursors.
        if (!m_visivel && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_visivel = true;
        }
    }
    void esconde()
    {
        if (m_visivel) {
            QGuiApplication::restoreOverrideCursor();
            m_visivel = false;
        }
    }

private:
    // True while this object has set an override cursor that it has not yet restored.
    bool m_visivel = false;
};

// AtivaParametrosDasFormulas points this at its local Ampulheta and clears it again in its NoFim,
// before that object is destroyed. While it is null, avisa leaves the cursor alone.
Ampulheta* g_ampulheta = nullptr; // the one of the activation under way, if any

// A message shown with the normal cursor in the middle of the activation.
void avisa(const QString& texto, const QString& titulo, unsigned estilo)
{
    // Inside an activation, the hourglass is lowered for the box and raised again once the box is
    // closed. Outside one, the box shows with whatever cursor is current.
    if (g_ampulheta)
        g_ampulheta->esconde();
    Caixa(texto, titulo, estilo);
    if (g_ampulheta)
        g_ampulheta->mostra();
}

// Reads the three measures of the dataset's current row and reduces them with the given mode,
// through MediaDasMedidas.
QVariant mediaDaLinha(TDataSet* ds, int valorDasMedidas)
{
    return TpDataModule::MediaDasMedidas(ds->FieldByName(QStringLiteral("Medida1"))->Value(),
                                         ds->FieldByName(QStringLiteral("Medida2"))->Value(),
                                         ds->FieldByName(QStringLiteral("Medida3"))->Value(), valorDasMedidas);
}

} // namespace

// Each measure field of the data and perimeter tables gets a change handler, as does each of the
// three formula fields of the composition table. The parameter and formula tables get their row
// events set directly on the table.
void TpDataModule::LigaEventosParametros()
{
    // Any change to Medida1, Medida2 or Medida3 of a measure row goes to MedidaAlterada, which
    // recomputes that row's Media.
    AoAbrir(pTableDados, [this](TDataSet* ds) {
        for (const char* nome : {"Medida1", "Medida2", "Medida3"})
            LigaCampo(ds, QString::fromLatin1(nome), [this](TField* f) { f->OnChange = [this](TField* s) { MedidaAlterada(s); }; });
    });
    // Perimeter rows have their own handler, which always averages and raises PerimetrosAlterados
    // instead of RecalcularComposicao.
    AoAbrir(pTablePerimetros, [this](TDataSet* ds) {
        for (const char* nome : {"Medida1", "Medida2", "Medida3"})
            LigaCampo(ds, QString::fromLatin1(nome), [this](TField* f) { f->OnChange = [this](TField* s) { PerimetroAlterado(s); }; });
    });
    // All three formula fields end in formulaDaComposicaoAlterada, which rebuilds the active
    // measure rows.
    AoAbrir(pTableComposicoes, [this](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("FormulaComposicao"), [this](TField* f) {
            f->OnChange = [this](TField* s) { pTableComposicoesFormulaComposicaoChange(s); };
        });
        LigaCampo(ds, QStringLiteral("FormulaPesoOsseo"), [this](TField* f) {
            f->OnChange = [this](TField* s) { pTableComposicoesFormulaPesoOsseoChange(s); };
        });
        LigaCampo(ds, QStringLiteral("FormulaPesoResidual"), [this](TField* f) {
            f->OnChange = [this](TField* s) { pTableComposicoesFormulaPesoResidualChange(s); };
        });
    });

    // New parameter rows can be blocked before insert, are checked before post, and are given
    // their code after post.
    pTableVariaveis->BeforeInsert = [this](TDataSet* ds) { pTableVariaveisBeforeInsert(ds); };
    pTableVariaveis->BeforePost = [this](TDataSet* ds) { pTableVariaveisBeforePost(ds); };
    pTableVariaveis->AfterPost = [this](TDataSet* ds) { pTableVariaveisAfterPost(ds); };
    pTableVariaveis->BeforeDelete = [this](TDataSet* ds) { TableVariaveisBeforeDelete(ds); };
    AoAbrir(pTableVariaveis, [this](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Nome"), [this](TField* f) { f->OnChange = [this](TField* s) { pTableVariaveisNomeChange(s); }; });
    });

    // Formula rows are gated on insert, filled with defaults after insert, confirmed before
    // delete, and have their post errors turned into messages.
    pTableFormulas->BeforeInsert = [this](TDataSet* ds) { pTableFormulasBeforeInsert(ds); };
    pTableFormulas->AfterInsert = [this](TDataSet* ds) { pTableFormulasAfterInsert(ds); };
    pTableFormulas->BeforeDelete = [this](TDataSet* ds) { pTableFormulasBeforeDelete(ds); };
    pTableFormulas->OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& a) { pTableFormulasPostError(ds, e, a); };
}

// The neighbour's answer selects the reduction; with no neighbour it is 0. In MediaDasMedidas, 1
// gives the median and any other value gives the mean of the nonzero measures.
int TpDataModule::valorDasMedidas() const
{
    return Vizinhos.ValorDasMedidas ? Vizinhos.ValorDasMedidas() : 0;
}

// ---------------------------------------------------------------------------------------------
// Measures

QVariant TpDataModule::MediaDasMedidas(const QVariant& Medida1, const QVariant& Medida2, const QVariant& Medida3,
                                       int ValorDasMedidas)
{
    const QVariant medidas[3] = {Medida1, Medida2, Medida3};
    const bool vazia[3] = {Medida1.isNull(), Medida2.isNull(), Medida3.isNull()};
    // With all three measures empty, the result is an empty QVariant rather than 0, in both modes.
    if (vazia[0] && vazia[1] && vazia[2])
        return {};
    if (ValorDasMedidas == 1) {
        double v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = vazia[i] ? 0.0 : medidas[i].toDouble();
        // Empty measures count as 0 in the sort. For 12, empty and 14, the sorted values are 0,
        // 12, 14 and the middle one, 12, is chosen. For 0, 0 and 15, the middle value would be 0,
        // so the largest, 15, is taken instead.
        std::sort(v, v + 3);
        // Two measures at 0 (or empty) do not outvote the one that was taken.
        const double escolhida = (v[0] == 0 && v[1] == 0) ? v[2] : v[1];
        // The chosen value is narrowed to float, which is the precision that the mean below is
        // summed in.
        return double(float(escolhida));
    }
    // The mean skips zeros as well as empty measures. For 10, empty and 14, the sum is 24 over 2
    // measures, giving 12. All zeros give 0.0, whereas all empties give an empty value.
    float soma = 0;
    int quantas = 0;
    for (int i = 0; i < 3; ++i) {
        const float m = vazia[i] ? 0.0f : float(medidas[i].toDouble());
        if (m != 0) {
            soma += m;
            ++quantas;
        }
    }
    return quantas > 0 ? double(soma) / quantas : 0.0;
}

// Recomputes the row's Media with the chosen mode, marks the composition for recomputing and the
// evaluation as changed, tells the neighbour, and then copies the changed measure into the
// somatotype row of the same Codigo.
void TpDataModule::MedidaAlterada(TField* Sender)
{
    TDataSet* ds = Sender->DataSet();
    ds->FieldByName(QStringLiteral("Media"))->SetValue(mediaDaLinha(ds, valorDasMedidas()));
    RecalcularComposicao = true;
    AvaliacaoAlterada = true;
    if (Vizinhos.MedidasDaComposicaoAlteradas)
        Vizinhos.MedidasDaComposicaoAlteradas();
    CopiaMedidaParaSomatotipo(Sender, ds->FieldByName(QStringLiteral("Codigo"))->AsString());
}

// Perimeters always use the mean (mode 0), whatever the measure mode is set to.
void TpDataModule::PerimetroAlterado(TField* Sender)
{
    TDataSet* ds = Sender->DataSet();
    ds->FieldByName(QStringLiteral("Media"))->SetValue(mediaDaLinha(ds, 0));
    PerimetrosAlterados = true;
    AvaliacaoAlterada = true;
    if (Vizinhos.MedidasDaPerimetriaAlteradas)
        Vizinhos.MedidasDaPerimetriaAlteradas();
    CopiaMedidaParaSomatotipo(Sender, ds->FieldByName(QStringLiteral("Codigo"))->AsString());
}

// The value goes into the somatotype field that has the same name as the changed field, such as
// Medida2 into Medida2. Nothing happens when the somatotype table is closed, the code is empty, or
// no somatotype row has that code.
void TpDataModule::CopiaMedidaParaSomatotipo(TField* Campo, const QString& Codigo)
{
    TTable* s = pTableSomatotipo;
    if (!s->Active() || Codigo.isEmpty())
        return;
    try {
        if (!s->Locate(QStringLiteral("Codigo"), {Codigo}))
            return;
        s->Edit();
        s->FieldByName(Campo->FieldName())->SetValue(Campo->Value());
        s->Post();
    } catch (const EDatabaseError& e) {
        // The pending edit is cancelled so the somatotype table is not left in dsEdit. The error
        // is shown and not rethrown, so the measure change itself stands.
        if (s->Active() && s->State() == TDataSetState::dsEdit)
            s->Cancel();
        MostraErroBanco(e, s, QStringLiteral(__FILE__), __LINE__);
    }
}

// ---------------------------------------------------------------------------------------------
// The evaluation's formulas

void TpDataModule::pTableComposicoesFormulaComposicaoChange(TField* Sender)
{
    // The three formula fields differ only in which field changed; the work is the same for all
    // three.
    formulaDaComposicaoAlterada(Sender);
}

void TpDataModule::pTableComposicoesFormulaPesoOsseoChange(TField* Sender)
{
    formulaDaComposicaoAlterada(Sender);
}

void TpDataModule::pTableComposicoesFormulaPesoResidualChange(TField* Sender)
{
    formulaDaComposicaoAlterada(Sender);
}

void TpDataModule::formulaDaComposicaoAlterada(TField* Sender)
{
    // The composition form's own choice: it recomputes by itself.
    if (Vizinhos.FormulaNaCaixaDaComposicao && Vizinhos.FormulaNaCaixaDaComposicao(Sender->AsString()))
        return;
    // Any change of formula empties the stored fat percentage. From browse state this takes its
    // own edit and post; inside an edit already under way, only the field is cleared, and the post
    // is left to that edit.
    TDataSet* composicao = Sender->DataSet();
    TField* gordura = composicao->FieldByName(QStringLiteral("PercentualDeGordura"));
    if (composicao->State() == TDataSetState::dsBrowse) {
        composicao->Edit();
        gordura->Clear();
        composicao->Post();
    } else {
        gordura->Clear();
    }
    // The measure rows are rebuilt for the new set of formulas before the neighbour is told, so
    // the neighbour sees the new active rows.
    AtivaParametrosDasFormulas();
    if (Vizinhos.FormulaDaComposicaoAlterada)
        Vizinhos.FormulaDaComposicaoAlterada();
    AvaliacaoAlterada = true;
}

// First every active measure row is made inactive. Then the rows of the parameters named by the
// composition formula are activated, and, only when Fracionamento is 1, those of the bone and
// residual weight formulas too. With Fracionamento 0, only FormulaComposicao counts.
void TpDataModule::AtivaParametrosDasFormulas()
{
    // The NoFim below is declared later, so it runs first on exit and clears g_ampulheta before
    // this object's destructor restores the cursor.
    Ampulheta ampulheta;
    g_ampulheta = &ampulheta;
    TTable* formulas = pTableFormulas;
    TTable* dados = pTableDados;
    const bool formulasFiltradas = formulas->Filtered();
    // The bookmark is 0 when the formula table is closed or empty, and the NoFim then skips
    // GotoRow.
    const TBookmark marca = formulas->Active() && !formulas->IsEmpty() ? formulas->GetBookmark() : 0;
    dados->DisableControls();
    formulas->DisableControls();
    // Unfiltered, Lookup by Nome finds every formula, not only those that the editor's filter
    // shows.
    formulas->SetFiltered(false);
    PermiteAlterarDados = true;
    // Runs on any exit, errors included. It leaves the measure table filtered to active rows and
    // on its first row, and puts the formula table back to its own filter and row.
    NoFim fim([&] {
        g_ampulheta = nullptr;
        PermiteAlterarDados = false;
        dados->SetFilter(kSoAtivas);
        dados->EnableControls();
        formulas->SetFiltered(formulasFiltradas);
        formulas->EnableControls();
        if (dados->Active())
            dados->First();
        if (marca && formulas->Active())
            formulas->GotoRow(marca);
    });

    // With every row visible, setting Ativa to false does not drop the row from the view in the
    // middle of the loop, so Next does not skip the row after it.
    dados->SetFilter(kTodas);
    try {
        for (dados->First(); !dados->Eof(); dados->Next()) {
            if (!dados->FieldByName(QStringLiteral("Ativa"))->AsBoolean())
                continue;
            dados->Edit();
            dados->FieldByName(QStringLiteral("Ativa"))->SetAsBoolean(false);
            dados->Post();
        }
    } catch (const EDatabaseError& e) {
        // The first failing row ends the deactivation loop. Activation still goes on after the
        // error is shown.
        if (dados->Active())
            dados->Cancel();
        MostraErroBanco(e, dados, QStringLiteral(__FILE__), __LINE__);
    }

    // A formula field left empty adds nothing. A formula name that the formula table lacks is
    // skipped without a message; VerificaFormulas is where missing formulas are reported.
    auto ativaFormula = [&](const QString& campo) {
        const QString nome = pTableComposicoes->FieldByName(campo)->AsString();
        if (nome.isEmpty())
            return;
        const QVariant expressao = formulas->Lookup(QStringLiteral("Nome"), {nome}, QStringLiteral("Expressao"));
        if (expressao.isValid())
            AtivaParametros(expressao.toString());
    };
    ativaFormula(QStringLiteral("FormulaComposicao"));
    // The bone and residual weight formulas count only for fractionation 1.
    if (pTableComposicoes->FieldByName(QStringLiteral("Fracionamento"))->AsInteger() == 1) {
        ativaFormula(QStringLiteral("FormulaPesoOsseo"));
        ativaFormula(QStringLiteral("FormulaPesoResidual"));
    }
    RecalcularComposicao = true;
}

// Each parameter code in the expression gets an active row. A code that no parameter has is warned
// about and skipped. An existing row is activated. Otherwise a row is appended, unless another row
// already carries the same name.
void TpDataModule::AtivaParametros(const QString& Expressao)
{
    TTable* dados = pTableDados;
    // Inactive rows must be found too: a parameter measured before is activated, not added
    // again. The gate opens for the rows this adds.
    const QString filtro = dados->Filter();
    // The previous gate and filter are saved, so a call from AtivaParametrosDasFormulas (gate
    // already open, kTodas set) and a direct call both end as they began.
    const bool permitia = PermiteAlterarDados;
    PermiteAlterarDados = true;
    dados->SetFilter(kTodas);
    NoFim fim([&] {
        dados->SetFilter(filtro);
        PermiteAlterarDados = permitia;
    });

    // Internal parameters and identifiers that are not parameter codes are skipped. A code named
    // twice finds its own row, already active, on the second pass and is left alone.
    for (const QString& codigo : TMathParser::Identificadores(Expressao)) {
        if (!ehCodigoDeParametro(codigo) || kParametrosInternos.contains(codigo))
            continue;
        const QVariant parametro =
            pTableVariaveis->Lookup(QStringLiteral("Codigo"), {codigo}, QStringLiteral("Codigo;Nome"));
        // An unknown code is reported with the hourglass lowered, and the loop goes on with the
        // next code.
        if (!parametro.isValid()) {
            avisa(Traduz(QStringLiteral("Parâmetro não encontrado!\n\nCódigo: ")) + codigo, Traduz(QStringLiteral("Atenção!")),
                  MB_OK | MB_ICONWARNING);
            continue;
        }
        // The two-field Lookup yields Codigo then Nome, so index 1 is the name.
        const QString nome = parametro.toList().value(1).toString();
        try {
            // Only an inactive row is edited, so rows that are already active are not posted
            // again.
            if (dados->Locate(QStringLiteral("Codigo"), {codigo})) {
                if (!dados->FieldByName(QStringLiteral("Ativa"))->AsBoolean()) {
                    dados->Edit();
                    dados->FieldByName(QStringLiteral("Ativa"))->SetAsBoolean(true);
                    dados->Post();
                }
                continue;
            }
            // The evaluation keeps one measure row per name: a second parameter of the same
            // name cannot have one.
            const QVariant outro = dados->Lookup(QStringLiteral("Nome"), {nome}, QStringLiteral("Codigo"));
            if (outro.isValid()) {
                avisa(Traduz(QStringLiteral("Os parâmetros %1 e %2 têm o mesmo nome, \"%3\", e uma avaliação não pode "
                                            "medir os dois.\n\nDê nomes diferentes a eles no editor de fórmulas."))
                          .arg(outro.toString(), codigo, nome),
                      Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONWARNING);
                continue;
            }
            // The new row belongs to the current exam row's NumeroExame and starts active.
            dados->Append();
            dados->FieldByName(QStringLiteral("NumeroExame"))
                ->SetValue(pTableExames->FieldByName(QStringLiteral("NumeroExame"))->Value());
            dados->FieldByName(QStringLiteral("Codigo"))->SetAsString(codigo);
            dados->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
            dados->FieldByName(QStringLiteral("Ativa"))->SetAsBoolean(true);
            dados->Post();
        } catch (const EDatabaseError& e) {
            // A failed edit or append is cancelled and shown; the remaining codes are still
            // processed.
            if (dados->Active())
                dados->Cancel();
            MostraErroBanco(e, dados, QStringLiteral(__FILE__), __LINE__);
        }
    }
}

// Only warns: each formula name stored on the composition that the formula table lacks gets an
// error box. The table is unfiltered for the lookups for the same reason as in
// AtivaParametrosDasFormulas.
void TpDataModule::VerificaFormulas()
{
    TTable* formulas = pTableFormulas;
    const bool filtradas = formulas->Filtered();
    formulas->DisableControls();
    formulas->SetFiltered(false);
    NoFim fim([&] {
        formulas->SetFiltered(filtradas);
        formulas->EnableControls();
    });
    const auto falta = [&](const QString& campo) {
        const QString nome = pTableComposicoes->FieldByName(campo)->AsString();
        // An empty formula field is not counted as missing.
        return !nome.isEmpty() && !formulas->Lookup(QStringLiteral("Nome"), {nome}, QStringLiteral("Nome")).isValid();
    };
    const auto erro = [](const QString& texto) {
        Caixa(texto, Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR);
    };
    if (falta(QStringLiteral("FormulaComposicao")))
        erro(Traduz(QStringLiteral("A fórmula de percentual de gordura utilizada nesta\n")) +
             Traduz(QStringLiteral("avaliação não foi encontrada. Qualquer alteração nos\n")) +
             Traduz(QStringLiteral("dados da avaliação produzirá um erro.")));
    // Bone and residual weight formulas are checked only for fractionation 1, as in
    // AtivaParametrosDasFormulas.
    if (pTableComposicoes->FieldByName(QStringLiteral("Fracionamento"))->AsInteger() != 1)
        return;
    if (falta(QStringLiteral("FormulaPesoOsseo")))
        erro(Traduz(QStringLiteral("A fórmula peso ósseo utilizada nesta\n")) +
             Traduz(QStringLiteral("avaliação não foi encontrada. Qualquer alteração nos\n")) +
             Traduz(QStringLiteral("dados da avaliação produzirá um erro.")));
    if (falta(QStringLiteral("FormulaPesoResidual")))
        erro(Traduz(QStringLiteral("A fórmula de peso residual utilizada nesta avaliação\n")) +
             Traduz(QStringLiteral("não foi encontrada. Qualquer alteração nos\n")) +
             Traduz(QStringLiteral("dados da avaliação produzirá um erro.")));
}

// ---------------------------------------------------------------------------------------------
// Parameters

void TpDataModule::pTableVariaveisBeforeInsert(TDataSet*)
{
    // The formula editor's parameter grid must not add rows by itself.
    if (ImpedeIncluirParametro)
        Abort();
}

// Any edit of Nome raises this flag; BeforePost reads it to ask about the rename and then clears
// it.
void TpDataModule::pTableVariaveisNomeChange(TField*)
{
    NomeParametroAlterado = true;
}

// Posts made by codificaLinhaNova skip every check. An empty name cancels the row. A rename of a
// stored parameter asks for confirmation, and a "no" cancels it.
void TpDataModule::pTableVariaveisBeforePost(TDataSet* DataSet)
{
    if (m_codificando)
        return;
    // Whatever happens to this post, the rename it carried is settled by it.
    NoFim fim([this] { NomeParametroAlterado = false; });
    if (DataSet->FieldByName(QStringLiteral("Nome"))->AsString().isEmpty()) {
        Caixa(Traduz(QStringLiteral("O parâmetro deve possuir um nome!")), Traduz(QStringLiteral("Erro")), MB_OK | MB_ICONERROR);
        // Cancel before Abort discards the whole pending row or edit, instead of leaving the grid
        // in edit with the bad name.
        DataSet->Cancel();
        Abort();
    }
    // Only dsEdit asks: the name of a row being inserted is not a rename.
    if (DataSet->State() == TDataSetState::dsEdit && NomeParametroAlterado) {
        const QString pergunta = Traduz(QStringLiteral("Ao alterar um parâmetro, tenha em mente que este\n")) +
            Traduz(QStringLiteral("pode fazer parte de algum protocolo e, portanto,\n")) +
            Traduz(QStringLiteral("deve manter coerência com o parâmetro original.\n\n")) +
            Traduz(QStringLiteral("Tem certeza de que deseja prosseguir com a alteração?"));
        if (Caixa(pergunta, Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONWARNING) != mrYes) {
            DataSet->Cancel();
            Abort();
        }
    }
}

// A new parameter row gets its code right after its first post.
void TpDataModule::pTableVariaveisAfterPost(TDataSet* DataSet)
{
    codificaLinhaNova(DataSet, QStringLiteral("lVAR"), {});
}

// Builds the code from the prefix and Sequencia: prefix "lVAR" and Sequencia 112 give "lVAR112l",
// which ehCodigoDeParametro accepts. Returns false when nothing was coded and true once coding was
// tried, even if it failed.
bool TpDataModule::codificaLinhaNova(TDataSet* DataSet, const QString& Prefixo, const std::function<void()>& OutrosCampos)
{
    // A post of this handler's own is only written out.
    if (m_codificando) {
        // The Post below fires AfterPost again. While m_codificando is set, that nested call goes
        // only to the general AfterPost, so the row is not coded twice.
        AfterPost(DataSet);
        return false;
    }
    TField* codigo = DataSet->FieldByName(QStringLiteral("Codigo"));
    // A row that already has a code is an ordinary edit and is left as it is.
    if (!codigo->AsString().isEmpty())
        return false;
    // A new row: its code follows from the number the table gave it, which no other
    // workstation's row can have.
    m_codificando = true;
    // The flag is cleared on any exit, errors included, so later posts are coded again.
    NoFim fim([this] { m_codificando = false; });
    try {
        DataSet->Edit();
        // Sequencia is read after the first post, once the table has filled it in.
        codigo->SetAsString(QStringLiteral("%1%2l").arg(Prefixo).arg(DataSet->FieldByName(QStringLiteral("Sequencia"))->AsInteger()));
        if (OutrosCampos)
            OutrosCampos();
        DataSet->Post();
        SaveChanges(DataSet);
    } catch (const EDatabaseError& e) {
        if (DataSet->Active())
            DataSet->Cancel();
        MostraErroBanco(e, DataSet, QStringLiteral(__FILE__), __LINE__);
    }
    // A failed coding is shown and cancelled, yet still reported as true.
    return true;
}

// Parameters that the program computes and the somatotype's measures can never be deleted. Any
// other parameter is deleted only after a "yes".
void TpDataModule::TableVariaveisBeforeDelete(TDataSet* DataSet)
{
    const QString codigo = DataSet->FieldByName(QStringLiteral("Codigo"))->AsString();
    if (kParametrosInternos.contains(codigo) || kParametrosDoSomatotipo.contains(codigo)) {
        Caixa(Traduz(QStringLiteral("Este parâmetro pertence ao iNUSK Kelvano e não pode ser excluído.")),
              Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR);
        Abort();
    }
    const QString pergunta = Traduz(QStringLiteral("Ao excluir um parâmetro do sistema,\n")) +
        Traduz(QStringLiteral("certifique-se de que o mesmo não faça parte de\n")) +
        Traduz(QStringLiteral("nenhum protocolo. Caso contrário este será inutilizado.\n\n")) +
        Traduz(QStringLiteral("Deseja realmente excluir o parâmetro\n\n")) +
        DataSet->FieldByName(QStringLiteral("Nome"))->AsString() + QStringLiteral(" ?");
    if (Caixa(pergunta, Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONQUESTION) != mrYes)
        Abort();
}

// ---------------------------------------------------------------------------------------------
// Formulas

void TpDataModule::pTableFormulasBeforeInsert(TDataSet*)
{
    // Rows enter the formula table only while PermiteIncluirFormula is set; Abort stops the insert
    // before any row is made.
    if (!PermiteIncluirFormula)
        Abort();
}

void TpDataModule::pTableFormulasAfterInsert(TDataSet* DataSet)
{
    // A new formula applies to both sexes, to every individual, and to ages 0 to 100. The words
    // are stored in their translated form.
    DataSet->FieldByName(QStringLiteral("Sexo"))->SetAsString(Traduz(QStringLiteral("Ambos")));
    DataSet->FieldByName(QStringLiteral("Individuo"))->SetAsString(Traduz(QStringLiteral("Todos")));
    DataSet->FieldByName(QStringLiteral("IdadeMinima"))->SetAsInteger(0);
    DataSet->FieldByName(QStringLiteral("IdadeMaxima"))->SetAsInteger(100);
}

void TpDataModule::pTableFormulasBeforeDelete(TDataSet* DataSet)
{
    const QString pergunta = Traduz(QStringLiteral("Deseja realmente excluir o protocolo\n\n")) +
        DataSet->FieldByName(QStringLiteral("Nome"))->AsString() + QStringLiteral("?");
    if (Caixa(pergunta, Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONQUESTION) != mrYes)
        Abort();
}

// Errors that do not come from the database engine pass through with Action unchanged. Every
// engine error ends the post with daAbort.
void TpDataModule::pTableFormulasPostError(TDataSet*, EDatabaseError& E, TDataAction& Action)
{
    if (!ErroDoMotor(E))
        return;
    // A key violation is reported as a protocol name already in use.
    if (ViolacaoDeChave(E)) {
        Caixa(Traduz(QStringLiteral("Já existe um protocolo com este nome cadastrado!")), Traduz(QStringLiteral("Atenção!")),
              MB_OK | MB_ICONERROR);
        Action = TDataAction::daAbort;
        return;
    }
    MostraErroBanco(E, pTableFormulas, QStringLiteral(__FILE__), __LINE__);
    Action = TDataAction::daAbort;
}
