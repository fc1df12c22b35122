// Whom the story town robs, as the host decides it from where it holds each
// guest and the stage its story passes into.

#include "game/sidemodes/DodivuvStory.h"
#include "net/PlayerState.h"
#include "server/GuestRobbery.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace tevak2;

namespace {

constexpr glm::vec3 kStand{14.0f, 83.0f, -5.0f};

net::PlayerState guestAt(uint8_t id, glm::vec3 pos, DimId dim = DimId::Overworld)
{
    net::PlayerState p;
    p.playerId = id;
    p.dimension = static_cast<uint8_t>(dim);
    p.pos = pos;
    return p;
}

DodivuvState storyAt(DodivuvStage stage, bool recovered = false)
{
    DodivuvState s;
    s.enabled = true;
    s.stage = static_cast<uint8_t>(stage);
    s.recovered = recovered;
    return s;
}

} // namespace

TEST(GuestRobbery, TheTownRobsOnlyGuestsAtTheStandWhenTheStageTurnsToARobbedOne)
{
    struct Case {
        const char* what;
        bool lookedBefore;
        DodivuvStage from, to;
        bool recovered;
        net::PlayerState guest;
        bool robbed;
    };
    const Case cases[] = {
        {"at the stand as the hearing ends", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand), true},
        {"within reach of the stand", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand + glm::vec3(0.0f, 0.0f, 23.5f)), true},
        {"25 blocks east of the stand", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand + glm::vec3(25.0f, 0.0f, 0.0f)), false},
        {"at the stand's place in another world", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand, DimId::Inferno), false},
        {"joined after the robbery, the story moving on", true, DodivuvStage::OutsideGate, DodivuvStage::RefugeWork,
         false, guestAt(3, kStand), false},
        {"the host's first look finds the stage robbed", false, DodivuvStage::Welcome, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand), false},
        {"a stage that robs nobody", true, DodivuvStage::BackRoom, DodivuvStage::Hearing, false, guestAt(3, kStand),
         false},
        {"recovered already", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, true, guestAt(3, kStand), false},
        {"a position that is no number", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, glm::vec3(std::numeric_limits<float>::quiet_NaN(), 83.0f, -5.0f)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoryWatch watch;
        if (c.lookedBefore) {
            EXPECT_TRUE(guestsRobbedNow(watch, storyAt(c.from), {c.guest}).empty());
        }
        const std::vector<uint8_t> robbed = guestsRobbedNow(watch, storyAt(c.to, c.recovered), {c.guest});
        EXPECT_EQ(robbed, c.robbed ? std::vector<uint8_t>{c.guest.playerId} : std::vector<uint8_t>{});
        // The robbery is the turn of the stage: the next pass at it robs nobody.
        EXPECT_TRUE(guestsRobbedNow(watch, storyAt(c.to, c.recovered), {c.guest}).empty());
    }
}

TEST(GuestRobbery, TheRobberyTakesEveryGuestInReachAndNoOtherAtOnce)
{
    StoryWatch watch;
    const std::vector<net::PlayerState> guests = {guestAt(1, kStand), guestAt(2, Dodivuv::exile),
                                                  guestAt(5, kStand + glm::vec3(-10.0f, 0.0f, 10.0f)),
                                                  guestAt(6, kStand, DimId::Zodazed)};
    EXPECT_TRUE(guestsRobbedNow(watch, storyAt(DodivuvStage::Hearing), guests).empty());
    EXPECT_EQ(guestsRobbedNow(watch, storyAt(DodivuvStage::OutsideGate), guests), (std::vector<uint8_t>{1, 5}));
}
