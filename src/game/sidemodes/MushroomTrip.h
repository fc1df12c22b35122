#pragma once

// The local player's mushroom trip: dose load, intensity, the schedule of the
// 22 effect layers, the breakthrough, the forage rolls, and what the player
// perceives (the shader look, mob looks, phantom players, invented chat and
// stray sounds). Nothing here draws, plays or changes the world; the game
// shows what it returns. Main thread only.

#include "game/sidemodes/TripMarkov.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

enum class TripFx : uint8_t {
    VertA0, VertA1, VertA2, VertA3, VertB0, VertB1, VertB2,
    FragA0, FragA1, FragA2, FragA3, FragB0, FragB1,
    Post0, Post1, Post2, Post3, PostB0, PostB1,
    MobPulse, MobMorph, WorldSwap,
};
inline constexpr int kTripFxCount = 22;

enum class TripSound : uint8_t {
    LaserCharge, Shimmer, ReverseSwell, Whisper, Bloop, Radio, PortalWhoosh, PortalSplash, COUNT,
};

// What the game tells the trip each frame; the trip never writes through it.
struct TripSenses {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    std::function<float(float, float)> groundHeight; // standing height of a column; may be empty
    std::string playerName;
    // The real chat so far; given only in the frame the chat model loads.
    const std::vector<std::string>* chatHistory = nullptr;
    bool staged = false; // a capture run's staged trip: phantoms appear at once, in view
};

struct TripPhantom {
    uint32_t id = 0;
    std::string name;
    std::array<uint8_t, 16> skinHash{};
    bool slim = false;
    glm::vec3 pos{0.0f};
    float yawDegrees = 0.0f;
    float speed = 0.0f;
    float heading = 0.0f;
    float walkPhase = 0.0f;
    float chatTimer = 0.0f;
    float wanderTimer = 0.0f;
    float leaveTimer = 0.0f;
    float stayThreshold = 0.0f;
    bool leaving = false;
    bool announced = false;
};

struct TripEvent {
    enum Kind : uint8_t { ChatEvent = 0, SoundEvent = 1 };
    uint8_t kind = ChatEvent;
    std::string text;
    TripSound sound = TripSound::Shimmer;
    glm::vec3 pos{0.0f};
    float gain = 0.0f;
};

// Everything the world shader and the post pass read for one frame; every
// field is its neutral value when nothing is shown.
struct TripVisuals {
    float intensity = 0.0f;
    glm::vec4 vertA{0.0f}, vertB{0.0f}, fragA{0.0f}, fragB{0.0f}, post{0.0f}, postB{0.0f};
    glm::vec4 swapFrom0{-1.0f}, swapTo0{-1.0f}, swapFrom1{-1.0f}, swapTo1{-1.0f}; // atlas layers
    glm::vec3 swapTint{0.0f};
    float swapAmount = 0.0f; // sky and fog blend toward swapTint, 0..0.85
    float swapSeed = 0.0f;   // the trip's swap seed, its bits stored as they are
    bool neutral() const;
};

struct MobLook {
    glm::vec3 scale{1.0f};
    int32_t morph = -1;
    float hue = 0.0f; // turns about the grey axis
};

class MushroomTrip {
public:
    MushroomTrip() = default;
    // Seeds both generators as staging does.
    explicit MushroomTrip(uint32_t seed);

    void consume(int breakthroughDoses, bool breakthroughs, bool unlimited);
    float intensity() const;
    bool comingDown() const;
    void tick(float dt);
    void schedule();
    float strength(TripFx fx) const;
    float weight(TripFx fx) const;
    bool takeBreakthrough();
    void reset();
    void debugSimulate(float intensity, bool comingDown, uint32_t seed);
    static float loadForIntensity(float intensity);
    static int forageKind(uint32_t seed, int x, int z);
    static bool forageDrop(uint32_t seed, int x, int z);
    static int infernoForageKind(uint32_t seed, int x, int y, int z);

    TripVisuals visuals() const;
    MobLook mobLook(uint32_t id, double time) const;
    std::vector<TripEvent> update(float dt, const TripSenses& senses);
    void learnChat(const std::string& text);
    void spawnPhantom(const TripSenses& senses);

    // The Weed world's own trip clock, which runs on the pass's time scale.
    void advance(float timeScale) { weedClock_ += timeScale; }
    float weedClock() const { return weedClock_; }

    float load() const { return load_; }
    int doses() const { return doses_; }
    float peak() const { return peak_; }
    bool active() const { return load_ > 0.0f; }
    float smoothedIntensity() const { return smoothedIntensity_; }
    const std::vector<TripPhantom>& phantoms() const { return phantoms_; }
    const TripMarkov& chatModel() const { return chat_; }
    float rand01();
    float layerRand01();

private:
    float rawStrength(int fx) const { return strengths_[static_cast<size_t>(fx)]; }
    void stepPhantoms(float dt, float is, const TripSenses& senses, std::vector<TripEvent>& events);
    void straySound(float dt, float is, const TripSenses& senses, std::vector<TripEvent>& events);

    float load_ = 0.0f;
    int32_t doses_ = 0;
    bool breakthrough_ = false;
    float peak_ = 0.0f;
    float sinceDose_ = 0.0f;
    float elapsed_ = 0.0f;
    float scheduleTimer_ = 0.0f;
    uint32_t rng_ = 0x00005EEDu;
    uint32_t layerRng_ = 0xA5F19D0Au;
    std::array<float, kTripFxCount> strengths_{};
    std::array<float, kTripFxCount> weights_{};
    std::array<float, kTripFxCount> lastStart_{};
    float smoothedIntensity_ = 0.0f;
    uint32_t swapSeed_ = 0;
    TripMarkov chat_;
    std::vector<TripPhantom> phantoms_;
    uint32_t nextPhantomId_ = 1;
    float spawnTimer_ = 0.0f;
    float soundTimer_ = 0.0f;
    float weedClock_ = 0.0f;
};

} // namespace tevak2
