// The settings record's rules and its file, beyond what the graphics-preset
// self-check pins.

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

using testsupport::freshTempDir;

// A file that cannot be opened gives an empty vector, so a comparison with a kept copy that is
// absent fails on its bytes instead of crashing.
std::vector<uint8_t> readSettingsBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // The iterators do not convert to uint8_t, so the braces pick the vector's range constructor
    // and not its initializer list.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation matters because the tests write one path again and again: a shorter case must not
// keep the tail of the longer one before it. The stream closes on return, so the bytes are on file
// before the caller loads them.
void writeSettingsBytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in place, lowest byte first whatever the host's byte order: 0x7fc00000 at
// 8 becomes 00 00 c0 7f in bytes 8 to 11. The vector must already reach at + 4, since indexing
// does not grow it; callers resize first.
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets in the file of a default record whose install id has been generated.
constexpr size_t kKeyCountOffset = 202; // item 48
// Equal to the key count's offset because the key table follows item 47 directly. A file cut here
// has lost even the count.
constexpr size_t kAfterItem47 = 202;
// The physics mode is the next byte, at 320; the two are edited as a pair below.
constexpr size_t kItem81Offset = 319; // ragdoll flag
// 391 bytes of items and 12 of end marker. Strings are stored at their own length, so this holds
// only for the default name of six characters: the name "mine" gives 401.
constexpr size_t kDefaultFileSize = 403;
// Four bytes of tag, four of file length and four of checksum, in that order.
constexpr size_t kEndMarkerBytes = 12;

// A fixed id makes every saved file the same from run to run, and its 32 characters match the
// length of a generated id, which keeps the offsets above right.
Settings withInstallId()
{
    Settings s;
    s.installId = "0123456789abcdef0123456789abcdef";
    return s;
}

// EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that returns
// void.
std::vector<uint8_t> defaultFile(const fs::path& dir)
{
    const fs::path p = dir / "default.cfg";
    EXPECT_TRUE(withInstallId().save(p.string()));
    return readSettingsBytes(p);
}

// The same record as an earlier build wrote it: every item, no end marker.
std::vector<uint8_t> earlierBuildFile(const fs::path& dir)
{
    // 403 - 12 leaves 391 bytes. Tests that edit single bytes start from this form, as there is no
    // length or checksum left to make the edit refuse the file.
    std::vector<uint8_t> bytes = defaultFile(dir);
    bytes.resize(bytes.size() - kEndMarkerBytes);
    return bytes;
}

// Loads over the caller's own copy of a record. A field that still has the start value afterwards
// was not supplied by the file, which is how the cut and refused cases tell the two apart. The
// result of load is not looked at here.
Settings loadBytes(const fs::path& dir, const std::vector<uint8_t>& bytes, Settings start = Settings{})
{
    const fs::path p = dir / "case.cfg";
    writeSettingsBytes(p, bytes);
    start.load(p.string());
    return start;
}

} // namespace

// Sanitize must leave the defaults alone. If it changed one, a default record saved and loaded
// again would no longer compare equal to itself.
TEST(Settings, DefaultRecordIsAlreadySanitized)
{
    Settings s;
    s.sanitize();
    EXPECT_EQ(s, Settings{});
    EXPECT_FALSE(s.lowMemory);
}

