#pragma once
// The composition and target rows as the calculation takes them, and the evaluations the
// evolution shows, read in place (the cursors do not move): one reading for the composition form
// and the report.
#include "CalculoComposicao.h"
#include "GraficosComposicao.h"

class TDataSet;

namespace Composicao {

// The values of a composition row (the current row of the table); empty when it has none.
TComposicao ComposicaoDaLinha(const TDataSet* Tabela);
// The target row of the projection; empty when it has none.
TAlvo AlvoDaLinha(const TDataSet* Tabela);

// The open evaluation as the evolution shows it: the weights of its composition row c (the
// current row of Composicoes, live) and the date of the current exam; empty without a
// composition row.
TAvaliacaoDaEvolucao AvaliacaoAberta(const TComposicao& c, const TDataSet* Composicoes, const TDataSet* Exames);
// The person's evaluations of the open evolution query, in its order.
QList<TAvaliacaoDaEvolucao> AvaliacoesDaConsulta(const TDataSet* Consulta);

} // namespace Composicao
