/*
 * Checks the path from gateway blocks in a world to the hums a listener hears, and the hum of a
 * portal gun in the hand. The scanner reads a few chunk columns per step and publishes its sources
 * only when a sweep is complete. The soundscape takes sources, listener position and held gun in a
 * frame, and turns them into slots with a pitch and a gain for the gun. Both carry state from one
 * call to the next, so the order and number of steps and updates decide what the tests see.
 */
#include "audio/AudioManager.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "session/world/PortalSoundscape.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

// Readies 7 by 7 chunks around the origin, one ring more than the 5 by 5 a sweep covers from
// there.
void soundscapeReadyChunks(World& w)
{
    for (int cz = -3; cz <= 3; ++cz)
        for (int cx = -3; cx <= 3; ++cx)
            w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
}

TEST(PortalSoundscapeScan, OneSourcePerStructureAfterAFullSweep)
{
    BlockRegistry::init();
    World w;
    soundscapeReadyChunks(w);
    for (int x = 0; x < 2; ++x)
        for (int y = 64; y < 67; ++y)
            w.setBlock(x, y, 0, BlockId::InfernoPortal);
    w.setBlock(20, 64, 20, BlockId::SecondPortal);
    w.setBlock(21, 64, 20, BlockId::SecondPortal);
    BlockPortalScanner scanner;
    // A sweep of 25 columns at five a step needs five steps. The gateway in chunk (0, 0) is the
    // 13th column, met in the third step, yet it must stay unpublished through the fourth.
    for (int frame = 0; frame < 4; ++frame) {
        scanner.step(w, {0.5f, 64.0f, 0.5f}, 5);
        EXPECT_TRUE(scanner.sources().empty()) << "nothing is published before the sweep ends";
    }
    scanner.step(w, {0.5f, 64.0f, 0.5f}, 5);
    ASSERT_EQ(scanner.sources().size(), 2u);
    const PortalHumSource& inferno = scanner.sources()[0].hum == PortalHum::Inferno ? scanner.sources()[0]
                                                                                    : scanner.sources()[1];
    EXPECT_EQ(inferno.hum, PortalHum::Inferno);
    // The six cells span x 0 to 1 and y 64 to 66, so their mean (0.5, 65, 0) plus half a block
    // gives (1, 65.5, 0.5).
    EXPECT_LT(glm::length(inferno.pos - glm::vec3(1.0f, 65.5f, 0.5f)), 1e-4f);
    EXPECT_FLOAT_EQ(inferno.loudness, 1.0f);

    World elsewhere;
    // One step covers only a fifth of the new sweep, so the old sources must go when the world
    // changes, not when the sweep ends.
    scanner.step(elsewhere, {0.5f, 64.0f, 0.5f}, 5);
    EXPECT_TRUE(scanner.sources().empty()) << "another world silences the old gateways at once";
}

TEST(PortalSoundscapeScan, HumAndGunTables)
{
    EXPECT_EQ(portalHumOfBlock(BlockId::JadeDimensionalGate), PortalHum::Jade);
    // COUNT doubles as the answer for a block that has no hum, and the sound lookup still gives a
    // real sound for it.
    EXPECT_EQ(portalHumOfBlock(BlockId::Stone), PortalHum::COUNT);
    EXPECT_EQ(portalHumSound(PortalHum::COUNT), SoundId::PortalHumCrucible);
    EXPECT_EQ(portalHumSound(PortalHum::Zodazed), SoundId::PortalHumZodazed);
    EXPECT_EQ(heldGunOf(items::JorvsPortalGun), HeldGun::Jorv);
    EXPECT_EQ(heldGunOf(items::Stick), HeldGun::None);
}

