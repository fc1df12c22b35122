#pragma once

// The entities of one dimension: their store in spawn order, creation, the
// shared random stream, and the per-entity machinery that the mob brains
// call (terrain probes, steering, path following, idle life, pack orders,
// body physics, riding, breeding, cages and mob labour). Reports to the game
// only through the hooks below, each skipped while empty. One per dimension,
// owned by it; everything runs on the main thread, inside the world's read
// scope while the frame update runs.

#include "block/BlockId.h"
#include "entity/BloodPools.h"
#include "entity/Entity.h"
#include "entity/NeighborBrain.h"
#include "entity/Pathfinder.h"
#include "util/AABB.h"
#include "world/ChunkPos.h"
#include "world/dynamics/Fluid.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tevak2 {

class Inventory;
class World;
class WorldGen;
struct Player;
struct TornadoState;
struct IdleFlavor;
struct CataclysmForce;
enum class Biome : uint8_t;
enum class DimId : uint8_t;
namespace Physics {
struct MoveContext;
}

enum class MobSound : uint8_t {
    Hurt = 0,
    Death = 1,
    Ambient = 2,
    FuseHiss = 3,
    Shot = 4,
    Bounce = 5,
    Blip = 6,
};

enum class IdleAct : uint8_t {
    Rest = 0,
    Amble = 1,
    Graze = 2,
    Look = 3,
    Play = 4,
    Interrupted = 5,
};

enum class AnimalFeedOutcome : uint8_t {
    None = 0,
    AdultReady = 1,
    BabyGrew = 2,
    Busy = 3,
    SpecialReward = 5,
};

class EntityManager {
public:
    // A connected player around whom mobs live this step.
    struct ActivityAnchor {
        glm::vec3 pos{0.0f};
        uint32_t playerId = 0; // 0 the local player
        uint32_t gameMode = 0;
        float health = 20.0f;
        uint16_t heldItem = ITEM_NONE;
        glm::vec3 vel{0.0f};           // as the host reckons it from the moves it took
        uint16_t headItem = ITEM_NONE; // worn, as far as the host's count of the pack holds it
    };

    struct DebrisImpact {
        glm::vec3 boxMin{0.0f};
        glm::vec3 boxMax{0.0f};
        float damage = 0.0f;
        glm::vec3 source{0.0f};
    };

    // A player in play whom idle mobs may watch.
    struct IdleWatcher {
        glm::vec3 pos{0.0f};
        float speed = 0.0f; // horizontal, blocks per second
        uint32_t playerId = 0;
    };

    // Loot owed to a remote player for a kill; item kExperienceOnly credits
    // experience only. Each kill gives one such entry, naming the kind it killed;
    // an orb the remote player took is experience naming no kind.
    struct CreditedLoot {
        static constexpr int32_t kExperienceOnly = -1;
        int32_t player = 0;
        int32_t item = kExperienceOnly;
        int32_t count = 0;
        int32_t experience = 0;
        EntityType killed = EntityType::COUNT; // COUNT: an item of the loot, not the kill
    };

    struct RemotePickup {
        uint32_t player = 0;
        ItemStack stack;
    };

    // The seed starts the random stream; a dimension passes its world seed XOR 0x00E17717.
    EntityManager(World& world, uint32_t seed, DimId dim);
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // Hooks into the game, installed when the dimension is set up.
    std::function<void(const ChunkPos&)> onChunkEdited;
    std::function<void(float damage, const glm::vec3& source)> onPlayerHurt;
    std::function<void(float damage, const glm::vec3& source)> onPlayerHitUnblockable;
    std::function<void(uint8_t effect, const glm::vec3& source)> onProjectileEffect;
    std::function<void(uint8_t playerId, float damage, const glm::vec3& source, uint8_t kind)> onRemotePlayerHit;
    // What a remote player carries by the host's count of its pack, and the
    // host's word to that player's game when a creature takes some of it or
    // has a line for it; without them a creature knows only its held item.
    std::function<std::vector<ItemStack>(uint8_t playerId)> remotePack;
    std::function<void(uint8_t playerId, ItemId item, int count)> onRemoteTaken;
    std::function<void(uint8_t playerId, const std::string& line)> onRemoteChatLine;
    // Kinds of a remote hit: below 10 the elemental curse of that element; these
    // the remote player's game applies as well; 255 a plain blow.
    static constexpr uint8_t kRemoteHitSetsAlight = 10;
    // Not a blow: the player soaked in the host's blood long enough for the rabbit curse.
    static constexpr uint8_t kRemoteHitRabbitCurse = 11;
    // Not a blow: the boss holds the player at the source point for kGrabHoldSeconds.
    static constexpr uint8_t kRemoteHitGrabHold = 12;
    // Not a blow: the boss lets go and throws the player; the source is the velocity.
    static constexpr uint8_t kRemoteHitGrabFling = 13;
    static constexpr float kGrabHoldSeconds = 0.85f;
    static constexpr uint8_t kRemoteHitPlain = 255;
    std::function<FluidPush(const glm::vec3& pos, const glm::vec3& size)> fluidPush;
    std::function<void(MobSound, EntityType, const glm::vec3&)> onMobSound;
    std::function<void()> onPickupSound;
    std::function<void(const glm::ivec3& cell, BlockId, float progress)> onMobBlockCrack;
    std::function<bool(const DebrisImpact&)> onDebrisImpact;
    std::function<void(const glm::ivec3& cell, BlockId old)> onMobBrokeBlock;
    std::function<void(const glm::ivec3& cell, BlockId placed)> onMobPlacedBlock;
    std::function<void(const glm::vec3& centre)> onExplosion;
    std::function<void(const std::string& line)> onChatLine;
    // The line through onChatLine, when it is set.
    void say(const std::string& line) const;
    std::function<void(EntityType, const glm::vec3& pos, int killer)> onMobKilled;
    std::function<void(int delta, const std::string& reason)> onReputationChange;
    std::function<void(uint8_t element, const glm::vec3& pos)> onElementalCurse;
    std::function<void(const glm::vec3& pos, int particles)> onAffectionParticles;
    std::function<void(uint32_t netId, const ItemStack& pouch)> onOpenPouch; // the first carried stack
    std::function<bool(const glm::ivec3& cell)> onIgniteTnt; // true: the game handles the cell
    // What the odd-card boss asks of its pursuit car this step.
    struct ZuvovozCarInput {
        float steer = 0.0f; // -1 .. 1
        bool forward = false;
        bool reverse = false; // brakes, then backs up
        bool handbrake = false;
        bool boost = false;
    };
    // The side modes' car physics on the boss's car fields (pos, yaw, carSpeed,
    // carSteer, carState, carCondition, carGear); true when the car crashed.
    // Unset: the car stands.
    std::function<bool(Entity& boss, const ZuvovozCarInput& input, float dt)> zuvovozDriveCar;
    // Where the driver's seat of the boss's car is, at the car's own scale; unset: no seat muzzle.
    std::function<glm::vec3(const Entity& boss)> zuvovozCarSeat;
    std::function<void(const glm::ivec3& cell, BlockId old, uint8_t oldState)> onBlockBlasted;
    std::function<void(uint8_t playerId, float damage, const glm::vec3& pos)> onLeafBacklash;
    // The gel under a prop's feet (0 propulsion .. 4 lubricant, 5 none); none while empty.
    std::function<int(const glm::vec3& feet, float halfWidth, float height)> gelContact;

