// No-op bodies of the debug suite until the feature screens land.

#include "ui/DebugSuite.h"

namespace tevak2 {

void DebugSuite::update(const Input&, double, bool) {}

const char* entityDebugName(EntityType)
{
    return "ENTITY";
}

} // namespace tevak2
