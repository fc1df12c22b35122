/*
 * Builds the box model of a fish from its species. fishModel turns away other entity types,
 * speciesModel fetches the two species colours and picks one shape function, and that function
 * appends its boxes through fishBox and the shared eye, mouth and foot helpers. Faces look along
 * positive z, while tails lie at negative z and carry a non-zero swing. Many overlays, such as
 * stripes, eyes and labels, are a few thousandths larger or further out than the surface beneath,
 * so the two do not share a plane.
 */
#include "mobmodel/MobModelShapes.h"

#include "entity/FishSpecies.h"

#include <cmath>

namespace tevak2::mobshape {

namespace {

constexpr glm::vec3 kFishPupil{0.045f, 0.05f, 0.055f};
constexpr glm::vec3 kFishMouth{0.16f, 0.07f, 0.07f};
constexpr glm::vec3 kFishDot{0.05f, 0.05f, 0.06f};
constexpr glm::vec3 kFishWhite{0.97f, 0.97f, 0.95f};

// A box and its flags, in list order.
Part& fishBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 col, int32_t swing = 0)
{
    return addBox(parts, c, s, col, swing);
}

// Marks the dot as both an eye and a detail. The reference from fishBox is used at once, before
// another append can move the list's storage.
void eyeDot(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s)
{
    Part& e = fishBox(parts, c, s, kFishDot);
    e.eye = 1;
    e.detail = 1;
}

// The tail's base blue is fixed and does not follow the species colours; only the accent does. The
// tail starts at z -0.23 and the body ends at -0.25, so they overlap by 0.02 and stay joined.
void plainFish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    Part& body = fishBox(parts, {0, 0.18f, 0}, {0.22f, 0.3f, 0.5f}, B);
    body.accent = F;
    body.pattern = 3;
    Part& tail = fishBox(parts, {0, 0.18f, -0.32f}, {0.16f, 0.28f, 0.18f}, {0.26f, 0.45f, 0.72f}, 1);
    tail.accent = F;
    tail.pattern = 3;
}

// Stacked from the ground up with layers that touch or overlap: bun 0.035 to 0.105, patty 0.1 to
// 0.17, slice 0.17 to 0.19, top bun from 0.16. The colours are fixed, so the species colours have
// no effect here.
void fryDepotFish(std::vector<Part>& parts)
{
    const glm::vec3 bun{0.93f, 0.8f, 0.58f}, patty{0.82f, 0.56f, 0.2f};
    fishBox(parts, {0, 0.07f, 0}, {0.42f, 0.07f, 0.42f}, bun);
    fishBox(parts, {0, 0.135f, 0}, {0.4f, 0.07f, 0.4f}, patty);
    // The slice is as wide as the patty, so the turn is what pushes its corners past the edge:
    // half its diagonal is 0.283 against a half width of 0.2.
    fishBox(parts, {0.02f, 0.18f, 0.02f}, {0.4f, 0.02f, 0.4f}, {0.99f, 0.78f, 0.12f}).yaw = 0.62f;
    fishBox(parts, {0, 0.235f, 0}, {0.43f, 0.15f, 0.43f}, bun).round = 1;
    fishBox(parts, {0, 0.17f, -0.27f}, {0.04f, 0.18f, 0.14f}, patty, 1);
    fishBox(parts, {-0.22f, 0.14f, 0.02f}, {0.03f, 0.06f, 0.12f}, patty);
    fishBox(parts, {0.22f, 0.14f, 0.02f}, {0.03f, 0.06f, 0.12f}, patty);
    modelEyes(parts, {0, 0.25f, 0.205f}, 0.085f, 0.06f, kFishPupil, true);
    modelMouth(parts, {0, 0.16f, 0.212f}, 0.1f, kFishMouth);
}

