// What a box mob wears and carries, and the extra motions and glowing
// decorations of a few species.

#include "render/MobRenderPassFrame.h"

#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/FighterState.h"
#include "entity/MobData.h"
#include "render/rhi/Rhi.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

const glm::vec3 kDressX{1, 0, 0};
const glm::vec3 kDressY{0, 1, 0};
const glm::vec3 kDressZ{0, 0, 1};

glm::mat4 dressMove(float x, float y, float z)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
}

glm::mat4 dressTurn(float angle, const glm::vec3& axis)
{
    return glm::rotate(glm::mat4(1.0f), angle, axis);
}

// The state kept in the variant of the buffalo and the boiler bot.
int fighterState(const Entity& e)
{
    // Anything that is not a buffalo is read as a boiler bot, so the number means something only
    // where the species' motion is Charger or Boiler. The callers act on it in those two cases
    // alone.
    if (e.type == EntityType::Buffalo)
        return static_cast<int>(buffaloState(e.type, e.variant));
    return static_cast<int>(boilerBotState(e.type, e.variant));
}

float buffaloPhase(const Entity& e, float T)
{
    // The low five bits of the net id shift the phase, so that neighbours do not move in step.
    return 7.0f * T + static_cast<float>(e.netId & 31u) * 0.37f;
}

float boilerPhase(const Entity& e, float T)
{
    return 9.0f * T + static_cast<float>(e.netId & 31u) * 0.29f;
}

// The part's swing about X at the top of the part.
glm::mat4 limbSwing(const Part& p, float swing)
{
    // The part's own swing value scales the angle and sets its direction, so limbs of opposite
    // sign swing against each other. Zero means the part stays still.
    if (p.swing == 0)
        return glm::mat4(1.0f);
    const glm::vec3 top(p.center.x, p.center.y + p.size.y / 2.0f, p.center.z);
    return glm::translate(glm::mat4(1.0f), top) * dressTurn(static_cast<float>(p.swing) * swing, kDressX) *
           glm::translate(glm::mat4(1.0f), -top);
}

// One box laid over the parts of a given role. Lift and height are fractions of the part's height,
// so they adapt to mobs of any build, while thickness is an absolute margin added on each side.
struct ArmorCover {
    PartRole role;
    float lift;
    float height;
    float thickness;
};

// Base and accent colours share one index, the result of armorTintIndex, so the two tables must
// keep the same order.
const glm::vec3 kArmorBase[4] = {{0.46f, 0.30f, 0.17f}, {0.74f, 0.76f, 0.80f}, {0.42f, 0.86f, 0.84f},
                                 {0.92f, 0.78f, 0.24f}};
const glm::vec3 kArmorAccent[4] = {{0.70f, 0.50f, 0.30f}, {0.94f, 0.96f, 1.00f}, {0.82f, 0.99f, 0.98f},
                                   {1.00f, 0.94f, 0.60f}};

// The items drawn as gun models in the hand. The others are shown as a block or as an upright
// icon.
bool isHeldGun(uint16_t item)
{
    return item == 926 || item == 935 || item == 953 || item == 539 || item == 974;
}

} // namespace

DislocatorLook MobRenderer::restingDislocatorLook()
{
    DislocatorLook look;
    look.vialLevel = 1.0f;
    look.vialAttached = true;
    return look;
}

DislocatorLook MobRenderer::heldDislocatorLook(float v, bool squirming)
{
    DislocatorLook look = restingDislocatorLook();
    look.earLeft = 0.24f + 0.07f * std::sin(2.6f * v);
    look.earRight = 0.24f + 0.07f * std::sin(2.6f * v + 1.3f);
    look.legSwing = 0.22f * std::sin(3.4f * v);
    look.nose = 0.5f + 0.5f * std::sin(9.0f * v);
    if (squirming) {
        look.squirm = 0.7f;
        look.vialOffset = 0.5f + 0.5f * std::sin(1.3f * v);
        look.vialLevel = 0.15f;
    }
    return look;
}

