// "settings.cfg" against golden images laid out by hand, item by item, in the
// order and widths of the format's byte table, with no help from the game's
// writer: the writer must give back exactly the current image and the reader
// exactly the record, and the images of earlier builds (22 keys, then 23, with
// no end marker, then 23 with it) must still read. A layout change made on both the writer and
// the reader alike then fails here.

#include "support/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// The items read whatever the file holds of them: a missing byte is zero.
constexpr size_t kLeadItems = 6;

// Little-endian bytes, written with nothing of the game's byte writer; ends
// holds where each item ends (each key code is one), the magic's bytes aside.
struct Golden {
    std::vector<uint8_t> b;
    std::vector<size_t> ends;
    std::vector<std::pair<size_t, size_t>> texts; // (item, where its text begins) of every string
    void u8(uint32_t v) { put(v, 1); }
    void u32(uint32_t v) { put(v, 4); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
    void u64(uint64_t v)
    {
        put(static_cast<uint32_t>(v), 4);
        ends.pop_back();
        put(static_cast<uint32_t>(v >> 32), 4);
    }
    void f32(float v) { put(std::bit_cast<uint32_t>(v), 4); }
    void str(const std::string& s)
    {
        put(static_cast<uint32_t>(s.size()), 2);
        texts.emplace_back(ends.size() - 1, b.size());
        b.insert(b.end(), s.begin(), s.end());
        ends.back() = b.size();
    }

private:
    void put(uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        ends.push_back(b.size());
    }
};

// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320), bit by bit.
uint32_t referenceCrc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Every item differs from its default where it can, neighbouring flags differ
// from each other, and every value survives sanitize.
Settings goldenRecord()
{
    Settings s;
    s.renderDistance = 13;
    s.fov = 85.5f;
    s.sensitivity = 0.21f;
    s.volume = 0.35f;
    s.fullscreen = true;
    s.vsync = false;
    s.musicVolume = 0.45f;
    s.sfxVolume = 0.55f;
    s.collectIntoHotbarFirst = false;
    s.playerName = "Ilse";
    s.joinAddress = "10.1.2.3";
    s.graphicsBackend = "vulkan";
    s.achievementPopups = false;
    s.fpsCap = 144;
    s.occlusionCulling = false;
    s.graphicsPreset = "potato";
    s.clouds = false;
    s.waterWaves = true;
    s.blobShadows = false;
    s.fancySky = true;
    s.fogMode = 0;
    s.tonemap = false;
    s.maxDynLights = 3;
    s.particleDensity = 0.75f;
    s.entityRenderDist = 96;
    s.renderScale = 0.5f;
    s.relayAddress = "relay.example.test";
    s.relayPort = 7001;
    s.installId = "0123456789abcdef0123456789abcdef";
    s.joinInvite = "inv-42";
    s.serverName = "Hill Fort";
    s.publicListing = true;
    s.maxPlayers = 12;
    s.bindAddress = "::";
    s.hostPort = 26000;
    s.fractalSpheres = false;
    s.uiTextScale = 1.4f;
    s.inventoryUiX = 12.5f;
    s.inventoryUiY = -20.25f;
    s.inventoryUiScale = 1.25f;
    s.craftingUiX = -30.5f;
    s.craftingUiY = 40.75f;
    s.craftingUiScale = 0.75f;
    s.photosensitivityAccepted = true;
    s.holdToPlace = false;
    s.skinFile = "moss.png";
    s.skinSlim = true;
    for (int i = 0; i < kBindCount; ++i)
        s.keys[static_cast<size_t>(i)] = 320 + i;
    s.viewBobbing = false;
    s.playerPronouns = "she/her";
    s.playerPolitics = "green";
    s.bootShell = 7;
    s.materialDark = false;
    s.materialContrast = 2;
    s.reduceMenuMotion = false;
    s.separateFavoriteTiers = true;
    s.discordStreamMode = false;
    s.launchCount = 1234567890123ull;
    s.playerPhysicsMode = 2;
    s.playerRagdolls = true;
    s.ragdollDefaultThirdPerson = true;
    s.softbodyStiffness = 0.4f;
    s.softbodyDamping = 0.5f;
    s.softbodyVolume = 0.6f;
    s.softbodyJiggle = 1.1f;
    s.developerMode = false;
    s.rayTracing = true;
    s.gameModeHints = false;
    s.lightingStyle = 2;
    s.ambientBoost = 0.2f;
    s.rayShadowStrength = 0.6f;
    s.rayReflectionStrength = 0.7f;
    s.classicHotbar = true;
    s.seenBootShells = 0xA5;
    s.bloom = 0.3f;
    s.exposure = 1.5f;
    s.warmth = -0.25f;
    s.vignette = 0.4f;
    s.miningSpeed = 2.5f;
    s.equipmentUiX = 100.5f;
    s.equipmentUiY = -200.5f;
    s.equipmentUiScale = 1.1f;
    s.textureMode = 1;
    s.lowMemory = false;
    s.seenWhitespace = true;
    return s;
}

// The byte table, item by item; keys is how many key codes the table holds
// and endMarker whether the file ends with "ENDS", its length and its CRC-32.
// itemEnds, when given, receives where each item ends, and texts where the
// text of each string item begins.
std::vector<uint8_t> goldenImage(const Settings& s, int keys, bool endMarker, std::vector<size_t>* itemEnds = nullptr,
                                 std::vector<std::pair<size_t, size_t>>* texts = nullptr)
{
    Golden g;
    g.u8(0x43);
    g.u8(0x53);
    g.u8(0x32);
    g.u8(0x54); // "CS2T": the magic "T2SC" read as a big-endian number
    g.ends.clear();
    g.i32(s.renderDistance);
    g.f32(s.fov);
    g.f32(s.sensitivity);
    g.f32(s.volume);
    g.u8(s.fullscreen);
    g.u8(s.vsync);
    g.f32(s.musicVolume);
    g.f32(s.sfxVolume);
    g.u8(s.collectIntoHotbarFirst);
    g.str(s.playerName);
    g.str(s.joinAddress);
    g.str(s.graphicsBackend);
    g.u8(s.achievementPopups);
    g.i32(s.fpsCap);
    g.u8(s.occlusionCulling);
    g.str(s.graphicsPreset);
    g.u8(s.clouds);
    g.u8(s.waterWaves);
    g.u8(s.blobShadows);
    g.u8(s.fancySky);
    g.i32(s.fogMode);
    g.u8(s.tonemap);
    g.i32(s.maxDynLights);
    g.f32(s.particleDensity);
    g.i32(s.entityRenderDist);
    g.f32(s.renderScale);
    g.str(s.relayAddress);
    g.i32(s.relayPort);
    g.str(s.installId);
    g.str(s.joinInvite);
    g.str(s.serverName);
    g.u8(s.publicListing);
    g.i32(s.maxPlayers);
    g.str(s.bindAddress);
    g.i32(s.hostPort);
    g.u8(s.fractalSpheres);
    g.f32(s.uiTextScale);
    g.f32(s.inventoryUiX);
    g.f32(s.inventoryUiY);
    g.f32(s.inventoryUiScale);
    g.f32(s.craftingUiX);
    g.f32(s.craftingUiY);
    g.f32(s.craftingUiScale);
    g.u8(s.photosensitivityAccepted);
    g.u8(s.holdToPlace);
    g.str(s.skinFile);
    g.u8(s.skinSlim);
    g.u32(static_cast<uint32_t>(keys));
    for (int i = 0; i < keys; ++i) // a code past the record's table: a binding this build does not have
        g.i32(i < kBindCount ? s.keys[static_cast<size_t>(i)] : 290 + i);
    g.u8(s.viewBobbing);
    g.str(s.playerPronouns);
    g.str(s.playerPolitics);
    g.i32(s.bootShell);
    g.u8(s.materialDark);
    g.i32(s.materialContrast);
    g.u8(s.reduceMenuMotion);
    g.u8(s.separateFavoriteTiers);
    g.u8(s.discordStreamMode);
    g.u64(s.launchCount);
    g.u8(s.playerPhysicsMode != 0 ? 1 : 0);
    g.u8(s.playerPhysicsMode);
    g.u8(s.ragdollDefaultThirdPerson);
    g.f32(s.softbodyStiffness);
    g.f32(s.softbodyDamping);
    g.f32(s.softbodyVolume);
    g.f32(s.softbodyJiggle);
    g.u8(s.developerMode);
    g.u8(s.rayTracing);
    g.u8(s.gameModeHints);
    g.u8(static_cast<uint32_t>(s.lightingStyle));
    g.f32(s.ambientBoost);
    g.f32(s.rayShadowStrength);
    g.f32(s.rayReflectionStrength);
    g.u8(s.classicHotbar);
    g.u8(s.seenBootShells);
    g.f32(s.bloom);
    g.f32(s.exposure);
    g.f32(s.warmth);
    g.f32(s.vignette);
    g.f32(s.miningSpeed);
    g.f32(s.equipmentUiX);
    g.f32(s.equipmentUiY);
    g.f32(s.equipmentUiScale);
    g.u8(static_cast<uint32_t>(s.textureMode));
    g.u8(s.lowMemory);
    g.u8(s.seenWhitespace);
    if (itemEnds != nullptr)
        *itemEnds = g.ends;
    if (texts != nullptr)
        *texts = g.texts;
    if (endMarker) {
        for (char c : std::string("ENDS"))
            g.u8(static_cast<uint8_t>(c));
        g.u32(static_cast<uint32_t>(g.b.size() + 8));
        g.u32(referenceCrc32(g.b.data(), g.b.size()));
    }
    return g.b;
}

std::vector<uint8_t> fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where two images part, for a readable failure.
std::string firstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want)
{
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return "first difference at byte " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " +
                   std::to_string(want[i]);
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

} // namespace

