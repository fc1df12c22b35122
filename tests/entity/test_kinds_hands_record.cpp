// Every kind met by a player's hands and blows, held against records: each
// held item offered twice (plain, sneaking from behind with a stack of two,
// creative, and a villager sneaked on from the front), a blow, a sweep and a
// kill with everything dropped, the traits an animal is born with, inherits,
// yields and keeps in a cage; companions through a portal, boiler bots and
// buffalo herds, how each kind is made, born and pressed on a player, bodies
// on every block, and the farm animals' family scenes.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "block/ItemIds.h"
#include "entity/ActiveEffect.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Drives the entity manager through fixed scenes, writes what happens as text and compares it with
// a stored record at the end of each test. The managers' callbacks append to a log, bodies and
// inventories are printed by shared helpers, and rows follow the order of the loops, so a changed
// seed, loop order or number format alters the record as surely as a changed behaviour. Seeds are
// fixed, mostly a base plus the kind's number. Values are rounded to hundredths here, which keeps
// smaller drift out of the text.
float handRound(float v) { return std::round(v * 100.0f) / 100.0f; }

// Tries the dimensions in order and returns the first that admits the kind. The search stops at
// the last one without asking about it, so a kind refused by all the others gets the last
// dimension whether or not it is admitted there.
int firstDimOf(EntityType t)
{
    int dim = 0;
    while (dim < kDimCount - 1 && !EntityManager::canExistInDimension(t, static_cast<DimId>(dim)))
        ++dim;
    return dim;
}

// Collects callback text in the order the calls arrive. The callers clear it between steps, so a
// printed row holds what happened since the row before.
struct HandsLog {
    std::string events;
};

// The callbacks keep a reference to the log, so the log must outlive their last call. Each entry
// starts with a space, which lets rows be joined without separators and lets a search for " used"
// match a whole word.
void listen(EntityManager& m, HandsLog& log)
{
    m.onChatLine = [&log](const std::string& line) { log.events += " say[" + line + "]"; };
    m.onPickupSound = [&log] { log.events += " pickup"; };
    m.onAffectionParticles = [&log](const glm::vec3& at, int n) {
        // Five characters are kept from the six-decimal text: a height of 64.9 becomes "64.900000"
        // and is written as "64.90".
        log.events += " love" + std::to_string(n) + "@" + std::to_string(handRound(at.y)).substr(0, 5);
    };
    m.onReputationChange = [&log](int d, const std::string& why) {
        log.events += " rep" + std::to_string(d) + why;
    };
    m.onOpenPouch = [&log](uint32_t, const ItemStack& s) { log.events += " pouch" + std::to_string(s.id); };
    m.onMobSound = [&log](MobSound s, EntityType t, const glm::vec3&) {
        log.events += " sound" + std::to_string(int(s)) + "/" + std::to_string(int(t));
    };
    m.onMobKilled = [&log](EntityType t, const glm::vec3&, int killer) {
        log.events += " killed" + std::to_string(int(t)) + "by" + std::to_string(killer);
    };
}

// Writes one body on one line in a fixed order. States such as tamed or ridden appear when set and
// are left out otherwise, so a missing word means false. Yaw is rounded to a whole degree, the
// other measures to hundredths. The same text serves to compare a body before and after an offer,
// so a field left out here also goes unnoticed there.
void writeBody(std::ostringstream& out, const Entity& e)
{
    out << int(e.type) << (e.alive ? "" : " dead") << " hp " << handRound(e.health) << " v" << int(e.variant)
        << (e.tamed ? " tamed" : "") << (e.leashed ? " leashed" : "") << (e.ridden ? " ridden" : "")
        << (e.angry ? " angry" : "") << (e.stickyTosko ? " sticky" : "") << (e.specialUsed ? " used" : "")
        << " alert " << handRound(e.alert) << " love " << handRound(e.inLove) << " age " << handRound(e.age)
        << " rest " << handRound(e.breedCooldown) << " hurt " << handRound(e.hurtTime) << " steroid "
        << int(e.steroidStacks) << " special " << handRound(e.specialCd) << " focus " << handRound(e.focusPos.x)
        << "," << handRound(e.focusPos.z) << " at " << handRound(e.pos.x) << "," << handRound(e.pos.y) << ","
        << handRound(e.pos.z) << " vel " << handRound(e.vel.x) << "," << handRound(e.vel.y) << ","
        << handRound(e.vel.z) << " size " << handRound(e.size.x) << "," << handRound(e.size.y) << " yaw "
        << std::lround(e.yaw) << " panic " << handRound(e.panicTime) << " flee " << handRound(e.fleeDir.x) << ","
        << handRound(e.fleeDir.z) << " wish " << handRound(e.wishDir.x) << "," << handRound(e.wishDir.z);
    if (e.itemId != ITEM_NONE)
        out << " item " << e.itemId << "x" << e.itemCount;
    if (e.xpValue != 0)
        out << " xp " << e.xpValue;
}

// Lists filled slots as slot:item x count and adds the caged animal's kind in brackets, so two
// cages of the same item with different kinds inside give different text. An empty inventory gives
// an empty string.
std::string inventoryText(const Inventory& inv)
{
    std::string s;
    for (int i = 0; i < Inventory::kSlotCount; ++i) {
        const ItemStack& st = inv.slot(i);
        if (st.empty())
            continue;
        s += " " + std::to_string(i) + ":" + std::to_string(st.id) + "x" + std::to_string(st.count);
        if (st.caged.occupied())
            s += "[" + std::to_string(int(st.caged.type)) + "]";
    }
    return s;
}

// The world is filled once and kept for all offers, while the player and inventory are replaced
// for each. A block changed by one offer would still be changed for the next.
struct HandScene {
    World world;
    Player player;
    Inventory inventory;
};

