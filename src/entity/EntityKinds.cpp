#include "entity/EntityKinds.h"

#include "entity/MobData.h"

#include <array>
#include <initializer_list>

namespace tevak2 {

namespace {

constexpr int kKinds = static_cast<int>(EntityType::COUNT);

struct Span {
    int lo;
    int hi;
};

// One bit per kind for each rule, filled from inclusive ranges of kind numbers.
enum KindFlag : uint16_t {
    kPassive = 1 << 0,
    kHostile = 1 << 1,
    kMob = 1 << 2,
    kGenetics = 1 << 3,
    kLeashable = 1 << 4,
    kTameable = 1 << 5,
    kAquatic = 1 << 6,
    kFencedLivestock = 1 << 7,
};

constexpr void mark(std::array<uint16_t, kKinds>& t, uint16_t flag, std::initializer_list<Span> spans)
{
    for (const Span s : spans) {
        for (int k = s.lo; k <= s.hi; ++k)
            t[static_cast<size_t>(k)] |= flag;
    }
}

constexpr std::array<uint16_t, kKinds> buildFlags()
{
    std::array<uint16_t, kKinds> t{};
    mark(t, kPassive, {{0, 15}, {35, 36}, {39, 74}, {76, 81}, {91, 91}, {97, 97}, {99, 99}, {101, 104},
                       {107, 108}, {111, 111}, {113, 114}, {117, 117}, {119, 119}, {121, 121}, {125, 125},
                       {130, 143}, {145, 145}, {155, 155}});
    mark(t, kHostile, {{16, 28}, {37, 38}, {75, 75}, {82, 90}, {92, 96}, {98, 98}, {100, 100}, {105, 106},
                       {109, 109}, {115, 116}, {118, 118}, {120, 120}, {122, 124}, {126, 128}, {144, 144},
                       {146, 148}, {154, 154}});
    mark(t, kMob, {{0, 28}, {35, 111}, {113, 128}, {130, 135}, {142, 149}, {154, 155}});
    mark(t, kGenetics, {{0, 3}, {8, 8}, {97, 97}, {113, 113}, {132, 135}});
    mark(t, kLeashable, {{0, 3}, {6, 9}, {13, 13}, {39, 73}, {76, 77}, {97, 97}, {99, 99}, {113, 113}, {132, 135}});
    mark(t, kTameable, {{6, 7}, {50, 50}, {99, 99}, {102, 102}, {113, 113}});
    mark(t, kAquatic, {{4, 4}, {93, 96}, {100, 100}, {102, 103}, {105, 105}, {154, 155}});
    mark(t, kFencedLivestock, {{0, 3}, {113, 113}, {132, 135}});
    return t;
}

constexpr std::array<uint16_t, kKinds> kFlags = buildFlags();

bool has(EntityType type, uint16_t flag)
{
    const auto i = static_cast<size_t>(canonicalEntityType(type));
    return i < kFlags.size() && (kFlags[i] & flag) != 0;
}

constexpr const char* kTacticNames[8] = {"direct", "flank", "cutoff", "hold", "breach", "climb", "burrow", "trap"};

} // namespace

std::optional<EntityType> entityTypeFromNumber(int number)
{
    if (number < 0 || number >= kKinds)
        return std::nullopt;
    return static_cast<EntityType>(number);
}

bool isPassive(EntityType type) { return has(type, kPassive); }
bool isHostile(EntityType type) { return has(type, kHostile); }
bool isMobType(EntityType type) { return has(type, kMob); }

bool isBossMob(EntityType type)
{
    switch (type) {
    case EntityType::SleepyStar:
    case EntityType::HostileFirehouseEmployee:
    case EntityType::Zorvek:
    case EntityType::HomeroomRaider:
    case EntityType::Zuvovoz:
    case EntityType::Vantosh:
        return true;
    default:
        return false;
    }
}
bool hasAnimalGenetics(EntityType type) { return has(type, kGenetics); }
bool isCageableAnimal(EntityType type) { return has(type, kGenetics); }
bool isLeashableAnimal(EntityType type) { return has(type, kLeashable); }
bool isTameable(EntityType type) { return has(type, kTameable); }
bool isAquatic(EntityType type) { return has(type, kAquatic); }
bool isFencedLivestock(EntityType type) { return has(type, kFencedLivestock); }

bool mustSwim(EntityType type)
{
    switch (canonicalEntityType(type)) {
    case EntityType::Fish:
    case EntityType::Walrus:
    case EntityType::Zorvek:
    case EntityType::HomeroomRaider:
    case EntityType::Tevak8dos:
    case EntityType::Boymoder:
    case EntityType::Winter:
        return false;
    default:
        return isMobType(type);
    }
}

bool isBouncyGroundMob(EntityType type)
{
    const EntityType t = canonicalEntityType(type);
    if (!isMobType(t) || isAquatic(t) || t == EntityType::WeedCar || t == EntityType::Zorvek)
        return false;
    return !mobDef(t).flying;
}

float jumpSpeedOf(EntityType type)
{
    switch (canonicalEntityType(type)) {
    case EntityType::Slime:
        return 8.8f;
    case EntityType::Spider:
        return 8.0f;
    case EntityType::ToskoCube:
        return 9.2f;
    case EntityType::WeedCar:
        return 0.0f;
    default:
        return 8.2f;
    }
}

const char* neighborTacticName(NeighborTactic tactic)
{
    const auto i = static_cast<size_t>(tactic);
    return i < std::size(kTacticNames) ? kTacticNames[i] : "?";
}

} // namespace tevak2