    // State the frame update keeps and the behaviour code reads; plain members.
    uint32_t rngState;
    uint32_t nextNetId = 1;
    uint32_t nextFamilyId = 1;
    uint8_t difficulty = 2;       // the player's, copied every update
    bool isNight = false;         // the night test of the current update
    int32_t pathBudget = 4;       // path searches left in the current update
    std::vector<IdleWatcher> idleWatchers;

    // The store
    const std::vector<Entity>& entities() const { return entities_; }
    std::vector<Entity>& mutableEntities() { return entities_; }
    // Entities made while the update walks the list; they join it at its end.
    const std::vector<Entity>& pending() const { return pending_; }
    std::vector<Entity>& mutablePending() { return pending_; }
    size_t count() const { return entities_.size(); }
    const BloodPools& bloodPools() const { return bloodPools_; }
    BloodPools& mutableBloodPools() { return bloodPools_; }
    World& world() const { return world_; }
    DimId dim() const { return dim_; }
    uint32_t seed() const { return seed_; }
    const WorldGen* worldGen() const { return gen_; }
    // Stores the generator (may be null); the gravity scale follows a Jorv pocket's genome.
    float setWorldGen(const WorldGen* gen);
    float gravityScale() const { return gravityScale_; }
    // The gravity scale times the dimension's own factor: the fall rate multiplier.
    float fallFactor() const;

    // The next xorshift step of the stream, stored and returned.
    uint32_t rng();
    // The next step as a uniform value in [0, 1].
    float uniform();

    // A fresh record of the kind at the feet position; nothing is stored.
    Entity makeMob(EntityType type, const glm::vec3& pos);
    // Stores a new entity with the next netId; into the pending list while the
    // update walks the list. Valid until the list grows.
    Entity& spawn(EntityType type, const glm::vec3& pos);
    // Stores a record in the pending list, even outside the update; it joins
    // the list at the next flush. Valid until the pending list grows.
    Entity& queue(Entity&& e);
    // The offspring of two animals (either parent may be null); not stored.
    Entity makeBaby(EntityType type, const glm::vec3& pos, const Entity* parentA, const Entity* parentB);
    // Where two parents' baby appears: between them, a little scattered and raised.
    glm::vec3 birthPoint(const Entity& parentA, const Entity& parentB);
    void applySlimeSize(Entity& e) const;
    // Body box from the kind, the body-size trait and youth; never raises health.
    void applyPassiveAge(Entity& e) const;
    // The index of the live entity with that netId; -1 for 0 or none.
    int indexOfNetId(uint32_t netId) const;
    // The entity with that netId, live or dead, in the list or pending; null for none.
    Entity* entityByNetId(uint32_t netId);
    void despawnInHorizontalBounds(float minX, float maxX, float minZ, float maxZ);
    std::vector<CreditedLoot> drainCreditedLoot();
    std::vector<RemotePickup> drainRemotePickups();
    // Appends the pending list to the live list, giving a netId to records that have none.
    void flushPending();

    // Dropped item stacks; they join the list at the next flush.
    void spawnDrop(const glm::vec3& pos, uint16_t item, int count);
    void spawnDrop(const glm::vec3& pos, uint16_t item, int count, const glm::vec3& vel);
    void spawnDrop(const glm::vec3& pos, const ItemStack& stack, const glm::vec3& vel);

    // Kind rules
    static bool canStepJump(EntityType type);
    static bool canExistInDimension(EntityType type, DimId dim);
    static float initialProjectileCooldown(EntityType type);