// Style 0 is a plain offer from the front, 1 sneaks from behind with two items, 2 is a creative
// player and 3 sneaks from the front. A fresh manager is made per call, and nothing is written if
// neither round had an effect.
void offerTo(std::ostringstream& out, HandScene& s, EntityType t, int i, ItemId item, int style)
{
    const int dim = firstDimOf(t);
    // The seed depends on the kind alone, so all items and styles for that kind start from the
    // same random sequence and differ by the offer.
    EntityManager m(s.world, 0xAD0E0000u + static_cast<uint32_t>(i), static_cast<DimId>(dim));
    HandsLog log;
    listen(m, log);
    m.spawn(t, {0.5f, 64.0f, 0.5f});
    m.flushPending();
    Entity& mob = m.mutableEntities().front();
    // Yaw 0 faces +x. With the mob at x 0.5, a player at 2.5 is then 2 blocks in front and one at
    // -1.5 is 2 blocks behind.
    mob.yaw = 0.0f;
    // A villager read from an old save stands until its first frame.
    mob.alive = true;
    // Two more villagers stand 21 blocks to one side and 28.5 to the other. They come after the
    // mob under test, which keeps index 0, and the earlier reference is not used again because
    // these spawns may move the list.
    if (t == EntityType::Villager)
        for (const float x : {-20.5f, 29.0f})
            m.spawn(EntityType::Villager, {x, 64.0f, 0.5f}).alive = true;
    s.player = Player{};
    s.inventory = Inventory{};
    s.player.mode = style == 2 ? GameMode::Creative : GameMode::Survival;
    s.player.sneaking = style == 1 || style == 3;
    s.player.pos = {style == 1 ? -1.5f : 2.5f, 64.0f, 0.5f};
    s.player.syncCamera();
    // One item used up in the first round leaves an empty hand for the second; the pair of style 1
    // still has one left.
    if (item != ITEM_NONE)
        s.inventory.slot(s.inventory.selectedHotbar()) = ItemStack(item, style == 1 ? 2 : 1);
    const std::string before = inventoryText(s.inventory);
    std::ostringstream first;
    writeBody(first, m.entities().front());
    const std::string start = first.str();
    std::string rows;
    // The second round starts from whatever the first left behind, both in the mob and in the
    // hand, so it shows what a repeated use does. Flushing before the rows are written brings in
    // anything the use spawned.
    for (int round = 0; round < 2; ++round) {
        log.events.clear();
        const bool used = m.interactEntity(0, s.player, s.inventory);
        m.flushPending();
        std::ostringstream row;
        row << "  #" << round << (used ? " used" : " no") << log.events << " |" << inventoryText(s.inventory)
            << (s.player.riding ? " riding" : "") << "\n";
        for (const Entity& e : m.entities()) {
            row << "   ";
            writeBody(row, e);
            row << "\n";
        }
        rows += row.str();
    }
    std::ostringstream after;
    writeBody(after, m.entities().front());
    // An offer is quiet when it was not used, nobody spoke, the first body and the inventory read
    // as before, and no second body exists. A sound alone does not make it worth a row. Villager
    // scenes hold three bodies and so are written even when nothing happened.
    const bool quiet = rows.find(" used") == std::string::npos && rows.find("say[") == std::string::npos &&
                       after.str() == start && inventoryText(s.inventory) == before && m.entities().size() == 1;
    if (quiet)
        return;
    out << i << " holding " << item << " style " << style << "\n" << rows;
}

TEST(KindsHandsRecord, EveryKindOfferedEachHeldItemTwice)
{
    testsupport::initBlockTables();
    HandScene s;
    testsupport::fillCells(s.world, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(s.world);
    // The raft kits are offered together with the item numbers just before the first and just
    // after the last of them, so both edges of that range are on record.
    const ItemId offered[] = {ITEM_NONE,
                              items::Emerald,
                              items::Lead,
                              items::Bucket,
                              items::Apple,
                              items::Slimeball,
                              items::HedgeTrimmers,
                              static_cast<ItemId>(BlockId::EphedraSinica),
                              items::SteroidShot,
                              items::EmptyAnimalCage,
                              items::Clampy,
                              items::GubbyMeat,
                              items::Berry,
                              static_cast<ItemId>(BlockId::Corn),
                              static_cast<ItemId>(items::RaftStorageKit - 1),
                              items::RaftStorageKit,
                              items::RaftArmorKit,
                              items::RaftDredgingKit,
                              static_cast<ItemId>(items::RaftDredgingKit + 1)};
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        std::vector<ItemId> items(std::begin(offered), std::end(offered));
        const ItemId food = EntityManager::breedingFood(t);
        // The kind's own breeding food is added unless it is already among the items above, which
        // avoids offering it twice and doubling its rows.
        if (food != ITEM_NONE && std::find(items.begin(), items.end(), food) == items.end())
            items.push_back(food);
        for (const ItemId item : items) {
            // The fourth style is for villagers alone; other kinds get the first three.
            for (int style = 0; style < (t == EntityType::Villager ? 4 : 3); ++style)
                offerTo(out, s, t, i, item, style);
        }
    }
    testsupport::expectMatchesRecord("kinds_hands", out.str());
}

