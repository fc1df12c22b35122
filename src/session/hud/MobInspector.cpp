/*
 * Draws a debug panel about a single mob, picked afresh on each call. drawMobInspector chooses the
 * entity list, the client's when joined and the current dimension's otherwise; inspectedMob
 * selects an entry from it, and mobInspectorLines turns that entry into text rows. The rows are
 * built before the frame is drawn because their count sets the panel height. The chosen mob is a
 * pointer into the list, so it is good only while that list stays unchanged.
 */
#include "session/hud/MobInspector.h"

#include "session/hud/HudRefs.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "server/DimensionTable.h"
#include "render/HudRenderer.h"
#include "dimension/Dimension.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "net/Client.h"
#include "player/Raycast.h"
#include "ui/DebugSuite.h"
#include "ui/HudFrames.h"

#include <cstdio>

namespace tevak2 {

namespace {

constexpr float kInspectorReach = 64.0f;
constexpr float kInspectorWidth = 470.0f;
const glm::vec4 kInspectorText{0.88f, 0.93f, 1.0f, 1.0f};
const glm::vec4 kInspectorAccent{1.0f, 0.9f, 0.18f, 1.0f};
const glm::vec4 kInspectorFill{0.02f, 0.03f, 0.06f, 0.84f};

// Formats into a 160 byte stack buffer; snprintf cuts a longer row at 159 characters and still
// terminates it. The values travel as C varargs, so each must match its specifier, and a
// std::string cannot be passed.
std::string inspectorFormat(const char* fmt, auto... values)
{
    char line[160];
    std::snprintf(line, sizeof line, fmt, values...);
    return line;
}

// The checks run in priority order and the first match wins, so a hostile mob that is mining reads
// MINING BLOCK, not the player row. The last three answers rest on species or home radius, not on
// a current target.
std::string targetWord(const Entity& e)
{
    if (e.lootTargetNetId != 0)
        return "ITEM DROP #" + std::to_string(e.lootTargetNetId);
    if (e.spiritTarget != 0)
        return "MOB #" + std::to_string(e.spiritTarget);
    if (e.isMining)
        return "MINING BLOCK";
    if (e.hasWorkTarget)
        return "RESOURCE BLOCK";
    if (isHostile(e.type))
        return "PLAYER / LAST KNOWN POSITION";
    if (hasMobFamily(e.type) || e.homeRadius > 0.0f)
        return "WANDER / HOME / FAMILY";
    return "PEACEFUL / UNKILLABLE";
}

// The pinned mob when it is still here, else the mob under the cross-hair.
const Entity* inspectedMob(HudRefs& s, const std::vector<Entity>& list)
{
    // Zero means nothing is pinned. A pinned id that is dead or absent from the list falls through
    // to the ray below, and the pin itself is left as it was.
    const uint32_t pinned = s.debugSuite.inspectedEntity;
    if (pinned != 0)
        for (const Entity& e : list)
            if (e.alive && e.netId == pinned)
                return &e;
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return nullptr;
    // The result is an index into list, negative for no hit, so the ray and the lookups after it
    // must use the same list. If the entity hit is not a mob the answer is null; no mob behind it
    // is looked for.
    const int32_t hit =
        raycastEntitiesUnobstructed(d->world, list, s.world.player.eyePos(), s.world.player.camera.front(), kInspectorReach);
    if (hit < 0 || !isMobType(list[static_cast<size_t>(hit)].type))
        return nullptr;
    return &list[static_cast<size_t>(hit)];
}

} // namespace

std::vector<std::string> mobInspectorLines(const Entity& e, bool client)
{
    std::vector<std::string> out;
    out.push_back(inspectorFormat("POS %.2f %.2f %.2f   VEL %.2f %.2f %.2f", e.pos.x, e.pos.y, e.pos.z, e.vel.x, e.vel.y,
                                  e.vel.z));
    // A client gets four rows: the position and three notes. Returning here keeps fields that the
    // host decides, such as path and target, from being shown as if they were live.
    if (client) {
        out.push_back("CLIENT RENDER SNAPSHOT");
        out.push_back("PATH, TARGET, FAMILY AND STATS ARE HOST-AUTHORITATIVE");
        out.push_back("INSPECT THIS MOB ON THE HOST FOR FULL AI DETAILS");
        return out;
    }
    const MobDef& def = mobDef(e.type);
    out.push_back(inspectorFormat("HP %.1f / %.1f   ARMOR %u   DAMAGE %.1f", e.health, def.maxHealth,
                                  static_cast<unsigned>(def.armorPoints), def.attackDamage));
    out.push_back(inspectorFormat("SPEED %.2f   WISH %.2f %.2f %.2f", def.moveSpeed, e.wishDir.x, e.wishDir.y, e.wishDir.z));
    out.push_back("TARGET " + targetWord(e));
    out.push_back(inspectorFormat("FOCUS %.1f %.1f %.1f   ALERT %.2f", e.focusPos.x, e.focusPos.y, e.focusPos.z, e.alert));
    // Widened to size_t because the rows below print it with %zu, next to path.size().
    const size_t index = static_cast<size_t>(e.pathIndex);
    // Only x is compared, so kNoPathGoal in x alone marks the whole goal as unset, and y and z are
    // then not shown.
    if (e.pathGoal.x == kNoPathGoal)
        out.push_back(inspectorFormat("PATH %zu / %zu   GOAL NONE   REPATH %.2f", index, e.path.size(), e.repathTimer));
    else
        out.push_back(inspectorFormat("PATH %zu / %zu   GOAL %d %d %d   REPATH %.2f", index, e.path.size(), e.pathGoal.x,
                                      e.pathGoal.y, e.pathGoal.z, e.repathTimer));
    out.push_back(inspectorFormat("ATTACK CD %.2f   SHOT CD %.2f   TACTIC %s", e.attackCooldown, e.shootCd,
                                  neighborTacticName(static_cast<NeighborTactic>(e.neighborTactic))));
    // The leading std::string is needed because two plain literals cannot be added. ANGRY, TAMED
    // and HELD are independent and bring their own trailing space, so an angry mob in the air
    // reads STATE ANGRY AIR.
    out.push_back(std::string("STATE ") + (e.angry ? "ANGRY " : "") + (e.tamed ? "TAMED " : "") +
                  (e.heldByPlayer ? "HELD " : "") + (e.onGround ? "GROUND" : "AIR"));
    if (hasMobFamily(e.type)) {
        out.push_back(inspectorFormat("FAMILY %u   PARENTS %u + %u   GENERATION %u", e.familyId, e.parentFamilyA,
                                      e.parentFamilyB, static_cast<unsigned>(e.familyGeneration)));
        out.push_back(std::string("LINEAGE ") + (e.grandparent ? "GRANDPARENT  " : "") +
                      (e.steroidStacks > 0 ? "STERILE" : "FERTILE"));
    } else {
        out.push_back("FAMILY NONE FOR THIS SPECIES");
    }
    if (isCageableAnimal(e.type)) {
        const AnimalTraits& t = e.traits;
        // The braces refuse a narrowing conversion: a trait changed to a signed type would fail to
        // compile instead of being printed wrongly by %u.
        out.push_back(inspectorFormat("TRAITS MEAT %u  SPEED %u  SIZE %u  AGING %u", unsigned{t.meatYield},
                                      unsigned{t.moveSpeed}, unsigned{t.bodySize}, unsigned{t.agingSpeed}));
        out.push_back(
            inspectorFormat("TRAITS EPHEDRINE %u  MANURE %u", unsigned{t.ephedrineYield}, unsigned{t.manureRate}));
    }
    return out;
}

void drawMobInspector(HudRefs& s)
{
    if (!s.debugSuite.showing(DebugView::PathView))
        return;
    const bool client = s.frame.client != nullptr;
    const Dimension* d = currentDimension(s.world);
    // The list stays null when there is no dimension or no entity manager; the panel is still
    // drawn, with only the hint in it.
    const std::vector<Entity>* list = client ? &s.frame.client->entities
                                             : (d && d->entities ? &d->entities->entities() : nullptr);
    const Entity* mob = list ? inspectedMob(s, *list) : nullptr;
    HudRenderer& hud = s.hud;
    const float x = hud.width - kInspectorWidth - 12.0f;
    float y = 290.0f;
    const std::vector<std::string> rows = mob ? mobInspectorLines(*mob, client) : std::vector<std::string>{};
    // The extra row is the name line, or the hint when rows is empty. Ten rows give 44 + 19 * 11 =
    // 253.
    const float h = 44.0f + 19.0f * static_cast<float>(rows.size() + 1);
    hudDigitalFrame(hud, x, y, kInspectorWidth, h, kInspectorAccent, kInspectorFill);
    hud.text(x + 18.0f, y + 8.0f, 1.1f, kInspectorAccent, "MOB AI PATH VIEW");
    y += 34.0f;
    if (mob == nullptr) {
        drawInspectorRow(hud, x, y, "LOOK AT A MOB AND PRESS F8 TO PIN IT", kInspectorText);
        return;
    }
    const glm::vec4 colour = isHostile(mob->type) ? glm::vec4(1.0f, 0.22f, 0.22f, 1.0f) : kInspectorAccent;
    drawInspectorRow(hud, x, y, entityDebugName(mob->type) + "  #" + std::to_string(mob->netId), colour);
    for (const std::string& r : rows)
        drawInspectorRow(hud, x, y, r, kInspectorText);
}

} // namespace tevak2
