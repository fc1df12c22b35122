// A guest's heist lock on a loopback host with a witness, one row a claim:
// the target it says it took the warning for and the cell of that block. The
// host locks its world at Nightmare only for a block of that kind inside the
// dealership's grounds in its own world, within the guest's reach; a refusal
// is a failed answer and one log line naming its reason, and leaves the world
// open. The lock, once taken, reaches every guest with the world info.

#include "support/GuestClaimsRig.h"

#include "game/sidemodes/Heist.h"
#include "server/HeistWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tevak2 {

namespace {

using Rig = testsupport::GuestClaimsRig;

struct HeistRow {
    const char* what;
    bool found;        // the host's world has its dealership
    HeistTarget target;
    glm::ivec3 cell;   // where the guest says the block stands
    BlockId block;     // what the host's world holds there
    const char* refusal; // null: the world locks
};

} // namespace

TEST(GuestClaimsHeist, AHeistLockIsTakenOnlyForAPieceOfTheDealershipBesideTheGuest)
{
    Rig r;
    ASSERT_TRUE(r.join());
    // The guest stands 6 blocks south of the dealership's centre, well inside its grounds.
    const glm::ivec3 feet(glm::floor(r.guestState.pos));
    WorldStepState& st = r.w.worldState;
    st.dealershipGenerator = &r.overworld().generator();
    st.dealershipSeed = r.overworld().generator().seed();
    st.dealershipSite = feet - glm::ivec3(0, 0, 6);
    const glm::ivec3 beside = feet + glm::ivec3(0, 0, -2);
    const glm::ivec3 outside(feet.x, feet.y, st.dealershipSite.z + kDealershipMaxZ + 1);
    const HeistRow rows[] = {
        {"a wall of a world with no dealership", false, HeistTarget::Building, beside, BlockId::Stone,
         "no dealership stands in that world"},
        {"a wall with nothing there", true, HeistTarget::Building, beside + glm::ivec3(0, 1, 0), BlockId::Air,
         "nothing of the dealership stands there"},
        {"a wall outside the grounds", true, HeistTarget::Building, outside, BlockId::Stone,
         "that block is not the dealership's"},
        {"a wall 9 blocks off", true, HeistTarget::Building, feet + glm::ivec3(0, 0, -9), BlockId::Stone,
         "that block is out of the guest's reach"},
        {"a stock cabinet that is a plain block", true, HeistTarget::Stock, beside, BlockId::Stone,
         "no stock cabinet stands there"},
        {"a car asked this way", true, HeistTarget::Car, beside, BlockId::Chest, "no target the warning names this way"},
        {"the stock cabinet beside the guest", true, HeistTarget::Stock, beside, BlockId::Chest, nullptr},
        {"a wall beside the guest once the world is locked", true, HeistTarget::Building, beside, BlockId::Stone,
         nullptr},
    };
    bool locked = false;
    for (const HeistRow& row : rows) {
        SCOPED_TRACE(row.what);
        st.dealershipFound = row.found;
        r.world().setBlock(row.cell.x, row.cell.y, row.cell.z, row.block);
        r.results.clear();
        testing::internal::CaptureStderr();
        const bool sent = r.guest.requestGameplay(net::GameplayActionKind::HeistLock, static_cast<uint8_t>(row.target),
                                                  0, ItemStack(), glm::vec3(row.cell), glm::vec3(0.0f), 0.0f);
        const bool heard = sent && r.frameUntil([&] { return !r.results.empty(); }, 200);
        r.wait(0.3);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(heard);
        locked |= row.refusal == nullptr;
        EXPECT_EQ(r.results.front().success != 0, row.refusal == nullptr);
        EXPECT_EQ(r.results.front().entityNetId, static_cast<uint32_t>(row.target)) << "the answer names the target";
        if (row.refusal != nullptr)
            EXPECT_NE(log.find(std::string("heist lock refused: ") + row.refusal), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        EXPECT_EQ(r.w.level.nightmareLocked, locked);
        EXPECT_EQ(r.w.player.difficulty == Difficulty::Nightmare, locked);
        r.world().setBlock(row.cell.x, row.cell.y, row.cell.z, BlockId::Air);
        r.wait(1.1); // one refusal line a second
    }
    // The witness's game hears the host's world locked.
    const std::optional<net::WorldDifficulty>& told = r.witness.hostDifficulty();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(*told, (net::WorldDifficulty{static_cast<uint8_t>(Difficulty::Nightmare), true}));
}

} // namespace tevak2
