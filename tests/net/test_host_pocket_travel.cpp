// A guest's portal travel into pocket worlds on the host: one pocket at a
// time, another only five seconds after the last, the same one again at once,
// and other worlds without that wait.

#include "HostLoopback.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2::net {

namespace {

std::vector<uint8_t> portalTrip(uint32_t id, uint8_t target, uint32_t address, const glm::vec3& here)
{
    PortalOpening from, to;
    from.open = to.open = 1;
    from.dim = 0;
    from.center = here + glm::vec3(1.0f, 0.0f, 0.0f);
    to.dim = target;
    to.address = address;
    to.center = {20.0f, 70.0f, 20.0f};
    ByteWriter w = gamePacket(packet::Travel);
    w.u32(1);
    w.u8(0);
    w.u32(id);
    w.u8(target);
    w.u8(0);
    w.u8(1);
    writePortalOpening(w, from);
    writePortalOpening(w, to);
    writeVec3(w, to.center);
    return w.data;
}

} // namespace

TEST(HostPocketTravel, OnePocketAtATimeOtherWorldsFreely)
{
    ReplBench b;
    ReplGuest& g = b.join("pocketer");
    const glm::vec3 here(4.0f, 70.0f, -2.0f);
    b.input(g, replInput(1, replState(here), 0));
    const struct {
        const char* name;
        uint8_t target;
        uint32_t address;
        int waitFrames; // of 0.06 s before the request
        bool queued;
    } trips[] = {
        {"a first pocket", 13, 5, 0, true},
        {"another pocket soon after", 13, 6, 6, false},
        {"the same pocket again", 13, 5, 6, true},
        {"another world", 1, 0, 6, true},
        {"another pocket just under five seconds on", 13, 6, 60, false},
        {"another pocket past five seconds", 13, 6, 30, true},
    };
    uint32_t id = 1;
    for (const auto& t : trips) {
        b.step(t.waitFrames, 0.06);
        b.input(g, portalTrip(++id, t.target, t.address, here));
        const std::vector<InWorldTravel> queued = b.host.drainWorldTravelRequests();
        ASSERT_EQ(queued.size(), t.queued ? 1u : 0u) << t.name;
        if (t.queued) {
            EXPECT_EQ(queued[0].target, t.target) << t.name;
            EXPECT_EQ(queued[0].pocketFlag, t.target == 13 ? 1 : 0) << t.name;
            EXPECT_EQ(queued[0].pocketAddress, t.address) << t.name;
        }
    }
}

} // namespace tevak2::net
