/*
 * Checks that the generated gel sounds are long and loud enough, then drops a player without any
 * input onto a pad of repulsion gel and counts the impacts reported by the controller. The two
 * halves share no state.
 */
#include "audio/SoundBank.h"
#include "world/SoundId.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "selftest/GeneratedSoundBank.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace tevak2 {

namespace {

// Returns the largest magnitude, 0 for an empty sound. Working in int matters because -32768 has
// no positive counterpart in 16 bits.
int gelAudioPeak(const Sound& snd)
{
    int peak = 0;
    for (const int16_t v : snd.pcm)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

} // namespace

void testGelAudio()
{
    selftest::describe("gel audio: squelch, peel, steps, slide, bounce");
    const std::unique_ptr<SoundBank> bankOwner = makeGeneratedSoundBank();
    const SoundBank& bank = *bankOwner;
    for (const SoundId id : {SoundId::GelSquish, SoundId::GelPeel, SoundId::GelBounce, SoundId::GelSlide}) {
        const Sound& snd = bank.get(id);
        CHECK(snd.pcm.size() > 2000 && gelAudioPeak(snd) > 3000);
    }

    BlockRegistry::init();
    World pad;
    // A 7 by 7 stone floor with a coat of gel in the layer above it, the layer the player's feet
    // start in.
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x) {
            pad.setBlock(x, 63, z, BlockId::Stone);
            pad.setBlockWithState(x, 64, z, BlockId::GelRepulsion, 0);
        }
    // The pad straddles x = 0 and z = 0, so it lies in four chunks, and each one needs its state
    // set.
    for (int cz = -1; cz <= 0; ++cz)
        for (int cx = -1; cx <= 0; ++cx)
            if (const std::shared_ptr<Chunk> c = pad.getChunk({cx, cz}))
                c->setState(Chunk::State::Generated);

    Player player;
    player.pos = {0.5f, 64.0f, 0.5f};
    player.onGround = true;
    player.camera.pos = {0.5f, 65.62f, 0.5f};
    Inventory inventory;
    const Settings settings;
    Input input;
    uint32_t bounces = 0;
    float fastest = 0.0f;
    PlayerController controller(player);
    controller.world = &pad;
    controller.inventory = &inventory;
    controller.settings = &settings;
    // NaN never raises the peak: the comparison is false.
    const std::function<void(float)> countImpact = [&bounces, &fastest](float v) {
        ++bounces;
        if (v > fastest)
            fastest = v;
    };
    // The hook is installed before the first update so that the first bounce is counted.
    controller.onImpact = countImpact;
    // Three seconds at 60 frames per second. Two or more impacts show that the pad throws the
    // player up again by itself.
    for (int j = 1; j <= 180; ++j) {
        const double now = j / 60.0;
        input.beginFrame(now);
        controller.update(input, 1.0 / 60.0, true, now, 0.12f);
    }
    CHECK(bounces >= 2 && fastest >= kRepulsionMinBounce - 0.01f);
}

} // namespace tevak2
