#pragma once

// The hums of portals and of the held portal gun. Declared with no effect until
// the portal gun lands: the scanner finds no block portal and nothing hums.

#include "game/portalguns/PortalGun.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class AudioManager;
class World;


// Block portals near the eye, rescanned a little at a time.
class BlockPortalScanner {
public:
    void step(const World& world, const glm::vec3& eye, int radius);
};

class PortalSoundscape {
public:
    struct Source {
        glm::vec3 pos{0.0f};
        float gain = 1.0f;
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
    void update(AudioManager& audio, const Frame& frame);
    void onStep(AudioManager& audio, HeldGun held, bool sprinting);
};

} // namespace tevak2
