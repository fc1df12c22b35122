/*
 * Synthesises the short one-shot sounds of a block material being broken or placed, straight into
 * a sample buffer. Each function seeds one generator, allocates a silent buffer, stacks mode,
 * noise and grain layers picked by material, and hands the buffer to finish. The layers of a sound
 * share that one generator by reference, so the order of draws and layers is part of the result:
 * inserting, removing or swapping one can change everything after it for the same seed.
 */
#include "audio/SoundRecipes.h"
#include "audio/SoundBuilders.h"

#include "block/BlockRegistry.h"

#include <algorithm>

namespace tevak2::recipes {

using namespace synth;

Sound breakSound(float sr, SfxMaterial material, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    // At 48000 Hz this is 21600 samples. The floor of 1 keeps the buffer from being empty when the
    // rate is zero or tiny.
    Buffer buf(static_cast<size_t>(std::max(0.45f * sr, 1.0f)), 0.0f);
    // Branches that use the first two draws take them; the others draw from the seed itself.
    auto drawTwo = [&rng](float& u1, float& u2) {
        u1 = rng.uniform();
        u2 = rng.uniform();
    };
    float u1 = 0, u2 = 0;
    switch (material) {
    case SfxMaterial::Grass:
    case SfxMaterial::Plant:
        drawTwo(u1, u2);
        addModes(buf, sr, 0, {{80 + 30 * u1, 0.08f, 0.8f}, {170 + 60 * u2, 0.06f, 0.4f}}, rng, 0.003f);
        addGrains(buf, sr, 0, 0.2f, 1500, rng, rustleGrain(sr, 0.3f, 3200));
        addGrains(buf, sr, 0, 0.14f, 500, rng, crunchGrain(1000, 3000, sr, 0.005f, 0.2f));
        break;
    case SfxMaterial::Dirt:
        drawTwo(u1, u2);
        addModes(buf, sr, 0, {{70 + 25 * u1, 0.1f, 1}, {150 + 50 * u2, 0.07f, 0.5f}}, rng, 0.004f);
        addGrains(buf, sr, 0, 0.22f, 900, rng, crunchGrain(800, 2800, sr, 0.006f, 0.25f));
        addNoise(buf, sr, 0, 0.18f, 0.2f, 900, 0, 0.01f, 0.12f, rng, 0);
        break;
    case SfxMaterial::Wood: {
        addNoise(buf, sr, 0, 0.02f, 0.9f, 3500, 0.9f, 0.0003f, 0.012f, rng, 800);
        // Declarators run left to right, so a to d are consecutive draws, taken after the noise
        // layer has had its turn with the generator.
        const float a = rng.uniform(), b = rng.uniform(), c = rng.uniform(), d = rng.uniform();
        addModes(buf, sr, 0,
                 {{150 + 40 * a, 0.12f, 0.9f}, {390 + 80 * b, 0.08f, 0.6f}, {760 + 120 * c, 0.05f, 0.4f},
                  {1500 + 200 * d, 0.03f, 0.25f}},
                 rng, 0.0008f);
        // Starts 0.02 s in, at sample 960 for 48000 Hz, so these grains trail the noise and modes,
        // which start at 0.
        addGrains(buf, sr, static_cast<int>(0.02f * sr), 0.22f, 140, rng, crunchGrain(900, 3200, sr, 0.02f, 0.35f));
        break;
    }
    case SfxMaterial::Sand:
    case SfxMaterial::Gravel:
        u1 = rng.uniform();
        addModes(buf, sr, 0, {{90 + 30 * u1, 0.08f, 0.7f}}, rng, 0.004f);
        if (material == SfxMaterial::Sand)
            addGrains(buf, sr, 0, 0.32f, 3000, rng, rustleGrain(sr, 0.2f, 2400));
        else
            addGrains(buf, sr, 0, 0.32f, 900, rng, crunchGrain(1400, 4800, sr, 0.012f, 0.35f));
        break;
    case SfxMaterial::Glass:
        addNoise(buf, sr, 0, 0.015f, 1, 5000, 0.7f, 0.0002f, 0.01f, rng, 1500);
        addGrains(buf, sr, 0, 0.4f, 160, rng, glassShardGrain(sr));
        break;
    case SfxMaterial::Metal: {
        addNoise(buf, sr, 0, 0.02f, 0.5f, 3000, 0.8f, 0.0003f, 0.012f, rng, 0);
        float u[5];
        // One draw per mode, so the five partials shift independently instead of scaling together.
        for (float& x : u)
            x = rng.uniform();
        addModes(buf, sr, 0,
                 {{380 + 50 * u[0], 0.6f, 0.4f}, {1030 + 80 * u[1], 0.45f, 0.35f}, {1890 + 120 * u[2], 0.3f, 0.25f},
                  {2980 + 220 * u[3], 0.2f, 0.18f}, {4300 + 400 * u[4], 0.12f, 0.1f}},
                 rng, 0.0004f);
        break;
    }
    case SfxMaterial::Snow:
        addGrains(buf, sr, 0, 0.25f, 1500, rng, crunchGrain(800, 2400, sr, 0.007f, 0.25f));
        addNoise(buf, sr, 0, 0.2f, 0.18f, 1200, 0, 0.005f, 0.15f, rng, 0);
        break;
    case SfxMaterial::Leaves: {
        addGrains(buf, sr, 0, 0.28f, 1800, rng, crunchGrain(2500, 8000, sr, 0.004f, 0.3f));
        addGrains(buf, sr, 0, 0.3f, 900, rng, rustleGrain(sr, 0.22f, 4500));
        // Drawn after both grain layers, so a change to either can also move this mode for a given
        // seed.
        const float a = rng.uniform();
        addModes(buf, sr, 0, {{500 + 200 * a, 0.05f, 0.3f}}, rng, 0.001f);
        break;
    }
    case SfxMaterial::Cloth:
        addNoise(buf, sr, 0, 0.18f, 0.35f, 700, 0, 0.005f, 0.12f, rng, 0);
        addGrains(buf, sr, 0, 0.12f, 400, rng, rustleGrain(sr, 0.12f, 2500));
        break;
    // Also catches a newly added material until it gets a case of its own.
    default:
        drawTwo(u1, u2);
        addModes(buf, sr, 0, {{110 + 40 * u1, 0.08f, 0.8f}, {260 + 80 * u2, 0.05f, 0.4f}}, rng, 0.002f);
        addNoise(buf, sr, 0, 0.03f, 0.7f, 3000, 0.7f, 0.0003f, 0.02f, rng, 500);
        addGrains(buf, sr, 0, 0.3f, 260, rng, crunchGrain(1800, 6500, sr, 0.008f, 0.5f));
        addGrains(buf, sr, static_cast<int>(0.05f * sr), 0.28f, 90, rng, pebbleGrain(sr));
        break;
    }
    return finish(std::move(buf), sr, 0.8f, 28.0f);
}

Sound placeSound(float sr, SfxMaterial material, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf(static_cast<size_t>(std::max(0.25f * sr, 1.0f)), 0.0f);
    // Two draws are taken up front on every path; the third follows the soft branch and the fourth
    // belongs to Metal alone.
    const float u1 = rng.uniform();
    const float u2 = rng.uniform();
    const auto value = static_cast<int>(material);
    // Tests the enumerator's number, not its name, so reordering SfxMaterial silently changes
    // which materials count as soft. This runs before the switch, so a case there is reached only
    // when its number is outside 1, 2, 5, 6 and 11 to 14.
    const bool soft = value == 1 || value == 2 || value == 5 || value == 6 || (value >= 11 && value <= 14);
    if (soft) {
        addModes(buf, sr, 0, {{75 + 25 * u1, 0.08f, 0.9f}, {160 + 50 * u2, 0.05f, 0.4f}}, rng, 0.004f);
        addGrains(buf, sr, 0, 0.08f, 900, rng, rustleGrain(sr, 0.15f, 2600));
        return finish(std::move(buf), sr, 0.75f, 28.0f);
    }
    const float u3 = rng.uniform();
    switch (material) {
    case SfxMaterial::Wood:
        addModes(buf, sr, 0, {{160 + 40 * u1, 0.1f, 0.9f}, {420 + 80 * u2, 0.06f, 0.5f}, {900 + 150 * u3, 0.035f, 0.25f}},
                 rng, 0.0015f);
        addNoise(buf, sr, 0, 0.02f, 0.3f, 2000, 0.7f, 0.0005f, 0.012f, rng, 0);
        break;
    case SfxMaterial::Glass:
        addModes(buf, sr, 0, {{260 + 60 * u1, 0.05f, 0.6f}, {2600 + 400 * u2, 0.18f, 0.25f}, {4500 + 600 * u3, 0.12f, 0.15f}},
                 rng, 0.0005f);
        break;
    case SfxMaterial::Metal: {
        const float u4 = rng.uniform();
        addModes(buf, sr, 0,
                 {{240 + 40 * u1, 0.08f, 0.7f}, {880 + 80 * u2, 0.3f, 0.25f}, {1740 + 140 * u3, 0.22f, 0.18f},
                  {2800 + 250 * u4, 0.15f, 0.1f}},
                 rng, 0.0008f);
        break;
    }
    default:
        addModes(buf, sr, 0, {{120 + 30 * u1, 0.07f, 0.9f}, {310 + 70 * u2, 0.045f, 0.45f}, {700 + 120 * u3, 0.025f, 0.25f}},
                 rng, 0.0012f);
        addNoise(buf, sr, 0, 0.025f, 0.35f, 2800, 0.7f, 0.0004f, 0.015f, rng, 400);
        break;
    }
    return finish(std::move(buf), sr, 0.75f, 28.0f);
}

} // namespace tevak2::recipes
