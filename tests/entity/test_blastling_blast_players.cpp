// A blastling going off in a joined game hurts every player standing in its
// blast, whichever of them it went for: the host's own player through the
// host's hook, each guest through its own game, and nobody who is out of
// reach or in a mode mobs leave alone.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

struct Guest {
    uint8_t id;
    glm::vec3 pos;
    GameMode mode;
    float health = 20.0f;
};

struct BlastRow {
    const char* what;
    glm::vec3 host;
    GameMode hostMode;
    std::vector<Guest> guests;
    bool hostHurt;
    std::vector<uint8_t> guestsHurt;
};

struct Harm {
    int hits = 0;
    float amount = 0.0f;
};

// What the blast of a blastling at (0.5, 65, 0.5), its fuse all but out, did
// to each player: the host under 0, each guest under its id. Empty when it did
// not go off.
std::map<int, Harm> blastOf(const BlastRow& row)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-12, 60, -12}, {12, 64, 12}, BlockId::Stone);
    testsupport::markGenerated(world);
    EntityManager m(world, 11, DimId::Overworld);
    Player player;
    player.pos = row.host;
    player.mode = row.hostMode;
    player.syncCamera();
    Inventory inventory;
    std::map<int, Harm> harm;
    const auto take = [&harm](int who, float damage) {
        harm[who].hits += 1;
        harm[who].amount += damage;
    };
    m.onPlayerHurt = [&](float damage, const glm::vec3&) { take(0, damage); };
    m.onRemotePlayerHit = [&](uint8_t id, float damage, const glm::vec3&, uint8_t) { take(id, damage); };
    std::vector<EntityManager::ActivityAnchor> anchors;
    for (const Guest& g : row.guests) {
        EntityManager::ActivityAnchor a;
        a.pos = g.pos;
        a.playerId = g.id;
        a.gameMode = static_cast<uint32_t>(g.mode);
        a.health = g.health;
        anchors.push_back(a);
    }
    Entity& blastling = m.spawn(EntityType::Blastling, {0.5f, 65.0f, 0.5f});
    blastling.fuse = 0.01f;
    const uint32_t id = blastling.netId;
    const bool targetable = row.hostMode == GameMode::Survival;
    m.update(player, inventory, 0.05f, 1.0, true, targetable, false, anchors, 0.8f);
    if (m.entityByNetId(id) != nullptr)
        return {};
    return harm;
}

// Who was hurt, and how often when more than once.
std::string hurtBy(const BlastRow& row)
{
    const std::map<int, Harm> harm = blastOf(row);
    if (harm.empty())
        return "no blast";
    std::string out;
    for (const auto& [who, h] : harm) {
        if (h.amount <= 0.0f)
            continue;
        out += (out.empty() ? "" : ", ") + (who == 0 ? std::string("host") : "guest " + std::to_string(who));
        if (h.hits != 1)
            out += " x" + std::to_string(h.hits);
    }
    return out.empty() ? "nobody" : out;
}

std::string expected(const BlastRow& row)
{
    std::string out = row.hostHurt ? "host" : "";
    for (uint8_t guest : row.guestsHurt)
        out += (out.empty() ? "" : ", ") + std::string("guest ") + std::to_string(guest);
    return out.empty() ? "nobody" : out;
}

TEST(BlastlingBlast, HurtsEveryPlayerStandingInItWhoeverItWentFor)
{
    const glm::vec3 beside{2.5f, 65.0f, 0.5f};   // two blocks off: the one it goes for
    const glm::vec3 near{0.5f, 65.0f, 3.5f};     // three blocks off
    const glm::vec3 farOff{8.5f, 65.0f, 0.5f};   // beyond the blast's five blocks
    const BlastRow rows[] = {
        {"it goes for the host; a guest beside is hurt too", beside, GameMode::Survival,
         {{3, near, GameMode::Survival}}, true, {3}},
        {"it goes for a guest; the host beside is hurt too", near, GameMode::Survival,
         {{3, beside, GameMode::Survival}}, true, {3}},
        {"it goes for a guest; another guest beside is hurt too", farOff, GameMode::Survival,
         {{1, near, GameMode::Survival}, {3, beside, GameMode::Survival}}, false, {1, 3}},
        {"a guest out of reach, in Creative or lying dead is spared", beside, GameMode::Survival,
         {{3, farOff, GameMode::Survival}, {4, near, GameMode::Creative}, {5, {0.5f, 65.0f, -2.5f}, GameMode::Survival, 0.0f}},
         true, {}},
        {"a host in Creative is spared while the guest it went for is hurt", near, GameMode::Creative,
         {{3, beside, GameMode::Survival}}, false, {3}},
    };
    for (const BlastRow& row : rows)
        EXPECT_EQ(hurtBy(row), expected(row)) << row.what;
    // A guest three blocks off takes what the host would take there.
    const float hostThere = blastOf(rows[1]).at(0).amount;
    const float guestThere = blastOf(rows[2]).at(1).amount;
    EXPECT_GT(hostThere, 1.0f);
    EXPECT_NEAR(guestThere, hostThere, 0.01f);
    // A half-sized body beside the one it went for is measured at its own
    // middle, lower and so a little further from the blast's.
    const float fullBeside = blastOf(rows[0]).at(3).amount;
    for (GameMode half : {GameMode::DaloQuorrin, GameMode::SolQuorrin}) {
        const BlastRow row{"a half-sized guest beside", beside, GameMode::Survival, {{3, near, half}}, true, {3}};
        const std::map<int, Harm> harm = blastOf(row);
        ASSERT_EQ(harm.count(3), 1u) << static_cast<int>(half);
        EXPECT_LT(harm.at(3).amount, fullBeside - 0.05f) << static_cast<int>(half);
        EXPECT_GT(harm.at(3).amount, fullBeside - 1.0f) << static_cast<int>(half);
    }
}

} // namespace
} // namespace tevak2