void coffeeFish(std::vector<Part>& parts, glm::vec3 F)
{
    const glm::vec3 lid{0.18f, 0.12f, 0.08f}, steam{0.92f, 0.94f, 0.97f};
    fishBox(parts, {0, 0.19f, 0}, {0.26f, 0.32f, 0.26f}, {0.97f, 0.97f, 0.95f});
    // The sleeve stands 0.006 outside the cup. The mouth lies at a height the sleeve covers (0.115
    // to 0.225), so it sits at z 0.137, past the sleeve's 0.136, while the eyes above only have to
    // clear the cup's 0.13.
    fishBox(parts, {0, 0.17f, 0}, {0.272f, 0.11f, 0.272f}, F);
    fishBox(parts, {0, 0.365f, 0}, {0.29f, 0.04f, 0.29f}, lid);
    fishBox(parts, {0, 0.395f, 0.07f}, {0.07f, 0.03f, 0.05f}, lid);
    fishBox(parts, {-0.05f, 0.45f, 0}, {0.035f, 0.06f, 0.035f}, steam).detail = 1;
    fishBox(parts, {0, 0.5f, 0.02f}, {0.035f, 0.06f, 0.035f}, steam).detail = 1;
    fishBox(parts, {0.05f, 0.45f, 0.04f}, {0.035f, 0.06f, 0.035f}, steam).detail = 1;
    fishBox(parts, {0, 0.2f, -0.18f}, {0.04f, 0.14f, 0.13f}, F, 1);
    fishBox(parts, {-0.15f, 0.12f, 0.02f}, {0.03f, 0.05f, 0.11f}, F);
    fishBox(parts, {0.15f, 0.12f, 0.02f}, {0.03f, 0.05f, 0.11f}, F);
    modelEyes(parts, {0, 0.24f, 0.133f}, 0.065f, 0.055f, kFishPupil, true);
    modelMouth(parts, {0, 0.165f, 0.137f}, 0.07f, kFishMouth);
}

// The white bands are whole boxes, 0.01 wider and taller than the body, so they show as rings
// standing 0.005 proud on the sides, top and bottom.
void clownfish(std::vector<Part>& parts, glm::vec3 B)
{
    fishBox(parts, {0, 0.18f, 0}, {0.17f, 0.25f, 0.42f}, B);
    fishBox(parts, {0, 0.18f, 0.09f}, {0.18f, 0.26f, 0.05f}, kFishWhite);
    fishBox(parts, {0, 0.18f, -0.09f}, {0.18f, 0.26f, 0.05f}, kFishWhite);
    fishBox(parts, {0, 0.18f, -0.27f}, {0.12f, 0.22f, 0.13f}, B, 1);
    fishBox(parts, {0, 0.32f, -0.02f}, {0.03f, 0.06f, 0.2f}, B);
    modelEyes(parts, {0, 0.22f, 0.212f}, 0.06f, 0.05f, kFishPupil, false);
}

void pufferfish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.22f, 0}, {0.4f, 0.38f, 0.42f}, B).round = 1;
    fishBox(parts, {0, 0.15f, 0.02f}, {0.3f, 0.16f, 0.32f}, {0.98f, 0.94f, 0.8f}).round = 1;
    for (int i = 0; i < 10; ++i) {
        // Ten spines stand 0.628 radians apart, a tenth of a full turn: spine 0 at x 0.21, spine 5
        // near x -0.21. The same angle serves as the roll, which turns each spine to face outward.
        // A different count needs a different step.
        const float a = 0.628f * static_cast<float>(i);
        const float z = i % 2 == 0 ? -0.05f : 0.05f;
        Part& spine = fishBox(parts, {0.21f * std::cos(a), 0.22f + 0.2f * std::sin(a), z}, {0.035f, 0.035f, 0.08f}, F);
        spine.roll = a;
        spine.detail = 1;
    }
    fishBox(parts, {0, 0.22f, -0.25f}, {0.04f, 0.12f, 0.08f}, B, 1);
    modelEyes(parts, {0, 0.27f, 0.205f}, 0.09f, 0.07f, kFishPupil, true);
    modelMouth(parts, {0, 0.18f, 0.212f}, 0.05f, kFishMouth);
}

void jellyfish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.42f, 0}, {0.46f, 0.3f, 0.46f}, B).round = 1;
    fishBox(parts, {0, 0.4f, 0}, {0.26f, 0.18f, 0.26f}, F).round = 1;
    fishBox(parts, {0, 0.3f, 0}, {0.4f, 0.04f, 0.4f}, B * 0.9f);
    for (int i = 0; i < 6; ++i) {
        // Six tentacles stand a sixth of a turn (1.047 radians) apart, and neighbours swing
        // opposite ways. Their tops at 0.12 + 0.17 = 0.29 reach into the rim, whose underside is
        // at 0.28, so no gap shows.
        const float a = 1.047f * static_cast<float>(i);
        fishBox(parts, {0.13f * std::cos(a), 0.12f, 0.13f * std::sin(a)}, {0.03f, 0.34f, 0.03f}, F, i % 2 == 0 ? -1 : 1);
    }
    eyeDot(parts, {-0.06f, 0.43f, 0.232f}, {0.03f, 0.03f, 0.01f});
    eyeDot(parts, {0.06f, 0.43f, 0.232f}, {0.03f, 0.03f, 0.01f});
    modelMouth(parts, {0, 0.39f, 0.232f}, 0.05f, kFishMouth);
}

