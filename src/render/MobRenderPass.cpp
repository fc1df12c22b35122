/*
 * Draws one frame's entities through a single command encoder. render sets the pass-wide uniforms,
 * skips dead and distant entities, queues props and draws the others at once, with box mobs going
 * through drawBoxMob. There a part list is copied, recoloured, scaled and posed, then drawn part
 * by part before armour, held item and extras follow. Glow boxes and the queued props come last,
 * after the opaque mobs. PassFrame carries the encoder, view, current light and queue between the
 * steps. Pipeline and uniforms persist on the encoder, so a step that changes them between mobs
 * has to put them back.
 */
#include "render/MobRenderPassFrame.h"

#include "block/BlockRegistry.h"
#include "entity/BirdSpecies.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/FishSpecies.h"
#include "entity/MobData.h"
#include "game/sidemodes/MushroomTrip.h"
#include "render/DynamicLights.h"
#include "mobmodel/MobModel.h"
#include "render/rhi/Rhi.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

const glm::vec3 kPassUp{0.0f, 1.0f, 0.0f};

// The turn is 90 - yaw degrees about the up axis, so yaw 90 leaves the model as built and yaw 0
// gives it a quarter turn.
glm::mat4 yawFrame(const glm::vec3& pos, float yawDeg)
{
    return glm::rotate(glm::translate(glm::mat4(1.0f), pos), glm::radians(90.0f - yawDeg), kPassUp);
}

// A tosko cube stuck to a wall or ceiling turns about its centre onto its up vector.
glm::mat4 stickyFrame(const Entity& e)
{
    // An up vector near zero length falls back to straight up, because normalizing it would give
    // NaN in every matrix below.
    const glm::vec3 n = glm::normalize(glm::length(e.stickyUp) > 1e-6f ? e.stickyUp : kPassUp);
    const glm::vec3 axis = glm::cross(kPassUp, n);
    glm::mat4 u(1.0f);
    // The cross product vanishes both for upright and for upside down, so the sign of n.y tells
    // them apart; upside down has no unique axis and takes a half turn about x. For a wall with n
    // = (1, 0, 0) the axis is (0, 0, -1) and the angle acos(0), 90 degrees.
    if (glm::length(axis) > 0.001f)
        u = glm::rotate(u, std::acos(std::clamp(n.y, -1.0f, 1.0f)), glm::normalize(axis));
    else if (n.y < 0.0f)
        u = glm::rotate(u, 3.14159265f, glm::vec3(1, 0, 0));
    const float h = e.size.y;
    // Read from right to left: drop the cube by half its height so its centre is at the origin,
    // apply yaw, tilt, then lift it to its place. Yaw comes before the tilt so that it spins the
    // cube around its own up vector.
    return glm::translate(glm::mat4(1.0f), e.pos + glm::vec3(0, h / 2.0f, 0)) * u *
           glm::rotate(glm::mat4(1.0f), glm::radians(90.0f - e.yaw), kPassUp) *
           glm::translate(glm::mat4(1.0f), glm::vec3(0, -h / 2.0f, 0));
}

float entityLight(const PassFrameView& v, const Entity& e)
{
    if (v.fullBright)
        return 1.0f;
    // floor and not a plain cast, since a cast rounds towards zero and would put x = -0.5 in block
    // 0 instead of -1. The half block added to y samples near the body, so feet at 63.98 read the
    // light of block 64 and not of the ground.
    const int x = static_cast<int>(std::floor(e.pos.x));
    const int y = static_cast<int>(std::floor(e.pos.y + 0.5f));
    const int z = static_cast<int>(std::floor(e.pos.z));
    const float s = static_cast<float>(v.world->getSky(x, y, z));
    const float b = static_cast<float>(v.world->getBlockLight(x, y, z));
    // Sky light is dimmed by skyFactor before it competes with block light. Sky 15 at factor 0.4
    // counts as 6, so block light 10 wins and gives 0.2 + 0.8 * 10 / 15, about 0.73.
    const float L = 0.2f + 0.8f * std::max(s * v.skyFactor, b) / 15.0f;
    return std::max(L, mobDef(e.type).drawing.lightFloor);
}

