#include "net/MobSelection.h"

#include "block/EntityType.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2::net {

namespace {

constexpr size_t kTotal = kMaxReplicatedMobs + kMaxReplicatedStormDebris;

// A dropped item shows its item too, but lying drops pile up (animals leave
// manure all day): only a quarter of the ordinary budget goes to them ahead of
// the creatures, and the rest of them come after every creature, so that they
// never push the mobs around a player out of the snapshot. Both shares go to
// the drops nearest the players, in fair turns: the oldest drops of a world
// lie far from anyone.
constexpr int kDropsAhead = kMaxReplicatedMobs / 4;

bool looseItem(const MobState& m)
{
    return m.type == static_cast<uint8_t>(EntityType::DroppedItem);
}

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
    // The nearest ordinary mob not yet taken, of the drops or of the rest; ties
    // go to the lower index.
    int nearest(const glm::vec3& p, bool drops) const
    {
        int best = -1;
        float bestD = 0.0f;
        for (size_t i = 0; i < mobs.size(); ++i) {
            if (taken[i] || mobs[i].stormDebris() || looseItem(mobs[i]) != drops)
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
    // Passes that give each focus its nearest mob in turn, until one takes
    // nothing or most are taken; how many it took.
    int fairPasses(const std::vector<glm::vec3>& focus, bool drops, int most = kMaxReplicatedMobs)
    {
        int took = 0;
        bool tookAny = true;
        while (tookAny && !ordinaryFull() && took < most) {
            tookAny = false;
            for (const glm::vec3& f : focus) {
                if (ordinaryFull() || took >= most)
                    break;
                const int i = nearest(f, drops);
                if (i >= 0 && take(static_cast<size_t>(i))) {
                    tookAny = true;
                    ++took;
                }
            }
        }
        return took;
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
    for (size_t i = 0; i < mobs.size() && !p.ordinaryFull(); ++i)
        if (mobs[i].displayId != 0xFFFF && !looseItem(mobs[i]))
            p.take(i);
    p.fairPasses(focus, true, kDropsAhead);
    p.fairPasses(focus, false);
    p.fairPasses(focus, true);
    for (size_t i = 0; i < mobs.size(); ++i) {
        if (mobs[i].stormDebris())
            p.take(i);
    }
    return std::move(p.out);
}

} // namespace tevak2::net
