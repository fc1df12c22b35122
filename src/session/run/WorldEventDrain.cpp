/*
 * Passes on to the player what the world has to report, in two parts. Notices about region files
 * are gathered from the dimensions first and worded as messages, then the pending events are
 * handed out by kind to chat, sound, particles, camera shake or the game state. A dedicated host
 * collects the notices without showing them, and of the events it handles the chat lines alone.
 */
#include "session/run/WorldEventDrain.h"

#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "world/RegionManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Appends to the list, so one list can be carried through several dimensions.
void takeRegionNotices(Dimension* d, std::vector<RegionManager::FileNotice>& notices)
{
    // A run that is not open or a dimension without region files adds nothing.
    if (d == nullptr || !d->regions)
        return;
    std::vector<RegionManager::FileNotice> more = d->regions->takeFileNotices();
    notices.insert(notices.end(), more.begin(), more.end());
}

// Keeps a message readable when a file lost many chunks; the rest are given as a number.
constexpr size_t kChunksListed = 8;

// Every entry starts with a space, so the text can follow a colon directly; setAsideText cuts the
// first one off.
std::string chunkList(const std::vector<ChunkPos>& chunks)
{
    std::string text;
    for (size_t i = 0; i < chunks.size() && i < kChunksListed; ++i)
        text += " " + std::to_string(chunks[i].x) + "," + std::to_string(chunks[i].z);
    // With 11 chunks the first eight are listed, followed by "and 3 more".
    if (chunks.size() > kChunksListed)
        text += " and " + std::to_string(chunks.size() - kChunksListed) + " more";
    return text;
}

