// The screens' references over the session: the pictures they draw are the
// session's own, each where it belongs, and every hook is wired.

#include "session/run/ScreenWiring.h"
#include "session/Session.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Works on a Session that was never started, so neither a window nor a graphics device is needed:
// the wiring itself is checked, and no hook is called.
TEST(ScreenWiring, PicturesAreTheSessionsOwnAndEveryHookIsWired)
{
    Session s;
    // The refs point into the session, so s is declared first and outlives r.
    const ScreenRefs r = screenRefs(s);
    // Members of one type that a mix-up would swap unseen.
    const struct {
        // Addresses are compared, not contents: two textures that were never loaded could look
        // alike, while a swapped pair of references still has different addresses.
        const Texture* bound;
        const Texture* own;
        const char* name;
    } pictures[] = {
        {&r.blockAtlas, &s.blockAtlas, "blockAtlas"},   {&r.itemAtlas, &s.itemAtlas, "itemAtlas"},
        {&r.dreamscape, &s.dreamscape, "dreamscape"},   {&r.titleBackground, &s.titleBackground, "titleBackground"},
        {&r.antiPiracy, &s.antiPiracy, "antiPiracy"},   {&r.splash1, &s.splash1, "splash1"},
        {&r.splash2, &s.splash2, "splash2"},            {&r.creditsLine, &s.creditsLine, "creditsLine"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run names every picture bound to the
    // wrong member.
    for (const auto& p : pictures)
        EXPECT_EQ(p.bound, p.own) << p.name;

    const struct {
        // The conversion to bool tells whether a hook holds something to call. The list is kept by
        // hand, so a hook added to ScreenRefs is checked once it has a row here.
        bool wired;
        const char* name;
    } hooks[] = {
        {bool(r.renderWorldView), "renderWorldView"},
        {bool(r.startTutorialWorld), "startTutorialWorld"},
        {bool(r.streamAround), "streamAround"},
        {bool(r.warmUpChunksAt), "warmUpChunksAt"},
        {bool(r.saveSettingsShown), "saveSettingsShown"},
        {bool(r.saveRunningWorld), "saveRunningWorld"},
        {bool(r.saveInteractiveWorld), "saveInteractiveWorld"},
        {bool(r.worldRefs), "worldRefs"},
        {bool(r.travelTo), "travelTo"},
        {bool(r.respawnPlayer), "respawnPlayer"},
        {bool(r.configureHost), "configureHost"},
        {bool(r.configureClient), "configureClient"},
        {bool(r.requestMissingChunks), "requestMissingChunks"},
        {bool(r.applyWorldSyncBlob), "applyWorldSyncBlob"},
        {bool(r.endPlaySession), "endPlaySession"},
        {bool(r.drawInstrument), "drawInstrument"},
        {bool(r.drawControllerPromptBar), "drawControllerPromptBar"},
        {bool(r.hudSay), "hudSay"},
        {bool(r.hudMark), "hudMark"},
    };
    for (const auto& h : hooks)
        EXPECT_TRUE(h.wired) << h.name;
}

} // namespace
} // namespace tevak2
