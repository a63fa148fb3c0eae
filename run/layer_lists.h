// The layers the CAD side passed, as the main window shows them:
// dtm.axc (exclusion-area layers), dtm.arr (the limit) and dtm.lob
// (break-line layers, or the selected-curves marker). Each list file has a
// quantity on line 1 and one layer name per following line; all are optional.
#pragma once

namespace dtm {

class Program;

// ListBox2 and Label18 from dtm.axc; sets ExclusionLayerCount.
void ShowExclusionLayers(Program& program);
// Label19 from dtm.arr ("Com Limite" when it has more than 3 lines); sets LimitPresent.
void ShowLimitState(Program& program);
// ListBox1 and Label17 from dtm.lob; LayerCount adds the two counts above,
// held within 32 bits.
void ShowBreakLineLayers(Program& program);

// The marker dtm.lob carries instead of layers when the CAD side passed
// existing curves for simplification.
inline constexpr const char* kSelectedCurvesMarker = "CURVAS SELECIONADAS >";
inline constexpr const char* kNoLayer = "Nenhum layer a processar.";

} // namespace dtm
