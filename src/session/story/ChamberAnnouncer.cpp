/*
 * Decides whether an announcer line may start and, if so, plays and shows it. playAnnouncerLine
 * asks takeAnnouncerLine first and touches sound, chat and log only after a yes. The played bits,
 * busy time and queued line live in the run state; a queued line is recorded here but not started.
 */
#include "session/story/ChamberAnnouncer.h"

#include "world/SoundId.h"
#include "audio/Tevak8dosLines.h"
#include "audio/AudioManager.h"
#include "server/WorldSession.h"
#include "session/world/ActiveWorld.h"
#include "ui/Chat.h"
#include "util/Log.h"

#include <string>

namespace tevak2 {
namespace {

// Short lines answer the player's own actions; they make no sense replayed later.
bool announcerLineQueues(int line)
{
    return line != static_cast<int>(Tevak8dosLine::Unbreakable) && line != static_cast<int>(Tevak8dosLine::Fizzle);
}

} // namespace

bool takeAnnouncerLine(ChamberRunState& run, int line, bool once, double now)
{
    if (line < 0 || line >= kTevak8dosLineCount)
        return false;
    const uint64_t bit = uint64_t{1} << line;
    if (once && (run.linesPlayed & bit) != 0)
        return false;
    if (now < run.busyUntil) {
        // There is one queue slot, so a later refused line replaces an earlier one.
        if (once && announcerLineQueues(line))
            run.queuedLine = line;
        return false;
    }
    // Any request that starts the queued line empties the slot, so it does not stay waiting after
    // being spoken.
    if (run.queuedLine == line)
        run.queuedLine = -1;
    run.linesPlayed |= bit;
    run.busyUntil = now + tevak8dosLine(static_cast<Tevak8dosLine>(line)).seconds + 0.35;
    return true;
}

bool playAnnouncerLine(WorldSession& world, AudioManager& audio, Chat& chat, int line, bool once)
{
    const double now = world.clock ? world.clock() : world.now;
    if (!takeAnnouncerLine(world.activeWorld.run, line, once, now))
        return false;
    const Tevak8dosLineText& t = tevak8dosLine(static_cast<Tevak8dosLine>(line));
    audio.play(static_cast<SoundId>(static_cast<int>(SoundId::Tevak8dosWake) + line), 1.0f);
    chat.addLine(std::string("<TEVAK8DOS> ") + t.text);
    logInfo("TEVAK8DOS says %s (%.1fs)", t.file, static_cast<double>(t.seconds));
    return true;
}

} // namespace tevak2