// Each row damages a fresh default record, runs sanitize and checks the repaired value. Ranged
// numbers go to the nearer bound, while values outside a fixed set and NaN go to a fallback.
TEST(Settings, SanitizeRepairsEachField)
{
    struct Case {
        const char* what;
        std::function<void(Settings&)> change;
        std::function<bool(const Settings&)> expect;
    };
    // NaN compares false with both bounds, so an ordinary clamp would let it through. The rows
    // that use it therefore expect a fallback such as 0.8 for the sound volume, not a minimum or
    // maximum.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Some rows need a second look. A cap of 90 lies below the accepted 144 yet becomes 0, so caps
    // are a list and not a range. Key code 348 is kept and 349 is replaced by that bind's default.
    // Control characters are dropped from a name, and "player" steps in only when nothing remains.
    // The literal "\x1b" "c" is split because a hex escape would otherwise swallow the c as
    // another digit.
    const Case cases[] = {
        {"distance 2", [](Settings& s) { s.renderDistance = 2; }, [](const Settings& s) { return s.renderDistance == 3; }},
        {"distance 65", [](Settings& s) { s.renderDistance = 65; }, [](const Settings& s) { return s.renderDistance == 64; }},
        {"cap 90", [](Settings& s) { s.fpsCap = 90; }, [](const Settings& s) { return s.fpsCap == 0; }},
        {"cap 144", [](Settings& s) { s.fpsCap = 144; }, [](const Settings& s) { return s.fpsCap == 144; }},
        {"backend", [](Settings& s) { s.graphicsBackend = "opengl"; }, [](const Settings& s) { return s.graphicsBackend == "gl"; }},
        {"backend metal", [](Settings& s) { s.graphicsBackend = "metal"; }, [](const Settings& s) { return s.graphicsBackend == "metal"; }},
        {"preset", [](Settings& s) { s.graphicsPreset = "ultra"; }, [](const Settings& s) { return s.graphicsPreset == "custom"; }},
        {"sfx NaN", [=](Settings& s) { s.sfxVolume = nan; }, [](const Settings& s) { return s.sfxVolume == 0.8f; }},
        {"text NaN", [=](Settings& s) { s.uiTextScale = nan; }, [](const Settings& s) { return s.uiTextScale == 1.2f; }},
        {"mining NaN", [=](Settings& s) { s.miningSpeed = nan; }, [](const Settings& s) { return s.miningSpeed == 1.0f; }},
        {"reflection NaN", [=](Settings& s) { s.rayReflectionStrength = nan; }, [](const Settings& s) { return s.rayReflectionStrength == 0.35f; }},
        {"sensitivity", [](Settings& s) { s.sensitivity = 0.001f; }, [](const Settings& s) { return s.sensitivity == 0.03f; }},
        {"entity dist", [](Settings& s) { s.entityRenderDist = 10; }, [](const Settings& s) { return s.entityRenderDist == 32; }},
        {"fog 7", [](Settings& s) { s.fogMode = 7; }, [](const Settings& s) { return s.fogMode == 1; }},
        {"texture -3", [](Settings& s) { s.textureMode = -3; }, [](const Settings& s) { return s.textureMode == 0; }},
        {"lighting 9", [](Settings& s) { s.lightingStyle = 9; }, [](const Settings& s) { return s.lightingStyle == 2; }},
        {"boot shell 99", [](Settings& s) { s.bootShell = 99; }, [](const Settings& s) { return s.bootShell == 10; }},
        {"boot shell -1", [](Settings& s) { s.bootShell = -1; }, [](const Settings& s) { return s.bootShell == 0; }},
        {"contrast 99", [](Settings& s) { s.materialContrast = 99; }, [](const Settings& s) { return s.materialContrast == 2; }},
        {"ports", [](Settings& s) { s.relayPort = 0; s.hostPort = 70000; },
         [](const Settings& s) { return s.relayPort == 1 && s.hostPort == 65535; }},
        {"players", [](Settings& s) { s.maxPlayers = 1; }, [](const Settings& s) { return s.maxPlayers == 2; }},
        {"panel", [=](Settings& s) { s.equipmentUiY = -900.0f; s.craftingUiScale = nan; s.inventoryUiX = 5000.0f; },
         [](const Settings& s) { return s.equipmentUiY == -700.0f && s.craftingUiScale == 1.0f && s.inventoryUiX == 1000.0f; }},
        {"softbody", [](Settings& s) { s.softbodyStiffness = 2.0f; s.softbodyJiggle = 0.0f; },
         [](const Settings& s) { return s.softbodyStiffness == 0.95f && s.softbodyJiggle == 0.15f; }},
        {"keys", [](Settings& s) { s.keys[0] = 256; s.keys[1] = 0; s.keys[2] = 349; s.keys[3] = 348; },
         [](const Settings& s) { return s.keys[0] == 87 && s.keys[1] == 83 && s.keys[2] == 65 && s.keys[3] == 348; }},
        {"skin path", [](Settings& s) { s.skinFile = "../../etc/skins/abc.png"; }, [](const Settings& s) { return s.skinFile == "abc.png"; }},
        {"name 40", [](Settings& s) { s.playerName = std::string(40, 'n'); }, [](const Settings& s) { return s.playerName == std::string(32, 'n'); }},
        {"name controls", [](Settings& s) { s.playerName = "\x01\x02\x7f\n"; }, [](const Settings& s) { return s.playerName == "player"; }},
        {"name inner controls", [](Settings& s) { s.playerName = "a\tb\x1b" "c"; }, [](const Settings& s) { return s.playerName == "abc"; }},
        {"pronouns", [](Settings& s) { s.playerPronouns = "abcdefghijklmnopqrstuvwxyz"; }, [](const Settings& s) { return s.playerPronouns == "abcdefghijklmnop"; }},
        {"politics", [](Settings& s) { s.playerPolitics = std::string(30, 'p'); }, [](const Settings& s) { return s.playerPolitics.size() == 24; }},
    };
    // Every row fails at the same source line, so the label is what tells which rule broke.
    for (const Case& c : cases) {
        Settings s;
        c.change(s);
        s.sanitize();
        EXPECT_TRUE(c.expect(s)) << c.what;
    }
}

