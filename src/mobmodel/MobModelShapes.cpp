#include "mobmodel/MobModelShapes.h"

#include <algorithm>
#include <cmath>

namespace tevak2::mobshape {

namespace {

constexpr glm::vec3 kEyeWhite{0.98f, 0.97f, 0.91f};
constexpr glm::vec3 kPlanPupil{0.045f, 0.035f, 0.04f};
constexpr glm::vec3 kPlanMouth{0.16f, 0.07f, 0.07f};

// Pattern 4 draws flat; 5 and 6 blend the pattern colour into the part's own.
int32_t effectivePattern(int32_t pattern)
{
    return pattern == 4 ? 0 : pattern;
}

glm::vec3 patternAccent(glm::vec3 own, glm::vec3 patternColor, int32_t pattern)
{
    const int32_t p = effectivePattern(pattern);
    return p == 5 || p == 6 ? own * 0.82f + patternColor * 0.18f : patternColor;
}

} // namespace

Part& addBox(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t swing)
{
    Part p;
    p.center = center;
    p.size = size;
    p.color = color;
    p.accent = color;
    p.swing = swing;
    parts.push_back(p);
    return parts.back();
}

Part& addJadeBox(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t swing)
{
    return addBox(parts, center, size, color, swing);
}

void modelEyes(std::vector<Part>& parts, glm::vec3 center, float spacing, float size, glm::vec3 color, bool whites)
{
    for (int s = -1; s <= 1; s += 2) {
        const float x = center.x + static_cast<float>(s) * spacing;
        const glm::vec3 plate(size, 1.15f * size, 0.14f * size);
        Part& e = addBox(parts, {x, center.y, center.z}, plate, whites ? kEyeWhite : color, 0);
        e.eye = 1;
        e.detail = 1;
        if (whites) {
            Part& pupil = addBox(parts, {x, center.y, center.z + 0.1f * size},
                                      {0.5f * size, 0.78f * size, 0.12f * size}, color, 0);
            pupil.detail = 1;
        }
    }
}

void modelMouth(std::vector<Part>& parts, glm::vec3 center, float width, glm::vec3 color)
{
    addBox(parts, center, {width, 0.16f * width, 0.016f}, color, 0).detail = 1;
}

void modelEar(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, glm::vec3 inner,
              float roll)
{
    addBox(parts, center, size, color, 0).roll = roll;
    Part& panel = addBox(parts, {center.x, center.y, center.z + 0.51f * size.z},
                              {0.52f * size.x, 0.66f * size.y, 0.1f * size.z}, inner, 0);
    panel.roll = roll;
    panel.detail = 1;
}

void modelFoot(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t swing)
{
    addBox(parts, center, size, color, swing).foot = 1;
}

void modelQuadruped(std::vector<Part>& parts, glm::vec3 body, glm::vec3 head, glm::vec3 patternColor,
                    int32_t pattern, float w, float h, float l, float g)
{
    const int32_t p = effectivePattern(pattern);
    Part& b = addBox(parts, {0.0f, g + h / 2.0f, 0.0f}, {w, h, l}, body, 0);
    b.accent = patternAccent(body, patternColor, pattern);
    b.pattern = p;
    Part& hd = addBox(parts, {0.0f, g + 0.7f * h, l / 2.0f + 0.2f}, {0.7f * w, 0.7f * h, 0.4f}, head, 0);
    hd.accent = patternAccent(head, patternColor, pattern);
    hd.pattern = p;
    hd.head = 1;
    const glm::vec3 legs[4] = {{-0.3f * w, g / 2.0f, 0.3f * l},
                               {0.3f * w, g / 2.0f, 0.3f * l},
                               {-0.3f * w, g / 2.0f, -0.3f * l},
                               {0.3f * w, g / 2.0f, -0.3f * l}};
    const int32_t swings[4] = {1, -1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        Part& leg = addBox(parts, legs[i], {0.22f, g, 0.22f}, body, swings[i]);
        leg.accent = patternAccent(body, patternColor, pattern);
        leg.pattern = p;
        leg.foot = 1;
    }
    modelEyes(parts, {0.0f, g + 0.8f * h, l / 2.0f + 0.408f}, 0.19f * w, std::min(0.18f * w, 0.12f), kPlanPupil,
              true);
    addBox(parts, {0.0f, g + 0.55f * h, l / 2.0f + 0.43f}, {0.29f * w, 0.22f * h, 0.15f}, head * 0.83f, 0);
    modelMouth(parts, {0.0f, g + 0.47f * h, l / 2.0f + 0.512f}, 0.19f * w, kPlanMouth);
}

void modelTexturedQuadruped(std::vector<Part>& parts, glm::vec3 body, glm::vec3 head, glm::vec3 patternColor)
{
    const size_t first = parts.size();
    modelQuadruped(parts, body, head, patternColor, 6, 0.82f, 0.55f, 1.35f, 0.28f);
    for (size_t i = first; i < first + 6; ++i) {
        parts[i].textured = 1;
        parts[i].texture = 6;
    }
}

void modelBiped(std::vector<Part>& parts, glm::vec3 torso, glm::vec3 head, glm::vec3 leg, glm::vec3 patternColor,
                int32_t pattern, float H)
{
    auto mixed = [&](Part& p) { p.accent = patternAccent(p.color, patternColor, pattern); };
    Part& t = addBox(parts, {0.0f, 0.625f * H, 0.0f}, {0.54f, 0.35f * H, 0.32f}, torso, 0);
    t.role = PartRole::Body;
    mixed(t);
    Part& hd = addBox(parts, {0.0f, 0.8f * H + 0.25f, 0.0f}, {0.5f, 0.5f, 0.5f}, head, 0);
    hd.role = PartRole::Head;
    hd.head = 1;
    mixed(hd);
    for (int s = 0; s < 2; ++s) {
        Part& l = addBox(parts, {s == 0 ? -0.18f : 0.18f, 0.225f * H, 0.0f}, {0.2f, 0.45f * H, 0.2f}, leg,
                              s == 0 ? 1 : -1);
        l.role = PartRole::Leg;
        mixed(l);
    }
    for (int s = 0; s < 2; ++s) {
        Part& a = addBox(parts, {s == 0 ? -0.35f : 0.35f, 0.625f * H, 0.0f}, {0.16f, 0.35f * H, 0.16f}, torso,
                              s == 0 ? -1 : 1);
        a.role = PartRole::Arm;
        mixed(a);
    }
    for (int s = 0; s < 2; ++s) {
        const float x = s == 0 ? -1.0f : 1.0f;
        modelFoot(parts, {0.18f * x, 0.06f, 0.07f}, {0.23f, 0.12f, 0.34f}, leg * 0.66f, s == 0 ? 1 : -1);
        parts.back().hasPivot = 1;
        parts.back().pivot = {0.18f * x, 0.45f * H, 0.0f};
        Part& hand = addBox(parts, {0.35f * x, 0.45f * H + 0.08f, 0.0f}, {0.17f, 0.18f, 0.18f}, head,
                                 s == 0 ? -1 : 1);
        hand.hasPivot = 1;
        hand.pivot = {0.35f * x, 0.8f * H, 0.0f};
    }
    modelEyes(parts, {0.0f, 0.8f * H + 0.28f, 0.259f}, 0.125f, 0.12f, kPlanPupil, true);
    modelMouth(parts, {0.0f, 0.8f * H + 0.11f, 0.261f}, 0.16f, kPlanMouth);
}

void modelSpider(std::vector<Part>& parts, glm::vec3 body, glm::vec3 head)
{
    Part& abdomen = addBox(parts, {0.0f, 0.45f, -0.25f}, {0.9f, 0.55f, 0.9f}, body, 0);
    abdomen.accent = {0.35f, 0.04f, 0.04f};
    abdomen.pattern = 3;
    Part& hd = addBox(parts, {0.0f, 0.42f, 0.5f}, {0.5f, 0.45f, 0.5f}, head, 0);
    hd.accent = {0.5f, 0.02f, 0.02f};
    hd.pattern = 3;
    const float yaws[4] = {0.63f, 0.21f, -0.21f, -0.63f};
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 4; ++i) {
            const float z = -0.3f + 0.25f * static_cast<float>(i);
            Part& upper = addBox(parts, {0.65f * s, 0.4f, z}, {0.68f, 0.11f, 0.11f}, body, 0);
            upper.yaw = side == 0 ? yaws[i] : -yaws[i];
            upper.roll = 0.35f * s;
            const int32_t swing = (i % 2 == 0) == (side == 0) ? 1 : -1;
            Part& lower = addBox(parts, {0.99f * s, 0.22f, z}, {0.12f, 0.49f, 0.12f}, body, swing);
            lower.roll = 0.3f * s;
            lower.foot = 1;
        }
    }
    modelEyes(parts, {0.0f, 0.49f, 0.758f}, 0.13f, 0.12f, {0.96f, 0.09f, 0.05f}, false);
    addBox(parts, {-0.13f, 0.27f, 0.77f}, {0.08f, 0.22f, 0.12f}, {0.7f, 0.6f, 0.43f}, 0);
    addBox(parts, {0.13f, 0.27f, 0.77f}, {0.08f, 0.22f, 0.12f}, {0.7f, 0.6f, 0.43f}, 0);
}

