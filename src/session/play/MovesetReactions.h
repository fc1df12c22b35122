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
class EntityManager;
struct Player;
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
};

MovesetEffects movesetEffects(AudioManager& audio, ParticleSystem& particles,
                              std::function<std::vector<Entity>*()> entities);
void installMovesetHooks(PlayerController& controller, MovesetEffects effects);

// The colour of a shot's muzzle burst and of its marks.
glm::vec3 ultraFireColour(UltraFireKind kind);

// The Ultra slam's blow: every living entity within reach of the player's feet
// takes the damage scaled by the player's attack, knocked away from the player.
void slamCreatures(EntityManager& entities, const Player& player, float damage, float reach);
// The same over the entities a joined game shows, each blow handed to strike
// (the attack hook, which asks the host).
void slamCreatures(const std::vector<Entity>& shown, const Player& player, float damage, float reach,
                   const std::function<void(int32_t entity, float damage, const glm::vec3& knockback)>& strike);

} // namespace tevak2
