/*
 * Builds the sounds of creatures as recipes, functions that turn a seed into a finished sound, and
 * registers them in a list. Each recipe wraps a body that adds thumps, noise, voices or clicks to
 * a buffer, drawing its variation from the generator it is handed. Vocal bodies get their buffer
 * and generator from voiceSound, the others from creaturePlain, which allocates a fixed length.
 * Draws are taken in a set order between the calls that use the same generator, so moving a layer
 * changes the variation of the layers after it.
 */
#include "audio/SoundRecipes.h"
#include "audio/SoundBuilders.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

using CreatureBody = std::function<void(Buffer&, Rng&, float)>;

// The body is moved into the recipe, which thus owns it and can be called long after this function
// returns. The inner lambda refers to that stored body and lives only for the call.
Recipe creatureVoice(float sr, float peak, CreatureBody body)
{
    return [sr, peak, body = std::move(body)](uint32_t seed) {
        return voiceSound(sr, seed, peak, [&](Buffer& buf, Rng& rng) { body(buf, rng, sr); });
    };
}

// For sounds whose length is known beforehand. The body must fit its layers into the given
// seconds.
Recipe creaturePlain(float sr, float peak, float seconds, CreatureBody body)
{
    return [sr, peak, seconds, body = std::move(body)](uint32_t seed) {
        // A new generator for each call, so takes share no random state and don't depend on the
        // order in which they are made.
        Rng rng = Rng::fromSeed(seed);
        // At least one sample, so even a length of zero gives a buffer that isn't empty.
        Buffer buf(static_cast<size_t>(std::max(seconds * sr, 1.0f)), 0.0f);
        body(buf, rng, sr);
        return finish(std::move(buf), sr, peak, 28);
    };
}

// Turns seconds into a sample index, cutting off the fraction: 0.25 s at 48000 Hz is 12000.
int creatureAt(float sr, float seconds)
{
    return static_cast<int>(seconds * sr);
}

void mobHurtBody(Buffer& buf, Rng& rng, float sr)
{
    // Drawn into locals first because C++ leaves the order of function arguments open; statements
    // fix which draw goes where.
    const float a = rng.uniform(), b = rng.uniform();
    addModes(buf, sr, 0, {{70 + 25 * a, 0.08f, 0.8f}, {160 + 60 * b, 0.05f, 0.4f}}, rng, 0.003f);
    addNoise(buf, sr, 0, 0.04f, 0.4f, 1800, 0.6f, 0.0005f, 0.025f, rng, 300);
    VoiceSpec v;
    v.duration = 0.14f + 0.08f * rng.uniform();
    const float base = 180 + 80 * rng.uniform();
    // Falls from 1.15 to 0.8 times the base: for 200 Hz, from 230 at t = 0 to 160 at t = 1.
    v.pitch = [base](float t) { return base * (1.15f - 0.35f * t); };
    v.formants = [](float t) {
        // Held to 0..1 so the formants stop at their end values instead of running on.
        const float x = std::clamp(t, 0.0f, 1.0f);
        return std::array<float, 4>{730 - 90 * x, 1090 + 100 * x, 2440 - 50 * x, 3400};
    };
    v.jitter = 0.05f;
    v.shimmer = 0.2f;
    v.breath = 0.25f;
    v.creak = 0.25f;
    v.attack = 0.008f;
    v.release = 0.06f;
    v.gain = 0.7f;
    // Starts 10 ms after the impact, so the blow is heard before the cry.
    addVoice(buf, sr, creatureAt(sr, 0.01f), v, rng);
}

void pigHurtBody(Buffer& buf, Rng& rng, float sr)
{
    VoiceSpec v;
    v.duration = 0.3f + 0.12f * rng.uniform();
    const float base = 520 + 120 * rng.uniform();
    // An arch: a base of 520 rises to 650 at the middle and returns to 520.
    v.pitch = [base](float t) { return base * (1.0f + 0.25f * std::sin(3.14159f * t)); };
    v.formants = [](float) { return std::array<float, 4>{825, 2150, 3012.5f, 4125}; };
    v.jitter = 0.04f;
    v.shimmer = 0.2f;
    v.breath = 0.3f;
    v.creak = 0.3f;
    v.attack = 0.01f;
    v.release = 0.08f;
    addVoice(buf, sr, 0, v, rng);
}

