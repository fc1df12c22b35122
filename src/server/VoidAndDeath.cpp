#include "server/VoidAndDeath.h"

#include "server/DeathCause.h"
#include "server/DeathPlaces.h"
#include "server/DimensionTable.h"
#include "server/WorldFolders.h"
#include "server/WorldSession.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "server/GuestChecks.h"
#include "player/PlayerController.h"
#include "util/Log.h"

namespace tevak2 {

VoidDeath playerVoidRules(WorldSession& w, Dimension& d, PlayerController* controller, bool joined, bool& fellOut)
{
    Player& p = w.player;
    fellOut = false;
    if (d.id == DimId::Second && p.pos.y < kSecondFoldY) {
        // A joined body waits at the fold for its host to put it back in from
        // the ceiling: a move up there of its own is no move the host takes.
        const bool said = joined && p.secondVoidRecovery && p.fallStartY < kSecondFoldY; // held since an earlier frame
        if (controller)
            controller->resetAfterSecondVoidWrap(joined ? p.pos.y : kSecondCeilingY);
        if (!said)
            w.events.say("[THE SECOND] The void folds over itself. You fall back in from the world ceiling.");
    } else if (d.id != DimId::Second && gmSurvivalRules(p.mode) && p.pos.y < -64.0f && p.health > 0.0f) {
        p.health = 0.0f;
        w.events.say("[VOID] You fell out of the world.");
        fellOut = true;
    }
    if (p.health <= 0.0f && d.id == DimId::Crucible && !gmIsSol(p.mode) && !joined)
        return VoidDeath::Checkpoint;
    if (p.health > 0.0f || !gmSurvivalRules(p.mode))
        return VoidDeath::Alive;
    recordDeath(w.level, d.id, p.pos);
    return VoidDeath::Died;
}

void foldGuestsBackIntoTheSecond(net::Host& host)
{
    for (const net::PlayerState& g : host.clientStates())
        if (g.dimension == static_cast<uint8_t>(DimId::Second) && g.pos.y < kSecondFoldY && finiteVec(g.pos))
            host.transitionClient(g.id, g.dimension, glm::vec3(g.pos.x, kSecondCeilingY, g.pos.z));
}

DeathOutcome settlePlayerDeath(WorldSession& w, Dimension& d, bool fellOut, bool joined,
                               const std::vector<Entity>* shown)
{
    // The cause is read before the grave and the lines change anything.
    if (shown == nullptr && d.entities)
        shown = &d.entities->entities();
    const std::string cause = shown ? deathCauseLine(w.player, *shown) : deathCauseLine(w.player, {});
    DeathOutcome o = settleDeath(w.player, w.inventory, d.id, fellOut, w.level.keepItemsOnDeath);
    if (!fellOut)
        o.lines.insert(o.lines.begin(), cause);
    // A dungeon run lets the player keep everything; the chambers never reach here.
    // A joined player keeps what it carries: a grave would stand in its own copy
    // of the world alone, which the host's world never takes.
    if (!o.solLifeLost && !w.level.keepItemsOnDeath && !joined && d.id != DimId::Dungeon && d.id != DimId::Crucible)
        buryInventoryInGrave(w, currentDimension(w));
    for (const std::string& line : o.lines)
        w.events.say(line);
    return o;
}

void deleteForfeitedWorld(WorldSession& w, const std::string& savesFolder, bool& deleted)
{
    // A joined game's folder is its copy of the host's world beside what its
    // player carries in other hosts' worlds: none of it is this world to lose.
    if (!deleted && !w.worldFolder.empty() && !w.worldState.joined) {
        std::string error;
        if (!deleteWorldFolder(savesFolder, w.worldFolder, error))
            logWarn("sol world delete failed for %s: %s", w.worldFolder.c_str(), error.c_str());
    }
    // Handled either way: a failed delete is logged, not retried.
    deleted = true;
    w.worldState.savingEnabled = false;
}

} // namespace tevak2
