/*
 * Builds the table that gives each mob kind its rules, body numbers, drops, behaviour pointers,
 * sounds and looks, and hands out one row per kind. The first call to mobDef runs buildTable,
 * which fills a TableBuilder in passes: the plain rows first, then brains, first-shot delays,
 * voices, frames, set-ups, drawing and trip order. Every pass indexes the same array by the kind's
 * enum value, so later passes add to what the row pass wrote. The finished array is then constant,
 * and callers receive references into it. The brains, frames and set-ups are stored here as
 * function pointers and are not run by the code below.
 */
#include "entity/MobData.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"

#include <array>
#include <initializer_list>

namespace tevak2 {

// Each family's brain, defined in the family's own file.
void farmAnimalBrain(Entity& e, const MobBrainCall& call);
// The brains share one signature, so that each can be stored in a row's MobBrain pointer. A brain
// declared here does nothing for a kind until buildTable names it in a family call.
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
// One brain serves two groups in the table: the run of kinds from Kith39 to Kith73 and a
// hand-written list of mixed creatures. A change to it reaches both.
void creatureGroupBrain(Entity& e, const MobBrainCall& call);
// The four frame functions have the same signature as a brain but go into a row's ownFrame
// pointer. The kinds that get one of them are given no brain below.
void hologramCatFrame(Entity& e, const MobBrainCall& call);
void dungeonMobFrame(Entity& e, const MobBrainCall& call);
void boymoderFrame(Entity& e, const MobBrainCall& call);
void winterFrame(Entity& e, const MobBrainCall& call);

// Each family's touches to a fresh record, defined in the family's own file.
void villagerSetup(Entity& e, EntityManager& mobs);
// Set-ups take the entity and its manager and are stored per kind through TableBuilder::setup. A
// kind may have a set-up together with a brain, together with a frame, or with neither.
void birdSetup(Entity& e, EntityManager& mobs);
void slimeSetup(Entity& e, EntityManager& mobs);
void septicTankSetup(Entity& e, EntityManager& mobs);
void scatlingRaftSetup(Entity& e, EntityManager& mobs);
void hologramCatSetup(Entity& e, EntityManager& mobs);
void buffaloSetup(Entity& e, EntityManager& mobs);
void retroPhoneSetup(Entity& e, EntityManager& mobs);
void zuvovozSetup(Entity& e, EntityManager& mobs);
void vantoshSetup(Entity& e, EntityManager& mobs);
void vantoshFurrySetup(Entity& e, EntityManager& mobs);
void vantoshObjectSetup(Entity& e, EntityManager& mobs);

namespace {

using K = EntityType;
using Drops = std::initializer_list<MobDef::Drop>;

// COUNT serves as the number of rows, so it must stay after the last real kind in the enum. A kind
// added before it gets a row by itself, holding MobDef's defaults until buildTable writes to it.
constexpr size_t kRows = static_cast<size_t>(EntityType::COUNT);
// Marks the absence of an extra drop in a call to jade. It is tested there and does not reach a
// finished row, so no real item may use this id as a Jade extra.
constexpr uint16_t kNone = 0xFFFF;
// The Jade creatures' shared first drop.
constexpr MobDef::Drop kJadeDrop{items::Berry, 0, 1, 0.18f};

// Scratch space for buildTable. Rows start as default MobDefs, and each method overwrites or
// extends only its own fields, so a kind that a pass doesn't mention keeps the defaults there.
// None of the methods checks the kind's range: the kind passed in must be below COUNT.
struct TableBuilder {
    std::array<MobDef, kRows> rows{};

    // Sets the body numbers, rules, drops and model, and leaves the brain, sounds, glows and other
    // fields as they are. Health, speed, damage and armour follow one another as bare numbers, so
    // check their order against this signature when editing a row.
    void row(K t, uint16_t rules, float health, float speed, float damage, uint8_t armour, bool flying, glm::vec3 size,
             uint32_t xp, Drops drops)
    {
        MobDef& d = rows[static_cast<size_t>(t)];
        d.rules = rules;
        d.maxHealth = health;
        d.moveSpeed = speed;
        d.attackDamage = damage;
        d.armorPoints = armour;
        d.flying = flying;
        d.size = size;
        d.xpDrop = xp;
        // The list is copied because an initializer_list lives only as long as the call. Assigning
        // also replaces what was there, so a second row call for one kind would discard its
        // earlier drops, including any that jade had added.
        d.drops.assign(drops.begin(), drops.end());
        // A kind starts out drawn as itself.
        d.model = t;
    }

    // The Jade creatures: 3 damage, 4 experience, the shared drop and one more.
    void jade(K t, uint16_t rules, float health, float speed, glm::vec3 size, MobDef::Drop extra)
    {
        // The row has to be written before the extra drop is added, since row replaces the whole
        // drop list. Kith40, for instance, ends with 3 damage, no armour, 4 experience and two
        // drops: the Berry entry first, then EmberkinPowder.
        row(t, rules, health, speed, 3.0f, 0, false, size, 4, {kJadeDrop});
        // kNoExtra carries kNone as its id, so Kith39, Kith50 and Kith68 stop here with the shared
        // drop alone. Only the id is compared, so the other fields of the extra don't matter in
        // that case.
        if (extra.id != kNone)
            rows[static_cast<size_t>(t)].drops.push_back(extra);
    }

    // Sets both sounds together, so a kind can't be given one and keep the default for the other
    // through this call.
    void voice(K t, SoundId hurt, SoundId ambient)
    {
        rows[static_cast<size_t>(t)].hurtSound = hurt;
        rows[static_cast<size_t>(t)].ambientSound = ambient;
    }

    // A kind drawn with another kind's model and look, variants and all; named
    // once the looks are set.
    void wears(K t, K look)
    {
        rows[static_cast<size_t>(t)].model = look;
        rows[static_cast<size_t>(t)].drawing = rows[static_cast<size_t>(look)].drawing;
    }

    // Adds to how the renderer draws a kind.
    void draws(K t, uint32_t flags) { rows[static_cast<size_t>(t)].drawing.flags |= flags; }
    // Returns a reference into the row, so an assignment through it changes the table directly. It
    // is used for single-valued settings such as the light floor, where draws would only add
    // flags.
    MobDrawing& drawing(K t) { return rows[static_cast<size_t>(t)].drawing; }

    // Adds a light the kind gives off, after those it has.
    void glows(K t, MobGlow glow)
    {
        // The glows sit in an array of fixed size, and glowCount is both the number in use and the
        // next free slot. Once the array is full a further light is ignored, so adding more
        // entries than it holds has no effect. Lights keep the order in which they were added.
        MobDrawing& d = drawing(t);
        if (d.glowCount < d.glows.size())
            d.glows[d.glowCount++] = glow;
    }

    // A kind whose fresh record its family touches up.
    void setup(K t, MobSetup setup) { rows[static_cast<size_t>(t)].setup = setup; }

    // A kind that runs a frame of its own once the shared timers have run.
    void ownFrame(K t, MobBrain frame) { rows[static_cast<size_t>(t)].ownFrame = frame; }

