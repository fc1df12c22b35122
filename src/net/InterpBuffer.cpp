/*
 * Turns timestamped positions into smooth motion. push keeps each track's samples in time order
 * and restarts it on a teleport, and sample relies on that order to find the two around the
 * delayed moment. Tracks last until evictStale drops them.
 */
#include "net/InterpBuffer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2::net {

namespace {

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void InterpBuffer::push(uint64_t key, const glm::vec3& pos, float rawYaw, double t)
{
    if (!std::isfinite(t) || !std::isfinite(rawYaw) || !finite(pos))
        return;
    // Brings the yaw into -180 to 180, so 350 becomes -10 and equal headings compare equal.
    const float yaw = std::remainder(rawYaw, 360.0f);
    Track& tr = tracks_[key];
    tr.lastPush = t;
    if (tr.count > 0) {
        Sample& last = tr.at(tr.count - 1);
        const float jump = glm::distance(pos, last.pos);
        if (t < last.t)
            return;
        if (t == last.t) {
            if (jump <= kTeleport) {
                last.pos = pos;
                last.yaw = yaw;
                return;
            }
            tr.head = tr.count = 0;
        } else {
            if (tr.count >= 2) {
                const Sample& before = tr.at(tr.count - 2);
                if (pos == last.pos && yaw == last.yaw && pos == before.pos && yaw == before.yaw) {
                    // Moving the newest time along also makes the next movement start from now,
                    // not from when the object stopped.
                    last.t = t; // at rest: keep two samples, not a full ring
                    return;
                }
            }
            if (jump > kTeleport) {
                tr.head = tr.count = 0;
            } else if (tr.count == kRing) {
                tr.head = (tr.head + 1) % kRing;
                --tr.count;
            }
        }
    }
    // The slot after the newest; the steps above have left room for it.
    tr.at(tr.count) = Sample{t, pos, yaw};
    ++tr.count;
}

bool InterpBuffer::sample(uint64_t key, double now, glm::vec3& pos, float& yaw) const
{
    const auto it = tracks_.find(key);
    if (it == tracks_.end() || it->second.count == 0)
        return false;
    const Track& tr = it->second;
    const double rt = now - delay_;
    int i = tr.count - 1;
    while (i >= 0 && tr.at(i).t > rt)
        --i;
    // The delayed moment lies before every sample, so the oldest one is held.
    if (i < 0) {
        pos = tr.at(0).pos;
        yaw = tr.at(0).yaw;
        return true;
    }
    const Sample& a = tr.at(i);
    // Nothing newer to blend with: the object waits at its last position, without extrapolation.
    if (i == tr.count - 1) {
        pos = a.pos;
        yaw = a.yaw;
        return true;
    }
    const Sample& b = tr.at(i + 1);
    const double w = a.t < b.t ? std::clamp((rt - a.t) / (b.t - a.t), 0.0, 1.0) : 0.0;
    const float wf = static_cast<float>(w);
    pos = a.pos + (b.pos - a.pos) * wf;
    // Turns the short way: from 170 to -170 the difference is 20, not -340, and halfway gives 180.
    // The result may pass 180.
    yaw = a.yaw + std::remainder(b.yaw - a.yaw, 360.0f) * wf;
    return true;
}

void InterpBuffer::evictStale(double now, double maxAge)
{
    std::erase_if(tracks_, [&](const auto& entry) { return entry.second.lastPush < now - maxAge; });
}

int InterpBuffer::sampleCount(uint64_t key) const
{
    const auto it = tracks_.find(key);
    return it == tracks_.end() ? 0 : it->second.count;
}

} // namespace tevak2::net
