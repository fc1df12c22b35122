#pragma once

// The game's reactions to what a dimension's systems report: sounds and dust of
// blocks mobs break, place and hit, explosions and fuses, hits and curses on the
// local player, chat lines of disasters, edit replication and the rescheduling of
// fluid and fire around changed cells, all told through the world's events.
// Installed once per wiring of a dimension; every hook runs on the main thread
// and skips what the game does not have.

#include "world/SoundId.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tevak2 {

class Dimension;
class Inventory;
struct EffectClocks;
struct GameRules;
struct Player;
struct WorldEvents;
struct WorldSession;

namespace net {
struct RemotePlayer;
}

using BlockBreakHandler = std::function<void(Dimension&, const glm::ivec3&, BlockId, uint8_t state, bool drop)>;

// The game objects the hooks reach; any of them may be missing.
struct DimHookGame {
    const GameRules* rules = nullptr;
    Player* player = nullptr;
    Inventory* inventory = nullptr;
    WorldEvents* events = nullptr; // sounds, dust and chat lines
    std::function<void(const glm::ivec3&, BlockId, uint8_t state)> replicate; // to the network
    std::function<void(EntityManager*, uint32_t id, const ItemStack&)> openPouch;
    std::function<bool(const EntityManager::DebrisImpact&)> debrisCheck;
    BlockBreakHandler breakHandler; // world systems' destroyed blocks
    std::function<double()> clock; // for rescheduling; 0 when empty
    EffectClocks* effects = nullptr; // the thunder timers the boots raise
    // The boss's car, which the vehicles drive: one step in the dimension, and its seat.
    std::function<bool(Entity&, const EntityManager::ZuvovozCarInput&, const Dimension&, float dt)> driveBossCar;
    std::function<glm::vec3(const Entity&)> bossCarSeat;
};

void setupDimCallbacks(Dimension& d, const DimHookGame& game);

// The world's hook targets for a dimension of that id: its rules, player and
// events, the edits recorded for it and the debris check of the host. The
// client adds what it has (the break handler, the pouch, the effect clocks).
DimHookGame worldHookGame(WorldSession& w, DimId id);
// The village standing a villager of the dimension changes; told while the
// player is in it.
void installReputationHook(WorldSession& w, DimId id);

// The rules the hooks apply

// The volume of an explosion's bang: 0.75 + 0.12 power, within 0.75..1.5.
float boomVolume(float power);

// The remote player (in dimension dim, in list order) whose body the debris box
// overlaps strictly; -1 for none. Only the overworld and Revav Ari count.
int debrisVictim(const EntityManager::DebrisImpact& impact, const std::vector<net::RemotePlayer>& players, DimId dim);

// The village standing line: "[VILLAGE] Standing +3  /  Friendly".
std::string villageStandingLine(int change, int32_t reputation);

// Dust of a broken block by its sound material; grey outside the table.
glm::vec3 dustColour(SfxMaterial material);

// The chunk in the middle of a batch of edits' chunk range (integer halves).
ChunkPos middleChunkOf(const std::vector<glm::ivec3>& cells);

// The player's side of a hit before it lands, by the hit rules.
struct HitTaker {
    GameMode mode = GameMode::Survival;
    float invulnTime = 0.0f;
    Difficulty difficulty = Difficulty::Normal;
    bool blocking = false;
    int32_t armorPoints = 0;
    int32_t defenseBonus = 0;   // the Defense stat's points
    int32_t resistance = -1;    // the first resistance effect's level, -1 none
};
// The damage a hit of amount deals (negative amounts skip blocking, armour and
// resistance); 0 when the player takes no damage.
float hitDamage(const HitTaker& taker, float amount);

// The sound of a mob event and its volume; a death adds the death sound after
// the hurt one. False: the event is silent.
struct MobSoundPlay {
    SoundId first = SoundId::MobHurt;
    float firstVolume = 0.0f;
    bool second = false;
    SoundId then = SoundId::MobDeath;
    float thenVolume = 0.0f;
};
bool mobSoundFor(MobSound sound, EntityType type, MobSoundPlay& out);

// Chat lines of the disasters (kind 0 hurricane, 1 tsunami, other earthquake).
std::string cataclysmWarningLine(int kind, float value);
std::string cataclysmCountdownLine(int kind, float seconds);

// The curse an element brings (0-9); false above 9.
bool curseOfElement(uint8_t element, EffectType& curse);

} // namespace tevak2
