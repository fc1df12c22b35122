#include "server/GuestShots.h"

#include "game/sidemodes/Shotgun.h"
#include "net/Host.h"

namespace tevak2 {

namespace {

// Shots come no closer than the fire and the pump (0.56 s); a shot's parts
// come within this of its first.
constexpr double kShotBunch = 0.3;

bool take(const ShotPack& pack, ItemId shell)
{
    if (pack.count(shell) == 0)
        return false;
    pack.move(shell, -1);
    return true;
}

} // namespace

bool spendShotgunShell(GuestShots& shots, uint8_t guest, ShotPart part, double now, const ShotPack& pack)
{
    GuestShot& s = shots[guest];
    const bool drill = part == ShotPart::Drill;
    const bool same = now - s.at <= kShotBunch && s.spent != ITEM_NONE &&
                      (drill ? !s.drilled : s.pellets < kShotgunPellets);
    if (same) {
        // A plain shell spent by the pellets turns out to have been a drilling one.
        if (drill && s.spent != items::DrillShell) {
            if (!take(pack, items::DrillShell))
                return false;
            pack.move(s.spent, 1);
            s.spent = items::DrillShell;
        }
    } else {
        ItemId shell = ITEM_NONE;
        if (drill ? take(pack, items::DrillShell) : take(pack, items::ShotgunShell))
            shell = drill ? items::DrillShell : items::ShotgunShell;
        else if (!drill && take(pack, items::DrillShell))
            shell = items::DrillShell;
        if (shell == ITEM_NONE)
            return false;
        s = GuestShot{};
        s.at = now;
        s.spent = shell;
    }
    if (drill)
        s.drilled = true;
    else
        ++s.pellets;
    return true;
}

ShotPack hostShotPack(net::Host& host, uint8_t guest)
{
    ShotPack pack;
    pack.count = [&host, guest](ItemId item) { return host.givenCount(guest, item); };
    pack.move = [&host, guest](ItemId item, int64_t n) {
        if (n > 0)
            host.noteItemGiven(guest, item, static_cast<uint32_t>(n));
        else
            host.noteItemLeft(guest, item, static_cast<uint32_t>(-n));
    };
    return pack;
}

} // namespace tevak2
