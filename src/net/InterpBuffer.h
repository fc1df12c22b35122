#pragma once

// Smooth motion of remote players and mobs from their irregular, timestamped
// positions: a short ring of samples per object, read a fixed delay in the past
// and interpolated between the two samples around that moment. Main thread only.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace tevak2::net {

class InterpBuffer {
public:
    static constexpr int kRing = 12;
    static constexpr float kTeleport = 8.0f; // a jump further than this starts the track over

    explicit InterpBuffer(double delaySeconds = 0.1) : delay_(delaySeconds) {}

    // Non-finite values are ignored; an older time than the newest sample is
    // ignored but still counts as activity.
    void push(uint64_t key, const glm::vec3& pos, float yaw, double t);
    // Where the object was delay seconds before now; false without samples.
    bool sample(uint64_t key, double now, glm::vec3& pos, float& yaw) const;
    // Drops every track not pushed to within maxAge seconds before now.
    void evictStale(double now, double maxAge);

    double delay() const { return delay_; }
    size_t trackCount() const { return tracks_.size(); }
    // Samples held for a key (0 without a track).
    int sampleCount(uint64_t key) const;

private:
    struct Sample {
        double t = 0.0;
        glm::vec3 pos{0.0f};
        float yaw = 0.0f;
    };
    struct Track {
        std::array<Sample, kRing> ring{};
        int head = 0;
        int count = 0;
        double lastPush = 0.0;

        Sample& at(int i) { return ring[static_cast<size_t>((head + i) % kRing)]; }
        const Sample& at(int i) const { return ring[static_cast<size_t>((head + i) % kRing)]; }
    };

    double delay_;
    std::unordered_map<uint64_t, Track> tracks_;
};

} // namespace tevak2::net
