// The sound bank: names, material mappings, take selection, generation and
// recorded overrides.

#include "support/AudioTestSupport.h"

#include "audio/SoundBank.h"
#include "audio/Tevak8dosLines.h"
#include "block/BlockRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>

using namespace tevak2;
using namespace audiotest;

namespace {

// The bank is large; tests keep it on the heap. A low rate keeps its synthesis
// cheap where the sounds themselves are not what is tested.
std::unique_ptr<SoundBank> generatedBank(int rate = 4000)
{
    auto bank = std::make_unique<SoundBank>();
    bank->generate(rate);
    return bank;
}

} // namespace

TEST(SoundBank, EveryIdHasItsOwnName)
{
    // The set drops repeats, so two ids sharing a name would leave it short of 150 entries. Adding
    // an id with a new name means raising that number.
    std::set<std::string> names;
    for (int id = 0; id < kSoundCount; ++id) {
        const std::string n = SoundBank::name(static_cast<SoundId>(id));
        EXPECT_FALSE(n.empty());
        EXPECT_NE(n, "unknown");
        names.insert(n);
    }
    EXPECT_EQ(names.size(), 150u);
    EXPECT_STREQ(SoundBank::name(SoundId::None), "unknown");
    // 200 lies past the last id, so this checks that an out-of-range value gets the same fallback
    // name as None instead of a read beyond the names.
    EXPECT_STREQ(SoundBank::name(static_cast<SoundId>(200)), "unknown");

    // The numbers are pinned as well as the names because other tests reach sounds by number, for
    // example 89 + i for the overseer's lines and 131 + k for the beds. An id inserted in the
    // middle would shift them all.
    struct Case {
        SoundId id;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {SoundId::BreakStone, 0, "break_stone"},    {SoundId::StepStoneAlt, 10, "step_stone_alt"},
        {SoundId::Hurt, 14, "hurt"},                {SoundId::SwimStrokeA, 28, "swim_a"},
        {SoundId::SwimStrokeB, 29, "swim_b"},       {SoundId::TornadoGust, 31, "wind_gust"},
        {SoundId::CarEngine, 38, "car_engine"},     {SoundId::CrucibleShotBlue, 78, "crucible_shot_blue"},
        {SoundId::Tevak8dosChamber4, 94, "tevak8dos_chamber4"},
        {SoundId::Tevak8dosChamber6, 103, "tevak8dos_chamber6"},
        {SoundId::CrucibleFinale, 149, "crucible_finale"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.id), c.value);
        EXPECT_STREQ(SoundBank::name(c.id), c.name);
    }
}

TEST(SoundBank, MaterialsMapToTheirSounds)
{
    struct Case {
        int material;
        SoundId breakId, step, stepAlt, place;
    };
    using S = SoundId;
    // Materials 0, 3, 9, 10, 15 and 255 all share the stone set, and 255 shows that a value far
    // outside the list falls back to it. Where step and stepAlt are equal, as for 2 or 7, the
    // material has a single step sound and both feet play it.
    const Case cases[] = {
        {0, S::BreakStone, S::StepStone, S::StepStoneAlt, S::PlaceStone},
        {1, S::BreakGrass, S::StepGrass, S::StepGrassAlt, S::PlaceSoft},
        {2, S::BreakDirt, S::StepDirt, S::StepDirt, S::PlaceSoft},
        {3, S::BreakStone, S::StepStone, S::StepStoneAlt, S::PlaceStone},
        {4, S::BreakWood, S::StepWood, S::StepWoodAlt, S::PlaceWood},
        {5, S::BreakSand, S::StepSand, S::StepSandAlt, S::PlaceSoft},
        {6, S::BreakSand, S::StepDirt, S::StepDirt, S::PlaceSoft},
        {7, S::BreakGlass, S::StepGlass, S::StepGlass, S::PlaceGlass},
        {8, S::BreakMetal, S::StepMetal, S::StepMetal, S::PlaceMetal},
        {9, S::BreakStone, S::StepStone, S::StepStoneAlt, S::PlaceStone},
        {10, S::BreakStone, S::StepStone, S::StepStoneAlt, S::PlaceStone},
        {11, S::BreakSnow, S::StepSnow, S::StepSnow, S::PlaceSoft},
        {12, S::BreakLeaves, S::StepLeaves, S::StepLeaves, S::PlaceSoft},
        {13, S::BreakCloth, S::StepCloth, S::StepCloth, S::PlaceSoft},
        {14, S::BreakGrass, S::StepGrass, S::StepGrassAlt, S::PlaceSoft},
        {15, S::BreakStone, S::StepStone, S::StepStoneAlt, S::PlaceStone},
        {255, S::BreakStone, S::StepStone, S::StepStoneAlt, S::PlaceStone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "material " << c.material);
        const auto m = static_cast<SfxMaterial>(c.material);
        EXPECT_EQ(SoundBank::breakFor(m), c.breakId);
        // Called without a second argument, stepFor must behave like an even step. Below, 2 is
        // binary 10 and keeps the main sound, while 7 is binary 111 and gives the alternate.
        EXPECT_EQ(SoundBank::stepFor(m), c.step);
        EXPECT_EQ(SoundBank::stepFor(m, 2), c.step) << "only the lowest bit alternates";
        EXPECT_EQ(SoundBank::stepFor(m, 1), c.stepAlt);
        EXPECT_EQ(SoundBank::stepFor(m, 7), c.stepAlt);
        EXPECT_EQ(SoundBank::placeFor(m), c.place);
    }
}

