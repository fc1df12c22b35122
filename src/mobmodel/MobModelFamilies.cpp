/*
 * Routes an entity type to the family builder that appends its boxes, trying the builders in turn
 * until one accepts the type.
 */
#include "mobmodel/MobModelFamilies.h"

namespace tevak2::mobshape {

bool familyModel(std::vector<Part>& parts, EntityType type, uint8_t variant)
{
    if (type == EntityType::VantoshObject) {
        objectShowModel(parts, variant);
        return true;
    }
    if (type == EntityType::Kith55) {
        kith55Model(parts);
        return true;
    }
    // The chain stops at the first true, so no later family adds boxes for a type already handled.
    return winterCharacterModel(parts, type) || franchiseModel(parts, type) || critterModel(parts, type) ||
           earedCharacterModel(parts, type, variant) || roloFamilyModel(parts, type) ||
           bossFamilyModel(parts, type) || secondCreatureModel(parts, type) || townActorModel(parts, type) ||
           scatlingModel(parts, type) || sewerBeastModel(parts, type);
}

} // namespace tevak2::mobshape