// Covers stepping the mining speed and the lookups for key names, bind labels and default keys,
// with inputs outside their tables included.
TEST(Settings, MiningSpeedStepsAndKeyNames)
{
    struct Step {
        float from;
        int steps;
        float to;
        bool changed;
    };
    // One step is 0.25 and the result stays within 0.25 to 4. The return value tells whether the
    // speed really moved: 4.0 plus a step stays put and gives false. Zero steps still snap to the
    // grid, so 1.1 becomes 1.0 and counts as a change.
    for (const Step& st : {Step{1.0f, 1, 1.25f, true}, Step{4.0f, 1, 4.0f, false}, Step{0.25f, -1, 0.25f, false},
                           Step{1.1f, 0, 1.0f, true}, Step{1.0f, -20, 0.25f, true}}) {
        Settings s;
        s.miningSpeed = st.from;
        EXPECT_EQ(s.adjustMiningSpeed(st.steps), st.changed) << st.from << " " << st.steps;
        EXPECT_EQ(s.miningSpeed, st.to);
    }
    struct Name {
        int code;
        const char* text;
    };
    // Function keys are counted from 290, so 314 is F25. A code without a name, even a negative
    // one, is shown as its number and never as an empty label.
    for (const Name& n : {Name{290, "F1"}, Name{314, "F25"}, Name{321, "NUM 1"}, Name{87, "W"}, Name{47, "/"},
                          Name{32, "SPACE"}, Name{343, "L CMD"}, Name{334, "KEY 334"}, Name{-1, "KEY -1"}}) {
        EXPECT_EQ(Settings::keyName(n.code), n.text);
    }
    // Wrapping the expected text in std::string makes this a comparison of characters, not of
    // pointers.
    EXPECT_EQ(Settings::bindLabel(Bind::JorvWheel), std::string("JORV GUN TUNING WHEEL"));
    // kBindCount is one past the last bind and -1 is before the first. Both must get a neutral
    // answer, "?" or 0, without indexing a table.
    EXPECT_EQ(Settings::bindLabel(static_cast<Bind>(kBindCount)), std::string("?"));
    EXPECT_EQ(Settings::defaultKey(static_cast<Bind>(-1)), 0);
    EXPECT_EQ(Settings::defaultKey(Bind::MiningFaster), 61);
}

// Covers how relay text is split into host and port, then which relay a record ends up using.
TEST(Settings, RelayTextRule)
{
    struct Case {
        const char* text;
        const char* host;
        uint16_t port;
    };
    // A port outside 1 to 65535 is dropped in favour of 25667 while the host is kept; 70000 must
    // not wrap to 4464 in the 16-bit result. Trailing blanks and line ends are cut off. Colons
    // inside brackets belong to the host, and the brackets stay in it.
    const Case cases[] = {
        {"relay.example.test:7000\r\n", "relay.example.test", 7000},
        {"relay.example.test:0", "relay.example.test", 25667},
        {"relay.example.test:70000", "relay.example.test", 25667},
        {"relay.example.test  ", "relay.example.test", 25667},
        {"[::1]:4000", "[::1]", 4000},
        {"", "", 25667},
    };
    for (const Case& c : cases) {
        // Neither starting value is expected in any row, so a result that the parser forgot to
        // write shows up.
        std::string host = "x";
        uint16_t port = 1;
        settingsdetail::parseRelayText(c.text, host, port);
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }

    // The variable belongs to the whole process, so it is removed at the end for the sake of later
    // tests. The checks between are EXPECTs, which do not return early and skip that removal.
    setenv("TEVAK2_OFFICIAL_RELAY", "relay.example.test:7001", 1);
    Settings s;
    std::string host;
    uint16_t port = 0;
    s.effectiveRelay(host, port);
    EXPECT_EQ(host, "relay.example.test");
    EXPECT_EQ(port, 7001);
    // An address set in the record wins over the environment, and it brings its own port: 9000 is
    // used, not 7001.
    s.relayAddress = "own.example.test";
    s.relayPort = 9000;
    s.effectiveRelay(host, port);
    EXPECT_EQ(host, "own.example.test");
    EXPECT_EQ(port, 9000);
    unsetenv("TEVAK2_OFFICIAL_RELAY");
}