    // Replaces the brain, the idle flavour and the traits in one go. Leaving out the last two
    // arguments writes a null flavour and six zeros, so a second call for the same kind would wipe
    // leanings set by the first.
    void family(K t, MobBrain brain, const IdleFlavor* idle = nullptr, std::array<int8_t, 6> traits = {})
    {
        MobDef& d = rows[static_cast<size_t>(t)];
        d.brain = brain;
        // Only the address is kept, so a flavour must outlive the table. The ones below qualify
        // because they are constants at namespace scope; a flavour declared inside buildTable
        // would be gone by the time a brain read it.
        d.idle = idle;
        d.speciesTraits = traits;
    }
};

// The farm's idle flavours.
//                                      stroll graze look  stand cohes radius turn   quick  rests  own
constexpr IdleFlavor kCowFlavor     = {0.26f, 0.46f, 0.12f, 0.16f, 0.7f, 7.0f, 150.0f, false, true, true};
// The first four numbers of every flavour add up to 1, as 0.24 + 0.48 + 0.12 + 0.16 does here.
// Raising one of them means lowering another by the same amount if the sum is to hold.
constexpr IdleFlavor kSheepFlavor   = {0.24f, 0.48f, 0.12f, 0.16f, 0.9f, 6.0f, 180.0f, false, true, true};
constexpr IdleFlavor kPigFlavor     = {0.36f, 0.34f, 0.14f, 0.16f, 0.5f, 7.0f, 200.0f, false, true, true};
// The chicken and the rabbit are the two flavours with the quick flag set, and they also have the
// highest turn values, 320 and 360.
constexpr IdleFlavor kChickenFlavor = {0.36f, 0.42f, 0.16f, 0.06f, 0.6f, 5.0f, 320.0f, true, true, true};
constexpr IdleFlavor kRabbitFlavor  = {0.38f, 0.26f, 0.26f, 0.1f, 0.3f, 6.0f, 360.0f, true, true, true};
constexpr IdleFlavor kDonkeyFlavor  = {0.28f, 0.4f, 0.14f, 0.18f, 0.5f, 8.0f, 150.0f, false, true, true};
// Grazing is 0 here, and its share goes to strolling and looking: 0.5 + 0 + 0.32 + 0.18 is still
// 1. This is the one flavour with the rests flag off.
constexpr IdleFlavor kFoxFlavor     = {0.5f, 0.0f, 0.32f, 0.18f, 0.2f, 9.0f, 300.0f, false, false, true};
// Shared by Gubby, Kith09 and DealDough. Cohesion and radius are both 0, in contrast to the herd
// flavours above, and grazing is 0 as well.
constexpr IdleFlavor kLonerFlavor   = {0.5f, 0.0f, 0.3f, 0.2f, 0.0f, 0.0f, 260.0f, false, true, true};


// Names for row's flying argument, so that the long calls below don't carry a bare true or false
// in the middle of their numbers.
constexpr bool Fly = true;
constexpr bool Walk = false;
// Passed to jade by kinds that have only the shared drop. The zeros merely fill the remaining
// fields, because jade never appends this entry.
constexpr MobDef::Drop kNoExtra{kNone, 0, 0, 0.0f};

// Fills a local builder and returns its rows. Within the passes, order matters for drops, which
// row replaces and jade extends, and for glows and trip numbers, which follow the order of the
// calls. A new kind needs at least a row call; the later passes are separate lists, and it has to
// be added to each one that applies.
std::array<MobDef, kRows> buildTable()
{
    using R = MobRule;
    // No flag is set, so a thing counts as neither passive, hostile nor a mob. Any code that tests
    // one of those flags passes these kinds by, whatever health their rows give them.
    constexpr uint16_t kThing = 0; // projectiles, drops, orbs, balls, props, primed explosives
    // Passive and Hostile are separate bits from Mob, and the masks here set Mob alongside one of
    // them. Some rows below set only one bit on purpose of their own values, so don't assume that
    // a passive kind is also a mob.
    constexpr uint16_t kPeaceful = R::Passive | R::Mob;
    constexpr uint16_t kMonster = R::Hostile | R::Mob;
    // Contains kPeaceful, so livestock carries five flags in all: Passive, Mob, Genetics,
    // Leashable and FencedLivestock. Kinds that want only some of these, such as ArcticFox and
    // Rabbit, build their own mask from kPeaceful instead.
    constexpr uint16_t kLivestock = kPeaceful | R::Genetics | R::Leashable | R::FencedLivestock;

    TableBuilder b;
    // Row 25, the retired kind, keeps the defaults and is never returned.
    b.row(K::Cow, kLivestock, 10, 1.4f, 0, 0, Walk, {0.9f, 1.3f, 0.9f}, 1, {{items::Leather, 0, 2, 1}, {items::RawBeef, 1, 3, 1}, {items::DNA, 0, 1, 0.12f}});
    // Read in full, this gives the pig the livestock flags, 10 health, speed 1.5, no damage, no
    // armour, no flight, a box of 0.9 on each side, 1 experience and a single RawPorkchop drop.
    b.row(K::Pig, kLivestock, 10, 1.5f, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 1, {{items::RawPorkchop, 1, 3, 1}});
    // A block used as a drop goes through itemOfBlock, because the drop's id field holds item ids.
    // Plain items are named directly.
    b.row(K::Sheep, kLivestock, 8, 1.4f, 0, 0, Walk, {0.9f, 1.2f, 0.9f}, 1, {{itemOfBlock(BlockId::Wool), 1, 1, 1}, {items::RawMutton, 1, 2, 1}});
    b.row(K::Chicken, kLivestock, 4, 1.6f, 0, 0, Walk, {0.4f, 0.7f, 0.4f}, 1, {{items::Feather, 0, 2, 1}});
    // Aquatic is a rule flag and flying a separate field, so a water kind is still entered as
    // Walk.
    b.row(K::Fish, kPeaceful | R::Aquatic, 3, 2.2f, 0, 0, Walk, {0.5f, 0.35f, 0.5f}, 1, {{items::RawFish, 1, 1, 1}});
    b.row(K::Villager, kPeaceful, 20, 1.4f, 0, 0, Walk, {0.6f, 1.95f, 0.6f}, 1, {{items::Bread, 0, 2, 0.5f}, {items::Emerald, 1, 2, 1}});
    b.row(K::ToskoCube, kPeaceful | R::Leashable | R::Tameable, 18, 2, 0, 0, Walk, {1.1f, 1.1f, 1.1f}, 3, {{items::Slimeball, 0, 2, 0.6f}, {itemOfBlock(BlockId::Corn), 0, 1, 0.3f}});
    b.row(K::Gubby, kPeaceful | R::Leashable | R::Tameable, 8, 2.4f, 0, 0, Walk, {0.55f, 0.75f, 0.55f}, 2, {{items::GubbyMeat, 5, 7, 1}});
    // Has Genetics and Leashable but not FencedLivestock, although it shares the farm brain with
    // the cow and the pig. The brain is chosen by the family pass and does not depend on these
    // flags.
    b.row(K::ArcticFox, kPeaceful | R::Genetics | R::Leashable, 10, 2.8f, 0, 0, Walk, {0.55f, 0.75f, 0.75f}, 2, {{items::FoxTail, 0, 1, 1}});
    b.row(K::Kith09, kPeaceful | R::Leashable, 16, 2.65f, 0, 0, Walk, {0.58f, 1.35f, 0.7f}, 4, {{items::FoxTail, 0, 1, 0.65f}, {items::EmberkinPowder, 0, 1, 0.25f}, {items::Kith09Stick, 1, 1, 1}});
    // Peaceful kinds may still have attack damage, 5 in this case. The Passive flag and the damage
    // number are set independently, and neither is worked out from the other.
    b.row(K::TallAlien, kPeaceful, 24, 1.7f, 5, 0, Walk, {0.65f, 3.2f, 0.65f}, 4, {{items::AlienGoop, 1, 3, 1}});
    b.row(K::Sipling, kPeaceful, 12, 1.6f, 0, 0, Walk, {0.6f, 1.4f, 0.6f}, 3, {{items::Apple, 1, 2, 1}});
    b.row(K::Brewling, kPeaceful, 12, 1.6f, 0, 0, Walk, {0.6f, 1.4f, 0.6f}, 3, {{items::Emerald, 1, 2, 1}});
    b.row(K::Walrus, kPeaceful | R::Leashable, 16, 1.25f, 0, 0, Walk, {1, 0.85f, 1.45f}, 2, {{items::RawFish, 1, 2, 0.8f}, {items::EggSack, 1, 1, 0.035f}});
    b.row(K::Jorv, kPeaceful, 22, 1.55f, 0, 0, Walk, {0.6f, 1.85f, 0.6f}, 5, {{items::Emerald, 0, 2, 0.4f}, {items::AlienGoop, 0, 1, 0.2f}});
    b.row(K::Dilby, kPeaceful, 16, 1.65f, 0, 0, Walk, {0.55f, 1.55f, 0.55f}, 3, {{items::Bread, 0, 2, 0.5f}});
    b.row(K::Zombie, kMonster, 20, 2.6f, 3, 2, Walk, {0.6f, 1.9f, 0.6f}, 5, {{items::RottenFlesh, 0, 2, 1}});
    b.row(K::IceZombie, kMonster, 24, 2.35f, 4, 3, Walk, {0.6f, 1.95f, 0.6f}, 7, {{items::RottenFlesh, 0, 2, 0.8f}, {itemOfBlock(BlockId::Ice), 1, 2, 0.55f}});
    // Hostile with 0 attack damage, as are Blastling, Wailer, Emberkin, Zuvovoz and Vezava. Code
    // that wants to know whether a kind is a monster must therefore test the rule flag and not the
    // damage.
    b.row(K::Skeleton, kMonster, 20, 2.2f, 0, 2, Walk, {0.6f, 1.9f, 0.6f}, 5, {{items::Bone, 0, 2, 1}, {items::Bow, 0, 1, 0.08f}});
    b.row(K::Blastling, kMonster, 20, 2.5f, 0, 0, Walk, {0.6f, 1.7f, 0.6f}, 5, {{items::Gunpowder, 0, 2, 1}});
    b.row(K::Spider, kMonster, 16, 3, 2, 0, Walk, {1.2f, 0.8f, 1.2f}, 5, {{items::String, 0, 2, 1}, {items::SpiderEye, 0, 1, 0.4f}});
    b.row(K::Slime, kMonster, 16, 2, 2, 0, Walk, {0.9f, 0.9f, 0.9f}, 2, {{items::Slimeball, 0, 2, 1}});
    b.row(K::Secondman, kMonster, 40, 3.4f, 5, 0, Walk, {0.6f, 2.8f, 0.6f}, 5, {{items::SecondPearl, 1, 1, 1}});
    b.row(K::GurgleToilet, kMonster, 18, 2.9f, 3, 0, Walk, {0.7f, 1.4f, 0.7f}, 5, {{items::Bone, 0, 1, 0.4f}});
    b.row(K::GurgleHalvorn, kMonster, 18, 2.9f, 3, 0, Walk, {0.7f, 1.4f, 0.7f}, 5, {{items::Bone, 0, 1, 0.4f}});
    b.row(K::BoilerBot, kMonster, 320, 1.9f, 2, 12, Walk, {0.95f, 1.45f, 0.95f}, 24, {{items::Ram, 1, 3, 0.9f}, {items::IronIngot, 0, 2, 0.35f}});
    b.row(K::Wailer, kMonster, 10, 2.5f, 0, 0, Fly, {2, 2, 2}, 5, {{items::WailerTear, 0, 1, 0.6f}, {items::Gunpowder, 0, 2, 1}});
    b.row(K::Emberkin, kMonster, 20, 2, 0, 0, Fly, {0.6f, 1.8f, 0.6f}, 5, {{items::EmberkinRod, 0, 1, 1}});
    b.row(K::Arrow, kThing, 1, 0, 0, 0, Walk, {0.1f, 0.1f, 0.1f}, 0, {});
    b.row(K::Projectile, kThing, 1, 0, 0, 0, Walk, {0.2f, 0.2f, 0.2f}, 0, {});
    // The only thing in the table entered as flying; Arrow and Projectile next to it are not.
    b.row(K::Fireball, kThing, 1, 0, 0, 0, Fly, {0.3f, 0.3f, 0.3f}, 0, {});
    b.row(K::PhysicsBall, kThing, 9999, 0, 0, 0, Walk, {0.8f, 0.8f, 0.8f}, 0, {});
    b.row(K::DroppedItem, kThing, 1, 0, 0, 0, Walk, {0.25f, 0.25f, 0.25f}, 0, {});
    b.row(K::XpOrb, kThing, 1, 0, 0, 0, Walk, {0.25f, 0.25f, 0.25f}, 0, {});
    b.row(K::Fenwick, kPeaceful, 20, 1.55f, 0, 0, Walk, {0.55f, 1.65f, 0.55f}, 5, {{itemOfBlock(BlockId::Flower), 1, 3, 1}});
    b.row(K::Tevak, kPeaceful, 24, 1.65f, 0, 0, Walk, {0.55f, 1.7f, 0.55f}, 6, {{items::Bread, 1, 2, 0.7f}});
    b.row(K::SleepyStar, kMonster | R::Boss, 220, 1.3f, 9, 0, Walk, {3.2f, 3.4f, 3}, 80, {{items::ZuvovozShardRevavAri, 1, 1, 1}, {items::BobFragment, 1, 1, 1}, {items::Diamond, 1, 3, 1}, {items::Emerald, 2, 5, 1}, {items::AlienGoop, 1, 3, 0.8f}});
    b.row(K::VESPIR, kMonster, 34, 2.75f, 6, 2, Walk, {0.62f, 1.82f, 0.62f}, 12, {{items::String, 1, 3, 0.75f}});
    // From here to Kith73 the rows go through jade, which supplies the damage, armour, experience
    // and first drop. The calls give only what differs: rules, health, speed, box and extra drop.
    // To give one of these kinds another damage or experience value, it needs a row call of its
    // own.
    b.jade(K::Kith39, kPeaceful | R::Leashable, 12, 2.5f, {0.55f, 0.7f, 0.65f}, kNoExtra);
    b.jade(K::Kith40, kPeaceful | R::Leashable, 16, 2.45f, {0.62f, 0.82f, 0.7f}, {items::EmberkinPowder, 0, 1, 0.22f});
    b.jade(K::Kith41, kPeaceful | R::Leashable, 16, 2.35f, {0.62f, 0.8f, 0.78f}, {items::RawFish, 1, 2, 0.3f});
    b.jade(K::Kith42, kPeaceful | R::Leashable, 16, 2.9f, {0.58f, 0.82f, 0.68f}, {items::CinnabarDust, 0, 2, 0.25f});
    b.jade(K::Kith43, kPeaceful | R::Leashable, 16, 2.55f, {0.58f, 0.8f, 0.68f}, {items::SecondPearl, 0, 1, 0.1f});
    b.jade(K::Kith44, kPeaceful | R::Leashable, 18, 2.45f, {0.58f, 0.8f, 0.68f}, {items::Coal, 1, 2, 0.3f});
    b.jade(K::Kith45, kPeaceful | R::Leashable, 16, 2.4f, {0.58f, 0.8f, 0.68f}, {itemOfBlock(BlockId::Ice), 1, 2, 0.35f});
    b.jade(K::Kith46, kPeaceful | R::Leashable, 16, 2.55f, {0.58f, 0.8f, 0.68f}, {items::Fiber, 1, 3, 0.45f});
    b.jade(K::Kith47, kPeaceful | R::Leashable, 18, 2.5f, {0.58f, 0.8f, 0.68f}, {items::RibbonFiber, 3, 5, 1});
    b.jade(K::Kith48, kPeaceful | R::Leashable, 12, 2.9f, {0.45f, 0.62f, 0.45f}, {items::CinnabarDust, 1, 2, 0.35f});
    b.jade(K::Kith49, kPeaceful | R::Leashable, 10, 3, {0.45f, 0.55f, 0.48f}, {items::Feather, 1, 2, 0.45f});
    // Adds Tameable to the mask that the other Jade kinds use.
    b.jade(K::Kith50, kPeaceful | R::Leashable | R::Tameable, 10, 2.75f, {0.5f, 0.62f, 0.58f}, kNoExtra);
    b.jade(K::Kith51, kPeaceful | R::Leashable, 18, 2.65f, {0.55f, 1.2f, 0.55f}, {items::Fiber, 1, 4, 0.5f});
    b.jade(K::Kith52, kPeaceful | R::Leashable, 28, 2.85f, {0.6f, 1.75f, 0.6f}, {items::Emerald, 0, 2, 0.3f});
    b.jade(K::Kith53, kPeaceful | R::Leashable, 32, 2.75f, {0.62f, 1.55f, 0.62f}, {items::IronIngot, 0, 2, 0.35f});
    b.jade(K::Kith54, kPeaceful | R::Leashable, 20, 2.4f, {0.52f, 1.2f, 0.52f}, {items::LapisDust, 1, 3, 0.4f});
    b.jade(K::Kith55, kPeaceful | R::Leashable, 34, 3.2f, {0.62f, 1.55f, 0.62f}, {items::CinnabarDust, 2, 5, 0.55f});
    b.jade(K::Kith56, kPeaceful | R::Leashable, 10, 2.7f, {0.42f, 0.58f, 0.42f}, {items::CinnabarDust, 1, 2, 0.25f});
    b.jade(K::Kith57, kPeaceful | R::Leashable, 10, 2.7f, {0.42f, 0.58f, 0.42f}, {items::LapisDust, 1, 2, 0.25f});
    b.jade(K::Kith58, kPeaceful | R::Leashable, 22, 2.1f, {0.62f, 1.45f, 0.62f}, {items::Fiber, 2, 5, 0.55f});
    b.jade(K::Kith59, kPeaceful | R::Leashable, 30, 2.7f, {1, 1.35f, 1}, {items::Feather, 2, 4, 0.45f});
    b.jade(K::Kith60, kPeaceful | R::Leashable, 34, 2.25f, {0.62f, 1.55f, 0.62f}, {items::Kith60Scrap, 1, 2, 1});
    b.jade(K::Kith61, kPeaceful | R::Leashable, 14, 2.2f, {0.48f, 0.85f, 0.48f}, {items::Apple, 1, 2, 0.45f});
    b.jade(K::Kith62, kPeaceful | R::Leashable, 12, 2.1f, {0.5f, 0.62f, 0.56f}, {items::RawFish, 1, 2, 0.3f});
    b.jade(K::Kith63, kPeaceful | R::Leashable, 12, 2.55f, {0.5f, 0.62f, 0.58f}, {items::EmberkinPowder, 0, 1, 0.2f});
    b.jade(K::Kith64, kPeaceful | R::Leashable, 8, 2, {0.38f, 0.5f, 0.38f}, {itemOfBlock(BlockId::Flower), 1, 4, 0.7f});
    b.jade(K::Kith65, kPeaceful | R::Leashable, 12, 2, {0.42f, 0.7f, 0.42f}, {itemOfBlock(BlockId::Flower), 1, 3, 0.8f});
    b.jade(K::Kith66, kPeaceful | R::Leashable, 40, 2.8f, {0.48f, 0.7f, 0.48f}, {items::Emerald, 1, 3, 0.75f});
    b.jade(K::Kith67, kPeaceful | R::Leashable, 12, 2.65f, {0.52f, 0.62f, 0.66f}, {items::Emerald, 0, 1, 0.18f});
    b.jade(K::Kith68, kPeaceful | R::Leashable, 12, 2.75f, {0.48f, 0.62f, 0.56f}, kNoExtra);
    b.jade(K::Kith69, kPeaceful | R::Leashable, 22, 3, {0.62f, 0.86f, 0.86f}, {items::Leather, 0, 2, 0.4f});
    b.jade(K::Kith70, kPeaceful | R::Leashable, 32, 3, {0.62f, 1.7f, 0.62f}, {items::EmberkinPowder, 1, 3, 0.45f});
    b.jade(K::Kith71, kPeaceful | R::Leashable, 10, 2.35f, {0.42f, 0.75f, 0.42f}, {items::Fiber, 1, 2, 0.4f});
    b.jade(K::Kith72, kPeaceful | R::Leashable, 14, 1.85f, {0.52f, 0.68f, 0.52f}, {items::MilkBucket, 0, 1, 0.1f});
    b.jade(K::Kith73, kPeaceful | R::Leashable, 18, 1.9f, {0.62f, 0.72f, 0.62f}, {items::String, 1, 2, 0.35f});
    b.row(K::FirehouseEmployee, kPeaceful, 20, 1.2f, 0, 0, Walk, {0.6f, 1.9f, 0.6f}, 0, {});
    b.row(K::HostileFirehouseEmployee, kMonster | R::Boss, 200, 2.25f, 16, 4, Walk, {0.72f, 2.05f, 0.72f}, 90, {{items::ZuvovozShardJade, 1, 1, 1}, {items::PortalFluid, 1, 1, 1}, {items::SmokedBrisket, 2, 5, 1}});
    b.row(K::Therian, kPeaceful | R::Leashable, 16, 2.6f, 0, 0, Walk, {0.58f, 1.25f, 0.58f}, 3, {{items::TherianTail, 1, 1, 1}, {items::Clampy, 1, 1, 0.0001f}});
    b.row(K::Wolfinia, kPeaceful | R::Leashable, 18, 2.35f, 0, 0, Walk, {0.6f, 1.7f, 0.6f}, 4, {{items::Berry, 0, 2, 0.35f}, {items::WolfSpiritTome, 1, 1, 0.75f}, {itemOfBlock(BlockId::SuperSuckyMachine), 1, 1, 0.001f}});
    b.row(K::Mint, kPeaceful, 16, 2.55f, 0, 0, Walk, {0.55f, 1.55f, 0.55f}, 4, {{items::Berry, 0, 2, 0.35f}, {items::MintSpear, 1, 1, 0.75f}});
    b.row(K::Foxblade, kPeaceful, 26, 2.45f, 0, 1, Walk, {0.6f, 1.72f, 0.6f}, 8, {{items::FoxbladeSword, 1, 1, 0.75f}});
    b.row(K::Rolo, kPeaceful, 30, 1.55f, 0, 0, Walk, {0.82f, 1.05f, 1.28f}, 6, {{items::RetroWeed, 0, 1, 0.25f}});
    b.row(K::WeedGoblin, kPeaceful, 12, 2.2f, 0, 0, Fly, {0.48f, 0.75f, 0.48f}, 3, {{items::RetroWeed, 1, 1, 0.05f}});
    // The longest reach per step of any monster here comes from its speed of 22, and it leaves
    // neither experience nor drops. An empty drop list is valid and simply gives an empty vector.
    b.row(K::WeedCar, kMonster, 80, 22, 32, 8, Walk, {2.4f, 1.1f, 4}, 0, {});
    b.row(K::Zorvek, kMonster | R::Boss, 2800, 2.4f, 24, 10, Walk, {6.5f, 9, 6.5f}, 250, {{items::Diamond, 3, 6, 1}, {items::Emerald, 5, 10, 1}, {items::BobFragment, 1, 1, 1}});
    b.row(K::HomeroomRaider, kMonster | R::Boss, 260, 2.35f, 9, 4, Walk, {0.7f, 1.95f, 0.7f}, 55, {{items::Emerald, 1, 3, 0.75f}, {items::CinnabarDust, 2, 5, 0.8f}, {items::Bread, 1, 2, 0.35f}});
    b.row(K::Orange, kMonster, 48, 3, 7, 0, Walk, {0.75f, 1, 0.75f}, 10, {{items::Emerald, 0, 1, 0.4f}, {items::Apple, 1, 2, 0.6f}});
    b.row(K::MiniSleepyStar, kMonster, 80, 1.8f, 6, 0, Walk, {1.3f, 1.4f, 1.2f}, 18, {{items::AlienGoop, 0, 1, 0.5f}, {items::Emerald, 1, 2, 0.7f}});
    b.row(K::NullMite, kMonster, 10, 3.15f, 2, 0, Walk, {0.55f, 0.45f, 0.55f}, 3, {{items::NullPetal, 0, 1, 0.55f}, {items::VoidSilk, 0, 1, 0.18f}});
    b.row(K::PearlWraith, kMonster, 26, 2.85f, 5, 1, Fly, {0.7f, 1.65f, 0.7f}, 9, {{items::StarfallPearl, 0, 1, 0.42f}, {items::SecondPearl, 0, 1, 0.35f}});
    b.row(K::GlassWatcher, kMonster, 22, 2.25f, 4, 2, Walk, {0.72f, 1.55f, 0.72f}, 8, {{items::GlassKey, 0, 1, 0.3f}, {itemOfBlock(BlockId::Glass), 1, 3, 0.65f}});
    b.row(K::LapisLibrarian, kMonster, 30, 1.85f, 3, 2, Walk, {0.62f, 1.85f, 0.62f}, 10, {{items::LapisLens, 0, 1, 0.36f}, {items::LapisDust, 2, 6, 0.85f}});
    b.row(K::VoidCow, kPeaceful, 18, 1.35f, 0, 0, Walk, {0.95f, 1.25f, 0.95f}, 4, {{items::RiftBread, 0, 1, 0.2f}, {items::Leather, 0, 2, 0.55f}});
    b.row(K::SecondSentinel, kMonster, 48, 2.05f, 7, 4, Walk, {0.82f, 2.15f, 0.82f}, 16, {{items::ObsidianSeal, 0, 1, 0.34f}, {items::CantusShard, 0, 2, 0.48f}});
    b.row(K::Scatling, kMonster | R::Aquatic, 14, 2.85f, 3, 0, Walk, {0.72f, 0.62f, 0.88f}, 4, {{itemOfBlock(BlockId::Manure), 1, 3, 0.82f}, {itemOfBlock(BlockId::Corn), 0, 1, 0.18f}, {items::Bucket, 1, 1, 0.01f}});
    b.row(K::CornbackScatling, kMonster | R::Aquatic, 30, 2.55f, 5, 5, Walk, {1.05f, 0.82f, 1.25f}, 10, {{itemOfBlock(BlockId::Manure), 2, 5, 1}, {itemOfBlock(BlockId::Corn), 1, 3, 0.85f}});
    b.row(K::DungBubble, kMonster | R::Aquatic, 20, 3.35f, 4, 1, Walk, {0.82f, 0.82f, 0.82f}, 7, {{itemOfBlock(BlockId::Manure), 1, 3, 0.75f}, {items::Slimeball, 0, 2, 0.42f}});
    b.row(K::SterlingScatlord, kMonster | R::Aquatic, 520, 2.65f, 12, 8, Walk, {3.4f, 3, 3.4f}, 120, {{items::ZuvovozShardPoop, 1, 1, 1}, {itemOfBlock(BlockId::Manure), 8, 16, 1}, {itemOfBlock(BlockId::Corn), 3, 7, 1}, {items::Emerald, 2, 5, 0.8f}});
    b.row(K::Rabbit, kPeaceful | R::Genetics | R::Leashable, 5, 2.75f, 0, 0, Walk, {0.46f, 0.62f, 0.58f}, 2, {{items::WheatCrackers, 1, 2, 1}});
    b.row(K::CornGuard, kMonster, 36, 2.45f, 6, 5, Walk, {0.68f, 1.92f, 0.68f}, 12, {});
    b.row(K::Dungworm, kPeaceful | R::Leashable | R::Tameable, 28, 3.15f, 0, 2, Walk, {0.95f, 0.72f, 2.25f}, 8, {{items::SepticResin, 0, 2, 0.45f}, {itemOfBlock(BlockId::Manure), 1, 3, 0.72f}});
    b.row(K::SepticTank, kMonster | R::Aquatic, 640, 1.75f, 14, 12, Walk, {4.4f, 3.6f, 4.4f}, 150, {{items::SepticResin, 8, 16, 1}, {items::MethaneCanister, 2, 5, 1}, {items::WaterproofBoots, 1, 1, 0.35f}, {items::Diamond, 2, 5, 0.7f}});
    b.row(K::ScatlingTrader, kPeaceful, 24, 1.35f, 0, 0, Walk, {0.62f, 1.75f, 0.62f}, 3, {{items::Emerald, 1, 2, 0.45f}, {itemOfBlock(BlockId::Corn), 1, 4, 0.75f}});
    // Tameable and aquatic with its own speed of 4.2, yet no experience and no drops.
    b.row(K::ScatlingRaft, kPeaceful | R::Tameable | R::Aquatic, 120, 4.2f, 0, 8, Walk, {2.2f, 0.48f, 3}, 0, {});
    b.row(K::StoolCrab, kPeaceful | R::Aquatic, 12, 2.1f, 0, 3, Walk, {0.82f, 0.42f, 0.82f}, 4, {{items::SepticResin, 0, 2, 0.42f}, {items::DungMinnow, 0, 1, 0.18f}});
    b.row(K::MethaneFirefly, kPeaceful, 5, 2.8f, 0, 0, Fly, {0.34f, 0.34f, 0.34f}, 2, {{items::MethaneCanister, 0, 1, 0.06f}, {items::SlurryBulb, 0, 1, 0.3f}});
    b.row(K::PipeEel, kMonster | R::Aquatic, 22, 3.4f, 5, 2, Walk, {0.46f, 0.42f, 2.1f}, 8, {{items::StoolEel, 1, 2, 1}, {items::DredgedScrap, 0, 2, 0.45f}});
    b.row(K::Clogling, kMonster, 26, 2.75f, 5, 1, Walk, {0.72f, 0.86f, 0.72f}, 9, {{itemOfBlock(BlockId::ClogTissue), 0, 2, 0.58f}, {items::SepticResin, 0, 1, 0.34f}});
    b.row(K::Scavenger, kPeaceful, 18, 2.6f, 0, 1, Walk, {0.58f, 1.1f, 0.58f}, 5, {{items::DredgedScrap, 1, 3, 0.85f}, {items::ScatlingScrip, 0, 1, 0.22f}});
    b.row(K::DungwormQueen, kPeaceful, 360, 1.05f, 0, 10, Walk, {3.2f, 2, 6.2f}, 70, {{items::PreFlushRelic, 1, 1, 1}, {items::SepticResin, 6, 14, 1}, {itemOfBlock(BlockId::DungwormEgg), 1, 3, 0.7f}});
    // The Boss flag is given by hand and is not derived from health: this kind has 1800 health
    // without it, while HomeroomRaider has it at 260. Raising a kind's health doesn't make it a
    // boss to code that tests the flag.
    b.row(K::GreatClog, kMonster, 1800, 0.72f, 18, 14, Walk, {7.2f, 7.8f, 7.2f}, 260, {{items::ClogHeart, 1, 1, 1}, {items::PreFlushRelic, 1, 2, 1}, {items::ScatlingScrip, 8, 16, 1}, {items::Diamond, 3, 7, 0.85f}});
    // Mob is the only flag, so this kind is neither passive nor hostile, despite its 250 damage.
    // Code that sorts mobs into those two groups must allow for one that is in neither.
    b.row(K::Buffalo, R::Mob, 4096, 8.5f, 250, 30, Walk, {2.35f, 2.45f, 3.35f}, 180, {{items::Leather, 8, 16, 1}, {items::RawBeef, 10, 20, 1}, {items::Diamond, 1, 3, 0.45f}});
    b.row(K::Bird, kPeaceful, 5, 3.6f, 0, 0, Fly, {0.52f, 0.42f, 0.68f}, 2, {{items::Feather, 0, 2, 0.72f}});
    b.row(K::RetroPhone, kThing, 1, 0, 0, 0, Walk, {0.72f, 0.34f, 0.48f}, 0, {});
    // Livestock with Tameable added, which makes it the only kind using that mask that can also
    // carry the taming flag.
    b.row(K::Donkey, kLivestock | R::Tameable, 18, 2.75f, 0, 2, Walk, {1.05f, 1.55f, 1.55f}, 4, {{items::Leather, 0, 2, 0.82f}});
    b.row(K::Zint, kPeaceful, 48, 2.25f, 0, 1, Walk, {0.68f, 1.92f, 0.68f}, 12, {{items::PeanutButter, 1, 2, 1}, {items::GoldIngot, 0, 2, 0.35f}});
    b.row(K::Zuvovoz, kMonster | R::Boss, 200, 5.94f, 0, 1, Walk, {0.6f, 1.8f, 0.6f}, 1000, {{items::StarCrystal, 4, 8, 1}, {items::Diamond, 8, 16, 1}, {items::PeanutButter, 16, 32, 1}, {items::PortalFluid, 1, 1, 1}});
    b.row(K::ShrillOtter, kMonster, 36, 3.45f, 7, 3, Walk, {0.82f, 0.85f, 1.55f}, 12, {{items::RawFish, 1, 3, 0.85f}, {items::CantusShard, 0, 2, 0.42f}});
    b.row(K::DealDough, kPeaceful, 24, 1.55f, 0, 1, Walk, {1.1f, 0.92f, 1.1f}, 5, {{items::Bread, 1, 3, 1}, {items::PeanutButter, 0, 1, 0.55f}, {items::WobbleToy, 1, 1, 0.1f}});
    b.row(K::SnapVine, kMonster, 28, 1.1f, 5, 1, Walk, {0.9f, 1.35f, 0.9f}, 8, {{items::NectarineShard, 0, 2, 0.55f}});
    b.row(K::Skywhale, kPeaceful, 80, 1.4f, 0, 0, Fly, {4.8f, 2.2f, 7.4f}, 18, {{items::GildedPlume, 0, 1, 0.08f}});
    b.row(K::Gustcloud, kMonster, 34, 3, 6, 1, Fly, {1.15f, 1.15f, 1.15f}, 11, {{itemOfBlock(BlockId::ColdVaporcloud), 0, 2, 0.65f}});
    b.row(K::Runbird, kPeaceful, 22, 3.2f, 0, 1, Walk, {0.85f, 1.75f, 1.05f}, 6, {{items::GildedPlume, 0, 1, 0.18f}});
    b.row(K::SlabGolem, kMonster, 420, 2.3f, 10, 8, Walk, {3.2f, 2.4f, 3.2f}, 80, {{items::BronzeDungeonKey, 1, 1, 1}, {items::NectarineShard, 8, 18, 1}});
    b.row(K::SkyMatron, kMonster, 760, 3, 14, 11, Walk, {1.15f, 2.6f, 1.15f}, 140, {{items::SilverDungeonKey, 1, 1, 1}, {items::AzuriteGemstone, 6, 12, 1}});
    b.row(K::SolarWarden, kMonster, 1400, 2.4f, 18, 14, Fly, {3.4f, 3.4f, 3.4f}, 260, {{items::GoldDungeonKey, 1, 1, 1}, {items::FloatiteGemstone, 5, 10, 1}, {items::GildedPlume, 1, 1, 1}});
    b.row(K::HologramCat, kPeaceful, 24, 3.25f, 5, 2, Walk, {0.62f, 0.82f, 0.78f}, 8, {{items::StaticHairball, 0, 1, 0.02f}});
    b.row(K::DungeonBrute, kMonster, 120, 0.82f, 14, 14, Walk, {0.92f, 2.2f, 0.92f}, 18, {{items::JadeIngot, 0, 2, 0.55f}});
    b.row(K::DungeonCaster, kMonster, 34, 1.55f, 2, 3, Walk, {0.68f, 1.72f, 0.68f}, 12, {{items::JadeRod, 0, 2, 0.48f}});
    b.row(K::DungeonSkitter, kMonster, 1, 6.4f, 1, 0, Walk, {0.34f, 0.42f, 0.34f}, 7, {{items::RibbonFiber, 0, 1, 0.35f}});
    b.row(K::SoftbodyBall, kThing, 9999, 0, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 0, {});
    b.row(K::Oriel, kPeaceful, 48, 4.6f, 0, 0, Walk, {0.68f, 1.82f, 0.68f}, 12, {{items::IceCream, 1, 3, 0.8f}, {items::RetroWeed, 2, 6, 1}, {items::RainbowStone, 1, 1, 0.35f}});
    b.row(K::Numeral, kPeaceful, 44, 2.4f, 4, 0, Walk, {1.25f, 2.4f, 0.65f}, 4, {{items::LapisDust, 1, 4, 1}, {items::NumeralSol, 1, 1, 1}});
    // Feep, Fig, Fow and Fowl repeat the numbers and drops of Sheep, Pig, Cow and Chicken. Nothing
    // links the rows, so a balance change to one of the farm animals must be repeated here if the
    // pair is to stay alike.
    b.row(K::Feep, kLivestock, 8, 1.4f, 0, 0, Walk, {0.9f, 1.2f, 0.9f}, 1, {{itemOfBlock(BlockId::Wool), 1, 1, 1}, {items::RawMutton, 1, 2, 1}});
    b.row(K::Fig, kLivestock, 10, 1.5f, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 1, {{items::RawPorkchop, 1, 3, 1}});
    b.row(K::Fow, kLivestock, 10, 1.4f, 0, 0, Walk, {0.9f, 1.3f, 0.9f}, 1, {{items::Leather, 0, 2, 1}, {items::RawBeef, 1, 3, 1}, {items::DNA, 0, 1, 0.12f}});
    b.row(K::Fowl, kLivestock, 4, 1.6f, 0, 0, Walk, {0.4f, 0.7f, 0.4f}, 1, {{items::Feather, 0, 2, 1}});
    // The six kinds from here to Thread have Passive without Mob. They share 100 health, no speed,
    // no drops and no experience, and no later pass gives them a brain or a frame.
    b.row(K::MayorGilt, R::Passive, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Ledger, R::Passive, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Brass, R::Passive, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Wick, R::Passive, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Pip, R::Passive, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::Thread, R::Passive, 100, 0, 0, 0, Walk, {1.25f, 2.2f, 1}, 0, {});
    b.row(K::TumbleBean, kPeaceful, 24, 3.6f, 0, 1, Walk, {0.75f, 1.35f, 0.65f}, 3, {{items::Slimeball, 1, 2, 1}, {items::LapisDust, 1, 3, 0.6f}});
    b.row(K::EmberMoth, kPeaceful, 6, 2.2f, 0, 0, Fly, {0.5f, 0.42f, 0.5f}, 1, {{items::EmberkinPowder, 0, 1, 0.35f}});
    b.row(K::Vezava, kMonster, 18, 3.2f, 0, 1, Walk, {0.95f, 1.05f, 0.95f}, 4, {{items::LiminalLatte, 0, 1, 0.35f}, {items::Feather, 0, 2, 0.5f}});
    b.row(K::CoffinRabbit, kPeaceful, 14, 2.9f, 3, 2, Walk, {0.62f, 1.25f, 0.62f}, 4, {{items::Leather, 0, 2, 0.8f}, {itemOfBlock(BlockId::Coffin), 1, 1, 0.12f}});
    b.row(K::Vantosh, kMonster | R::Boss, 900, 2.1f, 10, 10, Walk, {2.4f, 3.2f, 1}, 320, {{items::VantoshShard, 1, 1, 1}, {items::Diamond, 3, 6, 1}, {items::Book, 4, 8, 1}, {items::Emerald, 2, 5, 1}, {itemOfBlock(BlockId::Bookshelf), 2, 4, 1}, {items::Lubricant, 2, 4, 1}, {items::LiminalLatte, 2, 3, 1}, {itemOfBlock(BlockId::WhiteChocolate), 3, 20, 1}});
    // VantoshFurry and VantoshObject share a brain with Vantosh but have rows and set-ups of their
    // own, and they lack the Boss flag.
    b.row(K::VantoshFurry, kMonster, 16, 3.9f, 3, 2, Walk, {0.6f, 1.75f, 0.6f}, 4, {{items::Leather, 0, 2, 0.7f}, {items::FoxTail, 0, 1, 0.25f}});
    b.row(K::VantoshObject, kMonster, 14, 3.5f, 2, 3, Walk, {0.6f, 1.6f, 0.6f}, 4, {{items::Book, 0, 1, 0.4f}, {items::IronIngot, 0, 1, 0.25f}});
    // Another kind with Mob alone. It is marked as flying even though its speed is 0.
    b.row(K::Tevak8dos, R::Mob, 500, 0, 0, 20, Fly, {0.9f, 2.6f, 0.9f}, 0, {});
    b.row(K::CrucibleCube, kThing, 40, 0, 0, 0, Walk, {0.9f, 0.9f, 0.9f}, 0, {});
    b.row(K::CrucibleTurret, kThing, 40, 0, 0, 0, Walk, {0.62f, 1.3f, 0.62f}, 0, {});
    b.row(K::CruciblePlatform, kThing, 1000, 0, 0, 0, Walk, {3, 1, 3}, 0, {});
    b.row(K::CrucibleProp, kThing, 1000, 0, 0, 0, Walk, {0.1f, 0.1f, 0.1f}, 0, {});
    b.row(K::Boymoder, kMonster | R::Aquatic, 26, 2.35f, 3, 2, Walk, {0.6f, 1.6f, 0.6f}, 10, {{items::String, 0, 2, 0.6f}, {itemOfBlock(BlockId::Wool), 0, 1, 0.25f}, {items::CervicalDislocator, 1, 1, 0.06f}});
    b.row(K::Winter, kPeaceful | R::Aquatic, 40, 2, 0, 2, Walk, {0.6f, 1.7f, 0.6f}, 0, {{items::IceCream, 1, 1, 0.5f}});
    b.row(K::PrimedTnt, kThing, 9999, 0, 0, 0, Walk, {0.98f, 0.98f, 0.98f}, 0, {});

    // Families: the brain, the idle flavour and the species' trait leanings.
    b.family(K::Cow, farmAnimalBrain, &kCowFlavor, {12, 0, 8, 0, 0, 0});
    // The six leanings are stored as int8_t, so each must lie between -128 and 127; a constant
    // outside that range in these braces won't compile. Negative values are allowed, as with the
    // chicken's -20 and the rabbit's -22.
    b.family(K::Pig, farmAnimalBrain, &kPigFlavor, {18, 0, 0, 0, 0, 8});
    b.family(K::Sheep, farmAnimalBrain, &kSheepFlavor, {0, 0, 12, 0, 0, 0});
    b.family(K::Chicken, farmAnimalBrain, &kChickenFlavor, {0, 10, -20, 20, 0, 0});
    b.family(K::Donkey, farmAnimalBrain, &kDonkeyFlavor, {8, 18, 12, 0, 0, 0});
    b.family(K::ArcticFox, farmAnimalBrain, &kFoxFlavor, {0, 24, -12, 0, 0, 0});
    b.family(K::Rabbit, farmAnimalBrain, &kRabbitFlavor, {0, 30, -22, 18, 0, 0});
    // These four borrow a farm animal's idle flavour but pass no traits, so all six of their
    // leanings are 0. Feep idles with the sheep's numbers, for example, without the sheep's 12 in
    // the third place.
    b.family(K::Feep, farmAnimalBrain, &kSheepFlavor);
    b.family(K::Fig, farmAnimalBrain, &kPigFlavor);
    b.family(K::Fow, farmAnimalBrain, &kCowFlavor);
    b.family(K::Fowl, farmAnimalBrain, &kChickenFlavor);
    b.family(K::Gubby, farmAnimalBrain, &kLonerFlavor);
    b.family(K::Kith09, farmAnimalBrain, &kLonerFlavor);
    b.family(K::DealDough, farmAnimalBrain, &kLonerFlavor);
    // With no flavour given, the idle pointer is null for this kind and for the other families
    // below. Code shared between brains must check it before reading a flavour.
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
    // Not every kind with the kThing mask is listed. PhysicsBall, SoftbodyBall and PrimedTnt, for
    // example, are given no brain in this table.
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
    // Walks the enum by number, so the Jade kinds must stay together and in order. A new kind
    // inserted between Kith39 and Kith73 would get this brain without being named, and one placed
    // after Kith73 would not.
    for (int n = static_cast<int>(K::Kith39); n <= static_cast<int>(K::Kith73); ++n)
        b.family(static_cast<K>(n), creatureGroupBrain);
    // These kinds are listed by name because they are not one run of the enum. FirehouseEmployee
    // is absent, while its hostile counterpart is included; the two are separate kinds with
    // separate rows.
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
    // Uses the zombie's two sounds, so a change to the sounds themselves is heard from both kinds.
    b.voice(K::IceZombie, SoundId::ZombieHurt, SoundId::ZombieGroan);
    b.voice(K::Skeleton, SoundId::SkeletonHurt, SoundId::SkeletonRattle);
    // A frame is stored apart from the brain, and setting one leaves the other untouched. The six
    // kinds given a frame here appear in none of the family calls above.
    b.ownFrame(K::HologramCat, hologramCatFrame);
    b.ownFrame(K::Boymoder, boymoderFrame);
    b.ownFrame(K::Winter, winterFrame);
    for (K t : {K::DungeonBrute, K::DungeonCaster, K::DungeonSkitter})
        b.ownFrame(t, dungeonMobFrame);
    // Set-ups: what a family changes on a fresh record.
    b.setup(K::Villager, villagerSetup);
    b.setup(K::Bird, birdSetup);
    b.setup(K::Slime, slimeSetup);
    b.setup(K::SepticTank, septicTankSetup);
    b.setup(K::ScatlingRaft, scatlingRaftSetup);
    b.setup(K::HologramCat, hologramCatSetup);
    b.setup(K::Buffalo, buffaloSetup);
    b.setup(K::RetroPhone, retroPhoneSetup);
    // This kind has a set-up and the one-second first-shot delay, but neither a brain nor a frame
    // from this table.
    b.setup(K::Zuvovoz, zuvovozSetup);
    b.setup(K::Vantosh, vantoshSetup);
    b.setup(K::VantoshFurry, vantoshFurrySetup);
    b.setup(K::VantoshObject, vantoshObjectSetup);
    // Looks: how the renderer draws and animates a kind beyond its model.
    using L = MobLookFlag;
    // Flags are combined with OR, so a kind may appear in several of these calls in any order. The
    // chicken ends up with Grazes and Pecks, the rabbit with Grazes and Hops.
    for (K t : {K::Cow, K::Pig, K::Sheep, K::Chicken, K::Rabbit, K::Donkey, K::Feep, K::Fig, K::Fow, K::Fowl})
        b.draws(t, L::Grazes);
    b.draws(K::Chicken, L::Pecks);
    b.draws(K::Fowl, L::Pecks);
    b.draws(K::Rabbit, L::Hops);
    // Two flags in one call; the bird gains OwnPoses as a third in the loop below.
    b.draws(K::Bird, L::Flaps | L::BirdSpecies);
    b.draws(K::EmberMoth, L::Flaps);
    for (K t : {K::ToskoCube, K::BoilerBot, K::SleepyStar, K::Zorvek, K::HomeroomRaider, K::SterlingScatlord,
                K::DungwormQueen, K::GreatClog, K::Buffalo, K::Bird, K::Zuvovoz, K::DealDough, K::SlabGolem,
                K::SkyMatron, K::SolarWarden, K::EmberMoth, K::Vantosh})
        b.draws(t, L::OwnPoses);
    b.draws(K::Buffalo, L::GrowsWithBox);
    // This list differs from the one for looseThingBrain: XpOrb has that brain but not this flag,
    // and PhysicsBall, SoftbodyBall and PrimedTnt have the flag but not the brain. A new loose
    // kind has to be considered for both.
    for (K t : {K::Arrow, K::Projectile, K::Fireball, K::PhysicsBall, K::DroppedItem, K::SoftbodyBall, K::PrimedTnt})
        b.draws(t, L::Loose);
    b.draws(K::CrucibleProp, L::Prop);
    b.draws(K::Slime, L::SlimeBody);
    b.draws(K::Fish, L::FishSpecies);
    b.draws(K::HologramCat, L::CosmeticTint);
    b.draws(K::ToskoCube, L::Sticks);
    b.draws(K::Blastling, L::FuseFlash);
    b.draws(K::Kith67, L::Frosts);
    b.draws(K::Kith68, L::Frosts);
    b.drawing(K::Numeral).lightFloor = 0.72f;
    // The four lookalikes get their own light floor, while the farm animals whose numbers they
    // repeat keep the default.
    for (K t : {K::Feep, K::Fig, K::Fow, K::Fowl})
        b.drawing(t).lightFloor = 0.58f;
    b.drawing(K::EmberMoth).lightFloor = 0.88f;
    b.drawing(K::HomeroomRaider).skin = 1;
    // Motion holds one value, unlike the flags, so a later assignment replaces an earlier one. All
    // five kinds given a motion here also carry OwnPoses from the loop above; keep the two in step
    // when adding another.
    b.drawing(K::DealDough).motion = MobMotion::Bounce;
    b.drawing(K::Buffalo).motion = MobMotion::Charger;
    b.drawing(K::BoilerBot).motion = MobMotion::Boiler;
    b.drawing(K::EmberMoth).motion = MobMotion::Flutter;
    b.drawing(K::Bird).motion = MobMotion::Wingbeat;
    // Glows: variants, radius, colour, intensity.
    b.glows(K::Emberkin, {0, 255, 6.5f, {1.0f, 0.46f, 0.10f}, 0.82f});
    // The first two numbers are the first and last variant that the light applies to, so 1, 1
    // means variant 1 alone. This entry is added before the one spanning 0 to 255 and so stays
    // ahead of it in the list. Both spans cover variant 1, with a radius of 5.5 in this entry and
    // 7 in the next.
    b.glows(K::Fireball, {1, 1, 5.5f, {1.0f, 0.34f, 0.06f}, 1.2f});
    b.glows(K::Fireball, {0, 255, 7.0f, {1.0f, 0.34f, 0.06f}, 1.2f});
    b.glows(K::SleepyStar, {0, 255, 10.0f, {0.56f, 1.0f, 0.22f}, 0.85f});
    b.glows(K::WeedCar, {0, 255, 6.0f, {0.70f, 0.86f, 1.0f}, 0.55f});
    b.glows(K::Zorvek, {0, 255, 12.0f, {0.24f, 0.72f, 1.0f}, 0.95f});
    b.glows(K::Orange, {0, 255, 5.5f, {1.0f, 0.42f, 0.10f}, 0.75f});
    b.glows(K::MiniSleepyStar, {0, 255, 5.0f, {0.56f, 1.0f, 0.22f}, 0.70f});
    b.glows(K::Buffalo, {3, 3, 11.0f, {1.0f, 0.055f, 0.015f}, 1.35f}); // its laser state
    // Limited to variant 0, where most lights above span 0 to 255.
    b.glows(K::RetroPhone, {0, 0, 2.8f, {0.2f, 1.0f, 0.44f}, 0.46f});
    // The kinds a tripping player may see a mob drawn as, in the order the trip draws from.
    int8_t morph = 0;
    // Numbers the listed kinds from 0 upwards without gaps: Cow gets 0, Pig 1, and so on to
    // GurgleToilet with 11. Inserting or moving a kind renumbers those after it, so add new ones
    // at the end to keep the existing numbers. Kinds left out keep MobDef's default.
    for (K t : {K::Cow, K::Pig, K::Sheep, K::Chicken, K::Villager, K::ToskoCube, K::Zombie, K::Skeleton,
                K::Blastling, K::Spider, K::Secondman, K::GurgleToilet})
        b.rows[static_cast<size_t>(t)].tripMorph = morph++;
    // Copies the array out of the local builder. The cost is paid once, because mobDef keeps the
    // result.
    return b.rows;
}

// Returned for values outside the table. It is a single lasting object, so mobDef can hand out a
// reference to it just as it does for a real row.
const MobDef kDefaultRow{};

} // namespace

// Looks up a kind's row and always returns a valid reference, which stays good for as long as the
// table exists. Callers may keep it and must treat it as shared data: it describes the kind, not
// one entity.
const MobDef& mobDef(EntityType type)
{
    // Built on the first call and reused afterwards. C++ guarantees that a local static is
    // initialised once even if several threads arrive together. It also means that the item
    // lookups in buildTable run at that first call and not while the program's global objects are
    // being set up.
    static const std::array<MobDef, kRows> table = buildTable();
    // The swap must come before the index is taken. The caller then gets the whole ToskoCube row,
    // including its model, brain and drops, and can't tell from the row that another kind was
    // asked for.
    if (type == EntityType::LegacyOhioMob)
        type = EntityType::ToskoCube;
    // The cast to an unsigned type lets one comparison cover both ends: COUNT itself equals kRows
    // and fails the test, and a negative value would turn into a huge index and fail it too. Both
    // get the default row.
    const auto i = static_cast<size_t>(type);
    return i < kRows ? table[i] : kDefaultRow;
}

} // namespace tevak2
