/*
 * Turns a block's sound material into the effect for breaking, stepping or placing, using one
 * constant table with a row per material. The three public functions share a single range-checked
 * lookup and differ only in the column they read. Nothing here changes at run time, so the calls
 * need no particular order.
 */
#include "world/MaterialSounds.h"

#include "block/BlockRegistry.h"

#include <iterator>

namespace tevak2 {
namespace {

struct MaterialSounds {
    SoundId breakId;
    SoundId step;
    // Repeats `step` where a material has a single take, as Dirt does, so callers need no special
    // case.
    SoundId stepAlt;
    SoundId place;
};

// Indexed by SfxMaterial 0..14; anything else sounds as stone.
const MaterialSounds kMaterialSounds[] = {
    {SoundId::BreakStone, SoundId::StepStone, SoundId::StepStoneAlt, SoundId::PlaceStone},   // None
    {SoundId::BreakGrass, SoundId::StepGrass, SoundId::StepGrassAlt, SoundId::PlaceSoft},    // Grass
    {SoundId::BreakDirt, SoundId::StepDirt, SoundId::StepDirt, SoundId::PlaceSoft},          // Dirt
    {SoundId::BreakStone, SoundId::StepStone, SoundId::StepStoneAlt, SoundId::PlaceStone},   // Stone
    {SoundId::BreakWood, SoundId::StepWood, SoundId::StepWoodAlt, SoundId::PlaceWood},       // Wood
    {SoundId::BreakSand, SoundId::StepSand, SoundId::StepSandAlt, SoundId::PlaceSoft},       // Sand
    {SoundId::BreakSand, SoundId::StepDirt, SoundId::StepDirt, SoundId::PlaceSoft},          // Gravel
    {SoundId::BreakGlass, SoundId::StepGlass, SoundId::StepGlass, SoundId::PlaceGlass},      // Glass
    {SoundId::BreakMetal, SoundId::StepMetal, SoundId::StepMetal, SoundId::PlaceMetal},      // Metal
    {SoundId::BreakStone, SoundId::StepStone, SoundId::StepStoneAlt, SoundId::PlaceStone},   // Water
    {SoundId::BreakStone, SoundId::StepStone, SoundId::StepStoneAlt, SoundId::PlaceStone},   // Lava
    {SoundId::BreakSnow, SoundId::StepSnow, SoundId::StepSnow, SoundId::PlaceSoft},          // Snow
    {SoundId::BreakLeaves, SoundId::StepLeaves, SoundId::StepLeaves, SoundId::PlaceSoft},    // Leaves
    {SoundId::BreakCloth, SoundId::StepCloth, SoundId::StepCloth, SoundId::PlaceSoft},       // Cloth
    {SoundId::BreakGrass, SoundId::StepGrass, SoundId::StepGrassAlt, SoundId::PlaceSoft},    // Plant
};
// Rows are matched by position alone: this catches a missing or extra row, but not two swapped
// ones.
static_assert(std::size(kMaterialSounds) == 15);

const MaterialSounds& materialSounds(SfxMaterial material)
{
    // The enum's underlying type is uint8_t, so the index is never negative and one upper bound is
    // enough: 14 reads the last row, 15 falls back to row 0.
    const auto i = static_cast<size_t>(material);
    return i < std::size(kMaterialSounds) ? kMaterialSounds[i] : kMaterialSounds[0];
}

} // namespace

SoundId breakSoundFor(SfxMaterial material)
{
    return materialSounds(material).breakId;
}

SoundId stepSoundFor(SfxMaterial material, int alternate)
{
    const MaterialSounds& m = materialSounds(material);
    // A running step counter can be passed as it is: 0, 1, 2, 3 gives step, stepAlt, step,
    // stepAlt.
    return (alternate & 1) ? m.stepAlt : m.step;
}

SoundId placeSoundFor(SfxMaterial material)
{
    return materialSounds(material).place;
}

} // namespace tevak2
