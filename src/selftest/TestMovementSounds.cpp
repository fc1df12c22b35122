/*
 * Checks a generated sound bank by looking at its raw samples rather than by playing it. One bank
 * is built at the start and shared as a const reference by the checks that follow: loudness and
 * length, alternates that differ, material lookups, random picks among takes, and the pitch of the
 * moo. The override check builds a second bank, because loading files changes the bank it is
 * called on, and compares that one with the shared bank.
 */
#include "selftest/GeneratedSoundBank.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "audio/SoundBank.h"
#include "audio/WavFile.h"
#include "block/BlockRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// The count is clamped to the vector, so asking for more samples than exist measures what is
// there, and an empty sound gives 0. Widening to int first lets -32768 count as 32768.
int movementPeak(const std::vector<int16_t>& pcm, size_t count)
{
    int p = 0;
    for (size_t i = 0; i < std::min(count, pcm.size()); ++i)
        p = std::max(p, std::abs(static_cast<int>(pcm[i])));
    return p;
}

// Both limits have to hold: 2000 samples is about 45 ms at 44100 Hz, and a peak of exactly 500
// still counts as silent.
bool movementAudible(const Sound& s)
{
    return s.pcm.size() >= 2000 && movementPeak(s.pcm, s.pcm.size()) > 500;
}

bool movementDiffer(const Sound& a, const Sound& b)
{
    return a.pcm != b.pcm;
}

// 4410 mono samples at 44100 Hz: a square wave of 64-sample halves that starts low.
void writeSquareWav(const std::string& path, int16_t amplitude)
{
    std::vector<int16_t> pcm(4410);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>((i & 64) != 0 ? amplitude : -amplitude);
    writeWav(path, pcm.data(), pcm.size(), 1, 44100);
}

void checkVariedMovementSounds(const SoundBank& bank)
{
    const SoundId varied[] = {SoundId::StepStone,  SoundId::StepSnow, SoundId::StepMetal, SoundId::BreakStone,
                              SoundId::BreakGlass, SoundId::PlaceWood, SoundId::Hurt,     SoundId::MobHurt,
                              SoundId::CowMoo,     SoundId::ZombieGroan, SoundId::Pickup};
    for (SoundId id : varied) {
        const std::vector<Sound>& takes = bank.variants(id);
        CHECK(bank.variantCount(id) >= 3);
        for (size_t a = 0; a < takes.size(); ++a)
            for (size_t b = a + 1; b < takes.size(); ++b)
                CHECK(movementDiffer(takes[a], takes[b]));
        std::vector<bool> seen(takes.size(), false);
        uint32_t state = 7;
        for (int i = 0; i < 400; ++i) {
            // The match is by address, so pick has to answer a pointer into the vector that
            // variants returns; an equal copy would leave its flag false.
            const Sound* s = bank.pick(id, state);
            for (size_t k = 0; k < takes.size(); ++k)
                if (s == &takes[k])
                    seen[k] = true;
        }
        CHECK(std::all_of(seen.begin(), seen.end(), [](bool v) { return v; }));
    }
}

void checkMovementOverrides(const SoundBank& bank)
{
    ScratchFolder folder("tevak2-sfx-override");
    writeSquareWav(folder.path + "/pickup.wav", 9000);
    writeSquareWav(folder.path + "/pickup_2.wav", 12000);
    const std::unique_ptr<SoundBank> recorded = makeGeneratedSoundBank();
    // Two files go in but the answer is 1: pickup.wav and pickup_2.wav are takes of one sound. The
    // count of 2 below also shows that they replace the generated takes, of which the shared bank
    // has at least 3.
    CHECK(recorded->loadOverrides(folder.path, 44100) == 1);
    CHECK(recorded->variantCount(SoundId::Pickup) == 2);
    const std::vector<int16_t>& first = recorded->get(SoundId::Pickup).pcm;
    CHECK(first.size() == 4410);
    // Sample 10 lies in the first low half, so it is -9000; a magnitude of 12000 would mean the
    // second file had become the first take.
    CHECK(first.size() > 10 && std::abs(static_cast<int>(first[10])) == 9000);
    CHECK(recorded->variantCount(SoundId::StepStone) == bank.variantCount(SoundId::StepStone));
}

} // namespace

