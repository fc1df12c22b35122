/*
 * Steps the ark boss fight by hand and checks the state it leaves: intro, phases, banners, shake
 * and timers. Each arkFightStep call gets the boss as a pointer, null when there is none, along
 * with the capture flag, the elapsed seconds and whether a click came. StoryState carries the
 * fight from one call to the next, so the order of calls within a test matters.
 */
#include "entity/Entity.h"
#include "main/StoryGlue.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// With a maximum of 100, health reads as a percentage: 40 is a fraction of 0.4.
BossSighting boss(float health, EntityType type = EntityType::Zuvovoz)
{
    BossSighting b;
    b.type = type;
    b.health = health;
    b.maxHealth = 100.0f;
    b.height = 4.0f;
    return b;
}

// A fight whose intro has already been skipped.
StoryState fightUnderWay()
{
    StoryState st;
    const BossSighting b = boss(100.0f);
    // One step does both: it starts the fight, and its click ends the intro at once.
    arkFightStep(st, &b, false, 0.016, true);
    return st;
}

} // namespace

TEST(StoryGlue, BossIsTheFirstZuvovozElseTheLastZorvek)
{
    std::vector<Entity> es(5);
    es[0].type = EntityType::Zorvek;
    es[1].type = EntityType::Cow;
    es[2].type = EntityType::Zorvek;
    es[3].type = EntityType::Zuvovoz;
    es[3].alive = false;
    es[4].type = EntityType::Zuvovoz;
    // The dead Zuvovoz at 3 is passed over. Once 4 is dead too, the search falls back to the
    // living Zorvek with the highest index, 2 and not 0.
    EXPECT_EQ(findArkBoss(es), 4);
    es[4].alive = false;
    EXPECT_EQ(findArkBoss(es), 2);
    es[0].alive = es[2].alive = false;
    EXPECT_EQ(findArkBoss(es), -1);
}

TEST(StoryGlue, PhasesAndTheirBanners)
{
    EXPECT_EQ(bossPhase(1.0f), 1);
    EXPECT_EQ(bossPhase(0.67f), 1);
    // The borders 0.66 and 0.33 belong to the phase with less health.
    EXPECT_EQ(bossPhase(0.66f), 2);
    EXPECT_EQ(bossPhase(0.34f), 2);
    EXPECT_EQ(bossPhase(0.33f), 3);
    EXPECT_STREQ(phaseBanner(EntityType::Zuvovoz, 2), "ZUVOVOZ SHUFFLES THE DECK");
    EXPECT_STREQ(phaseBanner(EntityType::Zuvovoz, 3), "ZUVOVOZ PLAYS THE LAST HAND");
    EXPECT_STREQ(phaseBanner(EntityType::Zorvek, 2), "ZORVEK CALLS THE DEEP");
    EXPECT_STREQ(phaseBanner(EntityType::Zorvek, 3), "ZORVEK IS ENRAGED");
}

TEST(StoryGlue, IntroStartsOnceAndAClickEndsIt)
{
    StoryState st;
    const BossSighting b = boss(100.0f);
    FightOutcome out = arkFightStep(st, &b, false, 1.0, false);
    EXPECT_TRUE(out.fightChanged);
    EXPECT_TRUE(out.introCamera);
    // The step that starts the intro already takes its own second off the timer.
    EXPECT_NEAR(st.introTimer, kBossIntroSeconds - 1.0, 1e-9);
    EXPECT_GE(st.shake, 1.0f);
    out = arkFightStep(st, &b, false, 0.1, true);
    EXPECT_FALSE(out.fightChanged);
    EXPECT_EQ(st.introTimer, 0.0);
    // The fight goes on: no second intro until the fight ends and starts again.
    out = arkFightStep(st, &b, false, 0.1, false);
    EXPECT_FALSE(out.introCamera);
    // A null sighting ends the fight and sets the health to -1, so the same boss at full health
    // counts as a new fight afterwards.
    out = arkFightStep(st, nullptr, false, 0.1, false);
    EXPECT_TRUE(out.fightChanged);
    EXPECT_EQ(st.bossHealth, -1.0f);
    out = arkFightStep(st, &b, false, 0.1, false);
    EXPECT_TRUE(out.introCamera);
}

TEST(StoryGlue, HealingLowersThePhaseSoTheBannerShowsAgain)
{
    StoryState st = fightUnderWay();
    BossSighting b = boss(40.0f);
    arkFightStep(st, &b, false, 0.016, false);
    EXPECT_EQ(st.lastPhase, 2);
    EXPECT_EQ(st.banner, "ZUVOVOZ SHUFFLES THE DECK");
    // Cleared by hand, so a later value above 0 shows that a step raised the banner again.
    st.bannerTimer = 0.0;
    // At 0.7 the remembered phase drops to 1 without a banner. The fall to 0.6 is then a fresh
    // rise into phase 2 and shows it for the full time.
    b.health = 70.0f;
    arkFightStep(st, &b, false, 0.016, false);
    EXPECT_EQ(st.lastPhase, 1);
    EXPECT_EQ(st.bannerTimer, 0.0);
    b.health = 60.0f;
    arkFightStep(st, &b, false, 0.016, false);
    EXPECT_EQ(st.lastPhase, 2);
    EXPECT_DOUBLE_EQ(st.bannerTimer, kBannerSeconds);
}

TEST(StoryGlue, CaptureRunShowsNoIntroNorBanner)
{
    StoryState st;
    BossSighting b = boss(100.0f);
    FightOutcome out = arkFightStep(st, &b, true, 0.016, false);
    EXPECT_FALSE(out.introCamera);
    EXPECT_EQ(st.introTimer, 0.0);
    b.health = 10.0f;
    arkFightStep(st, &b, true, 0.016, false);
    EXPECT_EQ(st.bannerTimer, 0.0);
    EXPECT_EQ(st.shake, 0.0f);
    // The phase is still tracked in a capture, here straight from 1 to 3; just its effects are
    // left out.
    EXPECT_EQ(st.lastPhase, 3);
}

TEST(StoryGlue, IntroCameraOrbitsOutAndUpCappedInHeight)
{
    glm::vec3 eye, target;
    // The timer counts down, so the full duration is the start of the orbit and 0 its end. The
    // distance grows from 10 to 27 while the eye rises from 58.5 to 64.5. Measuring in the x-z
    // plane leaves the orbit angle open.
    introCamera({0.0f, 60.0f, 0.0f}, 4.0f, kBossIntroSeconds, eye, target);
    EXPECT_NEAR(glm::length(glm::vec2(eye.x, eye.z)), 10.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 58.5f, 1e-4f);
    EXPECT_NEAR(target.y, 62.2f, 1e-4f);
    introCamera({0.0f, 60.0f, 0.0f}, 4.0f, 0.0, eye, target);
    EXPECT_NEAR(glm::length(glm::vec2(eye.x, eye.z)), 27.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 64.5f, 1e-4f);
}

TEST(StoryGlue, TimersFallToZeroAndDebugModeCycles)
{
    StoryState st;
    st.bannerTimer = 0.5;
    st.defeatTimer = 5.0;
    // Half a second minus one stops at 0 and does not go negative.
    storyTimers(st, 1.0);
    EXPECT_EQ(st.bannerTimer, 0.0);
    EXPECT_DOUBLE_EQ(st.defeatTimer, 4.0);
    EXPECT_EQ(nextDebugMode(0), 1);
    EXPECT_EQ(nextDebugMode(1), 2);
    EXPECT_EQ(nextDebugMode(2), 0);
}