// Gives the whole-body motion that a species adds, as a matrix in the mob's own space, or the
// identity where it has none. In the products below the rightmost factor acts first: the body is
// turned or squashed about its origin and then lifted. A negative turn about X raises the front,
// which is towards positive z.
glm::mat4 MobRenderer::speciesMotion(const Entity& e, float T)
{
    const MobMotion motion = mobDef(e.type).drawing.motion;
    // The height runs from 0.1 to 0.42 and never reaches the ground level of the model. The low
    // four bits of the id spread the phases.
    if (motion == MobMotion::Bounce)
        return dressMove(0, 0.1f + 0.32f * std::fabs(std::sin(6.5f * T + static_cast<float>(e.netId & 15u))), 0);
    if (motion == MobMotion::Charger) {
        const float b = buffaloPhase(e, T);
        glm::mat4 m(1.0f);
        switch (fighterState(e)) {
        case 1:
            m = dressMove(0, 0.1f + 0.16f * std::fabs(std::sin(b)), 0) *
                dressTurn(0.035f * std::sin(b / 2.0f) - 0.1f, kDressX);
            break;
        case 2:
            m = dressMove(0, 0.22f + 0.16f * std::sin(0.55f * b), 0) * dressTurn(-0.18f, kDressX) *
                dressTurn(0.055f * std::sin(0.34f * b), kDressZ);
            break;
        case 3: m = dressMove(0, 0.3f + 0.045f * std::sin(1.4f * b), 0) * dressTurn(-0.12f, kDressX); break;
        case 4:
            // The body becomes 7% wider and 12% lower, which reads as a crouch, while it hops and
            // sits 0.12 further forward.
            m = glm::scale(dressMove(0, 0.22f * std::fabs(std::sin(1.8f * b)), 0.12f), glm::vec3(1.07f, 0.88f, 1.07f));
            break;
        case 5: m = dressMove(0, 0.04f + 0.035f * std::sin(0.2f * b), 0); break;
        default:
            // Lift and stretch use the same sine, so the body rises as it swells, like slow
            // breathing.
            m = glm::scale(dressMove(0, 0.035f + 0.025f * std::sin(0.24f * b), 0),
                           glm::vec3(1, 1 + 0.018f * std::sin(0.24f * b), 1));
            break;
        }
        // The shake is multiplied on the right, so it acts in the body's own frame and adds to
        // whichever state is playing.
        if (e.hurtTime > 0.0f)
            m = m * dressTurn(0.09f * std::sin(4.0f * b), kDressZ);
        return m;
    }
    if (motion == MobMotion::Boiler) {
        const float a = boilerPhase(e, T);
        switch (fighterState(e)) {
        case 2: return dressMove(0, 0.18f + 0.08f * std::sin(0.55f * a), 0) * dressTurn(-0.18f, kDressX);
        case 3: return dressMove(0, 0.13f + 0.07f * std::sin(0.42f * a), 0);
        case 4: return dressMove(0, 0.16f + 0.05f * std::sin(0.42f * a), -0.1f) * dressTurn(0.07f, kDressX);
        case 5: return dressMove(0.055f * std::sin(3.0f * a), 0.12f, 0) * dressTurn(-0.1f, kDressX);
        // Other states leave the switch and end at the identity below, so such a bot stands
        // without extra motion.
        default: break;
        }
    }
    return glm::mat4(1.0f);
}

