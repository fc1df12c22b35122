#pragma once

// A small set of moving point lights rebuilt every frame: the strongest few by a
// score that prefers bright, large and near lights. Fixed storage; main thread.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

namespace rhi {
class CommandEncoder;
}
enum class EntityType : uint8_t;

struct DynamicLightSpec {
    float radius = 0.0f;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
};

class DynamicLightSet {
public:
    static constexpr int MaxLights = 4;

    struct Light {
        glm::vec3 position{0.0f};
        float radius = 0.0f;    // 0.25 .. 32 blocks
        glm::vec3 color{1.0f};  // each channel 0 .. 2
        float intensity = 1.0f; // 0 .. 2
        float score = 0.0f;
    };

    void begin(const glm::vec3& camera);
    // 0 .. MaxLights; the weakest records drop off when the set holds more.
    void setLimit(int n);
    // Non-finite, dark, tiny or out-of-reach lights are ignored. bias favours a light
    // whatever its distance.
    void add(const glm::vec3& position, float radius, const glm::vec3& color, float intensity, float bias);
    // "uDynLightCount" and the per-light uniforms, positions relative to origin, on the
    // pipeline bound last.
    void upload(rhi::CommandEncoder& encoder, const glm::vec3& origin) const;
    // The CPU form of the shaders' falloff; each channel clamped to 0 .. 2.
    glm::vec3 illuminationAt(const glm::vec3& point) const;
    int count() const { return count_; }
    // Record i, highest score first; meaningful below count().
    const Light& light(int i) const;

private:
    glm::vec3 camera_{0.0f};
    std::array<Light, MaxLights> lights_{}; // sorted by score, highest first
    int count_ = 0;
    int limit_ = MaxLights;
};

// Whether an entity kind and variant glows, and how.
bool dynamicLightForEntity(EntityType type, uint8_t variant, DynamicLightSpec& spec);

} // namespace tevak2
