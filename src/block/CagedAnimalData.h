#pragma once

#include <cstdint>

namespace tevak2 {

// Heritable traits of an animal, 100 = average.
struct AnimalTraits {
    uint8_t meatYield = 100;
    uint8_t moveSpeed = 100;
    uint8_t bodySize = 100;
    uint8_t agingSpeed = 100;
    uint8_t ephedrineYield = 100;
    uint8_t manureRate = 100;

    bool operator==(const AnimalTraits&) const = default;
};

// The animal carried inside an animal cage stack. An empty record carries none.
struct CagedAnimalData {
    uint8_t type = 255;
    uint8_t flags = 0;
    uint8_t variant = 0;
    uint8_t familyGeneration = 0;
    uint8_t traitOriginDimension = 255;
    uint8_t traitOriginBiome = 255;
    float health = 1.0f;
    float age = 0.0f;
    uint32_t familyId = 0;
    uint32_t parentFamilyA = 0;
    uint32_t parentFamilyB = 0;
    AnimalTraits traits;

    bool occupied() const { return type != 255; }
    bool operator==(const CagedAnimalData&) const = default;
};

} // namespace tevak2
