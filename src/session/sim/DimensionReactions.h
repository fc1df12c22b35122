#pragma once

// The game's reactions to what a dimension's systems report: sounds and dust of
// blocks mobs break, place and hit, explosions and fuses, hits and curses on the
// local player, chat lines of disasters, edit replication and the rescheduling of
// fluid and fire around changed cells. Installed once per wiring of a dimension;
// every hook runs on the main thread and skips what the game does not have.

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

class AudioManager;
class Dimension;
class Inventory;
class InventoryScreen;
struct EffectClocks;
struct GameRules;
struct Player;
struct WorldEvents;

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
};

void setupDimCallbacks(Dimension& d, const DimHookGame& game);

// The session's objects as the hook targets of the dimension in a slot.
struct Session;
void installDimensionHooks(Session& s, DimId id);
// The session's hook targets for a dimension of that id (the edits recorded for
// it, the debris check of the host).
DimHookGame sessionHookGame(Session& s, DimId id);

// ---- The rules the hooks apply ----

// The volume of an explosion's bang: 0.75 + 0.12 power, within 0.75..1.5.
float boomVolume(float power);

// The pouch of a tamed creature shown in the inventory screen: whose it is and
// the one slot the screen edits.
struct PouchState {
    EntityManager* manager = nullptr;
    uint32_t entity = 0; // 0: no pouch open
    ItemStack slot;
};
struct PouchTargets {
    InventoryScreen* screen = nullptr;
    std::function<void(bool)> captureCursor;
    AudioManager* audio = nullptr;
};
// Writes an open pouch back into its creature, then opens the given one.
void openPouch(PouchState& pouch, const PouchTargets& to, EntityManager* manager, uint32_t entity,
               const ItemStack& stack);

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
