// The level file's tagged sections, written in one fixed order after the linear
// body and probed for in the same order. Only a malformed section fails a load.

#include "level/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace tevak2::levelfile {

namespace {

// Turns the tagged tail of a level record into bytes and back, with a writer and readers that
// mirror each other field by field. Writing appends a tag and then its values; reading tests for
// the tags in the same order on one shared cursor, which a section's reader must leave exactly on
// the next tag. A false result from a section reader ends the whole load, and the record then
// keeps whatever was stored before the failure. The six sections up to LEAD have to be written
// every time, because their probe consumes four bytes whether or not it matches.
constexpr uint32_t kBrim = tag("BRIM");
constexpr uint32_t kFrtn = tag("FRTN");
constexpr uint32_t kPort = tag("PORT");
constexpr uint32_t kFlyq = tag("FLYQ");
constexpr uint32_t kJtre = tag("JTRE");
constexpr uint32_t kLead = tag("LEAD");
constexpr uint32_t kJtr2 = tag("JTR2");
constexpr uint32_t kLube = tag("LUBE");
constexpr uint32_t kXp26 = tag("XP26");
constexpr uint32_t kArk1 = tag("ARK1");
constexpr uint32_t kGrul = tag("GRUL");
constexpr uint32_t kAttr = tag("ATTR");
constexpr uint32_t kWtr1 = tag("WTR1");
// From T2MN: the fluid cells still waiting for an update.
constexpr uint32_t kFlow = tag("FLOW");
// The writer cuts its list off at this number and the reader rejects a larger count, so both must
// use the same value.
constexpr uint32_t kFlowCap = 262144;
// Five four-byte values: dimension, instance, x, y and z.
constexpr size_t kFlowRecordBytes = 20;
// From T2MP: the id of the saved dungeon run, which its fluid records name.
constexpr uint32_t kDrun = tag("DRUN");
// From T2MQ: the Inferno's return warp, the Scatling arrival and the level's flags.
constexpr uint32_t kMrks = tag("MRKS");
// One flag byte, three four-byte coordinates, one arrival byte and one byte of level flags: 1 + 12
// + 1 + 1.
constexpr size_t kMrksBytes = 15;
constexpr int kBusAchievementBit = 30;

// Matches the highest version that readXp26Payload tests for. New fields go at the end of the
// payload, with a higher number here and a matching test there.
constexpr uint8_t kXp26Version = 6;
constexpr uint32_t kEscrowCap = 1000000;
constexpr uint32_t kFlyingCap = 32768;
// Limit for one pair of dimension and instance, counted while loading; the 513th parcel of a pair
// fails the section.
constexpr int kFlyingPerKey = 512;
// Dimension 4, instance 4, fluid 2, volume 1, position 12, velocity 12 and age 4 make 39 bytes.
constexpr size_t kFlyingRecordBytes = 39;

// Writing

void writeSample(ByteWriter& w, const JorvSample& s)
{
    // Order and widths have to agree with readSamples, which wants 20 bytes left before it starts
    // on a sample.
    w.u16(s.block);
    w.u8(s.dimension);
    w.u8(s.biome);
    w.u8(s.source);
    w.u8(s.terrain);
    // The signed value travels as its raw byte and is cast back on reading: -5 is stored as 251
    // and returns as -5.
    w.u8(static_cast<uint8_t>(s.temperature));
    w.u8(s.weight);
    w.u8(s.fromInventory);
    for (uint16_t b : s.flora)
        w.u16(b);
    w.u16(s.built);
    for (uint8_t m : s.mobs)
        w.u8(m);
}

void writeVec3(ByteWriter& w, const glm::vec3& v)
{
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
}

// Built in a buffer of its own because the section stores the payload's length ahead of its bytes.
// The limits of 12 samples and 4 pins are the ones the reader applies.
std::vector<uint8_t> xp26Payload(const LevelData& d)
{
    ByteWriter p;
    p.u8(kXp26Version);
    const size_t samples = std::min<size_t>(d.jorvSamples.size(), 12);
    p.u8(static_cast<uint8_t>(samples));
    for (size_t i = 0; i < samples; ++i)
        writeSample(p, d.jorvSamples[i]);
    p.u8(d.crucibleChamberReached);
    p.u8(d.crucibleComplete ? 1 : 0);
    p.u8(d.crucibleLoanerOut ? 1 : 0);
    for (float g : d.gelSpray)
        p.f32(g);
    p.u32(d.mainBossesDefeated);
    p.u8(d.latteReturnValid ? 1 : 0);
    p.u8(d.latteReturnDim);
    p.u8(d.latteGateFound ? 1 : 0);
    writeVec3(p, d.latteReturnPoint);
    // An absent compass still writes a name and a count, so the pins after it stay where
    // readCompass looks for them.
    if (d.compass.count < 1 || d.compass.id == ITEM_NONE) {
        p.str("");
        p.u16(0);
    } else {
        writeItemRef(p, d.compass.id);
        p.u16(static_cast<uint16_t>(d.compass.count));
    }
    const size_t pins = std::min<size_t>(d.compassPins.size(), 4);
    p.u8(static_cast<uint8_t>(pins));
    for (size_t i = 0; i < pins; ++i)
        p.u8(d.compassPins[i]);
    p.u8(d.crucibleLayoutRevision);
    p.u8(d.crucibleReturnValid ? 1 : 0);
    p.u8(d.crucibleReturnDim);
    writeVec3(p, d.crucibleReturnPoint);
    p.u8(d.jadeProgress);
    p.u8(d.selectedHotbar);
    // A member of a local object is not moved implicitly on return, so without the explicit move
    // the bytes would be copied.
    return std::move(p.data);
}

// Reading

// The first probes consume their four bytes even when another tag stands there.
bool consumingProbe(Reader& in, uint32_t wanted, size_t least)
{
    // The minimum includes the tag itself. With fewer bytes left the cursor stays put, so a file
    // that ends early simply lacks the section.
    if (in.left() < least)
        return false;
    return in.r.u32() == wanted;
}

// Reads its first 13 bytes unchecked, relying on the minimum of 17 (tag included) that its probe
// was given.
bool readBrim(Reader& in, LevelData& d)
{
    ByteReader& r = in.r;
    d.dodivuv.enabled = r.u8() != 0;
    d.dodivuv.stage = static_cast<DodivuvStage>(r.u8());
    d.dodivuv.ruins = r.u8();
    d.dodivuv.recovered = r.u8() != 0;
    d.dodivuv.revision = r.u32();
    d.dodivuvConfiscated = r.u8() != 0;
    const uint32_t n = r.u32();
    if (n > kEscrowCap || !Dodivuv::valid(d.dodivuv))
        return false;
    // The reservation is bounded by what the file could hold at five bytes a stack: a count of
    // 1000000 with 50 bytes left reserves room for only 10 more.
    d.dodivuvEscrow.reserve(d.dodivuvEscrow.size() + std::min<size_t>(n, in.left() / 5));
    for (uint32_t i = 0; i < n; ++i) {
        if (in.left() < 5)
            return false;
        d.dodivuvEscrow.push_back(in.stack());
    }
    // This byte may be missing at the end of the data, in which case the field keeps its value.
    // Only the low four bits are kept, so 0x1F becomes 0x0F.
    if (in.left() >= 1)
        d.dodivuvAppliedRuins = r.u8() & 0x0F;
    return true;
}

// Cannot fail the load: an unusable destination only clears the valid flag, while the cursor still
// passes the whole section. The probe's minimum of 33 covers the tag and the 29 bytes read here.
void readFrtn(Reader& in, LevelData& d)
{
    d.zodazedReturnValid = in.r.u8() != 0;
    d.zodazedReturnDim = in.r.i32();
    d.zodazedReturnX = in.f64();
    d.zodazedReturnY = in.f64();
    d.zodazedReturnZ = in.f64();
    const int32_t dim = d.zodazedReturnDim;
    const bool finite =
        std::isfinite(d.zodazedReturnX) && std::isfinite(d.zodazedReturnY) && std::isfinite(d.zodazedReturnZ);
    if (dim > 14 || dim == 12 || dim == 6 || !finite)
        d.zodazedReturnValid = false;
}

// Whether the "PORT" section holds the portal guns' openings. T2MO on always.
// The format has them in every step, but builds before the guns saved anything
// wrote two direction bytes straight followed by "FLYQ" (at T2ML to T2MN). No
// arsenal record puts that tag there: its third to sixth bytes are an open flag
// or a small dimension.
bool portHoldsArsenal(const Reader& in)
{
    if (in.from("T2MO"))
        return true;
    if (in.left() < 6)
        return true;
    // A second reader over the same bytes looks past the two direction bytes without moving the
    // real cursor.
    ByteReader after(in.r.data + in.r.pos + 2, 4);
    return after.u32() != kFlyq;
}

// The two directions must lie in 0 to 5. The writer stores them modulo 6, so a saved value passes
// this test.
bool readPort(Reader& in, LevelData& d)
{
    if (portHoldsArsenal(in) && !readPortalArsenal(in.r, d.portals))
        return false;
    if (in.left() < 2)
        return false;
    d.zodazedPlacementDirection = in.r.u8();
    d.compactPlacementDirection = in.r.u8();
    return d.zodazedPlacementDirection <= 5 && d.compactPlacementDirection <= 5;
}

bool readFlyq(Reader& in, LevelData& d)
{
    if (in.left() < 4)
        return false;
    const uint32_t n = in.r.u32();
    // Checking the count against the remaining bytes before reserving keeps a corrupt count from
    // asking for a large allocation, and lets the loop read its records without further length
    // checks.
    if (n > kFlyingCap || uint64_t{n} * kFlyingRecordBytes > in.left())
        return false;
    std::map<std::pair<uint32_t, uint32_t>, int> perKey;
    d.flyingFluids.reserve(d.flyingFluids.size() + n);
    for (uint32_t i = 0; i < n; ++i) {
        LevelData::FlyingFluid f;
        f.dimension = in.r.u32();
        f.instance = in.r.u32();
        f.parcel.fluid = static_cast<BlockId>(in.r.u16());
        f.parcel.volume = in.r.u8();
        for (int k = 0; k < 3; ++k)
            f.parcel.pos[k] = in.r.f32();
        for (int k = 0; k < 3; ++k)
            f.parcel.vel[k] = in.r.f32();
        f.parcel.age = in.r.f32();
        if (f.dimension > 14 || f.dimension == 6 || !Fluid::validParcel(f.parcel))
            return false;
        // The counter starts at zero for a new pair and is raised before the comparison, so
        // exactly 512 parcels per pair are accepted.
        if (++perKey[{f.dimension, f.instance}] > kFlyingPerKey)
            return false;
        d.flyingFluids.push_back(f);
    }
    return true;
}

bool readFlow(Reader& in, LevelData& d)
{
    if (in.left() < 4)
        return false;
    const uint32_t n = in.r.u32();
    // The whole list must fit in the remaining data: 3 cells need 60 bytes, and with 59 left the
    // section is malformed.
    if (n > kFlowCap || uint64_t{n} * kFlowRecordBytes > in.left())
        return false;
    d.flowingCells.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        LevelData::FlowingCell f;
        f.dimension = in.r.u32();
        f.instance = in.r.u32();
        f.cell.x = in.r.i32();
        f.cell.y = in.r.i32();
        f.cell.z = in.r.i32();
        // One cell with an unusable dimension, or a height outside 0 to 255, rejects the section
        // instead of being skipped.
        if (f.dimension > 14 || f.dimension == 6 || f.cell.y < 0 || f.cell.y > 255)
            return false;
        d.flowingCells.push_back(f);
    }
    return true;
}