// Pins the exact size that the offsets above depend on and the four magic bytes, then checks that
// saving and loading returns an equal record.
TEST(SettingsFile, RoundTripAndSize)
{
    const fs::path dir = freshTempDir("tevak2_settings_roundtrip");
    const std::vector<uint8_t> bytes = defaultFile(dir);
    ASSERT_EQ(bytes.size(), kDefaultFileSize);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x43, 0x53, 0x32, 0x54}));
    EXPECT_EQ(loadBytes(dir, bytes), withInstallId());

    // Values away from the defaults, so that a field missing from the file would come back
    // different.
    Settings changed = withInstallId();
    changed.renderDistance = 17;
    changed.playerPronouns = "they";
    // Index 21 is the last bind, which shows that the key table is stored to its end.
    changed.keys[21] = 90;
    // Bit 40 is set, so a counter stored in 32 bits would come back as 0.
    changed.launchCount = 1ull << 40;
    changed.seenBootShells = 0xA5;
    changed.playerPhysicsMode = 2;
    changed.miningSpeed = 2.5f;
    changed.lowMemory = true;
    EXPECT_TRUE(changed.save((dir / "changed.cfg").string()));
    Settings back;
    back.load((dir / "changed.cfg").string());
    EXPECT_EQ(back, changed);
}

// Separates three outcomes: a cut file gives what it still holds, a file with a foreign magic
// gives nothing, and a complete file is taken but sanitized.
TEST(SettingsFile, ShortForeignAndOddFiles)
{
    const fs::path dir = freshTempDir("tevak2_settings_odd");
    const std::vector<uint8_t> full = earlierBuildFile(dir);

    // Only the magic: a cut file. The first six items read as zero and
    // sanitize lifts the numbers to their minimums; every later field keeps
    // the record's value.
    Settings onlyMagic = loadBytes(dir, {0x43, 0x53, 0x32, 0x54});
    EXPECT_EQ(onlyMagic.renderDistance, 3);
    EXPECT_EQ(onlyMagic.fov, 50.0f);
    EXPECT_EQ(onlyMagic.sensitivity, 0.03f);
    EXPECT_EQ(onlyMagic.volume, 0.0f);
    EXPECT_FALSE(onlyMagic.fullscreen);
    EXPECT_FALSE(onlyMagic.vsync);
    EXPECT_EQ(onlyMagic.musicVolume, Settings{}.musicVolume);
    EXPECT_EQ(onlyMagic.playerName, "player");
    // No id could be read from these four bytes, yet the record must leave load with one of full
    // length.
    EXPECT_EQ(onlyMagic.installId.size(), 32u);
    // Cut inside the field of view: its two bytes there, zeros for the rest.
    Settings inFov = loadBytes(dir, {0x43, 0x53, 0x32, 0x54, 12, 0, 0, 0, 0, 0});
    EXPECT_EQ(inFov.renderDistance, 12);
    EXPECT_EQ(inFov.fov, 50.0f);
    EXPECT_EQ(inFov.volume, 0.0f);

    // Wrong fourth byte: nothing is taken and the identity changes.
    std::vector<uint8_t> foreign = full;
    // The fourth byte is 0x54 in a valid file. Only the magic is wrong here, so the refusal cannot
    // come from the rest of the content.
    foreign[3] = 0x55;
    Settings start = withInstallId();
    start.renderDistance = 20;
    Settings rejected = loadBytes(dir, foreign, start);
    EXPECT_EQ(rejected.renderDistance, 20);
    EXPECT_NE(rejected.installId, start.installId);
    EXPECT_EQ(rejected.installId.size(), 32u);
    // An empty file also has to leave the record with an identity.
    EXPECT_EQ(loadBytes(dir, {}).installId.size(), 32u);

    // Cut after item 47 or inside item 46 (the two length bytes of the skin
    // file's name): every file holds all the items, so both are cut files. The
    // items before the cut are taken, the identity among them; every later
    // field keeps the record's value.
    Settings tweaked;
    // Each of these differs from what the file holds or from the default, so the checks below show
    // whether a field came from the file or from the record.
    tweaked.installId = "fedcba9876543210fedcba9876543210";
    tweaked.viewBobbing = false;
    tweaked.bootShell = 5;
    tweaked.playerName = "mine";
    // The ends are 202 and 200. The name and the install id lie before both and come from the
    // file; view bobbing and the boot shell lie after both and stay as set above.
    for (size_t end : {kAfterItem47, kAfterItem47 - 2}) {
        SCOPED_TRACE(end);
        Settings afterCut = loadBytes(dir, std::vector<uint8_t>(full.begin(), full.begin() + end), tweaked);
        EXPECT_FALSE(afterCut.viewBobbing);
        EXPECT_EQ(afterCut.bootShell, 5);
        EXPECT_EQ(afterCut.playerName, "player");
        EXPECT_EQ(afterCut.installId, withInstallId().installId);
    }

    // A whole file of an earlier build: sanitize still runs over what it holds.
    std::vector<uint8_t> badFov = full;
    // Offset 8 follows the magic and the four-byte render distance. NaN is replaced by 70, unlike
    // the zero in the cut file above, which is only raised to the minimum of 50.
    putU32(badFov, 8, 0x7fc00000); // NaN field of view
    EXPECT_EQ(loadBytes(dir, badFov).fov, 70.0f);
}