void modelCubeCreature(std::vector<Part>& parts, glm::vec3 color, glm::vec3 patternColor, int32_t pattern, float S)
{
    const int32_t p = effectivePattern(pattern);
    Part& body = addBox(parts, {0.0f, 0.6f * S, 0.0f}, {S, S, S}, color, 0);
    body.accent = patternAccent(color, patternColor, pattern);
    body.pattern = p;
    for (int i = 0; i < 4; ++i) {
        const float a = 1.5708f * static_cast<float>(i);
        Part& leg = addBox(parts, {0.3f * S * std::cos(a), 0.1f * S, 0.3f * S * std::sin(a)},
                                {0.15f * S, 0.5f * S, 0.15f * S}, color * 0.8f, i % 2 == 0 ? -1 : 1);
        leg.accent = patternAccent(color * 0.8f, patternColor, pattern);
        leg.pattern = p;
    }
    modelEyes(parts, {0.0f, 0.75f * S, 0.51f * S}, 0.22f * S, 0.18f * S, {0.18f, 0.1f, 0.23f}, false);
    modelMouth(parts, {0.0f, 0.48f * S, 0.511f * S}, 0.25f * S, kPlanMouth);
}

void modelRing(std::vector<Part>& parts, float y, float r, float h, glm::vec3 color)
{
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * (6.2831853f / 16.0f);
        addJadeBox(parts, {r * std::sin(a), y, r * std::cos(a)}, {0.45f * r, h, 0.45f * r}, color, 0);
    }
}