// Serves both JTRE and JTR2, which share one layout of eight bytes of completion bits and 64 state
// bytes. A state above 7 fails the load.
bool readJournal(Reader& in, uint64_t& completed, std::array<uint8_t, 64>& observed)
{
    if (in.left() < 72)
        return false;
    completed = in.r.u64();
    for (uint8_t& o : observed) {
        o = in.r.u8();
        if (o > 7)
            return false;
    }
    return true;
}

// The flags run parallel to the mob records as they stood in the file, including those the load
// dropped, so the count has to equal the size of mobKept.
bool readLead(Reader& in, LevelData& d)
{
    if (in.left() < 4)
        return false;
    const uint32_t n = in.r.u32();
    if (n != in.mobKept.size() || in.left() < n)
        return false;
    size_t kept = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t flag = in.r.u8();
        if (flag > 1)
            return false;
        // Only kept mobs advance the index into d.mobs. With mobKept of true, false, true and
        // flags 1, 0, 1, the first flag goes to mob 0, the second is checked but discarded, and
        // the third goes to mob 1.
        if (in.mobKept[i])
            d.mobs[kept++].leashed = flag != 0;
    }
    return true;
}

bool readLube(Reader& in, LevelData& d)
{
    if (in.left() < 4)
        return false;
    const float v = in.r.f32();
    // NaN needs its own test because std::clamp would hand it back unchanged. Infinities are
    // clamped to 0 or 1.
    d.armorLube = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return true;
}