// A gun already in hand when the soundscape starts (a world joined, the
// soundscape reset) hums at its resting level; only a change of hands plays
// the equip sound and kicks the hum.
TEST(PortalSoundscapeGun, OnlyAChangeOfHandsKicksTheHumNotTheGunHeldAtTheStart)
{
    AudioManager audio;
    const auto frame = [](HeldGun held) {
        PortalSoundscape::Frame f;
        f.dt = 0.05f;
        f.onGround = true;
        f.held = held;
        return f;
    };
    for (const HeldGun gun : {HeldGun::Crucible, HeldGun::Jorv, HeldGun::RevavAri}) {
        SCOPED_TRACE(static_cast<int>(gun));
        const HeldGun other = gun == HeldGun::Jorv ? HeldGun::Crucible : HeldGun::Jorv;
        PortalSoundscape scape;
        scape.update(audio, frame(gun));
        const float resting = scape.gunGain();
        // A resting gain of zero would empty the later checks of meaning, as their bounds are
        // multiples of it.
        EXPECT_GT(resting, 0.0f);
        // 200 updates of 0.05 s are ten seconds, time for a kick to fade. Had the first frame
        // carried one, the gain would now lie below the value taken then.
        for (int i = 0; i < 200; ++i)
            scape.update(audio, frame(gun));
        EXPECT_NEAR(scape.gunGain(), resting, resting * 1e-4f) << "the first frame carried no kick";

        scape.update(audio, frame(HeldGun::None));
        EXPECT_EQ(scape.gunGain(), 0.0f);
        scape.update(audio, frame(gun));
        EXPECT_GT(scape.gunGain(), resting * 1.2f) << "taking the gun up again kicks its hum";
        // The other gun is held long enough for its own kick to die down, so the raised gain that
        // follows belongs to the swap back.
        for (int i = 0; i < 200; ++i)
            scape.update(audio, frame(other));
        scape.update(audio, frame(gun));
        EXPECT_GT(scape.gunGain(), resting * 1.2f) << "a swap from another gun kicks it too";

        // Reset must also forget which gun was held, or the next frame would not count as a start.
        scape.reset();
        EXPECT_EQ(scape.gunGain(), 0.0f);
        scape.update(audio, frame(gun));
        EXPECT_NEAR(scape.gunGain(), resting, resting * 1e-4f) << "after a reset the gun in hand starts at rest";
    }
}

} // namespace
} // namespace tevak2

// A hum rises in pitch while the listener closes on it and falls while the
// listener draws away, by the speed of sound: 343 / (343 + closing speed).
TEST(PortalSoundscapeDoppler, PitchFollowsTheClosingSpeed)
{
    struct Walk {
        float speed; // blocks per second along +x, toward the source at x 20
        float low, high;
    };
    // At 5 blocks per second the ratio is 343 / 338, about 1.015, when closing in and 343 / 348,
    // about 0.986, when drawing away; each window brackets its value and excludes 1.
    const Walk walks[] = {
        {5.0f, 1.010f, 1.020f},
        {-5.0f, 0.980f, 0.990f},
        {0.0f, 0.999f, 1.001f},
    };
    for (const Walk& w : walks) {
        auto audio = std::make_unique<AudioManager>();
        PortalSoundscape scape;
        PortalSoundscape::Frame fr;
        fr.dt = 1.0f / 60.0f;
        fr.onGround = true;
        fr.sources = {{PortalHum::Inferno, {20.0f, 70.0f, 0.0f}, 1.0f}};
        fr.eye = {10.0f, 70.0f, 0.0f};
        // 90 frames at 1/60 s last 1.5 s, so the faster walks cover 7.5 blocks. The approach ends
        // at x 17.5, short of the source at 20, and the closing speed never changes sign.
        for (int i = 0; i < 90; ++i) {
            fr.eye.x += w.speed * fr.dt;
            scape.update(*audio, fr);
        }
        const PortalSoundscape::Slot& slot = scape.slots()[0];
        EXPECT_TRUE(slot.used) << w.speed;
        EXPECT_GT(slot.doppler, w.low) << w.speed;
        EXPECT_LT(slot.doppler, w.high) << w.speed;
    }
}
