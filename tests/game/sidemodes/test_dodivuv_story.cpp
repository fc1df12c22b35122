/*
 * Checks the Dodivuv story from its table of beats to the figures, camera and ruins drawn from it.
 * A DodivuvState holds the stage, ruins, recovered flag and revision; advance moves it on when the
 * player's revision, choice and position all fit, and otherwise leaves it untouched. The other
 * functions work from that state or from a stage number, so most tests build a state directly with
 * dodivuvStoryAt, and only the route test plays the story through from the start. Confiscation and
 * return of the player's goods are tested apart, on an Inventory and an escrow list.
 */
#include "game/sidemodes/DodivuvStory.h"

#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "inventory/Inventory.h"
#include "support/Items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tevak2 {
namespace {

DodivuvState dodivuvStoryAt(int stage, uint8_t ruins = 0, bool recovered = false, uint32_t revision = 0)
{
    DodivuvState s;
    s.enabled = true;
    // The cast takes any number, which lets tests build stages past the last one, 31, and see them
    // refused.
    s.stage = static_cast<DodivuvStage>(stage);
    s.ruins = ruins;
    s.recovered = recovered;
    s.revision = revision;
    return s;
}

// Speakers of every stage, by initial: Gilt, Ledger, Brass, Wick, Pip, Thread.
const char* const kStorySpeakers[32] = {
    "GGBGP",   "PPPPLP",  "LPLPLP",   "WWPWW",  "TWTWPW", "PTWP",   "TTWTT",  "PPLPW",
    "BTBPBW",  "GTWBPWP", "WTPW",     "BTBWBP", "PTGWBP", "TWBPTW", "GGLPGP", "TBTTB",
    "LPPGW",   "WPWBP",   "GLGBGLP",  "PGPBPP", "LPLPLP", "PLPLPLB", "GPGLGBPG", "WTWPWP",
    "TWPWTP",  "TTWTP",   "PTLPW",    "PBWPTP", "WBPWBP", "BWPB",   "GWBPT",  "WTPBWP",
};

TEST(DodivuvBeats, TableKeepsEachSceneItsSpeakersAndPlaces)
{
    // The position of a letter is the speaker's index: G is 0 and T is 5. The same order holds for
    // names() and for the figures of an undamaged town.
    const std::string initials = "GLBWPT";
    size_t total = 0;
    for (int k = 0; k < 32; ++k) {
        const DodivuvBeat& b = Dodivuv::beat(k);
        std::string speakers;
        for (const DodivuvLine& l : b.lines) {
            // This has to stop the test, since the next line uses the speaker as an index into six
            // letters.
            ASSERT_LT(l.speaker, 6);
            speakers += initials[l.speaker];
            EXPECT_GT(std::strlen(l.text), 8u) << k;
        }
        EXPECT_EQ(speakers, kStorySpeakers[k]) << "stage " << k;
        total += b.lines.size();
        // The town is built around the same objectives the story sends the player to.
        const Dodivuv::TargetColumn column = Dodivuv::targetColumn(k);
        // The column gives only x and z; 83 is the height at which every objective stands.
        EXPECT_EQ(b.target, glm::vec3(column.x, 83.0f, column.z)) << k;
        EXPECT_GT(std::strlen(b.title), 0u);
    }
    // The sum of the lengths of the strings in kStorySpeakers; adding or cutting a line means
    // changing both.
    EXPECT_EQ(total, 181u);
    // Comparing addresses shows that a stage outside the table gets the first beat itself, so
    // callers can hold the reference without checking the stage.
    EXPECT_EQ(&Dodivuv::beat(40), &Dodivuv::beat(0));
    EXPECT_STREQ(Dodivuv::beat(0).title, "WELCOME TO DODIVUV");
    EXPECT_STREQ(Dodivuv::names()[0], "MAYOR GILT");
    EXPECT_STREQ(Dodivuv::names()[5], "THREAD");
}

TEST(DodivuvBeats, StagePredicatesOverEveryValue)
{
    // All values of one byte are tried, also those past stage 31. There robbed still says true, so
    // these predicates do not tell whether a stage exists; valid does that.
    for (int stage = 0; stage < 256; ++stage) {
        const bool isEnding = stage == 9 || stage == 13 || stage == 18 || stage == 31;
        EXPECT_EQ(Dodivuv::ending(stage), isEnding) << stage;
        const bool before = stage <= 2 || (stage >= 19 && stage <= 22);
        EXPECT_EQ(Dodivuv::robbed(stage), !before) << stage;
        EXPECT_EQ(Dodivuv::choices(stage), stage == 4 ? 3 : stage == 28 ? 2 : 0) << stage;
    }
    // 32 is the first stage past the table, and 16 the first ruins value that needs more than four
    // bits.
    DodivuvState s = dodivuvStoryAt(32);
    EXPECT_FALSE(Dodivuv::valid(s));
    s = dodivuvStoryAt(0, 16);
    EXPECT_FALSE(Dodivuv::valid(s));
}

// Walks a route from Welcome, always at the current objective.
DodivuvState dodivuvWalkRoute(int first, int second, int& steps)
{
    DodivuvState s = dodivuvStoryAt(0);
    steps = 0;
    // The cap of 40 ends the test should a changed branch send the story round in a circle; the
    // longest route takes 17 steps.
    while (!Dodivuv::ending(s.stage) && steps < 40) {
        using S = DodivuvStage;
        // Stages that offer no choice accept only 0, so a route's numbers may be passed at the two
        // forks and nowhere else.
        const int choice = s.stage == S::ChooseRoute ? first : s.stage == S::LastChance ? second : 0;
        // A refused step would repeat forever with the same arguments, so the walk stops and the
        // caller sees a stage that is no ending.
        if (!Dodivuv::advance(s, s.revision, choice, Dodivuv::beat(s.stage).target))
            break;
        ++steps;
    }
    return s;
}

TEST(DodivuvProgression, EveryRouteReachesItsEnding)
{
    struct Route {
        int first, second;
        int ending;
        uint8_t ruins;
        int steps;
        size_t actors;
    };
    // The third row reads: choice 3 at the fork, choice 1 at the last chance, ending 18, ruins 14,
    // 16 steps, 3 figures left. The fourth differs only in the last chance, and its ruins stay at
    // 6. The first two rows can pass 0 as second because they never come to the last chance, which
    // refuses 0.
    const Route routes[] = {{1, 0, 9, 0, 17, 6}, {2, 0, 13, 1, 15, 3}, {3, 1, 18, 14, 16, 3}, {3, 2, 31, 6, 17, 6}};
    for (const Route& r : routes) {
        int steps = 0;
        DodivuvState s = dodivuvWalkRoute(r.first, r.second, steps);
        EXPECT_EQ(static_cast<int>(s.stage), r.ending);
        EXPECT_EQ(s.ruins, r.ruins);
        EXPECT_TRUE(s.recovered);
        EXPECT_EQ(steps, r.steps);
        // The walk starts at revision 0 and each accepted step adds one, so the revision equals
        // the number of steps.
        EXPECT_EQ(s.revision, static_cast<uint32_t>(r.steps));
        const DodivuvState before = s;
        EXPECT_FALSE(Dodivuv::advance(s, s.revision, 0, Dodivuv::beat(s.stage).target)) << "endings are final";
        EXPECT_EQ(s, before);
        EXPECT_EQ(Dodivuv::actors(s, 1.0).size(), r.actors) << r.ending;
    }
}

TEST(DodivuvProgression, RefusalsLeaveTheStateAlone)
{
    // Every ordering comparison with NaN is false, so a reach test that only asks whether the
    // distance is too large would let such a position through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 welcome = Dodivuv::beat(0).target;
    struct Refusal {
        const char* why;
        DodivuvState state;
        uint32_t revision;
        int choice;
        glm::vec3 pos;
    };
    DodivuvState off = dodivuvStoryAt(0);
    off.enabled = false;
    // Each row breaks one condition and keeps the rest right, so a refusal has a single cause. The
    // corrupt stage 40, for example, stands at the Welcome target because beat(40) is beat(0),
    // which rules out distance as the reason.
    const Refusal cases[] = {
        {"20 blocks off", dodivuvStoryAt(0, 0, false, 5), 5, 0, welcome + glm::vec3(20, 0, 0)},
        {"6.1 blocks off", dodivuvStoryAt(0, 0, false, 5), 5, 0, welcome + glm::vec3(6.1f, 0, 0)},
        {"revision ahead", dodivuvStoryAt(0, 0, false, 5), 6, 0, welcome},
        {"revision behind", dodivuvStoryAt(0, 0, false, 5), 4, 0, welcome},
        {"choice where none", dodivuvStoryAt(0), 0, 1, welcome},
        {"not finite", dodivuvStoryAt(0), 0, 0, glm::vec3(nan, 83, 0)},
        {"disabled", off, 0, 0, welcome},
        {"corrupt stage", dodivuvStoryAt(40), 0, 0, welcome},
        {"corrupt ruins", dodivuvStoryAt(0, 16), 0, 0, welcome},
        {"route choice 0", dodivuvStoryAt(4), 0, 0, Dodivuv::beat(4).target},
        {"route choice 4", dodivuvStoryAt(4), 0, 4, Dodivuv::beat(4).target},
        {"last chance 3", dodivuvStoryAt(28, 6, true), 0, 3, Dodivuv::beat(28).target},
        {"last chance 0", dodivuvStoryAt(28, 6, true), 0, 0, Dodivuv::beat(28).target},
    };
    for (const Refusal& c : cases) {
        DodivuvState s = c.state;
        EXPECT_FALSE(Dodivuv::advance(s, c.revision, c.choice, c.pos)) << c.why;
        // A refusal must not leave half a step behind, such as a raised revision with the old
        // stage.
        EXPECT_EQ(s, c.state) << c.why;
    }
    DodivuvState s = dodivuvStoryAt(28, 6, true);
    // 5.9 blocks is accepted here and 6.1 refused above, which holds the reach between the two.
    ASSERT_TRUE(Dodivuv::advance(s, 0, 2, Dodivuv::beat(28).target + glm::vec3(0, 0, 5.9f)));
    EXPECT_EQ(s.stage, DodivuvStage::Rescue);
    EXPECT_EQ(s.ruins, 6);
    // Unsigned numbers wrap from the highest value to 0, and the step there must be accepted like
    // any other.
    DodivuvState wraps = dodivuvStoryAt(0, 0, false, 0xFFFFFFFFu);
    ASSERT_TRUE(Dodivuv::advance(wraps, 0xFFFFFFFFu, 0, welcome));
    EXPECT_EQ(wraps.revision, 0u);
}

TEST(DodivuvProgression, ScenesAndRegionEdges)
{
    const DodivuvState route = dodivuvStoryAt(4, 0, false, 12);
    // The last argument is the revision whose scene the player has already seen: 11 against a
    // state at 12 means a scene is due, while 12 means it has been shown.
    EXPECT_FALSE(Dodivuv::shouldStartScene(route, Dodivuv::spawn, 11)) << "the arrival counts only at Welcome";
    EXPECT_TRUE(Dodivuv::shouldStartScene(route, Dodivuv::beat(4).target, 11));
    // A scene starts up to and including 8 blocks away, farther than the 6.1 at which advance
    // already refuses, so it can begin before the player is close enough to go on.
    EXPECT_TRUE(Dodivuv::shouldStartScene(route, Dodivuv::beat(4).target + glm::vec3(0, 0, 8), 11));
    EXPECT_FALSE(Dodivuv::shouldStartScene(route, Dodivuv::beat(4).target + glm::vec3(0, 0, 8.1f), 11));
    EXPECT_FALSE(Dodivuv::shouldStartScene(route, Dodivuv::beat(4).target, 12));
    EXPECT_TRUE(Dodivuv::shouldStartScene(dodivuvStoryAt(0, 0, false, 12), Dodivuv::spawn, 11));

    struct Edge {
        glm::vec3 pos;
        bool inside;
    };
    // Pairs on both sides of an edge: x runs from -96 to 316 and y from 35 to 131, with the end
    // values inside.
    const Edge edges[] = {{{-96, 83, 0}, true},  {{-97, 83, 0}, false}, {{316, 83, 0}, true}, {{317, 83, 0}, false},
                          {{0, 83, 104}, true},  {{0, 83, -105}, false}, {{0, 131, 0}, true}, {{0, 132, 0}, false},
                          {{0, 35, 0}, true},    {{0, 34, 0}, false}};
    for (const Edge& e : edges)
        EXPECT_EQ(Dodivuv::visible(route, e.pos), e.inside) << e.pos.x << "," << e.pos.y << "," << e.pos.z;
    DodivuvState off;
    EXPECT_FALSE(Dodivuv::visible(off, Dodivuv::spawn));
    EXPECT_FALSE(Dodivuv::shouldStartScene(off, Dodivuv::spawn, 0xFFFFFFFFu));

    const glm::vec3 stand = Dodivuv::beat(22).target;
    // Goods are taken within 24 blocks of the target of stage 22, and only while the town counts
    // the player as robbed and nothing has been recovered.
    EXPECT_TRUE(Dodivuv::shouldConfiscate(dodivuvStoryAt(3), stand + glm::vec3(24, 0, 0)));
    EXPECT_FALSE(Dodivuv::shouldConfiscate(dodivuvStoryAt(3), stand + glm::vec3(25, 0, 0)));
    EXPECT_FALSE(Dodivuv::shouldConfiscate(dodivuvStoryAt(3), Dodivuv::exile));
    EXPECT_FALSE(Dodivuv::shouldConfiscate(dodivuvStoryAt(3, 0, true), stand));
    EXPECT_FALSE(Dodivuv::shouldConfiscate(dodivuvStoryAt(22), stand)) << "not robbed yet at the hearing";
}

TEST(DodivuvProgression, ConfiscationKeepsEveryStackWhole)
{
    ItemRegistry::init();
    Inventory inv;
    inv.clearAll();
    inv.slot(0) = test::stackOf(items::DiamondPickaxe, 1);
    ItemStack cage = test::stackOf(items::AnimalCage, 1);
    // The health and family number mark this one creature, so the check further down can tell its
    // cage from a fresh one.
    cage.caged.type = 0;
    cage.caged.health = 7.0f;
    cage.caged.familyId = 42;
    inv.slot(1) = cage;
    inv.offhand() = test::stackOf(items::JorvsPortalGun, 1);
    inv.armor(0) = test::stackOf(items::IronHelmet, 1);
    inv.slot(Inventory::STORAGE_BASE) = test::stackOf(itemOfBlock(BlockId::Stone), 25000);
    inv.booty() = test::stackOf(items::IronHelmet, 1);

    std::vector<ItemStack> escrow;
    Dodivuv::confiscate(inv, escrow);
    int stone = 0, stacks = 0;
    for (const ItemStack& st : escrow) {
        ++stacks;
        if (st.id == itemOfBlock(BlockId::Stone))
            stone += st.count;
    }
    EXPECT_EQ(stone, 25000) << "storage may hold it in several stacks; all of it goes";
    // Six stacks went in, one for each place the inventory can hold things in this test. The stone
    // may come out split, so more than six is fine.
    EXPECT_GE(stacks, 6);
    EXPECT_EQ(inv.count(items::DiamondPickaxe), 0);
    EXPECT_TRUE(inv.offhand().empty());
    EXPECT_TRUE(inv.armor(0).empty());
    EXPECT_TRUE(inv.booty().empty());
    EXPECT_EQ(inv.storageUsedSlots(), 0);
    bool cageKept = false;
    for (const ItemStack& st : escrow)
        cageKept = cageKept || (st.id == items::AnimalCage && st.caged.familyId == 42 && st.caged.health == 7.0f);
    EXPECT_TRUE(cageKept) << "the caged creature survives the store";
    const size_t taken = escrow.size();
    // A second call finds nothing to take and must not add empty stacks to the escrow.
    Dodivuv::confiscate(inv, escrow);
    EXPECT_EQ(escrow.size(), taken);

    Dodivuv::restore(inv, escrow);
    EXPECT_TRUE(escrow.empty());
    EXPECT_EQ(inv.count(itemOfBlock(BlockId::Stone)), 25000);
    EXPECT_EQ(inv.count(items::DiamondPickaxe), 1);
    // The first restore emptied the escrow, so calling it again cannot hand out a second pickaxe.
    Dodivuv::restore(inv, escrow);
    EXPECT_EQ(inv.count(items::DiamondPickaxe), 1);
}

TEST(DodivuvFolk, FiguresGatherAroundTheScene)
{
    EXPECT_TRUE(Dodivuv::actors(DodivuvState{}, 1.0).empty());
    const std::vector<Entity> welcome = Dodivuv::actors(dodivuvStoryAt(0), 2.0);
    ASSERT_EQ(welcome.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(static_cast<int>(welcome[k].type), 136 + k);
        EXPECT_EQ(welcome[k].netId, 0x0B710000u + k);
        EXPECT_FLOAT_EQ(welcome[k].health, 100.0f);
        EXPECT_EQ(welcome[k].size, glm::vec3(1.25f, 2.2f, 1.0f));
        // Each figure sways up to 6 degrees around 90, and adding k shifts its phase so that they
        // do not turn together. At time 2 the first one stands at 90 + 6 sin(0.8), about 94.3.
        EXPECT_NEAR(welcome[k].yaw, 90.0f + 6.0f * std::sin(0.8f + k), 1e-4f);
    }
    EXPECT_EQ(welcome[0].pos, glm::vec3(-3, 83, -2)) << "Gilt speaks at the fountain";
    EXPECT_EQ(welcome[1].pos, glm::vec3(24, 83, -20)) << "Ledger stays home";
    EXPECT_EQ(Dodivuv::actors(dodivuvStoryAt(20), 0)[4].pos, glm::vec3(30, 83, 24)) << "the parcel scene stands 5 south";
    EXPECT_EQ(Dodivuv::actors(dodivuvStoryAt(21), 0)[1].pos, glm::vec3(27, 83, -31)) << "records scenes gather inside";
    EXPECT_EQ(Dodivuv::actors(dodivuvStoryAt(23), 0)[1].pos, glm::vec3(24, 83, -20));
    // With these ruins the first figure is Wick: missing ones are left out and the rest move up,
    // so an index equals a speaker only while all six are there.
    EXPECT_EQ(Dodivuv::actors(dodivuvStoryAt(13, 1), 0)[0].type, EntityType::Wick);
}

void expectNearStory(const glm::vec3& got, const glm::vec3& want, const char* why)
{
    // The length of the difference bounds the error over all three axes at once.
    EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-3f) << why << ": " << got.x << "," << got.y << "," << got.z;
}

