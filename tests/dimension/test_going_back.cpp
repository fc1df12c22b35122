// A world that went between this build and older ones, as the kept folders
// under tests/data/going-back hold it (see the README there): opened here,
// every cell made on either side stands, or, where both sides changed one
// cell differently, the later save's stands and the other is told set aside;
// renaming the set-aside file to ".bring-back" puts it back; nothing is put
// together twice.

#include "support/TempDir.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

struct GoingBackCell {
    int x, y, z;
    BlockId block;
};

// The cells the players filled with /fill (tests/data/going-back/README.md).
// This build's first session: twelve planks, the first at (14, 10, 15), and
// one cell of the grass dug out (only the ground tells that dig from the older
// build's land, which still has the grass).
std::vector<GoingBackCell> cellsHere()
{
    std::vector<GoingBackCell> c;
    for (int k = 0; k < 12; ++k)
        c.push_back({14 + 5 * k, 10 + k % 3, 15 + 4 * k, BlockId::Planks});
    c.push_back({28, 4, 28, BlockId::Air});
    return c;
}
// d5e5f9d1's session: ten glass, a dug cell, then glass at (14, 10, 15) too,
// where its regenerated land had air.
std::vector<GoingBackCell> cellsOfD5e5()
{
    std::vector<GoingBackCell> c;
    for (int k = 0; k < 10; ++k)
        c.push_back({16 + 5 * k, 11, 17 + 4 * k, BlockId::Glass});
    c.push_back({27, 4, 29, BlockId::Air});
    return c;
}
// 7e686ca3's session: eight stone, a dug cell, and glass over the planks at (14, 10, 15).
std::vector<GoingBackCell> cellsOf7e68()
{
    std::vector<GoingBackCell> c;
    for (int k = 0; k < 8; ++k)
        c.push_back({15 + 5 * k, 12, 18 + 4 * k, BlockId::Stone});
    c.push_back({26, 4, 26, BlockId::Air});
    return c;
}
// 5d17d460's session over d5e5f9d1's: the planks at (39, 12, 35) broken, one
// stone placed.
std::vector<GoingBackCell> cellsOf5d17()
{
    return {{39, 12, 35, BlockId::Air}, {31, 13, 33, BlockId::Stone}};
}
// d5e5f9d1's first session of a world it made: six stone.
std::vector<GoingBackCell> cellsOfD5e5First()
{
    std::vector<GoingBackCell> c;
    for (int k = 0; k < 6; ++k)
        c.push_back({18 + 5 * k, 13, 14 + 4 * k, BlockId::Stone});
    return c;
}

constexpr GoingBackCell kBothAt{14, 10, 15, BlockId::Air};

struct GoingBackRow {
    const char* fixture;
    // What was made on each side, and the cell both changed: what stands on
    // opening, and how many cells are told set aside.
    std::vector<std::vector<GoingBackCell> (*)()> made;
    BlockId bothStands;
    BlockId bothSetAside; // Air: nothing set aside
    int setAsideCells;
};

// The cells as the last session left them, the cell both changed aside.
std::vector<GoingBackCell> allOf(const GoingBackRow& row)
{
    std::vector<GoingBackCell> cells;
    for (auto made : row.made) {
        for (const GoingBackCell& c : made()) {
            if (c.x == kBothAt.x && c.y == kBothAt.y && c.z == kBothAt.z)
                continue;
            std::erase_if(cells, [&](const GoingBackCell& o) { return o.x == c.x && o.y == c.y && o.z == c.z; });
            cells.push_back(c);
        }
    }
    return cells;
}

// Every cell the table names lies in a chunk both sides saved.
BlockId blockAt(RegionManager& rm, int x, int y, int z)
{
    Chunk chunk({x >> 4, z >> 4});
    if (!rm.loadChunk(chunk.pos(), chunk))
        return BlockId::Bedrock;
    return chunk.getBlock(x & 15, y, z & 15);
}

int standing(RegionManager& rm, const std::vector<GoingBackCell>& cells)
{
    int n = 0;
    for (const GoingBackCell& c : cells)
        n += blockAt(rm, c.x, c.y, c.z) == c.block;
    return n;
}

std::unique_ptr<Dimension> opened(const fs::path& world)
{
    return std::make_unique<Dimension>(DimId::Overworld, 4242u, world.string(), true, GenMode::Superflat,
                                       SuperflatConfig{});
}

