// Dataset events and table rules of the data module: every change written to disk at once,
// key violations turned into plain messages, confirmations before deleting reference rows,
// the gates of the per-exam measurement tables, the birth dates refused when still to come and
// the field changes that mark the evaluation.
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"
#include "SaveChanges.h"

namespace {

using dm::AoAbrir;
using dm::Caixa;
using dm::LigaCampo;
using dm::ErroDoMotor;
using dm::ViolacaoDeChave;

// Rows of the stored table, those that other workstations added since this dataset last read
// it included.
int linhasGravadas(TDataSet* ds)
{
    auto* tabela = qobject_cast<TTable*>(ds);
    if (!tabela)
        return ds->RecordCount();
    TTable leitura;
    leitura.SetDatabase(tabela->Database());
    leitura.SetTableName(tabela->TableName());
    leitura.Open();
    return leitura.RecordCount();
}

} // namespace

void TpDataModule::LigaEventosRegras()
{
    const auto afterPost = [this](TDataSet* ds) { AfterPost(ds); };
    const auto afterCancel = [this](TDataSet* ds) { AfterCancel(ds); };
    const auto afterDelete = [this](TDataSet* ds) { AfterDelete(ds); };

    // Every table that the program writes is flushed after each change; the read-only default
    // protocols, the fitness scores and the sensors are never written.
    for (TTable* t : {pTableResponsaveis, pTableUsuario, pTableFrases, pTableComposicoes, pTableFormulas, pTableDados,
                      pTablePerimetros, pTableConfigPerimetros, pTableResistencia, pTableNomePerimetros, pTableAnamneseEx,
                      pTableHistMedicoCadast, pTableSomatotipo, pTableSomatotipoNotas, pTableFlexSA, pTableVisual,
                      pTableProtocoloVisual, pTableProtocolosVO2, pTableEstagiosVO2, pTableVO2Resultados,
                      pTableVO2ResEstagios, pTableZonasTrein, pTableNumProximoExame, pTablePrescComp, pTableAtividadesAn,
                      pTableObjetivosAn, pTableNotasAn, pTableAlimentacaoAn, pTableNiveisClass, pTableExameFlex,
                      pTableAvaliados, pTableExames}) {
        t->AfterPost = afterPost;
        t->AfterCancel = afterCancel;
        t->AfterDelete = afterDelete;
    }
    // These two flush their posts themselves, when they assign a code.
    for (TTable* t : {pTableVariaveis, pTableArticulacoes}) {
        t->AfterCancel = afterCancel;
        t->AfterDelete = afterDelete;
    }

    // Rows of the per-exam measurement tables come and go only with the evaluation.
    pTableDados->BeforeInsert = [this](TDataSet* ds) { AlterandoATabelaDados(ds); };
    pTableDados->BeforeDelete = [this](TDataSet* ds) { AlterandoATabelaDados(ds); };
    pTablePerimetros->BeforeInsert = [this](TDataSet* ds) { AlterandoATabelaPerimetros(ds); };
    pTablePerimetros->BeforeDelete = [this](TDataSet* ds) { AlterandoATabelaPerimetros(ds); };
    pTableSomatotipo->BeforeInsert = [this](TDataSet* ds) { AlterandoATabelaSomatotipo(ds); };
    pTableSomatotipo->BeforeDelete = [this](TDataSet* ds) { AlterandoATabelaSomatotipo(ds); };

    pTableResponsaveis->OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& a) {
        pTableResponsaveisPostError(ds, e, a);
    };
    pTableAvaliados->OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& a) {
        pTableAvaliadosPostError(ds, e, a);
    };
    pTableHistMedicoCadast->OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& a) {
        pTableHistMedicoCadastPostError(ds, e, a);
    };

    pTableResponsaveis->BeforeDelete = [this](TDataSet* ds) { pTableResponsaveisBeforeDelete(ds); };
    pTableHistMedicoCadast->BeforeDelete = [this](TDataSet* ds) { pTableHistMedicoCadastBeforeDelete(ds); };
    pTableFrases->BeforeDelete = [this](TDataSet* ds) { pTableFrasesBeforeDelete(ds); };

    pTableResponsaveis->BeforeInsert = [this](TDataSet* ds) { pTableResponsaveisBeforeInsert(ds); };
    pTableResponsaveis->AfterInsert = [this](TDataSet* ds) { pTableResponsaveisAfterInsert(ds); };
    pTableResponsaveis->BeforePost = [this](TDataSet* ds) { pTableResponsaveisBeforePost(ds); };
    pTableFrases->AfterInsert = [this](TDataSet* ds) { pTableFrasesAfterInsert(ds); };
    AoAbrir(pTableAvaliados, [this](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("DataNascimento"), [this](TField* f) {
            f->OnValidate = [this](TField* s) { pTableAvaliadosDataNascimentoValidate(s); };
        });
    });

    AoAbrir(pTableVO2Resultados, [this](TDataSet* ds) {
        for (const char* nome : {"Ergometro", "FCRepouso", "AptidaoCardioresp"})
            ds->FieldByName(QString::fromLatin1(nome))->OnChange = [this](TField* s) { pTableVO2ResultadosErgometroChange(s); };
    });
    AoAbrir(pTableComposicoes, [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("PesoIdeal"))->OnChange = [this](TField* s) { pTableComposicoesPesoIdealChange(s); };
    });
    pDataSourceConfigPerimetros->OnDataChange = [this](TDataSource* s, TField* f) {
        pDataSourceConfigPerimetrosDataChange(s, f);
    };
}

