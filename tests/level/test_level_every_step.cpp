// The level reader over every step and every cut: the old id tables of each
// step written out whole, and what the reader keeps of each kept sample file
// when it ends early or a byte changes, with the end marker sealed again so
// that the reader's own checks, not the checksum, decide.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "level/WorldSync.h"
#include "world/ByteIO.h"
#include "world/DimId.h"
#include "world/crucible/CrucibleChambers.h"

#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "support/WorldBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tevak2::levelsteps {

namespace {

// Continues the running hash h over the bytes, so calls can be chained: the result of one goes in
// as h of the next, and a chain begins at kFnvStart. Note the order of arguments, with the hash
// first here and last in recordHash.
uint64_t fnv(uint64_t h, const std::vector<uint8_t>& bytes) { return testsupport::recordHash(bytes.data(), bytes.size(), h); }

constexpr uint64_t kFnvStart = testsupport::kRecordHashStart;

// Reads a sample whole, in binary mode so that no byte is translated on the way. A file that
// cannot be opened gives an empty vector and no error, because the iterator over a failed stream
// is at its end at once. Callers therefore check the size, or that the image loads, before they
// work with it.
std::vector<uint8_t> sampleFile(const char* name)
{
    std::ifstream in(std::filesystem::path(TEVAK2_TEST_DATA_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Spells a step's magic number as its four letters, highest byte first: 0x54324D4E gives 0x54,
// 0x32, 0x4D and 0x4E, which is T2MN.
std::string stepName(uint32_t magic)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>(magic >> (24 - 8 * i));
    return s;
}

// Every four-letter tag of the form T2L? and T2M?, digits and capitals.
std::vector<uint32_t> candidateTags()
{
    // The third letter runs over K, L, M and N and the fourth over 36 marks, which makes 144 tags.
    // Their order is the order of the lines in the id record, so a letter added anywhere but at
    // the end moves lines there. The casts through uint8_t keep a signed char from spreading its
    // sign into the upper bytes.
    std::vector<uint32_t> out;
    const std::string marks = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char third : {'K', 'L', 'M', 'N'})
        for (char fourth : marks)
            out.push_back(0x54320000u | static_cast<uint32_t>(static_cast<uint8_t>(third)) << 8 |
                          static_cast<uint8_t>(fourth));
    return out;
}

// What the writer makes of a record, part by part, as hashes: a changed
// value anywhere moves one of them.
std::string writtenParts(const LevelData& d)
{
    // The two bodies and the sections go into writers of their own, so a changed field moves the
    // size or hash of its own part and leaves the other two readable as before. Sizes are printed
    // in decimal and hashes in hex; the stream keeps its base until told otherwise, hence the
    // std::dec after each hash.
    ByteWriter first, second, sections;
    levelfile::writeBodyFirst(first, d);
    levelfile::writeBodySecond(second, d);
    levelfile::writeSections(sections, d);
    std::ostringstream os;
    os << first.data.size() << ":" << std::hex << fnv(kFnvStart, first.data) << std::dec << " "
       << second.data.size() << ":" << std::hex << fnv(kFnvStart, second.data) << std::dec << " "
       << sections.data.size() << ":" << std::hex << fnv(kFnvStart, sections.data) << std::dec;
    return os.str();
}

// The outcome of reading one image: refused with its reason, or the written parts.
std::string outcome(const std::vector<uint8_t>& image)
{
    LevelData d;
    // The reason is cut at the first " (", so details in brackets do not turn one kind of refusal
    // into many. A reason without a bracket is kept whole, since find then gives npos and substr
    // takes everything.
    std::string why;
    if (!readLevelImage(image.data(), image.size(), d, why))
        return "refused " + why.substr(0, why.find(" ("));
    return "kept " + writtenParts(d);
}

// Reads four bytes, lowest first: 01 02 00 00 gives 0x0201, or 513. There is no bounds check, so
// the caller must know that b reaches at least to at + 3.
uint32_t readU32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The body of a file that ends in its marker, with the marker sealed anew over it.
std::vector<uint8_t> sealed(std::vector<uint8_t> body)
{
    // The order is fixed: tag, length, checksum, four bytes each. The length counts the whole file
    // including itself and the checksum. For a body of 100 bytes the writer holds 104 after the
    // tag, so 104 + 8 = 112 is stored, and the checksum then covers the first 108 bytes,
    // everything before itself.
    ByteWriter w;
    w.data = std::move(body);
    w.u32(levelfile::kEndTag);
    w.u32(static_cast<uint32_t>(w.data.size() + 8));
    w.u32(crc32(w.data.data(), w.data.size()));
    // The data is a member of a local, which a plain return would copy; the explicit move hands
    // the buffer over.
    return std::move(w.data);
}

// Cases in blocks of 32 consecutive positions, one line per block: how many
// of each kind of outcome, and a hash over every outcome in order.
class BlockWriter {
public:
    // Keeps a reference to the stream, which must outlive the writer. Lines reach the stream only
    // when a block is finished, so nothing else should write to it between two calls of add, or
    // its text would land before cases that came earlier.
    explicit BlockWriter(std::ostringstream& os) : os_(os) {}
    // The last block is usually not full and is written here. The stream holds the complete list
    // only after the writer has gone out of scope, which is why the tests keep it in an inner
    // scope or loop body.
    ~BlockWriter() { flush(); }
    // Positions must come in rising order, though one may repeat. The same position given twice
    // counts as two cases, so a block can hold more than 32 of them.
    void add(size_t at, const std::string& what)
    {
        // Blocks are cut at multiples of 32, not after 32 cases. A run that starts at position 4
        // gives a first block of positions 4 to 31, printed as 4+28, and the next one starts at
        // 32.
        if (count_ > 0 && at / 32 != first_ / 32)
            flush();
        if (count_ == 0) {
            first_ = at;
            hash_ = kFnvStart;
        }
        ++count_;
        // Kept cases are counted together whatever follows the word, while a refusal is counted
        // under its full reason. The hash below still takes in the full text, so a change in what
        // a kept case holds shows up even when the counts stay the same.
        std::string kind = what.rfind("kept", 0) == 0 ? "kept" : what;
        // Blanks become underscores so that each kind stays one word in the blank-separated line.
        for (char& c : kind)
            c = c == ' ' ? '_' : c;
        kinds_[kind] += 1;
        hash_ = fnv(hash_, std::vector<uint8_t>(what.begin(), what.end()));
    }

private:
    // Writes the finished block and makes the writer ready for the next. The start and the hash
    // are not reset here, because add sets both when it finds the count at 0.
    void flush()
    {
        // Without this, a writer that was never given a case would print an empty block from its
        // destructor.
        if (count_ == 0)
            return;
        os_ << "  " << first_ << "+" << count_;
        for (const auto& [kind, n] : kinds_)
            os_ << " " << kind << "=" << n;
        os_ << " " << std::hex << hash_ << std::dec << "\n";
        count_ = 0;
        kinds_.clear();
    }
    std::ostringstream& os_;
    size_t first_ = 0, count_ = 0;
    uint64_t hash_ = kFnvStart;
    // A sorted map, so the kinds come out in alphabetical order and not in the order in which they
    // first turned up.
    std::map<std::string, int> kinds_;
};

// A sample file and the way its end is treated. For a marked one the body stops before the end
// marker and each altered body can be sealed again; for an unmarked one the body is the whole file
// and is read as it is.
struct Sample {
    const char* file;
    bool marked; // ends in the end marker
};

// Three fixed decimals, so 0.25 becomes 0.250 and differences too small to reach the third decimal
// do not disturb a record. Text longer than the buffer would be cut, not written past its end.
std::string fixed3(double v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The last entry counts as the current step's sample: the test that changes each byte picks it by
// its address and flips the high bit there too. A sample of a newer step belongs at the end.
const Sample kSamples[] = {
    {"level-T2ML.dat", false},
    {"level-T2MM.dat", true},
    {"level-T2MN-before-openings.dat", true},
    {"level-T2MN.dat", true},
    {"level-T2MO.dat", true},
};

} // namespace

// A change detector: every step's id tables written out whole.
TEST(LevelEveryStep, EachStepsIdTablesWholeRecord)
{
    // Each known step gets one line with two lists, items and then equipment. A tag with a
    // negative step index gets a line with that index and no lists.
    std::ostringstream os;
    for (uint32_t magic : candidateTags()) {
        const int step = levelfile::stepIndex(magic);
        os << stepName(magic) << " step " << step;
        if (step < 0) {
            os << "\n";
            continue;
        }
        // Ranges of ids that move by one amount, for items and for mob equipment.
        for (const bool equipment : {false, true}) {
            os << (equipment ? " equip" : " items");
            int runStart = 0;
            int runAdd = 0;
            // Gives the distance an id moves, not its new value. The subtraction is done in int,
            // so an id that moves down gives a negative number, printed after the plus sign as in
            // 500+-3.
            auto moved = [&](int id) {
                const uint16_t to = equipment ? levelfile::renumberEquipment(magic, static_cast<uint16_t>(id))
                                              : levelfile::renumberItem(magic, static_cast<uint16_t>(id));
                return static_cast<int>(to) - id;
            };
            for (int id = 0; id <= 1200; ++id) {
                const int add = moved(id);
                // Id 0 only opens the first run; from then on a run is written when the distance
                // changes. If ids 0 to 499 stay and those from 500 on move by 3, the list reads
                // 0+0 500+3.
                if (id == 0) {
                    runAdd = add;
                } else if (add != runAdd) {
                    os << " " << runStart << "+" << runAdd;
                    runStart = id;
                    runAdd = add;
                }
            }
            // The loop writes a run only when the next one begins, so the run still open at 1200
            // has to be written here.
            os << " " << runStart << "+" << runAdd;
            // The scan stops at 1200, so the three highest 16-bit ids are asked for one by one and
            // written as old>new. They show what happens where an added amount could run past the
            // range.
            for (int id : {0xFFFD, 0xFFFE, 0xFFFF})
                os << " " << id << ">" << (equipment ? levelfile::renumberEquipment(magic, static_cast<uint16_t>(id))
                                                     : levelfile::renumberItem(magic, static_cast<uint16_t>(id)));
        }
        os << "\n";
    }
    // Here the step and both renumberings are written even when the step is negative, which the
    // loop above skips. The tags include zero, all bits set, and two that differ from the usual
    // form in the first or the second letter.
    for (uint32_t odd : {0u, 0x54324c35u, 0x54324d50u, 0x54334d30u, 0x55324d30u, 0xffffffffu})
        os << std::hex << odd << std::dec << " step " << levelfile::stepIndex(odd) << " item 500>"
           << levelfile::renumberItem(odd, 500) << " equip 500>" << levelfile::renumberEquipment(odd, 500) << "\n";
    testsupport::expectMatchesRecord("level_step_ids", os.str());
}

// A change detector: which cuts of each sample are kept and what they keep.
TEST(LevelEveryStep, EverySampleReadWholeAndCutAtEveryByteRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream os;
    for (const Sample& s : kSamples) {
        const std::vector<uint8_t> file = sampleFile(s.file);
        // Must come before the subtraction below: for a missing sample the size is 0, and taking
        // the marker's length from it would wrap round to a huge number.
        ASSERT_GT(file.size(), 16u) << s.file;
        os << s.file << " " << file.size() << " whole: " << outcome(file) << "\n";
        const size_t bodyEnd = s.marked ? file.size() - levelfile::kEndBytes : file.size();
        // Makes sure the marker really begins where the body is taken to end. Otherwise each cut
        // would be sealed behind the remains of an old marker.
        if (s.marked) {
            ASSERT_EQ(readU32(file, bodyEnd), levelfile::kEndTag) << s.file;
        }
        const std::vector<uint8_t> body(file.begin(), file.begin() + static_cast<long>(bodyEnd));
        // Made anew inside the loop, so its last block is written before the next sample's
        // heading.
        BlockWriter runs(os);
        // Cuts start at 4 so that the leading four-byte tag always stays whole. The uncut body is
        // not among them, since the line for the whole file has covered it.
        for (size_t cut = 4; cut < bodyEnd; ++cut) {
            std::vector<uint8_t> part(body.begin(), body.begin() + static_cast<long>(cut));
            runs.add(cut, outcome(s.marked ? sealed(std::move(part)) : part));
        }
    }
    testsupport::expectMatchesRecord("level_samples_cut", os.str());
}

// A change detector: what each changed byte of each sample leads to.
TEST(LevelEveryStep, EverySampleWithEachByteChangedRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream os;
    for (const Sample& s : kSamples) {
        const std::vector<uint8_t> file = sampleFile(s.file);
        ASSERT_GT(file.size(), 16u) << s.file;
        const size_t bodyEnd = s.marked ? file.size() - levelfile::kEndBytes : file.size();
        const std::vector<uint8_t> body(file.begin(), file.begin() + static_cast<long>(bodyEnd));
        // The low bit everywhere; the high bit too in the current step's sample.
        for (const uint8_t change : {uint8_t{0x01}, uint8_t{0x80}}) {
            // Compares addresses, which works because the loop takes each sample by reference;
            // with a copy the test would never find the last entry.
            if (change == 0x80 && &s != &kSamples[std::size(kSamples) - 1])
                continue;
            os << s.file << " xor " << int(change) << "\n";
            BlockWriter runs(os);
            for (size_t at = 4; at < bodyEnd; ++at) {
                // A fresh copy for each position, so that exactly one bit differs from the sample
                // and the changes do not pile up.
                std::vector<uint8_t> changed = body;
                changed[at] ^= change;
                runs.add(at, outcome(s.marked ? sealed(std::move(changed)) : changed));
            }
        }
    }
    testsupport::expectMatchesRecord("level_samples_changed", os.str());
}

namespace {

// One variant of a sample read over a record that already holds a world: kept
// and whole, or refused with its reason and the record left as it was.
void expectReadWholeOrRefused(const std::vector<uint8_t>& image, const std::string& name)
{
    // The record is filled with values unlike the defaults. A reader that cleared it, or stored
    // the first fields before refusing, would then fail the comparison at the end.
    LevelData before;
    before.px = 1234.5;
    before.seed = 4242u;
    before.activeDim = 3;
    LevelData d = before;
    // A known text in place of an empty one tells apart three outcomes: a kept file must clear it,
    // a refused file must replace it, and a refusal that forgot to set a reason would leave it
    // standing.
    std::string why = "stale";
    if (readLevelImage(image.data(), image.size(), d, why)) {
        EXPECT_TRUE(d.valid) << name;
        EXPECT_TRUE(why.empty()) << name << ": kept but says " << why;
        return;
    }
    EXPECT_FALSE(why.empty()) << name << ": refused without a reason";
    EXPECT_NE(why, "stale") << name << ": refused without a reason";
    EXPECT_TRUE(d == before) << name << ": refused but half read";
}

} // namespace

// Uses no record: it states a rule that must hold for any step and any damage, so it stays valid
// when the recorded outcomes are renewed. Unlike the recorded tests it also cuts and changes the
// first four bytes.
TEST(LevelEveryStep, EachCutOrChangedSampleIsReadWholeOrRefusedWithAReason)
{
    BlockRegistry::init();
    ItemRegistry::init();
    for (const Sample& s : kSamples) {
        const std::vector<uint8_t> file = sampleFile(s.file);
        ASSERT_GT(file.size(), 16u) << s.file;
        const size_t bodyEnd = s.marked ? file.size() - levelfile::kEndBytes : file.size();
        const std::vector<uint8_t> body(file.begin(), file.begin() + static_cast<long>(bodyEnd));
        const std::string name = s.file;
        LevelData whole;
        std::string wholeWhy;
        // The helper accepts a refusal as well as a read, so a reader that refused everything
        // would pass it. This check shows that the undamaged sample is accepted.
        ASSERT_TRUE(readLevelImage(file.data(), file.size(), whole, wholeWhy)) << name << ": " << wholeWhy;
        // Runs up to the full file size, so it also cuts through the end marker itself and starts
        // with an empty file.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            // As it lies on disk, cut; and with the end marker sealed anew.
            const std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
            expectReadWholeOrRefused(part, name + " cut at " + std::to_string(cut));
            // A sealed cut makes sense only within the body. Below 4 bytes even the leading tag
            // would be incomplete; that case is covered by the unsealed cut above.
            if (s.marked && cut < bodyEnd && cut >= 4)
                expectReadWholeOrRefused(sealed(std::vector<uint8_t>(body.begin(), body.begin() + static_cast<long>(cut))),
                                         name + " sealed cut at " + std::to_string(cut));
            if (s.marked) {
                // Unsealed, a marked file cut anywhere has lost its marker.
                LevelData d;
                std::string why;
                EXPECT_FALSE(readLevelImage(part.data(), part.size(), d, why)) << name << " cut at " << cut;
            }
        }
        for (size_t at = 0; at < bodyEnd; ++at) {
            std::vector<uint8_t> changed = body;
            changed[at] ^= 0x01;
            expectReadWholeOrRefused(s.marked ? sealed(changed) : changed,
                                     name + " sealed, byte " + std::to_string(at) + " changed");
            if (s.marked) {
                // Unsealed, the checksum catches every changed byte.
                std::vector<uint8_t> raw = file;
                // Only the body is touched and the old checksum stays in place. A CRC-32 notices
                // any single flipped bit, so the refusal is certain whatever the byte means.
                raw[at] ^= 0x01;
                LevelData d;
                std::string why;
                EXPECT_FALSE(readLevelImage(raw.data(), raw.size(), d, why)) << name << " byte " << at;
            }
        }
    }
}

// Works on one folder in stages: a world is saved, its level file is altered and opened again
// several times, then progression and the folder helpers are tried. Each stage builds on the level
// file the one before has left, so their order matters.
TEST(LevelEveryStep, TheSaveStepsStoreAndTheOpenStepsApplyEachValue)
{
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshTempDir("tevak2_level_steps");
    {
        // The scope ends this world before the next one opens, so what the later blocks find can
        // only have come from the folder.
        testsupport::WorldBundle g(5150u, true);
        resetGameSession(g.refs, 5150u, dir.string());
        createNewWorld(g.refs);
        ASSERT_TRUE(g.worldLoaded);
        g.player.pos = {-12.75f, 71.5f, 33.25f};
        g.player.camera.yaw = 123.5f;
        g.player.camera.pitch = -20.25f;
        g.player.health = 7.5f;
        g.player.hunger = 11.0f;
        g.player.mode = GameMode::Creative;
        g.player.difficulty = Difficulty::Hard;
        g.player.xp = 321;
        g.player.saturation = 2.5f;
        g.player.air = 4.0f;
        g.player.lubricantCoat = 0.375f;
        // Saved as 0, as checked below. The value above the range is tried on opening instead,
        // where 150 becomes 99.
        g.player.solLives = -3;
        g.player.solKills = 17;
        g.player.attackStat.level = 2;
        g.player.miningStat.level = 5;
        g.bus.active = true;
        g.bus.pos = {4.0f, 65.0f, -9.0f};
        g.bus.yaw = 45.0f;
        Car car;
        car.model = 2;
        car.slot = 3;
        car.pos = {1.0f, 64.0f, 2.0f};
        car.yaw = 90.0f;
        g.cars.push_back(car);
        g.weather.timeOfDay = 0.625f;
        g.weather.rainIntensity = 0.5f;
        ASSERT_TRUE(saveWorld(g.refs));
        // A living player is stored as it stands; a count of lives below none as none.
        const LevelData& s = g.level;
        EXPECT_FLOAT_EQ(s.health, 7.5f);
        EXPECT_FLOAT_EQ(s.hunger, 11.0f);
        EXPECT_EQ(s.gamemode, static_cast<int>(GameMode::Creative));
        EXPECT_EQ(s.difficulty, static_cast<int>(Difficulty::Hard));
        EXPECT_EQ(s.xp, 321);
        EXPECT_FLOAT_EQ(s.saturation, 2.5f);
        EXPECT_FLOAT_EQ(s.air, 4.0f);
        EXPECT_FLOAT_EQ(s.armorLube, 0.375f);
        EXPECT_EQ(s.solLives, 0);
        EXPECT_EQ(s.solKills, 17);
        EXPECT_EQ(s.attackStat.level, 2);
        EXPECT_EQ(s.miningStat.level, 5);
        EXPECT_TRUE(s.busActive);
        EXPECT_DOUBLE_EQ(s.busX, 4.0);
        EXPECT_DOUBLE_EQ(s.busZ, -9.0);
        EXPECT_FLOAT_EQ(s.busYaw, 45.0f);
        ASSERT_EQ(s.cars.size(), 1u);
        EXPECT_EQ(s.cars[0].model, 2);
        EXPECT_EQ(s.cars[0].slot, 3);
        EXPECT_DOUBLE_EQ(s.cars[0].z, 2.0);
        EXPECT_FLOAT_EQ(s.cars[0].yaw, 90.0f);
        EXPECT_NEAR(s.timeOfDay, 0.625, 1e-6);
        EXPECT_FLOAT_EQ(s.rainLevel, 0.5f);
        EXPECT_EQ(s.seed, 5150u);
        EXPECT_EQ(s.crucibleLayoutRevision, 2);
        EXPECT_EQ(s.worldGenVersion, 24u);
        // Where the save says the player is, from each dimension in turn: the test
        // chambers keep the start of the chamber the player is in, or of the last
        // one reached beyond the wing, and the fractal dimension its way back (none
        // here: the overworld's high spawn); the named dimensions keep
        // their biome numbers for the world list.
        struct Place {
            // One row: the dimension saved from, and what the level must then hold. The camera is
            // set to the same angles before each save, so a row with another yaw or pitch shows
            // that the save replaced them.
            DimId from;
            int dim;
            glm::vec3 pos;
            float yaw, pitch;
            int biome; // -1: the generator's answer, not checked here
        };
        // Decides the first chamber row: the player stands at x = -12.75, beyond the wing, so the
        // save falls back on chamber 3, the last one reached.
        g.level.crucibleChamberReached = 3;
        const crucible::Chamber& reached = crucible::chamber(3);
        const glm::vec3 here{-12.75f, 71.5f, 33.25f};
        const Place places[] = {
            {DimId::Inferno, 1, here, 123.5f, -20.25f, 100},
            {DimId::Second, 2, here, 123.5f, -20.25f, 101},
            {DimId::NoahsArk, 7, here, 123.5f, -20.25f, 26},
            {DimId::Fractal, 0, {0.5f, 92.0f, 0.5f}, 123.5f, -20.25f, 106},
            {DimId::Poop, 9, here, 123.5f, -20.25f, 107},
            {DimId::Crucible, 14, reached.start, reached.startYaw, 0.0f, -1},
            {DimId::Crucible, 14, crucible::chamber(0).start, crucible::chamber(0).startYaw, 0.0f, -1},
        };
        for (const Place& c : places) {
            SCOPED_TRACE("saved from dimension " + std::to_string(static_cast<int>(c.from)));
            g.currentDim = c.from;
            // The second chamber row stands in the first chamber, not beyond the wing.
            g.player.pos = &c == &places[std::size(places) - 1] ? glm::vec3(10.5f, 71.5f, 33.25f) : here;
            g.player.camera.yaw = 123.5f;
            g.player.camera.pitch = -20.25f;
            ASSERT_TRUE(saveWorld(g.refs));
            EXPECT_EQ(g.level.activeDim, c.dim);
            EXPECT_NEAR(g.level.px, c.pos.x, 1e-4);
            EXPECT_NEAR(g.level.py, c.pos.y, 1e-4);
            EXPECT_NEAR(g.level.pz, c.pos.z, 1e-4);
            EXPECT_FLOAT_EQ(g.level.yaw, c.yaw);
            EXPECT_FLOAT_EQ(g.level.pitch, c.pitch);
            if (c.biome >= 0) {
                EXPECT_EQ(g.level.lastBiome, c.biome);
            }
        }
        // A dead player is stored whole and fed, to wake up alive.
        g.currentDim = DimId::Overworld;
        g.player.pos = here;
        g.player.health = 0.0f;
        ASSERT_TRUE(saveWorld(g.refs));
        EXPECT_FLOAT_EQ(g.level.health, g.player.maxHealth);
        EXPECT_FLOAT_EQ(g.level.hunger, 20.0f);
    }
    // Values beyond their ranges, as an edited or damaged file might hold them.
    LevelData l;
    // The saved file is read into a plain record, altered and written back, so the values below
    // reach loadWorld through a file that is well formed. It is their content, not damage to the
    // bytes, that is tried here.
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), l));
    l.activeDim = 0;
    l.health = 55.0f;
    l.gamemode = 12;
    l.difficulty = 9;
    l.solLives = 150;
    l.armorLube = 1.5f;
    l.air = 99.0f;
    l.timeOfDay = 2.25;
    l.rainLevel = 1.75f;
    // A model past the three there are, in a slot past the showroom's five; then
    // the last model kept, and the first past it.
    l.cars.push_back({7, 9, 3.0, 64.0, 8.0, 10.0f});
    l.cars.push_back({2, 1, 5.0, 64.0, 8.0, 20.0f});
    l.cars.push_back({3, 2, 7.0, 64.0, 8.0, 30.0f});
    l.journalCompleted = 0;
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
    // Traced for the four cars: slots 3, 1 and 2 give ids 259, 257 and 258, which is 256 plus the
    // slot. The car in slot 9 has one car before it and gets 261 + 1 = 262. Models 7 and 3 fall
    // back to 0, while 2 is kept.
    struct CarSeen {
        uint32_t id;
        int model, slot;
        float z, yaw;
    };
    // A showroom slot keeps its id; a car past the showroom takes 261 plus the cars before it.
    const CarSeen carsSeen[] = {
        {259, 2, 3, 2.0f, 90.0f}, {262, 0, 9, 8.0f, 10.0f}, {257, 2, 1, 8.0f, 20.0f}, {258, 0, 2, 8.0f, 30.0f}};
    {
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        const Player& p = h.player;
        EXPECT_FLOAT_EQ(p.pos.x, -12.75f);
        EXPECT_FLOAT_EQ(p.pos.z, 33.25f);
        EXPECT_FLOAT_EQ(p.camera.yaw, 123.5f);
        EXPECT_FLOAT_EQ(p.camera.pitch, -20.25f);
        EXPECT_FLOAT_EQ(p.maxHealth, 20.0f);
        EXPECT_FLOAT_EQ(p.health, 20.0f) << "no more than the maximum";
        EXPECT_EQ(p.mode, GameMode::Creative) << "a mode past the table is Creative";
        EXPECT_EQ(p.difficulty, Difficulty::Normal) << "a difficulty past the table is Normal";
        EXPECT_EQ(p.xp, 321);
        EXPECT_EQ(p.solLives, 99) << "at most 99";
        EXPECT_EQ(p.solKills, 17);
        EXPECT_FLOAT_EQ(p.saturation, 2.5f);
        EXPECT_FLOAT_EQ(p.lubricantCoat, 1.0f) << "at most a whole coat";
        EXPECT_FLOAT_EQ(p.air, 10.0f) << "at most the player's air";
        EXPECT_TRUE(h.bus.active);
        EXPECT_FALSE(h.bus.driving);
        EXPECT_FLOAT_EQ(h.bus.pos.x, 4.0f);
        EXPECT_FLOAT_EQ(h.bus.yaw, 45.0f);
        ASSERT_EQ(h.cars.size(), std::size(carsSeen));
        for (size_t i = 0; i < h.cars.size(); ++i) {
            SCOPED_TRACE("car " + std::to_string(i));
            const Car& c = h.cars[i];
            EXPECT_EQ(c.id, carsSeen[i].id);
            EXPECT_EQ(c.model, carsSeen[i].model);
            EXPECT_EQ(c.slot, carsSeen[i].slot);
            EXPECT_FLOAT_EQ(c.pos.z, carsSeen[i].z);
            EXPECT_FLOAT_EQ(c.yaw, carsSeen[i].yaw);
            // The records above give a car no nitro and no speed, so each one is expected with a
            // full 100 and standing still.
            EXPECT_FLOAT_EQ(c.nitro, 100.0f);
            EXPECT_EQ(c.speed, 0.0f);
        }
        EXPECT_NEAR(h.weather.timeOfDay, 0.25, 1e-6) << "the day's fraction";
        EXPECT_FLOAT_EQ(h.weather.rainIntensity, 1.0f);
        EXPECT_TRUE(h.weather.raining);
        EXPECT_EQ(h.currentDim, DimId::Overworld);
        EXPECT_EQ(h.state.journal.completed, 0u);
        // Follows from the journal value 0 stored above; the next block stores a quest and expects
        // the opposite.
        EXPECT_TRUE(h.state.noQuestCompletedYet);
        EXPECT_FLOAT_EQ(h.state.journalPendingTimer, -1.0f);
    }
    // A mode and a difficulty below the table; a world locked in Nightmare; a
    // light rain; a time before midnight; health under the maximum; a quest done.
    l.gamemode = -1;
    l.difficulty = -1;
    // The lock outranks the stored difficulty: -1 would be out of range by itself, yet the world
    // must open in Nightmare.
    l.nightmareLocked = true;
    l.rainLevel = 0.25f;
    // The time is wrapped, not cut off: -0.25 lies a quarter before midnight and becomes 0.75,
    // just as 2.25 became 0.25. A plain remainder would keep the minus sign.
    l.timeOfDay = -0.25;
    l.health = 3.0f;
    l.journalCompleted = 0x5;
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
    {
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        EXPECT_FLOAT_EQ(h.player.health, 3.0f);
        EXPECT_EQ(h.player.mode, GameMode::Creative);
        EXPECT_EQ(h.player.difficulty, Difficulty::Nightmare);
        EXPECT_NEAR(h.weather.timeOfDay, 0.75, 1e-6);
        EXPECT_FLOAT_EQ(h.weather.rainIntensity, 0.25f);
        EXPECT_FALSE(h.weather.raining) << "no rain at or below 0.4";
        EXPECT_EQ(h.state.journal.completed, 0x5u);
        EXPECT_FALSE(h.state.noQuestCompletedYet);
    }
    // A saved dimension past the table, a dungeon run with nothing to resume and
    // the retired skyblock open in the overworld; the test chambers reopen where
    // they are. The level keeps what it read but for the skyblock, which is retired.
    struct Reopen {
        // What the file says, the dimension the player ends up in, what the level record holds
        // afterwards, and whether the saved dimension has been built.
        int32_t saved;
        DimId now;
        int32_t level;
        bool built;
    };
    for (const Reopen& r : {Reopen{15, DimId::Overworld, 15, false}, Reopen{16, DimId::Overworld, 16, false},
                            Reopen{10, DimId::Overworld, 10, false}, Reopen{6, DimId::Overworld, 0, false},
                            Reopen{14, DimId::Crucible, 14, true}}) {
        SCOPED_TRACE("saved in dimension " + std::to_string(r.saved));
        // Each case alters its own copy, so l still describes the world in the overworld.
        LevelData at = l;
        at.activeDim = r.saved;
        ASSERT_TRUE(saveLevel((dir / "level.dat").string(), at));
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        EXPECT_EQ(h.currentDim, r.now);
        EXPECT_EQ(h.level.activeDim, r.level);
        // Numbers 15 and 16 lie past the table. Clamping keeps the index inside the array, and for
        // them the last entry is looked at, which must not have been built.
        EXPECT_EQ(h.dimensions[static_cast<size_t>(std::clamp(r.saved, 0, kDimCount - 1))] != nullptr, r.built);
    }
    // The loop left the file of its last case, a save in the test chambers. The record for the
    // overworld is put back before the next block opens the folder.
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), l));
    // Shards paid since the level was saved leave the inventory once; those
    // paid before stay paid and are not taken again.
    {
        testsupport::WorldBundle h(1u, true);
        ASSERT_TRUE(loadWorld(h.refs, dir.string()));
        const ItemId* shards = ArkProgression::shards();
        // Each shard is added twice, so that one taken can be told from none and from both. A
        // socket whose shard is ITEM_NONE has no item and is passed over here and in the check
        // below.
        for (int n = 0; n < ArkProgression::kSockets; ++n)
            if (shards[n] != ITEM_NONE)
                h.inventory.add(shards[n], 2);
        // The level knows of payment 0x1 while the progression file says 0x7. The new bits are
        // 0x6, sockets 1 and 2, so those two shards drop from 2 to 1 and shard 0 stays at 2. The
        // file's record is copied from the level's, so both carry the same world number.
        h.level.progression.world = 77;
        h.level.progression.deposited = 0x1;
        h.level.progression.localPaid = 0x1;
        ArkProgression::State paid = h.level.progression;
        paid.deposited = 0x7;
        paid.localPaid = 0x7;
        ASSERT_TRUE(ArkProgression::save((dir / "progression.dat").string(), paid));
        // Saved gate bosses in the ark go with the payment; other mobs stay.
        h.level.mobs.clear();
        for (const auto& [dim, type] : {std::pair{DimId::NoahsArk, EntityType::Zorvek},
                                        std::pair{DimId::NoahsArk, EntityType::Zuvovoz},
                                        std::pair{DimId::NoahsArk, EntityType::Walrus},
                                        std::pair{DimId::Overworld, EntityType::Zorvek}}) {
            LevelData::SavedMob m;
            m.dim = static_cast<int32_t>(dim);
            m.type = static_cast<uint8_t>(type);
            h.level.mobs.push_back(m);
        }
        // Emptied so that the call below loads the progression for this folder afresh; afterwards
        // the field must hold the folder's name, as checked at the end of this block.
        h.state.progressionLoadedFor.clear();
        loadProgression(h.refs);
        std::vector<std::pair<int32_t, uint8_t>> mobs;
        for (const LevelData::SavedMob& m : h.level.mobs)
            mobs.emplace_back(m.dim, m.type);
        // Compared as a list, so the mobs that stay must also keep their order. The Zorvek in the
        // overworld shows that the type alone does not decide: the dimension must be the ark as
        // well.
        const std::vector<std::pair<int32_t, uint8_t>> kept = {
            {static_cast<int32_t>(DimId::NoahsArk), static_cast<uint8_t>(EntityType::Walrus)},
            {static_cast<int32_t>(DimId::Overworld), static_cast<uint8_t>(EntityType::Zorvek)}};
        EXPECT_EQ(mobs, kept);
        EXPECT_EQ(h.level.progression.localPaid, 0x7);
        // Shards 1 and 2 were paid since: one of each is gone; the rest keep their two.
        for (int i = 0; i < ArkProgression::kSockets; ++i) {
            if (shards[i] == ITEM_NONE)
                continue;
            EXPECT_EQ(h.inventory.count(shards[i]), i == 1 || i == 2 ? 1 : 2) << "shard " << i;
        }
        EXPECT_EQ(h.state.progressionLoadedFor, dir.string());
    }
    // The folder check writes and removes a probe; a file where the folder
    // should be fails with a reason. Leftover temporaries go on open.
    std::string why;
    EXPECT_TRUE(worldFolderWritable(dir.string(), why)) << why;
    EXPECT_FALSE(fs::exists(dir / ".write-check"));
    // The stream is a temporary and closes at the end of the statement, so the file is on disk
    // before the next line uses it.
    std::ofstream(dir / "blocker") << "x";
    EXPECT_FALSE(worldFolderWritable((dir / "blocker").string(), why));
    EXPECT_FALSE(why.empty());
    fs::create_directories(dir / "region");
    std::ofstream(dir / "region" / "r.0.0.t2r.tmp") << "x";
    std::ofstream(dir / "keep.dat") << "x";
    removeLeftoverTemporaries(dir.string());
    EXPECT_FALSE(fs::exists(dir / "region" / "r.0.0.t2r.tmp"));
    EXPECT_TRUE(fs::exists(dir / "keep.dat"));
    // Something that is no file where the level file belongs is moved aside
    // under a name of its own; a missing level file needs nothing.
    const fs::path odd = dir / "odd";
    // A folder with the level file's name, which can be neither read as a level nor simply
    // overwritten by one.
    fs::create_directories(odd / "level.dat");
    EXPECT_TRUE(setAsideUnreadableLevel(odd.string()));
    EXPECT_FALSE(fs::exists(odd / "level.dat"));
    // Counts the entries whose name begins with the prefix. Exactly one must be there: the folder
    // was moved, not deleted, and not moved twice.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(odd))
        aside += e.path().filename().string().rfind("level.dat.unreadable-", 0) == 0;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(setAsideUnreadableLevel(odd.string()));
    // An ASSERT that fails returns from the test before this point, and the folder is then left
    // behind.
    fs::remove_all(dir);
}