TEST(KindsHandsRecord, EveryKindStruckSweptAndKilledWithItsDrops)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        EntityManager m(world, 0xB10E0000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimOf(t)));
        HandsLog log;
        listen(m, log);
        m.spawn(t, {0.5f, 64.0f, 0.5f});
        // The pig stands 1.2 blocks from the target, so a sweeping blow has a neighbour it may
        // reach and a plain one can be seen to spare it.
        m.spawn(EntityType::Pig, {1.7f, 64.0f, 0.5f});
        m.flushPending();
        out << i << " armour " << m.mobArmorPoints(m.entities().front()) << "\n";
        const struct {
            float amount;
            glm::vec3 knock;
            bool sweep;
            int credit;
        } blows[] = {{3.0f, {1, 0, 0}, false, -1}, {2.0f, {0, 0, -1}, true, 0}, {0.5f, {0, 0, 0}, false, 1}};
        m.mutableEntities().front().onGround = true;
        // The three blows are taken in turn, so steps 3 and 4 repeat the blows of steps 0 and 1:
        // the 3.0 blow under resistance and then the 2.0 sweep against a raised shield. Comparing
        // the repeated rows shows what those defences change.
        for (int k = 0; k < 5; ++k) {
            const auto& b = blows[k % 3];
            Entity& target = m.mutableEntities().front();
            // Two entries of the same effect with different numbers are set together, so the
            // record shows how the blow treats a doubled effect. They are not removed here before
            // the shielded step.
            if (k == 3)
                target.effects = {{EffectType::Resistance, 5.0f, 1, 0.0f}, {EffectType::Resistance, 0.0f, 6, 0.0f}};
            if (k == 4)
                target.shielded = true;
            log.events.clear();
            m.damageEntity(0, b.amount, b.knock, b.sweep, b.credit);
            m.flushPending();
            out << " blow " << b.amount << (b.sweep ? " sweep" : "") << log.events << "\n";
            for (const Entity& e : m.entities()) {
                out << "   ";
                writeBody(out, e);
                out << "\n";
            }
        }
        // The shield is lowered so that it does not colour the backlash and the kill that follow.
        m.mutableEntities().front().shielded = false;
        Entity shot;
        shot.backlashArmed = true;
        shot.shooterNetId = m.entities().front().netId;
        m.applyProjectileLeafBacklash(shot, 4.0f);
        // The same shot is applied twice and health is printed after both, so the number reveals
        // whether a shot strikes back once or on each call.
        m.applyProjectileLeafBacklash(shot, 4.0f);
        out << " backlash hp " << handRound(m.entities().front().health) << "\n";
        log.events.clear();
        // The blows or the backlash may already have killed a weak kind, and killing it again
        // would mix a second death into the row.
        if (m.entities().front().alive)
            m.killMob(0, 0);
        m.flushPending();
        out << " kill" << log.events << "\n";
        for (const Entity& e : m.entities()) {
            out << "   ";
            writeBody(out, e);
            out << "\n";
        }
        // A kind carrying the marked variant bit: only the one that is spared by it stays.
        m.spawn(t, {3.5f, 64.0f, 3.5f}).variant = 0x21;
        // A spawn goes to the end of the list, so the marked body is the last one, whatever drops
        // and neighbours lie before it.
        const int marked = static_cast<int>(m.entities().size()) - 1;
        m.killMob(marked, 0);
        out << " marked " << m.entities()[static_cast<size_t>(marked)].alive << "\n";
        // Drained once per kind, after both kills, so the credited loot covers the blows, the
        // ordinary kill and the marked one together.
        for (const auto& loot : m.drainCreditedLoot())
            out << "  credited " << loot.player << " " << loot.item << "x" << loot.count << " xp " << loot.experience
                << "\n";
    }
    EntityManager m(world, 3, DimId::Overworld);
    float unblockable = 0.0f;
    int leafPlayer = -1;
    m.onPlayerHitUnblockable = [&unblockable](float d, const glm::vec3&) { unblockable += d; };
    // Player and damage are packed into one number: player 3 struck for 1.5 gives 315. A later
    // call replaces it, whereas the unblockable damage above is summed, and -1 means no call came.
    m.onLeafBacklash = [&leafPlayer](uint8_t who, float d, const glm::vec3&) { leafPlayer = who * 100 + int(d * 10); };
    for (const uint8_t owner : {uint8_t{0}, uint8_t{3}}) {
        Entity shot;
        shot.backlashArmed = true;
        shot.ownerPlayer = owner;
        m.applyProjectileLeafBacklash(shot, 6.0f);
        m.applyProjectileLeafBacklash(shot, 6.0f);
        // An unarmed shot and an armed one with zero damage run beside the real ones; anything
        // they caused would change the same two totals.
        Entity unarmed;
        m.applyProjectileLeafBacklash(unarmed, 6.0f);
        Entity nothing;
        nothing.backlashArmed = true;
        m.applyProjectileLeafBacklash(nothing, 0.0f);
    }
    Entity lost;
    lost.backlashArmed = true;
    // No body in this new manager carries that number, so this is the case of a shooter that can
    // no longer be found.
    lost.shooterNetId = 999;
    m.applyProjectileLeafBacklash(lost, 6.0f);
    out << "backlash to player " << unblockable << " to player three " << leafPlayer << "\n";
    testsupport::expectMatchesRecord("kinds_blows", out.str());
}

// Writes the six traits in a fixed order without rounding, so a change of a single point shows.
// The numbers are converted to digits by to_string; streaming a byte-wide value directly would
// print it as a character.
std::string traitsText(const AnimalTraits& t)
{
    return std::to_string(t.meatYield) + "," + std::to_string(t.moveSpeed) + "," + std::to_string(t.bodySize) + "," +
           std::to_string(t.agingSpeed) + "," + std::to_string(t.ephedrineYield) + "," +
           std::to_string(t.manureRate);
}

