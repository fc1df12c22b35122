// No-op bodies of the adventure journal screen until the feature screens land.

#include "ui/AdventureJournalScreen.h"

namespace tevak2 {

bool AdventureJournalScreen::isOpen() const
{
    return false;
}

void AdventureJournalScreen::open(AdventureQuest) {}

void AdventureJournalScreen::close() {}

void AdventureJournalScreen::update(Input& input, HudRenderer& hud, glm::vec2 pointer,
                                    const std::vector<uint8_t>& pinned)
{
}

JournalRequests AdventureJournalScreen::takeRequests()
{
    return {};
}

void AdventureJournalScreen::render(HudRenderer& hud, const Texture& items, AdventureJournalState& state,
                                    AdventureContext& context)
{
}

} // namespace tevak2
