// No-op bodies of the skin creator until the feature screens land.

#include "ui/SkinCreatorScreen.h"

namespace tevak2 {

bool SkinCreatorScreen::init(rhi::Device& device)
{
    return true;
}

void SkinCreatorScreen::open(const PlayerSkin& skin) {}

bool SkinCreatorScreen::importPng(const std::string& path, std::string& error)
{
    return false;
}

} // namespace tevak2