// Replaces the walking swing where a species has its own. A charger's swing is replaced in every
// state, a boiler's only in states 2 to 5, and a species without such a motion gets back the value
// passed in.
float MobRenderer::speciesSwing(const Entity& e, float T, float swing)
{
    const MobMotion motion = mobDef(e.type).drawing.motion;
    const int st = fighterState(e);
    if (motion == MobMotion::Charger) {
        const float b = buffaloPhase(e, T);
        switch (st) {
        case 1: return 1.02f * std::sin(1.65f * b);
        case 2: return 1.08f + 0.12f * std::sin(0.72f * b);
        case 3: return 0.78f + 0.06f * std::sin(1.5f * b);
        case 4: return 0.34f * std::sin(1.8f * b);
        case 5: return 0.1f * std::sin(0.32f * b);
        default: return 0.06f * std::sin(0.24f * b);
        }
    }
    if (motion == MobMotion::Boiler) {
        const float a = boilerPhase(e, T);
        // The limbs are held out between 0.66 and 0.78 with a slight tremble, instead of swinging
        // through zero.
        if (st == 3 || st == 4)
            return 0.72f + 0.06f * std::sin(0.5f * a);
        if (st == 2 || st == 5)
            return 1.0f + 0.1f * std::sin(a);
        return swing;
    }
    if (motion == MobMotion::Flutter)
        return 0.75f * std::sin(18.0f * T + static_cast<float>(e.netId & 15u));
    // This wave stays between 0.04 and 1.40, so the wings beat to one side of their rest position.
    // The flutter above is centred on zero and crosses it.
    if (motion == MobMotion::Wingbeat)
        return 0.72f + 0.68f * std::sin(12.0f * T + static_cast<float>(e.netId & 31u));
    return swing;
}

glm::mat4 MobRenderer::buffaloHeadTilt(const Entity& e, float T, const Part& p)
{
    // Parts of the head are told by position alone: in front of z = 1.25 and above y = 1.1. Moving
    // the buffalo's parts across these limits changes which of them tilt.
    if (mobDef(e.type).drawing.motion != MobMotion::Charger || p.center.z <= 1.25f || p.center.y <= 1.1f)
        return glm::mat4(1.0f);
    const int st = fighterState(e);
    const float tau = st == 3 ? -0.16f : st == 5 ? 0.1f * std::sin(0.3f * buffaloPhase(e, T)) : st == 1 ? -0.08f : 0.0f;
    // Moves the neck point to the origin, turns there and moves back, so the head pivots at height
    // 1.65 and depth 1.1. In state 3 the angle of -0.16 lifts it.
    return dressMove(0, 1.65f, 1.1f) * dressTurn(tau, kDressX) * dressMove(0, -1.65f, -1.1f);
}