// Leaves uLight at 1 and the dynamic light count at 0, so a caller that goes on to lit mobs must
// upload the lights and set uLight again. The pipeline has to be bound before the call.
void unlitBoxState(rhi::CommandEncoder& enc, const glm::mat4& viewProj)
{
    enc.setUniformInt("uAtlas", 0);
    enc.setUniformInt("uEntityTexture", 1);
    MobRenderer::resetMaterial(enc);
    enc.setUniformMat4("uMVP", viewProj);
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformFloat("uLight", 1.0f);
    enc.setUniformInt("uDynLightCount", 0);
    enc.setUniformInt("uTextured", 0);
    enc.setUniformInt("uPattern", 0);
}

// The kinds a tripping player may see a mob drawn as, in the order of their
// places; a kind without a model of its own would draw nothing.
const std::vector<EntityType>& tripDisguiseTypes()
{
    // Built on the first call and kept for the life of the program.
    static const std::vector<EntityType> targets = [] {
        std::vector<std::pair<int, EntityType>> ranked;
        for (int n = 0; n < static_cast<int>(EntityType::COUNT); ++n) {
            const EntityType t = static_cast<EntityType>(n);
            // Alias kinds are skipped so that no model is listed twice under different names, and
            // a negative tripMorph keeps a kind out.
            if (canonicalEntityType(t) == t && mobDef(t).tripMorph >= 0 && !partsFor(t, 0).empty())
                ranked.emplace_back(mobDef(t).tripMorph, t);
        }
        // Pairs sort by rank first and by type second, so equal ranks still have a fixed order.
        std::sort(ranked.begin(), ranked.end());
        std::vector<EntityType> out;
        for (const auto& r : ranked)
            out.push_back(r.second);
        return out;
    }();
    return targets;
}

// Rotates a colour about the grey axis by a number of turns.
glm::vec3 tripHueTurn(const glm::vec3& c, float turns)
{
    const float a = turns * 6.2831853f;
    const float cs = std::cos(a);
    const float sn = std::sin(a);
    const glm::vec3 k(0.57735027f);
    // Rodrigues' rotation about the unit vector (1, 1, 1) / sqrt(3). Greys lie on that axis and
    // don't change; a third of a turn takes pure red to pure green.
    const glm::vec3 rotated = c * cs + glm::cross(k, c) * sn + k * glm::dot(k, c) * (1.0f - cs);
    // Strong colours can leave the valid range: red after half a turn is (-0.33, 0.67, 0.67),
    // which becomes (0, 0.67, 0.67).
    return glm::clamp(rotated, glm::vec3(0.0f), glm::vec3(1.0f));
}

} // namespace

