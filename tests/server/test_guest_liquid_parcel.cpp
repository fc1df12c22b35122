// A joined guest's liquid gun in its water and lava modes: the guest's game
// asks, and the host throws the bucket's parcel into its own world from the
// guest's muzzle, takes the full bucket out of the pack and hands the empty one.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

namespace {

// Puts a table of liquid gun requests straight through answerGameplayRequest, with no network
// between. Each row gets a fresh GameplayWorld whose callbacks record launches and grants in local
// vectors and answer pack counts from the row. The sender holds the guest's state, the request
// what it asks for. A refused row must leave both vectors empty; an accepted one throws one parcel
// and, in Survival, trades the full bucket for an empty one.
constexpr auto kParcel = static_cast<uint8_t>(net::GameplayActionKind::LiquidParcel);
constexpr uint8_t kSurvival = 0;
constexpr uint8_t kCreative = 1;

struct Thrown {
    uint16_t fluid;
    glm::vec3 pos, vel;
};

} // namespace

TEST(GuestLiquidParcel, TheHostThrowsTheBucketsParcelFromTheGuestsMuzzleOutOfItsPack)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const glm::vec3 feet(0.0f, 64.0f, 0.0f);
    // About 1.5 blocks from the feet; the row that adds 5 on x ends about 5.5 blocks away and is
    // refused.
    const glm::vec3 muzzle = feet + glm::vec3(0.3f, 1.4f, -0.5f);
    const glm::vec3 ahead(0.0f, 0.0f, -1.0f);
    struct Row {
        const char* what;
        uint16_t bucket;
        uint16_t held;
        // Counts whichever bucket the row names, so the empty-bucket row does hold its item and is
        // refused for the kind alone.
        uint32_t inPack;
        uint8_t mode;
        glm::vec3 from, look;
        bool thrown;
        // Separate from the held item: a Survival guest needs the gun both in hand and in its
        // pack.
        uint32_t gunsInPack = 1;
    };
    // Each refused row differs from the first in one value, so a wrong answer points at one
    // condition. The lava row carries three buckets to show that only one is taken.
    const Row rows[] = {
        {"water from the gun", items::WaterBucket, items::LiquidDispersalGun, 1, kSurvival, muzzle, ahead, true},
        {"lava from the gun", items::LavaBucket, items::LiquidDispersalGun, 3, kSurvival, muzzle, ahead, true},
        {"water, the gun not in hand", items::WaterBucket, items::Stick, 1, kSurvival, muzzle, ahead, false},
        {"water the pack does not hold", items::WaterBucket, items::LiquidDispersalGun, 0, kSurvival, muzzle, ahead,
         false},
        {"an empty bucket", items::Bucket, items::LiquidDispersalGun, 1, kSurvival, muzzle, ahead, false},
        {"a muzzle five blocks off", items::WaterBucket, items::LiquidDispersalGun, 1, kSurvival,
         muzzle + glm::vec3(5.0f, 0.0f, 0.0f), ahead, false},
        {"along no direction", items::WaterBucket, items::LiquidDispersalGun, 1, kSurvival, muzzle, glm::vec3(0.0f),
         false},
        {"along a look forty times too long", items::WaterBucket, items::LiquidDispersalGun, 1, kSurvival, muzzle,
         ahead * 40.0f, false},
        {"a Creative guest's water", items::WaterBucket, items::LiquidDispersalGun, 0, kCreative, muzzle, ahead, true},
        {"water, the gun in hand but not in the pack", items::WaterBucket, items::LiquidDispersalGun, 1, kSurvival,
         muzzle, ahead, false, 0},
        {"a Creative guest's gun, none in the pack", items::WaterBucket, items::LiquidDispersalGun, 0, kCreative,
         muzzle, ahead, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Thrown> thrown;
        std::vector<std::pair<uint16_t, uint16_t>> granted;
        GameplayWorld world;
        world.launchParcel = [&](uint16_t fluid, const glm::vec3& pos, const glm::vec3& vel) {
            thrown.push_back({fluid, pos, vel});
            return true;
        };
        world.grant = [&](uint16_t item, uint16_t count) { granted.emplace_back(item, count); };
        world.packCount = [&row](uint16_t item) {
            return item == row.bucket ? row.inPack : item == items::LiquidDispersalGun ? row.gunsInPack : 0u;
        };
        GameplaySender sender;
        sender.present = true;
        sender.pos = feet;
        sender.heldItem = row.held;
        sender.gameMode = row.mode;
        net::GameplayRequest r;
        r.seq = 7;
        r.kind = kParcel;
        r.clientId = 2;
        r.stack.id = row.bucket;
        r.stack.count = 1;
        r.pos = row.from;
        // The request's velocity carries a direction here: a look of length 1 comes back as a
        // throw of length 18.
        r.velocity = row.look;
        const net::GameplayResult out = answerGameplayRequest(r, sender, world);
        EXPECT_EQ(out.success != 0, row.thrown);
        // Success alone is not enough: a refusal must also have called neither launchParcel nor
        // grant.
        if (!row.thrown) {
            EXPECT_TRUE(thrown.empty());
            EXPECT_TRUE(granted.empty());
            continue;
        }
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0].fluid,
                  static_cast<uint16_t>(row.bucket == items::WaterBucket ? BlockId::Water : BlockId::Lava));
        EXPECT_EQ(thrown[0].pos, row.from) << "from the guest's muzzle";
        EXPECT_NEAR(glm::length(thrown[0].vel), 18.0f, 1e-4f) << "at the gun's muzzle speed";
        // With a unit look the dot product is 18 times the cosine of the angle between them, so
        // 17.9 allows about six degrees.
        EXPECT_GT(glm::dot(thrown[0].vel, ahead), 17.9f) << "along the guest's look";
        if (row.mode == kCreative) {
            EXPECT_EQ(out.consumeCount, 0) << "a Creative bucket stays";
            EXPECT_TRUE(granted.empty());
        } else {
            // The full bucket leaves through the result's consume fields, while the empty one
            // comes through the grant callback.
            EXPECT_EQ(out.consumeItem, row.bucket);
            EXPECT_EQ(out.consumeCount, 1);
            ASSERT_EQ(granted.size(), 1u);
            EXPECT_EQ(granted[0], std::make_pair(static_cast<uint16_t>(items::Bucket), static_cast<uint16_t>(1)));
        }
    }
}