// ---------------------------------------------------------------------------------------------
// Flush after every change

void TpDataModule::AfterPost(TDataSet* DataSet)
{
    if (DataSet == pTableAvaliados)
        TentativasIDAvaliado = 0;
    try {
        SaveChanges(DataSet);
    } catch (const EDatabaseError& e) {
        MostraErroBanco(e, DataSet, QStringLiteral(__FILE__), __LINE__);
        // The change did not reach the file: whoever posted must not carry on as if it had.
        Abort();
    }
}

void TpDataModule::AfterCancel(TDataSet* DataSet)
{
    try {
        SaveChanges(DataSet);
    } catch (const EDatabaseError& e) {
        MostraErroBanco(e, DataSet, QStringLiteral(__FILE__), __LINE__);
        Abort();
    }
}

void TpDataModule::AfterDelete(TDataSet* DataSet)
{
    try {
        SaveChanges(DataSet);
    } catch (const EDatabaseError& e) {
        MostraErroBanco(e, DataSet, QStringLiteral(__FILE__), __LINE__);
        Abort();
    }
}

// ---------------------------------------------------------------------------------------------
// Gates of the per-exam measurement tables

void TpDataModule::AlterandoATabelaDados(TDataSet*)
{
    if (!PermiteAlterarDados)
        Abort();
}

void TpDataModule::AlterandoATabelaPerimetros(TDataSet*)
{
    if (!PermiteAlterarPerimetros)
        Abort();
}

void TpDataModule::AlterandoATabelaSomatotipo(TDataSet*)
{
    if (!PermiteAlterarSomatotipo)
        Abort();
}

// ---------------------------------------------------------------------------------------------
// Post errors: key violations become messages; any other engine error is reported and ends the
// program. After a report the post is abandoned silently, so no second window follows it.

void TpDataModule::pTableResponsaveisPostError(TDataSet*, EDatabaseError& E, TDataAction& Action)
{
    if (!ErroDoMotor(E))
        return; // not an engine error: the caller gets it
    if (ViolacaoDeChave(E)) {
        Caixa(Traduz(QStringLiteral("Este responsável já está cadastrado.\n\nÉ impossível cadastrá-lo novamente.")),
              Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR);
        Action = TDataAction::daAbort;
        return;
    }
    MostraErroBanco(E, pTableResponsaveis, QStringLiteral(__FILE__), __LINE__);
    Action = TDataAction::daAbort;
}

void TpDataModule::pTableAvaliadosPostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)
{
    const EDBEngineError* motor = ErroDoMotor(E);
    if (!motor) {
        TentativasIDAvaliado = 0;
        return;
    }
    if (ViolacaoDeChave(E)) {
        // The primary index is the ID: another workstation took this number, so the person
        // takes the next one. Every ID clash moves past one taken row, so more retries than
        // stored rows mean the clash is not the ID after all. The rows read here may lag behind
        // the file, so the file is counted before giving up. Only a new person is renumbered:
        // a registered one keeps the ID that his evaluations point to.
        const auto podeTentar = [&] {
            ++TentativasIDAvaliado;
            return TentativasIDAvaliado <= DataSet->RecordCount() + 1 ||
                TentativasIDAvaliado <= linhasGravadas(DataSet) + 1;
        };
        if (motor->IndexName().isEmpty() && DataSet->State() == TDataSetState::dsInsert && podeTentar()) {
            ++ProximoIDAvaliado;
            DataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(ProximoIDAvaliado);
            Action = TDataAction::daRetry;
            return;
        }
        if (!motor->IndexName().isEmpty()) {
            // The name and birth date index: the person is already registered.
            TentativasIDAvaliado = 0;
            Caixa(Traduz(QStringLiteral("Este avaliado já existe.\n\nÉ impossível cadastrá-lo novamente!")),
                  QStringLiteral("iNUSKKelvano"), MB_OK | MB_ICONERROR);
            Action = TDataAction::daAbort;
            return;
        }
    }
    TentativasIDAvaliado = 0;
    MostraErroBanco(E, pTableAvaliados, QStringLiteral(__FILE__), __LINE__);
    Action = TDataAction::daAbort;
}