namespace {

// Puts a payload on one line: the counts can be read directly, and the hash covers the contents.
// The hash runs through chunks, containers and graves in their order, so a changed order changes
// it too.
std::string syncSummary(const WorldSyncPayload& p)
{
    std::ostringstream os;
    os << "magic=" << p.hasMagic << " seed=" << p.seed << " genome=" << p.hasGenome << ":" << p.genome.size()
       << " chunks=" << p.chunks.size() << " boxes=" << p.containers.size() << " graves=" << p.graves.size();
    uint64_t h = kFnvStart;
    // Callers cast signed coordinates to uint32_t first, so -5 goes in as 0xFFFFFFFB and is not
    // widened to 64 bits with its sign.
    auto mix = [&](uint64_t v) { h = testsupport::recordHashValue(h, v, 4); };
    for (const WorldSyncChunk& c : p.chunks) {
        mix(static_cast<uint32_t>(c.pos.x));
        mix(static_cast<uint32_t>(c.pos.z));
        h = fnv(h, c.record);
    }
    for (const WorldSyncContainer& c : p.containers) {
        // The shifts bind tighter than the xor, so y and z are moved up before the three are
        // combined.
        mix(static_cast<uint32_t>(c.x) ^ static_cast<uint32_t>(c.y) << 8 ^ static_cast<uint32_t>(c.z) << 16);
        for (const ItemStack& s : c.slots)
            mix(static_cast<uint32_t>(s.id) | static_cast<uint32_t>(s.count) << 16 | uint32_t(s.caged.type) << 28);
    }
    for (const WorldSyncGrave& g : p.graves) {
        mix(static_cast<uint32_t>(g.x) ^ static_cast<uint32_t>(g.y) << 8 ^ static_cast<uint32_t>(g.z) << 16);
        for (const ItemStack& s : g.slots)
            mix(static_cast<uint32_t>(s.id) | static_cast<uint32_t>(s.count) << 16);
    }
    os << " " << std::hex << h;
    return os.str();
}

} // namespace

