#pragma once

// What the world tells the player: the world step records it here and the
// client drains the list once a frame into the chat, the sound mixer, the
// particles and the screens. A dedicated host drains it into its log. Main
// thread only.

#include "world/SoundId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

enum class WorldEventKind : uint8_t {
    Chat,  // text: one chat line
    Sound, // sound at volume
    SoundAt, // sound from the point at, at volume
    Tone,  // a plain tone: frequency, duration, volume
    Burst, // particles: at, colour, count, speed
    Shake, // the camera shakes by amount
    Screen, // the game switches to screen
};

struct WorldEvent {
    WorldEventKind kind = WorldEventKind::Chat;
    std::string text;
    SoundId sound{};
    float volume = 1.0f;
    float frequency = 0.0f;
    float duration = 0.0f;
    glm::vec3 at{0.0f};
    glm::vec3 colour{1.0f};
    int32_t count = 0;
    float amount = 0.0f; // a burst's speed, a shake's strength
    int32_t screen = 0;
};

struct WorldEvents {
    std::vector<WorldEvent> pending;

    void say(std::string line);
    void sound(SoundId id, float volume);
    void soundAt(SoundId id, const glm::vec3& at, float volume);
    void tone(float frequency, float duration, float volume);
    void burst(const glm::vec3& at, const glm::vec3& colour, int count, float speed);
    void shake(float amount);
    void screen(int32_t gameState);

    // Hands the pending events over and leaves the list empty.
    std::vector<WorldEvent> take();
};

} // namespace tevak2