void pigOinkBody(Buffer& buf, Rng& rng, float sr)
{
    // The cast cuts off the fraction: a draw below 0.5 gives two grunts, one from 0.5 up to 1
    // gives three.
    const int grunts = static_cast<int>(2.0f * rng.uniform()) + 2;
    int s = 0;
    for (int g = 0; g < grunts; ++g) {
        const float a = rng.uniform(), b = rng.uniform();
        const float d = 0.1f + 0.06f * a;
        pigGrunt(buf, sr, rng, s, d, 170 + 60 * b);
        const float c = rng.uniform();
        // The next grunt starts after this one's length plus a pause of 0.05 to 0.12 s, so they
        // don't overlap. The pause is drawn after pigGrunt has had the generator.
        s += static_cast<int>(sr * (d + 0.05f + 0.07f * c));
    }
}

void chickenCluckBody(Buffer& buf, Rng& rng, float sr)
{
    // Three to five clucks for draws below 1, spaced as in pigOinkBody but shorter and closer.
    const int clucks = static_cast<int>(3.0f * rng.uniform()) + 3;
    int s = 0;
    for (int k = 0; k < clucks; ++k) {
        const float a = rng.uniform(), b = rng.uniform();
        const float d = 0.05f + 0.03f * a;
        chickenCluck(buf, sr, rng, s, d, 420 + 140 * b);
        const float c = rng.uniform();
        s += static_cast<int>(sr * (d + 0.04f + 0.07f * c));
    }
}

void mobDeathBody(Buffer& buf, Rng& rng, float sr)
{
    const float a = rng.uniform(), b = rng.uniform();
    addModes(buf, sr, 0, {{55 + 15 * a, 0.18f, 1}, {110 + 30 * b, 0.1f, 0.5f}}, rng, 0.006f);
    addNoise(buf, sr, 0, 0.3f, 0.4f, 900, 0, 0.004f, 0.22f, rng, 0);
    const float c = rng.uniform(), d = rng.uniform();
    // A second, weaker thump 0.12 to 0.2 s after the first, like a body settling.
    addModes(buf, sr, static_cast<int>(sr * (0.12f + 0.08f * c)), {{70 + 20 * d, 0.08f, 0.45f}}, rng, 0.004f);
    addGrains(buf, sr, creatureAt(sr, 0.02f), 0.3f, 300, rng, rustleGrain(sr, 0.1f, 2000));
}

// Places clicks at random intervals from 0 until the time limit. stepBase must be positive, or the
// loop might not end. With a limit of 0.45 and steps of 0.02 to 0.07 s it makes 7 to 23 clicks.
void boneRun(Buffer& buf, Rng& rng, float sr, float until, float gainBase, float gainSpread, float stepBase,
             float stepSpread)
{
    float t = 0.0f;
    while (t < until) {
        const float a = rng.uniform();
        boneClick(buf, sr, static_cast<int>(t * sr), rng, gainBase + gainSpread * a);
        const float b = rng.uniform();
        t += stepBase + stepSpread * b;
    }
}

void blastlingHissBody(Buffer& buf, Rng& rng, float sr)
{
    Biquad highPass, band;
    // Capped at 0.45 of the sample rate, under the half where digital filters stop working: at
    // 8000 Hz the band centre is 3600 instead of 5200.
    highPass.highPass(std::min(2500.0f, 0.45f * sr), sr);
    band.bandPass(std::min(5200.0f, 0.45f * sr), 0.8f, sr);
    for (size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        const float white = 2.0f * rng.uniform() - 1.0f;
        const float y = highPass.process(white) + band.process(white);
        // A wavering level times a fade-in that is complete at 0.4 s and a fade-out over the last
        // sixth of a second. The fade-out reaches zero at 1.15 s, the length given at
        // registration, and would turn negative beyond it. This assigns rather than adds, so the
        // grains have to come afterwards.
        buf[i] = (0.75f + 0.25f * std::sin(37.0f * t + 2.0f * std::sin(11.0f * t))) * std::min(2.5f * t, 1.0f) *
                 std::min(6.0f * (1.15f - t), 1.0f) * 0.6f * y;
    }
    addGrains(buf, sr, 0, 1.1f, 45, rng, [sr](Buffer& b, int p, Rng& g, float) {
        const float a = g.uniform(), c = g.uniform();
        addNoise(b, sr, p, 0.004f, 0.3f + 0.4f * a, 3000 + 4000 * c, 1.5f, 0.0001f, 0.003f, g, 0);
    });
}

} // namespace

