#include "entity/MobData.h"

#include <array>
#include <initializer_list>

namespace tevak2 {

// Each family's brain, defined in the family's own file.
void farmAnimalBrain(Entity& e, const MobBrainCall& call);
void fishBrain(Entity& e, const MobBrainCall& call);
void toskoCubeBrain(Entity& e, const MobBrainCall& call);
void slimeBrain(Entity& e, const MobBrainCall& call);
void neutralWandererBrain(Entity& e, const MobBrainCall& call);
void meleeHunterBrain(Entity& e, const MobBrainCall& call);
void secondmanBrain(Entity& e, const MobBrainCall& call);
void skeletonBrain(Entity& e, const MobBrainCall& call);
void blastlingBrain(Entity& e, const MobBrainCall& call);
void spiderBrain(Entity& e, const MobBrainCall& call);
void gurgleChargerBrain(Entity& e, const MobBrainCall& call);
void boilerBotBrain(Entity& e, const MobBrainCall& call);
void buffaloBrain(Entity& e, const MobBrainCall& call);
void fireballCasterBrain(Entity& e, const MobBrainCall& call);
void looseThingBrain(Entity& e, const MobBrainCall& call);
void villagerBrain(Entity& e, const MobBrainCall& call);
void zorvekBrain(Entity& e, const MobBrainCall& call);
void seaLifeBrain(Entity& e, const MobBrainCall& call);
void sewerBossBrain(Entity& e, const MobBrainCall& call);
void smallWildlifeBrain(Entity& e, const MobBrainCall& call);
void numeralBrain(Entity& e, const MobBrainCall& call);
void vezavaBrain(Entity& e, const MobBrainCall& call);
void vantoshBrain(Entity& e, const MobBrainCall& call);
void retroPhoneBrain(Entity& e, const MobBrainCall& call);
void orielBrain(Entity& e, const MobBrainCall& call);
void creatureGroupBrain(Entity& e, const MobBrainCall& call);
void hologramCatFrame(Entity& e, const MobBrainCall& call);
void dungeonMobFrame(Entity& e, const MobBrainCall& call);
void boymoderFrame(Entity& e, const MobBrainCall& call);
void winterFrame(Entity& e, const MobBrainCall& call);

namespace {

using K = EntityType;
using Drops = std::initializer_list<MobDef::Drop>;

constexpr size_t kRows = static_cast<size_t>(EntityType::COUNT);
constexpr uint16_t kNone = 0xFFFF;
// The Jade creatures' shared first drop.
constexpr MobDef::Drop kJadeDrop{581, 0, 1, 0.18f};

struct TableBuilder {
    std::array<MobDef, kRows> rows{};

    void row(K t, float health, float speed, float damage, uint8_t armour, bool flying, glm::vec3 size, uint32_t xp,
             Drops drops)
    {
        MobDef& d = rows[static_cast<size_t>(t)];
        d.maxHealth = health;
        d.moveSpeed = speed;
        d.attackDamage = damage;
        d.armorPoints = armour;
        d.flying = flying;
        d.size = size;
        d.xpDrop = xp;
        d.drops.assign(drops.begin(), drops.end());
    }

    // The Jade creatures: 3 damage, 4 experience, the shared drop and one more.
    void jade(K t, float health, float speed, glm::vec3 size, MobDef::Drop extra)
    {
        row(t, health, speed, 3.0f, 0, false, size, 4, {kJadeDrop});
        if (extra.id != kNone)
            rows[static_cast<size_t>(t)].drops.push_back(extra);
    }

    void voice(K t, SoundId hurt, SoundId ambient)
    {
        rows[static_cast<size_t>(t)].hurtSound = hurt;
        rows[static_cast<size_t>(t)].ambientSound = ambient;
    }

    // A kind that runs a frame of its own once the shared timers have run.
    void ownFrame(K t, MobBrain frame) { rows[static_cast<size_t>(t)].ownFrame = frame; }