void MobRenderer::render(const std::vector<Entity>& entities, const glm::mat4& viewProj, const World& world,
                         float daylight, double clock, const Texture& blockAtlas, const DynamicLightSet& lights,
                         bool fullbright, const glm::vec3& eye, float drawDistance,
                         const std::vector<GlowBox>* glowBoxes)
{
    // Nothing is drawn before init has run or when the opaque pipeline could not be created.
    if (device == nullptr || opaquePipeline.id == 0)
        return;
    PassFrame f;
    f.enc = &device->currentEncoder();
    f.view = {&world, viewProj, static_cast<float>(clock), clock, daylight, fullbright, eye, &blockAtlas, &lights};
    f.gun.viewProj = viewProj;
    f.gun.eye = eyeFromViewProj(viewProj, eye);
    f.gun.pipeline = opaquePipeline;
    f.gun.lights = &lights;
    rhi::CommandEncoder& enc = *f.enc;
    enc.bindPipeline(opaquePipeline);
    resetMaterial(enc);
    enc.setUniformMat4("uMVP", viewProj);
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformVec3("uAccent", glm::vec3(0.0f));
    enc.setUniformInt("uPattern", 0);
    enc.bindTexture(0, blockAtlas.handle, {});
    enc.setUniformInt("uAtlas", 0);
    if (mobTextureLoaded[0])
        enc.bindTexture(1, mobTextures[0].handle, {});
    enc.setUniformInt("uEntityTexture", 1);
    lights.upload(enc, glm::vec3(0.0f));
    enc.bindVertexBuffer(cubeMesh);
    sweepAnimationStates(clock);
    passParts.reserve(128);
    // A draw distance of zero or less turns distance culling off. Squares are compared to save a
    // root per entity.
    const float maxD2 = drawDistance > 0.0f ? drawDistance * drawDistance : 0.0f;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        if (!e.alive)
            continue;
        const glm::vec3 d = e.pos - eye;
        if (maxD2 > 0.0f && glm::dot(d, d) > maxD2)
            continue;
        const uint32_t looks = mobDef(e.type).drawing.flags;
        if ((looks & MobLookFlag::Prop) != 0) {
            // Props are blended, so they wait until the opaque mobs have filled the depth buffer.
            // The stored pointers stay good because the list is not changed during the pass.
            f.props.push_back(&e);
            continue;
        }
        f.light = entityLight(f.view, e);
        // This is the place in the full list, counting skipped entities, so culling another mob
        // doesn't change the fallback id made from it.
        f.mobIndex = static_cast<uint32_t>(i);
        enc.setUniformFloat("uLight", f.light);
        if ((looks & MobLookFlag::Loose) != 0)
            drawLooseEntity(f, e);
        else
            drawBoxMob(f, e);
    }
    if (glowBoxes != nullptr && !glowBoxes->empty()) {
        enc.bindPipeline(overlayPipeline);
        unlitBoxState(enc, viewProj);
        enc.bindVertexBuffer(cubeMesh);
        for (const GlowBox& g : *glowBoxes) {
            enc.setUniformMat4("uModel", g.model);
            enc.setUniformVec3("uAccent", glm::vec3(g.color));
            enc.setUniformVec4("uColor", g.color);
            enc.draw(36, 0);
        }
    }
    drawProps(f);
}

void MobRenderer::drawProps(PassFrame& f)
{
    if (f.props.empty())
        return;
    rhi::CommandEncoder& enc = *f.enc;
    enc.bindPipeline(translucentPipeline);
    unlitBoxState(enc, f.view.viewProj);
    enc.bindVertexBuffer(cubeMesh);
    for (const Entity* e : f.props) {
        // The low three bits of the id give eight phases, so props with different low bits don't
        // pulse in step. The factor runs from 0.86 to 1.14.
        const float pulse = 1.0f + 0.14f * std::sin(3.1f * f.view.time + static_cast<float>(e->netId & 7u));
        const glm::mat4 base = yawFrame(e->pos, e->yaw);
        for (const Part& p : partsFor(e->type, e->variant)) {
            // For props the pattern field holds the opacity in percent. A value of 45 pulses
            // between about 0.39 and 0.51, while 90 and above stay steady; the clamp keeps pulsing
            // parts between 0.31 and 0.89.
            float alpha = static_cast<float>(p.pattern) / 100.0f;
            if (alpha < 0.9f)
                alpha = std::clamp(pulse * alpha, 0.31f, 0.89f);
            enc.setUniformMat4("uModel", glm::scale(glm::translate(base, p.center), p.size));
            enc.setUniformVec3("uAccent", p.color);
            enc.setUniformVec4("uColor", glm::vec4(p.color, alpha));
            enc.draw(36, 0);
        }
    }
}

