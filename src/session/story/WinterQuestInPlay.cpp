/*
 * Moves the Winter quest through stages 0 to 5 as its stops are used, and tells the player what
 * comes next. A local use enters through winterQuestTrailUse, which finds the village of the used
 * block; a joined client then sends a request, while otherwise the stage in the level data is
 * changed on the spot. winterQuestStop holds the stage rules and takes a peer number, so a reward
 * can go to a remote player or into the local inventory. Each stage change also requests a save.
 */
#include "session/story/WinterQuestInPlay.h"

#include "audio/SoundId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/progression/WinterQuest.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/Session.h"
#include "world/gen/WorldGen.h"

namespace tevak2 {

namespace {

constexpr uint8_t kWinterRequestKind = 17;

glm::ivec3 winterVillageOf(const WinterQuest::State& q)
{
    return {q.village[0], q.village[1], q.village[2]};
}

// Peer 0 means the local player; another number gets its stacks through the host when there is
// one.
void winterGrant(Session& s, uint8_t peer)
{
    const ItemStack stacks[] = {{items::RibbonFiber, 6}, {items::IceCream, 3}};
    for (const ItemStack& stack : stacks) {
        if (peer != 0 && s.world.host)
            s.world.host->sendStackGrant(peer, stack);
        else
            s.world.inventory.addCollected(stack);
    }
}

} // namespace

// True means the stop belongs to the running quest, not that the stage moved: using the Ribbon
// stop at stage 3 changes nothing and still returns true, so the caller can repeat the current
// hint.
bool winterQuestStop(Session& s, Dimension& d, uint8_t stop, const glm::ivec3& v, Entity* pet, uint8_t peer)
{
    WinterQuest::State& q = s.world.level.winterQuest;
    // The reunion at stage 3 dereferences pet, so a Pet stop without an entity is turned away
    // before any state changes.
    if (stop == WinterQuest::Pet && pet == nullptr)
        return false;
    if (q.stage == 0) {
        if (stop != WinterQuest::Winter || !WinterQuest::ready(d.world, v) || !d.entities)
            return false;
        q.stage = 1;
        // The quest is tied to this village from here on; stops of another village fail the
        // comparison below and leave the stage alone.
        q.village = {v.x, v.y, v.z};
        WinterQuest::ensureRibbon(*d.entities, v);
        s.world.saveRequested = true;
        return true;
    }
    if (v != winterVillageOf(q))
        return false;
    switch (q.stage) {
    case 1:
        if (stop == WinterQuest::Ribbon) {
            q.stage = 2;
            s.world.saveRequested = true;
        }
        break;
    case 2:
        if (stop == WinterQuest::Shell) {
            q.stage = 3;
            if (d.entities)
                WinterQuest::ensureRibbon(*d.entities, v);
            s.world.saveRequested = true;
        }
        break;
    case 3:
        // Coming back to the shell or shrine calls ensureRibbon again without moving the stage.
        if ((stop == WinterQuest::Shell || stop == WinterQuest::Shrine) && d.entities) {
            WinterQuest::ensureRibbon(*d.entities, v);
        } else if (stop == WinterQuest::Pet) {
            q.stage = 4;
            s.world.saveRequested = true;
            WinterQuest::reunite(*pet, v);
        }
        break;
    case 4:
        if (stop == WinterQuest::Winter) {
            q.stage = 5;
            s.world.saveRequested = true;
            // The stage is already 5 here and no case handles 5, so later visits to Winter grant
            // nothing.
            winterGrant(s, peer);
        }
        break;
    default:
        break;
    }
    return true;
}

void winterQuestAnnounce(Session& s, uint8_t stage, bool granted)
{
    static const char* const kWinterLines[] = {
        "[WINTER] Ribbon is missing. She slipped down the lit shaft south of the plaza. Look for pink threads caught "
        "in purple ice.",
        "[TRAIL] Pink threads lead west, then north. Read the coral marker and rest beside the lumenite air vents.",
        "[TRAIL] Tiny pawprints circle the coral. Dive here, turn east, then north. Ribbon is hiding in the shrine.",
        "[RIBBON] She takes the way home. Follow the lights back and tell Winter she is safe.",
    };
    // Keeps the index below in range: stages 1 to 4 read entries 0 to 3, and stage 5 has its own
    // lines.
    if (stage == 0 || stage > 5)
        return;
    if (stage < 5)
        s.chat.addLine(kWinterLines[stage - 1]);
    else
        s.chat.addLine(granted ? "[WINTER] You brought Ribbon home! Take these 6 Ribbon Fibers and 3 Ice Creams."
                               : "[WINTER] Ribbon is home safe. Thank you for helping her.");
    // Air is refilled on repeated hints too, not just when the stage advances.
    s.world.player.air = s.world.player.maxAir;
    s.audio.play(SoundId::Pickup, 0.55f);
}

// False means the use was not a quest stop; true means it was handled, even if the answer is just
// a refusal in chat.
bool winterQuestTrailUse(Session& s, uint8_t stop, const glm::ivec3& p, uint32_t entity)
{
    Dimension* over = s.world.dimensions[static_cast<size_t>(DimId::Overworld)].get();
    if (s.world.activeDim != DimId::Overworld || s.world.player.mode == GameMode::Spectator || over == nullptr)
        return false;
    glm::ivec3 v{0};
    if (!WinterQuest::siteAt(over->generator(), over->world, stop, p, v))
        return false;
    // A client leaves its own quest state untouched here and sends the centre of the used block as
    // the position.
    if (net::Client* client = s.frame.client.get()) {
        client->requestGameplay(kWinterRequestKind, stop, entity, ItemStack{},
                                glm::vec3(p) + 0.5f, glm::vec3(0.0f), 0.0f);
        return true;
    }
    WinterQuest::State& q = s.world.level.winterQuest;
    const uint8_t old = q.stage;
    bool counted = false;
    if (stop == WinterQuest::Pet) {
        Entity* pet = nullptr;
        if (over->entities)
            for (Entity& e : over->entities->mutableEntities())
                if (e.alive && e.netId == entity)
                    pet = &e;
        if (pet != nullptr && q.stage != 0 && v == winterVillageOf(q)) {
            if (q.stage == 3) {
                q.stage = 4;
                s.world.saveRequested = true;
                WinterQuest::reunite(*pet, v);
            }
            counted = true;
        }
    } else {
        counted = winterQuestStop(s, *over, stop, v, nullptr, 0);
    }
    if (counted) {
        // Comparing with the stage from before the use separates the rewarding visit (4 to 5,
        // granted) from a later one (5 to 5, thanks only).
        winterQuestAnnounce(s, q.stage, old != 5 && q.stage == 5);
        return true;
    }
    if (old != 0)
        s.chat.addLine("[WINTER] Your trail belongs to a different underwater village.");
    else if (stop != WinterQuest::Winter)
        s.chat.addLine("[TRAIL] Speak to Winter by the village shrine first.");
    else
        s.chat.addLine("[WINTER] The caves here are sealed. Look for a village with a lit shaft south of the plaza.");
    return true;
}

} // namespace tevak2
