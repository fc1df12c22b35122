#pragma once

// The field notes on creatures: which kinds have an entry in which dimension,
// how one stands towards the player and what to do about it. The HUD shows
// the card of the creature under the cross-hair.

#include <cstdint>
#include <string>

namespace tevak2 {

struct Entity;
enum class EntityType : uint8_t;
enum class DimId : uint8_t;

enum class ThreatDisposition : uint8_t { Passive = 0, Neutral = 1, Ally = 2, Hostile = 3, Boss = 4 };

struct ThreatGuideEntry {
    const char* behavior = "";
    const char* response = "";
    const char* value = nullptr; // shown as is; null: built from the creature's drops
};

bool threatGuideAvailable(EntityType, DimId);
ThreatGuideEntry threatGuideEntry(EntityType);
// (entity, dimension, night, the player wears the space helmet)
ThreatDisposition threatDisposition(const Entity&, DimId, bool, bool);
const char* threatDispositionLabel(ThreatDisposition);
std::string threatValueLine(EntityType, const ThreatGuideEntry&);

} // namespace tevak2