// The table starts with its own count, which may differ from the number of binds. These cases
// check that reading follows the stored count for its position but never fills more than 22 keys.
TEST(SettingsFile, KeyTableCounts)
{
    const fs::path dir = freshTempDir("tevak2_settings_keys");
    const std::vector<uint8_t> full = earlierBuildFile(dir);

    // Count 22 but the file ends after 10 codes, or two bytes into the
    // eleventh: a cut file whose ten codes are taken, the other binds keeping their keys.
    std::vector<uint8_t> ten(full.begin(), full.begin() + kKeyCountOffset + 4 + 40);
    // Codes 290 to 299, so the last one taken is keys[9] == 299.
    for (int i = 0; i < 10; ++i)
        putU32(ten, kKeyCountOffset + 4 + 4 * static_cast<size_t>(i), 290 + static_cast<uint32_t>(i));
    Settings s = loadBytes(dir, ten);
    EXPECT_EQ(s.keys[9], 299);
    EXPECT_EQ(s.keys[10], Settings::defaultKey(static_cast<Bind>(10)));
    EXPECT_EQ(s.keys[21], Settings::defaultKey(Bind::JorvWheel));
    std::vector<uint8_t> tenAndAHalf = ten;
    // Padded with zeros these two bytes would read as 65, a valid key. The expected default shows
    // that half a code is dropped and not completed.
    tenAndAHalf.push_back(0x41);
    tenAndAHalf.push_back(0x00);
    Settings half = loadBytes(dir, tenAndAHalf);
    EXPECT_EQ(half.keys[9], 299);
    EXPECT_EQ(half.keys[10], Settings::defaultKey(static_cast<Bind>(10)));

    // Count 30 with 30 codes: the first 22 are taken and reading goes on after the 30th.
    std::vector<uint8_t> thirty(full.begin(), full.begin() + kKeyCountOffset);
    // Everything after the 22 codes, from offset 294 on, so it can be put behind a table of
    // another length.
    std::vector<uint8_t> tail(full.begin() + kKeyCountOffset + 4 + 4 * kBindCount, full.end());
    // Room is made first because putU32 only overwrites. The codes are 65 to 94, of which 65 to 86
    // fill the 22 binds.
    thirty.resize(thirty.size() + 4 + 30 * 4);
    putU32(thirty, kKeyCountOffset, 30);
    for (int i = 0; i < 30; ++i)
        putU32(thirty, kKeyCountOffset + 4 + 4 * static_cast<size_t>(i), 65 + static_cast<uint32_t>(i));
    thirty.insert(thirty.end(), tail.begin(), tail.end());
    // 30 codes take 120 bytes, which puts view bobbing at 326. Reading on after the 22nd code
    // would take its value from inside the table instead, and the install id checked below would
    // be lost too.
    thirty[kKeyCountOffset + 4 + 120] = 0; // item 71, view bobbing
    Settings t = loadBytes(dir, thirty);
    EXPECT_EQ(t.keys[0], 65);
    EXPECT_EQ(t.keys[21], 86);
    EXPECT_FALSE(t.viewBobbing);
    EXPECT_EQ(t.installId, withInstallId().installId);

    // The table of a build that kept a 23rd binding: its 22 codes are taken,
    // the last one passed over and the items after the table read in place.
    std::vector<uint8_t> wider(full.begin(), full.begin() + kKeyCountOffset + 4 + 4 * 22);
    putU32(wider, kKeyCountOffset, 23);
    putU32(wider, kKeyCountOffset + 4 + 4 * 18, 80); // MODE GUIDE moved to P
    putU32(wider, kKeyCountOffset + 4 + 4 * 21, 75); // JORV GUN TUNING WHEEL moved to K
    wider.resize(wider.size() + 4);
    putU32(wider, kKeyCountOffset + 4 + 4 * 22, 291);
    wider.insert(wider.end(), tail.begin(), tail.end());
    // 23 codes take 92 bytes, so the same item is now at 298.
    wider[kKeyCountOffset + 4 + 92] = 0; // item 71, view bobbing
    Settings o = loadBytes(dir, wider);
    EXPECT_EQ(o.keys[18], 80);
    EXPECT_EQ(o.keys[21], 75);
    EXPECT_FALSE(o.viewBobbing);
    EXPECT_EQ(o.installId, withInstallId().installId);
}

