#include "net/MobSelection.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2::net {

namespace {

constexpr size_t kTotal = kMaxReplicatedMobs + kMaxReplicatedStormDebris;

struct Picker {
    const std::vector<MobState>& mobs;
    std::vector<MobState> out;
    std::vector<bool> taken;
    int ordinary = 0, debris = 0;

    explicit Picker(const std::vector<MobState>& m) : mobs(m), taken(m.size(), false)
    {
        out.reserve(std::min(m.size(), kTotal));
    }
    bool ordinaryFull() const { return ordinary >= kMaxReplicatedMobs; }
    bool take(size_t i)
    {
        if (taken[i])
            return false;
        const bool isDebris = mobs[i].stormDebris();
        if (isDebris ? debris >= kMaxReplicatedStormDebris : ordinaryFull())
            return false;
        taken[i] = true;
        (isDebris ? debris : ordinary) += 1;
        out.push_back(mobs[i]);
        return true;
    }
    // The nearest ordinary mob not yet taken; ties go to the lower index.
    int nearest(const glm::vec3& p) const
    {
        int best = -1;
        float bestD = 0.0f;
        for (size_t i = 0; i < mobs.size(); ++i) {
            if (taken[i] || mobs[i].stormDebris())
                continue;
            const glm::vec3 d = mobs[i].pos - p;
            const float d2 = glm::dot(d, d);
            if (best < 0 || d2 < bestD) {
                best = static_cast<int>(i);
                bestD = d2;
            }
        }
        return best;
    }
};

} // namespace

std::vector<MobState> selectReplicatedMobs(const std::vector<MobState>& mobs)
{
    Picker p(mobs);
    for (size_t i = 0; i < mobs.size(); ++i)
        p.take(i);
    return std::move(p.out);
}

std::vector<MobState> selectReplicatedMobs(const std::vector<MobState>& mobs, const std::vector<glm::vec3>& focus)
{
    if (focus.empty())
        return selectReplicatedMobs(mobs);
    Picker p(mobs);
    for (size_t i = 0; i < mobs.size() && !p.ordinaryFull(); ++i) {
        if (mobs[i].displayId != 0xFFFF)
            p.take(i);
    }
    bool tookAny = true;
    while (tookAny && !p.ordinaryFull()) {
        tookAny = false;
        for (const glm::vec3& f : focus) {
            if (p.ordinaryFull())
                break;
            const int i = p.nearest(f);
            if (i >= 0 && p.take(static_cast<size_t>(i)))
                tookAny = true;
        }
    }
    for (size_t i = 0; i < mobs.size(); ++i) {
        if (mobs[i].stormDebris())
            p.take(i);
    }
    return std::move(p.out);
}

} // namespace tevak2::net
