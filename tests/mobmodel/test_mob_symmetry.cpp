// The box models of every kind and variant, checked for what a walking, mirrored creature must keep: limbs swing by
// one walk step, colours stay in range, and the two halves of a mirrored pair agree.

#include "entity/MobData.h"
#include "mobmodel/MobModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tevak2 {
namespace {

// Kinds with parts on one side only (a held tool, a tilted ear, a scar, a lopsided shell ...), in some variant.
constexpr int kOneSidedKinds[] = {1,  4,   11,  12,  28,  35,  37,  42,  48,  51,  64,  73,  74,  75,
                                  79, 83,  85,  86,  93,  94,  95,  96,  98,  101, 107, 117, 123, 130,
                                  131, 136, 137, 139, 140, 141, 144, 145, 146, 148, 151, 154, 155};
// Kinds whose mirrored pairs are painted differently on purpose.
constexpr int kTwoToneKinds[] = {65, 82, 85, 146};

template <size_t N>
bool listed(const int (&list)[N], int t)
{
    return std::find(std::begin(list), std::end(list), t) != std::end(list);
}

const Part* mirrorOf(const Part& p, const std::vector<Part>& parts)
{
    for (const Part& q : parts)
        if (&q != &p && std::fabs(p.center.x + q.center.x) < 1e-4f && std::fabs(p.center.y - q.center.y) < 1e-4f &&
            std::fabs(p.center.z - q.center.z) < 1e-4f &&
            glm::all(glm::lessThan(glm::abs(p.size - q.size), glm::vec3(1e-4f))))
            return &q;
    return nullptr;
}

TEST(MobSymmetry, LimbsSwingOneStepAndMirroredPairsAgree)
{
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        for (int v = 0; v < 256; ++v) {
            const std::vector<Part>& parts = partsFor(static_cast<EntityType>(t), static_cast<uint8_t>(v));
            int lonely = 0, unequal = 0, badSwing = 0, twoTone = 0, badInk = 0;
            for (const Part& p : parts) {
                badSwing += p.swing < -1 || p.swing > 1;
                for (int c = 0; c < 3; ++c)
                    badInk += !(p.color[c] >= 0.0f && p.color[c] <= 1.0f && p.accent[c] >= 0.0f && p.accent[c] <= 1.0f);
                if (std::fabs(p.center.x) < 1e-4f)
                    continue;
                const Part* m = mirrorOf(p, parts);
                if (m == nullptr) {
                    ++lonely;
                    continue;
                }
                unequal += std::abs(m->swing) != std::abs(p.swing) || m->role != p.role || m->foot != p.foot ||
                           m->pattern != p.pattern || m->head != p.head || m->eye != p.eye || m->round != p.round;
                twoTone += m->color != p.color;
            }
            EXPECT_EQ(badSwing, 0) << "type " << t << " variant " << v << ": a limb swings more than one walk step";
            EXPECT_EQ(badInk, 0) << "type " << t << " variant " << v << ": a colour channel outside 0..1";
            EXPECT_EQ(unequal, 0) << "type " << t << " variant " << v << ": the halves of a mirrored pair differ";
            if (!listed(kTwoToneKinds, t)) {
                EXPECT_EQ(twoTone, 0) << "type " << t << " variant " << v << ": a mirrored pair in two colours";
            }
            if (!listed(kOneSidedKinds, t)) {
                EXPECT_EQ(lonely, 0) << "type " << t << " variant " << v << ": a part without its other half";
            }
        }
    }
}

} // namespace
} // namespace tevak2
