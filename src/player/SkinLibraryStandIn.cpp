// No-op bodies of the skin library until it lands.

#include "player/SkinLibrary.h"

namespace tevak2 {

std::string SkinLibrary::path(const std::string& fileName)
{
    return fileName;
}

SkinLibrary::Stored SkinLibrary::save(const PlayerSkin& skin)
{
    return {false, {}, "skins are not available in this build"};
}

} // namespace tevak2
