/*
 * Passes the ROM chooser and launcher calls on to playit and words their outcome as one chat line.
 */
#include "session/play/NesRomLauncher.h"

#include "net/Playit.h"

namespace tevak2 {

std::string chooseNesRom()
{
    return playit::chooseNesRom();
}

NesLaunchResult launchNesRom(const std::string& path)
{
    // Three results remain: a start, a launch that failed, and Failed for everything else, which
    // nesRomLine reports as not being a .nes ROM.
    switch (playit::launchNesRom(path)) {
    case playit::NesLaunchResult::Started: return NesLaunchResult::Launched;
    case playit::NesLaunchResult::LaunchFailed: return NesLaunchResult::NeedEmulator;
    default: return NesLaunchResult::Failed;
    }
}

std::string nesRomLine(const std::string& rom, NesLaunchResult result)
{
    const playit::DesktopPrograms desktop = playit::desktopPrograms();
    // An empty path has two causes, told apart by whether the desktop has a chooser program. The
    // launch result is ignored in both cases.
    if (rom.empty())
        return desktop.chooser.empty() ? std::string("[NES] ") + playit::chooserMissingText()
                                       : "[NES] ROM selection cancelled.";
    switch (result) {
    case NesLaunchResult::Launched: return "[NES] ROM launched in your NES emulator.";
    case NesLaunchResult::NeedEmulator:
        // Here too the line depends on the desktop: no opener at all, or one that did not start.
        if (desktop.opener.empty())
            return std::string("[NES] The ROM could not be opened. ") + playit::openerMissingText();
        return "[NES] The ROM could not be opened: the desktop's opener did not start.";
    case NesLaunchResult::Failed: break;
    }
    return "[NES] That file is not a .nes ROM.";
}

} // namespace tevak2
