#pragma once

namespace tevak2::net {

// The self-checks of the client's snapshot assembly; a friend of the client, so
// that they can feed pages and fragments straight in and read what it holds.
class ClientSnapshotTestAccess {
public:
    static void fragmentedMovement();
};

} // namespace tevak2::net
