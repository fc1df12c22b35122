#pragma once

// The builders of the creature families beyond the farm, humanoid, monster and
// Jade sets; each family lives in a file of its own.

#include "mobmodel/MobModel.h"

namespace tevak2::mobshape {

// Appends the model of one of these families; false for a type of none of them.
bool familyModel(std::vector<Part>& parts, EntityType type, uint8_t variant);

void objectShowModel(std::vector<Part>& parts, uint8_t variant);
bool franchiseModel(std::vector<Part>& parts, EntityType type);
bool critterModel(std::vector<Part>& parts, EntityType type);
void kith55Model(std::vector<Part>& parts);
bool winterCharacterModel(std::vector<Part>& parts, EntityType type);
bool earedCharacterModel(std::vector<Part>& parts, EntityType type, uint8_t variant);
bool roloFamilyModel(std::vector<Part>& parts, EntityType type);
bool bossFamilyModel(std::vector<Part>& parts, EntityType type);
bool secondCreatureModel(std::vector<Part>& parts, EntityType type);
bool townActorModel(std::vector<Part>& parts, EntityType type);
bool scatlingModel(std::vector<Part>& parts, EntityType type);
bool sewerBeastModel(std::vector<Part>& parts, EntityType type);

} // namespace tevak2::mobshape
