#include "audio/SoundBank.h"

#include "block/BlockRegistry.h"

#include <iterator>

namespace tevak2 {
namespace {

struct MaterialSounds {
    SoundId breakId;
    SoundId step;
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
static_assert(std::size(kMaterialSounds) == 15);

const MaterialSounds& materialSounds(SfxMaterial material)
{
    const auto i = static_cast<size_t>(material);
    return i < std::size(kMaterialSounds) ? kMaterialSounds[i] : kMaterialSounds[0];
}

const Sound kNoSound;
const std::vector<Sound> kNoTakes;

} // namespace

const Sound& SoundBank::get(SoundId id) const
{
    const auto i = static_cast<size_t>(id);
    if (i >= m_takes.size() || m_takes[i].empty())
        return kNoSound;
    return m_takes[i].front();
}

int SoundBank::variantCount(SoundId id) const
{
    const auto i = static_cast<size_t>(id);
    return i < m_takes.size() ? static_cast<int>(m_takes[i].size()) : 0;
}

const std::vector<Sound>& SoundBank::variants(SoundId id) const
{
    const auto i = static_cast<size_t>(id);
    return i < m_takes.size() ? m_takes[i] : kNoTakes;
}

bool SoundBank::isLoopBed(SoundId id)
{
    return id >= SoundId::CrucibleHum && id <= SoundId::GelSlide;
}

const Sound* SoundBank::pick(SoundId id, uint32_t& state) const
{
    const auto i = static_cast<size_t>(id);
    if (i >= m_takes.size() || m_takes[i].empty())
        return nullptr;
    const std::vector<Sound>& list = m_takes[i];
    if (list.size() < 2)
        return &list.front();
    uint32_t x = state != 0 ? state : 0x6C8E9CF5u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return &list[x % list.size()];
}

SoundId SoundBank::breakFor(SfxMaterial material)
{
    return materialSounds(material).breakId;
}

SoundId SoundBank::stepFor(SfxMaterial material, int alternate)
{
    const MaterialSounds& m = materialSounds(material);
    return (alternate & 1) ? m.stepAlt : m.step;
}

SoundId SoundBank::placeFor(SfxMaterial material)
{
    return materialSounds(material).place;
}

} // namespace tevak2
