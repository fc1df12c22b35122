/*
 * Feeds one Client edit pages and mob fragments that arrive out of order, twice or incomplete, and
 * checks what comes out. The client's own members are read as well, so its edit cursor, parked
 * pages and interpolator are checked beside the public results.
 */
#include "net/ClientSnapshotTestAccess.h"

#include "selftest/SelfTest.h"

#include "net/Client.h"

#include <vector>

namespace tevak2::net {
namespace {

std::vector<EditRecord> snapshotEditPage(uint32_t id, int32_t x)
{
    EditRecord e;
    e.id = id;
    e.x = x;
    return {e};
}

std::vector<MobState> snapshotMobAt(uint32_t id, float x)
{
    MobState m;
    m.id = id;
    m.pos = {x, 64.0f, 0.0f};
    m.pose = {0.6f, 1.8f, 0.6f};
    m.displayId = 0xFFFF;
    m.aux32 = 0x66F7FFFF;
    return {m};
}

} // namespace

void ClientSnapshotTestAccess::fragmentedMovement()
{
    Client client;

    // The first argument is the id a page follows on from: 11 follows 7 and 7 follows 3, so
    // neither can be applied while edit 3 is absent.
    client.acceptEditPage(7, snapshotEditPage(11, 3));
    client.acceptEditPage(3, snapshotEditPage(7, 2));
    CHECK(client.drainEdits().empty());
    CHECK(client.lastEditId_ == 0);

    // The page after 0 closes the gap, and one drain returns 3, 7, 11 in id order.
    client.acceptEditPage(0, snapshotEditPage(3, 1));
    const std::vector<EditRecord> applied = client.drainEdits();
    CHECK(applied.size() == 3);
    if (applied.size() == 3)
        CHECK(applied[0].id == 3 && applied[1].id == 7 && applied[2].id == 11);

    client.acceptEditPage(0, snapshotEditPage(3, 1));
    client.acceptEditPage(3, snapshotEditPage(7, 2));
    CHECK(client.drainEdits().empty());

    client.acceptEditPage(20, std::vector<EditRecord>(1));
    client.clearWorldSnapshotState();
    CHECK(client.editPages_.empty());

    client.acceptMobFragment(1, 0, 2, snapshotMobAt(1, 0.0f), 1.0);
    client.acceptMobFragment(1, 1, 2, snapshotMobAt(2, 10.0f), 1.01);
    CHECK(client.mobs().size() == 2);

    // Neither snapshot 2 nor 3 is complete, yet mob 1 must already move.
    client.acceptMobFragment(2, 0, 2, snapshotMobAt(1, 1.0f), 1.1);
    client.acceptMobFragment(3, 0, 2, snapshotMobAt(1, 2.0f), 1.2);
    glm::vec3 pos(0.0f);
    float yaw = 0.0f;
    CHECK(client.mobInterp_.sample(1, 1.3, pos, yaw) && pos.x > 0.1f);

    // A repeated part is ignored: x stays 2, not 90.
    client.acceptMobFragment(3, 0, 2, snapshotMobAt(1, 90.0f), 1.21);
    CHECK(!client.mobs().empty() && client.mobs()[0].pos.x == 2.0f);

    client.acceptMobFragment(2, 1, 2, snapshotMobAt(2, 10.0f), 1.22);
    client.acceptMobFragment(4, 0, 2, snapshotMobAt(1, 3.0f), 2.3);
    CHECK(client.mobs().size() == 1);

    client.clearWorldSnapshotState();
    CHECK(client.mobs().empty());
    CHECK(!client.mobInterp_.sample(1, 2.4, pos, yaw));
}

} // namespace tevak2::net
