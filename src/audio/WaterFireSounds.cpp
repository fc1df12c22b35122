/*
 * Synthesises splashes, swim strokes, rushing water, geysers and crackling fire. Each recipe lays
 * down beds of noise, and most scatter short grains over them: addGrains gets a callback that
 * writes one grain at a given position from the Rng and the strength it is handed. Bed and grains
 * share a single Rng seeded per call, so the order of layers and draws decides the result as much
 * as the figures do. waterAndFireTakes registers the recipes, using the swim recipe for two ids.
 */
#include "audio/RecipeHelpers.h"
#include "audio/SoundRecipes.h"
#include "audio/SynthKit.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

// Makes the grain callback for a swim stroke: one bubble whose radius lies between radiusBase and
// radiusBase + radiusSpread, so 1 + 4 * 0.5 = 3 for a middle draw. The lambda copies its three
// figures, since it outlives this function's parameters.
Grain strokeBubble(float sr, float radiusBase, float radiusSpread)
{
    return [sr, radiusBase, radiusSpread](Buffer& b, int p, Rng& g, float i) {
        const float a = g.uniform();
        addBubble(b, sr, p, radiusBase + radiusSpread * a, 0.2f * i, g);
    };
}

Sound splashSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.9f);
    // The whole splash comes from the shared helper; only the buffer length and the finishing are
    // decided here.
    splashInto(buf, sr, rng, 1.0f, 0.7f);
    return finish(std::move(buf), sr, 0.8f, 28);
}

// Two related strokes from one recipe, so that alternating arms do not sound the same. The second
// has a lower noise figure, starts its bubbles 10 ms earlier, and makes them denser (140 against
// 120) and smaller (radius 0.8 to 4 against 1 to 5).
Sound swimSound(float sr, uint32_t seed, bool second)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.5f);
    if (!second) {
        // The noise ends at 0.4 s and the grains' span of 0.35 s ends there too, which leaves 0.1
        // s of the buffer for bubbles that start late.
        addNoise(buf, sr, 0, 0.4f, 0.25f, 600, 0, 0.12f, 0.35f, rng, 0);
        addGrains(buf, sr, static_cast<int>(0.05f * sr), 0.35f, 120, rng, strokeBubble(sr, 1.0f, 4.0f));
    } else {
        addNoise(buf, sr, 0, 0.4f, 0.25f, 520, 0, 0.1f, 0.35f, rng, 0);
        addGrains(buf, sr, static_cast<int>(0.04f * sr), 0.35f, 140, rng, strokeBubble(sr, 0.8f, 3.2f));
    }
    return finish(std::move(buf), sr, 0.55f, 28);
}

// A steady rush: two noise beds for the full length, sparse large bubbles, and dense small ones on
// top. The edges of the whole mix are then faded.
Sound waterRushSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.6f);
    addNoise(buf, sr, 0, 1.6f, 0.7f, 260, 0, 0.25f, 3, rng, 40);
    addNoise(buf, sr, 0, 1.6f, 0.22f, 900, 0.9f, 0.3f, 2.4f, rng, 0);
    // Large bubbles, radius 6 to 18. The level runs from 0.16 at a strength of 0 to 0.32 at 1, so
    // even the weakest grain stays audible, unlike the small bubbles below, whose level follows
    // the strength down to nothing.
    addGrains(buf, sr, static_cast<int>(0.05f * sr), 1.4f, 34, rng, [sr](Buffer& b, int p, Rng& g, float i) {
        const float a = g.uniform();
        addBubble(b, sr, p, 6 + 12 * a, (0.5f + 0.5f * i) * 0.32f, g);
    });
    addGrains(buf, sr, 0, 1.5f, 90, rng, [sr](Buffer& b, int p, Rng& g, float i) {
        const float a = g.uniform();
        addBubble(b, sr, p, 1.5f + 2.5f * a, 0.08f * i, g);
    });
    for (size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        // Fades in over the first 0.25 s and out over the last 0.25 s: at 0.1 s the gain is 0.4,
        // from 0.25 to 1.35 s it is 1. The 1.6 is the buffer's length in seconds and must change
        // with it. The clamp also holds the gain at 0 should rounding put a sample past 1.6 s.
        buf[i] *= std::clamp(std::min(4.0f * t, 4.0f * (1.6f - t)), 0.0f, 1.0f);
    }
    return finish(std::move(buf), sr, 0.7f, 28);
}