TEST(KindsHandsRecord, TraitsBornInheritedYieldedAndCaged)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    // The loop runs one past the last biome on purpose of its bound, so the result for a value
    // outside the list is recorded as well.
    for (int b = 0; b <= static_cast<int>(Biome::COUNT); ++b) {
        out << "biome " << b;
        for (const DimId d : {DimId::Overworld, DimId::Jade, DimId::Poop, DimId::Inferno})
            out << " " << traitsText(EntityManager::wildAnimalTraits(EntityType::Cow, d, static_cast<Biome>(b), 77));
        out << "\n";
    }
    // Zero, one and all bits set are the ends of the seed's range, where a weak mix of bits would
    // show most plainly.
    for (const uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 0x12345678u}) {
        out << "seed " << seed << " "
            << traitsText(EntityManager::wildAnimalTraits(EntityType::Pig, DimId::Overworld, Biome::Desert, seed))
            << "\n";
    }
    // The two parents lie far apart in all six traits, so a child's value tells which side it
    // leans to. Despite the name, this one is the higher of the two in ageing speed and ephedrine
    // yield.
    AnimalTraits low;
    low.meatYield = 40;
    low.moveSpeed = 41;
    low.bodySize = 60;
    low.agingSpeed = 200;
    low.ephedrineYield = 220;
    low.manureRate = 90;
    AnimalTraits high;
    high.meatYield = 220;
    high.moveSpeed = 150;
    high.bodySize = 180;
    high.agingSpeed = 45;
    high.ephedrineYield = 40;
    high.manureRate = 130;
    for (uint32_t seed = 0; seed < 48; ++seed) {
        // Multiplying spreads neighbouring seeds over the whole 32 bits, and unsigned overflow
        // simply wraps: 0 gives 7, 1 gives 2246822526 and 2 gives 198677749. The parents are then
        // swapped under the same seed, so any dependence on their order is visible.
        const uint32_t s = seed * 2246822519u + 7u;
        out << "child " << seed << " " << traitsText(EntityManager::inheritAnimalTraits(low, high, s)) << " "
            << traitsText(EntityManager::inheritAnimalTraits(high, low, s)) << "\n";
    }
    // Draws with the rare mutation bits clear, so both signs of a mutation show.
    for (uint32_t x = 0, found = 0; x < 200000 && found < 6; ++x) {
        const AnimalTraits c = EntityManager::inheritAnimalTraits(AnimalTraits{}, AnimalTraits{}, x);
        const AnimalTraits d = EntityManager::inheritAnimalTraits(AnimalTraits{}, AnimalTraits{}, x ^ 1u);
        // A child of two default parents counts as mutated when its meat yield leaves 92 to 108:
        // 91 and 109 are printed, 92 and 108 are passed over. The twin, drawn with the lowest bit
        // flipped, is printed beside it without being tested. The search ends after six finds or
        // 200000 draws.
        if (c.meatYield < 92 || c.meatYield > 108) {
            out << "mutated " << x << " " << traitsText(c) << " " << traitsText(d) << "\n";
            ++found;
        }
    }
    // The steps of 15 end exactly at 255, the largest byte. The counter is an int because a byte
    // would wrap from 255 to 14 and the loop would not end.
    for (int v = 0; v < 256; v += 15)
        out << "multiplier " << v << " " << EntityManager::traitMultiplier(static_cast<uint8_t>(v)) << "\n";
    World world;
    testsupport::fillCells(world, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        EntityManager m(world, 0xCA9E0000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimOf(t)));
        m.spawn(t, {0.5f, 64.0f, 0.5f});
        m.flushPending();
        Entity& e = m.mutableEntities().front();
        out << i << " food " << EntityManager::breedingFood(t) << " ephedra " << EntityManager::ephedraDamage(t)
            << " urine " << EntityManager::ephedrineProduction(e) << " meat";
        // Three base amounts meet a roll at the bottom, middle and top of 16 bits, giving nine
        // counts that show how rounding and luck work on the yield.
        for (const int base : {0, 1, 3})
            for (const uint32_t r : {0u, 0x7FFFu, 0xFFFFu})
                out << " " << EntityManager::meatDropCount(e, base, r);
        out << " traits " << traitsText(e.traits) << " from " << int(e.traitOriginDimension) << "/"
            << int(e.traitOriginBiome);
        // Both feedings sit in one output chain, which C++17 evaluates from left to right, so the
        // second figure is that of an animal already fed. The steroid line below needs the same
        // order: the dose must come before the size and traits are read.
        out << " feed " << int(m.feedAnimal(0)) << "," << int(m.feedAnimal(0));
        out << " steroid " << m.applySteroid(0) << " " << handRound(e.size.x) << "," << handRound(e.size.y) << " "
            << traitsText(e.traits);
        CagedAnimalData cage;
        // The animal caught here has been fed twice and dosed, so the cage is checked with a
        // changed body and not a fresh one. The entity reference taken earlier is not used after
        // the capture, which may alter the list.
        const bool caught = m.captureAnimal(0, cage);
        out << " cage " << caught;
        if (caught) {
            out << " [" << int(cage.type) << " f" << int(cage.flags) << " v" << int(cage.variant) << " g"
                << int(cage.familyGeneration) << " hp " << handRound(cage.health) << " age " << handRound(cage.age)
                << " " << traitsText(cage.traits) << "]";
            const Entity* back = m.releaseAnimal(cage, {3.5f, 64.0f, 3.5f});
            // A release can give back no body, and then the row simply ends after the cage. The
            // returned pointer is read at once, before anything else is spawned.
            if (back != nullptr) {
                out << " back ";
                std::ostringstream body;
                writeBody(body, *back);
                out << body.str() << " " << traitsText(back->traits);
            }
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("kinds_traits", out.str());
}