TEST(SettingsGolden, ReferenceChecksumIsTheStandardOne)
{
    const char* check = "123456789";
    EXPECT_EQ(referenceCrc32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
}

TEST(SettingsGolden, WriterGivesTheImageAndReaderTheRecord)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_settings_golden");
    const Settings want = goldenRecord();
    // The table adds up to the 391 bytes of a default record with 22 keys
    // and no end marker; this record's strings are 36 bytes longer.
    Settings d;
    d.installId = std::string(32, 'a');
    ASSERT_EQ(goldenImage(d, 22, false).size(), 391u);
    const std::vector<uint8_t> image = goldenImage(want, kBindCount, true);
    ASSERT_EQ(image.size(), 391u + 36 + 12);

    const fs::path written = dir / "written.cfg";
    ASSERT_TRUE(want.save(written.string()));
    const std::vector<uint8_t> got = fileBytes(written);
    EXPECT_EQ(got, image) << firstDifference(got, image);

    Settings back;
    ASSERT_TRUE(back.readBytes(image.data(), image.size()));
    EXPECT_EQ(back, want);
    fs::remove_all(dir);
}

// Earlier builds wrote 22 codes, then 23 with no end marker, then 23 with it;
// a 23rd code, the frame-rate binding those builds kept, is passed over.
TEST(SettingsGolden, EarlierStepsStillRead)
{
    const Settings want = goldenRecord();
    struct Marked {
        const char* name;
        int keys;
        bool endMarker;
        size_t size;
    };
    for (const Marked& st : {Marked{"22 keys, no end marker", 22, false, 427},
                             Marked{"23 keys, no end marker", 23, false, 431},
                             Marked{"23 keys and the end marker", 23, true, 443}}) {
        SCOPED_TRACE(st.name);
        const std::vector<uint8_t> image = goldenImage(want, st.keys, st.endMarker);
        ASSERT_EQ(image.size(), st.size);
        Settings back;
        ASSERT_TRUE(back.readBytes(image.data(), image.size()));
        EXPECT_EQ(back, want);
    }
}

