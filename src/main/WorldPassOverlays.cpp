#include "main/WorldPass.h"

namespace tevak2 {

// The block outline, debug overlays and portal surfaces. Declared with no effect
// until they land: nothing is drawn here yet.
void drawWorldPassOverlays(WorldPassContext& ctx, WorldPassFrame& f) {}

} // namespace tevak2
