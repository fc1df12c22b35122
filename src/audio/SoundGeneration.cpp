/*
 * Collects seeded recipes as a list of jobs and runs them to fill the bank. A job names an id, a
 * take index and a callable that makes the sound, so the list can be built first and run in any
 * order. The full generation gathers the jobs of all families, spreads them over a thread pool and
 * gives empty ids a silent take. The family methods run the same kind of list on the calling
 * thread and leave other ids alone.
 */
#include "audio/SoundBank.h"
#include "audio/SoundBuilders.h"
#include "audio/SoundRecipes.h"

#include "block/BlockRegistry.h"
#include "util/ThreadPool.h"

#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>

namespace tevak2 {

namespace recipes {

// Take i gets the seed plus 7919 times i, so seed 22277 gives take 2 the seed 38115; unsigned
// arithmetic wraps without harm. Each job holds its own copy of the recipe and seed, as it runs
// after this function has returned.
void registerVariants(TakeList& list, SoundId id, int count, uint32_t seed, const Recipe& recipe)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t s = seed + 7919u * static_cast<uint32_t>(i);
        list.push_back({id, i, [recipe, s] { return recipe(s); }});
    }
}

// For an id with exactly one take. A second job for the same id here would target slot 0 again.
void addSingle(TakeList& list, SoundId id, std::function<Sound()> make)
{
    list.push_back({id, 0, std::move(make)});
}

} // namespace recipes

namespace {

using recipes::TakeList;

// One row feeds two ids that share a recipe, so it yields ten jobs at five takes each.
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

enum class MaterialRecipe : uint8_t { Step, Break, Place };

// One id with its take count, first seed and kind of recipe. An id must appear in one row only:
// take indices start at 0 in each row, so two rows would write the same slots, possibly from two
// threads.
struct MaterialRow {
    SoundId id;
    int takes;
    uint32_t seed;
    MaterialRecipe recipe;
    SfxMaterial material;
};

const MaterialRow kMaterialRows[] = {
    {SoundId::StepDirt, 6, 22277, MaterialRecipe::Step, SfxMaterial::Dirt},
    {SoundId::StepSnow, 6, 22278, MaterialRecipe::Step, SfxMaterial::Snow},
    {SoundId::StepMetal, 6, 22279, MaterialRecipe::Step, SfxMaterial::Metal},
    {SoundId::StepLeaves, 6, 22280, MaterialRecipe::Step, SfxMaterial::Leaves},
    {SoundId::StepCloth, 6, 22281, MaterialRecipe::Step, SfxMaterial::Cloth},
    {SoundId::StepGlass, 6, 22282, MaterialRecipe::Step, SfxMaterial::Glass},
    {SoundId::BreakStone, 4, 741281, MaterialRecipe::Break, SfxMaterial::Stone},
    {SoundId::BreakWood, 4, 741538, MaterialRecipe::Break, SfxMaterial::Wood},
    {SoundId::BreakGrass, 4, 741795, MaterialRecipe::Break, SfxMaterial::Grass},
    {SoundId::BreakSand, 4, 742052, MaterialRecipe::Break, SfxMaterial::Sand},
    {SoundId::BreakGlass, 4, 742309, MaterialRecipe::Break, SfxMaterial::Glass},
    {SoundId::BreakDirt, 4, 742566, MaterialRecipe::Break, SfxMaterial::Dirt},
    {SoundId::BreakLeaves, 4, 742823, MaterialRecipe::Break, SfxMaterial::Leaves},
    {SoundId::BreakMetal, 4, 743080, MaterialRecipe::Break, SfxMaterial::Metal},
    {SoundId::BreakSnow, 4, 743337, MaterialRecipe::Break, SfxMaterial::Snow},
    {SoundId::BreakCloth, 4, 743594, MaterialRecipe::Break, SfxMaterial::Cloth},
    {SoundId::Place, 4, 744109, MaterialRecipe::Place, SfxMaterial::Stone},
    {SoundId::PlaceStone, 4, 744624, MaterialRecipe::Place, SfxMaterial::Stone},
    {SoundId::PlaceWood, 4, 745139, MaterialRecipe::Place, SfxMaterial::Wood},
    {SoundId::PlaceSoft, 4, 745654, MaterialRecipe::Place, SfxMaterial::Dirt},
    {SoundId::PlaceGlass, 4, 746169, MaterialRecipe::Place, SfxMaterial::Glass},
    {SoundId::PlaceMetal, 4, 746684, MaterialRecipe::Place, SfxMaterial::Metal},
};
static_assert(std::size(kMaterialRows) == 22);

// Binds the rate and material by value and leaves only the seed open, which registerVariants
// supplies for each take. Step leaves the switch and shares the final return.
recipes::Recipe materialRecipe(float sr, MaterialRecipe kind, SfxMaterial material)
{
    switch (kind) {
    case MaterialRecipe::Break:
        return [sr, material](uint32_t s) { return recipes::breakSound(sr, material, s); };
    case MaterialRecipe::Place:
        return [sr, material](uint32_t s) { return recipes::placeSound(sr, material, s); };
    case MaterialRecipe::Step:
        break;
    }
    return [sr, material](uint32_t s) { return synth::footstep(sr, material, s); };
}

// Adds 140 jobs: 40 from the four footstep rows and 100 from the other table.
void materialTakes(TakeList& list, float sr)
{
    for (const FootstepRow& row : kFootsteps) {
        const recipes::Recipe step = materialRecipe(sr, MaterialRecipe::Step, row.material);
        recipes::registerVariants(list, row.step, kFootstepTakes, row.seed, step);
        // For stone the alternate seed is 22273 XOR 2583 = 23830. Changing either number changes
        // the sound of every alternate take.
        recipes::registerVariants(list, row.stepAlt, kFootstepTakes, row.seed ^ kAlternateStepSeed, step);
    }
    for (const MaterialRow& r : kMaterialRows)
        recipes::registerVariants(list, r.id, r.takes, r.seed, materialRecipe(sr, r.recipe, r.material));
}

} // namespace