// Covers strings whose loaded value is not simply the saved one, and the ragdoll flag with its
// physics mode, which have to agree.
TEST(SettingsFile, StringsAndPhysicsPair)
{
    const fs::path dir = freshTempDir("tevak2_settings_strings");
    Settings emptyName = withInstallId();
    emptyName.playerName.clear();
    emptyName.relayAddress.clear();
    ASSERT_TRUE(emptyName.save((dir / "s.cfg").string()));
    // The holder starts with an address to show that an empty one in the file is a real value and
    // replaces it. An empty name is different: it becomes "player".
    Settings holder;
    holder.relayAddress = "kept.example.test";
    holder.load((dir / "s.cfg").string());
    EXPECT_EQ(holder.playerName, "player");
    EXPECT_TRUE(holder.relayAddress.empty());

    Settings retired = withInstallId();
    // This one host is not restored from a file; load turns it into an empty address.
    retired.relayAddress = kRetiredRelayHost;
    ASSERT_TRUE(retired.save((dir / "r.cfg").string()));
    Settings r;
    r.load((dir / "r.cfg").string());
    EXPECT_TRUE(r.relayAddress.empty());

    std::vector<uint8_t> full = earlierBuildFile(dir);
    // The mode byte after the flag: 7 is brought down to the maximum of 2, and the ragdolls stay
    // on because the mode is not zero.
    full[kItem81Offset + 1] = 7;
    Settings seven = loadBytes(dir, full);
    EXPECT_EQ(seven.playerPhysicsMode, 2);
    EXPECT_TRUE(seven.playerRagdolls);

    std::vector<uint8_t> off = full;
    off[kItem81Offset] = 0;
    off[kItem81Offset + 1] = 0;
    Settings zero = loadBytes(dir, off);
    EXPECT_EQ(zero.playerPhysicsMode, 0);
    EXPECT_FALSE(zero.playerRagdolls);
}

// Loads every length from nothing to the whole file, once with the real bytes and once with noise,
// and checks that whatever comes out already obeys the record's rules.
TEST(SettingsFile, EveryTruncationAndGarbageLoadsInRange)
{
    const fs::path dir = freshTempDir("tevak2_settings_fuzz");
    const std::vector<uint8_t> full = defaultFile(dir);
    // The seed is fixed, so a failing length fails again on the next run. It must not be zero: the
    // shifts and xors below would then give zeros for ever.
    uint32_t rng = 0x2545F491u;
    for (size_t len = 0; len <= full.size(); ++len) {
        std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
        // Also the same length of noise behind a valid magic.
        std::vector<uint8_t> noise = bytes;
        // The magic stays intact from four bytes on, so the noise reaches the item reader and is
        // not turned away at the door.
        for (size_t i = 4; i < noise.size(); ++i) {
            rng ^= rng << 13;
            rng ^= rng >> 17;
            rng ^= rng << 5;
            noise[i] = static_cast<uint8_t>(rng);
        }
        for (const std::vector<uint8_t>* b : {&bytes, &noise}) {
            Settings s = loadBytes(dir, *b);
            SCOPED_TRACE(len);
            // Sanitizing a second time must change nothing, which shows that load had already done
            // it. Below four bytes there is no complete magic and the copy is left as it is.
            Settings again = s;
            if (len >= 4)
                again.sanitize();
            EXPECT_EQ(again.renderDistance, s.renderDistance);
            EXPECT_EQ(again.playerName, s.playerName);
            EXPECT_TRUE(std::isfinite(s.fov) && std::isfinite(s.renderScale));
            EXPECT_FALSE(s.installId.empty());
            EXPECT_EQ(s.playerRagdolls, s.playerPhysicsMode != 0);
        }
    }
}