glm::vec3 readVec3(ByteReader& p)
{
    glm::vec3 v;
    v.x = p.f32();
    v.y = p.f32();
    v.z = p.f32();
    return v;
}

// A payload that runs short ends the list early without failing the load; samples already read are
// kept.
void readSamples(Reader& p, LevelData& d)
{
    d.jorvSamples.clear();
    if (p.left() < 1)
        return;
    const int n = std::min<int>(p.r.u8(), 12);
    for (int i = 0; i < n && p.left() >= 20; ++i) {
        JorvSample s;
        s.block = p.r.u16();
        s.dimension = p.r.u8();
        s.biome = p.r.u8();
        s.source = p.r.u8();
        s.terrain = p.r.u8();
        s.temperature = static_cast<int8_t>(p.r.u8());
        s.weight = std::min<uint8_t>(p.r.u8(), 3);
        s.fromInventory = p.r.u8();
        for (uint16_t& b : s.flora)
            b = p.r.u16();
        s.built = p.r.u16();
        for (uint8_t& m : s.mobs)
            m = p.r.u8();
        // The test comes after all the fields are read, so a dropped sample still moves the cursor
        // to the next one.
        if (s.block <= 447)
            d.jorvSamples.push_back(s);
    }
}

// An unknown name or a zero count leaves d.compass as it was, but both fields are consumed so that
// the pins can follow.
void readCompass(Reader& p, LevelData& d)
{
    const std::string name = p.str();
    const uint16_t count = p.left() >= 2 ? p.r.u16() : 0;
    if (!name.empty() && count != 0) {
        const uint16_t id = p.itemByName(name);
        if (id != ITEM_NONE)
            d.compass = ItemStack(id, count);
    }
    if (p.left() >= 1) {
        const int m = std::min<int>(p.r.u8(), 4);
        d.compassPins.clear();
        for (int i = 0; i < m && p.left() >= 1; ++i)
            d.compassPins.push_back(p.r.u8());
    }
}