// The companions that follow a player through a portal and where each lands,
// for arrivals on open ground, against a wall, over water, in mid-air,
// walled in and walled in but for a trench at the edge of the search, to a
// plain world and to one that turns raiders away.
TEST(KindsHandsRecord, CompanionsFollowingThroughEachKindOfArrival)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    for (int arrival = 0; arrival < 6; ++arrival) {
        for (const DimId to : {DimId::Overworld, DimId::Poop}) {
            for (const uint8_t owner : {uint8_t{0}, uint8_t{1}}) {
                World from;
                // The floor stretches to x -60 so that the tame cube at -50.5 has ground under it,
                // 51 blocks from the portal, far from the rest of the crowd.
                testsupport::fillCells(from, {-60, 60, -10}, {10, 63, 10}, BlockId::Stone);
                testsupport::markGenerated(from);
                World there;
                testsupport::fillCells(there, {-12, 60, -12}, {12, 63, 12}, BlockId::Stone);
                if (arrival == 1)
                    testsupport::fillCells(there, {-1, 64, -12}, {1, 70, 12}, BlockId::Stone);
                if (arrival == 2)
                    testsupport::fillCells(there, {-3, 63, -3}, {3, 63, 3}, BlockId::Water);
                if (arrival == 3)
                    testsupport::fillCells(there, {-12, 60, -12}, {12, 63, 12}, BlockId::Air);
                if (arrival >= 4)
                    testsupport::fillCells(there, {-12, 58, -12}, {12, 72, 12}, BlockId::Stone);
                // Walled in but for a trench round the arrival, as far out as a companion is looked for.
                if (arrival == 5)
                    for (int d = -5; d <= 5; ++d)
                        for (const glm::ivec2 c : {glm::ivec2(d, -5), glm::ivec2(d, 5), glm::ivec2(-5, d), glm::ivec2(5, d)})
                            testsupport::fillCells(there, {c.x, 64, c.y}, {c.x, 66, c.y}, BlockId::Air);
                testsupport::markGenerated(there);
                EntityManager src(from, 0xC0A70000u, DimId::Overworld);
                EntityManager dst(there, 0xC0A80000u, to);
                // A sheep already stands where the companions arrive, so the target list is not
                // empty and its first row is a body that did not travel.
                dst.spawn(EntityType::Sheep, {0.5f, 64.0f, 0.5f});
                const struct {
                    EntityType type;
                    glm::vec3 at;
                    int how; // 0 none, 1 ridden, 2 tamed, 3 leashed, 4 the ride
                    uint8_t owner;
                } crowd[] = {{EntityType::Donkey, {1.5f, 64, 0.5f}, 1, 0},   {EntityType::ToskoCube, {3.5f, 64, 0.5f}, 2, 0},
                             {EntityType::ToskoCube, {-50.5f, 64, 0.5f}, 2, 0}, {EntityType::Pig, {5.5f, 64, 2.5f}, 3, 0},
                             {EntityType::Cow, {5.5f, 64, -2.5f}, 3, 1},    {EntityType::Villager, {-2.5f, 64, 0.5f}, 3, 0},
                             {EntityType::HomeroomRaider, {-4.5f, 64, 3.5f}, 3, 0},
                             {EntityType::Zombie, {-4.5f, 64, -3.5f}, 0, 0}, {EntityType::Chicken, {7.5f, 64, 0.5f}, 4, 1},
                             {EntityType::ToskoCube, {8.5f, 64, 5.5f}, 1, 1}, {EntityType::Pig, {2.5f, 64, 6.5f}, 0, 0}};
                uint32_t ride = 0;
                // Each body gets leftover motion, a wish, a vehicle number and a sideways up
                // direction, as well as low health. Printed again on arrival, they show what the
                // crossing resets and what it carries over.
                for (const auto& c : crowd) {
                    Entity& e = src.spawn(c.type, c.at);
                    e.ownerPlayer = c.owner;
                    e.ridden = c.how == 1;
                    e.tamed = c.how == 2;
                    e.leashed = c.how == 3;
                    e.vel = {1.0f, 2.0f, 3.0f};
                    e.wishDir = {1.0f, 0.0f, 0.0f};
                    e.vehicleNetId = 9;
                    e.stickyUp = {1.0f, 0.0f, 0.0f};
                    e.health = 3.5f;
                    if (c.how == 4)
                        ride = e.netId;
                }
                // The last pig is dead but leashed, so it has a reason to follow and a reason not
                // to. It is set after the loop through the list itself, since the references used
                // there are gone.
                src.mutableEntities().back().alive = false;
                src.mutableEntities().back().leashed = true;
                // The ride is the chicken, which belongs to player 1, yet its number is passed for
                // both owners. The record thus includes a ride named by a player who does not own
                // it.
                const auto moved = src.transferCompanionsTo(dst, {0.5f, 64.0f, 0.5f}, {0.5f, 64.0f, 0.5f}, owner, ride);
                out << "arrival " << arrival << " to " << int(to) << " owner " << int(owner) << " moved";
                // The pairs join the number a body had in the old world to the one it has in the
                // new.
                for (const auto& [a, b] : moved)
                    out << " " << a << "->" << b;
                out << "\n";
                for (const Entity& e : src.entities())
                    out << "  left " << int(e.type) << (e.alive ? "" : " gone") << (e.ridden ? " ridden" : "")
                        << (e.leashed ? " leashed" : "") << "\n";
                for (const Entity& e : dst.entities()) {
                    out << "  there ";
                    writeBody(out, e);
                    out << " home " << handRound(e.homePos.x) << "," << handRound(e.homePos.z) << " wish "
                        << handRound(e.wishDir.x) << " ride " << e.vehicleNetId << " up " << handRound(e.stickyUp.x)
                        << (e.onGround ? " ground" : "") << "\n";
                }
            }
        }
    }
    World alone;
    // Source and target are one manager here, and it is empty, so the record holds the count for a
    // transfer that leads nowhere.
    EntityManager self(alone, 1, DimId::Overworld);
    out << "to itself " << self.transferCompanionsTo(self, {}, {}, 0, 0).size() << "\n";
    testsupport::expectMatchesRecord("kinds_companions", out.str());
}

