// The field notes' no-op bodies until they land.

#include "game/progression/ThreatGuide.h"

namespace tevak2 {

bool threatGuideAvailable(EntityType, DimId)
{
    return false;
}

ThreatGuideEntry threatGuideEntry(EntityType)
{
    return {};
}

ThreatDisposition threatDisposition(const Entity&, DimId, bool, bool)
{
    return ThreatDisposition::Passive;
}

const char* threatDispositionLabel(ThreatDisposition)
{
    return "";
}

std::string threatValueLine(EntityType, const ThreatGuideEntry&)
{
    return {};
}

} // namespace tevak2
