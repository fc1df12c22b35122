/*
 * Maps five creature types to shared spider, cube and biped builders, which differ here just in
 * colours and closing numbers. No boxes are added locally, so shape changes belong in those
 * builders and affect their other users too.
 */
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

bool secondCreatureModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::NullMite:
        modelSpider(parts, {0.12f, 0.07f, 0.18f}, {0.62f, 0.34f, 0.9f});
        return true;
    case EntityType::PearlWraith:
        modelCubeCreature(parts, {0.72f, 0.88f, 0.92f}, {0.38f, 0.18f, 0.62f}, 6, 1.45f);
        return true;
    case EntityType::GlassWatcher:
        modelBiped(parts, {0.48f, 0.86f, 0.96f}, {0.72f, 0.94f, 1.0f}, {0.34f, 0.72f, 0.92f}, {0.95f, 0.98f, 1.0f},
                   6, 1.55f);
        return true;
    case EntityType::LapisLibrarian:
        modelBiped(parts, {0.12f, 0.18f, 0.46f}, {0.08f, 0.1f, 0.26f}, {0.1f, 0.14f, 0.34f}, {0.8f, 0.68f, 0.32f}, 5,
                   1.85f);
        return true;
    case EntityType::SecondSentinel:
        modelBiped(parts, {0.08f, 0.06f, 0.12f}, {0.2f, 0.16f, 0.32f}, {0.1f, 0.08f, 0.2f}, {0.86f, 0.68f, 0.18f}, 7,
                   2.15f);
        return true;
    // False tells the caller that this family does not cover the type; the part list is unchanged.
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