void SoundBank::runTakes(std::vector<recipes::TakeJob>& jobs, bool parallel, const std::atomic<bool>* stop)
{
    // Every listed id is rebuilt from nothing, sized first so that workers
    // write disjoint slots and never reallocate a list.
    for (const recipes::TakeJob& job : jobs) {
        // Clearing is a pass of its own because several jobs share an id. In one pass, a later job
        // with a lower take index would leave the list too short.
        std::vector<Sound>& list = takes_[static_cast<size_t>(job.id)];
        list.clear();
        list.shrink_to_fit();
    }
    for (const recipes::TakeJob& job : jobs) {
        std::vector<Sound>& list = takes_[static_cast<size_t>(job.id)];
        // Grows the list to the highest take index plus one, whatever the order of the jobs: takes
        // 0 to 4 give five slots.
        if (list.size() < static_cast<size_t>(job.take) + 1)
            list.resize(static_cast<size_t>(job.take) + 1);
    }
    // Runs on the calling thread in list order; no pool is started for fewer than two jobs.
    if (!parallel || jobs.size() < 2) {
        for (recipes::TakeJob& job : jobs)
            takes_[static_cast<size_t>(job.id)][static_cast<size_t>(job.take)] = job.make();
        return;
    }

    std::mutex doneMutex;                  // guards done, with doneSignal
    std::condition_variable doneSignal;
    size_t done = 0;
    {
        // Declared after the mutex and the signal and in its own scope, so the pool is gone before
        // they are and before the stop flag is read below.
        ThreadPool pool(0);
        for (recipes::TakeJob& job : jobs) {
            // The task refers to the job and to the locals above, so this function must not return
            // until all tasks have been counted.
            pool.enqueue([this, &job, &doneMutex, &doneSignal, &done, stop] {
                // A job skipped after a stop is still counted below, or the wait would never end.
                if (stop == nullptr || !stop->load()) {
                    // The sound is made without a lock, which lets the workers run side by side;
                    // the lock covers only the counter.
                    Sound made = job.make();
                    takes_[static_cast<size_t>(job.id)][static_cast<size_t>(job.take)] = std::move(made);
                }
                std::lock_guard<std::mutex> lock(doneMutex);
                ++done;
                doneSignal.notify_one();
            });
        }
        std::unique_lock<std::mutex> lock(doneMutex);
        // The condition is tested before sleeping and after each wake-up, so jobs that finish
        // early and spurious wake-ups do no harm.
        doneSignal.wait(lock, [&] { return done == jobs.size(); });
    }
    // A stopped run leaves no half-filled list behind.
    if (stop != nullptr && stop->load())
        for (const recipes::TakeJob& job : jobs)
            takes_[static_cast<size_t>(job.id)].clear();
}