TEST(DodivuvFolk, CameraFramesTheSpeaker)
{
    const DodivuvState welcome = dodivuvStoryAt(0);
    expectNearStory(Dodivuv::cameraTarget(welcome, -5), glm::vec3(-3, 84.2f, -2), "clamped to the first line");
    expectNearStory(Dodivuv::cameraTarget(welcome, 99), glm::vec3(2, 84.2f, 1), "clamped to Pip's last line");
    expectNearStory(Dodivuv::cameraTarget(welcome, 2), glm::vec3(5, 84.2f, 1), "Brass");
    const DodivuvState siege = dodivuvStoryAt(13, 1);
    expectNearStory(Dodivuv::cameraTarget(siege, 2), Dodivuv::beat(13).target + glm::vec3(0, 1.2f, 0),
                    "Brass is gone with the palace quarter");
    expectNearStory(Dodivuv::cameraEye(welcome, 0, 0.0f) - Dodivuv::cameraTarget(welcome, 0), glm::vec3(0, 1.0f, 6.3f),
                    "outdoors the camera stands back");
    const DodivuvState indoor = dodivuvStoryAt(24);
    // Taking the target away leaves just the camera's offset. Time 0 above gives no sway; this
    // time, 5 pi, gives the full 0.3 to the side.
    expectNearStory(Dodivuv::cameraEye(indoor, 0, 15.7079632f) - Dodivuv::cameraTarget(indoor, 0),
                    glm::vec3(0.3f, 0.6f, 3.6f), "indoors it stands close, swayed fully aside");
}

TEST(DodivuvRuins, SettlementsListOnlyWhatStandsAboveTheFirstRow)
{
    for (int settlement = 0; settlement < 4; ++settlement) {
        const std::vector<glm::ivec3> cells = Dodivuv::ruinCells(settlement);
        EXPECT_GT(cells.size(), 100u) << settlement;
        // Figures and objectives stand at y 83, so the lowest ruin cell listed lies one block
        // higher.
        for (const glm::ivec3& c : cells)
            ASSERT_GE(c.y, 84) << settlement;
    }
    EXPECT_TRUE(Dodivuv::ruinCells(4).empty()) << "the town itself is never ruined";
    // Equality of vectors covers the order too: the same settlement must list the same cells in
    // the same sequence on each call.
    EXPECT_EQ(Dodivuv::ruinCells(1), Dodivuv::ruinCells(1));
}

} // namespace
} // namespace tevak2
