#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;
class World;
enum class BlockId : uint16_t;

// The test-chamber wing (GenMode::Crucible): 24 chambers in a row along +x,
// chamber k with its local origin at world (96k, 64, 0).
namespace crucible {

inline constexpr int kChambers = 24;
inline constexpr int kChamberPitch = 96;
inline constexpr int kFloorY = 64;
// A ceiling pipe's drip: its speed cap in blocks per second and its life.
inline constexpr float kPipeDripSpeed = 7.0f;
inline constexpr float kPipeDripLife = 12.0f;

enum class ButtonKind : int32_t {
    Switch = 0, // pressed by a subject or a cube
    Socket = 1, // pressed only by a cube
};

enum class DoorMode : uint8_t {
    Hold = 0,    // open while every button of the mask is pressed
    Timed = 1,   // open until `seconds` after the last moment all were pressed
    Latched = 2, // open for good once all were pressed together
};

struct Button {
    glm::ivec3 pos{0};
    ButtonKind kind = ButtonKind::Switch;
};

struct Door {
    glm::ivec3 lo{0}, hi{0};
    uint8_t buttons = 0; // bit i: button i of the chamber
    DoorMode mode = DoorMode::Hold;
    float seconds = 0.0f;
};

struct Dropper {
    glm::vec3 pos{0.0f}; // where a new cube is released
    bool companion = false;
};

// A moving deck; its motion is platformTravel.
struct Platform {
    glm::ivec3 lo{0}, hi{0}; // the deck at rest
    glm::ivec3 travel{0};    // offset of the far dock
    float period = 1.0f;     // seconds of a full round trip
    int8_t button = -1;      // the button that runs it; -1 always runs
    uint16_t block = 400;    // crucible_metal
    float dockSeconds = 0.0f;
};

struct Turret {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f; // degrees
};

// Inclusive cells: a scrubbing grill field or a sludge pool.
struct Region {
    glm::ivec3 lo{0}, hi{0};
};

struct GelSource {
    glm::vec3 pos{0.0f}; // the nozzle
    glm::vec3 dir{0.0f, -1.0f, 0.0f};
    uint8_t gel = 0; // a GelKind value
};

// One opening of a chamber's pre-opened pair: the panel cell and its outward normal.
struct FixedPortal {
    glm::ivec3 wall{0};
    glm::ivec3 normal{0};
};

// One layout operation in local coordinates: a fill of the box, or a hollow
// room shell over it (whose `block` does not enter the evaluation).
struct Op {
    bool room = false;
    glm::ivec3 lo{0}, hi{0};
    uint16_t block = 0;
    uint8_t state = 0;
};

// One chamber of the chain; built once and never changed.
struct Chamber {
    const char* title = "";
    const char* goal = "";
    const char* hint = "";
    glm::ivec3 lo{0}, hi{0}; // box, inclusive
    glm::vec3 start{0.0f};
    float startYaw = 0.0f;
    std::vector<Button> buttons;
    std::vector<Door> doors;
    std::vector<Dropper> droppers;
    std::vector<Platform> platforms;
    std::vector<Turret> turrets;
    std::vector<Region> grills;
    std::vector<Region> goo;
    std::vector<GelSource> gelSources;
    bool hasPedestal = false;
    glm::ivec3 pedestal{0};
    bool hasFixedPortals = false;
    FixedPortal fixedPortals[2];
    glm::ivec3 lift{0};
    glm::vec3 overseer{0.0f};
    bool deviceAvailable = true; // the subject may carry the portal device here
    bool portalsRequired = false;
    std::vector<Op> ops;
};

// The chamber of an index clamped to 0..23.
const Chamber& chamber(int index);
// floor((x + 1) / 96) for -1 <= x < 2303, else -1; looks at x only.
int chamberAtX(double x);
// The chamber whose box holds the cell, or -1; the chamber comes from x alone.
int chamberAtBlock(int x, int y, int z);
int chamberAt(const glm::vec3& p);

// The wing's block at a world cell, with its state written to `state`.
BlockId blockAt(int x, int y, int z, uint8_t& state);
// blockAt for every cell of a box at once, x fastest, then z, then y.
void blocksIn(const glm::ivec3& lo, const glm::ivec3& hi, std::vector<uint16_t>& blocks, std::vector<uint8_t>& states);
// Writes the wing's blocks into a freshly generated chunk.
void generate(Chunk& chunk);

// Wing-wide grill table: the grills of every chamber in chamber order.
int grillCount();
const Region& grillByIndex(int index);
int grillIndex(int chamber, int grill);
// A strict overlap of the box with the field's cells.
bool grillTouches(const Region& g, const glm::vec3& min, const glm::vec3& max);
// Whether the segment meets the field's closed box.
bool grillSwept(const Region& g, const glm::vec3& from, const glm::vec3& to);
// The grill of from's chamber (index in its `grills`) that the segment
// from -> to enters first, hit set to the entry point; -1 when none.
int grillStopsShot(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit);
// Whether a body box (feet, full size) lies wholly inside its chamber's box,
// and unless ignoreBlocks is set, clear of every solid block.
bool bodyContained(const World& world, const glm::vec3& feet, const glm::vec3& size, bool ignoreBlocks);
bool boxInside(const Chamber& c, const glm::vec3& min, const glm::vec3& max);

// The one-byte size code a platform entity carries in its variant: width - 1
// in bits 0-1, height - 1 in bits 2-3, depth - 1 in bits 4-6, glass in bit 7.
inline constexpr uint8_t kPlatformGlass = 0x80;
inline uint8_t platformVariant(int width, int height, int depth, bool glass)
{
    const auto fit = [](int v, int most) { return v < 1 ? 0 : (v > most ? most - 1 : v - 1); };
    return static_cast<uint8_t>(fit(width, 4) | fit(height, 4) << 2 | fit(depth, 8) << 4 | (glass ? kPlatformGlass : 0));
}
inline glm::ivec3 platformSize(uint8_t v)
{
    return {(v & 3) + 1, ((v >> 2) & 3) + 1, ((v >> 4) & 7) + 1};
}

// A platform's offset from rest at a time: button-driven ones follow runTime,
// the others the world clock.
glm::vec3 platformTravel(const Platform& p, double worldTime, double runTime);
glm::ivec3 platformOffset(const Platform& p, double worldTime, double runTime);

// One stop of the trip home after the last chamber.
struct ExitStop {
    int32_t dim = 0; // DimId
    glm::vec3 feet{0.0f};
};

// The stops of the trip home: the stored return point (unless it is in the wing),
// then the spawn unless the return point already is the spawn.
inline std::vector<ExitStop> exitRoute(bool returnValid, int returnDim, const glm::vec3& returnFeet, int spawnDim,
                                       const glm::vec3& spawnFeet, int wingDim)
{
    std::vector<ExitStop> stops;
    if (returnValid && returnDim != wingDim) {
        stops.push_back({returnDim, returnFeet});
        const glm::vec3 d = spawnFeet - returnFeet;
        if (returnDim == spawnDim && d.x * d.x + d.y * d.y + d.z * d.z <= 0.25f)
            return stops;
    }
    stops.push_back({spawnDim, spawnFeet});
    return stops;
}

// A departure on a chamber's exit lift, fed every frame with the chamber of the
// lift under the subject (-1 none).
struct LiftDeparture {
    int32_t chamber = -1;
    float elapsed = 0.0f;

    // True when a departure starts (the chamber changed to a real one).
    bool update(int k, float dt)
    {
        if (k != chamber) {
            chamber = k;
            elapsed = 0.0f;
            return k >= 0;
        }
        if (k >= 0 && progress() < 1.0f)
            elapsed += dt;
        return false;
    }
    float progress() const
    {
        const float p = elapsed / (chamber == 23 ? 2.25f : 0.95f);
        return p < 1.0f ? p : 1.0f;
    }
    bool ready() const { return chamber >= 0 && progress() >= 1.0f; }
};

} // namespace crucible
} // namespace tevak2