// The fabs limit also rejects finite but absurdly distant coordinates, such as 2e9.
bool finiteNear(const glm::vec3& v)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > 1e9f)
            return false;
    return true;
}

// Each group is guarded by the bytes left and, from the second version on, by the version number.
// An older or truncated payload therefore leaves the later fields at the values they had.
void readXp26Payload(Reader& p, LevelData& d)
{
    const uint8_t version = p.r.u8();
    if (version == 0)
        return;
    readSamples(p, d);
    if (p.left() >= 3) {
        d.crucibleChamberReached = p.r.u8();
        d.crucibleComplete = p.r.u8() != 0;
        d.crucibleLoanerOut = p.r.u8() != 0;
    }
    if (p.left() >= 12)
        for (float& g : d.gelSpray) {
            const float v = p.r.f32();
            g = std::isnan(v) || v < 0.0f ? 0.0f : v;
        }
    if (p.left() >= 4)
        d.mainBossesDefeated = p.r.u32();
    // Fifteen bytes are three single-byte fields and a 12-byte point, read together or not at all.
    if (version >= 2 && p.left() >= 15) {
        d.latteReturnValid = p.r.u8() != 0;
        d.latteReturnDim = p.r.u8();
        d.latteGateFound = p.r.u8() != 0;
        d.latteReturnPoint = readVec3(p.r);
        const glm::vec3& v = d.latteReturnPoint;
        if (d.latteReturnDim > 14 || std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z))
            d.latteReturnValid = false;
    }
    if (version >= 3 && p.left() >= 5)
        readCompass(p, d);
    if (version >= 4 && p.left() >= 15) {
        d.crucibleLayoutRevision = p.r.u8();
        const bool flag = p.r.u8() != 0;
        d.crucibleReturnDim = p.r.u8();
        d.crucibleReturnPoint = readVec3(p.r);
        d.crucibleReturnValid = flag && d.crucibleReturnDim <= 13 && finiteNear(d.crucibleReturnPoint);
    }
    if (version >= 5 && p.left() >= 1)
        d.jadeProgress = p.r.u8();
    if (version >= 6 && p.left() >= 1) {
        const uint8_t slot = p.r.u8();
        // Slots run from 0 to 8; a stored 9 selects slot 0.
        d.selectedHotbar = slot < 9 ? slot : 0;
    }
}

