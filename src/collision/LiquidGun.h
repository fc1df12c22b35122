#pragma once

// The liquid gun's gels as blocks: the coat state encoding, where a blob hit
// coats, writing coats as one batch, and what a body touches of them.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;

enum class GelKind : uint8_t {
    Propulsion = 0,
    Repulsion = 1,
    Conversion = 2,
    Adhesion = 3,
    Lubricant = 4,
    None = 5,
};

// The coat block of kind k is block kFirstGelBlockId + k.
inline constexpr uint16_t kFirstGelBlockId = 409;
// How fast the gun's water or lava parcel leaves the muzzle.
inline constexpr float kLiquidGunMuzzleSpeed = 18.0f;
// A coat's box is this thick beside the coated face.
inline constexpr float kGelThickness = 0.0625f;

// The kind of coat a block is; None for any block that is no coat.
GelKind gelKindOfBlock(uint16_t block);
// The face code in a coat's state names the direction from its cell into the
// block it coats: 0 -y (a floor), 1 +y, 2 -x, 3 +x, 4 -z, 5 +z; 6 and 7 read as -y.
glm::ivec3 gelDir(uint8_t state);
uint8_t gelStateForDir(const glm::ivec3& dir);
inline bool gelOnFloor(uint8_t state)
{
    return (state & 7) == 0;
}
// The coat's thin box inside the unit cell (corner at 0).
void gelCoatBox(uint8_t state, glm::vec3& lo, glm::vec3& hi);

// The block is solid, a full cube and not a liquid.
bool gelCoatable(const World& world, const glm::ivec3& cell);
// The coats of the 3x3x3 around a cell, which soap used there washes away.
std::vector<glm::ivec3> gelCellsAround(const World& world, const glm::ivec3& cell);
// The cell is air, a coat, or a replaceable block that is neither solid nor liquid.
bool gelCellOpen(const World& world, const glm::ivec3& cell);

// One coat to write (None removes it); state is the face code.
struct GelSplat {
    glm::ivec3 cell{0};
    GelKind kind = GelKind::Propulsion;
    uint8_t state = 0;
};

// The coats of one main-blob hit on the face of hitCell with outward normal n:
// the struck cell always, its eight neighbours in the face plane by chance.
void gelSplatCells(const World& world, const glm::ivec3& hitCell, const glm::ivec3& normal, GelKind kind,
                   uint32_t seed, std::vector<GelSplat>& out);

// Writes the splats as one batched edit (a later splat of a cell wins, cells
// already holding the coat are skipped) and relights each change; returns the
// cells that actually changed.
std::vector<GelSplat> applyGelSplats(World& world, const std::vector<GelSplat>& splats);

// The coat under the feet, and a wall coat beside the body with the direction to it.
struct GelContact {
    GelKind floor = GelKind::None;
    GelKind wall = GelKind::None;
    glm::ivec3 wallDir{0};
};

GelContact gelContactAt(const World& world, const glm::vec3& feet, float radius, float height);

// One volley from a gel's shot budget: an empty budget takes 10 shots from one
// gel item through the refill; false when the budget is empty and the refill fails.
inline bool drawGelVolley(float& tank, const std::function<bool()>& refill)
{
    if (tank < 1.0f) {
        if (!refill || !refill())
            return false;
        tank += 10.0f;
    }
    tank -= 1.0f;
    return true;
}

// A bottle of lubricant on worn armour: the coat rises by a quarter, up to 1.
void coatArmourWithLubricant(float& coat);
inline constexpr float kArmourLubricatedAbove = 0.2f;

// The gel last touched (none at first, so the first touch enters) and the
// time of the last enter, leave or step.
struct GelAudioState {
    GelKind kind = GelKind::None;
    double time = 0.0;
};
// The gel sounds of one frame: the gel entered, left or stepped on, the
// entering squish's volume, the slide loop's volume (0 none) and pitch, and
// whether the body touches a gel.
struct GelAudioEvent {
    uint8_t entered = 0;
    uint8_t left = 0;
    uint8_t step = 0;
    GelKind kind = GelKind::None;
    float enterVolume = 0.0f;
    float slideVolume = 0.0f;
    float slidePitch = 1.0f;
    uint8_t onGel = 0;
};
// contact: the body stands on the ground; impact: its downward speed;
// stepInterval: seconds between footsteps on gel (shorter while sprinting).
GelAudioEvent gelAudioStep(GelAudioState& state, GelKind kind, bool contact, float speed, float impact, double now,
                           double stepInterval);
// A repulsion pad throws the body up: one bounce per landing, at most one each 0.2 s.
bool gelBounce(const GelAudioEvent& e, double now, double& lastBounce);

} // namespace tevak2