// Every prefix of a current file (d5e5f9d1's step and this one) is cut, but the
// one that holds every item and no end marker, which is byte for byte the file
// every build before the end marker wrote and is taken whole. A cut one is told
// in one warning and kept aside, and the values it holds before the cut are
// kept, the identity among them; the record keeps its own for the rest. A cut
// inside the first six items reads their missing bytes as zeros, and a cut
// inside a string's text takes what is left of the text.
TEST(SettingsGolden, EveryCutOfACurrentFileIsToldAndKeepsWhatItHeld)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_settings_prefixes");
    const fs::path path = dir / "settings.cfg";
    const Settings want = goldenRecord();
    std::vector<size_t> ends, startEnds;
    std::vector<std::pair<size_t, size_t>> texts;
    const std::vector<uint8_t> image = goldenImage(want, kBindCount, true, &ends, &texts);
    // The record before the load: every value apart from the file's, and ones
    // sanitize keeps (the physics mode is the ragdoll flag's, as a lone flag reads).
    Settings start;
    start.installId = std::string(32, 'e');
    start.playerPhysicsMode = 1;
    start.playerRagdolls = true;
    const std::vector<uint8_t> startImage = goldenImage(start, kBindCount, false, &startEnds);
    ASSERT_EQ(ends.size(), startEnds.size());
    int wholeReads = 0;
    for (size_t len = 0; len < image.size(); ++len) {
        SCOPED_TRACE(len);
        const std::vector<uint8_t> prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(len));
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
        }
        Settings s = start;
        std::string refused;
        bool valuesKept = false;
        testing::internal::CaptureStderr();
        const bool whole = s.load(path.string(), &refused, &valuesKept);
        const std::string log = testing::internal::GetCapturedStderr();
        if (len == ends.back()) {
            ++wholeReads;
            EXPECT_TRUE(whole) << refused;
            EXPECT_EQ(log, "");
            EXPECT_EQ(s, want);
            continue;
        }
        ASSERT_FALSE(whole);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(fileBytes(dir / "settings.cfg.damaged"), prefix);
        EXPECT_NE(refused.find("kept as " + (dir / "settings.cfg.damaged").string()), std::string::npos) << refused;
        if (len < 4) {
            EXPECT_FALSE(valuesKept);
            continue;
        }
        EXPECT_TRUE(valuesKept);
        const size_t read = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), len) - ends.begin());
        const std::vector<uint8_t> got = goldenImage(s, kBindCount, false);
        const auto text = std::find_if(texts.begin(), texts.end(), [read](const auto& t) { return t.first == read; });
        const auto at = [](const std::vector<uint8_t>& v, size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
        std::vector<uint8_t> asWhole;
        bool textCutToNothing = false;
        if (read < kLeadItems) {
            // The first six items with zeros for their missing bytes, then the
            // record's own: the cut reads as that whole file does.
            asWhole.assign(prefix.begin(), prefix.end());
            asWhole.resize(ends[kLeadItems - 1], 0);
            asWhole.insert(asWhole.end(), at(startImage, startEnds[kLeadItems - 1]), startImage.end());
        } else if (text != texts.end() && len >= text->second) {
            // The string with what is left of its text, then the record's own.
            const size_t left = len - text->second;
            textCutToNothing = left == 0;
            asWhole.assign(image.begin(), at(image, text->second - 2));
            asWhole.push_back(static_cast<uint8_t>(left));
            asWhole.push_back(static_cast<uint8_t>(left >> 8));
            asWhole.insert(asWhole.end(), at(image, text->second), at(image, len));
            asWhole.insert(asWhole.end(), at(startImage, startEnds[read]), startImage.end());
        }
        if (!asWhole.empty()) {
            Settings expectRecord = start;
            ASSERT_TRUE(expectRecord.readBytes(asWhole.data(), asWhole.size()));
            if (textCutToNothing && expectRecord.installId != start.installId) {
                // An identity cut to nothing is made anew, another each time.
                EXPECT_EQ(s.installId.size(), 32u);
                EXPECT_NE(s.installId, start.installId);
                expectRecord.installId = s.installId;
            }
            const std::vector<uint8_t> expect = goldenImage(expectRecord, kBindCount, false);
            ASSERT_EQ(got, expect) << firstDifference(got, expect);
            continue;
        }
        // The items whole before the cut, then the record's own.
        std::vector<uint8_t> expect(image.begin(), at(image, read ? ends[read - 1] : 4));
        expect.insert(expect.end(), at(startImage, read ? startEnds[read - 1] : 4), startImage.end());
        ASSERT_EQ(got, expect) << firstDifference(got, expect);
    }
    EXPECT_EQ(wholeReads, 1);
    fs::remove_all(dir);
}