// A change detector: what the reader takes of each cut and changed byte of one payload.
TEST(LevelEveryStep, EveryCutAndChangedByteOfAWorldSyncPayloadRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // The boxes cover negative and large coordinates, a count of 4096, stacks far apart in the
    // slots, and a cage that has a mob type besides its id and count.
    std::vector<WorldSyncContainer> boxes(2);
    boxes[0].x = -5;
    boxes[0].y = 64;
    boxes[0].z = 1000;
    boxes[0].slots[0] = ItemStack(items::Diamond, 7);
    boxes[0].slots[26] = ItemStack(items::Apple, 4096);
    boxes[1].x = 123456;
    boxes[1].y = 0;
    boxes[1].z = -123456;
    boxes[1].slots[13] = ItemStack(items::AnimalCage, 1);
    boxes[1].slots[13].caged.type = 3;
    std::vector<WorldSyncGrave> graves(2);
    graves[0].x = 1;
    graves[0].y = 255;
    graves[0].z = 2;
    graves[0].slots = {ItemStack(items::Stick, 3), ItemStack(items::Coal, 9)};
    graves[1].x = -7;
    // A grave without stacks, placed last so that the one before it must come through unharmed.
    graves[1].slots = {};
    const std::vector<uint8_t> genome = {9, 8, 7, 6, 5};
    const std::vector<uint8_t> bytes = buildWorldSync(0xCAFE1234u, genome, boxes, graves);
    const WorldSyncPayload whole = readWorldSync(bytes);
    EXPECT_TRUE(whole.containers == boxes);
    // A grave with nothing in it is sent but not taken.
    ASSERT_EQ(whole.graves.size(), 1u);
    EXPECT_TRUE(whole.graves[0] == graves[0]);
    EXPECT_EQ(whole.genome, genome);
    std::ostringstream os;
    os << "size " << bytes.size() << " " << std::hex << fnv(kFnvStart, bytes) << std::dec << "\nwhole "
       << syncSummary(whole) << "\n";
    // readWorldSync gives no verdict: it returns a payload whatever the bytes are. What it could
    // take from each shortened input is therefore written in full, starting with no bytes at all.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        os << "cut " << cut << " "
           << syncSummary(readWorldSync(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut))))
           << "\n";
    {
        // The scope closes the writer, so its last block is written before the key lines that
        // follow.
        BlockWriter blocks(os);
        for (size_t at = 0; at < bytes.size(); ++at) {
            // Both changes are added under one position, so a full block of 32 positions counts 64
            // cases.
            for (uint8_t change : {uint8_t{0x01}, uint8_t{0x80}}) {
                std::vector<uint8_t> changed = bytes;
                changed[at] ^= change;
                // The leading word lets the block writer count these cases as one kind; without it
                // each summary would become a kind of its own. Differences show in the hash.
                blocks.add(at, "kept " + syncSummary(readWorldSync(changed)));
            }
        }
    }
    // x and z are tried at 0x7FFFFF and -0x800000, the limits of a signed 24-bit number, and y at
    // 511, the limit of nine bits. The last triple goes one past each. The key and what is
    // unpacked from it are recorded as they come.
    for (const auto& [x, y, z] : {std::tuple{0, 0, 0}, std::tuple{-1, 255, -1}, std::tuple{0x7fffff, 511, -0x800000},
                                  std::tuple{-0x800000, 256, 0x7fffff}, std::tuple{0x800000, 512, -0x800001}}) {
        const uint64_t key = packBlockKey(x, y, z);
        int32_t bx = 0, by = 0, bz = 0;
        unpackBlockKey(key, bx, by, bz);
        os << "key " << x << "," << y << "," << z << " " << std::hex << key << std::dec << " " << bx << "," << by
           << "," << bz << "\n";
    }
    testsupport::expectMatchesRecord("world_sync_payload", os.str());
}