void MobRenderer::drawBoxMob(PassFrame& f, const Entity& e)
{
    rhi::CommandEncoder& enc = *f.enc;
    const EntityType t = canonicalEntityType(e.type);
    const MobDef& def = mobDef(t);
    const uint32_t looks = def.drawing.flags;
    enc.setUniformInt("uTextured", 0);
    // Both branches fill passParts with a copy, because the steps below recolour parts in place
    // and the source list must keep its own colours.
    if ((looks & MobLookFlag::SlimeBody) != 0)
        passParts = slimeParts(e.size.y);
    else
        passParts = partsFor(t, e.variant);
    MobLook look;
    if (mushroomTrip != nullptr) {
        // Mobs without a network id use their list index plus one, so the first of them doesn't
        // pass 0.
        look = mushroomTrip->mobLook(e.netId != 0 ? e.netId : f.mobIndex + 1, f.view.clock);
        const std::vector<EntityType>& targets = tripDisguiseTypes();
        if (look.morph >= 0 && !targets.empty()) {
            // The modulo maps any non-negative morph onto the list: with 12 targets, 14 picks
            // entry 2. Only the parts are swapped; flags, size and motion still come from the real
            // kind.
            const EntityType as = targets[static_cast<size_t>(look.morph) % targets.size()];
            if (as != t)
                passParts = partsFor(as, 0);
        }
        if (look.hue != 0.0f)
            for (Part& p : passParts) {
                p.color = tripHueTurn(p.color, look.hue);
                p.accent = tripHueTurn(p.accent, look.hue);
            }
    }
    if (passParts.empty())
        return;
    if (e.variant == 255 && (looks & MobLookFlag::Frosts) != 0)
        for (Part& p : passParts) {
            // The weights keep the result within 1: white becomes about (0.96, 0.99, 1.0), and
            // black becomes the pale blue that is added.
            p.color = p.color * 0.28f + glm::vec3(0.6768f, 0.7056f, 0.72f);
            p.accent = p.accent * 0.2f + glm::vec3(0.8f);
        }
    float k = 1.0f;
    // Scale follows the current box height over the kind's normal height, so a box of 0.7 against
    // 1.4 draws at half size. The lower bound on the divisor prevents division by zero.
    if (isPassive(t) || (looks & MobLookFlag::GrowsWithBox) != 0)
        k = std::clamp(e.size.y / std::max(def.size.y, 0.01f), 0.45f, 1.0f) * (e.grandparent ? 0.94f : 1.0f);
    // A fish species replaces the scale outright, whereas a bird species below multiplies it.
    if ((looks & MobLookFlag::FishSpecies) != 0)
        k = fishSpecies(e.variant).scale;
    if ((looks & MobLookFlag::BirdSpecies) != 0) {
        const BirdSpecies& b = birdSpecies(e.variant);
        for (Part& p : passParts) {
            // The pattern number selects which species colour a part takes; parts with other
            // patterns keep theirs.
            if (p.pattern == 2)
                p.color = p.accent = b.body;
            else if (p.pattern == 5)
                p.color = p.accent = b.wing;
            else if (p.pattern == 7)
                p.color = p.accent = b.accent;
        }
        k *= b.scale;
    }
    if ((looks & MobLookFlag::CosmeticTint) != 0) {
        // Red sits in the top byte, then green, then blue, and the lowest byte is not read.
        // 0xFF800000 gives about (1, 0.5, 0).
        const glm::vec3 c(static_cast<float>((e.cosmeticColor >> 24) & 0xFF) / 255.0f,
                          static_cast<float>((e.cosmeticColor >> 16) & 0xFF) / 255.0f,
                          static_cast<float>((e.cosmeticColor >> 8) & 0xFF) / 255.0f);
        for (Part& p : passParts) {
            if (p.pattern == 5)
                p.color = 0.8544f * c;
            p.accent = 0.35f * c + glm::vec3(0.65f);
        }
    }
    glm::mat4 B = ((looks & MobLookFlag::Sticks) != 0 && e.stickyTosko) ? stickyFrame(e) : yawFrame(e.pos, e.yaw);
    glm::mat4 body(1.0f), head(1.0f);
    float swing = std::sin(e.animPhase) * (e.grandparent ? 0.42f : 0.6f);
    const bool derived = usesDerivedAnimation(e);
    MobPose pose;
    if (derived) {
        float legLength = 0.0f;
        const Part* headPart = nullptr;
        for (const Part& p : passParts) {
            // A swinging part counts as a leg by its marks or by reaching below 0.12: centre 0.3
            // with height 0.5 ends at 0.05 and counts. The tallest one sets the leg length, and
            // 0.5 stands in when there is none.
            if (p.swing != 0 && (p.foot != 0 || p.role == PartRole::Leg || p.center.y - p.size.y / 2.0f < 0.12f))
                legLength = std::max(legLength, p.size.y);
            if (headPart == nullptr && p.head != 0)
                headPart = &p;
        }
        if (legLength <= 0.0f)
            legLength = 0.5f;
        const BlockId feet = f.view.world->getBlock(static_cast<int>(std::floor(e.pos.x)),
                                                    static_cast<int>(std::floor(e.pos.y + 0.1f)),
                                                    static_cast<int>(std::floor(e.pos.z)));
        // Leg length is multiplied by k so that the pose works with the leg as drawn, not as
        // modelled.
        pose = poseFor(*f.view.world, e, f.view.clock, k * legLength, BlockRegistry::get(feet).liquid);
        B = yawFrame(e.pos, pose.yaw);
        const float H = def.size.y;
        body = glm::translate(glm::mat4(1.0f), glm::vec3(0, pose.bob * H, 0));
        const glm::vec3 hp = headPart != nullptr ? headPart->headPivot : glm::vec3(0.0f);
        // The head turns about its own pivot: move the pivot to the origin, pitch, yaw, move back.
        // Starting from body makes it bob along with the torso.
        head = body * glm::translate(glm::mat4(1.0f), hp) *
               glm::rotate(glm::mat4(1.0f), glm::radians(-pose.headYaw), kPassUp) *
               glm::rotate(glm::mat4(1.0f), pose.headPitch, glm::vec3(1, 0, 0)) *
               glm::translate(glm::mat4(1.0f), -hp);
        swing = pose.swing;
    }
    // Scale sits to the right of the frame, so the hop and everything later in the chain are in
    // model units and shrink with a small mob.
    glm::mat4 M = glm::scale(B, glm::vec3(k) * look.scale);
    if (derived)
        M = glm::rotate(glm::translate(M, glm::vec3(0, pose.hop * def.size.y, 0)), pose.sway, glm::vec3(0, 0, 1));
    const float dist = glm::length(f.view.camera - e.pos);
    const float T = f.view.time;
    M = M * speciesMotion(e, T);
    swing = speciesSwing(e, T, swing);
    const bool buffalo = def.drawing.motion == MobMotion::Charger;
    // The flicker repeats every 0.2 seconds and is on for 65 percent of it. Adding the id shifts
    // odd ids by half a cycle against even ones.
    const bool fire = e.burnTime > 0.0f && std::fmod(10.0f * T + static_cast<float>(e.netId), 2.0f) > 0.7f;
    const bool hurt = ((looks & MobLookFlag::FuseFlash) != 0 && std::fmod(8.0f * T, 2.0f) > 1.0f &&
                       e.fuse >= 0.0f) ||
                      e.hurtTime > 0.0f;
    const bool flash = fire || hurt;
    const bool flaps = (looks & MobLookFlag::Flaps) != 0;

    // The shell (grown parts) leaves out the buffalo's head tilt.
    auto partMatrix = [&](const Part& p, glm::vec3 grow, bool tilt) {
        // The same test as MobDrawState::offset. Change both together, or things placed through
        // offset will drift from the limb drawn here.
        const bool grounded = p.foot != 0 || p.role == PartRole::Leg ||
                              (p.swing != 0 && p.center.y - p.size.y / 2.0f < 0.12f);
        glm::mat4 P = M * (!derived || grounded ? glm::mat4(1.0f) : p.head != 0 ? head : body);
        if (buffalo && tilt)
            P = P * buffaloHeadTilt(e, T, p);
        if (p.swing != 0) {
            const float sg = static_cast<float>(p.swing);
            // Without its own pivot a wing hinges at its inner edge and a limb at its top. With
            // swing 1, centre x 0.5 and width 0.6 the hinge is at 0.2; with swing -1 and centre
            // -0.5 it is at -0.2. The sign also makes the two sides turn opposite ways.
            glm::vec3 pivot = p.hasPivot != 0 ? p.pivot
                              : flaps ? glm::vec3(p.center.x - sg * p.size.x / 2.0f, p.center.y, p.center.z)
                                      : glm::vec3(p.center.x, p.center.y + p.size.y / 2.0f, p.center.z);
            P = glm::translate(P, pivot);
            P = glm::rotate(P, sg * swing, flaps ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0));
            P = glm::translate(P, -pivot);
        }
        // grow is added to the full size around an unchanged centre, so 0.055 sticks out 0.0275 on
        // each side.
        return glm::scale(glm::translate(P, p.center) * partRotation(p), p.size + grow);
    };
    auto visible = [&](const Part& p) {
        return !(p.untexturedOnly != 0 && mobTextureLoaded[0]) && !(p.detail != 0 && dist > 28.0f);
    };

    // The effect shell is drawn first and writes no depth, so the opaque body then paints over its
    // middle and a tinted rim remains.
    if (!e.effects.empty() || (e.effectTint & 0xFFu) != 0) {
        const glm::vec3 c = e.averageEffectColor();
        enc.bindPipeline(shellPipeline);
        unlitBoxState(enc, f.view.viewProj);
        enc.setUniformVec3("uAccent", c);
        enc.setUniformVec4("uColor", glm::vec4(c, 0.22f));
        for (const Part& p : passParts) {
            if (!visible(p))
                continue;
            enc.bindVertexBuffer(p.round != 0 ? sphereMesh : cubeMesh);
            enc.setUniformMat4("uModel", partMatrix(p, glm::vec3(0.055f), false));
            enc.draw(p.round != 0 ? sphereVertexCount : 36, 0);
        }
        // Undoes unlitBoxState for the body and the mobs after it; without this they would be
        // drawn blended and without world light. uTextured and uPattern are left out because the
        // part loop sets them.
        enc.bindPipeline(opaquePipeline);
        enc.setUniformMat4("uMVP", f.view.viewProj);
        enc.setUniformVec3("uFog", glm::vec3(0.0f));
        enc.setUniformFloat("uFogAmt", 0.0f);
        f.view.lights->upload(enc, glm::vec3(0.0f));
        enc.setUniformFloat("uLight", f.light);
    }

    for (const Part& p : passParts) {
        if (!visible(p))
            continue;
        glm::vec3 color = fire ? glm::vec3(1.0f, 0.42f, 0.08f) : hurt ? glm::vec3(1.0f, 0.8f, 0.8f) : p.color;
        if (e.grandparent && !flash)
            color = color * 0.48f + glm::vec3(0.3224f, 0.3328f, 0.3172f);
        // Part textures 1 to 7 map to slots 2 to 8, so 3 picks slot 4; any other value uses the
        // kind's skin.
        const size_t slot =
            p.texture >= 1 && p.texture <= 7 ? static_cast<size_t>(2 + p.texture - 1) : def.drawing.skin;
        // Flashing mobs and grandparents skip the picture, as their look comes from the flat
        // colours worked out here.
        if (mobTextureLoaded[slot] && p.textured != 0 && !flash && !e.grandparent) {
            enc.bindTexture(1, mobTextures[slot].handle, {});
            enc.setUniformInt("uTextured", 2);
        } else {
            enc.setUniformInt("uTextured", 0);
            enc.setUniformInt("uPattern", flash ? 0 : p.pattern);
            glm::vec3 accent = fire ? glm::vec3(1.0f, 0.75f, 0.08f) : hurt ? glm::vec3(1.0f, 0.7f, 0.7f) : p.accent;
            if (e.grandparent && !flash)
                accent = accent * 0.38f + glm::vec3(0.5084f, 0.5208f, 0.4960f);
            enc.setUniformVec3("uAccent", accent);
        }
        enc.setUniformVec4("uColor", glm::vec4(color, 1.0f));
        enc.setUniformMat4("uModel", partMatrix(p, glm::vec3(0.0f), true));
        if (p.round != 0) {
            enc.bindVertexBuffer(sphereMesh);
            enc.draw(sphereVertexCount, 0);
        } else {
            enc.bindVertexBuffer(cubeMesh);
            enc.draw(36, 0);
        }
    }
    // The last part may have left the sphere bound, so the cube is bound again before the dressing
    // steps.
    enc.bindVertexBuffer(cubeMesh);
    MobDrawState dress;
    // The state is filled only now, when scale, hop, species motion and final swing are settled,
    // so dressing follows the pose just drawn.
    dress.model = M;
    dress.body = body;
    dress.head = head;
    dress.derived = derived;
    dress.swing = swing;
    dress.fire = fire;
    dress.hurt = hurt;
    dress.time = T;
    drawMobArmor(f, e, dress);
    drawMobHeldItem(f, e, dress);
    drawSpeciesExtras(f, e, dress);
}

} // namespace tevak2