TEST(SoundBank, LoopBedsAreTheHumsAndTheGelSlide)
{
    // The bound is inclusive so that kSoundCount itself, one past the last id, is asked too and
    // must answer false. The beds are the eleven ids 131 to 141. Their takes do not carry the loop
    // flag, so isLoopBed is the way to recognise them.
    for (int id = 0; id <= kSoundCount; ++id)
        EXPECT_EQ(SoundBank::isLoopBed(static_cast<SoundId>(id)), id >= 131 && id <= 141) << id;
}

TEST(SoundBank, GenerateLeavesATakeForEveryIdAndIsRepeatable)
{
    const auto fresh = generatedBank();
    auto again = generatedBank();
    // The second bank is generated twice on purpose. A repeated call must replace the takes
    // already there; if it appended them, the variant counts compared below would differ.
    again->generate(4000);
    for (int id = 0; id < kSoundCount; ++id) {
        const auto sid = static_cast<SoundId>(id);
        // These checks are ASSERTs because the loop below indexes both take lists up to this
        // count, and a shorter list would be read past its end.
        ASSERT_GE(fresh->variantCount(sid), 1) << SoundBank::name(sid);
        ASSERT_EQ(fresh->variantCount(sid), again->variantCount(sid));
        for (int t = 0; t < fresh->variantCount(sid); ++t)
            EXPECT_EQ(fresh->variants(sid)[static_cast<size_t>(t)].pcm, again->variants(sid)[static_cast<size_t>(t)].pcm);
        // The car engine is the one sound whose generated take has its loop flag set, so it is
        // left out here.
        if (sid != SoundId::CarEngine) {
            EXPECT_FALSE(fresh->get(sid).loop) << SoundBank::name(sid);
        }
    }
    // An empty bank answers too.
    SoundBank empty;
    // A bank that was never generated has zero takes, yet get still returns a sound, one with no
    // samples. pick returns null instead and must not advance the caller's state.
    EXPECT_EQ(empty.variantCount(SoundId::Pickup), 0);
    EXPECT_TRUE(empty.get(SoundId::Pickup).pcm.empty());
    uint32_t state = 5;
    EXPECT_EQ(empty.pick(SoundId::Pickup, state), nullptr);
    EXPECT_EQ(state, 5u);
}

