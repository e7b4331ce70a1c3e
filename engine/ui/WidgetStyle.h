#pragma once
// The colours of the widget shorthands (engine/ui/Factory.h). A canvas carries one; the
// shorthands paint what they build under it with its colours. These defaults are a plain grey
// and blue look; a game passes its own when it makes its canvases.
#include "engine/core/Color.h"

namespace engine::ui {

struct WidgetStyle {
  Color panel{0.97f, 0.97f, 0.97f, 1};     // panel faces
  Color panelRim{0.45f, 0.47f, 0.50f, 1};  // switch track rims
  Color ink{0.13f, 0.14f, 0.16f, 1};       // label text
  // Button faces (a top-to-bottom gradient) and rims; also a slider's fill and knob rim.
  Color button{0.30f, 0.56f, 0.92f, 1};
  Color buttonBottom{0.20f, 0.42f, 0.78f, 1};
  Color buttonRim{0.12f, 0.27f, 0.55f, 1};
  // A switch that is on (gradient and rim), and the fill of a bar.
  Color accent{0.33f, 0.72f, 0.40f, 1};
  Color accentBottom{0.22f, 0.56f, 0.30f, 1};
  Color accentRim{0.14f, 0.40f, 0.20f, 1};
  Color track{0.82f, 0.83f, 0.85f, 1};  // switch and slider tracks
  Color barTrack{0, 0, 0, 0.45f};       // behind a bar's fill
  Color barRim{1, 1, 1, 0.85f};
};

}  // namespace engine::ui
