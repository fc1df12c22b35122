#pragma once

// The ridden cube's own body motion: plain ground moves with ledge climbs and
// landing bounces, or the sticky cube crawling over whatever face it holds.

namespace tevak2 {

class EntityManager;
struct Entity;

void stepRiddenToskoPhysics(EntityManager& mobs, Entity& mount, float dt);

} // namespace tevak2
