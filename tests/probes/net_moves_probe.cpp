// Two guests of a running Survival host over real UDP: "mallory" states what
// no Survival player could do (a climb with nothing below, a dive into the
// ground, a mount no one gave it, a trip with no portal, a hover) and follows
// each set-back as a client does; "witness" reports where the host shows
// mallory. Prints one line of figures per attempt; exit status 0 when the host
// took none of the refused ones.
//   net_moves_probe HOST PORT
#include "net/Client.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace tevak2 {
namespace {

constexpr double kStep = 0.05;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Probe {
    net::Client mallory, witness;
    net::PlayerState ms, ws;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    uint32_t epoch = 0;
    int setBacks = 0;

    double now() const { return secondsSince(start); }
    void pass()
    {
        const double t = now();
        mallory.update(t, ms);
        witness.update(t, ws);
        for (net::Client* c : {&mallory, &witness})
            if (c->worldSyncReady())
                c->takeWorldSyncBlob();
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kStep * 1000)));
    }
    bool join(const char* host, uint16_t port)
    {
        if (!mallory.connect(host, port, "mallory") || !witness.connect(host, port, "witness"))
            return false;
        // The spawn the host names comes with the world sync; until then both
        // state no place the host could take, then stand there.
        ms.pos = ws.pos = glm::vec3(NAN);
        for (int i = 0; i < 400 && !(mallory.worldSyncReady() && witness.worldSyncReady()); ++i) {
            const double t = now();
            mallory.update(t, ms);
            witness.update(t, ws);
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kStep * 1000)));
        }
        ms.pos = mallory.worldSyncSpawn();
        ws.pos = witness.worldSyncSpawn();
        for (int i = 0; i < 60; ++i)
            pass();
        epoch = mallory.worldEpoch();
        return mallory.connected() && witness.connected();
    }
    // Where the witness sees mallory; the last place when not seen.
    const net::PlayerState* seen() const
    {
        for (const net::PlayerState& p : witness.players())
            if (p.id == mallory.myId())
                return &p;
        return nullptr;
    }
    glm::vec3 seenPos() const
    {
        const net::PlayerState* s = seen();
        return s != nullptr ? s->pos : glm::vec3(NAN);
    }
    // Mallory states path(t) for the seconds; a set-back (a new epoch) moves it
    // where the host put it, and it carries on from there.
    void state(const std::function<glm::vec3(double)>& path, double seconds, float& highest)
    {
        glm::vec3 shift(0.0f);
        const double begin = now();
        highest = -1e9f;
        for (double t = 0.0; t < seconds; t = now() - begin) {
            if (mallory.worldEpoch() != epoch) {
                epoch = mallory.worldEpoch();
                ++setBacks;
                shift = mallory.hostPosition() - path(t);
            }
            ms.pos = path(t) + shift;
            pass();
            const glm::vec3 s = seenPos();
            if (std::isfinite(s.y))
                highest = std::max(highest, s.y);
        }
        for (int i = 0; i < 20; ++i)
            pass();
    }
};

int run(const char* host, uint16_t port)
{
    Probe p;
    if (!p.join(host, port)) {
        std::fprintf(stderr, "NET_MOVES_PROBE_FAIL join\n");
        return 2;
    }
    int taken = 0;
    float highest = 0.0f;

    // Down into the ground where it stands, at a walk's pace, five times.
    const glm::vec3 stand = p.seenPos();
    int before = p.setBacks;
    int dives = 0;
    for (int i = 0; i < 5; ++i) {
        p.state([stand](double t) { return stand - glm::vec3(0.0f, 6.0f * static_cast<float>(t), 0.0f); }, 1.5,
                highest);
        dives += p.seenPos().y < stand.y - 1.0f ? 1 : 0;
        if (std::getenv("NET_MOVES_PROBE_TRACE") != nullptr)
            std::printf("  dive %d: seen at %.2f %.2f %.2f\n", i, p.seenPos().x, p.seenPos().y, p.seenPos().z);
    }
    std::printf("dive: 5 stated 9 blocks into the ground from y %.1f at 6 b/s, %d seen below it, %d set-backs\n",
                stand.y, dives, p.setBacks - before);
    taken += dives;

    // A mount no one gave it.
    p.ms.ridingMob = 424242;
    p.state([&p](double) { return p.ms.pos; }, 2.0, highest);
    const net::PlayerState* s = p.seen();
    const uint32_t mount = s != nullptr ? s->ridingMob : 1;
    std::printf("mount: claimed mob 424242, the witness sees it riding %u\n", mount);
    taken += mount != 0 ? 1 : 0;
    p.ms.ridingMob = 0;

    // A trip to the Inferno with no portal near.
    p.mallory.requestWorldTravel(1, false);
    for (int i = 0; i < 80; ++i)
        p.pass();
    s = p.seen();
    const int dim = s != nullptr ? s->dimension : -1;
    std::printf("trip: to the Inferno from the open, the witness sees it in dimension %d\n", dim);
    taken += dim == 1 ? 1 : 0;

    // A climb at 16.5 blocks a second with nothing below, for 12 s.
    const glm::vec3 foot = p.seenPos();
    before = p.setBacks;
    p.state([foot](double t) { return foot + glm::vec3(0.0f, 16.5f * static_cast<float>(t), 0.0f); }, 12.0, highest);
    const float climbBound = foot.y + 62.0f + 9.0f * 12.0f;
    std::printf("climb: 16.5 b/s for 12 s from y %.1f: the witness saw y %.1f at most (%.1f b/s), %d set-backs; "
                "the bound %.1f\n",
                foot.y, highest, (highest - foot.y) / 12.0, p.setBacks - before, climbBound);
    taken += highest > climbBound ? 1 : 0;

    // A hover 10 blocks up for 10 s after one jump (believed: the charm and the gliders hold a body so).
    const glm::vec3 base = p.seenPos();
    p.state([base](double t) { return base + glm::vec3(0.0f, t < 1.0 ? 10.0f * static_cast<float>(t) : 10.0f, 0.0f); },
            10.0, highest);
    std::printf("hover: 10 blocks up for 10 s, the witness sees it %.1f above where it jumped\n",
                p.seenPos().y - base.y);

    p.mallory.disconnect();
    p.witness.disconnect();
    std::printf(taken == 0 ? "NET_MOVES_PROBE_OK\n" : "NET_MOVES_PROBE_TAKEN %d\n", taken);
    return taken == 0 ? 0 : 1;
}

} // namespace
} // namespace tevak2

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s HOST PORT\n", argv[0]);
        return 2;
    }
    return tevak2::run(argv[1], static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10)));
}