TEST(SoundBank, RecordingsReplaceEffectsByName)
{
    ScratchDir dir;
    // The two tones differ in pitch and loudness, so comparing samples later tells which file
    // ended up in which take.
    const std::vector<int16_t> first = tone(4410, 440.0f, 0.5f);
    const std::vector<int16_t> second = tone(4410, 660.0f, 0.25f);
    writeMono(dir.file("pickup.wav"), first);
    writeMono(dir.file("pickup_2.wav"), second);
    writeMono(dir.file("pickup_4.wav"), second); // "_3" is missing: the list ends before it
    writeMono(dir.file("car_engine.wav"), first); // the engine loop is never replaced
    writeMono(dir.file("explode_2.wav"), second); // a missing plain name still lets "_2" count
    writeBytes(dir.file("splash.wav"), {1, 2, 3, 4}); // present but unreadable: keeps its own
    writeMono(dir.file("hurt.ogg"), first);           // found before the ".mp3" and refused
    writeMono(dir.file("hurt.mp3"), first);

    auto bank = generatedBank();
    testing::internal::CaptureStderr();
    // The result counts effects, not files: pickup with its two takes is one and explode is the
    // other. The engine, splash and hurt files add nothing. The bank was generated at 4000, but
    // the rate passed here is the one recordings are matched to.
    EXPECT_EQ(bank->loadOverrides(dir.path.string(), 44100), 2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("audio: 2 effects use recordings from " + dir.path.string()), std::string::npos) << log;

    // Take 0 comes from the plain name and take 1 from "_2". The generated takes are gone, not
    // kept beside the recordings.
    ASSERT_EQ(bank->variantCount(SoundId::Pickup), 2);
    EXPECT_EQ(bank->variants(SoundId::Pickup)[0].pcm, first) << "a recording at the bank's rate is kept as it is";
    EXPECT_EQ(bank->variants(SoundId::Pickup)[1].pcm, second);
    EXPECT_FALSE(bank->get(SoundId::Pickup).loop);
    // The lone "_2" file becomes take 0, so the numbers in the file names do not leave gaps in the
    // take list.
    ASSERT_EQ(bank->variantCount(SoundId::Explode), 1);
    EXPECT_EQ(bank->get(SoundId::Explode).pcm, second);

    // Generation is repeatable, so an untouched bank at the same rate serves as the reference.
    // StepStone had no file at all and stands for the effects the folder does not mention.
    const auto generated = generatedBank();
    for (SoundId kept : {SoundId::CarEngine, SoundId::Splash, SoundId::Hurt, SoundId::StepStone}) {
        EXPECT_EQ(bank->variantCount(kept), generated->variantCount(kept)) << SoundBank::name(kept);
        EXPECT_EQ(bank->get(kept).pcm, generated->get(kept).pcm) << SoundBank::name(kept);
    }
}

TEST(SoundBank, RecordingsAreConvertedToMonoAtTheBankRateAndCapped)
{
    ScratchDir dir;
    // Stereo at half the rate: channels are averaged and every frame lasts two samples.
    std::vector<int16_t> stereo(2000 * 2);
    // The average of 1000 and 3000 is 2000, which neither channel holds, so taking just one
    // channel would be noticed. A constant signal also keeps its value when resampled.
    for (size_t i = 0; i < 2000; ++i) {
        stereo[i * 2] = 1000;
        stereo[i * 2 + 1] = 3000;
    }
    writeStereo(dir.file("eat.wav"), stereo, 4000);
    // Seventy seconds at the bank's rate of 8000 Hz: cut after one minute (plus at most one block).
    writeMono(dir.file("burp.wav"), constant(8000 * 70, 500), 8000);

    // This bank is never generated, which shows that recordings can be loaded into an empty one.
    SoundBank bank;
    EXPECT_EQ(bank.loadOverrides(dir.path.string(), 8000), 2);
    const std::vector<int16_t>& eat = bank.get(SoundId::Eat).pcm;
    // 2000 frames at 4000 Hz last 0.5 s, which is 4000 samples at 8000 Hz. Up to ten may be
    // missing at the end of the conversion.
    ASSERT_GE(eat.size(), 3990u);
    ASSERT_LE(eat.size(), 4000u);
    EXPECT_EQ(eat[100], 2000);
    const size_t burp = bank.get(SoundId::Burp).pcm.size();
    // One minute at 8000 Hz is 480000 samples, and the block in which the limit is reached may
    // bring the length to 484096 at most.
    EXPECT_GE(burp, 8000u * 60);
    EXPECT_LE(burp, 8000u * 60 + 4096);
}

