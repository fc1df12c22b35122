/*
 * Moves the winter quest through its stages and tells the player about each. The state lives in
 * the level record, bound to the village where Winter was first spoken to, and stops at other
 * villages are refused. A local use goes from winterTrailSite, which finds the village, to
 * winterTrailUseAt, which applies the stop and passes the resulting stage to onWinterQuestStage.
 * Stage changes request a save.
 */
#include "server/WinterQuestInPlay.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/progression/WinterQuest.h"
#include "net/Host.h"
#include "server/WorldSession.h"
#include "world/gen/WorldGen.h"

namespace tevak2 {

namespace {

glm::ivec3 winterVillageOf(const WinterQuest::State& q)
{
    return {q.village[0], q.village[1], q.village[2]};
}

// With a host running, a guest's reward is sent to that guest by peer id; otherwise the stacks go
// into this player's inventory.
void winterGrant(WorldSession& w, uint8_t peer)
{
    const ItemStack stacks[] = {{items::RibbonFiber, 6}, {items::IceCream, 3}};
    for (const ItemStack& stack : stacks) {
        if (peer != 0 && w.host)
            w.host->sendStackGrant(peer, stack);
        else
            w.inventory.addCollected(stack);
    }
}

} // namespace

// Advances the stage when the stop is the one it waits for. A stop out of turn at the right
// village still returns true with the stage unchanged, so a Shell stop during Missing counts but
// does not skip the Ribbon.
bool winterQuestStop(WorldSession& w, Dimension& d, uint8_t stop, const glm::ivec3& v, Entity* pet, uint8_t peer)
{
    WinterQuest::State& q = w.level.winterQuest;
    if (stop == WinterQuest::Pet && pet == nullptr)
        return false;
    if (q.stage == WinterQuest::Stage::NotStarted) {
        // The quest can only begin with Winter, in a village that is ready, and with an entity
        // store to put Ribbon in.
        if (stop != WinterQuest::Winter || !WinterQuest::ready(d.world, v) || !d.entities)
            return false;
        q.stage = WinterQuest::Stage::Missing;
        q.village = {v.x, v.y, v.z};
        WinterQuest::ensureRibbon(*d.entities, v);
        w.saveRequested = true;
        return true;
    }
    if (v != winterVillageOf(q))
        return false;
    switch (q.stage) {
    case WinterQuest::Stage::Missing:
        if (stop == WinterQuest::Ribbon) {
            q.stage = WinterQuest::Stage::Trail;
            w.saveRequested = true;
        }
        break;
    case WinterQuest::Stage::Trail:
        if (stop == WinterQuest::Shell) {
            q.stage = WinterQuest::Stage::Rescue;
            if (d.entities)
                WinterQuest::ensureRibbon(*d.entities, v);
            w.saveRequested = true;
        }
        break;
    case WinterQuest::Stage::Rescue:
        // Visiting the shell or the shrine again during the rescue calls ensureRibbon once more,
        // so she can be found there.
        if ((stop == WinterQuest::Shell || stop == WinterQuest::Shrine) && d.entities) {
            WinterQuest::ensureRibbon(*d.entities, v);
        } else if (stop == WinterQuest::Pet) {
            q.stage = WinterQuest::Stage::GoingHome;
            w.saveRequested = true;
            WinterQuest::reunite(*pet, v);
        }
        break;
    case WinterQuest::Stage::GoingHome:
        if (stop == WinterQuest::Winter) {
            // The stage is Home before the reward goes out, and Home has no further step, so a
            // second visit grants nothing.
            q.stage = WinterQuest::Stage::Home;
            w.saveRequested = true;
            winterGrant(w, peer);
        }
        break;
    case WinterQuest::Stage::NotStarted:
    case WinterQuest::Stage::Home:
        break;
    }
    return true;
}

void onWinterQuestStage(WorldSession& w, WinterQuest::Stage stage, bool granted)
{
    static const char* const kWinterLines[] = {
        "[WINTER] Ribbon is missing. She slipped down the lit shaft south of the plaza. Look for pink threads caught "
        "in purple ice.",
        "[TRAIL] Pink threads lead west, then north. Read the coral marker and rest beside the lumenite air vents.",
        "[TRAIL] Tiny pawprints circle the coral. Dive here, turn east, then north. Ribbon is hiding in the shrine.",
        "[RIBBON] She takes the way home. Follow the lights back and tell Winter she is safe.",
    };
    const auto n = static_cast<uint8_t>(stage);
    if (n == 0 || n > 5)
        return;
    if (stage != WinterQuest::Stage::Home)
        w.events.say(kWinterLines[n - 1]);
    else
        w.events.say(granted ? "[WINTER] You brought Ribbon home! Take these 6 Ribbon Fibers and 3 Ice Creams."
                               : "[WINTER] Ribbon is home safe. Thank you for helping her.");
    // Air is refilled on each announcement, also when a repeated stop left the stage as it was.
    w.player.air = w.player.maxAir;
    w.events.sound(SoundId::Pickup, 0.55f);
}

// Refuses spectators, players in another dimension and an overworld that is not loaded; otherwise
// siteAt decides and fills in v.
bool winterTrailSite(const WorldSession& w, uint8_t stop, const glm::ivec3& p, glm::ivec3& v)
{
    const Dimension* over = w.dimensions[static_cast<size_t>(DimId::Overworld)].get();
    if (w.activeDim != DimId::Overworld || w.player.mode == GameMode::Spectator || over == nullptr)
        return false;
    return WinterQuest::siteAt(over->generator(), over->world, static_cast<WinterQuest::Stop>(stop), p, v);
}

// The overworld must be loaded, because it is dereferenced unchecked; winterTrailSite tests this
// beforehand.
void winterTrailUseAt(WorldSession& w, uint8_t stop, const glm::ivec3& v, uint32_t entity)
{
    Dimension& over = *w.dimensions[static_cast<size_t>(DimId::Overworld)];
    WinterQuest::State& q = w.level.winterQuest;
    const WinterQuest::Stage old = q.stage;
    bool counted = false;
    if (stop == WinterQuest::Pet) {
        Entity* pet = nullptr;
        if (over.entities)
            for (Entity& e : over.entities->mutableEntities())
                if (e.alive && e.netId == entity)
                    pet = &e;
        // Using the pet counts at any started stage in the quest's village, but only Rescue moves
        // on to GoingHome, so a later use just repeats the current line.
        if (pet != nullptr && q.stage != WinterQuest::Stage::NotStarted && v == winterVillageOf(q)) {
            if (q.stage == WinterQuest::Stage::Rescue) {
                q.stage = WinterQuest::Stage::GoingHome;
                w.saveRequested = true;
                WinterQuest::reunite(*pet, v);
            }
            counted = true;
        }
    } else {
        counted = winterQuestStop(w, over, stop, v, nullptr, 0);
    }
    if (counted) {
        // The reward is announced as granted only on the step that reaches Home; for later visits
        // the old stage is already Home and the plain thanks is said.
        onWinterQuestStage(w, q.stage, old != WinterQuest::Stage::Home && q.stage == WinterQuest::Stage::Home);
        return;
    }
    if (old != WinterQuest::Stage::NotStarted)
        w.events.say("[WINTER] Your trail belongs to a different underwater village.");
    else if (stop != WinterQuest::Winter)
        w.events.say("[TRAIL] Speak to Winter by the village shrine first.");
    else
        w.events.say("[WINTER] The caves here are sealed. Look for a village with a lit shaft south of the plaza.");
}

} // namespace tevak2
