#pragma once

// Mobs, dropped items and held items. Declared with no effect until the mob
// renderer lands: every draw does nothing.

#include "game/sidemodes/Dislocator.h"
#include "player/ViewBob.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

namespace rhi {
class Device;
}
class DynamicLightSet;
class MushroomTrip;
class Texture;
struct UltraArsenal;
class World;
struct BloodPool;
struct Entity;

class MobRenderer {
public:
    // A lit box of the test chambers, passed through to the entity draw.
    // A coloured box drawn as the unit cube through its matrix: columns 0 to 2
    // are the scaled axes, column 3 the centre.
    struct GlowBox {
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
    };
    struct LiquidBlobVisual {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 color{1.0f};
        float radius = 0.0f;
        int kind = 0; // 1 for liquid mode 5, 2 for mode 6, else 0
    };

    bool init(rhi::Device& device);
    void setItemAtlas(const Texture& atlas);
    // Reloads the mob skins from disk.
    void reloadTextures(rhi::Device& device);
    void render(const std::vector<Entity>& entities, const glm::mat4& viewProj, const World& world, float daylight,
                double clock, const Texture& blockAtlas, const DynamicLightSet& lights, bool fullbright,
                const glm::vec3& eye, int drawDistance, const std::vector<GlowBox>* glowBoxes);
    void renderItemAt(const glm::mat4& viewProj, const glm::mat4& model, uint16_t item, const Texture& blockAtlas,
                      const DynamicLightSet& lights, float brightness);
    void drawLiquidBlobs(const glm::mat4& viewProj, const std::vector<LiquidBlobVisual>& blobs, float brightness,
                         const DynamicLightSet& lights);
    void drawBloodPools(const glm::mat4& viewProj, const std::vector<BloodPool>& pools, float brightness,
                        const DynamicLightSet& lights);

    // First-person views, in view space with the window's aspect ratio.
    void renderHeld(float aspect, uint16_t item, const HandPose& pose, const Texture& itemAtlas, bool leftHand);
    void renderUltraWeapon(float aspect, const UltraArsenal& arsenal, const HandPose& pose);
    void renderDislocatorViewmodel(float aspect, const DislocatorPose& pose, const Texture& itemAtlas);

    // The RGB tint of an armour item's material. Declared with the tint of
    // iron for every item until the mob renderer lands.
    static glm::vec3 armorTint(uint16_t item);

    const MushroomTrip* tripSource = nullptr;
};

} // namespace tevak2
