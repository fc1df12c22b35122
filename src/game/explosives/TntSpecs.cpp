/*
 * Keeps the table of explosive kinds as constant data and answers lookups against it. A block
 * counts as a charge when its id stands in a row, so isTnt and spec work from the same list. Both
 * walk it from the top. The table is never written, so the span and the references handed out stay
 * valid for the whole run.
 */
#include "game/explosives/TntSystem.h"

#include <array>

namespace tevak2 {

namespace {

using E = TntEffect;

// The figures run in TntSpec's order: fuse seconds, terrain radius, damage radius, maximum damage,
// knockback, then colour. The size must grow with the rows: a 22nd row under a size of 21 does not
// compile, while a size larger than the rows leaves default entries that carry BlockId::Tnt and
// zero figures.
constexpr std::array<TntSpec, 21> kSpecs = {{
    {BlockId::Tnt, "tnt", E::Plain, 3.5f, 4.0f, 7.0f, 18.0f, 9.0f, {0.95f, 0.22f, 0.12f}},
    {BlockId::NuclearTnt, "nuclear_tnt", E::Nuclear, 7.0f, 12.0f, 20.0f, 70.0f, 20.0f, {0.45f, 1.0f, 0.12f}},
    {BlockId::OhioTnt, "ohio_tnt", E::Ohio, 3.0f, 6.0f, 10.0f, 30.0f, 12.0f, {1.0f, 0.55f, 0.05f}},
    {BlockId::InfernoTnt, "inferno_tnt", E::Inferno, 3.2f, 6.0f, 10.0f, 34.0f, 13.0f, {1.0f, 0.18f, 0.02f}},
    {BlockId::SecondTnt, "second_tnt", E::Second, 2.8f, 5.0f, 12.0f, 28.0f, 18.0f, {0.55f, 0.12f, 0.9f}},
    {BlockId::IceAgeTnt, "ice_age_tnt", E::IceAge, 4.0f, 5.0f, 10.0f, 22.0f, 8.0f, {0.45f, 0.88f, 1.0f}},
    {BlockId::OceanTnt, "ocean_tnt", E::Ocean, 3.5f, 5.5f, 9.0f, 20.0f, 9.0f, {0.1f, 0.55f, 1.0f}},
    {BlockId::LavaTnt, "lava_tnt", E::Lava, 3.5f, 5.5f, 10.0f, 32.0f, 11.0f, {1.0f, 0.35f, 0.02f}},
    {BlockId::MiningTnt, "mining_tnt", E::Mining, 2.5f, 8.0f, 7.0f, 16.0f, 6.0f, {0.95f, 0.78f, 0.18f}},
    {BlockId::ClusterTnt, "cluster_tnt", E::Cluster, 4.0f, 4.0f, 13.0f, 36.0f, 14.0f, {1.0f, 0.32f, 0.55f}},
    {BlockId::BouncyTnt, "bouncy_tnt", E::Bouncy, 2.2f, 1.5f, 14.0f, 8.0f, 32.0f, {0.2f, 1.0f, 0.45f}},
    {BlockId::GravityTnt, "gravity_tnt", E::Gravity, 5.0f, 2.5f, 16.0f, 18.0f, 28.0f, {0.3f, 0.1f, 0.45f}},
    {BlockId::LightningTnt, "lightning_tnt", E::Lightning, 1.4f, 3.0f, 14.0f, 45.0f, 15.0f, {0.95f, 0.95f, 0.25f}},
    {BlockId::SludgeTnt, "sludge_tnt", E::Sludge, 3.5f, 4.5f, 9.0f, 20.0f, 7.0f, {0.28f, 0.65f, 0.12f}},
    {BlockId::CoralTnt, "coral_tnt", E::Coral, 3.8f, 4.5f, 8.0f, 16.0f, 7.0f, {1.0f, 0.35f, 0.62f}},
    {BlockId::SakuraTnt, "sakura_tnt", E::Sakura, 3.0f, 4.0f, 8.0f, 14.0f, 10.0f, {1.0f, 0.55f, 0.82f}},
    {BlockId::PoopTnt, "poop_tnt", E::Poop, 2.8f, 5.0f, 9.0f, 24.0f, 11.0f, {0.48f, 0.27f, 0.1f}},
    {BlockId::WeedTnt, "weed_tnt", E::Weed, 4.2f, 5.0f, 10.0f, 18.0f, 12.0f, {0.25f, 0.9f, 0.28f}},
    {BlockId::SiliconTnt, "silicon_tnt", E::Silicon, 2.0f, 6.0f, 8.0f, 24.0f, 9.0f, {0.25f, 0.85f, 0.95f}},
    {BlockId::ZuvovozTnt, "zuvovoz_tnt", E::Zuvovoz, 6.0f, 7.0f, 15.0f, 52.0f, 20.0f, {0.95f, 0.72f, 0.15f}},
    {BlockId::BlackHoleTnt, "black_hole_tnt", E::BlackHole, 8.0f, 9.0f, 20.0f, 60.0f, 36.0f, {0.12f, 0.02f, 0.2f}},
}};

} // namespace

std::span<const TntSpec> TntSystem::specs() { return kSpecs; }

const TntSpec& TntSystem::spec(BlockId block)
{
    for (const TntSpec& s : kSpecs)
        if (s.id == block)
            return s;
    // Relies on the plain charge staying in row 0. Callers that must tell a real match from this
    // fallback ask isTnt first, as ignite and adoptOrphans do.
    return kSpecs[0];
}

bool TntSystem::isTnt(BlockId block)
{
    for (const TntSpec& s : kSpecs)
        if (s.id == block)
            return true;
    return false;
}

bool TntSystem::isZuvovozDebris(BlockId block)
{
    return block == BlockId::Planks || block == BlockId::WoodOak || block == BlockId::Wool;
}

} // namespace tevak2