// The number with its word: 1 gives "1 cell", while 0 and 2 give "0 cells" and "2 cells".
std::string counted(size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // A path without a slash is already a bare name and comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The chunks a damaged file lost, as the player reads them.
std::string lostChunksText(const RegionManager::FileNotice& n)
{
    // Losses come in two sorts, chunks known by position and chunks the file cannot name, so both
    // must be absent before the player is told nothing was lost.
    if (n.lost.empty() && !n.lostUnnamed)
        return " No chunk was lost.";
    if (n.lost.empty())
        return " Chunks it held could not be read and the file does not name them; they are made anew.";
    std::string text = " Chunks that could not be read and are made anew (what you change in them is saved):" +
                       chunkList(n.lost);
    // Named and unnamed losses can occur together; the full stop is added at the end so that this
    // clause fits into the same sentence.
    if (n.lostUnnamed)
        text += "; others it held, which the file does not name, are made anew";
    return text + ".";
}

// Where cells two saves changed differently went, and how to have them back.
std::string setAsideText(const RegionManager::FileNotice& n, const char* stood, const char* setAside)
{
    // An empty text lets the callers append the result without a test of their own.
    if (n.setAsideCells == 0)
        return {};
    // For 3 cells in the chunk 4,-2 the text begins "3 cells in 1 chunk (4,-2) changed in both".
    // The cut of the leading space needs a list with at least one chunk in it.
    const std::string aside = fileName(n.setAsidePath);
    return " " + counted(static_cast<size_t>(n.setAsideCells), "cell", "cells") + " in " +
           counted(n.setAsideChunks.size(), "chunk", "chunks") + " (" + chunkList(n.setAsideChunks).substr(1) +
           ") changed in both: " + stood + " and " + setAside + " are set aside in " + aside +
           ". To have those back in their place, leave the world and rename " + aside + " to " + fileName(n.path) +
           ".bring-back (CONTINUE, OPEN WORLDS FOLDER, the world's region folder).";
}

// Needs at least one kept copy, since the first one is named in the message; tellRegionNotices
// tests for that.
void tellPutTogether(Session& s, const RegionManager::FileNotice& n)
{
    const std::string copies = std::to_string(n.putTogether.size()) +
                               (n.putTogether.size() == 1 ? " copy " : " copies ") + "an older build kept aside (" +
                               fileName(n.putTogether.front()) + (n.putTogether.size() > 1 ? ", ..." : "") + ")";
    // The first condition that holds wins, so a missing file is called missing even if olderStep
    // is set too.
    const char* live = n.missing ? " was missing" : n.olderStep ? " was saved by an older build" : " was saved later";
    std::string detail = n.path + live + "; the cells made in it and in the " + copies +
                         " are put together, and those copies are removed once the world has saved them.";
    detail += setAsideText(n, "the later save's stand", "the earlier save's");
    // Damage is added to the same message, with the chunks it cost.
    if (n.damaged)
        detail += " The file was damaged and is kept as .damaged when the world saves." + lostChunksText(n);
    // Cells set aside ask something of the player, so they take the heading over the plain news of
    // files put together.
    tellWorldFileProblem(s,
                         n.setAsideCells > 0 ? "CELLS TWO BUILDS CHANGED DIFFERENTLY ARE SET ASIDE"
                                             : "REGION FILES AN OLDER BUILD SAVED OVER ARE PUT TOGETHER",
                         detail);
}

void tellBroughtBack(Session& s, const RegionManager::FileNotice& n)
{
    // A refused file gives nothing back, so the counts below would mean nothing and the message
    // ends here.
    if (n.bringBackRefused) {
        tellWorldFileProblem(s, "A BRING-BACK FILE COULD NOT BE READ",
                             n.bringBack + " is not a whole region file: nothing is brought back from it, and it is "
                                           "left as it is.");
        return;
    }
    std::string detail = counted(static_cast<size_t>(n.broughtBackCells), "cell", "cells") + " of " + n.bringBack +
                         (n.broughtBackCells == 1 ? " is" : " are") + " back in " +
                         fileName(n.path) + "; the file is removed when the world saves.";
    // Cells replaced by the returning ones are set aside in their turn, and the player is told how
    // to get those back as well.
    detail += setAsideText(n, "the brought-back cells stand", "the ones they replace");
    tellWorldFileProblem(s, "SET-ASIDE CELLS ARE BROUGHT BACK", detail);
}

// Each region file refused as damaged, put together with kept copies or given
// cells back, once; a dedicated host has told its log.
void tellRegionNotices(Session& s)
{
    std::vector<RegionManager::FileNotice> notices;
    for (auto& d : s.world.dimensions)
        takeRegionNotices(d.get(), notices);
    // Dungeon runs, pockets and the players' own dimensions are held apart from the shared
    // dimensions and have to be asked separately.
    DimensionRuns& runs = s.world.dimensionRuns;
    takeRegionNotices(runs.dungeonRun.get(), notices);
    for (auto& [address, d] : runs.pockets)
        takeRegionNotices(d.get(), notices);
    for (auto& [player, d] : runs.playerJorv)
        takeRegionNotices(d.get(), notices);
    // The return stands after the gathering, so the notices are taken from the region managers on
    // a dedicated host too.
    if (s.world.args.dedicated)
        return;
    // The first two tests are independent: a file that was put together and also had cells brought
    // back gives two messages.
    for (const RegionManager::FileNotice& n : notices) {
        if (!n.putTogether.empty())
            tellPutTogether(s, n);
        if (!n.bringBack.empty())
            tellBroughtBack(s, n);
        if (n.tells())
            continue;
        tellWorldFileProblem(s, "A REGION FILE IS DAMAGED; IT IS KEPT ASIDE AT THE NEXT SAVE",
                             n.path + " refused as damaged: the chunks that read whole are kept, and the file is "
                                      "kept as .damaged when the world saves." +
                                 lostChunksText(n));
    }
}

} // namespace

void drainWorldEvents(Session& s)
{
    // Comes before the early return below, so that file notices are told in frames without events
    // too.
    tellRegionNotices(s);
    if (s.world.events.pending.empty())
        return;
    // A dedicated host has no one to hear, see or feel it: only the chat is kept.
    const bool headless = s.world.args.dedicated;
    for (const WorldEvent& e : s.world.events.take()) {
        if (headless && e.kind != WorldEventKind::Chat)
            continue;
        switch (e.kind) {
        case WorldEventKind::Chat:
            s.chat.addLine(e.text);
            break;
        case WorldEventKind::Sound:
            s.audio.play(e.sound, e.volume);
            break;
        case WorldEventKind::SoundAt:
            s.audio.play3D(e.sound, e.at, e.volume);
            break;
        case WorldEventKind::Tone:
            s.audio.playTone(e.frequency, e.duration, e.volume);
            break;
        case WorldEventKind::Burst:
            s.particles.spawnBurst(e.at, e.colour, e.count, e.amount);
            break;
        case WorldEventKind::Shake:
            // The stronger shake wins and they do not add up: 0.6 with an event of 0.3 stays 0.6.
            s.play.cameraShake = std::max(s.play.cameraShake, e.amount);
            break;
        case WorldEventKind::Screen:
            // The state changes at once, and with several screen events in one batch the last one
            // stands.
            s.frame.gameState = e.screen;
            break;
        }
    }
}

} // namespace tevak2