void googlyFish(std::vector<Part>& parts, glm::vec3 B)
{
    fishBox(parts, {0, 0.18f, 0}, {0.2f, 0.26f, 0.44f}, B);
    fishBox(parts, {0, 0.18f, -0.29f}, {0.14f, 0.24f, 0.16f}, B * 0.85f, 1);
    // Only the pupil on the negative x side is lowered, 0.06 below the eye centre at 0.26, so the
    // two eyes look in different directions.
    const float pupilY[2] = {0.2f, 0.26f};
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        Part& eye = fishBox(parts, {0.12f * s, 0.26f, 0.13f}, {0.16f, 0.16f, 0.16f}, kFishWhite);
        eye.eye = 1;
        eye.round = 1;
        // The pupil reaches x 0.215 on an eyeball that ends at 0.2, so it shows on the outer side.
        // The eye flag stays on the white ball alone.
        Part& pupil = fishBox(parts, {0.19f * s, pupilY[side], 0.15f}, {0.05f, 0.07f, 0.07f}, kFishDot);
        pupil.detail = 1;
        pupil.round = 1;
    }
    modelMouth(parts, {0, 0.13f, 0.222f}, 0.08f, kFishMouth);
}

// Crust and crumb are nested boxes. The crumb is thicker (0.105 against 0.1) but smaller in height
// and length, so it shows only on the flat sides, framed by 0.025 of crust above and below and
// 0.03 at the ends.
void breadFish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.19f, 0}, {0.1f, 0.32f, 0.38f}, F);
    fishBox(parts, {0, 0.19f, 0}, {0.105f, 0.27f, 0.32f}, B);
    fishBox(parts, {0, 0.36f, 0}, {0.1f, 0.1f, 0.36f}, F).round = 1;
    fishBox(parts, {0, 0.19f, -0.24f}, {0.04f, 0.12f, 0.1f}, F, 1);
    modelEyes(parts, {0, 0.25f, 0.192f}, 0.03f, 0.045f, kFishPupil, true);
    modelMouth(parts, {0, 0.16f, 0.193f}, 0.04f, kFishMouth);
}

// The two rear bands are 0.17 wide around a 0.16 tube, so they stand 0.005 proud. The cuff at the
// back takes the swing that tails have elsewhere, and its grey is fixed.
void sockFish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.17f, -0.04f}, {0.16f, 0.16f, 0.42f}, B);
    fishBox(parts, {0, 0.17f, 0.19f}, {0.17f, 0.17f, 0.14f}, B).round = 1;
    fishBox(parts, {0, 0.17f, 0.16f}, {0.165f, 0.165f, 0.05f}, F * 0.95f);
    fishBox(parts, {0, 0.17f, -0.17f}, {0.17f, 0.17f, 0.03f}, F);
    fishBox(parts, {0, 0.17f, -0.11f}, {0.17f, 0.17f, 0.03f}, F);
    fishBox(parts, {0, 0.17f, -0.27f}, {0.12f, 0.12f, 0.06f}, {0.86f, 0.86f, 0.88f}, 1);
    modelEyes(parts, {0, 0.21f, 0.262f}, 0.04f, 0.045f, kFishPupil, true);
}

// The nose spans z 0.16 to 0.28 and juts past the body's front at 0.23. The mouth is centred at
// 0.07, under the nose's lower edge at 0.085, so the nose does not hide it.
void blobfish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.18f, 0}, {0.44f, 0.3f, 0.46f}, B).round = 1;
    fishBox(parts, {0, 0.14f, 0.22f}, {0.15f, 0.11f, 0.12f}, F).round = 1;
    fishBox(parts, {0, 0.16f, -0.25f}, {0.06f, 0.12f, 0.1f}, F, 1);
    modelEyes(parts, {0, 0.24f, 0.21f}, 0.1f, 0.04f, kFishPupil, false);
    modelMouth(parts, {0, 0.07f, 0.215f}, 0.14f, {0.45f, 0.18f, 0.22f});
}