namespace {

// Writes id, an x and the count for each stack, with a blank after the last one too, so the
// expected texts built in the tests must end in a blank as well. Empty stacks are printed like any
// other.
std::string stacksText(const std::vector<ItemStack>& v)
{
    std::string out;
    for (const ItemStack& s : v)
        out += std::to_string(s.id) + "x" + std::to_string(s.count) + " ";
    return out;
}

// A record of the old chamber layout with something of every kind the upgrade
// looks at, in the chamber wing and outside it.
LevelData oldLayoutRecord(int32_t activeDim, double px)
{
    LevelData d;
    d.crucibleLayoutRevision = 1;
    d.activeDim = activeDim;
    d.px = px;
    d.py = 70.0;
    d.pz = 3.0;
    d.yaw = 45.0f;
    d.pitch = 10.0f;
    d.crucibleChamberReached = 2;
    // Slots 2, 6, 10 and so on get a count of 0 but still have an item id, so the upgrade must
    // judge a stack by its count. Each slot has an id of its own, which shows where a stack came
    // from.
    for (size_t i = 0; i < d.inv.size(); ++i)
        d.inv[i] = ItemStack(static_cast<ItemId>(items::Stick + static_cast<int>(i)), static_cast<int32_t>(i % 4 != 2));
    // The wing, 14, comes first and the overworld second, with the same mobs in both, so anything
    // lost in the wing can be held against its twin. The test that takes out the wing's grave
    // relies on this order.
    for (int dim : {14, 0}) {
        for (int type = 147; type <= 154; ++type) {
            // Each type is stored at two home heights. The height matters for type 150 in the wing
            // alone, where the one at 0 stays and the one at 5 goes.
            for (float homeY : {0.0f, 5.0f}) {
                LevelData::SavedMob m;
                m.dim = dim;
                m.type = static_cast<uint8_t>(type);
                m.homePos.y = homeY;
                d.mobs.push_back(m);
            }
        }
        LevelData::Grave g;
        g.dim = dim;
        g.x = dim;
        // Only the diamonds are a real stack: the coal has a count of 0 and the third has no item.
        // The count tells the graves apart, 15 in the wing and 1 in the overworld.
        g.slots = {ItemStack(items::Diamond, dim + 1), ItemStack(items::Coal, 0), ItemStack(ITEM_NONE, 4)};
        d.graves.push_back(g);
    }
    // Three openings for three rules: an open one in the wing, an open one elsewhere, and a closed
    // one in the wing. The last has a centre unlike the default, so a reset would be noticed.
    d.portals.gun[0].p[0].open = 1;
    d.portals.gun[0].p[0].dim = 14;
    d.portals.gun[0].p[1].open = 1;
    d.portals.gun[0].p[1].dim = 0;
    d.portals.gun[3].p[1].open = 0;
    d.portals.gun[3].p[1].dim = 14;
    d.portals.gun[3].p[1].center.x = 9.0f;
    d.lastDeathValid = true;
    d.lastDeathDim = 14;
    return d;
}

std::string mobsText(const LevelData& d)
{
    std::string out;
    for (const LevelData::SavedMob& m : d.mobs)
        out += std::to_string(m.dim) + ":" + std::to_string(m.type) + ":" + fixed3(m.homePos.y) + " ";
    return out;
}

} // namespace

