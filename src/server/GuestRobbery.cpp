/*
 * Watches the story stage from pass to pass and acts on the guests when it turns into a robbing
 * one. guestsRobbedNow picks the guests and updates the watch; robAndReturnGuests moves them,
 * sends the confiscation, and sends the return once the story is recovered.
 */
#include "server/GuestRobbery.h"

#include "game/sidemodes/DodivuvStory.h"
#include "net/Host.h"
#include "net/SessionRecords.h"
#include "server/WorldSession.h"
#include "util/Log.h"
#include "world/DimId.h"

namespace tevak2 {

namespace {

void sendStoryAction(net::Host& h, uint8_t guest, net::AdminActionKind kind)
{
    h.sendAdminAction(guest, net::AdminAction{0, static_cast<uint8_t>(kind), 0, 0, 0});
}

} // namespace

std::vector<uint8_t> guestsRobbedNow(StoryWatch& watch, const DodivuvState& story,
                                     const std::vector<net::PlayerState>& guests)
{
    // A first look counts as already robbed, so a session that starts in a robbing stage takes
    // nobody's bag.
    const bool robbedBefore = !watch.seen || Dodivuv::robbed(watch.stage);
    watch.seen = true;
    // Stored before the early return, so each change of stage is seen by one pass only.
    watch.stage = story.stage;
    std::vector<uint8_t> robbed;
    if (robbedBefore || !Dodivuv::robbed(story.stage))
        return robbed;
    for (const net::PlayerState& g : guests)
        if (g.dimension == static_cast<uint8_t>(DimId::Overworld) && Dodivuv::shouldConfiscate(story, g.pos))
            robbed.push_back(g.id);
    return robbed;
}

void robAndReturnGuests(WorldSession& w, net::Host& h, const std::vector<net::PlayerState>& guests)
{
    StoryWatch& watch = w.hostState.storyWatch;
    // A different host starts a fresh watch with seen false.
    if (watch.host != &h)
        watch = StoryWatch{&h};
    const DodivuvState& story = w.level.dodivuv;
    for (const uint8_t guest : guestsRobbedNow(watch, story, guests)) {
        // The host's own placement, as the town puts its own player there.
        if (!h.transitionClient(guest, static_cast<uint8_t>(DimId::Overworld), Dodivuv::exile))
            continue;
        // Sent only after the placement succeeded, so a guest that could not be moved keeps its
        // bag.
        sendStoryAction(h, guest, net::AdminActionKind::StoryConfiscate);
        logInfo("story: the town robbed guest %u", static_cast<unsigned>(guest));
    }
    if (!story.recovered)
        return;
    for (const net::PlayerState& g : guests)
        if (h.keepsStoryBag(g.id)) {
            sendStoryAction(h, g.id, net::AdminActionKind::StoryRestore);
            logInfo("story: the town gave guest %u back its bag", static_cast<unsigned>(g.id));
        }
}

} // namespace tevak2