void fishWithLegs(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.34f, 0}, {0.2f, 0.26f, 0.46f}, B);
    fishBox(parts, {0, 0.34f, -0.3f}, {0.14f, 0.24f, 0.16f}, B * 0.85f, 1);
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.06f * static_cast<float>(side);
        Part& leg = fishBox(parts, {x, 0.12f, 0}, {0.06f, 0.2f, 0.06f}, F, side);
        leg.hasPivot = 1;
        // The pivot is the top of the leg, 0.12 + 0.1 = 0.22, just inside the body whose underside
        // is at 0.21, so the leg stays attached as it swings. The sign of side makes the two legs
        // swing opposite ways.
        leg.pivot = {x, 0.22f, 0};
        modelFoot(parts, {x, 0.02f, 0.03f}, {0.08f, 0.04f, 0.12f}, {0.2f, 0.12f, 0.08f}, side);
    }
    modelEyes(parts, {0, 0.38f, 0.232f}, 0.06f, 0.06f, kFishPupil, true);
    modelMouth(parts, {0, 0.29f, 0.232f}, 0.06f, kFishMouth);
}

// The bag is drawn as four corner posts, a floor, a knot and a top sheet, which leaves the sides
// open so the fish inside can be seen. The top sheet's colour is the bag colour times 0.95 written
// out (0.8 gives 0.76), so the two should change together.
void goldfishInABag(std::vector<Part>& parts, glm::vec3 B)
{
    const glm::vec3 bag{0.8f, 0.92f, 1.0f};
    fishBox(parts, {0, 0.16f, 0}, {0.1f, 0.14f, 0.22f}, B);
    fishBox(parts, {0, 0.16f, -0.15f}, {0.08f, 0.12f, 0.08f}, B, 1);
    // One strip 0.08 wide crosses most of the 0.1 wide nose in place of two separate eyes.
    eyeDot(parts, {0, 0.18f, 0.112f}, {0.08f, 0.03f, 0.01f});
    constexpr float kPosts[4][2] = {{-0.15f, -0.18f}, {-0.15f, 0.18f}, {0.15f, -0.18f}, {0.15f, 0.18f}};
    for (const auto& post : kPosts)
        fishBox(parts, {post[0], 0.21f, post[1]}, {0.015f, 0.38f, 0.015f}, bag);
    fishBox(parts, {0, 0.02f, 0}, {0.32f, 0.02f, 0.38f}, bag);
    fishBox(parts, {0, 0.43f, 0}, {0.1f, 0.08f, 0.1f}, bag).round = 1;
    fishBox(parts, {0, 0.38f, 0}, {0.2f, 0.015f, 0.24f}, {0.76f, 0.874f, 0.95f});
}

// Three segments make the curve: the end ones sit 0.04 higher and pitch 0.35 in opposite
// directions. Each overlaps the middle one by 0.03 along z before it is tilted, which covers the
// joints.
void bananaFish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.22f, -0.15f}, {0.12f, 0.12f, 0.18f}, B).pitch = -0.35f;
    fishBox(parts, {0, 0.18f, 0}, {0.12f, 0.12f, 0.18f}, B);
    fishBox(parts, {0, 0.22f, 0.15f}, {0.12f, 0.12f, 0.18f}, B).pitch = 0.35f;
    fishBox(parts, {0, 0.24f, 0.25f}, {0.05f, 0.05f, 0.06f}, F);
    fishBox(parts, {0, 0.24f, -0.25f}, {0.05f, 0.1f, 0.06f}, F, 1);
    modelEyes(parts, {0, 0.22f, 0.235f}, 0.03f, 0.04f, kFishPupil, true);
}

