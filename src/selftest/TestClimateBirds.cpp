/*
 * Checks that two WorldGen objects built from the same seed agree on climate everywhere on a
 * coarse grid, that five climates turn up there, and that the bird species chosen for a climate
 * belong to it. It ends with the Bird mob's own flags and its model.
 */
#include "entity/BirdSpecies.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "render/MobRenderer.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

// A bird keeps its climate as a plain number; this lets the check compare it
// with the climate as written.
bool operator==(uint32_t stored, Climate climate)
{
    return stored == static_cast<uint32_t>(climate);
}

} // namespace

void testClimateBirds()
{
    selftest::describe("world climates + climate birds");
    auto a = std::make_unique<WorldGen>(1337u, GenMode::Overworld, SuperflatConfig{});
    auto b = std::make_unique<WorldGen>(1337u, GenMode::Overworld, SuperflatConfig{});

    bool seenClimates[5] = {};
    // 129 by 129 samples, 128 blocks apart. The grid has to be wide enough to meet five climates,
    // as a climate it misses fails the check below.
    for (int z = -8192; z <= 8192; z += 128) {
        for (int x = -8192; x <= 8192; x += 128) {
            const ClimateSample ca = a->climateAt(x, z);
            const ClimateSample cb = b->climateAt(x, z);
            CHECK(ca.climate==cb.climate);
            CHECK(std::abs(ca.temperature-cb.temperature)<.000001f);
            CHECK(std::abs(ca.humidity-cb.humidity)<.000001f);
            const int seen = static_cast<int>(ca.climate);
            if (seen >= 0 && seen < 5)
                seenClimates[seen] = true;
        }
    }
    for (const bool climateSeen : seenClimates)
        CHECK(climateSeen);

    std::string names[kBirdSpeciesCount];
    for (int c = 0; c < 5; ++c) {
        const Climate climate = static_cast<Climate>(c);
        CHECK(std::strlen(climateName(climate))>0);
        for (uint32_t v = 0; v < 5; ++v) {
            const uint8_t species = birdSpeciesForClimate(climate, v);
            const BirdSpecies& bird = birdSpecies(species);
            CHECK(bird.climate==climate);
            CHECK(std::strlen(bird.name)>0);
            CHECK(bird.scale>.5f&&bird.scale<1.5f);
            // Stored by species, so picks that repeat a species share one entry. A species no pick
            // reaches keeps a blank name, and two of those would match and fail the comparison
            // below.
            names[species % kBirdSpeciesCount] = bird.name ? bird.name : "";
        }
    }
    for (int i = 0; i < kBirdSpeciesCount; ++i)
        for (int j = i + 1; j < kBirdSpeciesCount; ++j)
            CHECK(names[i]!=names[j]);

    CHECK(isPassive(EntityType::Bird)&&isMobType(EntityType::Bird));
    CHECK(mobDef(EntityType::Bird).flying);
    CHECK(MobRenderer::hasProceduralModel(EntityType::Bird));
}

} // namespace tevak2