bool readXp26(Reader& in, LevelData& d)
{
    if (in.left() < 4)
        return false;
    const uint32_t len = in.r.u32();
    if (len > in.left())
        return false;
    // The payload gets its own reader limited to len bytes, so its length checks cannot run on
    // into the next section.
    Reader payload(in.r.data + in.r.pos, len, in.magic);
    if (len > 0)
        readXp26Payload(payload, d);
    // Moves by the stored length, not by what was parsed. Extra bytes from a higher payload
    // version are skipped, and a short parse does not shift the sections that follow.
    in.r.pos += len;
    return true;
}

// Two flag bytes and a four-byte speed. A negative speed counts as malformed and fails the load.
bool readGrul(Reader& in, LevelData& d)
{
    if (in.left() < 6)
        return false;
    d.gameRules.spawnMobs = in.r.u8() != 0;
    d.gameRules.freezeTime = in.r.u8() != 0;
    d.gameRules.creativeBlockBreakingSpeed = in.r.i32();
    return d.gameRules.creativeBlockBreakingSpeed >= 0;
}

// Accepts a different number of attributes than this build has: missing ones keep the defaults
// from resetAttributes, which must run first.
bool readAttr(Reader& in, LevelData& d)
{
    if (in.left() < 1)
        return false;
    const uint8_t n = in.r.u8();
    if (in.left() < size_t{4} * n)
        return false;
    for (int i = 0; i < n; ++i) {
        const float v = in.r.f32();
        // Surplus values are still read, since skipping the read would leave the cursor inside
        // this section.
        if (i >= kAttributeCount)
            continue;
        const AttributeDef& def = attributeDef(static_cast<AttributeId>(i));
        d.attributes.v[static_cast<size_t>(i)] = std::isfinite(v) ? std::clamp(v, def.min, def.max) : def.def;
    }
    return true;
}

void resetAttributes(LevelData& d)
{
    for (int i = 0; i < kAttributeCount; ++i)
        d.attributes.v[static_cast<size_t>(i)] = attributeDef(static_cast<AttributeId>(i)).def;
}

// The sections up to "LEAD", whose probes move on by four bytes over any other tag.
bool readEarlySections(Reader& in, LevelData& d)
{
    // The minimums of 17 and 33 protect readBrim and readFrtn, which start without length checks.
    // The others cover just the tag, and their readers test the rest. If one section were left
    // out, its probe would swallow the tag of the next and that section would be missed too.
    if (consumingProbe(in, kBrim, 17) && !readBrim(in, d))
        return false;
    if (consumingProbe(in, kFrtn, 33))
        readFrtn(in, d);
    if (consumingProbe(in, kPort, 4) && !readPort(in, d))
        return false;
    if (consumingProbe(in, kFlyq, 4) && !readFlyq(in, d))
        return false;
    if (consumingProbe(in, kJtre, 4) && !readJournal(in, d.journalCompleted, d.journalObserved))
        return false;
    if (consumingProbe(in, kLead, 4) && !readLead(in, d))
        return false;
    return true;
}

} // namespace

