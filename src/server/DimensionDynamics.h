#pragma once

// The world's half of the active dimension's step: fire, asteroids, the sewer,
// the storms, its entities with every player in it as an anchor, explosives,
// the tornado's notices, the Weed world's car and the homeroom raid's end. A
// joined game leaves all of it to its host but the notices.

#include "dimension/ScatlingSystem.h"
#include "game/progression/CurseSoak.h"
#include "util/AABB.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tevak2 {

namespace net {
struct PlayerState;
}

class Dimension;
class Inventory;
struct Player;
struct RemoteStandIns;
struct TornadoState;
struct WorldSession;
struct WorldStepFacts;

// The Weed world's car: how long the player has stood still and when the last
// car came. step() is true when a car should come now.
struct WeedCarClock {
    float still = 0.0f;
    double lastCar = -1e9;
    glm::vec3 lastPos{0.0f};
    bool hasLast = false;

    bool step(const glm::vec3& pos, float dt, double now, bool allowed);
};

// Where the car starts and how it moves: 18 blocks from the player against the
// camera's horizontal right, at 16 blocks per second along it (along x when the
// right has no horizontal length).
void weedCarStart(const glm::vec3& player, const glm::vec3& cameraRight, glm::vec3& start, glm::vec3& velocity);

// The storminess the tornado system of a world runs under: none (-1) in the
// worlds without weather (generator modes 11 to 14 and 16) and in pockets whose
// storm mode is not 2; in a stormy pocket +1 while the rain is above 0.65;
// elsewhere the overworld's rule over the play time, day length and rain.
float tornadoStorminess(uint32_t genMode, bool pocket, uint8_t pocketStormMode, float rain, float playTime,
                        float dayLength);

// Which remote players an asteroid impact hurts: those in the Weed world
// within 14 blocks of the impact point.
struct RemoteBody {
    uint8_t id = 0;
    uint8_t dim = 0;
    glm::vec3 pos{0.0f};
};
std::vector<uint8_t> asteroidVictims(const std::vector<RemoteBody>& players, const glm::vec3& impact);

// The tornado's hurt of remote players: at most once per second each.
struct TornadoHurtClock {
    double until[256] = {};
    // True, and the clock set, when the player may be hurt now.
    bool take(uint8_t id, double now);
};

// What the tornado notices do this frame, from the first tornado of the
// frame's list (null when there is none).
struct TornadoNotices {
    uint8_t lastPhase = 0;
    bool wasClose = false;
    double lastRoar = -1e9;
};
struct TornadoNoticeStep {
    std::string line;          // the chat line, empty for none
    bool watchTones = false;   // the two warning tones
    bool touchdown = false;    // the touchdown sound
    bool achievement = false;  // the player came within reach and lived
    bool roar = false;
    float roarVolume = 0.0f;
};
TornadoNoticeStep tornadoNoticeStep(TornadoNotices& n, const TornadoState* first, const glm::vec3& player,
                                    double now, bool alive);

// The end of a homeroom raid: true once, when the raiders of a running raid
// are all gone.
struct RaidWatch {
    bool running = false;
    bool step(int livingRaiders);
};

// The clocks the world's dynamics keep between frames.
struct DimensionDynamicsState {
    WeedCarClock weedCar;
    TornadoNotices tornadoNotices;
    TornadoHurtClock tornadoHurts;
    RaidWatch raid;
    uint32_t lastAsteroidImpact = 0;
    bool stormWarned = false; // "--stormwarn" has brought its hurricane forward
    std::map<uint8_t, ScatlingSystem::BodyClocks> seaBodies; // each guest's popcorn and compactor, on the host
    std::map<uint8_t, WeedCarClock> guestWeedCars;             // each guest's stillness in the Weed world
    std::map<int, RaidWatch> guestRaids;                        // the raids of the worlds only guests stand in
    std::map<uint8_t, CurseSoak> guestCurseSoaks;               // each guest's standing in the host's blood
    std::map<uint8_t, bool> guestsCursed;                       // told of the curse, until they lie dead
};

// The systems of a dimension only guests stand in, around the first guest's
// stand-in: the Weed world's asteroids and cars, the tornado and Revav Ari's
// storms, the homeroom raid's end; a guest they hurt or reward is told. The entities, fire, explosives and the sea
// go with the stand-in's step.
void stepGuestOnlyDynamics(WorldSession& w, Dimension& d, Player& standIn, const std::vector<net::PlayerState>& guests);

// The sewer world's step around its players: the most relics one of them
// carries counts for the campaign (the host's player's own when it is there, a
// guest's as the host counts what it handed it), a campaign under way wakes
// the queen of a burrow near any of them, the sea ticks around the anchor (the
// host's player, or the stand-in of the first guest when the host is
// elsewhere), and each guest's own body meets the sea's popcorn and compactors.
// What the sea tells its players goes to every guest there too.
void stepSeaAround(WorldSession& w, Dimension& d, Player& anchor, Inventory& inventory,
                   const std::vector<net::PlayerState>& guests, bool hostHere);

// The simulation of the dimension the player is in, after the forces a joined
// game takes from its host; tornadoes holds the frame's tornadoes on return.
// portalHoles: the openings' holes of the current dimension, seen by its entities.
void stepActiveDimension(WorldSession& w, Dimension& d, const WorldStepFacts& facts, RemoteStandIns& standIns,
                         const std::vector<AABB>* portalHoles, std::vector<TornadoState>& tornadoes);

} // namespace tevak2
