#pragma once

// Box tables of the model builders: one row per box in list order.

#include "mobmodel/MobModel.h"

#include <span>

namespace tevak2::mobshape {

enum ModelRowFlag : uint32_t {
    kRowDetail = 1u << 0,
    kRowEye = 1u << 1,
    kRowFoot = 1u << 2,
    kRowRound = 1u << 3,
    kRowUntexturedOnly = 1u << 4,
};

// An accent below zero stands for the box's own colour.
inline constexpr glm::vec3 kSame{-1.0f};

struct ModelRow {
    glm::vec3 center;
    glm::vec3 size;
    glm::vec3 color;
    int32_t swing = 0;
    glm::vec3 accent = kSame;
    int32_t pattern = 0;
    uint32_t flags = 0;
    float roll = 0.0f;
    PartRole role = PartRole::None;
};

void appendRows(std::vector<Part>& parts, std::span<const ModelRow> rows);
// Multiplies the centres and sizes of parts [first, end) by k.
void scaleParts(std::vector<Part>& parts, size_t first, float k);

} // namespace tevak2::mobshape
