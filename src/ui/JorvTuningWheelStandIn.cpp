// No-op bodies of the pocket gun's tuning wheel until the pocket worlds land.

#include "ui/JorvTuningWheel.h"

namespace tevak2 {

bool JorvTuningWheel::isOpen() const
{
    return false;
}

void JorvTuningWheel::open(const std::vector<JorvSample>& samples, Inventory& inventory, double now) {}

void JorvTuningWheel::close() {}

JorvWheelResult JorvTuningWheel::update(bool leftClick, bool rightClick, bool held, bool pressed, glm::vec2 pointer,
                                        glm::vec2 screen, double now)
{
    return {};
}

void JorvTuningWheel::render(HudRenderer& hud, const Texture& items, const std::string& tuning,
                             const std::string& hover)
{
}

} // namespace tevak2
