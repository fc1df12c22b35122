#pragma once

// The survival rules over a Player: damage with invulnerability and rage,
// fall damage on landing, and the per-frame hunger, regeneration and
// starvation clock. In Creative and Spectator nothing hurts and the tick keeps
// health and hunger full.

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

struct Player;
enum class DimId : uint8_t;
enum class HarmKind : uint8_t;
enum class Difficulty : uint8_t;

class Survival {
public:
    // The health left (the amount itself when nothing applies).
    static float damage(Player& p, float amount);
    // The same, remembering cause as what hurt when health falls.
    static float damage(Player& p, float amount, HarmKind cause);
    // A landing after a fall of fallDistance blocks; a healthFloor above 0
    // keeps a player who was above it from dropping below it.
    static void onLanded(Player& p, float fallDistance, float healthFloor);
    static void tick(Player& p, float dt);
    // The health that starvation leaves: 10 at Easy, 1 at Normal, 0 at Hard and above.
    static float starvationFloor(Difficulty d);
    // One PCP dose: a fresh high of 60 s, or a stack more (at most 5) and 60 s
    // more (at most 300) on a running one.
    static void takePcpDose(Player& p);
    // Whether a liquid at the head uses up breath: not watery stool in the Poop dimension.
    static bool liquidConsumesAir(DimId dim, BlockId liquid);
};

} // namespace tevak2
