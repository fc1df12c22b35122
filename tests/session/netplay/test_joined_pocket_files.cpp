// A joined game's copies of the host's pockets are the host's world: its game
// keeps no file of them, as it keeps none of the rest of that world.

#include "support/JoinedPlayRig.h"

#include "dimension/Dimension.h"
#include "game/portalguns/JorvPocket.h"
#include "level/LevelData.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace {

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// A guest links a portal to a partner's pocket: its game loads that pocket to
// show and route through it, and writes nothing of it, neither while it stands
// nor when it is let go; a stale file of an earlier session there is not read.
TEST(JoinedPocketFiles, APocketAGuestsPortalLeadsIntoIsNeverWrittenNorReadFromItsOwnFolder)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    // The joined world's folder, as the join names it.
    g.world.worldFolder = paths::worldDir("_mp_client");
    constexpr uint32_t kAddress = 0x5EED0A7Bu;
    const std::filesystem::path folder = jorvPocketDirectory(g.world.worldFolder, kAddress);
    ASSERT_FALSE(folder.empty());
    // What an earlier session of another world left there.
    std::filesystem::create_directories(folder);
    LevelData stale;
    stale.seed = kAddress;
    stale.activeDim = static_cast<int32_t>(DimId::JorvPocket);
    LevelData::Chest chest;
    chest.x = 8;
    chest.y = 90;
    chest.z = 10;
    chest.slots[0] = ItemStack(static_cast<uint16_t>(264), 12);
    stale.chests.push_back(chest);
    ASSERT_TRUE(saveLevel((folder / "state.dat").string(), stale));
    const std::string staleBytes = fileBytes(folder / "state.dat");
    PortalPair& pair = g.world.portalGun.pairs[0];
    pair.clear();
    PortalOpening& far = pair.p[1];
    far.open = 1;
    far.dim = static_cast<int32_t>(DimId::JorvPocket);
    far.address = kAddress;
    far.center = glm::vec3(8.5f, 90.0f, 8.5f);
    far.normal = glm::vec3(0.0f, 0.0f, 1.0f);
    far.up = glm::vec3(0.0f, 1.0f, 0.0f);
    far.right = glm::vec3(1.0f, 0.0f, 0.0f);
    far.openT = 1.0f;
    rig.passes(30);
    const auto loaded = g.world.dimensionRuns.pockets.find(kAddress);
    ASSERT_NE(loaded, g.world.dimensionRuns.pockets.end()) << "the partner's pocket is loaded behind the opening";
    EXPECT_TRUE(loaded->second->statePath.empty()) << "nothing of it is to be written";
    EXPECT_FALSE(loaded->second->jorvStateRestored) << "an earlier session's file is not read";
    EXPECT_EQ(loaded->second->containers.get({8, 90, 10}), nullptr);
    pair.clear();
    rig.passes(30);
    ASSERT_EQ(g.world.dimensionRuns.pockets.count(kAddress), 0u) << "let go once no opening leads there";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    EXPECT_EQ(files, std::vector<std::string>{"state.dat"}) << "no file of the host's pocket in the guest's folder";
    EXPECT_TRUE(fileBytes(folder / "state.dat") == staleBytes) << "nor is the one there written over";
}
