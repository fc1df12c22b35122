#pragma once

// The mushroom trip. Declared with no effect until the side modes land.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// What the trip senses of the player each pass.
struct TripSenses {
    glm::vec3 pos{0.0f};
    glm::vec3 front{0.0f, 0.0f, -1.0f};
    std::string playerName;
    std::vector<std::string> transcript; // the chat's recent lines while the trip runs
};

// One thing the trip makes up: a chat line, or a sound at a place.
struct TripEvent {
    bool sound = false;
    std::string line;
    int32_t soundId = 0;
    glm::vec3 pos{0.0f};
    float volume = 0.0f;
};

class MushroomTrip {
public:
    // The post-effect inputs of a trip; a staged trip keeps them for the first frames.
    struct Visuals {
        float intensity = 0.0f;
        glm::vec3 skyWash{0.0f}; // the sky's wash colour
        float washStrength = 0.0f; // 0 without a trip
        glm::vec4 grade{0.0f};       // the two grading colours of the resolve
        glm::vec4 gradeB{0.0f};
    };
    // A phantom player seen during the trip.
    struct Phantom {
        glm::vec3 pos{0.0f};
        float yaw = 0.0f;
        float speed = 0.0f;
        float walkPhase = 0.0f;
        int32_t model = 0;
    };
    Visuals visuals() const;
    const std::vector<Phantom>& phantoms() const { return m_phantoms; }
    void reset();
    // Whether a trip is running, and its clock moved on by a time-scale step.
    bool active() const;
    void advance(float timeScale);
    void tick(float seconds);
    std::vector<TripEvent> update(float seconds, const TripSenses& senses);
    // The trip's chat generator learns from a line the player typed.
    void learnChat(const std::string& text);
    // One magic mushroom or fly agaric eaten: past threshold doses a trip may
    // reach its breakthrough when allowed; uncapped lets the dose keep growing.
    void consume(int32_t threshold, bool breakthroughAllowed, bool uncapped);
    // 1 when a breakthrough is due; reading it clears it.
    int takeBreakthrough();

    float intensity = 0.0f;
    float distortion = 0.0f;
    Visuals debugSimulate(float dose, bool down, uint32_t seed);

    // The mushroom kind a foraged column or Inferno cell yields (0: none).
    static int forageKind(uint32_t seed, int x, int z);
    static int infernoForageKind(uint32_t seed, int x, int y, int z);

private:
    std::vector<Phantom> m_phantoms;
};

} // namespace tevak2