// A whole file of the current step and the same items without the end marker
// (the file every earlier build wrote) are taken as they are, silently, and so
// is such a file with bytes after its last item that begin no end marker: they
// are left unread. A damaged end marker is refused: the record keeps its
// values, the file is kept aside with one warning that says why, and a save
// afterwards leaves the kept bytes as they were. (Every cut is
// SettingsGolden.EveryCutOfACurrentFileIsToldAndKeepsWhatItHeld.)
TEST(SettingsFile, WholeFilesAreTakenAndDamagedOnesRefused)
{
    const fs::path dir = freshTempDir("tevak2_settings_cut");
    const fs::path path = dir / "settings.cfg";
    Settings mine = withInstallId();
    mine.renderDistance = 12;
    mine.playerName = "mine";
    mine.keys[3] = 77;
    mine.seenWhitespace = true;
    ASSERT_TRUE(mine.save(path.string()));
    const std::vector<uint8_t> whole = readSettingsBytes(path);
    // Two less than the default size because "mine" is two characters shorter than "player". The
    // key and the flag changed above do not alter the length.
    ASSERT_EQ(whole.size(), kDefaultFileSize - 2);
    const std::vector<uint8_t> earlier(whole.begin(), whole.end() - kEndMarkerBytes);

    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool taken;
    };
    std::vector<Case> cases = {{"whole", whole, true}, {"an earlier build's file", earlier, true}};
    std::vector<uint8_t> otherLength = whole;
    // The length field starts four bytes into the marker, which is eight bytes from the end.
    putU32(otherLength, whole.size() - 8, static_cast<uint32_t>(whole.size() + 1));
    cases.push_back({"end marker names another length", otherLength, false});
    std::vector<uint8_t> flipped = whole;
    flipped[40] ^= 0x10;
    cases.push_back({"a byte changed under the checksum", flipped, false});
    std::vector<uint8_t> extra = earlier;
    extra.push_back(0);
    cases.push_back({"an earlier build's file with a byte more", extra, true});
    std::vector<uint8_t> wrongTag = whole;
    // Three trailing bytes with the second one altered cannot be a marker cut short, so they count
    // as unread extra bytes. The full 12-byte marker with one tag bit changed, further down, is
    // refused instead.
    wrongTag.resize(earlier.size() + 3);
    wrongTag[earlier.size() + 1] ^= 0x01;
    cases.push_back({"three bytes after the items that begin no end marker", wrongTag, true});
    std::vector<uint8_t> otherTag = whole;
    otherTag[earlier.size() + 2] ^= 0x01;
    cases.push_back({"an end marker whose tag was changed", otherTag, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kept copy from the case before would break the check that accepted files leave none.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeSettingsBytes(path, c.bytes);
        Settings start;
        // 5 is neither the default distance nor the 12 in the file, so it can only have survived
        // from this record.
        start.renderDistance = 5;
        start.installId = "fedcba9876543210fedcba9876543210";
        Settings s = start;
        testing::internal::CaptureStderr();
        // Starts as true so that the false expected below must have been written by load.
        bool valuesKept = true;
        const bool taken = s.load(path.string(), nullptr, &valuesKept);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(taken, c.taken);
        EXPECT_FALSE(valuesKept);
        if (taken) {
            EXPECT_EQ(log, "");
            EXPECT_FALSE(fs::exists(dir / "settings.cfg.damaged"));
            EXPECT_EQ(s, mine);
            continue;
        }
        EXPECT_EQ(s.renderDistance, 5);
        EXPECT_EQ(s.playerName, Settings{}.playerName);
        // A refusal keeps the record's values except its identity, which is made anew.
        EXPECT_NE(s.installId, start.installId);
        // One newline means one warning, however many reasons there were to refuse.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("[warn]  settings: " + path.string() + " refused: "), std::string::npos) << log;
        EXPECT_NE(log.find("settings.cfg.damaged"), std::string::npos) << log;
        EXPECT_EQ(readSettingsBytes(dir / "settings.cfg.damaged"), c.bytes);
        // The next save replaces the file; what was refused stays in the kept copy.
        ASSERT_TRUE(s.save(path.string()));
        EXPECT_EQ(readSettingsBytes(dir / "settings.cfg.damaged"), c.bytes);
    }
    fs::remove_all(dir);
}

// No single changed byte of a file of the current step reads as whole: its
// checksum, length and tag, and the magic, tell every one.
TEST(SettingsFile, NoChangedByteOfACurrentFileReadsAsWhole)
{
    const fs::path dir = freshTempDir("tevak2_settings_flips");
    Settings mine = withInstallId();
    mine.playerName = "flipper";
    mine.seenWhitespace = true;
    ASSERT_TRUE(mine.save((dir / "s.cfg").string()));
    const std::vector<uint8_t> whole = readSettingsBytes(dir / "s.cfg");
    int taken = 0, tried = 0;
    for (size_t at = 0; at < whole.size(); ++at) {
        // v is an int because an 8-bit counter would wrap from 255 to 0 and never end the loop.
        for (int v = 0; v < 256; ++v) {
            if (v == whole[at])
                continue;
            std::vector<uint8_t> bad = whole;
            bad[at] = static_cast<uint8_t>(v);
            Settings s;
            taken += s.readBytes(bad.data(), bad.size());
            ++tried;
        }
    }
    // Proves that the loops did run over everything; without it a count of zero taken files could
    // also mean that nothing was tried.
    EXPECT_EQ(tried, static_cast<int>(whole.size()) * 255);
    EXPECT_EQ(taken, 0);
    fs::remove_all(dir);
}