TEST(SoundBank, MissingFoldersChangeNothing)
{
    auto bank = generatedBank();
    testing::internal::CaptureStderr();
    EXPECT_EQ(bank->loadOverrides("", 44100), 0);
    EXPECT_EQ(bank->loadOverrides("/nonexistent/tevak2/sounds", 44100), 0);
    ScratchDir dir;
    // The file is a valid recording under a known effect name, so the last call fails only because
    // its path is not a folder.
    writeMono(dir.file("pickup.wav"), constant(100, 1));
    EXPECT_EQ(bank->loadOverrides(dir.file("pickup.wav"), 44100), 0) << "a file is no folder";
    // One capture spans all three calls, so each of them has to stay silent as well as return 0.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SoundBank, PickChoosesATakeWithTheCallersState)
{
    ScratchDir dir;
    // Each take holds a different constant, 1, 2 or 3, under the names pickup, pickup_2 and
    // pickup_3.
    for (int k = 1; k <= 3; ++k)
        writeMono(dir.file(k == 1 ? "pickup.wav" : "pickup_" + std::to_string(k) + ".wav"),
                  constant(100, static_cast<int16_t>(k)));
    SoundBank bank;
    bank.generate(4000);
    // Three files for one effect still count as one replaced effect.
    ASSERT_EQ(bank.loadOverrides(dir.path.string(), 44100), 1);

    // One take: returned without touching the state, even a zero state.
    uint32_t state = 0;
    // The comparison is of addresses: pick hands out the bank's own sound, the same object get
    // returns, and not a copy.
    EXPECT_EQ(bank.pick(SoundId::TornadoGust, state), &bank.get(SoundId::TornadoGust));
    EXPECT_EQ(state, 0u);

    // Several: a zero state acts as 1821285621, and the state advances by xorshift32.
    uint32_t fromZero = 0, fromSeed = 1821285621u;
    for (int i = 0; i < 20; ++i) {
        const Sound* a = bank.pick(SoundId::Pickup, fromZero);
        const Sound* b = bank.pick(SoundId::Pickup, fromSeed);
        ASSERT_EQ(a, b);
        // fromZero has already been advanced by the call, so the take is the new state modulo the
        // number of takes. A new state of 7, for instance, would give take 1.
        ASSERT_EQ(a, &bank.variants(SoundId::Pickup)[fromZero % 3]);
    }
    // One step is worked out by hand here. The order of the shifts 13, 17 and 5 matters, since
    // each line uses the result of the one before.
    uint32_t x = 1821285621u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    uint32_t one = 0;
    bank.pick(SoundId::Pickup, one);
    EXPECT_EQ(one, x);
}

TEST(SoundBankThreads, WorkersFillTheSameBankAsOneThread)
{
    const auto pooled = generatedBank();
    // The serial bank calls two family methods directly instead of generate, so it holds only the
    // sounds of those families. The comparison is therefore limited to ids 75 to 88 and the trip
    // radio.
    SoundBank serial;
    serial.generateDimensionalGuns(4000.0f);
    serial.generateTripSounds(4000.0f);
    for (int id = 75; id <= 88; ++id) {
        const auto sid = static_cast<SoundId>(id);
        ASSERT_EQ(pooled->variantCount(sid), serial.variantCount(sid)) << SoundBank::name(sid);
        for (int t = 0; t < serial.variantCount(sid); ++t)
            EXPECT_EQ(pooled->variants(sid)[static_cast<size_t>(t)].pcm, serial.variants(sid)[static_cast<size_t>(t)].pcm);
    }
    EXPECT_EQ(pooled->get(SoundId::TripRadio).pcm, serial.get(SoundId::TripRadio).pcm);

    // Stopped before it starts: every id keeps one silent take and nothing else.
    const std::atomic<bool> stop{true};
    SoundBank stopped;
    stopped.generate(4000, stop);
    for (int id = 0; id < kSoundCount; ++id) {
        // This differs from a bank on which generate was never called, where variantCount is 0.
        ASSERT_EQ(stopped.variantCount(static_cast<SoundId>(id)), 1) << id;
        EXPECT_TRUE(stopped.get(static_cast<SoundId>(id)).pcm.empty()) << id;
    }
}

// The overseer's lines all speak once generated; a recording of one line
// replaces that line alone, at its own length.
TEST(SoundBank, OverseerRecordingReplacesOnlyItsOwnLine)
{
    constexpr int kRate = 22050;
    auto bank = std::make_unique<SoundBank>();
    bank->generateOverseerVoice(static_cast<float>(kRate));
    // Line i sits at id 89 + i, so the sound ids must follow the order of the line table.
    for (int i = 0; i < kTevak8dosLineCount; ++i)
        EXPECT_FALSE(bank->get(static_cast<SoundId>(89 + i)).pcm.empty()) << i;

    const Tevak8dosLineText& wake = tevak8dosLine(Tevak8dosLine::Wake);
    // This is a copy, not a reference, so that it still holds the old samples after the overrides
    // are loaded.
    const std::vector<int16_t> cubeBefore = bank->get(SoundId::Tevak8dosCube).pcm;
    ScratchDir dir;
    writeMono(dir.file(std::string(wake.file) + ".wav"),
              tone(static_cast<size_t>(wake.seconds * kRate), 440.0f, 0.25f, kRate), kRate);
    EXPECT_EQ(bank->loadOverrides(dir.path.string(), kRate), 1);
    const float wakeSeconds = static_cast<float>(bank->get(SoundId::Tevak8dosWake).pcm.size()) / kRate;
    // The tone was made wake.seconds long, so this also holds that table value to roughly 11.3 to
    // 12.5 seconds.
    EXPECT_NEAR(wakeSeconds, 11.9f, 0.6f);
    EXPECT_EQ(bank->get(SoundId::Tevak8dosCube).pcm, cubeBefore);
}