    // Spawn tables and spawn rules (rolls reduce to non-negative remainders)
    static EntityType surfacePassiveSpawnForRoll(int roll, int sub);
    static EntityType surfacePassiveSpawnForBiome(Biome biome, int roll, int sub);
    static EntityType ohioSpawnForRoll(bool allowTosko, bool allowToilet, int roll);
    static bool isOhioToskoSpawnCandidate(bool ohioBiome, BlockId ground, bool dark, bool hostilesAllowed);
    static bool isDarkSpawnSpot(uint8_t skyLight, uint8_t blockLight, bool night, bool hostilesAllowed);
    static EntityType infernoHostileSpawnForRoll(int roll);
    static EntityType revavAriSpawnForRoll(bool wastes, int roll);
    static EntityType jadeSpawnForRoll(int roll);
    static EntityType poopSpawnForRoll(int roll);
    static bool isBuffaloSpawnCandidate(DimId dim, Biome biome, bool flag, int roll);
    static bool isBoilerBotSpawnCandidate(DimId dim, Biome biome, bool flag, int roll);
    static bool isRetroPhoneSpawnCandidate(DimId dim, int roll);
    static bool isOrielSpawnCandidate(DimId dim, int roll);
    static bool isRedcapSecondmanRiderSpawn(DimId dim, Biome biome, bool allowed, int roll);
    static void tagSpawnerMob(Entity& e, const glm::ivec3& cell);
    static bool isSpawnerMobFor(const Entity& e, const glm::ivec3& cell);
    static bool canSummonSleepyStar(DimId dim, BlockId block, uint16_t item);
    static bool canSummonHomeroomRaid(DimId dim, BlockId block, uint16_t item);
    static bool shouldDropMobItem(EntityType type, uint16_t item, DimId dim);
    // A ToskoCube with a Secondman riding it; returns the rider.
    Entity& spawnSecondmanToskoRider(const glm::vec3& pos);

    // Genetics, breeding and cages
    static float traitMultiplier(uint8_t value);
    static AnimalTraits wildAnimalTraits(EntityType type, DimId dim, Biome biome, uint32_t seed);
    static AnimalTraits inheritAnimalTraits(const AnimalTraits& a, const AnimalTraits& b, uint32_t seed);
    static uint16_t breedingFood(EntityType type);
    static float ephedraDamage(EntityType type);
    static int ephedrineProduction(const Entity& e);
    static int meatDropCount(const Entity& e, int base, uint32_t rand);
    void restoreFamilyLineage(Entity& e, uint32_t familyId, uint32_t parentA, uint32_t parentB, uint8_t generation,
                              bool grandparent);
    void restoreAnimalTraits(Entity& e, const AnimalTraits& traits, uint8_t originDimension, uint8_t originBiome,
                             float manureTimer);
    void promoteParentsToGrandparents(const Entity& child);
    AnimalFeedOutcome feedAnimal(int index);
    bool applySteroid(int index);
    bool captureAnimal(int index, CagedAnimalData& out);
    // The released animal, or null when the record holds none or no livestock.
    Entity* releaseAnimal(const CagedAnimalData& data, const glm::vec3& pos);
    // The box a released animal needs: its kind's box grown by the size trait, half for a
    // baby; zero for a record of no known kind.
    static glm::vec3 cagedAnimalSize(const CagedAnimalData& data);

    // Riding
    void syncRider(Entity& mount, Player& rider, float dt) const;
    void dismount(Entity& mount, Player& rider) const;
    void stepRiddenTosko(Entity& mount, Player& rider, float dt);
    // The ridden cube's own body motion: plain ground moves with ledge climbs and
    // landing bounces, or the sticky cube crawling over whatever face it holds.
    void stepRiddenToskoPhysics(Entity& mount, float dt);
    // Lifts a ridden cube onto the best ledge ahead along wish (horizontal).
    bool tryRiddenToskoClimb(Entity& mount, const glm::vec3& wish, float dt);

    // Villages and mob block rules
    bool villageCenterNear(const glm::vec3& pos, glm::vec3& center) const;
    void refreshVillagerHome(Entity& e) const;
    int villagerPopulationNear(const glm::vec3& center, float radius) const;
    static bool canMobMineBlock(BlockId id);
    static bool canMobBuildWith(BlockId id);
    static bool canMobPlaceBlock(BlockId id);
    static bool isTreeLog(BlockId id);
    static bool isTreeLeaf(BlockId id);

    // Ground probes and steering (directions are horizontal)
    bool hasLineOfSight(const glm::vec3& from, const glm::vec3& to) const;
    bool groundStepClear(const Entity& e, const glm::vec3& dir) const;
    bool groundStepUpClear(const Entity& e, const glm::vec3& dir) const;
    bool groundDropClear(const Entity& e, const glm::vec3& dir) const;
    bool groundLineClear(const Entity& e, const glm::vec3& target) const;
    bool tryStepLift(Entity& e, const glm::vec3& dir) const;
    // A wish velocity along dir that steps up, drops or side-steps instead of
    // walking into a wall, off a cliff or into lava. Does not move the entity.
    glm::vec3 smartGroundWish(Entity& e, const glm::vec3& dir, float speed) const;
    bool footingSafe(const Entity& e, const glm::vec3& dir, int maxDrop, bool liquidUnsafe) const;
    static int navMaxDrop(const Entity& e);
    // Turns yaw toward target at the rate; returns the angle still to turn.
    static float yawTurnToward(float& yaw, float targetYaw, float rateDegPerSec, float dt);
    // Up to ten random columns within 16 blocks of around; false when none had footing.
    bool teleport(Entity& e, const glm::vec3& around);
    // The world's blocks with the lent portal holes; what every body move scans.
    Physics::MoveContext moveContext() const;
    glm::vec3 findStickySurface(const Entity& e, const glm::vec3& preferredUp) const;
    bool stickySurfaceContact(const Entity& e, const glm::vec3& normal, float distance) const;

    // Body physics
    void stepPhysics(Entity& e, Player& player, float dt);

