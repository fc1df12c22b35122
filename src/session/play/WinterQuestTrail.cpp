/*
 * Checks with the world that the stop can be used at this cell, then either asks the host for the
 * use or applies it here.
 */
#include "session/play/WinterQuestTrail.h"

#include "net/Client.h"
#include "server/WinterQuestInPlay.h"
#include "server/WorldSession.h"

namespace tevak2 {

bool useWinterStop(WorldSession& w, net::Client* client, uint8_t stop, const glm::ivec3& p, uint32_t entity)
{
    glm::ivec3 v{0};
    if (!winterTrailSite(w, stop, p, v))
        return false;
    // The site test runs first, so a refused stop sends no request.
    if (client != nullptr) {
        client->requestGameplay(net::GameplayActionKind::WinterQuest, stop, entity, ItemStack{}, glm::vec3(p) + 0.5f,
                                glm::vec3(0.0f), 0.0f);
        return true;
    }
    winterTrailUseAt(w, stop, v, entity);
    return true;
}

} // namespace tevak2
