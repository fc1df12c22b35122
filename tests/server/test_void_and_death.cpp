// The player's void and death rules: The Second folds its void over, elsewhere
// a survival-like player below -64 dies; a death in the chambers outside the Sol
// modes and a joined game goes back to the checkpoint, any other is settled.

#include "server/DimensionTable.h"
#include "server/VoidAndDeath.h"
#include "server/WorldSession.h"
#include "player/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

std::vector<std::string> saidLines(const WorldEvents& events)
{
    std::vector<std::string> lines;
    for (const WorldEvent& e : events.pending)
        if (e.kind == WorldEventKind::Chat)
            lines.push_back(e.text);
    return lines;
}

TEST(VoidAndDeath, TheRulesByDimensionModeAndHeight)
{
    struct Case {
        const char* name;
        DimId dim;
        GameMode mode;
        float y, health;
        bool joined;
        VoidDeath rule;
        bool fellOut;
        const char* linePrefix; // nullptr: no line
    };
    const Case cases[] = {
        {"the second folds over", DimId::Second, GameMode::Survival, -31.0f, 20.0f, false, VoidDeath::Alive, false,
         "[THE SECOND]"},
        {"the second above its fold", DimId::Second, GameMode::Survival, -29.0f, 20.0f, false, VoidDeath::Alive,
         false, nullptr},
        {"the void takes a survivor", DimId::Overworld, GameMode::Survival, -65.0f, 20.0f, false, VoidDeath::Died,
         true, "[VOID]"},
        {"the void spares creative", DimId::Overworld, GameMode::Creative, -65.0f, 20.0f, false, VoidDeath::Alive,
         false, nullptr},
        {"above the void", DimId::Overworld, GameMode::Survival, -63.0f, 20.0f, false, VoidDeath::Alive, false,
         nullptr},
        {"a plain death", DimId::Overworld, GameMode::Survival, 70.0f, 0.0f, false, VoidDeath::Died, false, nullptr},
        {"creative never dies", DimId::Overworld, GameMode::Creative, 70.0f, 0.0f, false, VoidDeath::Alive, false,
         nullptr},
        {"the chambers' checkpoint", DimId::Crucible, GameMode::Survival, 70.0f, 0.0f, false, VoidDeath::Checkpoint,
         false, nullptr},
        {"the chambers in creative too", DimId::Crucible, GameMode::Creative, 70.0f, 0.0f, false,
         VoidDeath::Checkpoint, false, nullptr},
        {"a Sol death in the chambers", DimId::Crucible, GameMode::Sol, 70.0f, 0.0f, false, VoidDeath::Died, false,
         nullptr},
        {"a joined game's death in the chambers", DimId::Crucible, GameMode::Survival, 70.0f, 0.0f, true,
         VoidDeath::Died, false, nullptr},
    };
    for (const Case& c : cases) {
        auto w = std::make_unique<WorldSession>();
        Dimension* d = getOrCreateDimension(*w, c.dim, false);
        ASSERT_NE(d, nullptr) << c.name;
        w->activeDim = c.dim;
        w->player.mode = c.mode;
        w->player.pos = glm::vec3(0.5f, c.y, 0.5f);
        w->player.health = c.health;
        bool fellOut = !c.fellOut;
        EXPECT_EQ(playerVoidRules(*w, *d, nullptr, c.joined, fellOut), c.rule) << c.name;
        EXPECT_EQ(fellOut, c.fellOut) << c.name;
        const std::vector<std::string> said = saidLines(w->events);
        if (c.linePrefix == nullptr) {
            EXPECT_TRUE(said.empty()) << c.name;
        } else {
            ASSERT_EQ(said.size(), 1u) << c.name;
            EXPECT_EQ(said[0].rfind(c.linePrefix, 0), 0u) << c.name;
        }
        if (c.fellOut) {
            EXPECT_EQ(w->player.health, 0.0f) << c.name;
        }
    }
}

// The Second's fold moves a body alone at once; a joined body lies at the fold,
// told once, until its host puts it back in from the ceiling.
TEST(VoidAndDeath, AJoinedBodyWaitsAtTheSecondsFoldForItsHost)
{
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "alone");
        auto w = std::make_unique<WorldSession>();
        Dimension* d = getOrCreateDimension(*w, DimId::Second, false);
        ASSERT_NE(d, nullptr);
        w->activeDim = DimId::Second;
        PlayerController controller{w->player};
        Player& p = w->player;
        p.pos = glm::vec3(3.5f, -31.0f, 7.5f);
        p.vel = glm::vec3(0.0f, -40.0f, 0.0f);
        p.fallStartY = 80.0f;
        bool fellOut = false;
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(playerVoidRules(*w, *d, &controller, joined, fellOut), VoidDeath::Alive);
            if (joined)
                p.pos.y -= 0.01f; // what a frame's pull moves a held body
        }
        EXPECT_NEAR(p.pos.y, joined ? -31.03f : kSecondCeilingY, 1e-3f) << "held at the fold, or at the ceiling";
        EXPECT_EQ(p.pos.x, 3.5f);
        EXPECT_EQ(p.vel.y, 0.0f);
        EXPECT_TRUE(p.fallDamageNegated) << "the fall from the ceiling hurts no one";
        EXPECT_EQ(saidLines(w->events).size(), 1u) << "the fold is told once";
        // Put back in at the ceiling (by the host, or by the fold itself), it
        // falls through the same hole without landing: told again.
        p.fallStartY = kSecondCeilingY;
        p.pos.y = -31.0f;
        playerVoidRules(*w, *d, &controller, joined, fellOut);
        EXPECT_EQ(saidLines(w->events).size(), 2u) << "each fold is told";
    }
}

} // namespace
} // namespace tevak2