    // The first solid cell a segment enters: the cell, the free cell before
    // it, the point just short of it and the fraction of the segment walked.
    struct PathHit {
        bool hit = false;
        glm::ivec3 cell{0};
        glm::ivec3 before{0};
        glm::vec3 point{0.0f};
        float fraction = 1.0f;
    };
    PathHit firstSolidAlong(const glm::vec3& from, const glm::vec3& to) const;
    // The tilt of a rolling ball's box by its roll angle.
    static glm::quat ballOrientation(const Entity& e);

    // Locomotion and path following
    glm::vec3 pathFollowWish(Entity& e, const glm::vec3& goal, float speed, float dt, float spread);
    void governLocomotion(Entity& e, float dt);
    Pathfinder::AgentProfile agentProfileFor(const Entity& e) const;

    // Idle life
    static const IdleFlavor& idleFlavor(EntityType type);
    glm::vec3 wanderWish(Entity& e, float speed, float dt, float activity, float idleMin, float idleMax);
    void chooseIdleAct(Entity& e, float activity, float idleMin, float idleMax, bool afterStroll);
    bool pickWanderGoal(Entity& e, float minDist, float maxDist, glm::vec3& out, const glm::vec3* preferredDir,
                        float spread);
    bool beginStroll(Entity& e, float minDist, float maxDist, float speedFactor, const glm::vec3* preferredDir,
                     float spread);
    bool noticeIdleWatcher(Entity& e, float dt);

    // Pack tactics
    void alertAllies(const Entity& alerter, const glm::vec3& alarmPos);
    bool findBlastlingTarget(const Entity& blastling, const Player& player, bool considerPlayer, glm::vec3& outPos,
                             float& outDist) const;
    bool isPlayerSheltered(const Player& player) const;
    bool findStandableNear(const glm::vec3& point, int baseY, glm::vec3& out) const;
    bool findBlastlingSiegePoint(const Entity& from, const Player& player, glm::vec3& out) const;
    glm::vec3 packIdleWish(Entity& e, float speed, float dt);
    void commandZombiesToward(const Entity& commander, const glm::vec3& target, bool dig);
    void commandSpidersToward(const Entity& commander, const glm::vec3& target, bool urgent);
    bool tryCoordinateBlastlingSiege(Entity& skeleton, Player& player, float distToPlayer, bool requireShelter);
    bool holdZombieForBlastlingSiege(Entity& zombie, const Player& player, glm::vec3& outLook) const;
    void tryCoordinateSpiderPit(Entity& skeleton, Player& player, float distToPlayer, bool urgent);

    // Mob inventories and labour
    static bool addMobItem(Entity& e, uint16_t item, int n);
    static int countMobItem(const Entity& e, uint16_t item);
    static void removeMobItem(Entity& e, uint16_t item, int n);
    static void autoEquipBestToolForBlock(Entity& e, BlockId block);
    static void tryMobCrafting(Entity& e, bool atStation);
    static bool mobNeedsCraftStation(const Entity& e);
    bool tickMobLooting(Entity& e, float dt);
    bool tickMobCraftStation(Entity& e, const Player& player, float dt);
    bool isStandingTree(const glm::ivec3& p) const;
    bool findCraftStationNear(const glm::vec3& pos, float radius, glm::ivec3& out) const;
    bool tryMobBreakBlock(const glm::ivec3& cell, bool dropItem);
    bool tryMobPlaceBlock(Entity& mob, const Player& player, const glm::ivec3& cell, BlockId block);

    // Experience orbs, flying blocks and lit explosives. Orbs and flying
    // blocks join the list at the next flush; a primed charge is stored at once.
    void spawnXp(const glm::vec3& pos, int amount);
    int tornadoDebrisCount() const;
    void spawnTornadoDebris(const glm::vec3& pos, BlockId block, const glm::vec3& vel);
    uint32_t spawnPrimedTnt(const glm::vec3& pos, BlockId block, float fuseSeconds);
    void spawnBlastEjecta(const glm::vec3& pos, BlockId block, const glm::vec3& vel);
    void spawnThrownBlock(const glm::vec3& pos, const glm::vec3& vel, BlockId block, uint8_t ownerPlayer);

    // Shots and summoned allies; shots join the list at the next flush
    // A mob's shot names its shooter, whom it never strikes.
    Entity& spawnArrow(const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer, uint8_t variant, float power,
                       bool leafBacklash, uint32_t shooterNetId = 0);
    void spawnPebble(const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer, float power, bool leafBacklash);
    void spawnTwilightShard(const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer, float power);
    // False, and nothing made, for a variant that is no Ultra shot.
    bool spawnUltraProjectile(uint8_t variant, const glm::vec3& pos, const glm::vec3& vel, float power,
                              uint8_t ownerPlayer);
    void setUltraRocketsFrozen(bool frozen);
    void spawnMintVolley(const glm::vec3& origin, const glm::vec3& aim, uint8_t ownerPlayer, float power);
    void spawnLunarVolley(const glm::vec3& origin, const glm::vec3& aim, uint8_t ownerPlayer, float power);
    void spawnFireball(const glm::vec3& pos, const glm::vec3& vel, uint8_t variant, uint32_t sourceNetId,
                       bool leafBacklash);
    // The spirit's netId; 0 when nothing was summoned.
    uint32_t summonSpiritGuardian(EntityType type, const glm::vec3& pos, uint32_t targetNetId, uint8_t ownerPlayer);
    uint32_t summonSpiritWolf(const glm::vec3& pos, uint32_t targetNetId, uint8_t ownerPlayer);
    int summonSpiritTrinity(const glm::vec3& pos, uint32_t targetNetId, uint8_t ownerPlayer);
    int commandHologramCats(uint32_t targetNetId, uint8_t ownerPlayer);
    // True when the petting shook loose a hairball.
    bool petHologramCat(uint32_t netId);

