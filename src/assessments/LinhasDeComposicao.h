#pragma once
// The composition and target rows as the calculation takes them, read in place (the table's
// cursor does not move): one reading for the composition form and the report.
#include "CalculoComposicao.h"

class TDataSet;

namespace Composicao {

// The values of a composition row (the current row of the table); empty when it has none.
TComposicao ComposicaoDaLinha(const TDataSet* Tabela);
// The target row of the projection; empty when it has none.
TAlvo AlvoDaLinha(const TDataSet* Tabela);

} // namespace Composicao
