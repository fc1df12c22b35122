#pragma once

// The host's count of a guest's shotgun shots. The gun's tube is loaded in the
// guest's game, out of the host's sight, so a shell stays in the host's count
// of the guest's pack until a shot spends it. What a shot does arrives as its
// pellets' blows and, for a drilling shell, one broken block, bunched by the
// way: the parts that come within a short window of the first spend one shell
// between them, a drilling one once a block is among them. A shot that strikes
// nothing is never heard and spends nothing. Main thread (the host step).

#include "block/ItemIds.h"

#include <cstdint>
#include <functional>
#include <map>

namespace tevak2 {

namespace net {
class Host;
}

struct GuestShot {
    double at = -1.0e9;
    ItemId spent = ITEM_NONE; // the shell this shot spent
    uint8_t pellets = 0;
    bool drilled = false;
};

using GuestShots = std::map<uint8_t, GuestShot>;

// The guest's pack as a shot reads and spends it.
struct ShotPack {
    std::function<uint32_t(ItemId)> count;
    std::function<void(ItemId, int64_t)> move; // below zero: spent; above: given back
};

enum class ShotPart : uint8_t { Pellet, Drill };

// Whether that part of a shot lands: its shot has already spent a shell that
// fires it, or the pack holds one, which it spends now.
bool spendShotgunShell(GuestShots& shots, uint8_t guest, ShotPart part, double now, const ShotPack& pack);

// The host's count of that guest's pack.
ShotPack hostShotPack(net::Host& host, uint8_t guest);

} // namespace tevak2
