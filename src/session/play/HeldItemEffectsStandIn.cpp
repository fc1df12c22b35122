// The held-item effects' no-op bodies until they land.

#include "session/play/HeldItemEffects.h"

namespace tevak2 {

void applyItemUseEffects(Session&) {}

} // namespace tevak2