void cardboardFish(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.18f, 0}, {0.3f, 0.26f, 0.4f}, B);
    fishBox(parts, {0, 0.315f, 0}, {0.06f, 0.01f, 0.41f}, {0.84f, 0.74f, 0.52f});
    // The bars are on the positive x side only, at z -0.12, -0.04, 0.04 and 0.12, with gaps as
    // wide as the bars. Centred at x 0.151 they cut through the wall at 0.15 and show 0.0035
    // outside it.
    for (int i = 0; i < 4; ++i)
        fishBox(parts, {0.151f, 0.18f, -0.12f + 0.08f * static_cast<float>(i)}, {0.005f, 0.1f, 0.04f}, F).detail = 1;
    // The side fins mirror both swing and roll, so a change to one needs the opposite sign on the
    // other.
    fishBox(parts, {-0.18f, 0.2f, 0.04f}, {0.08f, 0.02f, 0.14f}, B * 0.9f, -1).roll = -0.4f;
    fishBox(parts, {0.18f, 0.2f, 0.04f}, {0.08f, 0.02f, 0.14f}, B * 0.9f, 1).roll = 0.4f;
    fishBox(parts, {0, 0.18f, -0.24f}, {0.03f, 0.18f, 0.1f}, B * 0.9f, 1);
    modelEyes(parts, {0, 0.23f, 0.202f}, 0.07f, 0.05f, kFishPupil, true);
    modelMouth(parts, {0, 0.13f, 0.202f}, 0.08f, kFishMouth);
}

void tinySharky(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.18f, 0}, {0.22f, 0.22f, 0.58f}, B);
    fishBox(parts, {0, 0.1f, 0.02f}, {0.18f, 0.06f, 0.52f}, F);
    fishBox(parts, {0, 0.34f, -0.02f}, {0.03f, 0.18f, 0.14f}, B).pitch = -0.45f;
    fishBox(parts, {0, 0.22f, -0.36f}, {0.03f, 0.3f, 0.12f}, B, 1);
    fishBox(parts, {-0.14f, 0.12f, 0.06f}, {0.12f, 0.02f, 0.08f}, B, -1).roll = -0.3f;
    fishBox(parts, {0.14f, 0.12f, 0.06f}, {0.12f, 0.02f, 0.08f}, B, 1).roll = 0.3f;
    modelEyes(parts, {0, 0.22f, 0.292f}, 0.07f, 0.04f, kFishPupil, false);
    // The teeth sit at x -0.06, -0.02, 0.02 and 0.06, each 0.02 wide with equal gaps. Their centre
    // at z 0.292 is just past the body's front at 0.29.
    for (int i = 0; i < 4; ++i)
        fishBox(parts, {-0.06f + 0.04f * static_cast<float>(i), 0.13f, 0.292f}, {0.02f, 0.025f, 0.01f}, kFishWhite)
            .detail = 1;
}

void seahorse(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.26f, 0}, {0.12f, 0.26f, 0.12f}, B);
    fishBox(parts, {0, 0.43f, 0.03f}, {0.13f, 0.11f, 0.15f}, B);
    fishBox(parts, {0, 0.42f, 0.14f}, {0.05f, 0.05f, 0.1f}, B);
    fishBox(parts, {0, 0.5f, -0.01f}, {0.04f, 0.05f, 0.05f}, F);
    fishBox(parts, {0, 0.27f, -0.08f}, {0.02f, 0.14f, 0.06f}, F, 1);
    // The tail curls forward as it goes down: the segments sit at height 0.1, 0.07, 0.04 and z
    // -0.02, 0.01, 0.04, narrowing from 0.07 to 0.046. Each is 0.07 tall but steps down only 0.03,
    // so they overlap. The first reaches 0.135, into the body that ends at 0.13.
    for (int i = 0; i < 3; ++i) {
        const float k = static_cast<float>(i);
        fishBox(parts, {0, 0.1f - 0.03f * k, -0.02f + 0.03f * k}, {0.07f - 0.012f * k, 0.07f, 0.07f}, B);
    }
    // These eyes go on the sides of the head, at x 0.066 against a half width of 0.065, and so
    // look sideways rather than forward.
    eyeDot(parts, {0.066f, 0.45f, 0.06f}, {0.01f, 0.035f, 0.035f});
    eyeDot(parts, {-0.066f, 0.45f, 0.06f}, {0.01f, 0.035f, 0.035f});
}

void squid(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.22f, -0.06f}, {0.2f, 0.2f, 0.4f}, B);
    fishBox(parts, {0, 0.22f, -0.27f}, {0.26f, 0.04f, 0.1f}, B);
    fishBox(parts, {0, 0.2f, 0.17f}, {0.18f, 0.16f, 0.08f}, F);
    // Six arms spread evenly from x -0.07 to 0.07; the step of 0.028 leaves 0.003 between arms
    // 0.025 wide. They start at z 0.2, just inside the head's front at 0.21, and neighbours swing
    // opposite ways.
    for (int i = 0; i < 6; ++i)
        fishBox(parts, {-0.07f + 0.028f * static_cast<float>(i), 0.15f, 0.3f}, {0.025f, 0.025f, 0.2f}, F,
                i % 2 == 0 ? -1 : 1);
    modelEyes(parts, {0, 0.24f, 0.212f}, 0.075f, 0.06f, kFishPupil, true);
}

