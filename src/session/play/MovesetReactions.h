#pragma once

// The game's answers to the Sol and Ultra hooks of the player controller:
// the sounds of each action, the bursts of a connected hit or a shot, and
// parrying shots in flight. They reach the audio, the particles and the
// current dimension's entities only through the sinks given here, so a
// test can listen in. Main thread only.

#include "world/SoundId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

class AudioManager;
class ParticleSystem;
class PlayerController;
struct Entity;
struct UltraFireEvent;
enum class UltraFireKind : uint8_t;

struct MovesetEffects {
    std::function<void(SoundId, float volume)> play;
    std::function<void(SoundId, const glm::vec3& at, float volume)> play3D;
    std::function<void(float hz, float seconds, float volume)> tone;
    std::function<void(const glm::vec3& at, const glm::vec3& colour, int count, float spread)> burst;
    std::function<std::vector<Entity>*()> entities; // the player's current dimension's; null for none
    std::function<void(float speed)> speedBanner;    // the HUD's banner text and its expiry
    std::function<void(const std::string& line)> say; // a chat line
    std::function<void(float amount)> shake;          // the camera shake of this frame
    // What a shot of the arsenal does in the world, after its muzzle burst and sound.
    std::function<void(const UltraFireEvent& event, const glm::vec3& eye, const glm::vec3& dir)> fire;
    // A slam's blow to every creature within reach of the player's feet.
    std::function<void(float damage, float reach)> slam;
    // A ground pound's blow to every creature within reach of the player's feet.
    std::function<void(float damage, float reach)> pound;
    // A joined game's parry: the host is asked to send the shot of that net id
    // back along dir; the game shows it turned meanwhile.
    std::function<void(uint32_t netId, const glm::vec3& dir)> askDeflect;
};

MovesetEffects movesetEffects(AudioManager& audio, ParticleSystem& particles,
                              std::function<std::vector<Entity>*()> entities);
void installMovesetHooks(PlayerController& controller, MovesetEffects effects);

// The colour of a shot's muzzle burst and of its marks.
glm::vec3 ultraFireColour(UltraFireKind kind);

// One entity an area blow reaches and the push it takes.
struct AreaBlowTarget {
    int32_t entity = -1; // index into the list searched
    glm::vec3 knockback{0.0f};
};
// Every living entity of the list whose feet lie within reach of feet, each
// pushed knock along the level direction away from feet (along +x when it
// stands on them). Indices in list order.
std::vector<AreaBlowTarget> areaBlowTargets(const std::vector<Entity>& list, const glm::vec3& feet, float reach,
                                            float knock);

} // namespace tevak2
