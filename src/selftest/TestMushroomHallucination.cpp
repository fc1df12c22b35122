/*
 * Runs a whole mushroom trip in simulated time and checks that it fades without jumps and leaves
 * nothing behind. The text chain and the chat are tested first; the two transcript lines the chat
 * test leaves then serve as history for the trip. Each step ticks the trip, collects its events,
 * feeds the texts to the chat and updates one shared tally, which is judged after the trip ends.
 * Block hashes and transcripts taken before and after show that the world and the real chat stay
 * untouched.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "game/sidemodes/MushroomTrip.h"
#include "game/sidemodes/TripMarkov.h"
#include "ui/Chat.h"
#include "world/World.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

constexpr const char* kHallucBlocked[10] = {"http",   "www",     "@",       ".com",    "discord",
                                            "secret", "token",   "apikey",  "api key", "password"};

// Upper case is refused by the character test, so the lower-case list is enough. The list matches
// anywhere in a line, even inside a longer word: "tokens" is refused because of "token".
bool hallucCleanLine(const char* line)
{
    for (const char* p = line; *p != '\0'; ++p) {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr(" !',-.?", c) != nullptr;
        if (!ok)
            return false;
    }
    for (const char* b : kHallucBlocked)
        if (std::strstr(line, b) != nullptr)
            return false;
    return true;
}

void hallucSmallChain()
{
    TripMarkov small;
    small.addLine("the quick brown fox jumps over the lazy dog");
    small.addLine("the lazy cat sleeps under the brown table");
    small.addLine("a quick cat jumps over the table");
    CHECK(!small.empty() && small.vocabulary() > 10);
    for (uint32_t seed = 1; seed <= 64; ++seed) {
        // Both copies start from the same seed, so the two calls must give the same line. Each
        // neighbouring pair in it must then be one the chain has learned, as "quick" may lead to
        // "brown" or "cat" here.
        uint32_t a = seed;
        uint32_t b = seed;
        const std::string line = small.generate(a, 12);
        CHECK(small.generate(b, 12) == line);
        const std::vector<std::string> words = TripMarkov::tokenize(line);
        CHECK(words.size() >= 2 && words.size() <= 12);
        for (size_t i = 1; i < words.size(); ++i)
            CHECK(small.follows(words[i - 1], words[i]));
    }
    // Tokens are lower-cased and lose the comma, while the exclamation mark, apostrophe, hyphen
    // and full stop stay.
    const std::vector<std::string> expected = {"hello", "world!", "it's", "not-code."};
    CHECK(TripMarkov::tokenize("Hello, World! it's NOT-code.") == expected);
}

void hallucCorpus()
{
    const int lines = TripMarkov::sourceCorpusLines();
    CHECK(lines > 500);
    // Valid indexes end at lines - 1; the one past them answers null, which the cleanliness check
    // below could not take.
    CHECK(TripMarkov::sourceCorpusLine(lines) == nullptr);
    for (int i = 0; i < lines; ++i)
        CHECK(hallucCleanLine(TripMarkov::sourceCorpusLine(i)));
    auto full = std::make_unique<TripMarkov>();
    full->addSourceCorpus();
    CHECK(full->vocabulary() > 1000);
    uint32_t fullRng = 7;
    CHECK(TripMarkov::tokenize(full->generate(fullRng, 16)).size() >= 2);
    CHECK(full->randomWord(fullRng, 4, 9).size() >= 4);
}

// The transcript joins shown lines and typed history but leaves hallucinations out, which is why
// two entries remain at the end.
void hallucChat(Chat& chat)
{
    chat.addLine("<you> real message");
    chat.pushHistory("typed by the player");
    chat.addHallucination("<ghost_dog> not real");
    CHECK(chat.hallucinationCount() == 1);
    const std::vector<std::string> t = chat.transcript();
    const auto has = [&t](const char* s) { return std::find(t.begin(), t.end(), s) != t.end(); };
    CHECK(has("typed by the player"));
    CHECK(has("<you> real message"));
    CHECK(!has("<ghost_dog> not real"));
    chat.forgetHallucinations();
    CHECK(chat.hallucinationCount() == 0 && chat.transcript().size() == 2);
}

// The tallies of one whole trip run.
struct HallucRun {
    int steps = 0;
    int layersSeen = 0;
    bool seen[kTripFxCount] = {};
    float previous[kTripFxCount] = {};
    float peakSum = 0.0f;
    size_t maxPhantoms = 0;
    int joins = 0, chats = 0, sounds = 0;
    bool sawComedown = false, sawShift = false, sawMorph = false;
    // Both start true and are only ever and-ed, so one bad step keeps them false to the end.
    bool monotonic = true, smooth = true;
};

void hallucRunStep(MushroomTrip& trip, const TripSenses& senses, Chat& chat, HallucRun& r, float& lastIntensity)
{
    trip.tick(0.1f);
    for (const TripEvent& e : trip.update(0.1f, senses)) {
        if (e.kind == TripEvent::SoundEvent) {
            ++r.sounds;
            CHECK(static_cast<int>(e.sound) < static_cast<int>(TripSound::COUNT));
            continue;
        }
        // The test for a join comes first; other text that starts with '<' counts as chat. Text of
        // neither kind is not tallied but still reaches the chat.
        if (e.text.find(" joined the game") != std::string::npos)
            ++r.joins;
        else if (!e.text.empty() && e.text[0] == '<')
            ++r.chats;
        chat.addHallucination(e.text);
    }
    const float in = trip.intensity();
    r.monotonic = r.monotonic && in <= lastIntensity + 1e-6f;
    lastIntensity = in;
    float sum = 0.0f;
    for (int f = 0; f < kTripFxCount; ++f) {
        const float s = trip.strength(static_cast<TripFx>(f));
        if (s > 0.05f && !r.seen[f]) {
            r.seen[f] = true;
            ++r.layersSeen;
        }
        // A strength may move less than 0.06 per 0.1 s step, so a rise from 0 to 1 takes at least
        // 17 steps.
        r.smooth = r.smooth && std::abs(s - r.previous[f]) < 0.06f;
        r.previous[f] = s;
        sum += s;
    }
    if (!trip.comingDown())
        r.peakSum = std::max(r.peakSum, sum);
    r.sawComedown = r.sawComedown || trip.comingDown();
    r.sawShift = r.sawShift || trip.visuals().swapAmount > 0.0f;
    ++r.steps;
    for (uint32_t type = 1; type <= 23 && !r.sawMorph; ++type)
        r.sawMorph = trip.mobLook(type, r.steps * 0.1) .morph >= 0;
    r.maxPhantoms = std::max(r.maxPhantoms, trip.phantoms().size());
    // Near the end the layers have to fade along with the intensity: with a peak sum of 4, the sum
    // must be under 2 here.
    if (in > 0.0f && in < 0.08f)
        CHECK(sum < 0.5f * r.peakSum);
}

bool hallucNeutralLook(const MobLook& m)
{
    return m.scale == glm::vec3(1.0f) && m.morph == -1 && m.hue == 0.0f;
}

// Two trips with the same seed and doses but different chat histories must keep exactly equal
// strengths for 1500 steps, so the texts must not disturb the effects. The loop ends at the first
// mismatch.
void hallucSameSeed(const TripSenses& senses)
{
    MushroomTrip a(0xC0FFEEu);
    MushroomTrip b(0xC0FFEEu);
    const std::vector<std::string> other = {"<mira> the lanterns are lovely tonight",
                                            "<oskar> has anyone seen my boat"};
    TripSenses sa = senses;
    TripSenses sb = senses;
    sb.chatHistory = &other;
    for (int k = 0; k < 12; ++k) {
        a.consume(5, false, true);
        b.consume(5, false, true);
    }
    bool same = true;
    for (int k = 0; k < 1500 && same; ++k) {
        a.tick(0.1f);
        b.tick(0.1f);
        a.update(0.1f, sa);
        b.update(0.1f, sb);
        for (int f = 0; f < kTripFxCount && same; ++f)
            same = a.strength(static_cast<TripFx>(f)) == b.strength(static_cast<TripFx>(f));
    }
    CHECK(same);
}

void hallucStaging(const TripSenses& senses)
{
    MushroomTrip abrupt;
    abrupt.debugSimulate(2.2f, false, 99u);
    CHECK(abrupt.intensity() > 2.0f && !abrupt.visuals().neutral());
    abrupt.update(0.1f, senses);
    CHECK(!abrupt.phantoms().empty());
    abrupt.reset();
    CHECK(abrupt.visuals().neutral() && abrupt.phantoms().empty() && !abrupt.active());
    CHECK(MushroomTrip{}.visuals().neutral());
    for (const float level : {0.3f, 1.0f, 2.5f}) {
        MushroomTrip qa;
        qa.debugSimulate(level, false, 24301u);
        CHECK(std::abs(qa.intensity() - level) < 0.02f);
        MushroomTrip down;
        down.debugSimulate(level, true, 24301u);
        // Coming down may stop just short of the level: for 1.0 the intensity has to lie between
        // 0.98 and 1.0001, after a peak above 1.3.
        CHECK(down.intensity() <= level + 1e-4f && down.intensity() > level - 0.02f);
        CHECK(down.peak() > level + 0.3f && down.comingDown());
    }
    CHECK(std::abs(MushroomTrip::loadForIntensity(0.5f) - 0.42f) < 0.01f);
}

void hallucTripRun(Chat& chat)
{
    auto worldOwner = std::make_unique<World>();
    World& world = *worldOwner;
    for (int z = -48; z < 48; ++z)
        for (int x = -48; x < 48; ++x) {
            for (int y = 60; y <= 62; ++y)
                world.setBlock(x, y, z, BlockId::Dirt);
            world.setBlock(x, 63, z, BlockId::Grass);
        }
    const auto worldHash = [&world] {
        // Each block is folded in by xor and multiply, so both its value and its place affect the
        // result. The range y 56 to 71 takes in four layers below the built ground and eight above
        // it.
        uint64_t h = 0xCBF29CE484222325ull;
        for (int z = -48; z < 48; ++z)
            for (int x = -48; x < 48; ++x)
                for (int y = 56; y <= 71; ++y)
                    h = (h ^ static_cast<uint64_t>(world.getBlock(x, y, z))) * 0x100000001b3ull;
        return h;
    };
    const uint64_t before = worldHash();
    // A copy rather than the live chat: the trip reads it as history while hallucinations are
    // added, and it is the reference for the final comparison.
    const std::vector<std::string> transcript = chat.transcript();
    TripSenses senses;
    senses.position = {0.5f, 64.0f, 0.5f};
    senses.forward = {0.0f, 0.0f, -1.0f};
    senses.groundHeight = [&world](float x, float z) {
        // Floor is needed for negative positions: -0.5 lies in block -1, while a plain cast would
        // give 0.
        const int xi = static_cast<int>(std::floor(x));
        const int zi = static_cast<int>(std::floor(z));
        for (int y = 72; y >= 51; --y)
            if (BlockRegistry::get(world.getBlock(xi, y, zi)).solid)
                return static_cast<float>(y + 1);
        return 64.0f;
    };
    senses.playerName = "tester";
    senses.chatHistory = &transcript;

    MushroomTrip trip(0xC0FFEEu);
    CHECK(trip.visuals().neutral() && !trip.active());
    for (int k = 0; k < 12; ++k)
        trip.consume(5, false, true);
    float lastIntensity = trip.intensity();
    auto run = std::make_unique<HallucRun>();
    HallucRun& r = *run;
    // The step limit keeps a trip that never ends from hanging the suite; reaching it fails the
    // check below.
    while (trip.active() && r.steps < 200000)
        hallucRunStep(trip, senses, chat, r, lastIntensity);
    CHECK(r.steps < 200000 && !trip.active());
    CHECK(r.monotonic);
    CHECK(r.smooth);
    CHECK(r.sawComedown);
    CHECK(r.layersSeen >= 6);
    CHECK(r.sawShift);
    CHECK(r.sawMorph);
    std::printf("  trip: %d steps, %d layers, %d phantoms max, %d joins, %d chats, %d sounds\n", r.steps, r.layersSeen,
                static_cast<int>(r.maxPhantoms), r.joins, r.chats, r.sounds);
    hallucSameSeed(senses);
    CHECK(r.maxPhantoms >= 2 && r.joins >= 1 && r.chats >= 3 && r.sounds >= 10);

    CHECK(trip.intensity() == 0.0f && trip.visuals().neutral() && trip.phantoms().empty());
    for (int f = 0; f < kTripFxCount; ++f)
        CHECK(trip.strength(static_cast<TripFx>(f)) == 0.0f && trip.weight(static_cast<TripFx>(f)) == 0.0f);
    CHECK(hallucNeutralLook(trip.mobLook(17u, 123.0)));
    CHECK(trip.update(0.1f, senses).empty());
    CHECK(chat.hallucinationCount() > 0);
    chat.forgetHallucinations();
    CHECK(chat.hallucinationCount() == 0 && chat.transcript() == transcript);
    CHECK(worldHash() == before);
    hallucStaging(senses);
}

} // namespace

void testMushroomHallucination()
{
    selftest::describe("mushroom hallucination layers, Markov chatter, clean comedown");
    // Needed before the trip, since the ground probe reads the solid flag of each block from the
    // registry.
    BlockRegistry::init();
    hallucSmallChain();
    hallucCorpus();
    auto chatOwner = std::make_unique<Chat>();
    Chat& chat = *chatOwner;
    hallucChat(chat);
    hallucTripRun(chat);
}

} // namespace tevak2