void seaTurtle(std::vector<Part>& parts, glm::vec3 B, glm::vec3 F)
{
    fishBox(parts, {0, 0.2f, 0}, {0.56f, 0.22f, 0.66f}, F).round = 1;
    // The plates are x, z pairs on the shell's top, which is at 0.2 + 0.11 = 0.31; centred at that
    // height, each shows 0.01 above it.
    constexpr float kPlates[5][2] = {{-0.12f, -0.18f}, {0.12f, -0.08f}, {-0.12f, 0.02f}, {0.12f, 0.12f}, {0, 0.22f}};
    for (const auto& plate : kPlates)
        fishBox(parts, {plate[0], 0.31f, plate[1]}, {0.14f, 0.02f, 0.12f}, F * 1.25f).detail = 1;
    fishBox(parts, {0, 0.17f, 0.4f}, {0.16f, 0.13f, 0.18f}, B);
    // Each row is x, z and swing. Flippers on the same diagonal share a sign, so they paddle in
    // crossed pairs; the sign is kept as a float to fit the table and cast back to an integer
    // below.
    constexpr float kFlippers[4][3] = {{-0.32f, -0.2f, 1}, {-0.32f, 0.2f, -1}, {0.32f, -0.2f, -1}, {0.32f, 0.2f, 1}};
    for (const auto& f : kFlippers)
        fishBox(parts, {f[0], 0.15f, f[1]}, {0.24f, 0.04f, 0.12f}, B, static_cast<int32_t>(f[2]));
    fishBox(parts, {0, 0.15f, -0.36f}, {0.06f, 0.04f, 0.08f}, B);
    modelEyes(parts, {0, 0.2f, 0.492f}, 0.05f, 0.04f, kFishPupil, false);
}

void speciesModel(std::vector<Part>& parts, uint8_t species)
{
    const FishSpeciesDef& def = fishSpecies(species);
    const glm::vec3 B = def.bodyColor, F = def.accentColor;
    // A value at or above kFishSpeciesCount takes the shape of species 0. There is no default, so
    // a species added to the enum without a case here appends no boxes.
    switch (static_cast<FishSpecies>(species < kFishSpeciesCount ? species : 0)) {
    case FishSpecies::Fish:
        return plainFish(parts, B, F);
    case FishSpecies::FryDepotFish:
        return fryDepotFish(parts);
    case FishSpecies::CoffeeFish:
        return coffeeFish(parts, F);
    case FishSpecies::Clownfish:
        return clownfish(parts, B);
    case FishSpecies::Pufferfish:
        return pufferfish(parts, B, F);
    case FishSpecies::Jellyfish:
        return jellyfish(parts, B, F);
    case FishSpecies::GooglyFish:
        return googlyFish(parts, B);
    case FishSpecies::BreadFish:
        return breadFish(parts, B, F);
    case FishSpecies::SockFish:
        return sockFish(parts, B, F);
    case FishSpecies::Blobfish:
        return blobfish(parts, B, F);
    case FishSpecies::FishWithLegs:
        return fishWithLegs(parts, B, F);
    case FishSpecies::GoldfishInABag:
        return goldfishInABag(parts, B);
    case FishSpecies::BananaFish:
        return bananaFish(parts, B, F);
    case FishSpecies::CardboardFish:
        return cardboardFish(parts, B, F);
    case FishSpecies::TinySharky:
        return tinySharky(parts, B, F);
    case FishSpecies::Seahorse:
        return seahorse(parts, B, F);
    case FishSpecies::Squid:
        return squid(parts, B, F);
    case FishSpecies::SeaTurtle:
        return seaTurtle(parts, B, F);
    }
}

} // namespace

// The third argument is read as the species. Any fish gets true, whatever its species value; for
// other types the list is left untouched.
bool fishModel(std::vector<Part>& parts, EntityType type, uint8_t species)
{
    if (type != EntityType::Fish)
        return false;
    speciesModel(parts, species);
    return true;
}

} // namespace tevak2::mobshape
