#pragma once
// The body composition of the open evaluation as the report reads it: the composition and
// target rows and the person's evaluations, read from the data module's tables without moving
// them, and the charts' model filled from them as the composition form fills its own.
#include "CalculoComposicao.h"
#include "GraficosComposicao.h"
#include "LinhasDeComposicao.h"

namespace Composicao {

// The open evaluation's charts: its composition in the chart type given, the evolution over the
// person's evaluations up to it (its live values in place of the stored ones), the projection.
TGraficosComposicao GraficosDaAvaliacao(int TipoGrafico);

} // namespace Composicao