// Field order here is the format: a change needs the same change in the matching reader. Sections
// written under a condition must stay behind LEAD, where the probing no longer goes through
// consumingProbe.
void writeSections(ByteWriter& w, const LevelData& d)
{
    w.u32(kBrim);
    w.u8(d.dodivuv.enabled ? 1 : 0);
    w.u8(static_cast<uint8_t>(d.dodivuv.stage));
    w.u8(d.dodivuv.ruins);
    w.u8(d.dodivuv.recovered ? 1 : 0);
    w.u32(d.dodivuv.revision);
    w.u8(d.dodivuvConfiscated ? 1 : 0);
    w.u32(static_cast<uint32_t>(d.dodivuvEscrow.size()));
    for (const ItemStack& s : d.dodivuvEscrow)
        writeStack(w, s);
    w.u8(d.dodivuvAppliedRuins);

    w.u32(kFrtn);
    w.u8(d.zodazedReturnValid ? 1 : 0);
    w.i32(d.zodazedReturnDim);
    writeF64(w, d.zodazedReturnX);
    writeF64(w, d.zodazedReturnY);
    writeF64(w, d.zodazedReturnZ);

    w.u32(kPort);
    writePortalArsenal(w, d.portals);
    w.u8(static_cast<uint8_t>(d.zodazedPlacementDirection % 6));
    w.u8(static_cast<uint8_t>(d.compactPlacementDirection % 6));

    // A parcel that flew out of what a load believes (past the far edge, say) is
    // left out: one such record would keep the whole world from opening.
    w.u32(kFlyq);
    // One predicate serves both the count and the loop; if they disagreed, the reader would stop
    // at the wrong byte and miss the following tags.
    const auto saved = [](const LevelData::FlyingFluid& f) { return Fluid::validParcel(f.parcel); };
    w.u32(static_cast<uint32_t>(std::count_if(d.flyingFluids.begin(), d.flyingFluids.end(), saved)));
    for (const LevelData::FlyingFluid& f : d.flyingFluids) {
        if (!saved(f))
            continue;
        w.u32(f.dimension);
        w.u32(f.instance);
        w.u16(static_cast<uint16_t>(f.parcel.fluid));
        w.u8(static_cast<uint8_t>(f.parcel.volume));
        writeVec3(w, f.parcel.pos);
        writeVec3(w, f.parcel.vel);
        w.f32(f.parcel.age);
    }

    w.u32(kJtre);
    w.u64(d.journalCompleted);
    w.data.insert(w.data.end(), d.journalObserved.begin(), d.journalObserved.end());

    w.u32(kLead);
    // readLead compares this count with the mob records met during the load, so the limit must
    // agree with the number of mobs stored in the body.
    const uint32_t mobs = static_cast<uint32_t>(std::min<size_t>(d.mobs.size(), 100000));
    w.u32(mobs);
    for (uint32_t i = 0; i < mobs; ++i)
        w.u8(d.mobs[i].leashed ? 1 : 0);

    w.u32(kJtr2);
    w.u64(d.journalCompletedHi);
    w.data.insert(w.data.end(), d.journalObservedHi.begin(), d.journalObservedHi.end());

    w.u32(kLube);
    w.f32(d.armorLube);

    const std::vector<uint8_t> payload = xp26Payload(d);
    w.u32(kXp26);
    w.u32(static_cast<uint32_t>(payload.size()));
    w.data.insert(w.data.end(), payload.begin(), payload.end());

    if (d.progression.world != 0) {
        w.u32(kArk1);
        ArkProgression::write(w, d.progression, true);
        ArkProgression::writeGuidance(w, d.guidance);
    }

    w.u32(kGrul);
    w.u8(d.gameRules.spawnMobs ? 1 : 0);
    w.u8(d.gameRules.freezeTime ? 1 : 0);
    w.i32(d.gameRules.creativeBlockBreakingSpeed);

    w.u32(kAttr);
    w.u8(static_cast<uint8_t>(kAttributeCount));
    for (float v : d.attributes.v)
        w.f32(v);

    if (d.winterQuest.stage != WinterQuest::Stage::NotStarted) {
        w.u32(kWtr1);
        WinterQuest::write(w, d.winterQuest);
    }

    if (!d.flowingCells.empty()) {
        w.u32(kFlow);
        // Cells beyond the cap are dropped, because readFlow would refuse the whole file over a
        // larger count.
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(d.flowingCells.size(), kFlowCap));
        w.u32(n);
        for (uint32_t i = 0; i < n; ++i) {
            const LevelData::FlowingCell& f = d.flowingCells[i];
            w.u32(f.dimension);
            w.u32(f.instance);
            w.i32(f.cell.x);
            w.i32(f.cell.y);
            w.i32(f.cell.z);
        }
    }

    w.u32(kDrun);
    w.u32(d.dungeonRunId);

    w.u32(kMrks);
    w.u8(d.infernoWarpValid ? 1 : 0);
    w.i32(d.infernoWarp.x);
    w.i32(d.infernoWarp.y);
    w.i32(d.infernoWarp.z);
    w.u8(d.scatlingArrived ? 1 : 0);
    w.u8(d.levelFlags);
}

