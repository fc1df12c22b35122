#pragma once

// A live mob as the level file's mob record, and the record's fields given back
// to a freshly spawned entity: the one copy the world save, the level restore
// and a pocket's state file share. Main thread only.

#include "level/LevelData.h"

#include <cstdint>

namespace tevak2 {

class EntityManager;
struct Entity;

LevelData::SavedMob savedMobRecord(const Entity& e, int dim);
// Everything but type and position, which the spawn set; health is capped at
// the kind's maximum.
void restoreSavedMobFields(EntityManager& em, Entity& e, const LevelData::SavedMob& m);
// Kinds that may come back still on a lead.
bool keepsLeadOnRestore(uint8_t type);

} // namespace tevak2
