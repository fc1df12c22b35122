#include "session/play/NesRomLauncher.h"

#include "net/Playit.h"

namespace tevak2 {

std::string chooseNesRom()
{
    return playit::chooseNesRom();
}

NesLaunchResult launchNesRom(const std::string& path)
{
    switch (playit::launchNesRom(path)) {
    case playit::NesLaunchResult::Started: return NesLaunchResult::Launched;
    case playit::NesLaunchResult::LaunchFailed: return NesLaunchResult::NeedEmulator;
    default: return NesLaunchResult::Failed;
    }
}

} // namespace tevak2