    // Missiles meeting bodies; drops and orbs
    // The brain's step for arrows, shots, fireballs, drops and orbs.
    void stepLooseThing(Entity& e, Player& player, float dt);
    // The first creature that counts which the missile's box meets along this
    // frame's flight (short of any wall), by list order on ties; -1 for none.
    // With none and players counting, playerHit tells whether it meets the
    // player first and guest which remote anchor it meets first (-1 for none).
    int firstStruckAlong(const Entity& missile, float dt, const std::function<bool(const Entity&)>& counts,
                         const Player* player, bool& playerHit, int* guest = nullptr) const;
    // A missile's blow on the remote player of anchor i, through that player's game.
    void hitGuest(size_t anchor, float damage, const glm::vec3& source, uint8_t kind);
    // The living player whose eyes are nearest an orb: anchor 0 the local
    // player, a higher one a remote player's (-1 nobody), with its eye point
    // and the chest point the orb drifts to.
    struct OrbTaker {
        int anchor = -1;
        glm::vec3 eye{0.0f};
        glm::vec3 chest{0.0f};
    };
    OrbTaker nearestOrbTaker(const Entity& orb, const Player& player) const;

    // Bodies pushing bodies
    void resolvePlayerMobCollisions(Player& player, float dt);
    // A joined game's player against its copy of the host's entities; moves only the player.
    void resolvePlayerSnapshotCollisions(Player& player, const std::vector<Entity>& snapshot, float dt) const;
    // Balls against balls, then balls against mobs, which they may hurt.
    void resolveBallCollisions(float dt);

    // Damage, death and blasts
    // Every blow to an entity; an index outside the list does nothing.
    // creditedPlayer: a remote player's slot, or 0 or less for the local game.
    void damageEntity(int index, float amount, const glm::vec3& knockDir, bool sweep, int creditedPlayer);
    int mobArmorPoints(const Entity& e) const;
    void applyProjectileLeafBacklash(Entity& missile, float damageDealt);
    void killMob(int index, int creditedPlayer);
    // Carves a ball of blocks; hurts nobody.
    void explode(const glm::vec3& centre, float radius);
    void applyExplosionDamage(Player& player, const Entity* source, const glm::vec3& centre, float radius, float power,
                              bool hurtPlayer);
    // The players a brain's blast reaches besides the one it thinks for (struck):
    // each remote one in a mode mobs attack through its own game, and the local
    // one while the brain stands in for a remote one. The same fall-off as above.
    void hurtOtherPlayersInBlast(const Player& struck, const glm::vec3& centre, float radius, float power);
    void blast(Player& player, const glm::vec3& centre, float radius, float damage, float push, bool implode);
    void blastWave(Player& player, const glm::vec3& centre, float radius, float damageScale, float push, bool implode,
                   float exposureScale);

    // The frame update
    // One simulation step of every entity of the dimension around the local
    // (or substitute) player and the connected players' anchors.
    void update(Player& player, Inventory& inventory, float dt, double time, bool night, bool playerTargetable,
                bool raining, const std::vector<ActivityAnchor>& anchors, float dayTime);
    // The brain of one entity for one step: leaves its wish, facing, timers
    // and aggression in the record, and may act on the player at once.
    void stepAI(Entity& e, Player& player, Inventory& inventory, float dt, double time, bool night,
                bool playerTargetable, float dayTime);
    // What the brain works out once per call and hands to the behaviours.
    struct BrainFrame {
        glm::vec3 toPlayer{0.0f};
        float flatDist = 0.0f;     // horizontal distance to the player
        glm::vec3 flatDir{0.0f};   // horizontal unit direction to the player; zero when on top
        glm::vec3 eyePoint{0.0f};  // the player's eye
        bool sees = false;
        glm::vec3 toAim{0.0f};     // from the mob's muzzle to the player's eye
        bool night = false;
        double time = 0.0;
        float timeOfDay = 0.0f;
    };
    // How a mob idles: fliers and swimmers drift, walkers wander.
    struct IdleParams {
        float resetBase, resetSpan, moveChance, driftSpeed; // drift
        float walkFactor, activity, idleMin, idleMax;       // wander
    };
    static bool isFlierOrSwimmer(EntityType type);
    // Fliers' and swimmers' idle decisions: a new heading or a pause when the timer runs out.
    void driftWish(Entity& e, float dt, float resetBase, float resetSpan, float moveChance, float speed);
    void idleLikeKind(Entity& e, float dt, const IdleParams& p);

    // Grabbing, carrying and throwing
    // A held mob keeps still and plans nothing; the by-id forms find the first
    // live entity with the id and change it only while it is held.
    bool grabMob(int index);
    void carryMob(int index, const glm::vec3& pos, float yaw);
    void releaseMob(int index, const glm::vec3& vel);
    bool carryMobByNetId(uint32_t netId, const glm::vec3& pos, float yaw);
    bool releaseMobByNetId(uint32_t netId, const glm::vec3& vel);

    // Right-clicking an entity
    // What a right click with the selected hotbar stack does; false when the
    // click was not used, so the game may use the button otherwise.
    bool interactEntity(int index, Player& player, Inventory& inv);
    // False for id 0, no live entity with the id, or one that is no retro phone.
    bool answerRetroPhone(uint32_t netId);

    // Animals
    // An animal's walking speed: the kind's, scaled by its speed trait when it has genetics.
    static float animalSpeed(const Entity& e);

