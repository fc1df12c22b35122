/*
 * Holds the achievement texts and icons, and records unlocks as bits in two 64-bit words that
 * belong to the bound world. A world must be bound before unlockAchievement has any effect; it
 * then sets the bit, starts a toast and calls the world's chat and sound hooks. achievementToast
 * reads the same shared state to report the latest toast and its remaining time. The query
 * functions work only on the words passed to them and need no bound world.
 */
#include "game/progression/Achievements.h"

#include <array>
#include <bit>
#include <mutex>

namespace tevak2 {

namespace {

using AchievementTable = std::array<AchievementDef, kAchievementTotal>;

constexpr uint16_t kNone = kAchievementNoTile;

// A row's position is its achievement id and so its bit number. Adding or moving a row in the
// middle would make bits already set stand for other achievements, so new rows belong at the end.
// The 65 rows here fill the low word with ids 0 to 63 and put id 64, the last row, in bit 0 of the
// high word.
AchievementTable buildAchievementTable()
{
    return {{
        {"HAPPY ACCIDENT", "Craft the Revav Ari Dimensional Gun", 539, kNone},
        {"BREAKING GROUND", "Break your very first block", 3, kNone},
        {"TIMBER!", "Chop down a log", 8, kNone},
        {"THE STONE AGE", "Craft a pickaxe", 458, kNone},
        {"ARMED AND DANGEROUS", "Craft a sword", 474, kNone},
        {"CRAFTY", "Craft your first item", 26, kNone},
        {"THE IRON AGE", "Obtain an iron ingot", 451, kNone},
        {"DIAMONDS ARE FOREVER", "Obtain a diamond", 453, kNone},
        {"SUITED UP", "Wear a full set of iron armor", 499, kNone},
        {"NIGH UNTOUCHABLE", "Wear a full set of diamond armor", 503, kNone},
        {"FIRST BLOOD", "Defeat your first creature", 473, kNone},
        {"GURGLE SLAYER", "Flush a Gurgle Toilet for good", 486, kNone},
        {"BON APPETIT", "Eat some food", 479, kNone},
        {"GAME OVER", "Die for the first time", 489, kNone},
        {"A TERRIBLE FATE", "Step into the Inferno", 38, kNone},
        {"THE SECOND?", "Reach The Second dimension", 481, kNone},
        {"ACROSS THE RIFT", "Travel to the Revav Ari dimension", 538, kNone},
        {"GLOWING REVIEW", "Suffer from radiation sickness", 558, kNone},
        {"GOING CRITICAL", "Power up a fission reactor", 557, kNone},
        {"BLANK ROOM", "Find your way to the white space", 33, kNone},
        {"WHEELS ON THE BUS", "Take the DovUrezivi Bus for a drive", 549, kNone},
        {"STICKS AND STONES", "Throw a pebble at something", 524, kNone},
        {"GONE FISHING", "Reel in a fish", 512, kNone},
        {"LAN PARTY", "Host or join a LAN game", 561, kNone},
        {"POCKET CARTOGRAPHER", "Craft and unlock the minimap", 563, 292},
        {"SILICON ISLAND", "Discover Taiwan and its datacenters", 547, 293},
        {"ACID RAIN HOLIDAY", "Discover the Sulfur Sea", 558, 294},
        {"THE BIG RED HAT", "Discover the Red Cap biome", 452, 295},
        {"RIVER RUNNER", "Find a river that reaches the sea", 517, 296},
        {"SIXFOLD", "Gather all six active Zuvovoz Shards", 564, 297},
        {"THE ULTIMATE GOAL", "Obtain the DovUrezivi Bus", 549, 298},
        {"READY FOR ANYTHING", "Complete the tutorial's basic course", 457, 299},
        {"STARSTRUCK", "Defeat the Sleepy Star", 571, 305},
        {"Why am I floating?", "Walk across a levitation block", 117, 319},
        {"FINAL HAND", "Defeat Zuvovoz on Noah's Ark", 584, kNone},
        {"SECOND SIGHT", "Step into a richer The Second", 685, 453},
        {"VOID BOTANIST", "Collect a Null Petal in The Second", 678, 454},
        {"STARGAZER", "Recover an Observatory Map", 688, 455},
        {"LIBRARY CARD", "Find a Lapis Lens in The Second", 682, 456},
        {"BRIDGEWALKER", "Cross a narrow unstable Second bridge", 679, 457},
        {"ROYAL TREASURE", "Loot the Royal Second Relic", 689, 458},
        {"AIR SEALED", "Breathe safely in The Second", 676, 459},
        {"THE SECOND HAS DEPTH", "Collect the deeper Second artifact set", 684, 460},
        {"STAY IN CHARACTER", "Send an in-character *emote* in chat", 677, kNone},
        {"FIRESTARTER", "Light your first ordinary world fire", 480, 504},
        {"STORM CHASER", "Survive a close encounter with a tornado", 561, 507},
        {"ICE TO MEET YOU", "Place an Ice block in the REDCAP biome", 32, 535},
        {"THIS IS FINE", "Drink coffee while you are on fire", 709, 536},
        {"MAKES ME GAG", "Obtain a Golden Apple from Sakura leaves", 717, kNone},
        {"IT'S-A ME", "Begin a Sol Mode run", 144, kNone},
        {"TOP SPEED", "Backwards long jump past 60 blocks/second", 715, kNone},
        {"EXTRA LIFE", "Earn a 1-Up in Sol Mode", 717, kNone},
        {"ON THE GRID", "Feed a machine ELEN through Wire", 226, kNone},
        {"CRACKED IT", "Refine crude oil into synthetic Rubber", 591, kNone},
        {"SKATE OR DIE", "Reach 12 blocks/second on a skateboard", 749, kNone},
        {"JOYRIDE", "Acquire a EVCO car by theft or an enormous drug payment", 751, kNone},
        {"LOCK AND LOAD", "Fire the stolen pump shotgun", 752, kNone},
        {"JADEBOUND", "Enter the Jade dimension", 257, kNone},
        {"NYLON HILLCLIMBER", "Reach the high relief of the Nylon Hills", 257, kNone},
        {"JADE CITY EXPLORER", "Find one of Jade's generated cities", 273, kNone},
        {"ORE SURVEYOR", "Use an Ore Gadget to map a nearby vein", 806, kNone},
        {"DUNGEON DELVER", "Enter an elemental Dungeon Gate maze", 289, kNone},
        {"GATEWRIGHT", "Complete a Jade Dimensional Gate Constructor", 307, kNone},
        {"GOLDWOOD ARTISAN", "Craft Goldwood planks or a Goldwood tool", 311, kNone},
        {"EXIT 7A", "Discover the Bordentown Truck Stop on a beach", 936, 969},
    }};
}

// The SolRun bit can be set and queried like the others but is left out of the unlocked count.
constexpr uint64_t kUncountedMask = uint64_t{1} << static_cast<int>(AchievementId::SolRun);

// One toast at a time: a new unlock replaces the one showing. The words that world points to are
// owned elsewhere and must outlive the binding.
struct AchievementHookState {
    AchievementWorld world;
    bool enabled = true;
    int toastId = -1;
    bool toastShown = false;
    double toastExpiry = 0.0;
};

AchievementHookState& achievementHookState()
{
    static AchievementHookState state;
    return state;
}

} // namespace

// The id is not range-checked, so it must lie between 0 and kAchievementTotal - 1. The table is
// built on the first call and lives until the program ends, so the reference may be kept.
const AchievementDef& achievementDef(int id)
{
    static const AchievementTable table = buildAchievementTable();
    return table[static_cast<size_t>(id)];
}

// Fits ids below 64 only: the mask keeps the shift in range but wraps, so id 64 would read bit 0.
// Use the overload with two words for higher ids.
bool hasAchievement(uint64_t bits, AchievementId id)
{
    return ((bits >> (static_cast<int>(id) & 63)) & 1u) != 0;
}

bool hasAchievement(uint64_t bits, uint64_t bitsHigh, AchievementId id)
{
    return static_cast<int>(id) < 64 ? hasAchievement(bits, id) : ((bitsHigh >> (static_cast<int>(id) - 64)) & 1u) != 0;
}

int achievementsUnlocked(uint64_t bits)
{
    // With three bits set, one of them SolRun, the count is 2.
    return std::popcount(bits & ~kUncountedMask);
}

int achievementsUnlocked(uint64_t bits, uint64_t bitsHigh)
{
    // Only bit 0 of the high word is counted, matching the single id past 63; a further
    // achievement needs a wider mask here.
    return achievementsUnlocked(bits) + static_cast<int>(bitsHigh & 1u);
}

// Id 2 gives "[ACHIEVEMENT] TIMBER! - Chop down a log". The id must be valid, as for
// achievementDef.
std::string achievementChatLine(int id)
{
    const AchievementDef& def = achievementDef(id);
    return std::string("[ACHIEVEMENT] ") + def.title + " - " + def.description;
}

// The toast is reset so that one earned in the previous world does not show in the next. The
// enabled flag is not part of the binding and keeps its value.
void bindAchievementWorld(AchievementWorld world)
{
    AchievementHookState& st = achievementHookState();
    st.world = std::move(world);
    st.toastId = -1;
    st.toastShown = false;
    st.toastExpiry = 0.0;
}

void unbindAchievementWorld()
{
    bindAchievementWorld({});
}

void unlockAchievement(int id)
{
    AchievementHookState& st = achievementHookState();
    // Both words must be present even for an id that uses only the low one. While disabled, the
    // unlock is dropped entirely: no bit is set, and nothing is replayed later.
    if (!st.enabled || id < 0 || id >= kAchievementTotal || !st.world.bits || !st.world.bitsHigh)
        return;
    uint64_t& word = id < 64 ? *st.world.bits : *st.world.bitsHigh;
    const uint64_t bit = uint64_t{1} << (id & 63);
    // Callers may report the same achievement over and over; only the first report gets past this
    // point.
    if (word & bit)
        return;
    // The bit is set before the hooks run, so a hook that reports the same id again returns early
    // instead of recursing.
    word |= bit;
    st.toastId = id;
    st.toastShown = true;
    // Expiry is measured on the world's clock. Without a clock both this and achievementToast use
    // 0, so the remaining time never runs down.
    st.toastExpiry = (st.world.clock ? st.world.clock() : 0.0) + kAchievementToastSeconds;
    if (st.world.chat)
        st.world.chat(achievementChatLine(id));
    if (st.world.sound)
        st.world.sound();
}

// This gates the unlocking itself, not only the messages. A toast already started is still
// reported.
void setAchievementNotifier(bool enabled)
{
    achievementHookState().enabled = enabled;
}

AchievementToast achievementToast()
{
    const AchievementHookState& st = achievementHookState();
    if (!st.toastShown)
        return {};
    const double now = st.world.clock ? st.world.clock() : 0.0;
    // The time left is not clamped: with expiry at 105 it is 2 at clock 103 and -2 at 107. The
    // toast stays on record until another unlock or a new binding, so a value of zero or less is
    // what marks it as over.
    return {st.toastId, static_cast<float>(st.toastExpiry - now)};
}

} // namespace tevak2
