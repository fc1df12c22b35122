/*
 * Keeps the strongest few point lights of a frame, hands them to the shaders and evaluates the
 * same set on the CPU. A frame starts with begin, which fixes the camera that add scores against,
 * and upload or illuminationAt follow once the lights are in. The records stay sorted by score, so
 * dropping the weakest is just a matter of shortening the count. Light values for entities come
 * from their glow table through dynamicLightForEntity.
 */
#include "render/DynamicLights.h"

#include "block/EntityType.h"
#include "entity/MobData.h"
#include "render/rhi/Rhi.h"
#include "world/machines/VoroRadeveve.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tevak2 {

namespace {

const char* const kPosRadiusNames[] = {"uDynLightPosRadius0", "uDynLightPosRadius1",
                                                                 "uDynLightPosRadius2", "uDynLightPosRadius3"};
// upload indexes the name tables by record number, so raising MaxLights needs a new name in both.
static_assert(std::size(kPosRadiusNames) == DynamicLightSet::MaxLights);
const char* const kColorNames[] = {"uDynLightColor0", "uDynLightColor1", "uDynLightColor2",
                                                             "uDynLightColor3"};
static_assert(std::size(kColorNames) == DynamicLightSet::MaxLights);

bool finite3(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Only the count is reset. The limit carries over between frames, and old records stay in storage
// until overwritten.
void DynamicLightSet::begin(const glm::vec3& camera)
{
    camera_ = camera;
    count_ = 0;
}

void DynamicLightSet::setLimit(int n)
{
    limit_ = std::clamp(n, 0, MaxLights);
    count_ = std::min(count_, limit_);
}

void DynamicLightSet::add(const glm::vec3& position, float radius, const glm::vec3& color, float intensity, float bias)
{
    // This has to come first: NaN fails the comparisons below, would slip past them and would then
    // upset the sort order.
    if (!std::isfinite(radius) || !std::isfinite(intensity) || !std::isfinite(bias) || !finite3(position) ||
        !finite3(color))
        return;
    if (intensity <= 0.0f || radius <= 0.01f)
        return;
    glm::vec3 c = glm::clamp(color, glm::vec3(0.0f), glm::vec3(2.0f));
    float r = std::clamp(radius, 0.25f, 32.0f);
    glm::vec3 d = position - camera_;
    float d2 = glm::dot(d, d);
    // Out of reach means the camera is more than 48 blocks beyond the edge of the clamped radius.
    if (d2 > (r + 48.0f) * (r + 48.0f))
        return;
    // With a limit of 0 the set is empty, and the full-set branch below would read index -1.
    if (limit_ <= 0)
        return;
    float i = std::clamp(intensity, 0.0f, 2.0f);
    // Radius 8 and intensity 1 at distance 3 score 64 / (9 + 1) = 6.4. The added 1 keeps the
    // division finite for a light at the camera.
    float score = r * (r * i) / (d2 + 1.0f) + bias;

    int at = 0;
    if (count_ < limit_) {
        at = count_++;
    } else {
        // A full set only gives way to a strictly higher score; the newcomer then replaces the
        // last record and moves up from there.
        if (score <= lights_[static_cast<size_t>(count_ - 1)].score)
            return;
        at = count_ - 1;
    }
    lights_[static_cast<size_t>(at)] = {position, r, c, i, score};
    // Equal scores keep the earlier record ahead.
    while (at > 0 && lights_[static_cast<size_t>(at)].score > lights_[static_cast<size_t>(at - 1)].score) {
        std::swap(lights_[static_cast<size_t>(at)], lights_[static_cast<size_t>(at - 1)]);
        --at;
    }
}

void DynamicLightSet::upload(rhi::CommandEncoder& encoder, const glm::vec3& origin) const
{
    encoder.setUniformInt("uDynLightCount", count_);
    for (int k = 0; k < count_; ++k) {
        const Light& l = lights_[static_cast<size_t>(k)];
        encoder.setUniformVec4(kPosRadiusNames[k], glm::vec4(l.position - origin, l.radius));
        encoder.setUniformVec4(kColorNames[k], glm::vec4(l.color, l.intensity));
    }
}

glm::vec3 DynamicLightSet::illuminationAt(const glm::vec3& point) const
{
    glm::vec3 sum(0.0f);
    for (int k = 0; k < count_; ++k) {
        const Light& l = lights_[static_cast<size_t>(k)];
        glm::vec3 d = point - l.position;
        // Falloff is (1 - d²/r²)², so half the radius leaves 0.75² = 0.5625 of the light and the
        // edge leaves none.
        float f = std::max(1.0f - glm::dot(d, d) / (l.radius * l.radius), 0.0f);
        sum += l.color * l.intensity * (f * f);
    }
    return glm::clamp(sum, glm::vec3(0.0f), glm::vec3(2.0f));
}

const DynamicLightSet::Light& DynamicLightSet::light(int i) const
{
    // The clamp is to the storage, not to count(), so an index past the count returns a stale or
    // default record.
    return lights_[static_cast<size_t>(std::clamp(i, 0, MaxLights - 1))];
}

bool dynamicLightForEntity(EntityType type, uint8_t variant, DynamicLightSpec& spec)
{
    const MobDrawing& look = mobDef(type).drawing;
    // The first row whose variant range fits wins, so row order matters where ranges overlap. spec
    // is left untouched when no row fits.
    for (size_t i = 0; i < look.glowCount && i < look.glows.size(); ++i) {
        const MobGlow& row = look.glows[i];
        if (variant < row.variantLo || variant > row.variantHi)
            continue;
        spec.radius = row.radius;
        spec.color = row.color;
        spec.intensity = row.intensity;
        // Elemental fireballs glow in their element's sky colour, as they are drawn.
        if (type == EntityType::Fireball && variant >= 10 && variant <= 19)
            spec.color = VoroRadeveve::skyColor(variant - 10);
        return true;
    }
    return false;
}

} // namespace tevak2