Sound geyserSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.8f);
    addNoise(buf, sr, 0, 0.9f, 0.85f, 1800, 0.5f, 0.02f, 0.9f, rng, 300);
    addNoise(buf, sr, 0, 1, 0.6f, 320, 0, 0.01f, 0.8f, rng, 0);
    addGrains(buf, sr, static_cast<int>(0.35f * sr), 1.3f, 70, rng, [sr](Buffer& b, int p, Rng& g, float i) {
        // Declarators are evaluated from left to right, so a is always the first draw and c the
        // second. Inside the argument list their order would be up to the compiler.
        const float a = g.uniform(), c = g.uniform();
        addNoise(b, sr, p, 0.012f, i * (0.15f + 0.25f * a), 2500 + 3500 * c, 1.1f, 0.0003f, 0.008f, g, 0);
        // Drawn after addNoise, which is handed the same generator; moving this line up would
        // change the bubble for a given seed.
        const float d = g.uniform();
        addBubble(b, sr, p, 1 + 2.5f * d, 0.12f * i, g);
    });
    return finish(std::move(buf), sr, 0.8f, 28);
}

// A low bed of noise for the flames with sharp pops on top, each a 6 ms tick of noise joined to a
// short ringing mode at the same position.
Sound fireCrackleSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.9f);
    addNoise(buf, sr, 0, 0.9f, 0.45f, 700, 0, 0.15f, 1.2f, rng, 120);
    // The pops keep their level while their rate falls.
    addGrains(buf, sr, 0, 0.85f, 26, rng, [sr](Buffer& b, int p, Rng& g, float) {
        // The tick's level falls between 0.4 and 1 and its frequency figure between 1500 and 4500.
        const float a = g.uniform(), c = g.uniform();
        addNoise(b, sr, p, 0.006f, 0.4f + 0.6f * a, 1500 + 3000 * c, 1.2f, 0.0002f, 0.004f, g, 0);
        // A second pair of draws gives the ring its own pitch, 1800 to 4200, and its own strength,
        // so that pops do not repeat one timbre.
        const float d = g.uniform(), e = g.uniform();
        addModes(b, sr, p, {{1800 + 2400 * d, 0.01f, 0.2f + 0.3f * e}}, g, 0.0001f);
    });
    return finish(std::move(buf), sr, 0.6f, 28);
}

} // namespace

// Registers the recipes under their sound ids. The flag in the two swim lambdas is all that
// separates stroke A (false) from stroke B (true); sr is captured by value, so the lambdas do not
// depend on this call's frame.
void waterAndFireTakes(TakeList& list, float sr)
{
    registerVariants(list, SoundId::Splash, 3, 23066, [sr](uint32_t s) { return splashSound(sr, s); });
    registerVariants(list, SoundId::SwimStrokeA, 3, 24090, [sr](uint32_t s) { return swimSound(sr, s, false); });
    registerVariants(list, SoundId::SwimStrokeB, 3, 24091, [sr](uint32_t s) { return swimSound(sr, s, true); });
    registerVariants(list, SoundId::WaterRush, 3, 15130, [sr](uint32_t s) { return waterRushSound(sr, s); });
    registerVariants(list, SoundId::GeyserBurst, 3, 28277, [sr](uint32_t s) { return geyserSound(sr, s); });
    registerVariants(list, SoundId::FireCrackle, 3, 61920, [sr](uint32_t s) { return fireCrackleSound(sr, s); });
}

} // namespace tevak2::recipes
