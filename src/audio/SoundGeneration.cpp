#include "audio/SoundBank.h"

#include "block/BlockRegistry.h"

#include <iterator>

namespace tevak2 {
namespace {

// What a recipe reads besides its seed.
struct RecipeInput {
    float sampleRate;
    SfxMaterial material;
};

using Recipe = Sound (*)(const RecipeInput& in, uint32_t seed);
// The driver's own sounds: one take each, fixed seeds inside.
using OwnSound = Sound (*)(float sampleRate);

struct FootstepRow {
    SfxMaterial material;
    SoundId step;
    SoundId stepAlt;
    uint32_t seed;
};

// A base step and its alternate differ only by the seed (base XOR 2583).
constexpr uint32_t kAlternateStepSeed = 2583;

const FootstepRow kFootsteps[] = {
    {SfxMaterial::Stone, SoundId::StepStone, SoundId::StepStoneAlt, 22273},
    {SfxMaterial::Grass, SoundId::StepGrass, SoundId::StepGrassAlt, 22274},
    {SfxMaterial::Wood, SoundId::StepWood, SoundId::StepWoodAlt, 22275},
    {SfxMaterial::Sand, SoundId::StepSand, SoundId::StepSandAlt, 22276},
};
static_assert(std::size(kFootsteps) == 4);
constexpr int kFootstepTakes = 5;
// The footstep recipe of the four rows above.
constexpr Recipe kFootstepRecipe = nullptr;

struct Registration {
    SoundId id;
    int takes;
    uint32_t seed;
    Recipe recipe;
    SfxMaterial material;
};

// Call order after the footstep rows. A row whose recipe is not written yet
// carries none: its id keeps no take and the fill pass gives it a silent one.
const Registration kRegistrations[] = {
    {SoundId::StepDirt, 6, 22277, nullptr, SfxMaterial::None},
    {SoundId::StepSnow, 6, 22278, nullptr, SfxMaterial::None},
    {SoundId::StepMetal, 6, 22279, nullptr, SfxMaterial::None},
    {SoundId::StepLeaves, 6, 22280, nullptr, SfxMaterial::None},
    {SoundId::StepCloth, 6, 22281, nullptr, SfxMaterial::None},
    {SoundId::StepGlass, 6, 22282, nullptr, SfxMaterial::None},
    {SoundId::BreakStone, 4, 741281, nullptr, SfxMaterial::Stone},
    {SoundId::BreakWood, 4, 741538, nullptr, SfxMaterial::Wood},
    {SoundId::BreakGrass, 4, 741795, nullptr, SfxMaterial::Grass},
    {SoundId::BreakSand, 4, 742052, nullptr, SfxMaterial::Sand},
    {SoundId::BreakGlass, 4, 742309, nullptr, SfxMaterial::Glass},
    {SoundId::BreakDirt, 4, 742566, nullptr, SfxMaterial::Dirt},
    {SoundId::BreakLeaves, 4, 742823, nullptr, SfxMaterial::Leaves},
    {SoundId::BreakMetal, 4, 743080, nullptr, SfxMaterial::Metal},
    {SoundId::BreakSnow, 4, 743337, nullptr, SfxMaterial::Snow},
    {SoundId::BreakCloth, 4, 743594, nullptr, SfxMaterial::Cloth},
    {SoundId::Place, 4, 744109, nullptr, SfxMaterial::Stone},
    {SoundId::PlaceStone, 4, 744624, nullptr, SfxMaterial::Stone},
    {SoundId::PlaceWood, 4, 745139, nullptr, SfxMaterial::Wood},
    {SoundId::PlaceSoft, 4, 745654, nullptr, SfxMaterial::Dirt},
    {SoundId::PlaceGlass, 4, 746169, nullptr, SfxMaterial::Glass},
    {SoundId::PlaceMetal, 4, 746684, nullptr, SfxMaterial::Metal},
    {SoundId::Hurt, 4, 18983, nullptr, SfxMaterial::None},
    {SoundId::DamageTick, 2, 55233, nullptr, SfxMaterial::None},
    {SoundId::Pickup, 4, 40043, nullptr, SfxMaterial::None},
    {SoundId::Eat, 3, 60016, nullptr, SfxMaterial::None},
    {SoundId::Burp, 3, 45225, nullptr, SfxMaterial::None},
    {SoundId::Splash, 3, 23066, nullptr, SfxMaterial::None},
    {SoundId::SwimStrokeA, 3, 24090, nullptr, SfxMaterial::None},
    {SoundId::SwimStrokeB, 3, 24091, nullptr, SfxMaterial::None},
    {SoundId::WaterRush, 3, 15130, nullptr, SfxMaterial::None},
    {SoundId::GeyserBurst, 3, 28277, nullptr, SfxMaterial::None},
    {SoundId::FireCrackle, 3, 61920, nullptr, SfxMaterial::None},
    {SoundId::Explode, 3, 59617, nullptr, SfxMaterial::None},
    {SoundId::ThunderBoots, 2, 31488, nullptr, SfxMaterial::None},
};
static_assert(std::size(kRegistrations) == 35);

// Between the thunder boots and the mob voices comes the wind gust, one of the
// driver's own sounds; the rest of the table follows it.
const Registration kVoiceRegistrations[] = {
    {SoundId::MobHurt, 4, 15121, nullptr, SfxMaterial::None},
    {SoundId::MobDeath, 3, 56999, nullptr, SfxMaterial::None},
    {SoundId::ZombieGroan, 4, 8296, nullptr, SfxMaterial::None},
    {SoundId::ZombieHurt, 3, 8297, nullptr, SfxMaterial::None},
    {SoundId::SkeletonRattle, 3, 24186, nullptr, SfxMaterial::None},
    {SoundId::SkeletonHurt, 3, 24187, nullptr, SfxMaterial::None},
    {SoundId::BlastlingHiss, 2, 49888, nullptr, SfxMaterial::None},
    {SoundId::CowMoo, 3, 49312, nullptr, SfxMaterial::None},
    {SoundId::CowHurt, 3, 49313, nullptr, SfxMaterial::None},
    {SoundId::SheepBaa, 3, 24288, nullptr, SfxMaterial::None},
    {SoundId::SheepHurt, 3, 24289, nullptr, SfxMaterial::None},
    {SoundId::PigOink, 3, 37216, nullptr, SfxMaterial::None},
    {SoundId::PigHurt, 3, 37217, nullptr, SfxMaterial::None},
    {SoundId::ChickenCluck, 3, 50204, nullptr, SfxMaterial::None},
    {SoundId::ChickenHurt, 3, 50205, nullptr, SfxMaterial::None},
    {SoundId::BowShoot, 3, 45232, nullptr, SfxMaterial::None},
};
static_assert(std::size(kVoiceRegistrations) == 16);

struct OwnRow {
    SoundId id;
    OwnSound make;
};

const OwnRow kWindGust = {SoundId::TornadoGust, nullptr};

// The driver's own sounds after the bow; only the engine is a loop.
const OwnRow kOwnSounds[] = {
    {SoundId::ToskoBounce, nullptr},  {SoundId::RulerSlap, nullptr},
    {SoundId::SolJump, nullptr},      {SoundId::SolPunch, nullptr},
    {SoundId::SolPound, nullptr},     {SoundId::SolOneUp, nullptr},
    {SoundId::SolGameOver, nullptr},  {SoundId::CarEngine, nullptr},
    {SoundId::CarStart, nullptr},     {SoundId::TireSkid, nullptr},
    {SoundId::ShotgunBlast, nullptr}, {SoundId::ShotgunPump, nullptr},
    {SoundId::PortalFire, nullptr},   {SoundId::PortalOpen, nullptr},
    {SoundId::PortalEnter, nullptr},
};
static_assert(std::size(kOwnSounds) == 15);

} // namespace

void SoundBank::registerVariants(SoundId id, int count, uint32_t seed,
                                 const std::function<Sound(uint32_t)>& recipe)
{
    std::vector<Sound>& list = m_takes[static_cast<size_t>(id)];
    list.clear();
    list.shrink_to_fit();
    if (!recipe)
        return;
    for (int i = 0; i < count; ++i)
        list.push_back(recipe(seed + 7919u * static_cast<uint32_t>(i)));
}

void SoundBank::clearRange(SoundId first, SoundId last)
{
    for (auto i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) {
        m_takes[i].clear();
        m_takes[i].shrink_to_fit();
    }
}

void SoundBank::generate(int sampleRate)
{
    const float rate = static_cast<float>(sampleRate);

    auto registerRow = [&](SoundId id, int takes, uint32_t seed, Recipe recipe, SfxMaterial material) {
        std::function<Sound(uint32_t)> make;
        if (recipe)
            make = [recipe, in = RecipeInput{rate, material}](uint32_t s) { return recipe(in, s); };
        registerVariants(id, takes, seed, make);
    };
    auto writeOwn = [&](const OwnRow& row) {
        std::vector<Sound>& list = m_takes[static_cast<size_t>(row.id)];
        list.clear();
        list.shrink_to_fit();
        if (row.make)
            list.push_back(row.make(rate));
    };

    for (const FootstepRow& row : kFootsteps) {
        registerRow(row.step, kFootstepTakes, row.seed, kFootstepRecipe, row.material);
        registerRow(row.stepAlt, kFootstepTakes, row.seed ^ kAlternateStepSeed, kFootstepRecipe,
                    row.material);
    }
    for (const Registration& r : kRegistrations)
        registerRow(r.id, r.takes, r.seed, r.recipe, r.material);
    writeOwn(kWindGust);
    for (const Registration& r : kVoiceRegistrations)
        registerRow(r.id, r.takes, r.seed, r.recipe, r.material);
    for (const OwnRow& row : kOwnSounds)
        writeOwn(row);

    generateDimensionalGuns(rate);
    generatePortalBeds(rate);
    generateOverseerVoice(rate);
    generateGelSounds(rate);
    generateTripSounds(rate);

    // Every id ends with at least one take, silent where no recipe made one.
    for (std::vector<Sound>& list : m_takes) {
        if (list.empty())
            list.emplace_back();
    }
}

// The families' recipes are not written yet: each only clears its ids, so a
// second generate still rebuilds the bank from nothing.
void SoundBank::generateDimensionalGuns(float)
{
    clearRange(SoundId::CrucibleEquip, SoundId::RevavariStep);
}

void SoundBank::generatePortalBeds(float)
{
    clearRange(SoundId::CrucibleHum, SoundId::PortalHumJade);
}

void SoundBank::generateOverseerVoice(float)
{
    clearRange(SoundId::Tevak8dosWake, SoundId::Tevak8dosGrill);
}

void SoundBank::generateGelSounds(float)
{
    clearRange(SoundId::GelSquish, SoundId::CrucibleTickHurry);
    clearRange(SoundId::GelSlide, SoundId::GelSlide);
    clearRange(SoundId::CrucibleClear, SoundId::CrucibleFinale);
}

void SoundBank::generateTripSounds(float)
{
    clearRange(SoundId::TripLaserCharge, SoundId::TripRadio);
}

} // namespace tevak2
