#pragma once

// The game's answers to the Sol and Ultra hooks of the player controller:
// the sounds of each action, the bursts of a connected hit or a shot, and
// parrying shots in flight. They reach the audio, the particles and the
// current dimension's entities only through the sinks given here, so a
// test can listen in. Main thread only.

#include "audio/SoundId.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace tevak2 {

class AudioManager;
class ParticleSystem;
class PlayerController;
struct Entity;

struct MovesetEffects {
    std::function<void(SoundId, float volume)> play;
    std::function<void(SoundId, const glm::vec3& at, float volume)> play3D;
    std::function<void(float hz, float seconds, float volume)> tone;
    std::function<void(const glm::vec3& at, const glm::vec3& colour, int count, float spread)> burst;
    std::function<std::vector<Entity>*()> entities; // the player's current dimension's; null for none
    std::function<void(float speed)> speedBanner;    // the HUD's banner text and its expiry
};

MovesetEffects movesetEffects(AudioManager& audio, ParticleSystem& particles,
                              std::function<std::vector<Entity>*()> entities);
void installMovesetHooks(PlayerController& controller, MovesetEffects effects);

} // namespace tevak2
