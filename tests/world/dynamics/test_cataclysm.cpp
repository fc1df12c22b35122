#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/CataclysmSystem.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

using namespace tevak2;

TEST(CataclysmModel, TheRevavAriDefinition)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    EXPECT_EQ(d.tornadoCount, 1);
    EXPECT_EQ(d.minTornadoCategory, 0);
    EXPECT_LE(d.maxTornadoCategory, 1);
    EXPECT_LE(d.hurricaneRadius, 220.0f);
    EXPECT_LE(d.hurricaneInflowAccel, 8.0f);
    EXPECT_LE(d.hurricaneTerrainRate, 0.5f);
    EXPECT_LE(d.hurricaneTangentialAccel, 20.0f);
    EXPECT_LE(d.hurricaneLiftAccel, 3.0f);
    EXPECT_GT(d.tsunamiPushAccel, 70.0f);
    EXPECT_GT(d.tsunamiLiftAccel, 30.0f);
    EXPECT_GE(d.tsunamiHeight, 10.0f);
    EXPECT_GE(d.tsunamiTerrainColumnsPerSecond, 16.0f);
    EXPECT_GE(d.earthquakeMagnitude, 8.0f);
}

TEST(CataclysmModel, StatesToForces)
{
    HurricaneState h;
    h.radius = 177.0f;
    const CataclysmForce f = CataclysmSystem::forceForHurricane(h);
    EXPECT_EQ(f.radius, 177.0f);
    EXPECT_EQ(f.intensity, 0.0f) << "an inactive hurricane pushes nothing";
    EXPECT_EQ(CataclysmSystem::forceForTsunami(TsunamiState{}).intensity, 0.0f);
    EXPECT_EQ(CataclysmSystem::forceForEarthquake(EarthquakeState{}).intensity, 0.0f);
    EXPECT_FALSE(sampleCataclysmForce(f, glm::vec3(50.0f, 0.0f, 0.0f), 1.0f).affected);
}

TEST(CataclysmModel, Fields)
{
    HurricaneState h;
    h.active = true;
    h.radius = 210.0f;
    h.intensity = 0.3f;
    const CataclysmSample hs = sampleCataclysmForce(CataclysmSystem::forceForHurricane(h), {80.0f, 64.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(hs.affected);
    EXPECT_LT(glm::length(hs.acceleration), 10.0f);
    EXPECT_GT(hs.acceleration.y, 0.0f);
    EXPECT_FALSE(sampleCataclysmForce(CataclysmSystem::forceForHurricane(h), {300.0f, 64.0f, 0.0f}, 1.0f).affected);
    EXPECT_FALSE(sampleCataclysmForce(CataclysmSystem::forceForHurricane(h), {80.0f, 64.0f, 0.0f}, 0.0f).affected);

    TsunamiState t;
    t.active = true;
    t.intensity = 1.0f;
    t.direction = {1.0f, 0.0f, 0.0f};
    const CataclysmForce tf = CataclysmSystem::forceForTsunami(t);
    const CataclysmSample ahead = sampleCataclysmForce(tf, {1.0f, 64.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(ahead.affected);
    EXPECT_GT(ahead.acceleration.x, 60.0f);
    EXPECT_GT(ahead.acceleration.y, 30.0f);
    EXPECT_LT(sampleCataclysmForce(tf, {-1.0f, 64.0f, 0.0f}, 1.0f).acceleration.x, -10.0f) << "the backwash";
    EXPECT_FALSE(sampleCataclysmForce(tf, {20.0f, 64.0f, 0.0f}, 1.0f).affected) << "beyond the band";

    EarthquakeState q;
    q.active = true;
    q.intensity = 1.0f;
    q.seed = 77u;
    q.ageSeconds = 0.3f;
    const CataclysmSample qs = sampleCataclysmForce(CataclysmSystem::forceForEarthquake(q), {3.0f, 64.0f, 2.0f}, 1.0f);
    EXPECT_TRUE(qs.affected);
    EXPECT_GT(glm::length(qs.acceleration), 10.0f);

    CataclysmForce broken = tf;
    broken.intensity = NAN;
    EXPECT_FALSE(sampleCataclysmForce(broken, {1.0f, 64.0f, 0.0f}, 1.0f).affected);
}

TEST(CataclysmModel, PulsesAndShake)
{
    float clock = 0.0f;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CataclysmSystem::damagePulses(1.0f, 0.34f, 0.75f, 0.1f, true, clock), 0);
    EXPECT_EQ(CataclysmSystem::damagePulses(1.0f, 0.34f, 0.75f, 0.1f, true, clock), 1);
    EXPECT_NEAR(clock, 0.05f, 1e-4f);
    EXPECT_EQ(CataclysmSystem::damagePulses(0.34f, 0.34f, 0.75f, 0.1f, true, clock), 0);
    EXPECT_EQ(clock, 0.0f);
    EXPECT_EQ(CataclysmSystem::damagePulses(1.0f, 0.34f, 0.75f, 0.1f, false, clock), 0);

    TsunamiState t;
    EarthquakeState q;
    EXPECT_EQ(CataclysmSystem::cameraShakeFor(t, q), 0.0f);
    t.active = true;
    t.intensity = 1.0f;
    EXPECT_FLOAT_EQ(CataclysmSystem::cameraShakeFor(t, q), 0.22f);
    q.active = true;
    q.magnitude = 100.0f;
    q.intensity = 1.0f;
    EXPECT_EQ(CataclysmSystem::cameraShakeFor(t, q), 1.35f);
}
