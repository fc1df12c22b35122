// The level file's linear body: the world identity, the player, the inventory,
// containers and graves, then campfire spawn, journal words, saved mobs, world
// rules, return points, side-mode progress, machine state and dungeon runs.
// Older files end earlier: every group after the header is read only when the
// bytes it needs are still there.

#include "level/LevelFile.h"
#include "world/machines/VoroRadeveve.h"

#include <algorithm>
#include <cmath>

namespace tevak2::levelfile {

namespace {

// Readers refuse a list whose count reaches this value, so the longest list they accept holds
// 99999 entries.
constexpr uint32_t kListCap = 100000; // stacks of one list, graves
// A count of exactly 100000 is still accepted: the writer caps at this value and readMobs refuses
// only what lies above it. The pollution, vault and machine control caps work the same way.
constexpr uint32_t kMobCap = 100000;
constexpr uint32_t kPollutionCap = 100000;
constexpr uint32_t kVaultCap = 10000;
constexpr uint32_t kControlCap = 100000;
constexpr uint32_t kMobInventoryCap = 4096;
// A mob with a higher type is still read to its end, then dropped and counted as skipped.
constexpr uint8_t kMaxEntityType = 156;

// The finite test has to stand beside the range test: a NaN compares false with everything, so
// fabs(v) > 1e9 alone would let it pass.
bool farOrBroken(double v)
{
    return !std::isfinite(v) || std::fabs(v) > 1e9;
}

// A value that is no number would be kept (and saved again) for good.
float finiteOr(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The minimum is taken in size_t before narrowing, so a size beyond 32 bits cannot wrap round to a
// small count.
template <typename T>
uint32_t cappedCount(const std::vector<T>& v, uint32_t cap)
{
    return static_cast<uint32_t>(std::min<size_t>(v.size(), cap));
}

// First half

void writeStat(ByteWriter& w, const PlayerStat& s)
{
    // A stat takes 8 bytes, an i32 and a float. The size checks in readPlayerExtras (8 for one
    // stat, 32 for four) rest on this.
    w.i32(s.level);
    w.f32(s.xp);
}

// The layout readStackList expects: a u32 count, then the stacks with nothing between them. Grave
// slots use it too.
void writeStacks(ByteWriter& w, const std::vector<ItemStack>& v)
{
    w.u32(static_cast<uint32_t>(v.size()));
    for (const ItemStack& s : v)
        writeStack(w, s);
}

// Brings both values into range on the way in: a stored level of -3 becomes 0 and 200000 becomes
// 100000, while an xp that is negative, infinite or NaN becomes 0.
PlayerStat readStat(Reader& in)
{
    PlayerStat s;
    s.level = std::clamp(in.r.i32(), 0, 100000);
    const float xp = in.r.f32();
    s.xp = std::isfinite(xp) && xp > 0.0f ? xp : 0.0f;
    return s;
}

// The backpack and favourites rule: emptied, then a capped count when 4 bytes remain.
void readStackList(Reader& in, std::vector<ItemStack>& out)
{
    out.clear();
    if (in.left() < 4)
        return;
    const uint32_t n = in.r.u32();
    if (n >= kListCap)
        return;
    // The count comes from the file, so the memory set aside is bounded by the bytes really there:
    // a count of 90000 with 40 bytes left reserves 10 entries, not 90000.
    out.reserve(std::min<size_t>(n, in.left() / 4));
    // The bytes are checked again before each stack, so a list that is cut short keeps the stacks
    // read up to that point.
    for (uint32_t i = 0; i < n && in.left() >= 4; ++i)
        out.push_back(in.stack());
}

// The version and mode words exist only from their own step on. In an older file they take up no
// bytes, and d keeps the values it came with.
void readIdentity(Reader& in, LevelData& d)
{
    d.seed = in.r.u32();
    if (in.from("T2LP") && in.left() >= 4)
        d.worldGenVersion = in.r.u32();
    if (in.from("T2LR") && in.left() >= 4)
        d.worldGenMode = in.r.u32();
    d.worldName = in.str();
    // The whole string has been consumed by now, so cutting the name to 96 bytes does not move the
    // read position.
    if (d.worldName.size() > 96)
        d.worldName.resize(96);
    d.activeDim = in.r.i32();
}

// Reads the position at the width of the file's step, repairs whatever is not a usable number,
// then fills the inventory. The inventory has no count in the file: the array's own size says how
// many stacks follow.
void readPlayer(Reader& in, LevelData& d)
{
    // From this step on a coordinate is an 8-byte double; before it, a 4-byte float. Taking the
    // wrong branch would shift every later field by 12 bytes.
    if (in.from("T2LQ")) {
        d.px = in.f64();
        d.py = in.f64();
        d.pz = in.f64();
    } else {
        d.px = in.r.f32();
        d.py = in.r.f32();
        d.pz = in.r.f32();
    }
    // One bad coordinate replaces all three, since the other two mean nothing without it.
    if (farOrBroken(d.px) || farOrBroken(d.py) || farOrBroken(d.pz)) {
        d.px = 0.0;
        d.py = 80.0;
        d.pz = 0.0;
    }
    d.yaw = in.r.f32();
    d.pitch = in.r.f32();
    d.health = in.r.f32();
    d.hunger = in.r.f32();
    if (!std::isfinite(d.yaw))
        d.yaw = -90.0f;
    if (!std::isfinite(d.pitch))
        d.pitch = 0.0f;
    if (!std::isfinite(d.health))
        d.health = 20.0f;
    if (!std::isfinite(d.hunger))
        d.hunger = 20.0f;
    d.gamemode = in.r.i32();
    d.difficulty = in.r.i32();
    d.timeOfDay = finiteOr(in.r.f32(), 0.3f);
    for (ItemStack& s : d.inv)
        s = in.stack();
}

// Each chest is four i32 values followed by a fixed number of stacks with no count of their own.
void readChests(Reader& in, LevelData& d)
{
    d.chests.clear();
    const uint32_t n = in.r.u32();
    // Sixteen bytes is the position alone, so this is a lower bound that rejects impossible
    // counts: with 64 bytes left, a count of 5 is refused because 64 / 16 is 4.
    if (n > in.left() / 16)
        return;
    // A chest carries all its slots inline, so the first reservation stays at 1024 at most and the
    // vector grows from there if more chests follow.
    d.chests.reserve(std::min<uint32_t>(n, 1024));
    for (uint32_t i = 0; i < n && in.left() >= 16; ++i) {
        LevelData::Chest c;
        c.dim = in.r.i32();
        c.x = in.r.i32();
        c.y = in.r.i32();
        c.z = in.r.i32();
        for (ItemStack& s : c.slots)
            s = in.stack();
        // The dimension is judged only after the slots are read. Skipping earlier would leave the
        // position inside this chest and spoil the next one.
        if (knownDimension(c.dim))
            d.chests.push_back(std::move(c));
        else
            ++in.skippedRecords;
    }
}

void readBus(Reader& in, LevelData& d)
{
    const bool wide = in.from("T2LQ");
    // The group is one flag byte, three coordinates and a float yaw: 1 + 24 + 4 = 29 bytes with
    // doubles, 1 + 12 + 4 = 17 with floats.
    if (in.left() < (wide ? 29u : 17u))
        return;
    d.busActive = in.r.u8() != 0;
    if (wide) {
        d.busX = in.f64();
        d.busY = in.f64();
        d.busZ = in.f64();
    } else {
        d.busX = in.r.f32();
        d.busY = in.r.f32();
        d.busZ = in.r.f32();
    }
    d.busYaw = in.r.f32();
    if (!std::isfinite(d.busYaw))
        d.busYaw = 0.0f;
    // Only the flag is cleared; the coordinates stay in d as they were read, so they count for
    // something only while busActive is set.
    if (farOrBroken(d.busX) || farOrBroken(d.busY) || farOrBroken(d.busZ))
        d.busActive = false;
}

// The 20 bytes tested here are a grave's fixed part, four i32 values and the u32 slot count. The
// slots are taken before the dimension is judged, so a dropped grave still leaves the position at
// the next one.
void readGraves(Reader& in, LevelData& d)
{
    d.graves.clear();
    if (in.left() < 4)
        return;
    const uint32_t n = in.r.u32();
    if (n >= kListCap)
        return;
    d.graves.reserve(std::min<size_t>(n, in.left() / 20));
    for (uint32_t i = 0; i < n && in.left() >= 20; ++i) {
        LevelData::Grave g;
        g.dim = in.r.i32();
        g.x = in.r.i32();
        g.y = in.r.i32();
        g.z = in.r.i32();
        const uint32_t m = in.r.u32();
        if (m < kListCap) {
            g.slots.reserve(std::min<size_t>(m, in.left() / 4));
            for (uint32_t k = 0; k < m && in.left() >= 4; ++k)
                g.slots.push_back(in.stack());
        }
        if (knownDimension(g.dim))
            d.graves.push_back(std::move(g));
        else
            ++in.skippedRecords;
    }
}

// The groups carry no tags, so they are known only by their order, which must match writeBodyFirst
// from playTime on. Each size check covers a group's whole fixed part. When the file ends early,
// the backpack, graves and favourites come out empty and the other fields keep what d already
// held.
void readPlayerExtras(Reader& in, LevelData& d)
{
    if (in.left() >= 8) {
        d.playTime = finiteOr(in.r.f32(), 0.0f);
        d.lastBiome = in.r.i32();
    }
    readStackList(in, d.backpack);
    if (in.left() >= 32) {
        d.attackStat = readStat(in);
        d.defenseStat = readStat(in);
        d.speedStat = readStat(in);
        d.healthStat = readStat(in);
    }
    readBus(in, d);
    // The mining stat is a group of its own after the bus, apart from the four stats above; moving
    // it up to them would misread both.
    if (in.left() >= 8)
        d.miningStat = readStat(in);
    readGraves(in, d);
    readStackList(in, d.favorites);
    if (in.left() >= 4)
        d.rainLevel = finiteOr(in.r.f32(), 0.0f);
    if (in.left() >= 12) {
        d.xp = in.r.i32();
        d.saturation = finiteOr(in.r.f32(), 5.0f);
        d.air = finiteOr(in.r.f32(), 10.0f);
    }
    // With only 4 to 7 bytes left the mask is taken as a 32-bit word, which fills the low half and
    // leaves the upper bits zero.
    if (in.left() >= 8)
        d.achievements = in.r.u64();
    else if (in.left() >= 4)
        d.achievements = in.r.u32();
    if (in.left() >= 16) {
        d.eatenFoodsLo = in.r.u64();
        d.eatenFoodsHi = in.r.u64();
    }
    if (in.left() >= 1) {
        // Measured before the flag is taken, so the flag's byte is part of the 164. With less than
        // that only the flag is read, and the return inventory and backpack stay as they were.
        const bool room = in.left() >= 164;
        d.skyblockReturnValid = in.r.u8() != 0;
        if (room) {
            for (ItemStack& s : d.skyblockReturnInv)
                s = in.stack();
            readStackList(in, d.skyblockReturnBackpack);
        }
    }
}

// Second half

void writeMob(ByteWriter& w, const LevelData::SavedMob& m)
{
    // The field order is the one readMob follows for the newest step. A field added here needs a
    // step check there and a new minimum in mobRecordBytes.
    w.i32(m.dim);
    w.u8(m.type);
    w.u8(m.flags);
    w.u8(m.variant);
    w.u32(m.cosmeticColor);
    for (float v : {m.x, m.y, m.z, m.yaw, m.health, m.age})
        w.f32(v);
    w.u32(m.familyId);
    w.u32(m.parentFamilyA);
    w.u32(m.parentFamilyB);
    w.u8(m.familyGeneration);
    for (uint8_t t : {m.traits.meatYield, m.traits.moveSpeed, m.traits.bodySize, m.traits.agingSpeed,
                      m.traits.ephedrineYield, m.traits.manureRate})
        w.u8(t);
    w.u8(m.traitOriginDimension);
    w.u8(m.traitOriginBiome);
    w.f32(m.manureTimer);
    w.f32(m.homePos.x);
    w.f32(m.homePos.y);
    w.f32(m.homePos.z);
    w.f32(m.homeRadius);
    writeItemRef(w, m.equipMain);
    for (uint16_t a : m.equipArmor)
        writeItemRef(w, a);
    // The cap of 4096 also keeps the count within the u16 that stores it.
    const uint32_t n = cappedCount(m.inventory, kMobInventoryCap);
    w.u16(static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i)
        writeStack(w, m.inventory[i]);
}

// The fewest bytes a mob record of this file's step can take, with an empty inventory. The
// differences are the fields each step added: 59 + 13 for the family ids and generation is 72, +
// 12 for traits, origin and manure timer is 84, + 4 for the colour is 88.
size_t mobRecordBytes(const Reader& in)
{
    // The newest step has to be tested first, because from() also holds for later files: a T2MQ
    // file would pass the T2M3 test and get 72. Digits sort before letters, so T2M4 is older than
    // T2MG.
    if (in.from("T2MG"))
        return 88;
    if (in.from("T2M4"))
        return 84;
    if (in.from("T2M3"))
        return 72;
    return 59;
}

// Files of exactly T2M7 kept steroid stacks in the generation byte's high half.
void boostStoredStacks(LevelData::SavedMob& m)
{
    // An empty high half means no stacks, so the byte is already a plain generation.
    if (m.familyGeneration < 16)
        return;
    // Example: 0x35 holds 3 stacks and generation 5, so the boost is 75. A trait of 120 becomes
    // 195, and one of 180 stops at 220.
    const int boost = std::min(25 * (m.familyGeneration >> 4), 255);
    for (uint8_t* t : {&m.traits.meatYield, &m.traits.moveSpeed, &m.traits.bodySize})
        *t = static_cast<uint8_t>(std::min(*t + boost, 220));
    // The count of stacks is now in the traits, so the high half shrinks to a single 1 and the low
    // half stays: 0x35 becomes 16 + 5 = 21.
    m.familyGeneration = static_cast<uint8_t>(16 + (m.familyGeneration & 15));
}

// Takes the whole record first and repairs bad values afterwards, so that no repair can change how
// many bytes are consumed. Fields the file's step lacks keep the defaults of a new SavedMob.
LevelData::SavedMob readMob(Reader& in)
{
    LevelData::SavedMob m;
    ByteReader& r = in.r;
    m.dim = r.i32();
    m.type = r.u8();
    m.flags = r.u8();
    m.variant = r.u8();
    if (in.from("T2MG"))
        m.cosmeticColor = r.u32();
    m.x = r.f32();
    m.y = r.f32();
    m.z = r.f32();
    m.yaw = r.f32();
    m.health = r.f32();
    m.age = r.f32();
    if (in.from("T2M3")) {
        m.familyId = r.u32();
        m.parentFamilyA = r.u32();
        m.parentFamilyB = r.u32();
        m.familyGeneration = r.u8();
    }
    if (in.from("T2M4")) {
        for (uint8_t* t : {&m.traits.meatYield, &m.traits.moveSpeed, &m.traits.bodySize, &m.traits.agingSpeed,
                           &m.traits.ephedrineYield, &m.traits.manureRate})
            *t = r.u8();
        m.traitOriginDimension = r.u8();
        m.traitOriginBiome = r.u8();
        m.manureTimer = r.f32();
    }
    m.homePos.x = r.f32();
    m.homePos.y = r.f32();
    m.homePos.z = r.f32();
    m.homeRadius = r.f32();
    // Has to run after both the generation and the traits are read, and for this one step only: in
    // other files the same byte is not packed this way, and their traits would be raised wrongly.
    if (in.is("T2M7"))
        boostStoredStacks(m);
    m.equipMain = in.equipment();
    for (uint16_t& a : m.equipArmor)
        a = in.equipment();
    const uint16_t n = r.u16();
    m.inventory.reserve(std::min<size_t>(n, in.left() / 4));
    for (uint16_t i = 0; i < n && in.left() >= 4; ++i)
        m.inventory.push_back(in.stack());
    // The position is repaired before the home, because a broken home is replaced by the position
    // and must not inherit a broken one.
    if (farOrBroken(m.x) || farOrBroken(m.y) || farOrBroken(m.z)) {
        m.x = 0.0f;
        m.y = 80.0f;
        m.z = 0.0f;
    }
    if (!std::isfinite(m.yaw))
        m.yaw = 0.0f;
    if (!std::isfinite(m.health))
        m.health = 1.0f;
    if (!std::isfinite(m.age))
        m.age = 0.0f;
    // A lost pet is put at its home: a home that is no point is where it stands.
    if (!std::isfinite(m.homePos.x) || !std::isfinite(m.homePos.y) || !std::isfinite(m.homePos.z))
        m.homePos = {m.x, m.y, m.z};
    m.homeRadius = finiteOr(m.homeRadius, 0.0f);
    m.manureTimer = finiteOr(m.manureTimer, 0.0f);
    return m;
}

// Loads the mobs and notes the fate of every record read. A count above the cap leaves the list
// empty.
void readMobs(Reader& in, LevelData& d)
{
    const uint32_t n = in.r.u32();
    if (n > kMobCap)
        return;
    // This is at least 59, so it can serve as a divisor, and it bounds the reservation by what the
    // remaining bytes could hold.
    const size_t least = mobRecordBytes(in);
    d.mobs.reserve(std::min<size_t>(n, in.left() / least));
    for (uint32_t i = 0; i < n && in.left() >= least; ++i) {
        LevelData::SavedMob m = readMob(in);
        const bool keep = knownDimension(m.dim) && m.type <= kMaxEntityType;
        // One entry per record, dropped ones included, so the index is the record's place in the
        // file and not in d.mobs. With kept, dropped, kept, the third record is d.mobs[1].
        in.mobKept.push_back(keep);
        if (keep)
            d.mobs.push_back(std::move(m));
        else
            ++in.skippedRecords;
    }
}

// A car is a fixed 30 bytes: two u8 values, three doubles and a float.
void readCars(Reader& in, LevelData& d)
{
    if (in.left() < 1)
        return;
    const uint8_t n = in.r.u8();
    for (int i = 0; i < n && in.left() >= 30; ++i) {
        LevelData::SavedCar c;
        c.model = in.r.u8();
        c.slot = in.r.u8();
        c.x = in.f64();
        c.y = in.f64();
        c.z = in.f64();
        c.yaw = in.r.f32();
        // All 30 bytes are already consumed, so the next car lines up. A car dropped here is not
        // added to skippedRecords.
        if (farOrBroken(c.x) || farOrBroken(c.y) || farOrBroken(c.z))
            continue;
        if (!std::isfinite(c.yaw))
            c.yaw = 0.0f;
        d.cars.push_back(c);
    }
}

void readPollution(Reader& in, LevelData& d)
{
    const uint32_t n = in.r.u32();
    // Records are a fixed 16 bytes, so this one check proves the whole list is present and the
    // loop needs none. With 40 bytes left, a count of 3 is refused outright, because 40 / 16 is 2.
    if (n > kPollutionCap || n > in.left() / 16)
        return;
    d.pollution.reserve(d.pollution.size() + n);
    for (uint32_t i = 0; i < n; ++i) {
        LevelData::SavedPollution p;
        p.dim = in.r.i32();
        p.x = in.r.i32();
        p.z = in.r.i32();
        // Values above 3000 are lowered to it. Those below 1 hold nothing worth keeping and are
        // passed over without being counted as skipped.
        p.points = std::min(in.r.i32(), 3000);
        if (p.points < 1)
            continue;
        if (knownDimension(p.dim))
            d.pollution.push_back(p);
        else
            ++in.skippedRecords;
    }
}

// Vaults vary in length, so each is checked as it comes. A return in the middle drops the vault
// being read and keeps those already stored.
void readVaults(Reader& in, LevelData& d)
{
    const uint32_t n = in.r.u32();
    if (n > kVaultCap)
        return;
    for (uint32_t i = 0; i < n; ++i) {
        if (in.left() < 20)
            return;
        LevelData::SavedAutomationVault v;
        v.dim = in.r.i32();
        v.x = in.r.i32();
        v.y = in.r.i32();
        v.z = in.r.i32();
        const uint32_t items = in.r.u32();
        // Ten bytes is the smallest item, a u16 followed by the u64 amount. The u16 is either the
        // numeric id or the length of an empty name, so the bound holds for both forms.
        if (items >= 65536 || items > in.left() / 10)
            return;
        v.items.reserve(items);
        for (uint32_t k = 0; k < items; ++k) {
            LevelData::SavedAutomationItem item;
            // From T2MJ on items are stored by name, before that by number. Both paths yield no
            // item for one that is not known, and the count is still read before the entry is
            // dropped.
            item.item = in.from("T2MJ") ? in.itemByName(in.str()) : in.checkedId(in.r.u16());
            item.count = in.r.u64();
            if (item.item != ITEM_NONE && item.count != 0)
                v.items.push_back(item);
        }
        if (knownDimension(v.dim))
            d.automationVaults.push_back(std::move(v));
        else
            ++in.skippedRecords;
    }
}

// The 42 bytes are ten i32 values, the flags and the name's length. The name follows with its own
// check.
void readMachineControls(Reader& in, LevelData& d)
{
    const uint32_t n = in.r.u32();
    if (n > kControlCap)
        return;
    for (uint32_t i = 0; i < n; ++i) {
        if (in.left() < 42)
            return;
        LevelData::SavedMachineControl c;
        for (int32_t* f : {&c.dim, &c.hubX, &c.hubY, &c.hubZ, &c.machineX, &c.machineY, &c.machineZ, &c.recipe,
                           &c.amount, &c.completed})
            *f = in.r.i32();
        c.flags = in.r.u8();
        // Keeps the amount at 1 or more and the completed count from going negative, whatever the
        // file holds.
        c.amount = std::max(c.amount, 1);
        c.completed = std::max(c.completed, 0);
        const uint8_t len = in.r.u8();
        // The writer never stores more than 30 bytes of name, so a longer length means the data is
        // not a control record, and reading the list stops there.
        if (len > 30 || in.left() < len)
            return;
        // The length here is a single byte, unlike the u16 that str() reads, so the bytes are
        // copied by hand and the position moved by hand. The check above keeps the copy within the
        // file.
        c.name.assign(reinterpret_cast<const char*>(in.r.data + in.r.pos), len);
        in.r.pos += len;
        if (knownDimension(c.dim))
            d.machineControls.push_back(std::move(c));
        else
            ++in.skippedRecords;
    }
}

// A run can be resumed only with both a source position and a valid instance id; lacking either
// turns the flag off.
void readDungeonRun(Reader& in, LevelData& d)
{
    d.dungeonResumeValid = in.r.u8() != 0;
    d.dungeonElement = in.r.u8();
    d.dungeonSeed = in.r.u32();
    d.dungeonInstanceId = in.str();
    // The id before this varies in length, so the caller's size check cannot vouch for these 12
    // bytes.
    if (in.left() >= 12) {
        d.dungeonSourceX = in.r.i32();
        d.dungeonSourceY = in.r.i32();
        d.dungeonSourceZ = in.r.i32();
    } else {
        d.dungeonResumeValid = false;
    }
    // The id names a folder of the run: anything but 20 letters and digits is refused.
    if (!VoroRadeveve::validInstanceId(d.dungeonInstanceId)) {
        d.dungeonInstanceId.clear();
        d.dungeonResumeValid = false;
    }
}

void readRewardsAndReturns(Reader& in, LevelData& d)
{
    if (in.left() >= 5)
        d.booty = in.stack();
    if (in.left() >= 12) {
        d.villagerReputation = std::clamp(in.r.i32(), -100, 100);
        d.villageProsperity = std::min<uint16_t>(in.r.u16(), 1000);
        d.villagerTrades = in.r.u16();
        d.villagersHelped = in.r.u16();
        d.villagerThefts = in.r.u16();
    }
    // Two u32 values, a flag, an i32 and three doubles: 4 + 4 + 1 + 4 + 24 = 37 bytes.
    if (in.left() >= 37) {
        d.jorvPocketSeed = in.r.u32();
        d.jorvPocketSerial = in.r.u32();
        d.jorvReturnValid = in.r.u8() != 0;
        d.jorvReturnDim = in.r.i32();
        d.jorvReturnX = in.f64();
        d.jorvReturnY = in.f64();
        d.jorvReturnZ = in.f64();
        // A return into dimension 6, 13 or anything above 14 is refused, as is a point out of
        // range. Only the flag is cleared.
        if (d.jorvReturnDim > 14 || d.jorvReturnDim == 13 || d.jorvReturnDim == 6 ||
            farOrBroken(d.jorvReturnX) || farOrBroken(d.jorvReturnY) || farOrBroken(d.jorvReturnZ))
            d.jorvReturnValid = false;
    }
    if (in.left() >= 8)
        d.achievementsHigh = in.r.u64();
    if (in.left() >= 1)
        d.tetrominoStarterGranted = in.r.u8() != 0;
}

// Reads in the order of writeBodySecond, from its start to the end of the mobs.
void readProgressGroups(Reader& in, LevelData& d)
{
    if (in.left() >= 17) {
        d.campfireSpawnValid = in.r.u8() != 0;
        d.campfireSpawnDim = in.r.i32();
        d.campfireSpawnX = in.r.i32();
        d.campfireSpawnY = in.r.i32();
        d.campfireSpawnZ = in.r.i32();
    }
    // The same value also stands near the start of the body in newer files; when both are present,
    // this later copy wins.
    if (in.left() >= 4)
        d.worldGenVersion = in.r.u32();
    if (in.left() >= 8) {
        d.journalCompleted = in.r.u32();
        d.journalSignals = in.r.u32();
    }
    if (in.left() >= 3) {
        d.tutorialStage = in.r.u8();
        d.tutorialBridgeBlocks = in.r.u16();
    }
    if (in.left() >= 1)
        d.journalEnabled = in.r.u8() != 0;
    if (in.left() >= 29) {
        d.lastDeathValid = in.r.u8() != 0;
        d.lastDeathDim = in.r.i32();
        d.lastDeathX = in.f64();
        d.lastDeathY = in.f64();
        d.lastDeathZ = in.f64();
        if (farOrBroken(d.lastDeathX) || farOrBroken(d.lastDeathY) || farOrBroken(d.lastDeathZ))
            d.lastDeathValid = false;
    }
    // Cleared even when the file ends before the mobs, so that none from an earlier use of d
    // remain.
    d.mobs.clear();
    if (in.left() >= 4)
        readMobs(in, d);
}

void readWorldRules(Reader& in, LevelData& d)
{
    if (in.left() >= 4) {
        std::string layers = in.str();
        // An empty string leaves the layers d already has.
        if (!layers.empty())
            d.superflatLayers = std::move(layers);
    }
    if (in.left() >= 4)
        d.superflatBiome = in.r.u32();
    // Each rule has its own check, so a file may end between any two of them. The order of the
    // pointers is the order in the file.
    for (bool* rule : {&d.keepItemsOnDeath, &d.alwaysDay, &d.journalRewardsEnabled})
        if (in.left() >= 1)
            *rule = in.r.u8() != 0;
    // The flag is written together with the rules above but belongs to this point: 1 + 24 = 25
    // bytes.
    if (in.left() >= 25) {
        d.infernoReturnValid = in.r.u8() != 0;
        d.infernoReturnX = in.f64();
        d.infernoReturnY = in.f64();
        d.infernoReturnZ = in.f64();
        // A return point nowhere real would carry the player there on leaving.
        if (farOrBroken(d.infernoReturnX) || farOrBroken(d.infernoReturnY) || farOrBroken(d.infernoReturnZ))
            d.infernoReturnValid = false;
    }
    if (in.left() >= ScatlingCampaign::kBytes)
        d.scatlingCampaign = ScatlingCampaign::read(in.r);
    if (in.left() >= 8) {
        d.solLives = in.r.u32();
        d.solKills = in.r.u32();
    }
    // Three single bytes and the car count, which readCars takes itself.
    if (in.left() >= 4) {
        d.nightmareLocked = in.r.u8() != 0;
        d.dealershipShotgunTaken = in.r.u8() != 0;
        d.dealershipCarsTaken = in.r.u8();
        readCars(in, d);
    }
}

void readMachineGroups(Reader& in, LevelData& d)
{
    if (in.left() >= 1)
        d.jadeTechStage = in.r.u8();
    if (in.left() >= 14) {
        d.jadeSpawnValid = in.r.u8() != 0;
        d.jadeSpawnX = in.r.i32();
        d.jadeSpawnY = in.r.i32();
        d.jadeSpawnZ = in.r.i32();
        d.jadeBound = in.r.u8() != 0;
    }
    if (in.left() >= 4)
        readPollution(in, d);
    if (in.left() >= 4)
        readVaults(in, d);
    if (in.left() >= 4)
        readMachineControls(in, d);
    // 1280 bytes are 320 u32 counters, read all together or not at all.
    if (in.left() >= 1280)
        for (auto& row : d.dungeonKills)
            for (uint32_t& k : row)
                k = in.r.u32();
    if (in.left() >= 10)
        readDungeonRun(in, d);
}

} // namespace

// Writes the newest layout only, with no step checks. Nothing in the bytes names a field, so each
// write must keep its place and width in line with readIdentity, readPlayer, readChests and
// readPlayerExtras.
void writeBodyFirst(ByteWriter& w, const LevelData& d)
{
    w.u32(d.seed);
    w.u32(d.worldGenVersion);
    w.u32(d.worldGenMode);
    w.str(d.worldName);
    w.i32(d.activeDim);
    // Coordinates go out as doubles: from 8388608 up a float can hold only whole numbers, and the
    // position within a block would be lost.
    writeF64(w, d.px);
    writeF64(w, d.py);
    writeF64(w, d.pz);
    for (float v : {d.yaw, d.pitch, d.health, d.hunger})
        w.f32(v);
    w.i32(d.gamemode);
    w.i32(d.difficulty);
    w.f32(d.timeOfDay);
    for (const ItemStack& s : d.inv)
        writeStack(w, s);
    w.u32(static_cast<uint32_t>(d.chests.size()));
    for (const LevelData::Chest& c : d.chests) {
        for (int32_t v : {c.dim, c.x, c.y, c.z})
            w.i32(v);
        for (const ItemStack& s : c.slots)
            writeStack(w, s);
    }
    w.f32(d.playTime);
    w.i32(d.lastBiome);
    writeStacks(w, d.backpack);
    for (const PlayerStat* s : {&d.attackStat, &d.defenseStat, &d.speedStat, &d.healthStat})
        writeStat(w, *s);
    w.u8(d.busActive ? 1 : 0);
    writeF64(w, d.busX);
    writeF64(w, d.busY);
    writeF64(w, d.busZ);
    w.f32(d.busYaw);
    writeStat(w, d.miningStat);
    w.u32(static_cast<uint32_t>(d.graves.size()));
    for (const LevelData::Grave& g : d.graves) {
        for (int32_t v : {g.dim, g.x, g.y, g.z})
            w.i32(v);
        writeStacks(w, g.slots);
    }
    writeStacks(w, d.favorites);
    w.f32(d.rainLevel);
    w.i32(d.xp);
    w.f32(d.saturation);
    w.f32(d.air);
    w.u64(d.achievements);
    w.u64(d.eatenFoodsLo);
    w.u64(d.eatenFoodsHi);
    w.u8(d.skyblockReturnValid ? 1 : 0);
    // Written even when the flag is off, because the reader expects the stacks whatever the flag
    // says.
    for (const ItemStack& s : d.skyblockReturnInv)
        writeStack(w, s);
    writeStacks(w, d.skyblockReturnBackpack);
}

// The counterpart of readBodySecond, with the same demand on order and width. Lists are cut to the
// reader's limits, and the count written is always the cut one, so it matches the records that
// follow.
void writeBodySecond(ByteWriter& w, const LevelData& d)
{
    w.u8(d.campfireSpawnValid ? 1 : 0);
    for (int32_t v : {d.campfireSpawnDim, d.campfireSpawnX, d.campfireSpawnY, d.campfireSpawnZ})
        w.i32(v);
    w.u32(d.worldGenVersion);
    w.u32(static_cast<uint32_t>(d.journalCompleted));
    w.u32(d.journalSignals);
    w.u8(d.tutorialStage);
    w.u16(d.tutorialBridgeBlocks);
    w.u8(d.journalEnabled ? 1 : 0);
    w.u8(d.lastDeathValid ? 1 : 0);
    w.i32(d.lastDeathDim);
    writeF64(w, d.lastDeathX);
    writeF64(w, d.lastDeathY);
    writeF64(w, d.lastDeathZ);
    // Capped where the reader stops, so that a huge list never makes the file unreadable.
    const uint32_t mobs = cappedCount(d.mobs, kMobCap);
    w.u32(mobs);
    for (uint32_t i = 0; i < mobs; ++i)
        writeMob(w, d.mobs[i]);
    w.str(d.superflatLayers);
    w.u32(d.superflatBiome);
    for (bool b : {d.keepItemsOnDeath, d.alwaysDay, d.journalRewardsEnabled, d.infernoReturnValid})
        w.u8(b ? 1 : 0);
    writeF64(w, d.infernoReturnX);
    writeF64(w, d.infernoReturnY);
    writeF64(w, d.infernoReturnZ);
    ScatlingCampaign::write(w, d.scatlingCampaign);
    w.u32(d.solLives);
    w.u32(d.solKills);
    w.u8(d.nightmareLocked ? 1 : 0);
    w.u8(d.dealershipShotgunTaken ? 1 : 0);
    w.u8(d.dealershipCarsTaken);
    // Eight cars at most, which also fits the single byte of the count.
    const uint32_t cars = cappedCount(d.cars, 8);
    w.u8(static_cast<uint8_t>(cars));
    for (uint32_t i = 0; i < cars; ++i) {
        const LevelData::SavedCar& c = d.cars[i];
        w.u8(c.model);
        w.u8(c.slot);
        writeF64(w, c.x);
        writeF64(w, c.y);
        writeF64(w, c.z);
        w.f32(c.yaw);
    }
    w.u8(d.jadeTechStage);
    w.u8(d.jadeSpawnValid ? 1 : 0);
    for (int32_t v : {d.jadeSpawnX, d.jadeSpawnY, d.jadeSpawnZ})
        w.i32(v);
    w.u8(d.jadeBound ? 1 : 0);
    const uint32_t pollution = cappedCount(d.pollution, kPollutionCap);
    w.u32(pollution);
    for (uint32_t i = 0; i < pollution; ++i) {
        const LevelData::SavedPollution& p = d.pollution[i];
        for (int32_t v : {p.dim, p.x, p.z, std::clamp(p.points, 0, 3000)})
            w.i32(v);
    }
    const uint32_t vaults = cappedCount(d.automationVaults, kVaultCap);
    w.u32(vaults);
    for (uint32_t i = 0; i < vaults; ++i) {
        const LevelData::SavedAutomationVault& v = d.automationVaults[i];
        for (int32_t c : {v.dim, v.x, v.y, v.z})
            w.i32(c);
        // The reader refuses 65536 items or more, so 65535 is the most a vault can carry through a
        // save.
        const uint32_t items = cappedCount(v.items, 65535);
        w.u32(items);
        for (uint32_t k = 0; k < items; ++k) {
            writeItemRef(w, v.items[k].item);
            w.u64(v.items[k].count);
        }
    }
    const uint32_t controls = cappedCount(d.machineControls, kControlCap);
    w.u32(controls);
    for (uint32_t i = 0; i < controls; ++i) {
        const LevelData::SavedMachineControl& c = d.machineControls[i];
        for (int32_t v : {c.dim, c.hubX, c.hubY, c.hubZ, c.machineX, c.machineY, c.machineZ, c.recipe, c.amount,
                          c.completed})
            w.i32(v);
        w.u8(c.flags);
        // The cut length is used for both the length byte and the bytes copied; writing the full
        // size would put the reader out of step.
        const size_t len = std::min<size_t>(c.name.size(), 30);
        w.u8(static_cast<uint8_t>(len));
        w.data.insert(w.data.end(), c.name.begin(), c.name.begin() + static_cast<std::ptrdiff_t>(len));
    }
    for (const auto& row : d.dungeonKills)
        for (uint32_t k : row)
            w.u32(k);
    w.u8(d.dungeonResumeValid ? 1 : 0);
    w.u8(d.dungeonElement);
    w.u32(d.dungeonSeed);
    w.str(d.dungeonInstanceId);
    for (int32_t v : {d.dungeonSourceX, d.dungeonSourceY, d.dungeonSourceZ})
        w.i32(v);
    writeStack(w, d.booty);
    // The same limits as on reading, so a value out of range in memory is not stored.
    w.i32(std::clamp(d.villagerReputation, -100, 100));
    w.u16(std::min<uint16_t>(d.villageProsperity, 1000));
    w.u16(d.villagerTrades);
    w.u16(d.villagersHelped);
    w.u16(d.villagerThefts);
    w.u32(d.jorvPocketSeed);
    w.u32(d.jorvPocketSerial);
    w.u8(d.jorvReturnValid ? 1 : 0);
    w.i32(d.jorvReturnDim);
    writeF64(w, d.jorvReturnX);
    writeF64(w, d.jorvReturnY);
    writeF64(w, d.jorvReturnZ);
    w.u64(d.achievementsHigh);
    w.u8(d.tetrominoStarterGranted ? 1 : 0);
}

void readBodyFirst(Reader& in, LevelData& d)
{
    readIdentity(in, d);
    readPlayer(in, d);
    readChests(in, d);
    readPlayerExtras(in, d);
}

// The order of these four calls is the order of the groups in the file. Each starts where the one
// before it stopped, so none can be moved or left out.
void readBodySecond(Reader& in, LevelData& d)
{
    readProgressGroups(in, d);
    readWorldRules(in, d);
    readMachineGroups(in, d);
    readRewardsAndReturns(in, d);
}

} // namespace tevak2::levelfile