    // Mob actions, villages and special kinds
    // True when the mob's work decided this frame.
    bool tickMobActions(Entity& e, Player& player, float dt, bool playerTargetable);
    // The underwater village: a guard's frame (quarry, swim to range, two-round
    // bursts, rally) and Winter's stroll near home, who calls the guards when hurt.
    void stepBoymoder(Entity& b, const Player& player, float dt, bool playerTargetable);
    void stepWinter(Entity& w, const Player& player, float dt);
    // Horizontal on land; kept below the surface and off the floor in water. Not normalised again.
    glm::vec3 swimToward(const Entity& m, const glm::vec3& goal, float speed) const;
    // Every live guard within the radius (inclusive) turns angry with 20 s of alert at least.
    void rallyBoymoders(const glm::vec3& pos, float radius);
    // One dislocator shot as blood globs into the pending list; owner 0 and shooter 0 for none.
    void fireDislocator(const glm::vec3& origin, const glm::vec3& aim, uint8_t owner, uint32_t shooter,
                        float damageScale, float spread, uint32_t seed);
    void spawnBloodGlob(const glm::vec3& pos, const glm::vec3& vel, uint8_t owner, uint32_t shooter, float damage);
    // A neighbour mob's climbing or burrowing after the player; true when it used the frame.
    bool tickNeighborConstruction(Entity& e, Player& player, float distToPlayer, bool hunting);
    // The odd-card boss's first phase, one frame: mirror the player, re-decide the
    // tactic when its time is up and act on it; true, the boss was handled.
    bool tickZuvovozPhaseOne(Entity& boss, Player& player, float dt, bool playerTargetable, bool sees);
    // Nine pellets at the player's led eye point; the shells are not used up.
    void fireZuvovozShotgun(Entity& boss, const Player& player);
    // One step of the boss's pursuit car through the zuvovozDriveCar hook.
    void stepZuvovozCar(Entity& boss, const Player& player, float dt);
    // A village pet's frame: held at home when lost, else beside the nearest Winter or home.
    void stepVillagePet(Entity& pet, float dt);

    // Recurring acts of the per-kind brains
    // A blow at the player within reach when the kind hits, the cooldown is over
    // and the line to the player's chest is clear; true when it landed.
    bool strike(Entity& e, const Player& player, float reach);
    // The player may be targeted and carries food in the hotbar, storage or offhand.
    static bool playerCarriesFood(const Inventory& inventory, bool playerTargetable);
    // Keeps the food stack with the largest count; a later stack wins only when strictly larger.
    static void keepLargestFood(const ItemStack*& kept, const ItemStack& stack);
    // n angry allies around the summoner, hunting the target, into the pending list.
    void summonMinions(const Entity& summoner, EntityType kind, int n, const glm::vec3& target);
    // An animal's idle wandering at its walking pace.
    void passiveWander(Entity& e, float dt);
    // A charge's blow on its quarry: the player when quarryIndex is negative, else that entity.
    void quarryHit(const Entity& mob, const glm::vec3& soundAt, int quarryIndex, float damage, bool withSound);
    // n fireballs fanned evenly around the mob at the given speed.
    void fireballRing(const Entity& e, int n, float speed);
    // Three allies of a kind around a boss, into the pending list.
    void callBossMinions(const Entity& boss, EntityType kind);

    // The players of the last update: the local player first, then the distinct remote anchors.
    const std::vector<ActivityAnchor>& anchors() const { return anchors_; }
    // The jelly bodies of soft balls live in the soft-body layer above; the
    // game installs these. Empty: soft balls keep still and meet as hard boxes.
    struct SoftBallHooks {
        // A whole frame of a live ball's lattice, writing pos, vel, size and squash back.
        std::function<void(Entity& ball, float dt, float gravity)> step;
        // Two soft balls close enough to touch: push the lattices apart and bounce them.
        std::function<void(Entity& a, Entity& b)> meet;
        // A hard contact moved the ball and shook it: the lattice follows.
        std::function<void(const Entity& ball, const glm::vec3& move, const glm::vec3& kick)> nudge;
        std::function<void(uint32_t netId)> release;
    };
    SoftBallHooks softBalls;
    // The jiggle of the soft-body settings, which scales how hard contacts shake a lattice.
    float softBallJiggle = 0.7f;
    // The cells behind the openings of this world, lent by the frame around the
    // update of the current dimension so bodies pass them as the player does.
    const std::vector<AABB>* portalHoles = nullptr;

    // The game rule for mob spawning; null counts as on.
    const bool* mobSpawningRule = nullptr;
    // The winter quest's view of a boymoder village: its route is in place, and
    // the quest is open there (no quest, stage 0, or this village below stage 4).
    // Empty: not ready, open.
    std::function<bool(const glm::ivec3& village)> winterQuestReady;
    std::function<bool(const glm::ivec3& village)> winterQuestOpenAt;

    // Weather forces: every body, pending ones too, is carried
    void applyTornadoWind(const TornadoState& tornado, float dt);
    void applyCataclysmForce(const CataclysmForce& force, float dt);

    // Companions travelling with a player
    // Moves the player's mount, leashed animals and tamed cubes near origin
    // into destination around arrival; (old netId, new netId) per entity moved,
    // in list order. Empty for the same manager.
    std::vector<std::pair<uint32_t, uint32_t>> transferCompanionsTo(EntityManager& destination,
                                                                    const glm::vec3& origin,
                                                                    const glm::vec3& arrival,
                                                                    uint8_t ownerPlayer = 0, uint32_t rideNetId = 0);

    // The neighbour model (overworld only)
    NeighborBrain neighborBrain;
    glm::vec3 lastPlayerPos{0.0f}; // written each update
    bool lastPlayerKnown = false;
    // The point a hunting neighbour mob heads for this frame.
    glm::vec3 neighborChaseTarget(Entity& e, const Player& player, bool sees, float distance,
                                  const glm::vec3& fallback, float dt);
    bool neighborHolding(const Entity& e) const;
    bool neighborFlankPoint(const Entity& e, const Player& player, glm::vec3& out) const;