void TpDataModule::pTableHistMedicoCadastPostError(TDataSet*, EDatabaseError& E, TDataAction& Action)
{
    if (!ErroDoMotor(E))
        return;
    if (ViolacaoDeChave(E)) {
        Caixa(Traduz(QStringLiteral("Esse item já foi cadastrado!")), Traduz(QStringLiteral("Atenção")),
              MB_OK | MB_ICONERROR);
        Action = TDataAction::daAbort;
        return;
    }
    MostraErroBanco(E, pTableHistMedicoCadast, QStringLiteral(__FILE__), __LINE__);
    Action = TDataAction::daAbort;
}

// ---------------------------------------------------------------------------------------------
// Delete confirmations: any answer but Yes keeps the row, silently.

void TpDataModule::pTableResponsaveisBeforeDelete(TDataSet* DataSet)
{
    const QString texto = Traduz(QStringLiteral("Deseja realmente excluir o responsável\n\n")) +
        DataSet->FieldByName(QStringLiteral("Nome"))->AsString();
    if (Caixa(texto, Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONQUESTION) != mrYes)
        Abort();
}

void TpDataModule::pTableHistMedicoCadastBeforeDelete(TDataSet* DataSet)
{
    const QString texto = Traduz(QStringLiteral("Tem certeza que deseja excluir o histórico '")) +
        DataSet->FieldByName(QStringLiteral("Historico"))->AsString() + QStringLiteral("'?");
    if (Caixa(texto, Traduz(QStringLiteral("Atenção")), MB_YESNO | MB_ICONQUESTION) != mrYes)
        Abort();
}

void TpDataModule::pTableFrasesBeforeDelete(TDataSet* DataSet)
{
    // The comments editor's own phrases go without a question.
    if (DataSet->FieldByName(QStringLiteral("SuperGrupo"))->AsString() == QLatin1String("Laudo"))
        return;
    if (Caixa(Traduz(QStringLiteral("Deseja excluir esta frase?")), Traduz(QStringLiteral("Atenção!")), MB_YESNO) != mrYes)
        Abort();
}

// ---------------------------------------------------------------------------------------------
// Responsible professionals

void TpDataModule::pTableResponsaveisBeforeInsert(TDataSet* DataSet)
{
    DataSet->DisableControls();
    try {
        DataSet->Last();
        UltimoIDResponsavel = DataSet->IsEmpty() ? 1 : DataSet->FieldByName(QStringLiteral("ID"))->AsInteger();
    } catch (...) {
        DataSet->EnableControls();
        throw;
    }
    DataSet->EnableControls();
}

void TpDataModule::pTableResponsaveisAfterInsert(TDataSet* DataSet)
{
    ++UltimoIDResponsavel;
    DataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(UltimoIDResponsavel);
}

void TpDataModule::pTableResponsaveisBeforePost(TDataSet* DataSet)
{
    if (DataSet->FieldByName(QStringLiteral("Nome"))->AsString().isEmpty())
        Abort();
}

// ---------------------------------------------------------------------------------------------
// Evaluated persons

void TpDataModule::pTableAvaliadosDataNascimentoValidate(TField* Sender)
{
    // Every formula would take a birth date still to come as a negative age.
    if (!Sender->IsNull() && Sender->AsDate() > QDate::currentDate())
        throw Exception(Traduz(QStringLiteral("A data de nascimento não pode ser posterior à data de hoje.")));
}

// ---------------------------------------------------------------------------------------------
// Phrases and the field changes that mark the evaluation

void TpDataModule::pTableFrasesAfterInsert(TDataSet* DataSet)
{
    if (DataSet->Tag == 5)
        DataSet->FieldByName(QStringLiteral("SuperGrupo"))->SetAsString(QStringLiteral("Laudo"));
}

void TpDataModule::pTableVO2ResultadosErgometroChange(TField*)
{
    AvaliacaoAlterada = true;
}

void TpDataModule::pTableComposicoesPesoIdealChange(TField* Sender)
{
    TDataSet* ds = Sender->DataSet();
    ds->FieldByName(QStringLiteral("DiferencaDoPesoIdeal"))
        ->SetAsFloat(Sender->AsFloat() - ds->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat());
    AvaliacaoAlterada = true;
}

void TpDataModule::pDataSourceConfigPerimetrosDataChange(TDataSource*, TField*)
{
    ConfigPerimetrosAlterada = true;
}
