/*
 * Describes every table of the database as TTableDef values built from small helpers, plus two
 * working tables and the list that binds each form component to the fields it shows. Each of the
 * three lists is built on the first call of its accessor into a function-local static and returned
 * by reference, so the pointers that KelvanoTable and KelvanoComponent return stay valid while the
 * program runs. Table and component lookups ignore case. BuildComponents reads KelvanoTables
 * through FindIn, so the table list exists before the component list is built.
 */
#include "Schema.h"

namespace {

// A thin wrapper that keeps the table lists short; the type-code letters are the ones the
// installation rows describe, and further calls such as required() or display() are chained onto
// the returned definition.
TFieldDef F(const QString& name, const QString& typeCode)
{
    return TFieldDef::Make(name, typeCode);
}

// The primary key, with its fields in the order given, as in NumeroExame then TipoExame for
// Avaliacoes.
TIndexDef Key(const QStringList& fields)
{
    return TIndexDef::PrimaryKey(fields);
}

// Secondary indexes as the tables declare them: named, optionally unique, and in this schema
// always case-insensitive.
TIndexDef CaseInsensitiveIndex(const QString& name, const QStringList& fields, bool unique = false)
{
    // unique defaults to false, so in this file only NomeDataNasc and NumeroProtocolo reject
    // duplicate values.
    return TIndexDef::Secondary(name, fields, unique, true);
}

// Only the two default protocol tables, ProtocolosTEDef.DB and EstagiosTEDef.DB, pass readOnly as
// true here; a table given no indexes has no primary key.
TTableDef Table(const QString& name, QList<TFieldDef> fields, QList<TIndexDef> indexes = {}, bool readOnly = false)
{
    TTableDef t;
    t.TableName = name;
    t.Fields = std::move(fields);
    t.Indexes = std::move(indexes);
    t.ReadOnly = readOnly;
    return t;
}

// Returns the field names in declaration order, which is the order the physical components in
// BuildComponents bind their field objects in.
QStringList FieldNames(const QList<TFieldDef>& fields)
{
    QStringList names;
    names.reserve(fields.size());
    for (const TFieldDef& f : fields)
        names.append(f.Name);
    return names;
}

// The four view groups of the postural analysis, each with sixteen deviations, are laid out
// group by group: Defeito1G1 .. Defeito16G1, Defeito1G2, ...
QStringList PostureNames(const QString& prefix)
{
    // Gives 4 × 16 = 64 names; Defeito1G2 comes at index 16, right after Defeito16G1.
    QStringList names;
    for (int g = 1; g <= 4; ++g) {
        for (int d = 1; d <= 16; ++d)
            names.append(QStringLiteral("%1%2G%3").arg(prefix).arg(d).arg(g));
    }
    return names;
}

void AppendGroupNames(QList<TFieldDef>& fields)
{
    // One name per view group, NomeG1 to NomeG4, shared by PostKelvanu and ProtocoloVisual.
    for (int g = 1; g <= 4; ++g)
        fields.append(F(QStringLiteral("NomeG%1").arg(g), QStringLiteral("A20")));
}

void AppendDeviationTexts(QList<TFieldDef>& fields)
{
    // One text per deviation, 64 in all, in the group-by-group layout of PostureNames.
    for (const QString& n : PostureNames(QStringLiteral("Defeito")))
        fields.append(F(n, QStringLiteral("A70")));
}

// --- persons, evaluations and assessments -------------------------------------------------

TTableDef Avaliados()
{
    // The unique NomeDataNasc index ignores case, so two persons with the same birth date whose
    // names differ only in case cannot both be stored.
    return Table(QStringLiteral("Avaliados.DB"),
                 {
                     F("ID", "I").required(),
                     F("Nome", "A60").required(),
                     F("DataNascimento", "D").required().display("dd/mm/yyyy").mask("!00/00/0099;1;_"),
                     F("Matricula", "A15"),
                     F("Sexo", "A10"),
                     F("Endereco", "A80"),
                     F("Cidade", "A30"),
                     F("Estado", "A2"),
                     F("CEP", "A10").mask("00000\\-000;1;_"),
                     F("FoneTrab", "A20"),
                     F("FoneResi", "A20"),
                 },
                 {Key({"ID"}), CaseInsensitiveIndex("NomeDataNasc", {"Nome", "DataNascimento"}, true)});
}

TTableDef Avaliacoes()
{
    // An exam number may appear once per TipoExame; the secondary index lists one person's exams
    // by NumeroPaciente and then by exam number.
    return Table(QStringLiteral("Avaliacoes.db"),
                 {
                     F("NumeroExame", "I"),
                     F("TipoExame", "A40"),
                     F("NumeroPaciente", "I"),
                     F("Data", "D"),
                     F("Hora", "T"),
                     F("Responsavel", "A60"),
                     F("ID", "A15"),
                     F("Convenio", "A20"),
                     F("Solicitante", "A60"),
                 },
                 {Key({"NumeroExame", "TipoExame"}),
                  CaseInsensitiveIndex("IndexNumeroPaciente", {"NumeroPaciente", "NumeroExame"})});
}

TTableDef NumProximoExame()
{
    return Table(QStringLiteral("NumProximoExame.db"), {F("Numero", "I")});
}

TTableDef Responsaveis()
{
    return Table(QStringLiteral("Responsaveis.DB"), {F("ID", "I"), F("Nome", "A60"), F("MATRICULA", "A15")},
                 {Key({"ID"})});
}

TTableDef Usuario()
{
    return Table(QStringLiteral("Usuario.DB"),
                 {F("Nome", "A100"), F("Endereco", "A200"), F("Telefone", "A20"), F("Logotipo", "G1")});
}

TTableDef Composicoes()
{
    // The same two-decimal format serves weights and percentages alike.
    const QString kg = QStringLiteral("##0.00");
    return Table(QStringLiteral("Composicoes.DB"),
                 {
                     F("NumeroExame", "I"),
                     F("Idade", "I"),
                     F("Altura", "N").display("##0.0"),
                     F("IMC", "N").label("I.M.C").display("##0.0"),
                     F("Individuo", "A11").label("Indivíduo"),
                     F("Fracionamento", "I"),
                     F("MetodoUsado", "A30").label("Método"),
                     F("PesoCorporal", "N").label("Peso Corporal").display(kg),
                     F("PesoGordo", "N").label("Peso Gordo").display(kg),
                     F("PesoMagro", "N").label("Peso Magro").display(kg),
                     F("PesoOsseo", "N").display(kg),
                     F("PesoResidual", "N").display(kg),
                     F("PesoMuscular", "N").display(kg),
                     F("TotalDeAgua", "N").label("Tota de água corporal").display(kg),
                     F("PercAguaPesoTotal", "N").label("Perc de água rel ao peso total").display(kg),
                     F("PercAguaPesoMagro", "N").label("Perc de água rel ao peso magro").display(kg),
                     F("PercentualDeGordura", "N").label("Percentual de Gordura").display(kg),
                     F("PesoIdeal", "N").display(kg),
                     F("DiferencaDoPesoIdeal", "N").label("Diferença do Peso Alvo").display(kg),
                     F("FormulaComposicao", "A40").label("Fórmula utilizada"),
                     F("FormulaPesoOsseo", "A40"),
                     F("FormulaPesoResidual", "A40"),
                     F("Laudo", "B1"),
                 },
                 {Key({"NumeroExame"})});
}

TTableDef PrescricaoComposicao()
{
    const QString kg = QStringLiteral("##0.00");
    return Table(QStringLiteral("PrescricaoComposicao.db"),
                 {
                     F("NumeroExame", "I"),
                     F("PesoCorporal", "N").display(kg),
                     F("PesoGordo", "N").display(kg),
                     F("PesoMagro", "N").display(kg),
                     F("PercGordura", "N").display(kg),
                 },
                 {Key({"NumeroExame"})});
}

TTableDef Dados()
{
    const QString fmt = QStringLiteral("##0.00");
    // Keyed on exam and Nome, so one exam holds one measure row per name.
    return Table(QStringLiteral("Dados.db"),
                 {
                     F("NumeroExame", "I").label("Número do Exame"),
                     F("Nome", "A30"),
                     F("Codigo", "A10"),
                     F("Medida1", "N").label("Medida 1").display(fmt),
                     F("Medida2", "N").label("Medida 2").display(fmt),
                     F("Medida3", "N").label("Medida 3").display(fmt),
                     F("Media", "N").label("Média").display(fmt),
                     F("Ativa", "L"),
                 },
                 {Key({"NumeroExame", "Nome"})});
}

TTableDef Perimetros()
{
    const QString fmt = QStringLiteral("##0.00");
    // Keyed on exam and Ordem, so within one exam each position holds one row; the lower-case file
    // name still matches lookups, which ignore case.
    return Table(QStringLiteral("perimetrosG.DB"),
                 {
                     F("NumeroExame", "I"),
                     F("Ordem", "S"),
                     F("Codigo", "A10"),
                     F("Nome", "A30"),
                     F("Medida1", "N").display(fmt),
                     F("Medida2", "N").display(fmt),
                     F("Medida3", "N").display(fmt),
                     F("Media", "N").display(fmt),
                     F("Ativa", "L"),
                 },
                 {Key({"NumeroExame", "Ordem"})});
}

TTableDef Somatotipo()
{
    const QString fmt = QStringLiteral("##0.00");
    // Uses the same key as perimetrosG.DB, with a Notas memo that a separate component binds.
    return Table(QStringLiteral("Somatotipo.db"),
                 {
                     F("NumeroExame", "I"),
                     F("Ordem", "S"),
                     F("Nome", "A30"),
                     F("Codigo", "A10"),
                     F("Medida1", "N").display(fmt),
                     F("Medida2", "N").display(fmt),
                     F("Medida3", "N").display(fmt),
                     F("Media", "N").display(fmt),
                     F("Notas", "M240"),
                 },
                 {Key({"NumeroExame", "Ordem"})});
}

// A field given a maximum accepts the whole numbers from 0 up to it.
TFieldDef Counted(const QString& name, double maximum)
{
    return F(name, "S").min(0).max(maximum);
}

TTableDef Resistencia()
{
    // Keyed on the exam alone; through Counted, both counts run from 0 to 100.
    return Table(QStringLiteral("Resistencia.db"),
                 {F("NumeroExame", "I"), Counted("Apoio", 100), Counted("Abdominal", 100)}, {Key({"NumeroExame"})});
}

TTableDef FlexibilidadeSA()
{
    // Reservado has no bounds and gets no field object in BuildComponents.
    return Table(QStringLiteral("FlexibilidadeSA.DB"),
                 {F("NumeroExame", "I"), Counted("AlcanceMax", 100), F("Reservado", "S")}, {Key({"NumeroExame"})});
}

TTableDef ExameFlexibilidade()
{
    // This table names its exam column NumExame, unlike the others, and holds one row per exam and
    // Codigo, each with two measures and two class levels.
    return Table(QStringLiteral("ExameFlexibilidade.db"),
                 {
                     F("NumExame", "I"),
                     F("Codigo", "A10"),
                     F("Medida1", "I"),
                     F("Medida2", "I"),
                     F("NivelClass1", "I"),
                     F("NivelClass2", "I"),
                 },
                 {Key({"NumExame", "Codigo"})});
}

TTableDef PostKelvanu()
{
    // The field order is NumeroExame, Laudo, Foto1 to Foto4, NomeG1 to NomeG4, the 64 deviation
    // texts and then the 64 EstadoDefeito flags: 138 fields, which its component binds in this
    // physical order.
    QList<TFieldDef> fields{F("NumeroExame", "I"), F("Laudo", "B1")};
    for (int i = 1; i <= 4; ++i)
        fields.append(F(QStringLiteral("Foto%1").arg(i), QStringLiteral("B")));
    AppendGroupNames(fields);
    AppendDeviationTexts(fields);
    for (const QString& n : PostureNames(QStringLiteral("EstadoDefeito")))
        fields.append(F(n, QStringLiteral("L")));
    return Table(QStringLiteral("PostKelvanu.DB"), std::move(fields), {Key({"NumeroExame"})});
}

TTableDef AnamneseEx()
{
    // Everything from TempoAtivAtual on forms one tail, which BuildComponents appends after its
    // ten hand-ordered fields, so moving a field across that point changes the form's order.
    // Counted caps both month fields at 12 and PeriodicidadeAtivAtual at 7.
    QList<TFieldDef> fields{
        F("NumeroExame", "I"),
        F("Objetivo", "A100"),
        F("AtividadeRecomendada", "A100"),
        F("SituacaoFumante", "S"),
        Counted("CigarrosDia", 999),
        Counted("TempoFuma", 99),
        Counted("TempoFumaMeses", 12),
        Counted("TempoParouFumar", 99),
        Counted("TempoParouFumarMeses", 12),
        F("AtividadeAtual", "A100"),
        Counted("TempoAtivAtual", 99),
        F("TempoAtivAtualMeses", "S"),
        Counted("PeriodicidadeAtivAtual", 7),
        F("IntensidadeAtivAtual", "S"),
        Counted("RefeicoesDia", 99),
        F("ObservacoesRefeicao", "A60"),
        F("NotasGerais", "M240"),
        F("HistoricoPessoal", "M240"),
        F("HistoricoFamiliar", "M240"),
    };
    // ParQ1 to ParQ7 come last, so they also close the component's tail.
    for (int i = 1; i <= 7; ++i)
        fields.append(F(QStringLiteral("ParQ%1").arg(i), QStringLiteral("L")));
    return Table(QStringLiteral("AnamneseEx.db"), std::move(fields), {Key({"NumeroExame"})});
}

TTableDef VO2Resultados()
{
    // Keyed on the exam alone, so each exam has one summary row; TempoPista and TempoCron are
    // five-character texts with a time mask.
    return Table(QStringLiteral("VO2Resultados.db"),
                 {
                     F("NumeroExame", "I"),
                     F("Ergometro", "A10"),
                     F("NomeProtocolo", "A20"),
                     F("TipoProtocolo", "A10"),
                     F("TipoVelProtocolo", "A7"),
                     F("FCRepouso", "I"),
                     F("FCMaxPrev", "I"),
                     F("FCMaxObt", "I"),
                     F("FCSubMax", "I"),
                     F("DuracaoTeste", "N"),
                     F("VO2MaxPrev", "N"),
                     F("VO2MaxObt", "N"),
                     F("FAI", "N").display("##.00"),
                     F("PotMaxObt", "N"),
                     F("AptidaoCardioresp", "A15"),
                     F("FonteAptCardio", "S"),
                     F("TipoTeste", "S"),
                     F("DistanciaPista", "I"),
                     F("TempoPista", "A5").mask("99:99;1;_"),
                     F("FC", "I"),
                     F("AlturaBanco", "I"),
                     F("TempoCron", "A5").mask("99:99;1;_"),
                     F("FormaCalcZonasTrein", "S"),
                     F("VO2Extrapolado", "L"),
                     F("FormulaVO2", "I"),
                     F("LimiteInferior", "I"),
                     F("LimiteSuperior", "I"),
                     F("FCLimiar", "I"),
                     F("VO2Limiar", "N").display("#0.0"),
                     F("PotLimiar", "N").display("#0"),
                 },
                 {Key({"NumeroExame"})});
}

// The stage fields shared by the stored stages and the offline test's working copy; the
// working copy also edits its speed with one decimal.
QList<TFieldDef> StageResultFields(bool workingCopy)
{
    const QString one = QStringLiteral("#0.0");
    // Each result column always shows one decimal, and only the working copy also edits with it.
    // Velocidade differs: in the stored table it gets no format at all, while in the working copy
    // it gets both.
    auto shown = [&](const QString& name) {
        TFieldDef f = F(name, "N").display(one);
        if (workingCopy)
            f.edit(one);
        return f;
    };
    TFieldDef speed = F("Velocidade", "N");
    if (workingCopy)
        speed.display(one).edit(one);
    // Both tables take this same list, so VO2ResEstagios.db and VO2ResEstagiosTmp have the same
    // columns in the same order.
    return {
        F("NumeroExame", "I"),
        F("NumeroEstagio", "I"),
        F("Tempo", "A5"),
        speed,
        F("Elevacao", "N"),
        F("TempoRampaProva", "A5"),
        F("FC", "I"),
        F("UltimoEstagio", "S"),
        F("Registro", "L"),
        shown("VO2Obtido"),
        shown("Potencia"),
        shown("VE"),
        shown("CalTot"),
        shown("CalCarb"),
        shown("CalGord"),
        shown("PercGord"),
        F("PontoMarcado", "I"),
        F("SuporteDasMaos", "L"),
    };
}

TTableDef VO2ResEstagios()
{
    return Table(QStringLiteral("VO2ResEstagios.db"), StageResultFields(false), {Key({"NumeroExame", "NumeroEstagio"})});
}

TTableDef ZonasTrein()
{
    // The key spans both bounds, so one exam cannot hold two zones with the same PercInf and
    // PercSup; ZonasPadrao keeps the same Tipo and bounds without an exam.
    return Table(QStringLiteral("ZonasTrein.db"),
                 {
                     F("NumeroExame", "I"),
                     F("PercInf", "I"),
                     F("PercSup", "I"),
                     F("Tipo", "A30"),
                     F("FCInf", "I"),
                     F("FCSup", "I"),
                 },
                 {Key({"NumeroExame", "PercInf", "PercSup"})});
}

// --- protocols, formulas, reference and settings ------------------------------------------

TTableDef Protocolos(const QString& name, bool readOnly)
{
    // One definition serves the user's table and its read-only default copy. The key combines
    // Nome, Numero and Ergometro, yet the unique NumeroProtocolo index allows each Numero only
    // once per table.
    return Table(name,
                 {
                     F("Nome", "A20").required(),
                     F("Numero", "I"),
                     F("Ergometro", "A10"),
                     F("Tipo", "A10"),
                     F("Tipo_Velocidade", "A7"),
                     F("FormulaVO2", "I"),
                 },
                 {Key({"Nome", "Numero", "Ergometro"}), CaseInsensitiveIndex("NumeroProtocolo", {"Numero"}, true)},
                 readOnly);
}

TTableDef Estagios(const QString& name, bool readOnly)
{
    // Stages are keyed by protocol number and stage number, and the non-unique ProtocoloNumero
    // index gathers one protocol's stages; speed and elevation keep two decimals while showing
    // one.
    return Table(name,
                 {
                     F("NumeroProtocolo", "I"),
                     F("NumeroEstagio", "I"),
                     F("Tempo", "A5").required().mask("00:00"),
                     F("Velocidade", "N").required().display("#0.0").edit("#.##").precision(2),
                     F("Elevacao", "N").required().display("#0.0").precision(2),
                     F("TempoRampaProva", "A5").required().mask("00:00"),
                 },
                 {Key({"NumeroProtocolo", "NumeroEstagio"}), CaseInsensitiveIndex("ProtocoloNumero", {"NumeroProtocolo"})},
                 readOnly);
}

TTableDef ProtocoloVisual()
{
    // Carries the same group names and deviation texts as PostKelvanu.DB, without photos, report
    // or flags, and has no key.
    QList<TFieldDef> fields{F("NumeroExame", "I")};
    AppendGroupNames(fields);
    AppendDeviationTexts(fields);
    return Table(QStringLiteral("ProtocoloVisual.db"), std::move(fields));
}

TTableDef FormulasG()
{
    // Nome is both the primary key and a separate case-insensitive index.
    return Table(QStringLiteral("FormulasG.DB"),
                 {
                     F("Nome", "A40"),
                     F("Tipo", "I"),
                     F("Expressao", "A240").label("Expressão"),
                     F("Sexo", "A10"),
                     F("Individuo", "A11").label("Indivíduo"),
                     F("IdadeMinima", "I").label("Idade Mínima"),
                     F("IdadeMaxima", "I").label("Idade Máxima"),
                 },
                 {Key({"Nome"}), CaseInsensitiveIndex("IndiceNome", {"Nome"})});
}

TTableDef VariaveisG()
{
    // Keyed on Codigo; IndiceNome, which is not unique, gives a second order by Nome.
    return Table(QStringLiteral("VariaveisG.DB"),
                 {
                     F("Codigo", "A10"),
                     F("Sequencia", "+").label("Seqüência"),
                     F("Nome", "A30"),
                     F("Imagem", "B"),
                     F("Tipo", "S"),
                 },
                 {Key({"Codigo"}), CaseInsensitiveIndex("IndiceNome", {"Nome"})});
}

TTableDef Articulacoes()
{
    // Ordem and OrdemAux are the position and scratch columns that the ordered-list operations
    // rewrite, and the non-unique IndiceOrdem is the index on Ordem the list is shown on; Tipo
    // accepts only 1 or 2.
    return Table(QStringLiteral("Articulacoes.DB"),
                 {
                     F("Codigo", "A10"),
                     F("Sequencia", "+"),
                     F("Nome", "A40"),
                     F("Ordem", "S"),
                     F("OrdemAux", "S"),
                     F("Tipo", "S").min(1).max(2),
                     F("Referencia", "A20"),
                     F("IntervaloMasc", "Y60"),
                     F("IntervaloFem", "Y60"),
                     F("Ativa", "L"),
                     F("Imagem", "B1"),
                 },
                 {Key({"Codigo"}), CaseInsensitiveIndex("IndiceOrdem", {"Ordem"})});
}

TTableDef NiveisClass()
{
    return Table(QStringLiteral("NiveisClass.db"), {F("Numero", "I"), F("Nome", "A20")}, {Key({"Numero"})});
}

TTableDef ConfiguraPerimetros()
{
    // Another ordered list: Nome is the key, and Ordem, OrdemAux and IndiceOrdemPerimetro play the
    // same roles as in Articulacoes.DB.
    return Table(QStringLiteral("ConfiguraPerimetros.DB"),
                 {F("Nome", "A30"), F("Ordem", "S"), F("OrdemAux", "S"), F("Codigo", "A10")},
                 {Key({"Nome"}), CaseInsensitiveIndex("IndiceOrdemPerimetro", {"Ordem"})});
}

TTableDef NomePerimetros()
{
    // Twenty text fields, Perimetro1 to Perimetro20, with no key.
    QList<TFieldDef> fields;
    for (int i = 1; i <= 20; ++i)
        fields.append(F(QStringLiteral("Perimetro%1").arg(i), QStringLiteral("A30")));
    return Table(QStringLiteral("NomePerimetros.db"), std::move(fields));
}

TTableDef Frases()
{
    return Table(QStringLiteral("frases.DB"),
                 {
                     F("Grupo", "A70"),
                     F("Mnemonico", "A70"),
                     F("SuperGrupo", "A10"),
                     F("Frase", "A240"),
                     F("Reservado", "B"),
                     F("Texto", "B"),
                 },
                 {Key({"Grupo", "Mnemonico"})});
}

TTableDef Sensores()
{
    const QString fmt = QStringLiteral("#0.00");
    // No index is declared, not even on ID; both factors show and edit two decimals.
    return Table(QStringLiteral("Sensores.DB"),
                 {
                     F("ID", "+"),
                     F("SENSOR", "A30"),
                     F("FATORCORECAO", "N").display(fmt).edit(fmt),
                     F("SENSORFLUXO", "N").display(fmt).edit(fmt),
                 });
}

TTableDef FitnesScore()
{
    // No index is declared; its component binds SCORE before CLASSIFICACAO, the reverse of the
    // physical order.
    return Table(QStringLiteral("FitnesScore.DB"),
                 {F("SEXO", "A1"), F("IDADE", "I"), F("CLASSIFICACAO", "I"), F("SCORE", "I")});
}

// The one-field lists of the anamnesis form, each keyed on its field.
TTableDef SingleFieldList(const QString& name, const QString& field, const QString& typeCode)
{
    // The single field is also the primary key, so each list holds a given value only once.
    return Table(name, {F(field, typeCode)}, {Key({field})});
}

QList<TTableDef> BuildTables()
{
    // KelvanoTables keeps this order, and FindIn returns the first match, so the earlier of two
    // entries with the same name would be found. Each TE and TEDef pair shares one definition and
    // differs only in file name and readOnly.
    return {
        Avaliados(),
        Avaliacoes(),
        NumProximoExame(),
        Responsaveis(),
        Usuario(),
        Composicoes(),
        PrescricaoComposicao(),
        Dados(),
        Perimetros(),
        Somatotipo(),
        Resistencia(),
        FlexibilidadeSA(),
        ExameFlexibilidade(),
        PostKelvanu(),
        AnamneseEx(),
        VO2Resultados(),
        VO2ResEstagios(),
        ZonasTrein(),
        Protocolos(QStringLiteral("ProtocolosTE.DB"), false),
        Estagios(QStringLiteral("EstagiosTE.DB"), false),
        Protocolos(QStringLiteral("ProtocolosTEDef.DB"), true),
        Estagios(QStringLiteral("EstagiosTEDef.DB"), true),
        ProtocoloVisual(),
        FormulasG(),
        VariaveisG(),
        Articulacoes(),
        NiveisClass(),
        ConfiguraPerimetros(),
        NomePerimetros(),
        Frases(),
        Sensores(),
        FitnesScore(),
        // Energy equivalents by respiratory quotient, looked up on RQ (installation rows).
        Table(QStringLiteral("CaloriasGal.DB"),
              {F("RQ", "N"), F("Cal_l", "N"), F("PorcentagemCHO", "N"), F("PorcentagemFAT", "N"), F("GramasCHO", "N"),
               F("GramasFAT", "N")},
              {Key({"RQ"})}),
        // The user's default training zones; empty until "Salvar Zonas como Padrão".
        Table(QStringLiteral("ZonasPadrao.db"), {F("Tipo", "A30"), F("PercInf", "I"), F("PercSup", "I")}),
        SingleFieldList(QStringLiteral("HistMedicoCadast.db"), QStringLiteral("Historico"), QStringLiteral("A100")),
        SingleFieldList(QStringLiteral("AtividadesAnamnese.db"), QStringLiteral("Atividade"), QStringLiteral("A40")),
        SingleFieldList(QStringLiteral("ObjetivosAnamnese.db"), QStringLiteral("Objetivo"), QStringLiteral("A40")),
        SingleFieldList(QStringLiteral("NotasAnamnese.db"), QStringLiteral("Nota"), QStringLiteral("A100")),
        SingleFieldList(QStringLiteral("AlimentacaoAnamnese.db"), QStringLiteral("Alimentacao"), QStringLiteral("A40")),
    };
}

QList<TTableDef> BuildWorkingTables()
{
    // Plain names without an extension; the stage copy shares the stored stage columns, and
    // FlexTmp has no key.
    return {
        Table(QStringLiteral("VO2ResEstagiosTmp"), StageResultFields(true), {Key({"NumeroExame", "NumeroEstagio"})}),
        Table(QStringLiteral("FlexTmp"), {F("Medida1", "I"), F("NivelClass1", "I"), F("Medida2", "I"), F("NivelClass2", "I")}),
    };
}

const TTableDef* FindIn(const QList<TTableDef>& tables, const QString& name)
{
    // The first pass compares the file name, ignoring case, so avaliados.db finds Avaliados.DB.
    for (const TTableDef& t : tables) {
        if (t.TableName.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    // A name with a dot is a file name that has already failed to match, so it never reaches the
    // SqlName pass; a plain name gets that second pass.
    if (name.contains(QLatin1Char('.')))
        return nullptr;
    for (const TTableDef& t : tables) {
        if (t.SqlName().compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QList<TComponentFields> BuildComponents()
{
    QList<TComponentFields> list;
    // A component whose field objects follow the table's physical order.
    auto physical = [&list](const QString& component, const QString& table) {
        // A table not found in the list keeps the given name and binds no fields.
        const TTableDef* t = FindIn(KelvanoTables(), table);
        list.append({component, t ? t->TableName : table, t ? FieldNames(t->Fields) : QStringList()});
    };
    auto declared = [&list](const QString& component, const QString& table, const QStringList& order) {
        // The order is taken as given and is not checked against the table's fields.
        list.append({component, table, order});
    };

    physical("pTableAvaliados", "Avaliados.DB");
    physical("pTableExames", "Avaliacoes.db");
    physical("pTableNumProximoExame", "NumProximoExame.db");
    // Responsaveis binds ID last, after Nome and MATRICULA, not in its physical order.
    declared("pTableResponsaveis", "Responsaveis.DB", {"Nome", "MATRICULA", "ID"});
    physical("pTableUsuario", "Usuario.DB");
    // All 23 fields appear once, but PesoOsseo, PesoResidual, PesoMuscular, PesoIdeal and
    // DiferencaDoPesoIdeal are bound after Laudo, while the physical order keeps them among the
    // other weights.
    declared("pTableComposicoes", "Composicoes.DB",
             {"NumeroExame", "Idade", "Altura", "IMC", "Individuo", "Fracionamento", "MetodoUsado", "PesoCorporal",
              "PesoGordo", "PesoMagro", "TotalDeAgua", "PercAguaPesoTotal", "PercAguaPesoMagro", "PercentualDeGordura",
              "FormulaComposicao", "FormulaPesoOsseo", "FormulaPesoResidual", "Laudo", "PesoOsseo", "PesoResidual",
              "PesoMuscular", "PesoIdeal", "DiferencaDoPesoIdeal"});
    physical("pTablePrescComp", "PrescricaoComposicao.db");
    // Codigo comes before Nome and Ativa before Media, the reverse of the physical order.
    declared("pTableDados", "Dados.db",
             {"NumeroExame", "Codigo", "Nome", "Medida1", "Medida2", "Medida3", "Ativa", "Media"});
    physical("pTablePerimetros", "perimetrosG.DB");
    declared("pTableSomatotipo", "Somatotipo.db",
             {"NumeroExame", "Ordem", "Nome", "Codigo", "Medida1", "Medida2", "Medida3", "Media"});
    // Somatotipo.db backs two components: one binds the measures, the other only the exam number
    // and Notas.
    declared("pTableSomatotipoNotas", "Somatotipo.db", {"NumeroExame", "Notas"});
    physical("pTableResistencia", "Resistencia.db");
    // Reservado is reserved and has no field object.
    declared("pTableFlexSA", "FlexibilidadeSA.DB", {"NumeroExame", "AlcanceMax"});
    physical("pTableExameFlex", "ExameFlexibilidade.db");
    physical("pTableVisual", "PostKelvanu.DB");
    {
        QStringList order{"NumeroExame",     "Objetivo",        "AtividadeAtual",
                          "SituacaoFumante", "CigarrosDia",     "TempoFuma",
                          "TempoFumaMeses",  "TempoParouFumar", "TempoParouFumarMeses",
                          "AtividadeRecomendada"};
        const TTableDef* t = FindIn(KelvanoTables(), "AnamneseEx.db");
        const QStringList all = t ? FieldNames(t->Fields) : QStringList();
        // The tail runs from TempoAtivAtual to ParQ7, sixteen names, so the component binds all 26
        // fields once; if TempoAtivAtual were not found, only the ten listed above would be bound.
        const qsizetype from = all.indexOf("TempoAtivAtual");
        if (from >= 0)
            order += all.mid(from);
        declared("pTableAnamneseEx", "AnamneseEx.db", order);
    }
    physical("pTableVO2Resultados", "VO2Resultados.db");
    physical("pTableVO2ResEstagios", "VO2ResEstagios.db");
    physical("pTableZonasTrein", "ZonasTrein.db");
    physical("pTableProtocolosVO2", "ProtocolosTE.DB");
    physical("pTableEstagiosVO2", "EstagiosTE.DB");
    physical("pTableProtocolosVO2Default", "ProtocolosTEDef.DB");
    physical("pTableEstagiosVO2Default", "EstagiosTEDef.DB");
    physical("pTableProtocoloVisual", "ProtocoloVisual.db");
    physical("pTableFormulas", "FormulasG.DB");
    physical("pTableVariaveis", "VariaveisG.DB");
    physical("pTableArticulacoes", "Articulacoes.DB");
    physical("pTableNiveisClass", "NiveisClass.db");
    physical("pTableConfigPerimetros", "ConfiguraPerimetros.DB");
    physical("pTableNomePerimetros", "NomePerimetros.db");
    physical("pTableFrases", "frases.DB");
    physical("pTableSensores", "Sensores.DB");
    declared("pTableFitnessScore", "FitnesScore.DB", {"SEXO", "IDADE", "SCORE", "CLASSIFICACAO"});
    physical("pTableHistMedicoCadast", "HistMedicoCadast.db");
    // The anamnesis lists declare no field objects; the anamnesis form opens them itself.
    declared("pTableAtividadesAn", "AtividadesAnamnese.db", {});
    declared("pTableObjetivosAn", "ObjetivosAnamnese.db", {});
    declared("pTableNotasAn", "NotasAnamnese.db", {});
    declared("pTableAlimentacaoAn", "AlimentacaoAnamnese.db", {});
    return list;
}

} // namespace

const QList<TTableDef>& KelvanoTables()
{
    // Built once, on the first call, and never changed afterward, so references and pointers into
    // it stay valid.
    static const QList<TTableDef> tables = BuildTables();
    return tables;
}

const QList<TTableDef>& KelvanoWorkingTables()
{
    static const QList<TTableDef> tables = BuildWorkingTables();
    return tables;
}

const TTableDef* KelvanoTable(const QString& tableName)
{
    // An empty name finds nothing; otherwise the main tables are searched before the working
    // tables, so a main table is found first when both hold a name.
    if (tableName.isEmpty())
        return nullptr;
    if (const TTableDef* t = FindIn(KelvanoTables(), tableName))
        return t;
    return FindIn(KelvanoWorkingTables(), tableName);
}

const QList<TComponentFields>& KelvanoComponentFields()
{
    // Built on the first call; BuildComponents consults KelvanoTables, which is built first if
    // needed.
    static const QList<TComponentFields> components = BuildComponents();
    return components;
}

const TComponentFields* KelvanoComponent(const QString& component)
{
    // A linear search that ignores case and returns the first component with the name, or null
    // when there is none.
    for (const TComponentFields& c : KelvanoComponentFields()) {
        if (c.Component.compare(component, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}
