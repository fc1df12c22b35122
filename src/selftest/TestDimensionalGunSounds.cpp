/*
 * Checks the generated gun and portal sounds and the code that decides which hums are heard.
 * Samples are tested for variety and for loops that join without a click. A scanner then searches
 * a small world for portals, and a soundscape gets hand-made sources through a Frame. The
 * soundscape keeps its slots and gain from one update to the next, so the order of its steps
 * matters.
 */
#include "selftest/GeneratedSoundBank.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "session/world/PortalSoundscape.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

void checkGunSoundTakes(const SoundBank& bank)
{
    for (int id = 75; id <= 88; ++id) {
        const auto sid = static_cast<SoundId>(id);
        CHECK(!SoundBank::isLoopBed(sid));
        CHECK(bank.variantCount(sid) >= 3);
        const std::vector<Sound>& takes = bank.variants(sid);
        // Every further take is compared with the first, so one buffer copied under several
        // variant numbers fails.
        for (size_t a = 1; a < takes.size(); ++a)
            CHECK(takes[a].pcm != takes[0].pcm);
    }
    CHECK(bank.get(SoundId::CrucibleShotBlue).pcm != bank.get(SoundId::CrucibleShotOrange).pcm);
}

void checkGunLoopBeds(const SoundBank& bank)
{
    int beds = 0;
    for (int id = 0; id < kSoundCount; ++id) {
        const auto sid = static_cast<SoundId>(id);
        if (!SoundBank::isLoopBed(sid))
            continue;
        ++beds;
        const Sound& take = bank.get(sid);
        const std::vector<int16_t>& x = take.pcm;
        const size_t n = x.size();
        CHECK(n > 132300);
        // A bed is recognised by its id through isLoopBed; the flag on the take itself stays
        // false.
        CHECK(!take.loop);
        // n - 2 is unsigned and would wrap for 0 or 1 samples, and 2 samples would leave d empty.
        if (n < 3)
            continue;
        std::vector<int32_t> d(n - 2);
        // The second difference measures how sharply the wave bends at a sample. A ramp 10, 20, 30
        // gives 0, a spike 0, 100, 0 gives 200.
        for (size_t i = 1; i + 1 < n; ++i)
            d[i - 1] = std::abs(x[i - 1] - 2 * x[i] + x[i + 1]);
        // Picks the value that about 99.5 percent of the bends do not exceed, index 995 of 1000.
        // nth_element puts it in place without sorting the rest.
        const size_t at = d.size() * 995 / 1000;
        std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(at), d.end());
        const int32_t p995 = d[at];
        // Treats the buffer as a ring, where the last sample comes right before the first. The
        // bend at both sides of the seam may not exceed what the sound itself reaches, or the loop
        // would click.
        CHECK(std::abs(x[1] - 2 * x[0] + x[n - 1]) <= p995);
        CHECK(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]) <= p995);
        double sum = 0.0;
        for (int16_t v : x)
            sum += v;
        // The mean must stay near zero, so the bed carries no constant offset.
        CHECK(std::fabs(sum / static_cast<double>(n)) < 40.0);
    }
    CHECK(beds == 11);
}

void buildPortalScanWorld(World& world)
{
    // One stone in each of 36 chunks, from -2 to 3 on both axes, so the area around the listener
    // has chunks.
    for (int x : {-24, -8, 8, 24, 40, 56})
        for (int z : {-24, -8, 8, 24, 40, 56})
            world.setBlock(x, 60, z, BlockId::Stone);
    // Two wide and three high: the blocks span x 5 to 7, y 70 to 73 and z 5 to 6, so the centre is
    // (6, 71.5, 5.5), as the scanner check expects.
    for (int x = 5; x <= 6; ++x)
        for (int y = 70; y <= 72; ++y)
            world.setBlock(x, y, 5, BlockId::InfernoPortal);
    for (int x = 30; x <= 32; ++x)
        for (int z = 8; z <= 10; ++z)
            world.setBlock(x, 66, z, BlockId::SecondPortal);
    // This portal is some 114 blocks from the listener and must not be among the two sources
    // found.
    for (int y = 70; y <= 72; ++y)
        world.setBlock(120, y, 5, BlockId::CirrusPortal);
    for (const ChunkPos& key : world.loadedKeys())
        if (auto chunk = world.getChunk(key))
            chunk->setState(Chunk::State::Stitched);
}

