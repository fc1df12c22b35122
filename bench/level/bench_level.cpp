/*
 * Times three parts of level storage on the same large generated level: building the file image in
 * memory, saving it to disk and loading it back. The image benchmark writes into a byte buffer, so
 * its time holds no disk work and can be set against the save. Save and load use a scratch file in
 * the temporary directory and remove it after their loops.
 */
#include "block/ItemIds.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tevak2;

namespace {

ItemStack stackOf(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

// A long-played world: full inventory, 2000 stacks of backpack, 300 full
// chests, 40 graves and 500 saved mobs.
LevelData filledLevel()
{
    LevelData d;
    for (size_t i = 0; i < d.inv.size(); ++i)
        d.inv[i] = stackOf(static_cast<ItemId>(448 + i), 64);
    // Ids run through 448 to 947 and then repeat, while counts run from 1 to 64, so repeats
    // differ: stack 0 is id 448 with count 1, stack 500 is id 448 with count 53.
    for (int i = 0; i < 2000; ++i)
        d.backpack.push_back(stackOf(static_cast<ItemId>(448 + i % 500), 1 + i % 64));
    for (int c = 0; c < 300; ++c) {
        LevelData::Chest chest;
        chest.dim = c % 5;
        chest.x = c;
        chest.y = 64;
        chest.z = -c;
        // The chest number shifts the ids by one, so neighbouring chests differ in content; the
        // added 1 keeps ids within 1 to 900 and off zero.
        for (size_t s = 0; s < chest.slots.size(); ++s)
            chest.slots[s] = stackOf(static_cast<ItemId>(1 + (c + s) % 900), 32);
        d.chests.push_back(chest);
    }
    for (int g = 0; g < 40; ++g)
        d.graves.push_back({0, g, 60, g, std::vector<ItemStack>(20, stackOf(items::Diamond, 3))});
    for (int m = 0; m < 500; ++m) {
        LevelData::SavedMob mob;
        mob.type = static_cast<uint8_t>(m % 120);
        mob.x = static_cast<float>(m);
        mob.inventory = {stackOf(items::Apple, 3)};
        d.mobs.push_back(mob);
    }
    return d;
}

// The process id in the name keeps two runs at the same time from writing to one file.
std::string scratchPath()
{
    return (std::filesystem::temp_directory_path() / ("tevak2_bench_level." + std::to_string(::getpid()))).string();
}

void BM_LevelImage(benchmark::State& state)
{
    const LevelData d = filledLevel();
    BlockRegistry::init();
    ItemRegistry::init();
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh writer in each pass, so growing the buffer is part of the measured cost.
        ByteWriter w;
        w.u32(levelfile::kCurrentMagic);
        levelfile::writeBodyFirst(w, d);
        levelfile::writeBodySecond(w, d);
        levelfile::writeSections(w, d);
        bytes = w.data.size();
        benchmark::DoNotOptimize(w.data.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LevelImage)->Unit(benchmark::kMillisecond);

void BM_SaveLevel(benchmark::State& state)
{
    const LevelData d = filledLevel();
    const std::string path = scratchPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(saveLevel(path, d));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLevel)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state)
{
    const std::string path = scratchPath();
    saveLevel(path, filledLevel());
    for (auto _ : state) {
        // Loads into a new level in each pass, so nothing from the last load is still in it;
        // building and destroying it is timed too.
        LevelData e;
        benchmark::DoNotOptimize(loadLevel(path, e));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

} // namespace