    void family(K t, MobBrain brain, const IdleFlavor* idle = nullptr, std::array<int8_t, 6> traits = {})
    {
        MobDef& d = rows[static_cast<size_t>(t)];
        d.brain = brain;
        d.idle = idle;
        d.speciesTraits = traits;
    }
};

// The farm's idle flavours.
//                                      stroll graze look  stand cohes radius turn   quick  rests  own
constexpr IdleFlavor kCowFlavor     = {0.26f, 0.46f, 0.12f, 0.16f, 0.7f, 7.0f, 150.0f, false, true, true};
constexpr IdleFlavor kSheepFlavor   = {0.24f, 0.48f, 0.12f, 0.16f, 0.9f, 6.0f, 180.0f, false, true, true};
constexpr IdleFlavor kPigFlavor     = {0.36f, 0.34f, 0.14f, 0.16f, 0.5f, 7.0f, 200.0f, false, true, true};
constexpr IdleFlavor kChickenFlavor = {0.36f, 0.42f, 0.16f, 0.06f, 0.6f, 5.0f, 320.0f, true, true, true};
constexpr IdleFlavor kRabbitFlavor  = {0.38f, 0.26f, 0.26f, 0.1f, 0.3f, 6.0f, 360.0f, true, true, true};
constexpr IdleFlavor kDonkeyFlavor  = {0.28f, 0.4f, 0.14f, 0.18f, 0.5f, 8.0f, 150.0f, false, true, true};
constexpr IdleFlavor kFoxFlavor     = {0.5f, 0.0f, 0.32f, 0.18f, 0.2f, 9.0f, 300.0f, false, false, true};
constexpr IdleFlavor kLonerFlavor   = {0.5f, 0.0f, 0.3f, 0.2f, 0.0f, 0.0f, 260.0f, false, true, true};


constexpr bool Fly = true;
constexpr bool Walk = false;
constexpr MobDef::Drop kNoExtra{kNone, 0, 0, 0.0f};

std::array<MobDef, kRows> buildTable()
{
    TableBuilder b;
    // Row 25, the retired kind, keeps the defaults and is never returned.
    b.row(K::Cow, 10, 1.4f, 0, 0, Walk, {0.9f, 1.3f, 0.9f}, 1, {{488, 0, 2, 1}, {513, 1, 3, 1}, {711, 0, 1, 0.12f}});
    b.row(K::Pig, 10, 1.5f, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 1, {{514, 1, 3, 1}});
    b.row(K::Sheep, 8, 1.4f, 0, 0, Walk, {0.9f, 1.2f, 0.9f}, 1, {{57, 1, 1, 1}, {525, 1, 2, 1}});
    b.row(K::Chicken, 4, 1.6f, 0, 0, Walk, {0.4f, 0.7f, 0.4f}, 1, {{493, 0, 2, 1}});
    b.row(K::Fish, 3, 2.2f, 0, 0, Walk, {0.5f, 0.35f, 0.5f}, 1, {{512, 1, 1, 1}});
    b.row(K::Villager, 20, 1.4f, 0, 0, Walk, {0.6f, 1.95f, 0.6f}, 1, {{479, 0, 2, 0.5f}, {536, 1, 2, 1}});
    b.row(K::ToskoCube, 18, 2, 0, 0, Walk, {1.1f, 1.1f, 1.1f}, 3, {{491, 0, 2, 0.6f}, {56, 0, 1, 0.3f}});
    b.row(K::Gubby, 8, 2.4f, 0, 0, Walk, {0.55f, 0.75f, 0.55f}, 2, {{535, 5, 7, 1}});
    b.row(K::ArcticFox, 10, 2.8f, 0, 0, Walk, {0.55f, 0.75f, 0.75f}, 2, {{537, 0, 1, 1}});
    b.row(K::Kith09, 16, 2.65f, 0, 0, Walk, {0.58f, 1.35f, 0.7f}, 4, {{537, 0, 1, 0.65f}, {484, 0, 1, 0.25f}, {588, 1, 1, 1}});
    b.row(K::TallAlien, 24, 1.7f, 5, 0, Walk, {0.65f, 3.2f, 0.65f}, 4, {{538, 1, 3, 1}});
    b.row(K::Sipling, 12, 1.6f, 0, 0, Walk, {0.6f, 1.4f, 0.6f}, 3, {{478, 1, 2, 1}});
    b.row(K::Brewling, 12, 1.6f, 0, 0, Walk, {0.6f, 1.4f, 0.6f}, 3, {{536, 1, 2, 1}});
    b.row(K::Walrus, 16, 1.25f, 0, 0, Walk, {1, 0.85f, 1.45f}, 2, {{512, 1, 2, 0.8f}, {555, 1, 1, 0.035f}});
    b.row(K::Jorv, 22, 1.55f, 0, 0, Walk, {0.6f, 1.85f, 0.6f}, 5, {{536, 0, 2, 0.4f}, {538, 0, 1, 0.2f}});
    b.row(K::Dilby, 16, 1.65f, 0, 0, Walk, {0.55f, 1.55f, 0.55f}, 3, {{479, 0, 2, 0.5f}});
    b.row(K::Zombie, 20, 2.6f, 3, 2, Walk, {0.6f, 1.9f, 0.6f}, 5, {{489, 0, 2, 1}});
    b.row(K::IceZombie, 24, 2.35f, 4, 3, Walk, {0.6f, 1.95f, 0.6f}, 7, {{489, 0, 2, 0.8f}, {32, 1, 2, 0.55f}});
    b.row(K::Skeleton, 20, 2.2f, 0, 2, Walk, {0.6f, 1.9f, 0.6f}, 5, {{486, 0, 2, 1}, {511, 0, 1, 0.08f}});
    b.row(K::Blastling, 20, 2.5f, 0, 0, Walk, {0.6f, 1.7f, 0.6f}, 5, {{485, 0, 2, 1}});
    b.row(K::Spider, 16, 3, 2, 0, Walk, {1.2f, 0.8f, 1.2f}, 5, {{487, 0, 2, 1}, {490, 0, 1, 0.4f}});
    b.row(K::Slime, 16, 2, 2, 0, Walk, {0.9f, 0.9f, 0.9f}, 2, {{491, 0, 2, 1}});
    b.row(K::Secondman, 40, 3.4f, 5, 0, Walk, {0.6f, 2.8f, 0.6f}, 5, {{482, 1, 1, 1}});
    b.row(K::GurgleToilet, 18, 2.9f, 3, 0, Walk, {0.7f, 1.4f, 0.7f}, 5, {{486, 0, 1, 0.4f}});
    b.row(K::GurgleHalvorn, 18, 2.9f, 3, 0, Walk, {0.7f, 1.4f, 0.7f}, 5, {{486, 0, 1, 0.4f}});
    b.row(K::BoilerBot, 320, 1.9f, 2, 12, Walk, {0.95f, 1.45f, 0.95f}, 24, {{552, 1, 3, 0.9f}, {451, 0, 2, 0.35f}});
    b.row(K::Wailer, 10, 2.5f, 0, 0, Fly, {2, 2, 2}, 5, {{492, 0, 1, 0.6f}, {485, 0, 2, 1}});
    b.row(K::Emberkin, 20, 2, 0, 0, Fly, {0.6f, 1.8f, 0.6f}, 5, {{483, 0, 1, 1}});
    b.row(K::Arrow, 1, 0, 0, 0, Walk, {0.1f, 0.1f, 0.1f}, 0, {});
    b.row(K::Projectile, 1, 0, 0, 0, Walk, {0.2f, 0.2f, 0.2f}, 0, {});
    b.row(K::Fireball, 1, 0, 0, 0, Fly, {0.3f, 0.3f, 0.3f}, 0, {});
    b.row(K::PhysicsBall, 9999, 0, 0, 0, Walk, {0.8f, 0.8f, 0.8f}, 0, {});
    b.row(K::DroppedItem, 1, 0, 0, 0, Walk, {0.25f, 0.25f, 0.25f}, 0, {});
    b.row(K::XpOrb, 1, 0, 0, 0, Walk, {0.25f, 0.25f, 0.25f}, 0, {});
    b.row(K::Fenwick, 20, 1.55f, 0, 0, Walk, {0.55f, 1.65f, 0.55f}, 5, {{36, 1, 3, 1}});
    b.row(K::Tevak, 24, 1.65f, 0, 0, Walk, {0.55f, 1.7f, 0.55f}, 6, {{479, 1, 2, 0.7f}});
    b.row(K::SleepyStar, 220, 1.3f, 9, 0, Walk, {3.2f, 3.4f, 3}, 80, {{566, 1, 1, 1}, {572, 1, 1, 1}, {453, 1, 3, 1}, {536, 2, 5, 1}, {538, 1, 3, 0.8f}});
    b.row(K::VESPIR, 34, 2.75f, 6, 2, Walk, {0.62f, 1.82f, 0.62f}, 12, {{487, 1, 3, 0.75f}});
    b.jade(K::Kith39, 12, 2.5f, {0.55f, 0.7f, 0.65f}, kNoExtra);
    b.jade(K::Kith40, 16, 2.45f, {0.62f, 0.82f, 0.7f}, {484, 0, 1, 0.22f});
    b.jade(K::Kith41, 16, 2.35f, {0.62f, 0.8f, 0.78f}, {512, 1, 2, 0.3f});
    b.jade(K::Kith42, 16, 2.9f, {0.58f, 0.82f, 0.68f}, {454, 0, 2, 0.25f});
    b.jade(K::Kith43, 16, 2.55f, {0.58f, 0.8f, 0.68f}, {482, 0, 1, 0.1f});
    b.jade(K::Kith44, 18, 2.45f, {0.58f, 0.8f, 0.68f}, {449, 1, 2, 0.3f});
    b.jade(K::Kith45, 16, 2.4f, {0.58f, 0.8f, 0.68f}, {32, 1, 2, 0.35f});
    b.jade(K::Kith46, 16, 2.55f, {0.58f, 0.8f, 0.68f}, {522, 1, 3, 0.45f});
    b.jade(K::Kith47, 18, 2.5f, {0.58f, 0.8f, 0.68f}, {780, 3, 5, 1});
    b.jade(K::Kith48, 12, 2.9f, {0.45f, 0.62f, 0.45f}, {454, 1, 2, 0.35f});
    b.jade(K::Kith49, 10, 3, {0.45f, 0.55f, 0.48f}, {493, 1, 2, 0.45f});
    b.jade(K::Kith50, 10, 2.75f, {0.5f, 0.62f, 0.58f}, kNoExtra);
    b.jade(K::Kith51, 18, 2.65f, {0.55f, 1.2f, 0.55f}, {522, 1, 4, 0.5f});
    b.jade(K::Kith52, 28, 2.85f, {0.6f, 1.75f, 0.6f}, {536, 0, 2, 0.3f});
    b.jade(K::Kith53, 32, 2.75f, {0.62f, 1.55f, 0.62f}, {451, 0, 2, 0.35f});
    b.jade(K::Kith54, 20, 2.4f, {0.52f, 1.2f, 0.52f}, {455, 1, 3, 0.4f});
    b.jade(K::Kith55, 34, 3.2f, {0.62f, 1.55f, 0.62f}, {454, 2, 5, 0.55f});
    b.jade(K::Kith56, 10, 2.7f, {0.42f, 0.58f, 0.42f}, {454, 1, 2, 0.25f});
    b.jade(K::Kith57, 10, 2.7f, {0.42f, 0.58f, 0.42f}, {455, 1, 2, 0.25f});
    b.jade(K::Kith58, 22, 2.1f, {0.62f, 1.45f, 0.62f}, {522, 2, 5, 0.55f});
    b.jade(K::Kith59, 30, 2.7f, {1, 1.35f, 1}, {493, 2, 4, 0.45f});
    b.jade(K::Kith60, 34, 2.25f, {0.62f, 1.55f, 0.62f}, {582, 1, 2, 1});
    b.jade(K::Kith61, 14, 2.2f, {0.48f, 0.85f, 0.48f}, {478, 1, 2, 0.45f});
    b.jade(K::Kith62, 12, 2.1f, {0.5f, 0.62f, 0.56f}, {512, 1, 2, 0.3f});
    b.jade(K::Kith63, 12, 2.55f, {0.5f, 0.62f, 0.58f}, {484, 0, 1, 0.2f});
    b.jade(K::Kith64, 8, 2, {0.38f, 0.5f, 0.38f}, {36, 1, 4, 0.7f});
    b.jade(K::Kith65, 12, 2, {0.42f, 0.7f, 0.42f}, {36, 1, 3, 0.8f});
    b.jade(K::Kith66, 40, 2.8f, {0.48f, 0.7f, 0.48f}, {536, 1, 3, 0.75f});
    b.jade(K::Kith67, 12, 2.65f, {0.52f, 0.62f, 0.66f}, {536, 0, 1, 0.18f});
    b.jade(K::Kith68, 12, 2.75f, {0.48f, 0.62f, 0.56f}, kNoExtra);
    b.jade(K::Kith69, 22, 3, {0.62f, 0.86f, 0.86f}, {488, 0, 2, 0.4f});
    b.jade(K::Kith70, 32, 3, {0.62f, 1.7f, 0.62f}, {484, 1, 3, 0.45f});
    b.jade(K::Kith71, 10, 2.35f, {0.42f, 0.75f, 0.42f}, {522, 1, 2, 0.4f});
    b.jade(K::Kith72, 14, 1.85f, {0.52f, 0.68f, 0.52f}, {542, 0, 1, 0.1f});
    b.jade(K::Kith73, 18, 1.9f, {0.62f, 0.72f, 0.62f}, {487, 1, 2, 0.35f});
    b.row(K::FirehouseEmployee, 20, 1.2f, 0, 0, Walk, {0.6f, 1.9f, 0.6f}, 0, {});
    b.row(K::HostileFirehouseEmployee, 200, 2.25f, 16, 4, Walk, {0.72f, 2.05f, 0.72f}, 90, {{584, 1, 1, 1}, {973, 1, 1, 1}, {573, 2, 5, 1}});
    b.row(K::Therian, 16, 2.6f, 0, 0, Walk, {0.58f, 1.25f, 0.58f}, 3, {{587, 1, 1, 1}, {548, 1, 1, 0.0001f}});
    b.row(K::Wolfinia, 18, 2.35f, 0, 0, Walk, {0.6f, 1.7f, 0.6f}, 4, {{581, 0, 2, 0.35f}, {802, 1, 1, 0.75f}, {308, 1, 1, 0.001f}});
    b.row(K::Mint, 16, 2.55f, 0, 0, Walk, {0.55f, 1.55f, 0.55f}, 4, {{581, 0, 2, 0.35f}, {801, 1, 1, 0.75f}});
    b.row(K::Foxblade, 26, 2.45f, 0, 1, Walk, {0.6f, 1.72f, 0.6f}, 8, {{590, 1, 1, 0.75f}});
    b.row(K::Rolo, 30, 1.55f, 0, 0, Walk, {0.82f, 1.05f, 1.28f}, 6, {{589, 0, 1, 0.25f}});
    b.row(K::WeedGoblin, 12, 2.2f, 0, 0, Fly, {0.48f, 0.75f, 0.48f}, 3, {{589, 1, 1, 0.05f}});
    b.row(K::WeedCar, 80, 22, 32, 8, Walk, {2.4f, 1.1f, 4}, 0, {});
    b.row(K::Zorvek, 2800, 2.4f, 24, 10, Walk, {6.5f, 9, 6.5f}, 250, {{453, 3, 6, 1}, {536, 5, 10, 1}, {572, 1, 1, 1}});
    b.row(K::HomeroomRaider, 260, 2.35f, 9, 4, Walk, {0.7f, 1.95f, 0.7f}, 55, {{536, 1, 3, 0.75f}, {454, 2, 5, 0.8f}, {479, 1, 2, 0.35f}});
    b.row(K::Orange, 48, 3, 7, 0, Walk, {0.75f, 1, 0.75f}, 10, {{536, 0, 1, 0.4f}, {478, 1, 2, 0.6f}});
    b.row(K::MiniSleepyStar, 80, 1.8f, 6, 0, Walk, {1.3f, 1.4f, 1.2f}, 18, {{538, 0, 1, 0.5f}, {536, 1, 2, 0.7f}});
    b.row(K::NullMite, 10, 3.15f, 2, 0, Walk, {0.55f, 0.45f, 0.55f}, 3, {{678, 0, 1, 0.55f}, {681, 0, 1, 0.18f}});
    b.row(K::PearlWraith, 26, 2.85f, 5, 1, Fly, {0.7f, 1.65f, 0.7f}, 9, {{680, 0, 1, 0.42f}, {482, 0, 1, 0.35f}});
    b.row(K::GlassWatcher, 22, 2.25f, 4, 2, Walk, {0.72f, 1.55f, 0.72f}, 8, {{683, 0, 1, 0.3f}, {14, 1, 3, 0.65f}});
    b.row(K::LapisLibrarian, 30, 1.85f, 3, 2, Walk, {0.62f, 1.85f, 0.62f}, 10, {{682, 0, 1, 0.36f}, {455, 2, 6, 0.85f}});
    b.row(K::VoidCow, 18, 1.35f, 0, 0, Walk, {0.95f, 1.25f, 0.95f}, 4, {{687, 0, 1, 0.2f}, {488, 0, 2, 0.55f}});
    b.row(K::SecondSentinel, 48, 2.05f, 7, 4, Walk, {0.82f, 2.15f, 0.82f}, 16, {{684, 0, 1, 0.34f}, {679, 0, 2, 0.48f}});
    b.row(K::Scatling, 14, 2.85f, 3, 0, Walk, {0.72f, 0.62f, 0.88f}, 4, {{69, 1, 3, 0.82f}, {56, 0, 1, 0.18f}, {516, 1, 1, 0.01f}});
    b.row(K::CornbackScatling, 30, 2.55f, 5, 5, Walk, {1.05f, 0.82f, 1.25f}, 10, {{69, 2, 5, 1}, {56, 1, 3, 0.85f}});
    b.row(K::DungBubble, 20, 3.35f, 4, 1, Walk, {0.82f, 0.82f, 0.82f}, 7, {{69, 1, 3, 0.75f}, {491, 0, 2, 0.42f}});
    b.row(K::SterlingScatlord, 520, 2.65f, 12, 8, Walk, {3.4f, 3, 3.4f}, 120, {{691, 1, 1, 1}, {69, 8, 16, 1}, {56, 3, 7, 1}, {536, 2, 5, 0.8f}});
    b.row(K::Rabbit, 5, 2.75f, 0, 0, Walk, {0.46f, 0.62f, 0.58f}, 2, {{700, 1, 2, 1}});
    b.row(K::CornGuard, 36, 2.45f, 6, 5, Walk, {0.68f, 1.92f, 0.68f}, 12, {});
    b.row(K::Dungworm, 28, 3.15f, 0, 2, Walk, {0.95f, 0.72f, 2.25f}, 8, {{721, 0, 2, 0.45f}, {69, 1, 3, 0.72f}});
    b.row(K::SepticTank, 640, 1.75f, 14, 12, Walk, {4.4f, 3.6f, 4.4f}, 150, {{721, 8, 16, 1}, {720, 2, 5, 1}, {722, 1, 1, 0.35f}, {453, 2, 5, 0.7f}});
    b.row(K::ScatlingTrader, 24, 1.35f, 0, 0, Walk, {0.62f, 1.75f, 0.62f}, 3, {{536, 1, 2, 0.45f}, {56, 1, 4, 0.75f}});
    b.row(K::ScatlingRaft, 120, 4.2f, 0, 8, Walk, {2.2f, 0.48f, 3}, 0, {});
    b.row(K::StoolCrab, 12, 2.1f, 0, 3, Walk, {0.82f, 0.42f, 0.82f}, 4, {{721, 0, 2, 0.42f}, {725, 0, 1, 0.18f}});
    b.row(K::MethaneFirefly, 5, 2.8f, 0, 0, Fly, {0.34f, 0.34f, 0.34f}, 2, {{720, 0, 1, 0.06f}, {733, 0, 1, 0.3f}});
    b.row(K::PipeEel, 22, 3.4f, 5, 2, Walk, {0.46f, 0.42f, 2.1f}, 8, {{723, 1, 2, 1}, {730, 0, 2, 0.45f}});
    b.row(K::Clogling, 26, 2.75f, 5, 1, Walk, {0.72f, 0.86f, 0.72f}, 9, {{212, 0, 2, 0.58f}, {721, 0, 1, 0.34f}});
    b.row(K::Scavenger, 18, 2.6f, 0, 1, Walk, {0.58f, 1.1f, 0.58f}, 5, {{730, 1, 3, 0.85f}, {729, 0, 1, 0.22f}});
    b.row(K::DungwormQueen, 360, 1.05f, 0, 10, Walk, {3.2f, 2, 6.2f}, 70, {{731, 1, 1, 1}, {721, 6, 14, 1}, {218, 1, 3, 0.7f}});
    b.row(K::GreatClog, 1800, 0.72f, 18, 14, Walk, {7.2f, 7.8f, 7.2f}, 260, {{735, 1, 1, 1}, {731, 1, 2, 1}, {729, 8, 16, 1}, {453, 3, 7, 0.85f}});
    b.row(K::Buffalo, 4096, 8.5f, 250, 30, Walk, {2.35f, 2.45f, 3.35f}, 180, {{488, 8, 16, 1}, {513, 10, 20, 1}, {453, 1, 3, 0.45f}});
    b.row(K::Bird, 5, 3.6f, 0, 0, Fly, {0.52f, 0.42f, 0.68f}, 2, {{493, 0, 2, 0.72f}});
    b.row(K::RetroPhone, 1, 0, 0, 0, Walk, {0.72f, 0.34f, 0.48f}, 0, {});
    b.row(K::Donkey, 18, 2.75f, 0, 2, Walk, {1.05f, 1.55f, 1.55f}, 4, {{488, 0, 2, 0.82f}});
    b.row(K::Zint, 48, 2.25f, 0, 1, Walk, {0.68f, 1.92f, 0.68f}, 12, {{889, 1, 2, 1}, {452, 0, 2, 0.35f}});
    b.row(K::Zuvovoz, 200, 5.94f, 0, 1, Walk, {0.6f, 1.8f, 0.6f}, 1000, {{571, 4, 8, 1}, {453, 8, 16, 1}, {889, 16, 32, 1}, {973, 1, 1, 1}});
    b.row(K::ShrillOtter, 36, 3.45f, 7, 3, Walk, {0.82f, 0.85f, 1.55f}, 12, {{512, 1, 3, 0.85f}, {679, 0, 2, 0.42f}});
    b.row(K::DealDough, 24, 1.55f, 0, 1, Walk, {1.1f, 0.92f, 1.1f}, 5, {{479, 1, 3, 1}, {889, 0, 1, 0.55f}, {932, 1, 1, 0.1f}});
    b.row(K::SnapVine, 28, 1.1f, 5, 1, Walk, {0.9f, 1.35f, 0.9f}, 8, {{890, 0, 2, 0.55f}});
    b.row(K::Skywhale, 80, 1.4f, 0, 0, Fly, {4.8f, 2.2f, 7.4f}, 18, {{913, 0, 1, 0.08f}});
    b.row(K::Gustcloud, 34, 3, 6, 1, Fly, {1.15f, 1.15f, 1.15f}, 11, {{324, 0, 2, 0.65f}});
    b.row(K::Runbird, 22, 3.2f, 0, 1, Walk, {0.85f, 1.75f, 1.05f}, 6, {{913, 0, 1, 0.18f}});
    b.row(K::SlabGolem, 420, 2.3f, 10, 8, Walk, {3.2f, 2.4f, 3.2f}, 80, {{909, 1, 1, 1}, {890, 8, 18, 1}});
    b.row(K::SkyMatron, 760, 3, 14, 11, Walk, {1.15f, 2.6f, 1.15f}, 140, {{910, 1, 1, 1}, {891, 6, 12, 1}});
    b.row(K::SolarWarden, 1400, 2.4f, 18, 14, Fly, {3.4f, 3.4f, 3.4f}, 260, {{911, 1, 1, 1}, {892, 5, 10, 1}, {913, 1, 1, 1}});
    b.row(K::HologramCat, 24, 3.25f, 5, 2, Walk, {0.62f, 0.82f, 0.78f}, 8, {{787, 0, 1, 0.02f}});
    b.row(K::DungeonBrute, 120, 0.82f, 14, 14, Walk, {0.92f, 2.2f, 0.92f}, 18, {{781, 0, 2, 0.55f}});
    b.row(K::DungeonCaster, 34, 1.55f, 2, 3, Walk, {0.68f, 1.72f, 0.68f}, 12, {{782, 0, 2, 0.48f}});
    b.row(K::DungeonSkitter, 1, 6.4f, 1, 0, Walk, {0.34f, 0.42f, 0.34f}, 7, {{780, 0, 1, 0.35f}});
    b.row(K::SoftbodyBall, 9999, 0, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 0, {});
    b.row(K::Oriel, 48, 4.6f, 0, 0, Walk, {0.68f, 1.82f, 0.68f}, 12, {{936, 1, 3, 0.8f}, {589, 2, 6, 1}, {927, 1, 1, 0.35f}});
    b.row(K::Numeral, 44, 2.4f, 4, 0, Walk, {1.25f, 2.4f, 0.65f}, 4, {{455, 1, 4, 1}, {950, 1, 1, 1}});
    b.row(K::Feep, 8, 1.4f, 0, 0, Walk, {0.9f, 1.2f, 0.9f}, 1, {{57, 1, 1, 1}, {525, 1, 2, 1}});
    b.row(K::Fig, 10, 1.5f, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 1, {{514, 1, 3, 1}});
    b.row(K::Fow, 10, 1.4f, 0, 0, Walk, {0.9f, 1.3f, 0.9f}, 1, {{488, 0, 2, 1}, {513, 1, 3, 1}, {711, 0, 1, 0.12f}});
    b.row(K::Fowl, 4, 1.6f, 0, 0, Walk, {0.4f, 0.7f, 0.4f}, 1, {{493, 0, 2, 1}});
    b.row(K::MayorGilt, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Ledger, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Brass, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Wick, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Pip, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Thread, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::TumbleBean, 24, 3.6f, 0, 1, Walk, {0.75f, 1.35f, 0.65f}, 3, {{491, 1, 2, 1}, {455, 1, 3, 0.6f}});
    b.row(K::EmberMoth, 6, 2.2f, 0, 0, Fly, {0.5f, 0.42f, 0.5f}, 1, {{484, 0, 1, 0.35f}});
    b.row(K::Vezava, 18, 3.2f, 0, 1, Walk, {0.95f, 1.05f, 0.95f}, 4, {{958, 0, 1, 0.35f}, {493, 0, 2, 0.5f}});
    b.row(K::CoffinRabbit, 14, 2.9f, 3, 2, Walk, {0.62f, 1.25f, 0.62f}, 4, {{488, 0, 2, 0.8f}, {396, 1, 1, 0.12f}});
    b.row(K::Vantosh, 900, 2.1f, 10, 10, Walk, {2.4f, 3.2f, 1}, 320, {{966, 1, 1, 1}, {453, 3, 6, 1}, {710, 4, 8, 1}, {536, 2, 5, 1}, {29, 2, 4, 1}, {957, 2, 4, 1}, {958, 2, 3, 1}, {415, 3, 20, 1}});
    b.row(K::VantoshFurry, 16, 3.9f, 3, 2, Walk, {0.6f, 1.75f, 0.6f}, 4, {{488, 0, 2, 0.7f}, {537, 0, 1, 0.25f}});
    b.row(K::VantoshObject, 14, 3.5f, 2, 3, Walk, {0.6f, 1.6f, 0.6f}, 4, {{710, 0, 1, 0.4f}, {451, 0, 1, 0.25f}});
    b.row(K::Tevak8dos, 500, 0, 0, 20, Fly, {0.9f, 2.6f, 0.9f}, 0, {});
    b.row(K::CrucibleCube, 40, 0, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 0, {});
    b.row(K::CrucibleTurret, 40, 0, 0, 0, Walk, {0.62f, 1.3f, 0.62f}, 0, {});
    b.row(K::CruciblePlatform, 1000, 0, 0, 0, Walk, {3, 1, 3}, 0, {});
    b.row(K::CrucibleProp, 1000, 0, 0, 0, Walk, {0.1f, 0.1f, 0.1f}, 0, {});
    b.row(K::Boymoder, 26, 2.35f, 3, 2, Walk, {0.6f, 1.6f, 0.6f}, 10, {{487, 0, 2, 0.6f}, {57, 0, 1, 0.25f}, {974, 1, 1, 0.06f}});
    b.row(K::Winter, 40, 2, 0, 2, Walk, {0.6f, 1.7f, 0.6f}, 0, {{936, 1, 1, 0.5f}});
    b.row(K::PrimedTnt, 9999, 0, 0, 0, Walk, {0.98f, 0.98f, 0.98f}, 0, {});

    // Families: the brain, the idle flavour and the species' trait leanings.
    b.family(K::Cow, farmAnimalBrain, &kCowFlavor, {12, 0, 8, 0, 0, 0});
    b.family(K::Pig, farmAnimalBrain, &kPigFlavor, {18, 0, 0, 0, 0, 8});
    b.family(K::Sheep, farmAnimalBrain, &kSheepFlavor, {0, 0, 12, 0, 0, 0});
    b.family(K::Chicken, farmAnimalBrain, &kChickenFlavor, {0, 10, -20, 20, 0, 0});
    b.family(K::Donkey, farmAnimalBrain, &kDonkeyFlavor, {8, 18, 12, 0, 0, 0});
    b.family(K::ArcticFox, farmAnimalBrain, &kFoxFlavor, {0, 24, -12, 0, 0, 0});
    b.family(K::Rabbit, farmAnimalBrain, &kRabbitFlavor, {0, 30, -22, 18, 0, 0});
    b.family(K::Feep, farmAnimalBrain, &kSheepFlavor);
    b.family(K::Fig, farmAnimalBrain, &kPigFlavor);
    b.family(K::Fow, farmAnimalBrain, &kCowFlavor);
    b.family(K::Fowl, farmAnimalBrain, &kChickenFlavor);
    b.family(K::Gubby, farmAnimalBrain, &kLonerFlavor);
    b.family(K::Kith09, farmAnimalBrain, &kLonerFlavor);
    b.family(K::DealDough, farmAnimalBrain, &kLonerFlavor);
    b.family(K::Fish, fishBrain);
    b.family(K::ToskoCube, toskoCubeBrain);
    b.family(K::Slime, slimeBrain);
    for (K t : {K::TallAlien, K::Sipling, K::Brewling, K::Walrus, K::Jorv, K::Dilby, K::Fenwick, K::Tevak})
        b.family(t, neutralWandererBrain);
    for (K t : {K::Zombie, K::IceZombie, K::VESPIR, K::CornGuard, K::Clogling})
        b.family(t, meleeHunterBrain);
    b.family(K::Secondman, secondmanBrain);
    b.family(K::Skeleton, skeletonBrain);
    b.family(K::Blastling, blastlingBrain);
    b.family(K::Spider, spiderBrain);
    b.family(K::GurgleToilet, gurgleChargerBrain);
    b.family(K::GurgleHalvorn, gurgleChargerBrain);
    b.family(K::BoilerBot, boilerBotBrain);
    b.family(K::Buffalo, buffaloBrain);
    for (K t : {K::Wailer, K::Emberkin, K::SleepyStar, K::MiniSleepyStar})
        b.family(t, fireballCasterBrain);
    for (K t : {K::Arrow, K::Projectile, K::Fireball, K::DroppedItem, K::XpOrb})
        b.family(t, looseThingBrain);
    b.family(K::Villager, villagerBrain);
    b.family(K::Zorvek, zorvekBrain);
    for (K t : {K::Scatling, K::CornbackScatling, K::DungBubble, K::SterlingScatlord, K::Dungworm, K::ScatlingTrader,
                K::ScatlingRaft, K::StoolCrab, K::PipeEel, K::Scavenger})
        b.family(t, seaLifeBrain);
    for (K t : {K::SepticTank, K::DungwormQueen, K::GreatClog})
        b.family(t, sewerBossBrain);
    for (K t : {K::MethaneFirefly, K::Bird, K::TumbleBean, K::EmberMoth, K::CoffinRabbit})
        b.family(t, smallWildlifeBrain);
    b.family(K::Numeral, numeralBrain);
    b.family(K::Vezava, vezavaBrain);
    for (K t : {K::Vantosh, K::VantoshFurry, K::VantoshObject})
        b.family(t, vantoshBrain);
    b.family(K::RetroPhone, retroPhoneBrain);
    b.family(K::Oriel, orielBrain);
    for (int n = static_cast<int>(K::Kith39); n <= static_cast<int>(K::Kith73); ++n)
        b.family(static_cast<K>(n), creatureGroupBrain);
    for (K t : {K::HostileFirehouseEmployee, K::Therian, K::Wolfinia, K::Mint, K::Foxblade, K::Rolo, K::WeedGoblin,
                K::WeedCar, K::HomeroomRaider, K::Orange, K::Zint, K::ShrillOtter, K::SnapVine, K::Skywhale,
                K::Gustcloud, K::Runbird, K::SlabGolem, K::SkyMatron, K::SolarWarden})
        b.family(t, creatureGroupBrain);
    // Shooters hold their first shot for a second.
    for (K t : {K::Kith09, K::Skeleton, K::BoilerBot, K::Wailer, K::Emberkin, K::SleepyStar, K::Kith48, K::Kith55,
                K::Kith66, K::HostileFirehouseEmployee, K::Zorvek, K::HomeroomRaider, K::MiniSleepyStar,
                K::SterlingScatlord, K::SepticTank, K::GreatClog, K::Zuvovoz, K::DungeonCaster})
        b.rows[static_cast<size_t>(t)].firstShotCd = 1.0f;
    // Voices: the hurt cry and the idle call.
    b.voice(K::Cow, SoundId::CowHurt, SoundId::CowMoo);
    b.voice(K::Pig, SoundId::PigHurt, SoundId::PigOink);
    b.voice(K::Sheep, SoundId::SheepHurt, SoundId::SheepBaa);
    b.voice(K::Chicken, SoundId::ChickenHurt, SoundId::ChickenCluck);
    b.voice(K::Zombie, SoundId::ZombieHurt, SoundId::ZombieGroan);
    b.voice(K::IceZombie, SoundId::ZombieHurt, SoundId::ZombieGroan);
    b.voice(K::Skeleton, SoundId::SkeletonHurt, SoundId::SkeletonRattle);
    b.ownFrame(K::HologramCat, hologramCatFrame);
    b.ownFrame(K::Boymoder, boymoderFrame);
    b.ownFrame(K::Winter, winterFrame);
    for (K t : {K::DungeonBrute, K::DungeonCaster, K::DungeonSkitter})
        b.ownFrame(t, dungeonMobFrame);
    return b.rows;
}

const MobDef kDefaultRow{};

} // namespace

const MobDef& mobDef(EntityType type)
{
    static const std::array<MobDef, kRows> table = buildTable();
    if (type == EntityType::LegacyOhioMob)
        type = EntityType::ToskoCube;
    const auto i = static_cast<size_t>(type);
    return i < kRows ? table[i] : kDefaultRow;
}

} // namespace tevak2