void modelBandedSlab(std::vector<Part>& parts, float y, float h, float w)
{
    const glm::vec3 bands[3] = {{0.48f, 0.74f, 0.97f}, {0.62f, 0.42f, 0.84f}, {0.96f, 0.56f, 0.86f}};
    for (int i = 0; i < 3; ++i)
        addBox(parts, {static_cast<float>(i - 1) * w / 3.0f, y, 0.0f}, {w / 3.0f + 0.01f, h, 0.95f}, bands[i], 0);
    const glm::vec3 rim{0.0f};
    addBox(parts, {0.0f, y + h / 2.0f + 0.025f, 0.0f}, {w + 0.06f, 0.05f, 0.97f}, rim, 0);
    addBox(parts, {0.0f, y - h / 2.0f - 0.025f, 0.0f}, {w + 0.06f, 0.05f, 0.97f}, rim, 0);
    addBox(parts, {-0.25f * w, y + 0.12f * h, 0.48f}, {0.35f * w, 0.22f * h, 0.02f}, {0.86f, 0.95f, 1.0f}, 0)
        .detail = 1;
}

void modelPatternBox(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t number)
{
    addBox(parts, center, size, color, 0).pattern = number;
}

void modelPropBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 color, bool round, bool eye,
                  bool lying)
{
    if (lying) {
        c = {c.x, 0.3f + 0.6f * c.z, -0.9f * (c.y - 0.3f)};
        s = {s.x, s.z, s.y};
    }
    Part& p = addBox(parts, c, s, color, 0);
    p.round = round ? 1 : 0;
    p.eye = eye ? 1 : 0;
    p.detail = eye ? 1 : 0;
}

} // namespace tevak2::mobshape