// Lays a slightly larger box over each part that a worn piece covers. It works on passParts, which
// must hold this mob's parts, and it binds no vertex buffer, so the cube mesh has to be bound
// already.
void MobRenderer::drawMobArmor(PassFrame& f, const Entity& e, const MobDrawState& s)
{
    if (!isMobType(e.type))
        return;
    rhi::CommandEncoder& enc = *f.enc;
    // Rows follow the armour slots, and a role of None fills an unused place. The last two rows
    // both cover legs: one spans from the middle to 0.48 of the height above it, the other from
    // 0.23 to 0.49 below, so the two pieces meet without sharing the same stretch.
    static const ArmorCover kCovers[4][2] = {
        {{PartRole::Head, 0.19f, 0.62f, 0.04f}, {PartRole::None, 0, 0, 0}},
        {{PartRole::Body, 0.06f, 0.86f, 0.038f}, {PartRole::Arm, 0.26f, 0.42f, 0.03f}},
        {{PartRole::Leg, 0.24f, 0.48f, 0.03f}, {PartRole::None, 0, 0, 0}},
        {{PartRole::Leg, -0.36f, 0.26f, 0.042f}, {PartRole::None, 0, 0, 0}},
    };
    // Fire takes precedence over hurt in the colours below, and either one replaces the armour's
    // pattern and tint, so that the worn pieces flash as well.
    const bool flash = s.fire || s.hurt;
    for (int slot = 0; slot < 4; ++slot) {
        const uint16_t item = e.equipArmor[static_cast<size_t>(slot)];
        if (item == ITEM_NONE)
            continue;
        const int k = armorTintIndex(item);
        enc.setUniformInt("uTextured", 0);
        enc.setUniformInt("uPattern", flash ? 0 : 4);
        enc.setUniformVec3("uAccent", s.fire   ? glm::vec3(1.0f, 0.75f, 0.08f)
                                      : s.hurt ? glm::vec3(1.0f, 0.7f, 0.7f)
                                               : kArmorAccent[k]);
        enc.setUniformVec4("uColor", s.fire   ? glm::vec4(1.0f, 0.42f, 0.08f, 1.0f)
                                     : s.hurt ? glm::vec4(1.0f, 0.8f, 0.8f, 1.0f)
                                              : glm::vec4(kArmorBase[k], 1.0f));
        for (const Part& p : passParts) {
            // Parts meant for the untextured look are skipped once the texture is loaded, and so
            // must be their armour, or it would float over nothing.
            if (p.untexturedOnly != 0 && mobTextureLoaded[0])
                continue;
            for (const ArmorCover& c : kCovers[slot]) {
                if (c.role == PartRole::None || p.role != c.role)
                    continue;
                // The offset and swing are applied as for the part itself, so the armour follows
                // the limb. A head 0.5 high gets a box raised by 0.095 and 0.31 + 0.08 = 0.39
                // high.
                const glm::mat4 Q = s.model * s.offset(p) * limbSwing(p, s.swing) *
                                    glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(p.center.x,
                                                                                         p.center.y + c.lift * p.size.y,
                                                                                         p.center.z)),
                                               glm::vec3(p.size.x + 2 * c.thickness,
                                                         c.height * p.size.y + 2 * c.thickness,
                                                         p.size.z + 2 * c.thickness));
                enc.setUniformMat4("uModel", Q);
                enc.draw(36, 0);
            }
        }
    }
}