std::vector<std::string> namesIn(const fs::path& region, const std::string& part)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(region))
        if (e.path().filename().string().find(part) != std::string::npos)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoingBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        dir = testsupport::freshTempDir("tevak2_going_back");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST_F(GoingBack, EveryCellEitherSideMadeStandsOrIsSetAsideAndComesBack)
{
    using Made = std::vector<GoingBackCell> (*)();
    const GoingBackRow rows[] = {
        // This build -> d5e5f9d1 (which cannot read the sealed files) -> here.
        {"d5e5f9d1", {Made{cellsHere}, Made{cellsOfD5e5}}, BlockId::Glass, BlockId::Planks, 1},
        // This build -> 7e686ca3 (which reads them and saved over the planks) -> here.
        {"7e686ca3", {Made{cellsHere}, Made{cellsOf7e68}}, BlockId::Glass, BlockId::Air, 0},
        {"d5e5f9d1-7e686ca3", {Made{cellsHere}, Made{cellsOfD5e5}, Made{cellsOf7e68}}, BlockId::Glass, BlockId::Planks,
         1},
        {"7e686ca3-d5e5f9d1", {Made{cellsHere}, Made{cellsOf7e68}, Made{cellsOfD5e5}}, BlockId::Glass, BlockId::Air, 0},
        // A world d5e5f9d1 made -> this build -> d5e5f9d1 -> here.
        {"made-by-d5e5f9d1", {Made{cellsOfD5e5First}, Made{cellsHere}, Made{cellsOfD5e5}}, BlockId::Glass,
         BlockId::Planks, 1},
        // This build -> d5e5f9d1 -> the build of 5d17d460, which brought its kept
        // records back over d5e5f9d1's, kept that file aside and was played on
        // -> here: its last save keeps the planks it showed and what it broke
        // stays broken, d5e5f9d1's cells it dropped come back, and the glass
        // d5e5f9d1 put on the planks is set aside.
        {"d5e5f9d1-5d17d460", {Made{cellsHere}, Made{cellsOfD5e5}, Made{cellsOf5d17}}, BlockId::Planks,
         BlockId::Glass, 1},
    };
    for (const GoingBackRow& row : rows) {
        SCOPED_TRACE(row.fixture);
        const fs::path world = dir / row.fixture;
        fs::copy(fs::path(TEVAK2_TEST_DATA_DIR) / "going-back" / row.fixture, world, fs::copy_options::recursive);
        // A checkout gives every file one time: copies were kept in their
        // number's order and the live files were written last.
        const auto t0 = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& e : fs::directory_iterator(world / "region")) {
            const std::string name = e.path().filename().string();
            const int order = name.ends_with(".t2r") ? 3 : name.ends_with(".damaged-2") ? 2 : 1;
            fs::last_write_time(e.path(), t0 + std::chrono::minutes(order));
        }
        const std::vector<GoingBackCell> cells = allOf(row);
        int told = 0;
        {
            std::unique_ptr<Dimension> d = opened(world);
            EXPECT_EQ(standing(*d->regions, cells), static_cast<int>(cells.size()));
            EXPECT_EQ(blockAt(*d->regions, kBothAt.x, kBothAt.y, kBothAt.z), row.bothStands);
            for (const RegionManager::FileNotice& n : d->regions->takeFileNotices()) {
                told += n.setAsideCells;
                if (n.setAsideCells > 0) {
                    EXPECT_EQ(n.setAsidePath, n.path + ".set-aside");
                }
            }
            EXPECT_EQ(told, row.setAsideCells);
            ASSERT_TRUE(d->regions->flushAndWait());
        }
        const fs::path region = world / "region";
        EXPECT_FALSE(fs::exists(region / "r.0.0.t2r.damaged")) << "the copy is taken in";
        EXPECT_FALSE(fs::exists(region / "r.0.0.t2r.damaged-2")) << "the copy is taken in";
        {
            std::unique_ptr<Dimension> d = opened(world);
            EXPECT_EQ(standing(*d->regions, cells), static_cast<int>(cells.size()));
            EXPECT_TRUE(d->regions->takeFileNotices().empty()) << "nothing is put together twice";
        }
        if (row.bothSetAside == BlockId::Air) {
            EXPECT_EQ(namesIn(region, ".set-aside"), std::vector<std::string>{});
            continue;
        }
        // The player renames the set-aside file: its cells come back, the ones
        // they replace are set aside in their turn, and every other cell stands.
        fs::rename(region / "r.0.0.t2r.set-aside", region / "r.0.0.t2r.bring-back");
        {
            std::unique_ptr<Dimension> d = opened(world);
            EXPECT_EQ(blockAt(*d->regions, kBothAt.x, kBothAt.y, kBothAt.z), row.bothSetAside);
            EXPECT_EQ(standing(*d->regions, cells), static_cast<int>(cells.size()));
            const std::vector<RegionManager::FileNotice> notices = d->regions->takeFileNotices();
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].broughtBackCells, 1);
            EXPECT_EQ(notices[0].setAsideCells, 1);
            ASSERT_TRUE(d->regions->flushAndWait());
        }
        EXPECT_FALSE(fs::exists(region / "r.0.0.t2r.bring-back"));
        fs::rename(region / "r.0.0.t2r.set-aside", region / "r.0.0.t2r.bring-back");
        std::unique_ptr<Dimension> d = opened(world);
        EXPECT_EQ(blockAt(*d->regions, kBothAt.x, kBothAt.y, kBothAt.z), row.bothStands) << "and back again";
    }
}

} // namespace tevak2