// The old chamber wing's upgrade: a player in the wing goes to a chamber's
// start, its props, portals, graves and last death go, the graves' stacks join
// the backpack (with the storage slots when the backpack was empty), once.
TEST(LevelEveryStep, TheOldChamberLayoutAndTheRetiredSkyblockAreUpgradedWhole)
{
    // Every kind of mob but the wing's props and its lifted cubes stays.
    const std::string keptMobs = "14:147:0.000 14:147:5.000 14:148:0.000 14:148:5.000 14:150:0.000 14:154:0.000 "
                                 "14:154:5.000 0:147:0.000 0:147:5.000 0:148:0.000 0:148:5.000 0:149:0.000 "
                                 "0:149:5.000 0:150:0.000 0:150:5.000 0:151:0.000 0:151:5.000 0:152:0.000 "
                                 "0:152:5.000 0:153:0.000 0:153:5.000 0:154:0.000 0:154:5.000 ";
    // The storage slots 9..35 that hold something (every fourth from slot 10 is empty), then the wing's grave.
    std::string storage;
    // Of the 27 slots from 9 to 35, seven are empty (10, 14, 18, 22, 26, 30 and 34), so 20 stacks
    // are expected, in the order of their slots.
    for (int i = 9; i <= 35; ++i)
        if (i % 4 != 2)
            storage += std::to_string(items::Stick + i) + "x1 ";
    const std::string graveStacks = std::to_string(items::Diamond) + "x15 ";
    struct Case {
        const char* what;
        int32_t dim;
        double px;
        int revision;
        int placedInChamber; // -1: the player stays where it stood
        enum { Plain, Packed, NoWing } kind;
        std::string pack;
    };
    const std::string apples = std::to_string(items::Apple) + "x2 ";
    // Chambers are 96 apart along x, so 10 * 96 + 5 = 965 lies in chamber 10, and 0 lies in
    // chamber 0. At -100000 no chamber matches, and the player goes to the one last reached, which
    // the record sets to 2. The same x in the overworld must move nobody.
    const Case cases[] = {
        {"in the wing, outside the chamber strip", 14, -100000.0, 1, 2, Case::Plain, storage + graveStacks},
        {"in the wing, in the first chamber", 14, 0.0, 1, 0, Case::Plain, storage + graveStacks},
        {"in the wing, in chamber 10, revision 0", 14, 10 * 96 + 5.0, 0, 10, Case::Plain, storage + graveStacks},
        {"in the overworld, far west", 0, -100000.0, 1, -1, Case::Plain, storage + graveStacks},
        {"in the overworld", 0, 0.0, 1, -1, Case::Plain, storage + graveStacks},
        {"with a backpack already: the storage stays in its slots", 0, 0.0, 1, -1, Case::Packed, apples + graveStacks},
        {"no grave in the wing: nothing joins the backpack", 0, 0.0, 1, -1, Case::NoWing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData d = oldLayoutRecord(c.dim, c.px);
        d.crucibleLayoutRevision = static_cast<uint8_t>(c.revision);
        // Backpack contents set beforehand switch off the copying of the storage slots; the
        // grave's diamonds are still added behind the apples.
        if (c.kind == Case::Packed)
            d.backpack = {ItemStack(items::Apple, 2)};
        // The first grave is the wing's. Without it nothing is owed to the backpack, so the
        // storage slots are not copied either and the backpack stays empty.
        if (c.kind == Case::NoWing)
            d.graves.erase(d.graves.begin());
        const LevelData before = d;
        upgradeCrucibleLayout(d);
        EXPECT_EQ(d.crucibleLayoutRevision, 2);
        EXPECT_EQ(d.activeDim, c.dim);
        if (c.placedInChamber >= 0) {
            const crucible::Chamber& ch = crucible::chamber(c.placedInChamber);
            EXPECT_EQ(glm::dvec3(d.px, d.py, d.pz), glm::dvec3(ch.start)) << "at the chamber's start";
            EXPECT_EQ(d.yaw, ch.startYaw);
            EXPECT_EQ(d.pitch, 0.0f);
            EXPECT_NE(d.px, crucible::chamber(c.placedInChamber + 1).start.x) << "and not the next one's";
        } else {
            EXPECT_EQ(glm::dvec3(d.px, d.py, d.pz), glm::dvec3(before.px, before.py, before.pz));
            EXPECT_EQ(d.yaw, before.yaw);
            EXPECT_EQ(d.pitch, before.pitch);
        }
        EXPECT_EQ(mobsText(d), keptMobs);
        ASSERT_EQ(d.graves.size(), 1u) << "only the overworld's grave is left";
        EXPECT_EQ(d.graves[0].dim, 0);
        EXPECT_TRUE(d.portals.gun[0].p[0] == PortalOpening{}) << "an opening in the wing is reset";
        EXPECT_TRUE(d.portals.gun[0].p[1] == before.portals.gun[0].p[1]) << "one elsewhere is kept";
        EXPECT_TRUE(d.portals.gun[3].p[1] == before.portals.gun[3].p[1]) << "a closed one in the wing is kept";
        EXPECT_FALSE(d.lastDeathValid) << "a death in the wing is forgotten";
        // Compared as text, so the order counts: what the backpack held or the storage slots
        // first, the grave's stacks last.
        EXPECT_EQ(stacksText(d.backpack), c.pack);
        EXPECT_TRUE(d.inv == before.inv) << "the storage slots keep their stacks";
        // A repeated upgrade must not add the same stacks again. The revision, now 2, is what
        // marks the record as done.
        LevelData again = d;
        upgradeCrucibleLayout(again);
        EXPECT_TRUE(again == d) << "a second upgrade changes nothing";
    }
    LevelData current = oldLayoutRecord(14, 0.0);
    current.crucibleLayoutRevision = 2;
    const LevelData before = current;
    upgradeCrucibleLayout(current);
    EXPECT_TRUE(current == before) << "a save of the current layout is left as it is, graves in the wing and all";

    // The retired skyblock: a save there goes home with what it put aside, then what it carried.
    const std::string carried = std::to_string(items::Diamond) + "x3 " + std::to_string(items::Apple) + "x1 ";
    const std::string pack = std::to_string(items::Stick) + "x9 " + std::to_string(ITEM_NONE) + "x2 ";
    struct Sky {
        bool returnValid;
        int32_t dim;
        bool retired;
        bool homeInventory; // inv and backpack are the put-aside ones followed by what was carried
        size_t keptReturnPack;
    };
    // Dimension 6 alone decides whether there is anything to retire; its neighbours 5 and 7 must
    // be left alone. The put-aside flag then decides whether the inventories are exchanged. The
    // last column is compared only for retired rows, since the loop leaves the others earlier.
    const Sky skies[] = {
        {true, 6, true, true, 0},   {true, 5, false, false, 1},  {true, 7, false, false, 1},
        {false, 6, true, false, 0}, {false, 5, false, false, 1}, {false, 7, false, false, 1},
    };
    for (const Sky& c : skies) {
        SCOPED_TRACE("put aside " + std::to_string(c.returnValid) + ", in dimension " + std::to_string(c.dim));
        LevelData d;
        d.activeDim = c.dim;
        // The stacks lie in slots 0, 40 and 5, and the coal in slot 5 has a count of 0. Carried
        // stacks are expected in the order of their slots without the empty one: three diamonds,
        // then one apple.
        d.inv[0] = ItemStack(items::Diamond, 3);
        d.inv[40] = ItemStack(items::Apple, 1);
        d.inv[5] = ItemStack(items::Coal, 0);
        d.backpack = {ItemStack(items::Stick, 9), ItemStack(ITEM_NONE, 2)};
        d.skyblockReturnValid = c.returnValid;
        d.skyblockReturnInv[1] = ItemStack(items::Bread, 4);
        d.skyblockReturnBackpack = {ItemStack(items::Bone, 6)};
        const LevelData before = d;
        EXPECT_EQ(retireSkyblockSave(d), c.retired);
        if (!c.retired) {
            EXPECT_TRUE(d == before) << "nothing to do changes nothing";
            continue;
        }
        EXPECT_EQ(d.activeDim, 0);
        EXPECT_FALSE(d.skyblockReturnValid);
        // The put-aside backpack is emptied on retiring even when the flag says it was not valid,
        // whereas the put-aside slots stay as they were.
        EXPECT_EQ(d.skyblockReturnBackpack.size(), c.keptReturnPack);
        EXPECT_TRUE(d.skyblockReturnInv == before.skyblockReturnInv);
        if (c.homeInventory) {
            EXPECT_TRUE(d.inv == before.skyblockReturnInv);
            // The full order is bones from the put-aside backpack, then the carried slots, then
            // the sticks from the carried backpack. The stack without an item is dropped here; in
            // the other branch, where nothing is exchanged, it stays.
            EXPECT_EQ(stacksText(d.backpack), std::to_string(items::Bone) + "x6 " + carried + std::to_string(items::Stick) + "x9 ");
        } else {
            EXPECT_TRUE(d.inv == before.inv);
            EXPECT_EQ(stacksText(d.backpack), pack);
        }
        EXPECT_FALSE(retireSkyblockSave(d)) << "a second call has nothing to do";
    }
}

// A change detector: what each shortened length of the section keeps.
TEST(LevelEveryStep, TheLengthCountedSectionCutAtEveryLengthOfItsPayloadRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    for (const auto& [file, record] :
         {std::pair{"level-T2MN.dat", "level_xp_section_n"}, std::pair{"level-T2MO.dat", "level_xp_section_o"}}) {
        // The sample with every value of the section set apart from its default.
        const std::vector<uint8_t> sample = sampleFile(file);
        // The sample supplies only its values. The image below is written anew with the current
        // magic, for the older sample as well, so both records show the current reader.
        LevelData base;
        std::string baseWhy;
        ASSERT_TRUE(readLevelImage(sample.data(), sample.size(), base, baseWhy)) << baseWhy;
        // A value equal to its default could not show whether it was read. With these set apart,
        // the record shows at which length each one begins to be kept.
        base.crucibleChamberReached = 3;
        base.crucibleComplete = true;
        base.crucibleLoanerOut = true;
        base.gelSpray = {1.5f, 2.5f, 3.5f};
        base.mainBossesDefeated = 0x12345;
        base.latteReturnValid = true;
        base.latteReturnDim = 11;
        base.latteGateFound = true;
        base.latteReturnPoint = {1.0f, 2.0f, 3.0f};
        base.compass = ItemStack(items::Compass, 1);
        base.compassPins = {2, 4};
        base.crucibleReturnValid = true;
        base.crucibleReturnDim = 3;
        base.crucibleReturnPoint = {4.0f, 5.0f, 6.0f};
        base.jadeProgress = 5;
        base.selectedHotbar = 4;
        // This is the order a file has: magic, first body, second body, sections. The end marker
        // is missing on purpose; it is added to each shortened version later.
        ByteWriter image;
        image.u32(levelfile::kCurrentMagic);
        levelfile::writeBodyFirst(image, base);
        levelfile::writeBodySecond(image, base);
        levelfile::writeSections(image, base);
        const std::vector<uint8_t>& body = image.data;
        // The tag is stored as a little-endian word: its letters read backwards.
        const std::string tag = "62PX";
        const auto at = std::search(body.begin(), body.end(), tag.begin(), tag.end());
        ASSERT_NE(at, body.end()) << file;
        // The section is laid out as a four-byte tag, a four-byte length and the payload, so the
        // length is read at start + 4 and the payload begins at start + 8.
        const size_t start = static_cast<size_t>(at - body.begin());
        const uint32_t len = readU32(body, start + 4);
        // The length comes from the bytes just found. Checking it first keeps the slices below
        // inside the body.
        ASSERT_LE(start + 8 + len, body.size());
        std::ostringstream os;
        os << file << " payload " << len << " at " << start << "\n";
        // The stored length is lowered along with the payload, and whatever follows the section is
        // kept. With a payload of 40 and keep at 10, the image is 30 bytes shorter but still
        // consistent. The last round keeps everything and serves as the uncut case.
        for (uint32_t keep = 0; keep <= len; ++keep) {
            std::vector<uint8_t> cut(body.begin(), body.begin() + static_cast<long>(start + 4));
            ByteWriter w;
            w.u32(keep);
            cut.insert(cut.end(), w.data.begin(), w.data.end());
            cut.insert(cut.end(), body.begin() + static_cast<long>(start + 8),
                       body.begin() + static_cast<long>(start + 8 + keep));
            cut.insert(cut.end(), body.begin() + static_cast<long>(start + 8 + len), body.end());
            LevelData d;
            std::string why;
            // The sealed copy is a temporary that lives until the end of this statement, so its
            // pointer holds for the call. The call to sealed copies cut, so cut still has its own
            // size, and adding the marker's bytes gives the size of the sealed image.
            const bool read = readLevelImage(sealed(cut).data(), cut.size() + levelfile::kEndBytes, d, why);
            // The casts to int make byte-sized fields print as numbers and not as characters.
            os << "  keep " << keep << " " << (read ? "kept" : "refused") << " chamber=" << int(d.crucibleChamberReached)
               << " done=" << d.crucibleComplete << " loaner=" << d.crucibleLoanerOut << " gel=" << fixed3(d.gelSpray[0])
               << "," << fixed3(d.gelSpray[2]) << " bosses=" << d.mainBossesDefeated << " latte=" << d.latteReturnValid
               << int(d.latteReturnDim) << d.latteGateFound << " compass=" << d.compass.id << ":" << d.compassPins.size()
               << " ret=" << d.crucibleReturnValid << int(d.crucibleReturnDim) << " jade=" << int(d.jadeProgress)
               << " sel=" << int(d.selectedHotbar) << " parts " << (read ? writtenParts(d) : "-") << "\n";
        }
        testsupport::expectMatchesRecord(record, os.str());
    }
}

// A change detector: where a new world of each kind puts its spawn.
TEST(LevelEveryStep, ANewWorldsSpawnForEachKindOfWorldRecord)
{
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshTempDir("tevak2_level_spawn");
    std::ostringstream os;
    struct Case {
        GenMode mode;
        uint32_t seed;
        bool story;
    };
    // Seed 1 appears with and without the story, so two recorded lines differ in that switch
    // alone.
    const Case cases[] = {
        {GenMode::Overworld, 1u, false}, {GenMode::Overworld, 4242u, false}, {GenMode::Overworld, 90210u, false},
        {GenMode::Overworld, 1u, true},  {GenMode::Superflat, 7u, false},
    };
    for (const Case& c : cases) {
        testsupport::WorldBundle g(c.seed, false);
        g.genMode = c.mode;
        g.state.savingEnabled = false;
        resetGameSession(g.refs, c.seed, dir.string());
        g.level.dodivuv.enabled = c.story;
        const glm::vec3 at = findSpawnPosition(g.refs);
        os << "mode " << int(c.mode) << " seed " << c.seed << " story " << c.story << " at " << fixed3(at.x) << ","
           << fixed3(at.y) << "," << fixed3(at.z) << "\n";
    }
    // This bundle is given no session, so there is no overworld to search and the fixed fallback
    // position is recorded.
    testsupport::WorldBundle none(1u, false);
    const glm::vec3 fallback = findSpawnPosition(none.refs);
    os << "no overworld " << fixed3(fallback.x) << "," << fixed3(fallback.y) << "," << fixed3(fallback.z) << "\n";
    fs::remove_all(dir);
    testsupport::expectMatchesRecord("level_new_world_spawns", os.str());
}

// What a section reader keeps of a value at or past its edge: a negative break
// speed refuses the file, a return point out of range or not a number is
// marked invalid, gel and attributes are clamped or reset, at most four pins.
TEST(LevelEveryStep, SectionValuesAtTheEdgesOfWhatIsKept)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const std::vector<uint8_t> sample = sampleFile("level-T2MO.dat");
    LevelData base;
    std::string baseWhy;
    ASSERT_TRUE(readLevelImage(sample.data(), sample.size(), base, baseWhy)) << baseWhy;
    // The expected values below start from slot 4. If the sample were replaced by one with another
    // slot, this would say so at once and not in each case.
    ASSERT_EQ(base.selectedHotbar, 4) << "the sample's own slot";
    // The defaults are what the untouched sample gives back, so a case needs to name only the
    // values that its change should affect.
    struct Want {
        bool read = true;
        int speed = 4;
        bool spawnMobs = true, freezeTime = false;
        bool latteValid = false;
        int latteDim = 0;
        bool returnValid = false;
        int returnDim = 0;
        int slot = 4;
        glm::vec3 gel{0.0f};
        glm::vec3 attr{1.0f}; // scale, width, height
        size_t pins = 0;
    };
    // Plain function pointers are enough because the lambdas capture nothing; one that captured
    // something would not convert.
    struct Case {
        const char* name;
        void (*set)(LevelData&);
        void (*want)(Want&);
    };
    // A return into dimension 14 is valid for latte but not for the chambers, which are dimension
    // 14 themselves. An invalid return loses its flag and keeps its number. Slot 9 falls back to
    // 0, not to 8. Attributes of 1e9 and -1e9 become 16 and 0.0625, and one that is not a number
    // becomes 1.
    const Case cases[] = {
        {"a negative break speed refuses the file", [](LevelData& d) { d.gameRules.creativeBlockBreakingSpeed = -1; },
         [](Want& w) { w.read = false; }},
        {"break speed 0", [](LevelData& d) { d.gameRules.creativeBlockBreakingSpeed = 0; }, [](Want& w) { w.speed = 0; }},
        {"break speed 1", [](LevelData& d) { d.gameRules.creativeBlockBreakingSpeed = 1; }, [](Want& w) { w.speed = 1; }},
        {"both rule flags turned", [](LevelData& d) { d.gameRules.spawnMobs = false; d.gameRules.freezeTime = true; },
         [](Want& w) { w.spawnMobs = false; w.freezeTime = true; }},
        {"a latte return to dimension 14", [](LevelData& d) { d.latteReturnValid = true; d.latteReturnDim = 14; },
         [](Want& w) { w.latteValid = true; w.latteDim = 14; }},
        {"a latte return past dimension 14", [](LevelData& d) { d.latteReturnValid = true; d.latteReturnDim = 15; },
         [](Want& w) { w.latteDim = 15; }},
        {"a latte return point not a number",
         [](LevelData& d) { d.latteReturnValid = true; d.latteReturnPoint.y = std::nanf(""); }, [](Want&) {}},
        {"a chamber return to dimension 13", [](LevelData& d) { d.crucibleReturnValid = true; d.crucibleReturnDim = 13; },
         [](Want& w) { w.returnValid = true; w.returnDim = 13; }},
        {"a chamber return into the chambers", [](LevelData& d) { d.crucibleReturnValid = true; d.crucibleReturnDim = 14; },
         [](Want& w) { w.returnDim = 14; }},
        {"a chamber return past a billion", [](LevelData& d) { d.crucibleReturnValid = true; d.crucibleReturnPoint.x = 1.5e9f; },
         [](Want&) {}},
        {"a chamber return within a billion",
         [](LevelData& d) { d.crucibleReturnValid = true; d.crucibleReturnPoint.z = -0.9e9f; },
         [](Want& w) { w.returnValid = true; }},
        {"the last hotbar slot", [](LevelData& d) { d.selectedHotbar = 8; }, [](Want& w) { w.slot = 8; }},
        {"a slot past the hotbar", [](LevelData& d) { d.selectedHotbar = 9; }, [](Want& w) { w.slot = 0; }},
        {"gel below 0 or not a number", [](LevelData& d) { d.gelSpray = {-1.0f, std::nanf(""), 0.25f}; },
         [](Want& w) { w.gel = {0, 0, 0.25f}; }},
        {"attributes past their limits or not a number",
         [](LevelData& d) { d.attributes.v[0] = 1e9f; d.attributes.v[1] = -1e9f; d.attributes.v[2] = std::nanf(""); },
         [](Want& w) { w.attr = {16.0f, 0.0625f, 1.0f}; }},
        {"six compass pins", [](LevelData& d) { d.compass = ItemStack(items::Compass, 1); d.compassPins = {1, 2, 3, 4, 5, 6}; },
         [](Want& w) { w.pins = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData d = base;
        c.set(d);
        Want w;
        c.want(w);
        ByteWriter image;
        image.u32(levelfile::kCurrentMagic);
        levelfile::writeBodyFirst(image, d);
        levelfile::writeBodySecond(image, d);
        levelfile::writeSections(image, d);
        const std::vector<uint8_t> file = sealed(image.data);
        LevelData back;
        std::string why;
        // On a mismatch this ends the whole test, not just the case, so later cases are not tried.
        ASSERT_EQ(readLevelImage(file.data(), file.size(), back, why), w.read) << why;
        if (!w.read) {
            // The record was fresh, so being left alone means being equal to a default one.
            EXPECT_TRUE(back == LevelData{}) << "a refused file leaves the record as it was";
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(back.gameRules.creativeBlockBreakingSpeed, w.speed);
        EXPECT_EQ(back.gameRules.spawnMobs, w.spawnMobs);
        EXPECT_EQ(back.gameRules.freezeTime, w.freezeTime);
        EXPECT_EQ(back.latteReturnValid, w.latteValid);
        EXPECT_EQ(int(back.latteReturnDim), w.latteDim);
        EXPECT_EQ(back.crucibleReturnValid, w.returnValid);
        EXPECT_EQ(int(back.crucibleReturnDim), w.returnDim);
        EXPECT_EQ(int(back.selectedHotbar), w.slot);
        EXPECT_EQ(glm::vec3(back.gelSpray[0], back.gelSpray[1], back.gelSpray[2]), w.gel);
        // Exact comparison works because 16, 0.0625 and 1 have exact float values. An attribute
        // that stayed not-a-number would fail here, since it equals nothing.
        EXPECT_EQ(glm::vec3(back.attributes.v[0], back.attributes.v[1], back.attributes.v[2]), w.attr);
        EXPECT_EQ(back.compassPins.size(), w.pins);
    }
}

} // namespace tevak2::levelsteps