void testMovementSounds()
{
    selftest::describe("walking and swimming sounds");
    const std::unique_ptr<SoundBank> bankOwner = makeGeneratedSoundBank();
    const SoundBank& bank = *bankOwner;

    for (SoundId id : {SoundId::StepStone, SoundId::StepGrass, SoundId::StepWood, SoundId::StepSand, SoundId::SwimStrokeA,
                       SoundId::SwimStrokeB, SoundId::Splash, SoundId::FireCrackle, SoundId::DamageTick,
                       SoundId::TornadoGust})
        CHECK(movementAudible(bank.get(id)));

    CHECK(movementDiffer(bank.get(SoundId::StepStone), bank.get(SoundId::StepStoneAlt)));
    CHECK(movementDiffer(bank.get(SoundId::StepGrass), bank.get(SoundId::StepGrassAlt)));
    CHECK(movementDiffer(bank.get(SoundId::StepWood), bank.get(SoundId::StepWoodAlt)));
    CHECK(movementDiffer(bank.get(SoundId::StepSand), bank.get(SoundId::StepSandAlt)));
    CHECK(movementDiffer(bank.get(SoundId::SwimStrokeA), bank.get(SoundId::SwimStrokeB)));

    CHECK(SoundBank::stepFor(SfxMaterial::Wood) == SoundId::StepWood);
    CHECK(SoundBank::stepFor(SfxMaterial::Wood, 1) == SoundId::StepWoodAlt);

    for (int id = 0; id < kSoundCount; ++id) {
        CHECK(movementAudible(bank.get(static_cast<SoundId>(id))));
        CHECK(std::strcmp(SoundBank::name(static_cast<SoundId>(id)), "unknown") != 0);
    }

    checkVariedMovementSounds(bank);

    CHECK(SoundBank::stepFor(SfxMaterial::Snow) == SoundId::StepSnow);
    CHECK(SoundBank::stepFor(SfxMaterial::Metal) == SoundId::StepMetal);
    CHECK(SoundBank::stepFor(SfxMaterial::Leaves) == SoundId::StepLeaves);
    CHECK(SoundBank::stepFor(SfxMaterial::Dirt) == SoundId::StepDirt);
    CHECK(SoundBank::breakFor(SfxMaterial::Leaves) == SoundId::BreakLeaves);
    CHECK(SoundBank::breakFor(SfxMaterial::Metal) == SoundId::BreakMetal);
    CHECK(SoundBank::breakFor(SfxMaterial::Glass) == SoundId::BreakGlass);
    CHECK(SoundBank::placeFor(SfxMaterial::Wood) == SoundId::PlaceWood);
    CHECK(SoundBank::placeFor(SfxMaterial::Grass) == SoundId::PlaceSoft);
    CHECK(SoundBank::placeFor(SfxMaterial::Stone) == SoundId::PlaceStone);

    // The moo is long and low: half its sign changes per second estimate its pitch.
    const std::vector<int16_t>& moo = bank.get(SoundId::CowMoo).pcm;
    // A wave changes sign twice per cycle, and zero counts as positive here. With 44100 samples
    // and 1000 changes the estimate is 0.5 * 1000 / 1 s = 500 Hz, under the limit of 900.
    int crossings = 0;
    for (size_t i = 1; i < moo.size(); ++i)
        crossings += (moo[i] < 0) != (moo[i - 1] < 0) ? 1 : 0;
    CHECK(moo.size() > 35280);
    CHECK(!moo.empty() && 0.5 * crossings / (static_cast<double>(moo.size()) / 44100.0) < 900.0);

    checkMovementOverrides(bank);

    const Sound& slap = bank.get(SoundId::RulerSlap);
    CHECK(movementAudible(slap));
    // The slap has to be loud at once: 1323 samples are the first 30 ms, and the whole sound ends
    // before 250 ms (11025 samples).
    CHECK(movementPeak(slap.pcm, 1323) > 18000);
    CHECK(slap.pcm.size() < 11025);
}

} // namespace tevak2