    // Spawning
    // The most anchors that scale spawn pacing and the budget.
    static constexpr uint64_t kAnchorScaleCap = 4;
    static double spawnAttemptInterval(bool nightmare, uint64_t anchors);
    static uint64_t mobBudget(bool nightmare, uint64_t anchors);
    static EntityType spawnerMobForDimension(DimId dim, bool cold, uint32_t hash);
    // Moves the player record to the next anchor in turn; nothing with no anchors.
    void pickAnchor(Player& player, uint64_t& cursor) const;
    // True when a school was attempted, even if no fish fit.
    bool trySpawnFishSchool(int x, int z, int groundY, const Player& player);
    void observeNeighborPlayer(const Player& player, const Inventory& inventory, float dt);
    void ensureVillageResidents(Player& player, double time);
    void ensureBoymoderVillage(Player& player, double time);
    void trySpawn(Player& player, double time, bool night);
    // A player waking at a point: no hostile creature (bosses and tamed ones
    // aside) stays within radius of it, and until the given time no natural spawn
    // comes for a player within kWakeQuietReach of it.
    static constexpr float kWakeQuietReach = 64.0f;
    void quietAroundWaking(const glm::vec3& at, float radius, double until);
    void tickSpawners(Player& player, double time);

private:
    Entity& store(Entity&& e);
    // Hooks, each skipped while empty.
    void pickupSound() const;
    void loveBurst(const glm::vec3& at, int particles) const;
    // Rules of a right click: 1 used, 0 not used, -1 no rule matched.
    bool takeBackBall(Entity& e, Inventory& inv);
    int interactTrade(int index, Player& player, Inventory& inv, const ItemStack& held);
    bool pickpocket(Entity& villager, const Player& player, Inventory& inv);
    int interactOwnership(int index, Player& player, Inventory& inv, const ItemStack& held);
    int interactDonkey(Entity& e, Player& player, Inventory& inv, const ItemStack& held);
    void mountEntity(Entity& e, Player& player) const;
    int interactAnimal(int index, Player& player, Inventory& inv, const ItemStack& held);
    int interactTameable(int index, Player& player, Inventory& inv, ItemId heldId);
    // One blow on one live mob, after the prop and shop rules.
    void hitVictim(Entity& e, float amount, const glm::vec3& dir);
    void dropLoot(const glm::vec3& at, uint16_t item, int count, int creditedPlayer);
    void dropKindLoot(const Entity& e, const glm::vec3& at, int creditedPlayer, bool& tableDrops);
    void dropTableLoot(const Entity& e, const glm::vec3& at, int creditedPlayer);
    void stepWalker(Entity& e, const FluidPush& fluid, bool launched, float g, float dt);
    void stepOwnMotion(Entity& e, Player& player, float dt);
    Entity& queueShot(EntityType type, const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer, float power);
    void spawnVolley(const glm::vec3& origin, const glm::vec3& aim, uint8_t ownerPlayer, float power, bool lunar);
    static bool deflects(Entity& missile, const Entity& struck);
    void strikeWithArrow(Entity& e, Player& player, float dt);
    void strikeWithProjectile(Entity& e, Player& player, float dt);
    void strikeWithFireball(Entity& e, Player& player, float dt);
    void stepMissile(Entity& e, Player& player, float g, float dt);
    void stepBloodGlob(Entity& e, float g, float dt);
    bool stepUltraShot(Entity& e, Player& player, float g, float dt);
    void stepHomingVolley(Entity& e, float dt);
    void stepPhysicsBall(Entity& e, float g, float dt);
    void stepChamberProp(Entity& e, float g, float dt);
    void stepPrimedCharge(Entity& e, float g, float dt);
    // The cell's chunk is loaded and finished generating.
    bool chunkReady(const glm::ivec3& cell) const;
    bool companionSpotFree(const glm::vec3& p, const glm::vec3& size, bool needGround) const;
    bool findCompanionSpot(const glm::vec3& arrival, const glm::vec3& size, glm::vec3& out) const;
    // Steps of the mob action step.
    bool mineStep(Entity& m, float dt, bool hostile, bool hunting);
    bool moveSoil(Entity& m, const Player& player);
    bool placeBuildingBlock(Entity& m, const Player& player, bool hunting);
    bool digThrough(Entity& m, const glm::vec3& toPlayer, float reach, bool hunting);
    void searchForWork(Entity& m);
    bool walkToWork(Entity& m, float dt);
    // Steps of the brain frame; a true result ends the call.
    bool burnsInDaylight(Entity& e, bool night, float dt);
    void runBrainTimers(Entity& e, float dt);
    bool stepDelegatedKinds(Entity& e, Player& player, Inventory& inventory, const BrainFrame& f, float dt,
                            bool playerTargetable);
    void growUp(Entity& e, float dt);
    bool fleeFromPlayer(Entity& e, const BrainFrame& f, float dt);
    bool stepCalmHunter(Entity& e, float dt);
    bool stepPanic(Entity& e, float dt);
    bool lookForPlayer(Entity& e, const Player& player, const Inventory& inventory, const BrainFrame& f,
                       bool playerTargetable, bool night);
    void dispatchBehaviour(Entity& e, Player& player, Inventory& inventory, const BrainFrame& f, float dt,
                           bool playerTargetable);
    // Spawning: one judged column and the pacing state.
    struct SpawnColumn {
        int x, z, top, bottom, py;
        bool night, peaceful, nightmare;
        int ground = 0;
    };
    struct SpawnState {
        double lastSpawnAttempt = 0.0;
        double lastResidentCheck = -100.0;
        double lastSpawnerTick = 0.0;
        double lastBoymoderVillageCheck = -100.0;
        uint64_t spawnCursor = 0;
        uint64_t residentCursor = 0;
        uint64_t spawnerCursor = 0;
        uint64_t villageCursor = 0;
        std::unordered_set<uint64_t> garrisonedSepticVaults;
        std::unordered_set<uint64_t> garrisonedFortresses;
        std::unordered_set<uint64_t> populatedBoymoderVillages;
        bool scatlordPlaced = false;
        double quietUntil = -1.0; // a waking player's grace, around quietAt
        glm::vec3 quietAt{0.0f};
    };
    // The sewer's structures: the septic vault's tank and the one scatlord.
    void garrisonSewer(const Player& anchor);
    void garrisonFortress(const Player& anchor);
    // The sewer's own rules for one column; true when the call ends.
    bool spawnInPoop(const SpawnColumn& c);
    // The residents of the themed dimensions; 0 go on, 1 the call ends, 2 the attempt ends.
    int spawnByDimensionRules(const SpawnColumn& c, Biome biome, const Player& player);
    // The hostile rules of The Second and the Inferno; true when they applied.
    bool spawnSecondOrInfernoHostile(const SpawnColumn& c);
    // A mob raised into the air above the spot, or the fallback at the spot when that cell is solid.
    void spawnRaised(const SpawnColumn& c, EntityType type, EntityType fallback, float base, float span);
    bool livingWithin(EntityType type, const glm::vec3& at, float radius, bool horizontal) const;
    // The chunk holding the column is loaded (and generated, when asked).
    bool chunkLoadedAt(int x, int z, bool generated) const;
    static constexpr uint8_t kVillagePetKith47 = 64;
    // The highest cell with solid footing and two free cells above, scanning down.
    bool standingSpot(int x, int z, int top, int bottom, int& y) const;
    bool spawnInColumn(const SpawnColumn& c, const Player& player);
    bool spawnByGeneralRules(const SpawnColumn& c, Biome biome, const Player& player);
    static EntityType hostileForSpot(Biome biome, bool night, bool nightmare, uint32_t r);
    bool spawnPassive(const SpawnColumn& c, Biome biome, BlockId ground, uint8_t sky, const glm::vec3& spot);
    // Steps of the frame update.
    void rebuildAnchors(const Player& player, const std::vector<ActivityAnchor>& passed);
    void rebuildWatchers(const Player& player, float dt);
    void mergeDrops();
    void applyDimensionRules();
    void settleRiding(Player& player);
    void runWorldSteps(const Player& player, float dt, double time, bool night);
    void settlePassengers();
    void eraseDead();
    // The per-entity pass; each step returns false when the record is done for this update.
    struct StepContext;
    void stepEntity(int index, StepContext& ctx);
    bool stepEffects(int index, float dt);
    void stepDoughBounce(Entity& e, Player& player, bool playerTargetable);
    void stepManure(Entity& e, float dt);
    void stepBurning(Entity& e, float dt, bool raining);
    void stepBehaviour(Entity& e, StepContext& ctx);
    void stepBrainFor(Entity& e, StepContext& ctx);
    void stepLead(Entity& e, const StepContext& ctx);
    void stepThrownMob(int index, const glm::vec3& oldPos, const glm::vec3& oldVel, float dt);
    void stepDebrisImpact(int index, Player& player, const glm::vec3& oldPos, const glm::vec3& oldVel);
    void stepPickups(Entity& e, Player& player, Inventory& inventory);
    void stepDeathAndDespawn(Entity& e, Player& player, float dt);

