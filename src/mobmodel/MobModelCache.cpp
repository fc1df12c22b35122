/*
 * Answers which boxes draw a mob, building a model once per look and keeping it. The kind's data
 * row gives the model id, the variant is folded to the values that change the look, and the pair
 * keys a static map. On a miss the boxes come from buildPartsFor plus face extras, or from
 * slimeParts for id 21. The boxes around a marked head are grouped last, so that extras can join
 * it and share its pivot.
 */
#include "mobmodel/MobModelShapes.h"

#include "entity/EntityKinds.h"
#include "entity/MobData.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>

namespace tevak2 {

namespace {

// Builders reached through partsFor see only this result, so a model that reads its variant needs
// a case here or it gets 0 every time. For id 147 variant 13 becomes 3; for id 144 anything above
// 2 becomes 3.
uint8_t foldVariant(int t, uint8_t v)
{
    switch (t) {
    case 130:
    case 152:
    case 153:
        return v;
    case 77:
        return v == 255 ? 255 : 0;
    case 126:
    case 127:
    case 128:
        return static_cast<uint8_t>(v % 10);
    case 144:
        return v < 3 ? v : 3;
    case 147:
        return static_cast<uint8_t>(v % 5);
    case 148:
        return static_cast<uint8_t>(v % 6);
    case 150:
    case 151:
        return static_cast<uint8_t>(v & 1);
    case 4:
        return v < 18 ? v : 0;
    default:
        return 0;
    }
}

constexpr glm::vec3 kCachePupil{0.045f, 0.035f, 0.04f};
constexpr glm::vec3 kCacheMouth{0.16f, 0.07f, 0.07f};

void addTypeExtras(std::vector<Part>& parts, int t, uint8_t variant)
{
    using namespace mobshape;
    // Checks b alone, so a must be the lower index. The fixed pairs below rest on the order in
    // which the builder appended its boxes.
    auto markEyes = [&parts](size_t a, size_t b) {
        if (b < parts.size())
            parts[a].eye = parts[b].eye = 1;
    };
    switch (t) {
    case 11:
    case 12:
        modelEyes(parts, {0, 1.36f, 0.248f}, 0.105f, 0.125f, kCachePupil, true);
        modelMouth(parts, {0, 1.18f, 0.25f}, 0.22f, kCacheMouth);
        break;
    case 4:
        if (variant == 0)
            modelEyes(parts, {0, 0.23f, 0.259f}, 0.067f, 0.058f, {0.045f, 0.05f, 0.055f}, false);
        break;
    case 13:
        modelEyes(parts, {0, 0.78f, 0.93f}, 0.19f, 0.12f, kCachePupil, true);
        break;
    case 55:
        markEyes(4, 5);
        break;
    case 110:
        markEyes(6, 7);
        break;
    case 111:
        markEyes(7, 8);
        break;
    case 113:
        // With a single part, size() - 2 would wrap to a huge index while b, being 0, still passed
        // the check in markEyes.
        if (parts.size() >= 2)
            markEyes(parts.size() - 2, parts.size() - 1);
        break;
    case 119:
        modelEyes(parts, {0, 1.48f, 3.27f}, 1.17f, 0.25f, kCachePupil, true);
        modelMouth(parts, {0, 0.91f, 3.27f}, 2.1f, kCacheMouth);
        break;
    case 121:
        modelEyes(parts, {0, 1.73f, 0.638f}, 0.15f, 0.12f, kCachePupil, true);
        break;
    case 122:
        modelEyes(parts, {0, 1.7f, 1.62f}, 0.58f, 0.35f, {1.0f, 0.64f, 0.12f}, false);
        break;
    default:
        break;
    }
}

bool joinsHeadGroup(const Part& q, const std::vector<Part>& parts, float bottom, float back)
{
    if (q.foot != 0 || q.role == PartRole::Body || q.role == PartRole::Arm || q.role == PartRole::Leg)
        return false;
    if (q.center.y - q.size.y / 2.0f < bottom / 2.0f)
        return false;
    if (back > 0.0f ? q.center.z < back - 0.12f : q.center.y < bottom - 0.06f)
        return false;
    for (const Part& s : parts) {
        if (s.head == 0)
            continue;
        // Negative on an axis where the boxes overlap; a gap under 0.06 on all three counts as
        // touching. Part tilt is ignored.
        const glm::vec3 gap = glm::abs(q.center - s.center) - (q.size + s.size) / 2.0f;
        if (gap.x < 0.06f && gap.y < 0.06f && gap.z < 0.06f)
            return true;
    }
    return false;
}

void growHeadGroup(std::vector<Part>& parts)
{
    const Part* first = nullptr;
    for (const Part& p : parts)
        if (p.head != 0) {
            first = &p;
            break;
        }
    if (first == nullptr)
        return;
    const float back = first->center.z - first->size.z / 2.0f;
    const float bottom = first->center.y - first->size.y / 2.0f;
    // A head centred at y 0.95, z 0.38, and 0.38 high by 0.37 deep, has back 0.195 and bottom
    // 0.76, so it turns about y 0.893, z 0.195.
    const glm::vec3 pivot(first->center.x, back > 0.0f ? bottom + 0.35f * first->size.y : bottom,
                          back > 0.0f ? back : first->center.z);
    // Repeats until a pass adds nothing, since an early part may touch the head only through one
    // that joined after it was tested.
    for (bool grew = true; grew;) {
        grew = false;
        for (Part& q : parts)
            if (q.head == 0 && joinsHeadGroup(q, parts, bottom, back)) {
                q.head = 1;
                grew = true;
            }
    }
    for (Part& p : parts)
        if (p.head != 0)
            p.headPivot = pivot;
}

} // namespace

const std::vector<Part>& partsFor(EntityType type, uint8_t variant)
{
    // Map nodes stay in place as the map grows, so references returned earlier remain valid.
    static std::map<uint32_t, std::vector<Part>> cache;
    // The row names the model; the retired 25 wears the ToskoCube's, a value
    // of COUNT or above none.
    const int t = static_cast<int>(mobDef(type).model);
    const uint8_t v = foldVariant(t, variant);
    const uint32_t key = static_cast<uint32_t>(t) << 8 | v;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::vector<Part> parts;
    if (t == 21) {
        parts = slimeParts(1.0f);
    } else {
        parts = buildPartsFor(static_cast<EntityType>(t), v);
        addTypeExtras(parts, t, v);
    }
    growHeadGroup(parts);
    return cache.emplace(key, std::move(parts)).first->second;
}

// glm::rotate multiplies on the right, so a point is rolled first, then yawed, then pitched.
glm::mat4 partRotation(const Part& part)
{
    glm::mat4 m(1.0f);
    if (part.pitch != 0.0f)
        m = glm::rotate(m, part.pitch, glm::vec3(1, 0, 0));
    if (part.yaw != 0.0f)
        m = glm::rotate(m, part.yaw, glm::vec3(0, 1, 0));
    if (part.roll != 0.0f)
        m = glm::rotate(m, part.roll, glm::vec3(0, 0, 1));
    return m;
}

std::vector<Part> slimeParts(float s)
{
    using namespace mobshape;
    std::vector<Part> parts;
    Part& outer = addBox(parts, {0, s / 2.0f, 0}, {s, s, s}, {0.4f, 0.85f, 0.35f}, 0);
    outer.accent = {0.18f, 0.52f, 0.16f};
    outer.pattern = 6;
    Part& inner = addBox(parts, {0, s / 2.0f, 0}, glm::vec3(s / 2.0f), {0.3f, 0.65f, 0.28f}, 0);
    inner.accent = {0.15f, 0.44f, 0.14f};
    inner.pattern = 6;
    const glm::vec3 dark{0.06f, 0.24f, 0.045f};
    // The front face lies at 0.5 * s; eyes and mouth sit just beyond it so the cube does not cover
    // them.
    modelEyes(parts, {0, 0.65f * s, 0.505f * s}, 0.22f * s, 0.17f * s, dark, false);
    modelMouth(parts, {0, 0.39f * s, 0.507f * s}, 0.23f * s, dark);
    return parts;
}

} // namespace tevak2