// Draws the item in a mob's main hand, and the displayed item wins over the equipped one. The work
// runs from the special two-handed pose, through guns, to blocks and icons. Each of these ways
// changes shared render state and the dislocator look, so each ends with restore.
void MobRenderer::drawMobHeldItem(PassFrame& f, const Entity& e, const MobDrawState& s)
{
    if (!isMobType(e.type))
        return;
    const uint16_t item = e.displayMain != ITEM_NONE ? e.displayMain : e.equipMain;
    if (item == ITEM_NONE)
        return;
    rhi::CommandEncoder& enc = *f.enc;
    f.gun.light = f.light;
    const float v = static_cast<float>(e.netId & 63u) * 0.7f + s.time;
    // Puts back the block atlas, the cube mesh and the untextured mode for whatever is drawn next.
    // The look is a member shared by the draws, so without the reset the animated pose would leak
    // into the next one.
    auto restore = [&] {
        dislocatorLook = restingDislocatorLook();
        enc.bindTexture(0, f.view.blockAtlas->handle, {});
        enc.bindVertexBuffer(cubeMesh);
        enc.setUniformInt("uTextured", 0);
    };
    // This species holds the item at a fixed point before the chest, not at a hand part, so it is
    // handled before the search for an arm. Bit 4 of the variant selects the squirming pose.
    if (canonicalEntityType(e.type) == EntityType::Boymoder && item == 974) {
        const bool squirming = (e.variant & 4) != 0;
        dislocatorLook = heldDislocatorLook(v, squirming);
        const glm::mat4 m = glm::scale(s.model * dressMove(0.17f, 1.17f, 0.3f) *
                                           dressTurn(glm::radians(180.0f), kDressY) *
                                           dressTurn(squirming ? 0.55f : 0.0f, kDressX),
                                       glm::vec3(0.62f));
        drawGunModel(enc, m, 974, f.gun, 0.0f, false);
        restore();
        return;
    }
    // Takes the arm with the largest x, so a mob with several arms uses just one. A mob without an
    // arm part shows no item.
    const Part* hand = nullptr;
    for (const Part& p : passParts)
        if (p.role == PartRole::Arm && (hand == nullptr || p.center.x > hand->center.x))
            hand = &p;
    if (hand == nullptr)
        return;
    // Repeats the arm's own offset and swing, then goes down 0.52 of the arm's height from its
    // centre, just beyond its lower end at 0.5. For an arm 0.75 high that is 0.39.
    const glm::mat4 Q = s.model * s.offset(*hand) * limbSwing(*hand, s.swing) *
                        dressMove(hand->center.x, hand->center.y - 0.52f * hand->size.y, hand->center.z);
    if (isHeldGun(item)) {
        if (item == 974)
            dislocatorLook = heldDislocatorLook(v, false);
        drawGunModel(enc, glm::scale(Q * dressTurn(glm::radians(180.0f), kDressY), glm::vec3(0.65f)), item, f.gun,
                     0.0f, false);
        restore();
        return;
    }
    const ItemGeometry kind = itemGeometry(item);
    glm::mat4 F(1.0f);
    if (kind == ItemGeometry::Cube) {
        enc.bindVertexBuffer(cubeMesh);
        F = glm::scale(Q * dressMove(0, -0.12f, 0.16f) * dressTurn(0.45f, kDressY), glm::vec3(0.34f));
    } else {
        enc.bindVertexBuffer(quadMesh);
        glm::mat4 H(1.0f);
        // The columns say where the quad's axes go: its x points up and a little forward, its y
        // forward and a little down, and its normal to the side. Together they form a pure
        // rotation of the icon into the plane of the swinging arm, leaning about 17 degrees,
        // without mirroring it.
        H[0] = glm::vec4(0, 0.957826f, 0.287348f, 0);
        H[1] = glm::vec4(0, -0.287348f, 0.957826f, 0);
        H[2] = glm::vec4(1, 0, 0, 0);
        F = glm::scale(Q * dressMove(0, -0.05f, 0.14f) * H, glm::vec3(0.62f));
    }
    // Without a loaded item atlas, or for ids from 979 on, the icon comes from the block atlas.
    // The layer must change along with the texture: it is the item id in one and the tile number
    // in the other.
    const bool atlasUsable = itemAtlas != nullptr && itemAtlas->handle.id != 0 && item < 979;
    auto flatQuad = [&] {
        enc.bindTexture(0, atlasUsable ? itemAtlas->handle : f.view.blockAtlas->handle, {});
        enc.setUniformInt("uTextured", 1);
        enc.setUniformInt("uPattern", 0);
        enc.setUniformFloat("uLayer", static_cast<float>(atlasUsable ? item : itemIconTile(item)));
        enc.setUniformMat4("uModel", F);
    };
    flatQuad();
    if (kind == ItemGeometry::Cube) {
        drawBlockItem(enc, F, ItemRegistry::get(item).blockId, *f.view.blockAtlas, false);
    } else if (!drawExtrudedItem(enc, F, item)) {
        // The flat state is set again so that the fallback does not depend on what
        // drawExtrudedItem left bound when it returned false.
        flatQuad();
        enc.bindVertexBuffer(quadMesh);
        enc.draw(12, 0);
    }
    restore();
}