// Runs the stoppable version with a flag that stays false, so both give the same bank.
void SoundBank::generate(int sampleRate)
{
    const std::atomic<bool> never{false};
    generate(sampleRate, never);
}

void SoundBank::generate(int sampleRate, const std::atomic<bool>& stop)
{
    const float rate = static_cast<float>(sampleRate);
    TakeList jobs;
    // The families may be listed in any order, but no two may claim the same id and take, since
    // two workers would then write one slot.
    materialTakes(jobs, rate);
    recipes::playerTakes(jobs, rate);
    recipes::waterAndFireTakes(jobs, rate);
    recipes::creatureTakes(jobs, rate);
    recipes::movesetTakes(jobs, rate);
    recipes::vehicleAndPortalTakes(jobs, rate);
    recipes::dimensionalGunTakes(jobs, rate);
    recipes::portalBedTakes(jobs, rate);
    recipes::overseerVoiceTakes(jobs, rate);
    recipes::gelTakes(jobs, rate);
    recipes::tripTakes(jobs, rate);
    // The takes are independent pure functions, so the order they finish in changes nothing.
    runTakes(jobs, true, &stop);

    // Every id ends with at least one take, silent where no recipe made one.
    for (std::vector<Sound>& list : takes_) {
        // Also runs after a stop, when the cleared lists get one empty sound each. Afterwards
        // variantCount is at least 1 for every valid id, and pick returns a sound instead of null.
        if (list.empty())
            list.emplace_back();
    }
}

// Replaces the lists of the ids its jobs name and returns when they are done. Unlike the full run
// it adds no silent take to other ids.
void SoundBank::generateDimensionalGuns(float sampleRate)
{
    TakeList jobs;
    recipes::dimensionalGunTakes(jobs, sampleRate);
    runTakes(jobs, false);
}

void SoundBank::generatePortalBeds(float sampleRate)
{
    TakeList jobs;
    recipes::portalBedTakes(jobs, sampleRate);
    runTakes(jobs, false);
}

void SoundBank::generateOverseerVoice(float sampleRate)
{
    TakeList jobs;
    // The full run uses this same job list, so an equal rate rebuilds equal takes.
    recipes::overseerVoiceTakes(jobs, sampleRate);
    runTakes(jobs, false);
}

void SoundBank::generateGelSounds(float sampleRate)
{
    TakeList jobs;
    recipes::gelTakes(jobs, sampleRate);
    // Without a stop flag the run goes to its end.
    runTakes(jobs, false);
}

void SoundBank::generateTripSounds(float sampleRate)
{
    TakeList jobs;
    recipes::tripTakes(jobs, sampleRate);
    // The old takes are dropped first, so references and pointers from get, variants or pick for
    // these ids must not be kept across the call.
    runTakes(jobs, false);
}

} // namespace tevak2
