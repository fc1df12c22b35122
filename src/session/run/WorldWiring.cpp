/*
 * Lets callers that hold only a Session run world steps written against narrower references. Most
 * wrappers build a fresh ClientWorldRefs and pass it to the overload of the same name, while the
 * tech scanner pair passes the world itself after pointing the render pass at the scan. Problems
 * with files share one helper that writes to both the banner and the chat.
 */
#include "session/run/WorldWiring.h"

#include "session/Session.h"
#include "session/run/WorldViews.h"
#include "session/world/DimensionReactions.h"
#include "session/world/LandingWarmup.h"
#include "session/world/SessionServices.h"
#include "session/world/Streaming.h"
#include "session/world/TechScanner.h"

namespace tevak2 {

// The initialiser goes by position, so its order must match the fields of ClientWorldRefs. The
// last entry is a function, so the world references are built on demand with the controller and
// client of that moment.
ClientWorldRefs clientWorldRefs(Session& s)
{
    Session* session = &s;
    return ClientWorldRefs{
        s.world,
        s.frame,
        s.play,
        s.arena,
        s.farTerrain,
        s.particles,
        s.bulletHoles,
        s.audio,
        s.vehicleSeat,
        s.remotePlayers,
        s.hostState,
        s.inventoryScreen,
        s.pouch,
        s.window,
        s.input,
        s.chat,
        s.settings,
        [session] { return worldRefs(*session, session->world.worldState); },
    };
}

bool warmUpChunksAt(Session& s, const glm::vec3& pos, std::function<void()> eachPass)
{
    ClientWorldRefs r = clientWorldRefs(s);
    // The first argument is now a ClientWorldRefs, so this picks the other overload and does not
    // recurse.
    return warmUpChunksAt(r, pos, std::move(eachPass));
}

void streamAround(Session& s, const glm::vec3& pos, int32_t radius)
{
    ClientWorldRefs r = clientWorldRefs(s);
    streamAround(r, pos, radius);
}

bool saveRunningWorld(Session& s)
{
    ClientWorldRefs r = clientWorldRefs(s);
    return saveRunningWorld(r);
}

void saveInteractiveWorld(Session& s, bool flag)
{
    ClientWorldRefs r = clientWorldRefs(s);
    saveInteractiveWorld(r, flag);
}

bool saveSettingsShown(Session& s)
{
    ClientWorldRefs r = clientWorldRefs(s);
    return saveSettingsShown(r);
}

namespace {

void showFileProblem(Session& s, const std::string& text, const std::string& chatLine)
{
    constexpr double kShownSeconds = 15.0;
    SkinBanner& banner = s.frame.skinMessage;
    // A banner still up keeps its text, and says each problem once.
    if (banner.until <= s.world.now || banner.text.empty())
        banner.text = text;
    else if (banner.text.find(text) == std::string::npos)
        banner.text += " / " + text;
    // A problem at 100 s shows until 115 s; another at 110 s is appended and moves the end to 125
    // s. A repeated text is not appended but still extends the time and adds its chat line.
    banner.until = s.world.now + kShownSeconds;
    s.chat.addLine(chatLine);
}

} // namespace

void tellStartProblem(Session& s, const std::string& text, const std::string& detail)
{
    showFileProblem(s, text, "[START] " + detail);
}

void tellWorldFileProblem(Session& s, const std::string& text, const std::string& detail)
{
    showFileProblem(s, text, "[WORLD] " + detail);
}

DimHookGame sessionHookGame(Session& s, DimId id)
{
    ClientWorldRefs r = clientWorldRefs(s);
    return sessionHookGame(r, id);
}

void tickTechScanner(Session& s, double now)
{
    s.worldPassContext.techScan = &s.world.techScanner.scan;
    tickTechScanner(s.world, now);
}

std::vector<std::string> techReadout(Session& s, const std::string& arg)
{
    // Set here too, so a readout does not depend on a tick having run first.
    s.worldPassContext.techScan = &s.world.techScanner.scan;
    return techReadout(s.world, arg);
}

} // namespace tevak2