// Boiler bots hunting a buffalo from each range, healthy and worn, in the
// open and behind a wall; one meeting a player with and without a stick of
// memory; and buffalo herds of each size calving, with calves, a sterile
// bull, a dead one and a pig among them.
TEST(KindsHandsRecord, BoilerBotsHuntingBuffaloAndHerdsCalving)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    auto body = [&out](const EntityManager& m) {
        for (const Entity& e : m.entities()) {
            out << "   ";
            writeBody(out, e);
            out << " cd " << handRound(e.breedCooldown) << "\n";
        }
    };
    for (const float range : {5.0f, 8.5f, 15.0f, 30.0f, 50.0f}) {
        for (int setup = 0; setup < 3; ++setup) {
            World w;
            testsupport::fillCells(w, {-40, 56, -12}, {40, 63, 12}, BlockId::Stone);
            // The wall fills x -3 and -2, with the buffalo at -20. The bot starts at range - 20,
            // so the wall stands between them at ranges 30 and 50; at 15 the bot starts at -5, on
            // the buffalo's side already.
            if (setup == 2)
                testsupport::fillCells(w, {-3, 64, -12}, {-2, 80, 12}, BlockId::Dirt);
            testsupport::markGenerated(w);
            EntityManager m(w, 0xB01E0000u, DimId::Overworld);
            HandsLog log;
            listen(m, log);
            Entity& bot = m.spawn(EntityType::BoilerBot, {range - 20.0f, 64.0f, 0.5f});
            // Lowered health makes this the worn setup, otherwise equal to the first one.
            if (setup == 1)
                bot.health = 60.0f;
            m.spawn(EntityType::Buffalo, {-20.0f, 64.0f, 1.5f});
            m.flushPending();
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {30.5f, 64.0f, 10.5f};
            Inventory inv;
            out << "range " << range << " setup " << setup << "\n";
            for (int step = 0; step < 40; ++step) {
                m.update(p, inv, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
                // Bodies are written after steps 10, 20, 30 and 40, and the log is emptied there,
                // so a block holds one second of events. The printed t counts steps of 0.1 s, not
                // seconds.
                if (step % 10 == 9) {
                    out << "  t " << step + 1 << log.events << "\n";
                    log.events.clear();
                    body(m);
                }
            }
            // Counts openings in the wall's near layer at x -3 only, out of 17 * 25 = 425 cells.
            // The setup is part of the test because without a wall all those cells are air and
            // would be counted as dug.
            int dug = 0;
            for (int y = 64; y <= 80; ++y)
                for (int z = -12; z <= 12; ++z)
                    dug += setup == 2 && w.getBlock(-3, y, z) == BlockId::Air;
            out << "  dug " << dug << "\n";
        }
    }
    for (const bool ram : {false, true}) {
        World w;
        testsupport::fillCells(w, {-12, 56, -12}, {12, 63, 12}, BlockId::Stone);
        testsupport::markGenerated(w);
        EntityManager m(w, 0xB01F0000u, DimId::Overworld);
        HandsLog log;
        listen(m, log);
        m.spawn(EntityType::BoilerBot, {0.5f, 64.0f, 0.5f});
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {2.0f, 64.0f, 0.5f};
        p.syncCamera();
        Inventory inv;
        // Two sticks are given, so the rows show how many are taken. The bot's own inventory is
        // printed below, next to what the player has left.
        if (ram)
            inv.add(items::Ram, 2);
        float hurt = 0.0f;
        m.onPlayerHurt = [&hurt](float d, const glm::vec3&) { hurt += d; };
        for (int step = 0; step < 30; ++step)
            m.update(p, inv, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
        out << "ram " << ram << log.events << " hurt " << handRound(hurt) << " |" << inventoryText(inv) << "\n";
        for (const Entity& e : m.entities()) {
            out << "   ";
            writeBody(out, e);
            for (const ItemStack& s : e.inventory)
                out << " has " << s.id << "x" << s.count;
            out << "\n";
        }
    }
    for (const int herd : {1, 2, 3, 23, 24}) {
        for (int mix = 0; mix < 4; ++mix) {
            World w;
            testsupport::fillCells(w, {-16, 56, -16}, {16, 63, 16}, BlockId::Stone);
            testsupport::markGenerated(w);
            EntityManager m(w, 0xB0FF0000u, DimId::Overworld);
            HandsLog log;
            listen(m, log);
            if (mix == 3) {
                Entity& dead = m.spawn(EntityType::Buffalo, {0.5f, 64.0f, 2.5f});
                dead.alive = false;
                m.spawn(EntityType::Pig, {1.5f, 64.0f, 0.5f});
            }
            for (int k = 0; k < herd; ++k) {
                // Herds above three stand in rows of five, 2 blocks apart: number 7 gets column 2
                // and row 1, which is x 0.5 and z -1.5. Smaller herds stand in one line with 3
                // blocks between neighbours.
                const float sx = herd > 3 ? static_cast<float>(k % 5) * 2.0f - 4.0f : static_cast<float>(k) * 3.0f;
                const float sz = herd > 3 ? static_cast<float>(k / 5) * 2.0f - 4.0f : 0.0f;
                Entity& b = m.spawn(EntityType::Buffalo, {sx + 0.5f, 64.0f, sz + 0.5f});
                // The first buffalo has 0.05 s of rest left, less than one 0.1 s update, so its
                // rest runs out within the first step while the others are ready from the start.
                b.breedCooldown = k == 0 ? 0.05f : 0.0f;
                b.age = 0.0f;
                // The odd one is the second of the herd, so a herd of one has no such member and
                // its first three mixes are set up alike.
                if (mix == 1 && k == 1)
                    b.age = -40.0f;
                if (mix == 2 && k == 1)
                    b.steroidStacks = 1;
            }
            m.flushPending();
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {14.5f, 64.0f, 14.5f};
            Inventory inv;
            for (int step = 0; step < 4; ++step)
                m.update(p, inv, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
            int calves = 0;
            int grown = 0;
            for (const Entity& e : m.entities()) {
                // A negative age marks a calf. The calf placed by mix 1 is counted along with any
                // born during the run, and the dead buffalo of mix 3 is left out of both numbers.
                if (e.alive && e.type == EntityType::Buffalo)
                    (e.age < 0.0f ? calves : grown) += 1;
            }
            out << "herd " << herd << " mix " << mix << " grown " << grown << " calves " << calves << log.events
                << "\n";
            // The large herds are recorded by their counts; the small ones also body by body.
            if (herd <= 3)
                body(m);
        }
    }
    testsupport::expectMatchesRecord("kinds_boiler_buffalo", out.str());
}

// Every kind as it is made, born to two parents and spawned in each world;
// pressed against a player from each side, centred, from above and from
// below, live and as another game's snapshot; and
// four bodies dropped onto and walked into every block.
TEST(KindsHandsRecord, EveryKindMadeBornPressedAndEveryBlockStoodOn)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    World world;
    testsupport::fillCells(world, {-8, 56, -8}, {8, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    for (int d = 0; d < kDimCount; ++d) {
        EntityManager m(world, 5, static_cast<DimId>(d));
        out << "dim " << d << " fall " << handRound(m.fallFactor()) << "\n";
    }
    const int count = static_cast<int>(EntityType::COUNT);
    // The loop includes the value one past the last kind, to record what is made for an unknown
    // number, and breaks off right after that row, before anything is spawned.
    for (int i = 0; i <= count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        EntityManager m(world, 0x3AD30000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimOf(t)));
        const Entity e = m.makeMob(t, {2.3f, 64.0f, -3.7f});
        out << i << " made ";
        writeBody(out, e);
        out << " shot " << handRound(e.shootCd) << " phase " << handRound(e.animPhase) << "," << handRound(e.idlePhase)
            << " family " << e.familyId << " traits " << traitsText(e.traits) << " manure " << handRound(e.manureTimer)
            << " home " << handRound(e.homePos.x) << " radius " << handRound(e.homeRadius) << " armour "
            << m.mobArmorPoints(e) << " fuse " << handRound(e.fuse) << "\n";
        if (i == count)
            break;
        Entity& a = m.spawn(t, {0.5f, 64.0f, 0.5f});
        // The parents differ clearly in generation, 3 against 7, and in body size, 200 against 60,
        // so the baby's row shows how the two are combined.
        a.familyGeneration = 3;
        a.traits.bodySize = 200;
        Entity& b = m.spawn(t, {2.5f, 64.0f, 0.5f});
        b.familyGeneration = 7;
        b.traits.bodySize = 60;
        m.flushPending();
        // The parents are fetched again once both are in the list, because the second spawn may
        // have moved the first. Their addresses go into the baby's making, so they must stay valid
        // until both babies exist.
        const Entity& pa = m.entities()[0];
        const Entity& pb = m.entities()[1];
        const Entity baby = m.makeBaby(t, m.birthPoint(pa, pb), &pa, &pb);
        const Entity orphan = m.makeBaby(t, {0.5f, 64.0f, 4.5f}, &pa, nullptr);
        out << "  baby ";
        writeBody(out, baby);
        out << " family " << baby.familyId << " of " << baby.parentFamilyA << "+" << baby.parentFamilyB << " gen "
            << int(baby.familyGeneration) << " traits " << traitsText(baby.traits) << " from "
            << int(baby.traitOriginBiome) << " orphan gen " << int(orphan.familyGeneration) << " "
            << traitsText(orphan.traits) << " size " << handRound(orphan.size.y) << " alive " << pa.alive;
        EntityManager sea(world, 1, DimId::Poop);
        // This flag follows directly on the elder's, so the row ends in two digits: the first
        // parent's state in its own dimension, then whether the same kind is alive when spawned in
        // this other one.
        out << sea.spawn(t, {0, 64, 0}).alive << "\n";
        const glm::vec3 sides[] = {{0.7f, 0, 0},     {-0.7f, 0, 0}, {0, 0, 0.7f}, {0, 0, -0.7f},
                                   {0.2f, 0, 0.1f}, {0, 0, 0},     {0.1f, 0, 0.2f}};
        for (int s = 0; s < 18; ++s) {
            // The live list, then a snapshot of another game's bodies (every side once more).
            const bool snapshot = s >= 9;
            // Eighteen runs cover nine positions twice: run 2 presses from side 2 against the live
            // list, and run 11 repeats side 2 as a snapshot.
            const int side = s % 9;
            EntityManager pm(world, 0x9E550000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimOf(t)));
            Entity& mob = pm.spawn(t, {0.5f, 64.0f, 0.5f});
            // The mob starts at rest, so a velocity printed for it afterwards comes from the
            // press.
            mob.vel = glm::vec3(0.0f);
            const glm::vec3 size = entityBodySize(mob);
            pm.flushPending();
            Player p;
            p.mode = GameMode::Survival;
            // Positions 0 to 6 are offsets at floor level. In 7 the feet are 0.05 inside the top
            // of the body, at 65.75 for one 1.8 tall, and in 8 the player is 1.2 below its feet.
            // Both are 0.1 off centre.
            if (side < 7)
                p.pos = glm::vec3(0.5f, 64.0f, 0.5f) + sides[side];
            else if (side == 7)
                p.pos = {0.6f, 64.0f + size.y - 0.05f, 0.5f};
            else
                p.pos = {0.6f, 64.0f - 1.2f, 0.5f};
            p.vel = {1.0f, -2.0f, 0.5f};
            if (snapshot)
                pm.resolvePlayerSnapshotCollisions(p, pm.entities(), 0.05f);
            else
                pm.resolvePlayerMobCollisions(p, 0.05f);
            const Entity& after = pm.entities().front();
            out << "  press " << side << (snapshot ? " snapshot" : "") << " player " << handRound(p.pos.x) << "," << handRound(p.pos.y) << ","
                << handRound(p.pos.z) << " v " << handRound(p.vel.x) << "," << handRound(p.vel.y) << ","
                << handRound(p.vel.z) << (p.onGround ? " ground" : "") << " mob " << handRound(after.pos.x) << ","
                << handRound(after.pos.z) << " v " << handRound(after.vel.x) << "," << handRound(after.vel.z) << "\n";
        }
    }
    const EntityType bodies[] = {EntityType::Zombie, EntityType::Pig, EntityType::Slime, EntityType::Chicken};
    for (int id = 0; id < kBlockCount; ++id) {
        World w;
        testsupport::fillCells(w, {-4, 58, -4}, {4, 62, 4}, BlockId::Stone);
        // The stone ends at y 62, so the tested block stands alone on top of it, filling the cell
        // from 63 to 64. One body falls on it from 65.5 and another starts on the stone beside it,
        // at x -1.2.
        testsupport::fillCells(w, {0, 63, 0}, {0, 63, 0}, static_cast<BlockId>(id));
        testsupport::markGenerated(w);
        EntityManager m(w, 11, DimId::Overworld);
        Player p;
        p.pos = {30.5f, 64.0f, 30.5f};
        out << "block " << id;
        for (const EntityType t : bodies) {
            for (const bool walk : {false, true}) {
                Entity e = m.makeMob(t, walk ? glm::vec3(-1.2f, 63.0f, 0.5f) : glm::vec3(0.5f, 65.5f, 0.5f));
                for (int step = 0; step < 16; ++step) {
                    // Physics runs here without the brain, so the wish is set anew before each
                    // step. At 2.5 blocks a second, 16 steps of 0.05 s would cover 2 blocks, from
                    // -1.2 to 0.8, well into the block's cell unless it stops the body.
                    e.wishDir = walk ? glm::vec3(2.5f, 0.0f, 0.0f) : glm::vec3(0.0f);
                    m.stepPhysics(e, p, 0.05f);
                }
                out << " " << handRound(e.pos.x) << "," << handRound(e.pos.y) << (e.onGround ? "g" : "");
            }
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("kinds_bodies", out.str());
}

// Every kind in each family scene for two seconds: a grandparent with its
// grandchildren near and far (a grown one nearer than a calf), lured by its
// food and shied from an empty hand, a courting pair and a calf behind its
// parent.
TEST(KindsHandsRecord, EveryKindInEachFamilyScene)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-24, 56, -24}, {24, 63, 24}, BlockId::Stone);
    testsupport::markGenerated(world);
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        // Kinds that are neither passive nor carry animal genetics have no family scenes and are
        // left out of the record altogether.
        if (!isPassive(t) && !hasAnimalGenetics(t))
            continue;
        // Scenes 0 to 3 are the grandparent's, 4 offers food, 5 an empty hand close by, 6 is the
        // courting pair and 7 the calf with an adult.
        for (int scene = 0; scene < 8; ++scene) {
            EntityManager m(world, 0xFA310000u + static_cast<uint32_t>(i), static_cast<DimId>(firstDimOf(t)));
            HandsLog log;
            listen(m, log);
            Player p;
            p.mode = GameMode::Survival;
            p.pos = {0.5f, 64.0f, 20.5f};
            Inventory inv;
            Entity& elder = m.spawn(t, {0.5f, 64.0f, 0.5f});
            elder.grandparent = scene < 4;
            elder.familyId = 50;
            // A rest of 100 s outlasts the 2 s scene, so breeding does not disturb it; the
            // courting scene sets it back to zero.
            elder.breedCooldown = 100.0f;
            if (scene < 4) {
                Entity& child = m.spawn(t, {-12.5f, 64.0f, -12.5f});
                child.familyId = 51;
                child.parentFamilyA = 50;
                child.breedCooldown = 100.0f;
                // The scenes place the calf at 6, 2.5, 10 and 15 blocks. In the first, a grown
                // grandchild stands at 2 blocks, nearer than the calf, so the row shows whether
                // age or distance draws the elder.
                const float far[] = {6.0f, 2.5f, 10.0f, 15.0f};
                Entity& calf = m.spawn(t, {0.5f + far[scene], 64.0f, 0.5f});
                calf.familyId = 52;
                // The calf is tied to the child through its second parent, the grown one through
                // its first, so both links are followed back to the elder's family 50.
                calf.parentFamilyB = 51;
                calf.age = -100.0f;
                if (scene == 0) {
                    Entity& grown = m.spawn(t, {0.5f, 64.0f, 2.5f});
                    grown.familyId = 53;
                    grown.parentFamilyA = 51;
                    grown.breedCooldown = 100.0f;
                }
            } else if (scene == 4 || scene == 5) {
                p.pos = {scene == 4 ? 5.5f : 1.9f, 64.0f, 0.5f};
                const ItemId food = EntityManager::breedingFood(t);
                // A kind without a breeding food meets an empty hand in scene 4 as well, at 5
                // blocks instead of the 1.4 blocks of scene 5.
                if (scene == 4 && food != ITEM_NONE)
                    inv.slot(inv.selectedHotbar()) = ItemStack(food, 1);
            } else if (scene == 6) {
                elder.breedCooldown = 0.0f;
                // Both animals are in love and rested, and 3 blocks apart, so they have to find
                // each other within the two seconds.
                elder.inLove = 10.0f;
                Entity& mate = m.spawn(t, {3.5f, 64.0f, 0.5f});
                mate.breedCooldown = 0.0f;
                mate.inLove = 10.0f;
            } else {
                // The negative age turns the elder into the calf of this scene; the adult spawned
                // next, 6 blocks along x and 2 along z, is the one it can go after.
                elder.age = -60.0f;
                m.spawn(t, {6.5f, 64.0f, 2.5f}).breedCooldown = 100.0f;
            }
            m.flushPending();
            // Bodies are written once, after the last of the 20 steps, while the log keeps the
            // events of the whole scene.
            for (int step = 0; step < 20; ++step)
                m.update(p, inv, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
            out << i << " scene " << scene << log.events << "\n";
            for (const Entity& e : m.entities()) {
                out << "   ";
                writeBody(out, e);
                out << " family " << e.familyId << "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("kinds_families", out.str());
}

} // namespace
} // namespace tevak2
