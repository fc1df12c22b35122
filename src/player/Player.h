#pragma once

// The local player's body and its controls. Declared with no effect until the
// player lands.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class GameMode : int32_t {
    Survival = 0,
    Creative = 1,
    Adventure = 2,
    Spectator = 3,
    Fleeing = 4,
    DaloQuorrin = 5,
    Sol = 6,
    SolQuorrin = 7,
    Ultra = 8,
    Terra = 9,
};

struct Player {
    glm::vec3 position{0.0f};
    GameMode gameMode = GameMode::Survival;
    float pcpTime = 0.0f;
    int32_t pcpLevel = 0;
};

class PlayerController {
public:
    explicit PlayerController(Player& player) : player(player) {}

    Player& player;
};

} // namespace tevak2