    World& world_;
    const WorldGen* gen_ = nullptr;
    DimId dim_;
    uint32_t seed_;
    float gravityScale_ = 1.0f;
    bool updating_ = false; // spawn appends to the pending list while set
    std::vector<Entity> entities_;
    std::vector<Entity> pending_;
    std::vector<CreditedLoot> creditedLoot_;
    std::vector<RemotePickup> remotePickups_;
    BloodPools bloodPools_;
    std::vector<ActivityAnchor> anchors_;
    glm::vec3 localSize_{0.0f}; // the body size of the player of anchor 0
    // The local player while a brain thinks for a remote one, with the hook that
    // hurts it (the manager's own is turned on the remote player then).
    struct LocalBehindStandIn {
        const Player* player = nullptr;
        bool targetable = false;
        std::function<void(float damage, const glm::vec3& source)> hurt;
    } localBehindStandIn_;
    // How long the boss still holds each remote player: its stand-in is made
    // afresh every frame, the hold outlives it here.
    std::unordered_map<uint8_t, float> remoteGrabs_;
    SpawnState spawn_;
};

// The walrus's advice line for the talk count.
std::string walrusAdvice(const Inventory& inventory, uint32_t talkCount, bool tableNearby = false);
// A crafting table lies within 4 across and from 1 below to 2 above pos.
bool walrusTableNearby(const World& world, const glm::vec3& pos);

// Points a numeral's beam at target: the packed reach and rise in its colour, and its yaw.
void aimNumeralBeam(Entity& e, const glm::vec3& target);
// Where that packed beam ends: the inverse of aimNumeralBeam.
glm::vec3 numeralBeamEnd(const Entity& e);

// How open to the sky a body is, 0 .. 1; 0 where its chunk is not loaded.
float tornadoExposure(const World& world, const Entity& e);
// How readily wind carries a body: light ones more, heavy bosses less.
float tornadoMassResponse(const Entity& e);

// The share of a blow that armour of that many points takes away: 0 .. 0.9.
float armorReduction(int points);

// The mining speed factor of a tool tier; 1 outside 1..15.
float toolTierSpeed(uint8_t tier);

} // namespace tevak2
