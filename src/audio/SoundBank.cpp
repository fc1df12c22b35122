/*
 * Looks up takes by id and maps materials to ids through the material sound functions. An id
 * serves as a plain index, so the lookups check it against the table size first and answer a bad
 * one with a shared empty object, a null pointer or zero.
 */
#include "audio/SoundBank.h"

#include "block/BlockRegistry.h"
#include "world/MaterialSounds.h"

#include <iterator>

namespace tevak2 {
namespace {

const Sound kNoSound;
const std::vector<Sound> kNoTakes;

} // namespace

const Sound& SoundBank::get(SoundId id) const
{
    const auto i = static_cast<size_t>(id);
    if (i >= takes_.size() || takes_[i].empty())
        return kNoSound;
    return takes_[i].front();
}

int SoundBank::variantCount(SoundId id) const
{
    const auto i = static_cast<size_t>(id);
    return i < takes_.size() ? static_cast<int>(takes_[i].size()) : 0;
}

const std::vector<Sound>& SoundBank::variants(SoundId id) const
{
    const auto i = static_cast<size_t>(id);
    return i < takes_.size() ? takes_[i] : kNoTakes;
}

bool SoundBank::isLoopBed(SoundId id)
{
    // Relies on enum order: an id inserted between these two becomes a loop bed.
    return id >= SoundId::CrucibleHum && id <= SoundId::GelSlide;
}

const Sound* SoundBank::pick(SoundId id, uint32_t& state) const
{
    const auto i = static_cast<size_t>(id);
    if (i >= takes_.size() || takes_[i].empty())
        return nullptr;
    const std::vector<Sound>& list = takes_[i];
    if (list.size() < 2)
        return &list.front();
    // Xorshift maps zero to zero, so a zero state is replaced; otherwise it would yield the first
    // take forever.
    uint32_t x = state != 0 ? state : 0x6C8E9CF5u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return &list[x % list.size()];
}

SoundId SoundBank::breakFor(SfxMaterial material)
{
    return breakSoundFor(material);
}

SoundId SoundBank::stepFor(SfxMaterial material, int alternate)
{
    return stepSoundFor(material, alternate);
}

SoundId SoundBank::placeFor(SfxMaterial material)
{
    return placeSoundFor(material);
}

} // namespace tevak2
