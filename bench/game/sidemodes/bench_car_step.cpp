#include "block/BlockRegistry.h"
#include "game/sidemodes/Cars.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A stone floor with its top at 65 and a ring of low walls, read through the
// same kind of probes the game passes.
void carBenchFloor(tevak2::World& world)
{
    for (int x = -40; x < 40; ++x)
        for (int z = -40; z < 40; ++z) {
            world.setBlock(x, 64, z, tevak2::BlockId::Stone);
            if (std::abs(x) == 30 || std::abs(z) == 30)
                world.setBlock(x, 65, z, tevak2::BlockId::Stone);
        }
}

tevak2::CarWorldProbe carBenchProbe(const tevak2::World& world)
{
    tevak2::CarWorldProbe p;
    p.groundHeight = [&world](float x, float z, int yHint) {
        const int cx = static_cast<int>(std::floor(x)), cz = static_cast<int>(std::floor(z));
        for (int y = yHint + 3; y >= yHint - 8; --y)
            if (world.isSolid(cx, y, cz))
                return static_cast<float>(y + 1);
        return 65.0f;
    };
    p.solidAt = [&world](int x, int y, int z) { return world.isSolid(x, y, z); };
    return p;
}

// One physics step of a car driving circles with nitro over the block world.
void BM_CarPhysicsStep(benchmark::State& state)
{
    tevak2::BlockRegistry::init();
    tevak2::World world;
    carBenchFloor(world);
    const tevak2::CarWorldProbe probe = carBenchProbe(world);
    tevak2::Car car;
    car.model = 2;
    car.pos = {0.5f, 65.0f, 0.5f};
    car.nitro = 100.0f;
    tevak2::CarInput in;
    in.throttle = true;
    in.steer = 0.6f;
    in.nitro = true;
    for (auto _ : state) {
        const tevak2::CarStep r = tevak2::stepCar(car, in, probe, 1.0f / 60.0f);
        benchmark::DoNotOptimize(r.skid);
        if (std::abs(car.pos.x) > 25.0f || std::abs(car.pos.z) > 25.0f)
            car.pos = {0.5f, 65.0f, 0.5f};
    }
}
BENCHMARK(BM_CarPhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
