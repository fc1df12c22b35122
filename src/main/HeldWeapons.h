#pragma once

// The per-pass upkeep of what the player holds before the body moves: the
// cervical dislocator, the tools that take the left button (and the heist's
// grip on the dealership), the pump shotgun and the vehicle flag.

#include <cstdint>

namespace tevak2 {

class Inventory;
enum class GameMode : int32_t;
struct Session;

// Steps 1 to 4 of the player's motion; blank while a screen takes the input.
void heldWeaponsStep(Session& s, bool blank);

// The yaw turned since the last pass, in degrees; a jump of more than 180
// (a teleport or a wrapped angle) counts as no turn.
float yawTurnSince(float lastYaw, float yaw);

// Whether the item in hand takes the left button away from mining: the portal
// guns, the pump shotgun, the chisel and the dislocator, outside Spectator.
bool leftButtonTool(uint16_t item, GameMode mode);

// A round loaded into the shotgun comes out of the carried slugs or shells;
// Creative loads for free. False when none was carried.
bool takeShotgunRound(Inventory& inventory, bool slug, GameMode mode);

} // namespace tevak2