// Expects the linear body to be loaded already: LEAD needs mobKept and d.mobs, and the fallback
// for the level flags needs d.achievements.
bool readSections(Reader& in, LevelData& d)
{
    if (!readEarlySections(in, d))
        return false;
    if (in.probe(kJtr2) && !readJournal(in, d.journalCompletedHi, d.journalObservedHi))
        return false;
    if (in.probe(kLube) && !readLube(in, d))
        return false;
    if (in.probe(kXp26) && !readXp26(in, d))
        return false;
    if (in.probe(kArk1)) {
        if (!ArkProgression::read(in.r, d.progression, true) || !ArkProgression::readGuidance(in.r, d.guidance))
            return false;
    }
    if (in.probe(kGrul) && !readGrul(in, d))
        return false;
    // From here on defaults are set before each optional section is probed, so a file without it
    // does not keep values that were in the record before.
    resetAttributes(d);
    if (in.probe(kAttr) && !readAttr(in, d))
        return false;
    d.winterQuest = WinterQuest::State{};
    if (in.probe(kWtr1) && !WinterQuest::read(in.r, d.winterQuest))
        return false;
    d.flowingCells.clear();
    // The step test comes first, so an older file is not probed for this tag at all.
    if (in.from("T2MN") && in.probe(kFlow) && !readFlow(in, d))
        return false;
    d.dungeonRunId = 0;
    if (in.from("T2MP") && in.probe(kDrun)) {
        if (in.left() < 4)
            return false;
        d.dungeonRunId = in.r.u32();
    }
    d.infernoWarpValid = false;
    d.infernoWarp = glm::ivec3(0);
    d.scatlingArrived = false;
    // Before T2MQ the bus's achievement bit was the level's mark that it was placed.
    d.levelFlags = (d.achievements >> kBusAchievementBit) & 1u ? kLevelArkBusPlaced : 0;
    // When present, the stored flags replace the value derived from the achievement bit.
    if (in.from("T2MQ") && in.probe(kMrks)) {
        if (in.left() < kMrksBytes)
            return false;
        d.infernoWarpValid = in.r.u8() != 0;
        d.infernoWarp.x = in.r.i32();
        d.infernoWarp.y = in.r.i32();
        d.infernoWarp.z = in.r.i32();
        d.scatlingArrived = in.r.u8() != 0;
        d.levelFlags = in.r.u8();
    }
    return true;
}

} // namespace tevak2::levelfile
