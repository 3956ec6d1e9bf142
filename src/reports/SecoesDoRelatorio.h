#pragma once
// The report's sections, each a function of the print centre's job. A section reads the open
// evaluation's rows (through the data module) and the modules' calculation units, fills the
// template's panels and places them through the page engine of pFrmRelatorio; it stops at any
// progress step where the user cancelled.
class TpFrmCentralDeImpressao;

// Anamnesis, PAR-Q and the evaluation's comments.
void ImprimeAnamnese(TpFrmCentralDeImpressao* Centro);
void ImprimeParQ(TpFrmCentralDeImpressao* Centro);
void ImprimeLaudo(TpFrmCentralDeImpressao* Centro);

// Perimetry with its chart, and the evolution of each circumference.
void ImprimePerimetria(TpFrmCentralDeImpressao* Centro);
void ImprimeEvolucaoPerimetria(TpFrmCentralDeImpressao* Centro);

// Resistance and sit-and-reach with their norm tables, joint angles and the joints' intervals.
void ImprimeResultadoResistencia(TpFrmCentralDeImpressao* Centro);
void ImprimeFlexSA(TpFrmCentralDeImpressao* Centro);
void ImprimeFlexAngulos(TpFrmCentralDeImpressao* Centro);
void ImprimeIntervClass(TpFrmCentralDeImpressao* Centro);

// Somatotype with its chart, postural defects with the photos.
void ImprimeSomatotipo(TpFrmCentralDeImpressao* Centro);
void ImprimePostural(TpFrmCentralDeImpressao* Centro);

// Body composition: result, parameters, evolution, projection, and the Vitalete card.
void ImprimeResultadoComposicao(TpFrmCentralDeImpressao* Centro);
void ImprimeParametros(TpFrmCentralDeImpressao* Centro);
void ImprimeEvolucao(TpFrmCentralDeImpressao* Centro);
void ImprimeProjecaoComp(TpFrmCentralDeImpressao* Centro);
void ImprimeCarteira(TpFrmCentralDeImpressao* Centro);

// The exercise test: results with the training zones (argument 1) or the periodization summary
// (argument 2), the stage table, the stage graphs.
void ImprimeResultadosVO2(TpFrmCentralDeImpressao* Centro, int Argumento);
void ImprimeResultadosVO2(TpFrmCentralDeImpressao* Centro);
void ImprimePeriodizacao(TpFrmCentralDeImpressao* Centro);
void ImprimeRegistrosVO2(TpFrmCentralDeImpressao* Centro);
void ImprimeGraficosVO2(TpFrmCentralDeImpressao* Centro);
