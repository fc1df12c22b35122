#include "mobmodel/MobModel.h"

#include "entity/EntityKinds.h"

namespace tevak2 {

// Each builder appends the model of the kinds its file draws and says whether
// the kind was one of them; the variant comes folded. A new model file adds
// its builder here, once below and once in the table.
namespace mobshape {

bool farmAnimalModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool jadeFamilyModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool chickenModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
// The variant is the fish species (0..17; others read as 0).
bool fishModel(std::vector<Part>& parts, EntityType type, uint8_t species);
bool humanoidCharacterModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool classicMonsterModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool objectShowModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool kith55Model(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool winterCharacterModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool franchiseModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool critterModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool earedCharacterModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool roloFamilyModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool bossFamilyModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool secondCreatureModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool townActorModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool scatlingModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool sewerBeastModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool wildAndSkyModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool companionModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool oddityModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool chamberPropModel(std::vector<Part>& parts, EntityType type, uint8_t variant);

} // namespace mobshape

namespace {

using ModelBuilder = bool (*)(std::vector<Part>& parts, EntityType type, uint8_t variant);

// Asked in order; the first that knows the kind builds it.
constexpr ModelBuilder kModelBuilders[] = {
    mobshape::farmAnimalModel,     mobshape::jadeFamilyModel,      mobshape::chickenModel,
    mobshape::fishModel,           mobshape::humanoidCharacterModel, mobshape::classicMonsterModel,
    mobshape::objectShowModel,     mobshape::kith55Model,          mobshape::winterCharacterModel,
    mobshape::franchiseModel,      mobshape::critterModel,         mobshape::earedCharacterModel,
    mobshape::roloFamilyModel,     mobshape::bossFamilyModel,      mobshape::secondCreatureModel,
    mobshape::townActorModel,      mobshape::scatlingModel,        mobshape::sewerBeastModel,
    mobshape::wildAndSkyModel,     mobshape::companionModel,       mobshape::oddityModel,
    mobshape::chamberPropModel,
};

} // namespace

std::vector<Part> buildPartsFor(EntityType type, uint8_t variant)
{
    const EntityType kind = canonicalEntityType(type);
    std::vector<Part> parts;
    for (ModelBuilder build : kModelBuilders) {
        if (build(parts, kind, variant))
            return parts;
        // A builder that declines after appending leaves nothing behind.
        parts.clear();
    }
    // Every other id, an unknown one included, has no box model to draw.
    return {};
}

} // namespace tevak2
