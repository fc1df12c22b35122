// Worlds saved by older versions end where that version's file ended: right
// after the last group or section it knew. Such a file keeps every value up to
// its last byte.

#include "support/TempDir.h"

#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> savedImage(const LevelData& d, const fs::path& path)
{
    EXPECT_TRUE(saveLevel(path.string(), d));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void storeImage(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The image cut after `cut` bytes and labelled as an older step: T2ML ends
// with its last record, T2MN (whose sections are laid out as today's) with
// an end marker.
std::vector<uint8_t> asOlderStep(std::vector<uint8_t> bytes, size_t cut, bool marked)
{
    bytes.resize(cut);
    ByteWriter w;
    w.u32(levelfile::tag(marked ? "T2MN" : "T2ML"));
    std::copy(w.data.begin(), w.data.end(), bytes.begin());
    if (marked) {
        ByteWriter end;
        end.u32(levelfile::kEndTag);
        end.u32(static_cast<uint32_t>(bytes.size() + levelfile::kEndBytes));
        bytes.insert(bytes.end(), end.data.begin(), end.data.end());
        const uint32_t crc = crc32(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    }
    return bytes;
}

struct EndingField {
    const char* what;
    bool section; // a value of the tagged sections, after the portal guns
    std::function<void(LevelData&, bool)> set; // two values that differ in every byte
    std::function<bool(const LevelData&, const LevelData&)> same;
};

} // namespace

TEST(LevelOldEndings, AFileEndingRightAfterAValueKeepsIt)
{
    const EndingField fields[] = {
        {"achievementsHigh", false, [](LevelData& d, bool b) { d.achievementsHigh = b ? 0xF1E2D3C4B5A69788ull : 0x0102030405060708ull; },
         [](const LevelData& a, const LevelData& b) { return a.achievementsHigh == b.achievementsHigh; }},
        {"journalSignals", false, [](LevelData& d, bool b) { d.journalCompleted = 77; d.journalSignals = b ? 0xF1E2D3C4u : 0x01020304u; },
         [](const LevelData& a, const LevelData& b) { return a.journalSignals == b.journalSignals && a.journalCompleted == b.journalCompleted; }},
        {"eatenFoodsHi", false, [](LevelData& d, bool b) { d.eatenFoodsLo = 99; d.eatenFoodsHi = b ? 0xF1E2D3C4B5A69788ull : 0x0102030405060708ull; },
         [](const LevelData& a, const LevelData& b) { return a.eatenFoodsHi == b.eatenFoodsHi && a.eatenFoodsLo == b.eatenFoodsLo; }},
        {"zodazedReturnZ", false, [](LevelData& d, bool b) { d.zodazedReturnValid = true; d.zodazedReturnZ = b ? -123456.75 : 3.0e-7; },
         [](const LevelData& a, const LevelData& b) { return a.zodazedReturnZ == b.zodazedReturnZ && a.zodazedReturnValid == b.zodazedReturnValid; }},
        {"armorLube", true, [](LevelData& d, bool b) { d.armorLube = b ? 0.75f : 0.3f; },
         [](const LevelData& a, const LevelData& b) { return a.armorLube == b.armorLube; }},
    };
    const fs::path dir = testsupport::freshTempDir("tevak2-old-endings");
    for (const EndingField& f : fields) {
        LevelData one, other;
        f.set(one, false);
        f.set(other, true);
        const std::vector<uint8_t> a = savedImage(one, dir / "a.dat");
        const std::vector<uint8_t> b = savedImage(other, dir / "b.dat");
        ASSERT_EQ(a.size(), b.size()) << f.what;
        // The end marker's checksum differs too: look only before it.
        size_t last = 0;
        for (size_t i = 0; i + levelfile::kEndBytes < a.size(); ++i)
            if (a[i] != b[i])
                last = i;
        ASSERT_GT(last, 4u) << f.what;
        storeImage(dir / "old.dat", asOlderStep(a, last + 1, f.section));
        LevelData back;
        ASSERT_TRUE(loadLevel((dir / "old.dat").string(), back)) << f.what;
        EXPECT_TRUE(f.same(back, one)) << f.what;
    }
    fs::remove_all(dir);
}

