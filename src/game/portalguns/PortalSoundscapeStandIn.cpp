// The portal hums' no-op bodies until the portal gun lands.

#include "game/portalguns/PortalSoundscape.h"

namespace tevak2 {

void BlockPortalScanner::step(const World& world, const glm::vec3& eye, int radius) {}

std::vector<PortalSoundscape::Source> PortalSoundscape::sources(const BlockPortalScanner& scanner)
{
    return {};
}

void PortalSoundscape::update(AudioManager& audio, const Frame& frame) {}

void PortalSoundscape::onStep(AudioManager& audio, HeldGun held, bool sprinting) {}

} // namespace tevak2
