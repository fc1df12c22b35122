/*
 * Tracks one record folder and one snapshot in ClientStepState from join to leave. Restoring names
 * the folder and takes the first snapshot; the periodic check compares the player with it and
 * writes only on a difference. An empty folder name switches writing off, which is how leaving,
 * losing the session and forfeiting all end the record.
 */
#include "session/world/JoinedCarry.h"

#include "game/sidemodes/DodivuvStory.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "net/Client.h"
#include "server/Args.h"
#include "server/GuestCarried.h"
#include "server/WorldSession.h"
#include "session/state/HostStepState.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

constexpr double kCheckInterval = 1.0;

// Health and food count by the half heart, so a wound or a meal is kept too,
// not every tick of regeneration.
bool sameCarried(const LevelData& a, const LevelData& b)
{
    // Rounding sets the step: health 7.6 and 8.3 both give 8 and count as equal, while 8.6 gives 9
    // and causes a write.
    return a.inv == b.inv && a.backpack == b.backpack && a.booty == b.booty && a.compass == b.compass &&
           a.selectedHotbar == b.selectedHotbar && a.favorites == b.favorites &&
           std::round(a.health) == std::round(b.health) && std::round(a.hunger) == std::round(b.hunger) &&
           a.achievements == b.achievements && a.achievementsHigh == b.achievementsHigh;
}

} // namespace

void restoreJoinedCarry(WorldSession& w, ClientStepState& cs, const net::Client& c)
{
    // Cleared before any early return, so a capture run or a host without identity cannot go on
    // writing to the previous world's record.
    cs.carriedKept.reset();
    cs.carriedFolder.clear();
    if (w.args.captureRun())
        return;
    cs.carriedFolder = guestCarriedFolder(paths::worldDir("_mp_client"), c.hostIdentity(), c.seed());
    if (cs.carriedFolder.empty()) {
        logWarn("net: the host showed no identity; what this player carries there is not kept");
        return;
    }
    // Starts from the level's achievements, which therefore stand unless the restore replaces
    // them.
    CarriedAchievements earned{w.level.achievements, w.level.achievementsHigh};
    if (restoreGuestCarried(cs.carriedFolder, w.player, w.inventory, &earned))
        logInfo("net: this player has what it carried in this world again (%s)", cs.carriedFolder.c_str());
    w.level.achievements = earned.bits;
    w.level.achievementsHigh = earned.bitsHigh;
    // The snapshot is taken after the restore, so the first periodic check finds no difference
    // until the player really changes something.
    auto kept = std::make_shared<LevelData>();
    storeGuestCarried(w.player, w.inventory, *kept);
    kept->achievements = earned.bits;
    kept->achievementsHigh = earned.bitsHigh;
    cs.carriedKept = kept;
    cs.carriedCheckedAt = w.now;
}

void keepJoinedCarry(WorldSession& w, ClientStepState& cs, bool leaving)
{
    if (cs.carriedFolder.empty() || (!leaving && w.now - cs.carriedCheckedAt < kCheckInterval))
        return;
    // Set before the comparison and the write, so a failing write is tried again after the
    // interval and not on every call.
    cs.carriedCheckedAt = w.now;
    // What the story town keeps is still the player's: a game that ends before
    // the return finds it in its bag. Copied only while something is kept.
    const Inventory* carriedBag = &w.inventory;
    // Declared outside the block because carriedBag may point to it until the function ends.
    Inventory withKeeping;
    if (!w.level.dodivuvEscrow.empty()) {
        withKeeping = w.inventory;
        // Restores from a copy, so the level's escrow stays in place and is not handed out for
        // real by a mere save.
        std::vector<ItemStack> keeping = w.level.dodivuvEscrow;
        Dodivuv::restore(withKeeping, keeping);
        carriedBag = &withKeeping;
    }
    const Inventory& carried = *carriedBag;
    auto now = std::make_shared<LevelData>();
    storeGuestCarried(w.player, carried, *now);
    now->achievements = w.level.achievements;
    now->achievementsHigh = w.level.achievementsHigh;
    if (!leaving && cs.carriedKept && sameCarried(*now, *cs.carriedKept))
        return;
    std::string why;
    if (!keepGuestCarried(cs.carriedFolder, w.player, carried, why,
                          CarriedAchievements{w.level.achievements, w.level.achievementsHigh})) {
        // The snapshot is left as it was, so the next check still sees the change and tries again.
        // When leaving there is no next check, and the folder is dropped.
        logError("net: what this player carries could not be kept in %s: %s", cs.carriedFolder.c_str(), why.c_str());
        if (leaving)
            cs.carriedFolder.clear();
        return;
    }
    cs.carriedKept = now;
    if (leaving)
        cs.carriedFolder.clear(); // what follows is no longer played in that world
}

void giveBackStoryKeeping(WorldSession& w)
{
    Dodivuv::restore(w.inventory, w.level.dodivuvEscrow);
}

void leaveJoinedCarry(WorldSession& w, ClientStepState& cs, bool hostHeard)
{
    // Has to come before the write, so that the final record holds the returned stacks in the bag
    // itself.
    giveBackStoryKeeping(w);
    if (hostHeard)
        keepJoinedCarry(w, cs, true);
    else
        forgetJoinedCarryFolder(cs);
}

void forgetJoinedCarryFolder(ClientStepState& cs)
{
    cs.carriedFolder.clear();
    cs.carriedKept.reset();
}

void forfeitJoinedCarry(ClientStepState& cs)
{
    std::string why;
    if (!forgetGuestCarried(cs.carriedFolder, why))
        logWarn("net: the forfeited record in %s could not be removed: %s", cs.carriedFolder.c_str(), why.c_str());
    // Dropped even when the removal failed, since a later periodic write would otherwise bring the
    // forfeited stacks back.
    cs.carriedFolder.clear();
    cs.carriedKept.reset();
}

} // namespace tevak2
