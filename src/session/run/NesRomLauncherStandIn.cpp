// No-op bodies of the NES ROM launcher until it lands.

#include "session/run/NesRomLauncher.h"

namespace tevak2 {

std::string chooseNesRom()
{
    return {};
}

NesLaunchResult launchNesRom(const std::string& path)
{
    return NesLaunchResult::Failed;
}

} // namespace tevak2
