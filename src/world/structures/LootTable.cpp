/*
 * Turns a loot kind or dungeon element plus a seed into a filled chest, with no other input, so
 * the same arguments give the same contents. Some kinds write set slots directly; the rest place
 * guaranteed stacks, draw a number of picks and take that many weighted rows from the tables in
 * LootRows.cpp. Each draw advances a small stream, so adding, removing or reordering draws changes
 * what existing seeds produce. A chicken star bonus runs last on its own stream. Two further
 * helpers decide whether a cell holds a natural locker and list the stacks of a treasure tier.
 */
#include "world/structures/LootTable.h"

#include "block/BlockId.h"
#include "util/Numeric.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootRows.h"

#include <cstdlib>

namespace tevak2::LootTable {

namespace {

// Stream constants are XORed into the seed so that one seed starts separate sequences for separate
// jobs.
constexpr uint32_t kTableStream = 0x00100712;
constexpr uint32_t kBonusStream = 0xC41C57A2;
// Slots run from 0 to 26, which makes 13 the middle one.
constexpr int kSlots = 27;

// The xorshift32 stream of every roll; a zero start would stay zero forever.
struct LootStream {
    uint32_t x;
    explicit LootStream(uint32_t start) : x(start != 0 ? start : 0x1234u) {}
    uint32_t next() { return x = xorshift32(x); }
    // Costs one draw and gives 0 to n - 1; n must not be zero.
    uint32_t mod(uint32_t n) { return next() % n; }
};

bool slotFree(const ItemStack& s)
{
    return s.count < 1 || s.id == ITEM_NONE;
}

// Random slots until one is free; a stack that finds none is dropped, never merged.
void placeRandom(Chest& chest, LootStream& r, ItemId item, int32_t count, int tries)
{
    // The number of draws used depends on how many taken slots are hit, so a collision also shifts
    // the draws that follow. Running out of tries can drop a stack while free slots remain.
    for (int t = 0; t < tries; ++t) {
        ItemStack& slot = chest[r.mod(kSlots)];
        if (slotFree(slot)) {
            slot = ItemStack(item, count);
            return;
        }
    }
}

// Subtracts weights from a random share of the total until it reaches zero or less. With weights
// 1.0, 0.4, 0.5 and 0.3 the total is 2.2; a draw of half gives 1.1, then 0.1, then -0.3, so the
// second row wins.
void pickWeighted(Chest& chest, LootStream& r, const LootRows& table, int tries)
{
    if (table.count == 0)
        return;
    float total = 0.0f;
    for (size_t i = 0; i < table.count; ++i)
        total += table.rows[i].weight;
    // Only 24 bits are kept because a float holds such integers exactly. The divisor is the
    // largest of them, so the fraction covers 0 to 1 with both ends included.
    float left = static_cast<float>(r.next() & 0xFFFFFFu) / 16777215.0f * total;
    const LootRow* picked = nullptr;
    for (size_t i = 0; i < table.count && picked == nullptr; ++i) {
        const LootRow& row = table.rows[i];
        if (row.weight <= 0.0f)
            continue;
        left -= row.weight;
        if (left <= 0.0f)
            picked = &row;
    }
    // Used when rounding leaves a remainder above zero after the last row: the first row's item,
    // count one.
    ItemId item = table.rows[0].item;
    int32_t count = 1;
    if (picked != nullptr) {
        item = picked->item;
        count = picked->minCount;
        // A row with equal bounds skips this draw and leaves the stream where it was. For 3 to 9
        // the modulus is 7, so 0 to 6 is added to 3.
        if (picked->maxCount > picked->minCount)
            count = picked->minCount +
                    static_cast<int32_t>(r.mod(static_cast<uint32_t>(picked->maxCount - picked->minCount + 1)));
    }
    if (count >= 1 && item != ITEM_NONE)
        placeRandom(chest, r, item, count, tries);
}

// About a third of all chests carry a few chicken stars, on a stream of their own.
void chickenStarBonus(Chest& chest, uint32_t seed)
{
    // The separate stream keeps the bonus independent of how many draws the main roll used.
    LootStream r(seed ^ kBonusStream);
    // Results 0 to 34 pass, 35 in 100.
    if (r.mod(100) >= 35)
        return;
    const int32_t count = 2 + static_cast<int32_t>(r.mod(4));
    const uint32_t start = r.mod(kSlots);
    // Walks every slot once from a random start, wrapping from 26 to 0, so the bonus is lost only
    // if the chest is full.
    for (uint32_t i = 0; i < kSlots; ++i) {
        ItemStack& slot = chest[(start + i) % kSlots];
        if (slotFree(slot)) {
            slot = ItemStack(items::ChickenStar, count);
            return;
        }
    }
}

// count = base + r % spread, one draw.
int32_t countOf(LootStream& r, int32_t base, uint32_t spread)
{
    return base + static_cast<int32_t>(r.mod(spread));
}

// Writes slots without checking them, so it expects an empty chest and distinct slot numbers. A
// count is drawn only when its chance succeeds, which moves the later draws.
void rollZodazedLocker(Chest& c, LootStream& r)
{
    c[4] = ItemStack(items::IronIngot, countOf(r, 1, 3));
    c[11] = ItemStack(items::Bread, countOf(r, 1, 3));
    c[15] = ItemStack(items::LapisDust, countOf(r, 2, 4));
    c[22] = ItemStack(itemOfBlock(BlockId::ZodazedFall), countOf(r, 4, 5));
    if (r.mod(4) == 0)
        c[7] = ItemStack(itemOfBlock(BlockId::Torch), countOf(r, 3, 4));
    if (r.mod(8) == 0)
        c[19] = ItemStack(items::Compass, 1);
}

void rollZodazedFortress(Chest& c, LootStream& r)
{
    c[3] = ItemStack(items::IronIngot, countOf(r, 4, 5));
    c[7] = ItemStack(items::Bread, countOf(r, 3, 4));
    c[11] = ItemStack(items::EmberkinRod, countOf(r, 1, 3));
    c[15] = ItemStack(items::LapisDust, countOf(r, 6, 7));
    c[21] = ItemStack(itemOfBlock(BlockId::ZodazedFall), countOf(r, 8, 9));
    // The item is settled in its own statement, before the count draw. One time in three it is
    // diamond.
    const ItemId top = r.mod(3) == 0 ? items::Diamond : items::GoldIngot;
    c[24] = ItemStack(top, countOf(r, 1, 3));
    if (r.mod(4) == 0)
        c[17] = ItemStack(items::WailerTear, 1);
}

// Four stacks are certain and six depend on chance, so the chest holds four to ten.
void rollLatteRoom(Chest& c, LootStream& r)
{
    c[2] = ItemStack(items::LiminalLatte, countOf(r, 1, 3));
    c[9] = ItemStack(items::GlassBottle, countOf(r, 2, 4));
    c[13] = ItemStack(items::CoffeeCup, countOf(r, 1, 2));
    c[20] = ItemStack(items::Bread, countOf(r, 2, 3));
    if (r.mod(2) == 0)
        c[6] = ItemStack(items::RepulsionGel, countOf(r, 4, 7));
    if (r.mod(3) == 0)
        c[16] = ItemStack(items::PropulsionPowder, countOf(r, 1, 3));
    if (r.mod(3) == 0)
        c[24] = ItemStack(items::Book, countOf(r, 1, 2));
    if (r.mod(5) == 0)
        c[11] = ItemStack(items::Compass, 1);
    if (r.mod(6) == 0)
        c[18] = ItemStack(items::Emerald, countOf(r, 2, 4));
    if (r.mod(12) == 0)
        c[25] = ItemStack(items::Diamond, countOf(r, 1, 2));
}

// Three certain stacks and up to four more, each with its own slot.
void rollBobLair(Chest& c, LootStream& r)
{
    c[13] = ItemStack(items::BobFragment, countOf(r, 1, 2));
    c[4] = ItemStack(items::IronIngot, countOf(r, 2, 5));
    c[22] = ItemStack(items::AlienGoop, countOf(r, 1, 3));
    if (r.mod(3) == 0)
        c[8] = ItemStack(items::StarCrystal, 1);
    if (r.mod(2) == 0)
        c[17] = ItemStack(items::Emerald, countOf(r, 2, 5));
    if (r.mod(4) == 0)
        c[1] = ItemStack(items::Diamond, countOf(r, 1, 2));
    if (r.mod(6) == 0)
        c[25] = ItemStack(items::GoldenApple, 1);
}

// Five certain stacks, up to eight in all; the raid activator is guaranteed here, unlike in the
// village table.
void rollBoymoderShrine(Chest& c, LootStream& r)
{
    c[13] = ItemStack(items::HomeroomRaidActivator, 1);
    c[4] = ItemStack(items::CoffeeCup, countOf(r, 1, 3));
    c[22] = ItemStack(items::FryDepot, countOf(r, 1, 2));
    c[9] = ItemStack(items::Book, countOf(r, 1, 3));
    c[17] = ItemStack(items::IceCream, countOf(r, 1, 2));
    if (r.mod(2) == 0)
        c[1] = ItemStack(items::String, countOf(r, 2, 5));
    if (r.mod(3) == 0)
        c[25] = ItemStack(items::Emerald, countOf(r, 2, 4));
    if (r.mod(5) == 0)
        c[7] = ItemStack(items::Diamond, countOf(r, 1, 2));
}

// The fixed-slot kinds; false for a table kind.
bool rollFixed(Chest& c, LootKind kind, uint32_t seed)
{
    // Each kind that draws has its own stream constant. Only the first three cases add the chicken
    // star bonus; the other five return without it.
    switch (kind) {
    case LootKind::DataCenterChest:
        c[13] = ItemStack(items::Clampy, 1);
        chickenStarBonus(c, seed);
        return true;
    case LootKind::FirehouseChest: {
        LootStream r(seed ^ 0xF12E405Eu);
        c[13] = ItemStack(items::SmokedBrisket, countOf(r, 2, 3));
        chickenStarBonus(c, seed);
        return true;
    }
    case LootKind::CornPalaceChest: {
        LootStream r(seed ^ 0xC02AFA1Au);
        c[13] = ItemStack(items::Diamond, countOf(r, 4, 5));
        chickenStarBonus(c, seed);
        return true;
    }
    case LootKind::ZodazedLocker: {
        LootStream r(seed ^ 0x0F045011u);
        rollZodazedLocker(c, r);
        return true;
    }
    case LootKind::ZodazedFortress: {
        LootStream r(seed ^ 0xF047AE55u);
        rollZodazedFortress(c, r);
        return true;
    }
    case LootKind::LatteRoomChest: {
        LootStream r(seed ^ 0x01A77E0Fu);
        rollLatteRoom(c, r);
        return true;
    }
    case LootKind::BobLairChest: {
        LootStream r(seed ^ 0x0B0BF2A6u);
        rollBobLair(c, r);
        return true;
    }
    case LootKind::BoymoderShrineChest: {
        LootStream r(seed ^ 0xB0E1D3A5u);
        rollBoymoderShrine(c, r);
        return true;
    }
    default:
        // The chest is still untouched here, so the table path starts empty.
        return false;
    }
}

// The stacks some table kinds always hold, placed before the picks.
void placeExtras(Chest& c, LootKind kind, LootStream& r)
{
    // The count argument is evaluated before the body runs, so a count draw comes before the slot
    // draws.
    auto put = [&](ItemId item, int32_t count) { placeRandom(c, r, item, count, kSlots); };
    switch (kind) {
    case LootKind::SteelMillChest:
        put(items::FireAnt, 1);
        put(itemOfBlock(BlockId::InfernoBrick), 4);
        break;
    case LootKind::MapleMugChest: put(items::ThanksgivingStack, 1); break;
    case LootKind::FarmersMarketChest:
        put(items::SweetPotatoSeeds, countOf(r, 1, 3));
        put(items::GarlicSeeds, countOf(r, 1, 2));
        break;
    case LootKind::BiscuitBarnChest: put(items::ChickenStar, countOf(r, 3, 4)); break;
    case LootKind::StrongholdChest:
        put(items::EyeOfTheSecond, countOf(r, 1, 3));
        put(items::SecondPearl, countOf(r, 3, 5));
        break;
    case LootKind::SecondCacheChest:
        put(items::CantusShard, countOf(r, 1, 3));
        put(items::RiftBread, countOf(r, 1, 2));
        break;
    case LootKind::SecondReliquaryChest:
        put(items::StarfallPearl, countOf(r, 1, 2));
        put(items::LapisLens, 1);
        break;
    case LootKind::SecondVaultChest:
        put(items::RoyalSecondRelic, 1);
        put(items::SecondCompass, 1);
        break;
    case LootKind::SewerPipeChest: put(items::EmptyCanister, 1); break;
    case LootKind::ScatlingSettlementChest: put(itemOfBlock(BlockId::Corn), countOf(r, 4, 5)); break;
    case LootKind::SepticVaultChest: put(items::SepticResin, countOf(r, 3, 4)); break;
    case LootKind::BisonStadiumChest:
        put(items::CoffeeCup, 2);
        put(items::Book, 1);
        break;
    default: break;
    }
}

// Uses one draw for any kind. The largest result is 16 for the second vault; with two extras and
// the bonus that makes 19 stacks, so a table chest never fills its 27 slots.
int pickCount(LootKind kind, LootStream& r)
{
    switch (kind) {
    case LootKind::SteelMillChest: return countOf(r, 6, 4);
    case LootKind::FarmersMarketChest:
    case LootKind::BusStationChest:
    case LootKind::SecondCacheChest:
    case LootKind::SewerPipeChest:
    case LootKind::CloudRuinChest:
    case LootKind::ScatlingSettlementChest: return countOf(r, 5, 4);
    case LootKind::StrongholdChest:
    case LootKind::SecondReliquaryChest:
    case LootKind::SepticVaultChest: return countOf(r, 8, 5);
    case LootKind::JadeCityChest: return countOf(r, 6, 5);
    case LootKind::SecondVaultChest: return countOf(r, 11, 6);
    default: return countOf(r, 4, 5);
    }
}

} // namespace

Chest roll(LootKind kind, uint32_t seed)
{
    Chest chest{};
    const auto value = static_cast<uint8_t>(kind);
    // The range test comes first, so kind 0 or 33 and up returns an empty chest. A fixed kind is
    // filled inside this condition and returned at once.
    if (value < 1 || value >= kLootKindCount || rollFixed(chest, kind, seed))
        return chest;
    LootStream r(seed ^ kTableStream);
    // Extras, pick count and picks share one stream and must keep this order.
    placeExtras(chest, kind, r);
    const int picks = pickCount(kind, r);
    const LootRows table = kindLootRows(kind);
    for (int i = 0; i < picks; ++i)
        pickWeighted(chest, r, table, kSlots);
    chickenStarBonus(chest, seed);
    return chest;
}

Chest rollDungeonElement(int32_t element, uint32_t seed)
{
    Chest chest{};
    // Element 10 means one chosen by the seed, with the high half folded into the low before the
    // remainder. The result then acts like a direct request for that element.
    if (element == 10)
        element = static_cast<int32_t>((seed ^ (seed >> 16) ^ 0x00A11E10u) % 10);
    else if (static_cast<uint32_t>(element) > 9)
        return chest;
    // Unsigned arithmetic wraps here, giving each element a different start for the same seed.
    LootStream r(seed ^ (static_cast<uint32_t>(element) * 0x9E3779B9u + 0xD06E0001u));
    const int picks = countOf(r, 4, 4);
    const LootRows table = elementLootRows(element);
    // The draw gives 4 to 7 and the loop adds one, so five to eight picks are made, each with up
    // to 54 slot tries.
    for (int i = 0; i < picks + 1; ++i)
        pickWeighted(chest, r, table, 2 * kSlots);
    // One chest in ten gets the element's tool, decided after the picks so that it does not
    // disturb them.
    if (r.mod(10) == 0)
        placeRandom(chest, r, elementDungeonTool(element), 1, 2 * kSlots);
    chickenStarBonus(chest, seed);
    return chest;
}

bool naturalZodazedLocker(const WorldGen& gen, const glm::ivec3& cell, uint8_t state)
{
    // Bit 0x40 is tested first and wins if both bits are set; with neither, the position decides.
    if (state & 0x40)
        return false;
    if (state & 0x80)
        return true;
    int cx = 0, cz = 0;
    if (!gen.zodazedSchoolCenterAt(cell.x, cell.z, cx, cz))
        return false;
    if (cell.y != 63 && cell.y != 64)
        return false;
    const int dx = cell.x - cx;
    // Columns repeat every 21 blocks, and adding 42 keeps the remainder non-negative for the
    // accepted range. Values 3 to 6 match dx of -39 to -36, -18 to -15, 3 to 6 and 24 to 27. With
    // two rows and two heights that is 64 cells per centre.
    const int b = (dx + 42) % 21;
    return std::abs(cell.z - cz) == 3 && dx > -42 && dx < 42 && b > 2 && b < 7;
}

std::vector<ItemStack> chickenStarsTreasure(uint8_t tier)
{
    if (tier & 4)
        return {};
    // Bit 4 was handled above and higher bits are ignored, so 8 acts like 0; 2 and 3 share the
    // default list.
    switch (tier & 3) {
    case 0:
        return {ItemStack(items::CloudGlider, 4), ItemStack(items::NectarineShard, 12),
                ItemStack(items::ChickenStar, 4)};
    case 1:
        return {ItemStack(items::GildedPlume, 1), ItemStack(items::AzuriteGemstone, 10),
                ItemStack(items::ChickenStar, 4)};
    default:
        return {ItemStack(items::FloatiteGemstone, 12), ItemStack(items::FloatiteSword, 1),
                ItemStack(items::GildedPlume, 1), ItemStack(items::ChickenStar, 4)};
    }
}

} // namespace tevak2::LootTable