void checkPortalHumScanner(const World& world)
{
    BlockPortalScanner scanner{};
    for (int i = 0; i < 5; ++i)
        scanner.step(world, {5.5f, 71.0f, 8.0f}, 5);
    const std::vector<PortalHumSource>& found = scanner.sources();
    CHECK(found.size() == 2);
    bool inferno = false, second = false;
    for (const PortalHumSource& s : found) {
        if (s.hum == PortalHum::Inferno) {
            inferno = true;
            CHECK(glm::length(s.pos - glm::vec3(6.0f, 71.5f, 5.5f)) < 0.01f);
            CHECK(std::fabs(s.loudness - 1.0f) < 0.01f);
        }
        if (s.hum == PortalHum::Second && glm::length(s.pos - glm::vec3(31.5f, 66.5f, 9.5f)) < 0.01f)
            second = true;
    }
    // Both flags start false, so a portal that was not found fails here even though its checks in
    // the loop never ran.
    selftest::report(inferno && second, "inferno and second", __FILE__, __LINE__);
}

void updateWithSourceRow(PortalSoundscape& scape, AudioManager& audio, PortalSoundscape::Frame& fr,
                         const glm::vec3& listener)
{
    fr.sources = PortalSoundscape::sources(BlockPortalScanner{});
    // Six sources at x 3, 7, 11, 15, 19 and 23 compete for four slots.
    for (int i = 0; i < 6; ++i)
        fr.sources.push_back({PortalHum::Inferno, {3.0f + 4.0f * static_cast<float>(i), 70.0f, 0.0f}, 1.0f});
    fr.eye = listener;
    scape.update(audio, fr);
}

void checkPortalSoundscapeSlots()
{
    auto audio = std::make_unique<AudioManager>();
    PortalSoundscape scape;
    PortalSoundscape::Frame fr;
    fr.dt = 1.0f / 60.0f;
    fr.held = HeldGun::None;
    fr.speed = 0.0f;
    fr.onGround = true;

    // From x 0 the nearest four are 3, 7, 11 and 15, all below 16.
    updateWithSourceRow(scape, *audio, fr, {0.0f, 70.0f, 0.0f});
    float xs[4] = {};
    int used = 0;
    for (size_t k = 0; k < 4; ++k) {
        const PortalSoundscape::Slot& s = scape.slots()[k];
        CHECK(s.used && s.pos.x < 16.0f);
        used += s.used ? 1 : 0;
        xs[k] = s.pos.x;
    }
    CHECK(used == 4);

    // From 11.2 the source at 19 is 7.8 away and the one at 3 is 8.2 away. So small a gain must
    // not swap a slot, or hums would flicker between sources.
    updateWithSourceRow(scape, *audio, fr, {11.2f, 70.0f, 0.0f});
    for (size_t k = 0; k < 4; ++k)
        CHECK(scape.slots()[k].pos.x == xs[k]);

    // From x 40 the nearest four are 23, 19, 15 and 11, and two of them lie beyond 16.
    updateWithSourceRow(scape, *audio, fr, {40.0f, 70.0f, 0.0f});
    int far = 0;
    for (const PortalSoundscape::Slot& s : scape.slots())
        far += s.used && s.pos.x > 16.0f ? 1 : 0;
    CHECK(far == 2);

    fr.held = heldGunOf(items::PortalGun);
    fr.speed = 0.0f;
    // Sixty updates of 1/60 s give the gain one second to settle before it is read.
    for (int i = 0; i < 60; ++i)
        scape.update(*audio, fr);
    const float idle = scape.gunGain();
    fr.speed = 4.3f;
    for (int i = 0; i < 60; ++i)
        scape.update(*audio, fr);
    CHECK(idle > 0.0f);
    CHECK(scape.gunGain() > idle * 1.4f);
    // Putting the gun away must silence it within a single update, without a fade.
    fr.held = HeldGun::None;
    scape.update(*audio, fr);
    CHECK(scape.gunGain() == 0.0f);
}

} // namespace

void testDimensionalGunSounds()
{
    selftest::describe("dimensional gun and portal sounds");
    const std::unique_ptr<SoundBank> bankOwner = makeGeneratedSoundBank();
    const SoundBank& bank = *bankOwner;
    checkGunSoundTakes(bank);
    checkGunLoopBeds(bank);

    auto world = std::make_unique<World>();
    buildPortalScanWorld(*world);
    checkPortalHumScanner(*world);

    CHECK(portalHumOfBlock(BlockId::JadeDimensionalGate) == PortalHum::Jade);
    // COUNT stands for a block that has no hum.
    CHECK(portalHumOfBlock(BlockId::Stone) == PortalHum::COUNT);
    CHECK(heldGunOf(items::JorvsPortalGun) == HeldGun::Jorv);
    CHECK(heldGunOf(items::Stick) == HeldGun::None);

    checkPortalSoundscapeSlots();
}

} // namespace tevak2