// A save writes to a temporary file beside the target first, so a failure at that stage must
// report false, warn, and leave the earlier settings byte for byte as they were.
TEST(SettingsFile, FailedSaveKeepsTheOldFileWhole)
{
    const fs::path dir = freshTempDir("tevak2_settings_failsave");
    const fs::path p = dir / "settings.cfg";
    Settings first = withInstallId();
    first.renderDistance = 11;
    ASSERT_TRUE(first.save(p.string()));
    const std::vector<uint8_t> before = readSettingsBytes(p);

    // A folder where the temporary file would go makes the write fail.
    fs::create_directories(dir / "settings.cfg.tmp");
    Settings second = first;
    second.renderDistance = 30;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(second.save(p.string()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[warn]  settings: could not save"), std::string::npos) << err;
    EXPECT_EQ(readSettingsBytes(p), before);
}

// The values have to be on file once save returns, without help from destructors or a normal exit.
TEST(SettingsFile, SavedValuesSurviveAKilledProcess)
{
    const fs::path dir = freshTempDir("tevak2_settings_kill");
    const fs::path p = dir / "settings.cfg";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings s = withInstallId();
        s.fov = 99.0f;
        s.playerName = "killed";
        s.save(p.string());
        // SIGKILL cannot be caught, so no stream is flushed and no cleanup runs after the save.
        // The _exit below keeps the child from ever returning into the test runner, and reaching
        // it would fail the WIFSIGNALED check.
        raise(SIGKILL);
        _exit(0);
    }
    const std::optional<int> waited = testsupport::waitForChild(child, std::chrono::seconds(120));
    ASSERT_TRUE(waited.has_value()) << "the child was still running after 120 s";
    const int status = *waited;
    ASSERT_TRUE(WIFSIGNALED(status));
    Settings back;
    back.load(p.string());
    // The child cannot report its own failures to gtest, so the parent judges the save by reading
    // the file back. The missing temporary file shows that the replacement was completed.
    EXPECT_EQ(back.fov, 99.0f);
    EXPECT_EQ(back.playerName, "killed");
    EXPECT_FALSE(fs::exists(dir / "settings.cfg.tmp"));
}

TEST(SettingsFile, DamagedFileIsKeptAsideWithOneLogLine)
{
    const fs::path dir = freshTempDir("tevak2_settings_damaged");
    const fs::path path = dir / "settings.cfg";
    const std::vector<uint8_t> damaged = {0x00, 0x13, 0x37, 0x42, 0x99};
    {
        // The inner block closes the stream, which puts the bytes on file before load reads them.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    }
    const auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    Settings s;
    testing::internal::CaptureStderr();
    s.load(path.string());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("settings.cfg.damaged"), std::string::npos) << log;
    EXPECT_EQ(bytesOf(dir / "settings.cfg.damaged"), damaged);
    EXPECT_EQ(s.renderDistance, Settings{}.renderDistance);

    // Saving the defaults replaces the file; the kept copy stays, and loading
    // the same damaged file twice keeps one copy.
    Settings again;
    again.load(path.string());
    // The second load meets bytes that are already kept, so it must not add a numbered copy.
    EXPECT_FALSE(fs::exists(dir / "settings.cfg.damaged-2"));
    ASSERT_TRUE(s.save(path.string()));
    EXPECT_EQ(bytesOf(dir / "settings.cfg.damaged"), damaged);
    Settings fresh;
    testing::internal::CaptureStderr();
    fresh.load(path.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The identity made during the refused load was saved with the defaults and is read back, so
    // the player does not get another one at each start.
    EXPECT_EQ(fresh.installId, s.installId);
    fs::remove_all(dir);
}

// Hosts take one player of a name: a fresh install (no file yet) gets a name of
// its own, while a name read from a file, or already chosen, stays as it is.
TEST(SettingsFile, AFreshInstallsNameCarriesItsInstallMark)
{
    const fs::path dir = freshTempDir("tevak2_settings_fresh_name");
    Settings fresh;
    fresh.load((dir / "none.cfg").string());
    ASSERT_EQ(fresh.installId.size(), 32u);
    // The suffix is the first four characters of the new id: an id starting with 0123 would give
    // "player-0123".
    EXPECT_EQ(fresh.playerName, "player-" + fresh.installId.substr(0, 4));

    Settings chosen;
    chosen.playerName = "alice";
    chosen.load((dir / "none.cfg").string());
    EXPECT_EQ(chosen.playerName, "alice");

    // The stored name equals the default, yet gets no suffix, because here a file exists and its
    // name counts as chosen.
    EXPECT_EQ(loadBytes(dir, defaultFile(dir)).playerName, "player") << "a saved name is the player's";
}