// Registers the takes of each creature. The lambdas use the rate r handed to them by the wrapper,
// so they capture nothing.
void creatureTakes(TakeList& list, float sr)
{
    registerVariants(list, SoundId::MobHurt, 4, 15121, creatureVoice(sr, 0.75f, mobHurtBody));
    registerVariants(list, SoundId::MobDeath, 3, 56999, creaturePlain(sr, 0.8f, 0.7f, mobDeathBody));
    registerVariants(list, SoundId::ZombieGroan, 4, 8296, creatureVoice(sr, 0.7f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform(), b = rng.uniform();
                 zombieVoice(buf, r, rng, 0, 0.9f + 0.5f * a, 68 + 20 * b, 0.4f);
             }));
    // The hurt sounds mostly reuse the creature's calm voice, shorter and with other values, 10 ms
    // after a thump at sample 0.
    registerVariants(list, SoundId::ZombieHurt, 3, 8297, creatureVoice(sr, 0.8f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform();
                 addModes(buf, r, 0, {{70 + 20 * a, 0.08f, 0.7f}}, rng, 0.003f);
                 const float b = rng.uniform(), c = rng.uniform();
                 zombieVoice(buf, r, rng, creatureAt(r, 0.01f), 0.35f + 0.15f * b, 95 + 25 * c, 0.55f);
             }));
    // The clicks begin before 0.45 s in a buffer of 0.6 s, which leaves the last one at least 0.15
    // s to ring.
    registerVariants(list, SoundId::SkeletonRattle, 3, 24186, creaturePlain(sr, 0.6f, 0.6f, [](Buffer& buf, Rng& rng, float r) {
                 boneRun(buf, rng, r, 0.45f, 0.3f, 0.5f, 0.02f, 0.05f);
             }));
    registerVariants(list, SoundId::SkeletonHurt, 3, 24187, creaturePlain(sr, 0.75f, 0.4f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform();
                 addModes(buf, r, 0, {{240 + 60 * a, 0.05f, 0.6f}}, rng, 0.001f);
                 boneRun(buf, rng, r, 0.2f, 0.4f, 0.6f, 0.012f, 0.023f);
             }));
    registerVariants(list, SoundId::BlastlingHiss, 2, 49888, creaturePlain(sr, 0.65f, 1.15f, blastlingHissBody));
    registerVariants(list, SoundId::CowMoo, 3, 49312, creatureVoice(sr, 0.75f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform(), b = rng.uniform();
                 cowMoo(buf, r, rng, 0, 1 + 0.5f * a, 0.85f + 0.1f * b);
             }));
    registerVariants(list, SoundId::CowHurt, 3, 49313, creatureVoice(sr, 0.8f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform();
                 addModes(buf, r, 0, {{60 + 15 * a, 0.1f, 0.8f}}, rng, 0.004f);
                 const float b = rng.uniform();
                 cowMoo(buf, r, rng, creatureAt(r, 0.01f), 0.45f + 0.15f * b, 1);
             }));
    registerVariants(list, SoundId::SheepBaa, 3, 24288, creatureVoice(sr, 0.7f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform();
                 sheepBaa(buf, r, rng, 0, 0.6f + 0.3f * a);
             }));
    registerVariants(list, SoundId::SheepHurt, 3, 24289, creatureVoice(sr, 0.75f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform();
                 addModes(buf, r, 0, {{80 + 20 * a, 0.07f, 0.6f}}, rng, 0.003f);
                 const float b = rng.uniform();
                 sheepBaa(buf, r, rng, creatureAt(r, 0.01f), 0.3f + 0.1f * b);
             }));
    registerVariants(list, SoundId::PigOink, 3, 37216, creatureVoice(sr, 0.7f, pigOinkBody));
    registerVariants(list, SoundId::PigHurt, 3, 37217, creatureVoice(sr, 0.8f, pigHurtBody));
    registerVariants(list, SoundId::ChickenCluck, 3, 50204, creatureVoice(sr, 0.65f, chickenCluckBody));
    // The same cluck as the calm sound, but 0.16 to 0.22 s long instead of 0.05 to 0.08, with
    // grains laid over it.
    registerVariants(list, SoundId::ChickenHurt, 3, 50205, creatureVoice(sr, 0.75f, [](Buffer& buf, Rng& rng, float r) {
                 const float a = rng.uniform(), b = rng.uniform();
                 chickenCluck(buf, r, rng, 0, 0.16f + 0.06f * a, 700 + 150 * b);
                 addGrains(buf, r, 0, 0.25f, 400, rng, rustleGrain(r, 0.12f, 3500));
             }));
}

} // namespace tevak2::recipes
