/*
 * Resolves the use of a clue or character to its trail site, then sends it to the host in a joined
 * game or applies it to this world directly.
 */
#include "session/story/WinterQuestTrail.h"

#include "net/Client.h"
#include "server/WinterQuestInPlay.h"
#include "session/Session.h"

namespace tevak2 {

namespace {

constexpr uint8_t kWinterRequestKind = 17;

} // namespace

bool winterQuestTrailUse(Session& s, uint8_t stop, const glm::ivec3& p, uint32_t entity)
{
    glm::ivec3 v{0};
    if (!winterTrailSite(s.world, stop, p, v))
        return false;
    if (net::Client* client = s.frame.client.get()) {
        // The request carries the centre of the used cell; v stays here.
        client->requestGameplay(kWinterRequestKind, stop, entity, ItemStack{},
                                glm::vec3(p) + 0.5f, glm::vec3(0.0f), 0.0f);
        return true;
    }
    winterTrailUseAt(s.world, stop, v, entity);
    return true;
}

} // namespace tevak2
