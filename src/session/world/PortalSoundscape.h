#pragma once

// The hums of portals and of the held dimensional gun: a sweep over a few
// chunk columns a frame finds the humming portal blocks around the listener
// and groups them into sources; four positional voices follow the nearest
// sources from frame to frame; loop slot 0 carries the held gun's hum.

#include "world/SoundId.h"
#include "block/BlockId.h"
#include "game/portalguns/PortalGun.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class AudioManager;
class World;

enum class PortalHum : uint8_t { Crucible = 0, Jorv, Inferno, Second, Cirrus, Zodazed, Jade, COUNT };

// The hum of a portal block; COUNT for every block that does not hum.
PortalHum portalHumOfBlock(BlockId block);
SoundId portalHumSound(PortalHum hum);
float portalHumGain(PortalHum hum);
float portalHumRadius(PortalHum hum);

struct PortalHumSource {
    PortalHum hum = PortalHum::Crucible;
    glm::vec3 pos{0.0f};
    float loudness = 1.0f;
};

// Main thread. Sweeps the 5 x 5 chunk columns around the listener a few columns
// per call; the published sources change only when a sweep ends.
class BlockPortalScanner {
public:
    void step(const World& world, const glm::vec3& listener, int columns);
    void reset();
    void addCell(PortalHum hum, const glm::ivec3& cell);
    void publish();
    const std::vector<PortalHumSource>& sources() const { return published_; }

private:
    struct Cluster {
        PortalHum hum = PortalHum::Crucible;
        glm::ivec3 lo{0};
        glm::ivec3 hi{0};
        glm::vec3 sum{0.0f};
        int count = 0;
    };
    void sweepColumn(const World& world, int column);

    const World* world_ = nullptr;
    glm::ivec3 centre_{0};
    int columns_ = 0;
    int cells_ = 0;
    std::vector<Cluster> clusters_;
    std::vector<PortalHumSource> published_;
};

// Main thread; lives as long as the main loop.
class PortalSoundscape {
public:
    using Source = PortalHumSource;
    struct Slot {
        bool used = false;
        PortalHum hum = PortalHum::COUNT;
        glm::vec3 pos{0.0f};
        float loudness = 1.0f;
        float lastDistance = -1.0f;
        float doppler = 1.0f;
        float pitch = 1.0f;
    };
    struct Frame {
        float dt = 0.0f;
        glm::vec3 eye{0.0f};
        HeldGun held = HeldGun::None;
        float speed = 0.0f;
        bool onGround = false;
        std::vector<Source> sources;
    };
    static std::vector<Source> sources(const BlockPortalScanner& scanner);

    void reset();
    void update(AudioManager& audio, const Frame& frame);
    void onStep(AudioManager& audio, HeldGun held, bool sprinting);
    // A shot kicks the gun's hum.
    void kick() { kick_ = 1.0f; }

    const std::array<Slot, 4>& slots() const { return slots_; }
    float gunGain() const { return gunGain_; }

private:
    void updateGun(AudioManager& audio, const Frame& frame, float dt);
    void updatePortals(AudioManager& audio, const Frame& frame, float dt);

    std::array<Slot, 4> slots_{};
    HeldGun gun_ = HeldGun::None;
    bool started_ = false;
    float level_ = 0.0f;
    float swell_ = 0.0f;
    float kick_ = 0.0f;
    float phase_ = 0.0f;
    float gunGain_ = 0.0f;
    uint32_t random_ = 0x2545F491u;
};

} // namespace tevak2