// Adds the glowing pieces of three kinds of mob. The boiler and charger branches bind no mesh and
// need the cube to be bound on entry, while the numeral branch binds it itself.
void MobRenderer::drawSpeciesExtras(PassFrame& f, const Entity& e, const MobDrawState& s)
{
    rhi::CommandEncoder& enc = *f.enc;
    const EntityType t = canonicalEntityType(e.type);
    const int st = fighterState(e);
    auto glow = [&](glm::vec3 accent, glm::vec4 color) {
        enc.setUniformInt("uTextured", 0);
        enc.setUniformInt("uPattern", 7);
        enc.setUniformVec3("uAccent", accent);
        enc.setUniformVec4("uColor", color);
    };
    const MobMotion motion = mobDef(t).drawing.motion;
    if (motion == MobMotion::Boiler && st >= 2 && st <= 5) {
        glow({0.55f, 0.95f, 1.0f}, {0.12f, 0.62f, 1.0f, 1.0f});
        const float a = boilerPhase(e, s.time);
        for (float x : {-0.28f, 0.28f}) {
            // The flames flicker between 0.34 and 0.58 in height. They are scaled about their
            // centre, so they grow both up and down.
            enc.setUniformMat4("uModel", glm::scale(s.model * dressMove(x, -0.08f, 0.12f),
                                                    glm::vec3(0.13f, 0.34f + 0.24f * std::fabs(std::sin(1.7f * a)),
                                                              0.13f)));
            enc.draw(36, 0);
        }
    } else if (motion == MobMotion::Charger && st == 3) {
        glow({1.0f, 0.38f, 0.04f}, {1.0f, 0.025f, 0.01f, 1.0f});
        for (float x : {-0.36f, 0.36f}) {
            // A box 20 long centred at z = 12.22 reaches from 2.22 to 22.22, so the beam starts
            // ahead of the eyes instead of inside the head.
            enc.setUniformMat4("uModel", glm::scale(s.model * dressMove(x, 1.83f, 12.22f), glm::vec3(0.105f, 0.105f, 20)));
            enc.draw(36, 0);
        }
    } else if (t == EntityType::Numeral && (e.variant == 1 || e.variant == 2)) {
        glow({0.78f, 0.97f, 1.0f}, {0.15f, 0.65f, 1.0f, 1.0f});
        // Full light makes the eyes and beams glow in the dark. The uniform is shared, which is
        // why it is put back to f.light after the loop.
        enc.setUniformFloat("uLight", 1.0f);
        enc.bindVertexBuffer(cubeMesh);
        for (float x : {-0.26f, 0.26f}) {
            // The eye's position is taken through the model matrix first, because the beam's
            // target is not in the mob's own space. The matrices built from it therefore leave
            // s.model out.
            const glm::vec3 p(s.model * glm::vec4(x, 1.88f, 0.35f, 1.0f));
            if (e.variant == 1) {
                const float g = 0.12f + 0.05f * std::sin(18.0f * s.time);
                enc.setUniformMat4("uModel", glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(g)));
                enc.draw(36, 0);
                continue;
            }
            const glm::vec3 target = numeralBeamEnd(e);
            const glm::vec3 d = target - p;
            const float len = glm::length(d);
            // A beam this short has no usable direction, and the division below would blow up for
            // a length of zero.
            if (len < 0.01f)
                continue;
            const glm::vec3 n = d / len;
            // Finds the turn that takes the z axis onto the beam's direction. For a direction
            // along x the axis is y and the angle 90 degrees. The cross product vanishes when the
            // two are parallel, so straight ahead keeps the identity and straight back takes a
            // half turn about X.
            const glm::vec3 axis = glm::cross(kDressZ, n);
            glm::mat4 R(1.0f);
            if (glm::length(axis) > 1e-6f)
                R = dressTurn(std::acos(std::clamp(n.z, -1.0f, 1.0f)), glm::normalize(axis));
            else if (n.z < 0.0f)
                R = dressTurn(3.14159265f, kDressX);
            // Centred halfway and stretched by the distance along z, the box reaches exactly from
            // the eye to the target.
            enc.setUniformMat4("uModel",
                               glm::scale(glm::translate(glm::mat4(1.0f), (p + target) / 2.0f) * R,
                                          glm::vec3(0.07f, 0.07f, len)));
            enc.draw(36, 0);
        }
        enc.setUniformFloat("uLight", f.light);
    }
}

} // namespace tevak2
