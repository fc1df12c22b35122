#pragma once

// The field notes on creatures: which kinds have an entry in which dimension,
// how one stands towards the player and what to do about it. Declared with no
// effect until the field notes land: no kind has an entry.

#include <cstdint>
#include <string>

namespace tevak2 {

struct Entity;
enum class EntityType : uint8_t;
enum class DimId : uint8_t;

enum class ThreatDisposition : uint8_t { Passive = 0, Neutral = 1, Hostile = 2 };

struct ThreatGuideEntry {
    const char* behavior = "";
    const char* response = "";
};

bool threatGuideAvailable(EntityType, DimId);
ThreatGuideEntry threatGuideEntry(EntityType);
// (entity, dimension, night, provoked)
ThreatDisposition threatDisposition(const Entity&, DimId, bool, bool);
const char* threatDispositionLabel(ThreatDisposition);
std::string threatValueLine(EntityType, const ThreatGuideEntry&);

} // namespace tevak2
