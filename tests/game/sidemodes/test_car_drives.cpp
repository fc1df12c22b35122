// Every car model driven through the same script over a bumpy course with a wall, its path and
// gauges written out; the tunings, showroom slots and cameras listed one past each end.

#include "game/sidemodes/Cars.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

// Rolling ground along x with a wall of blocks across x 40..41 from z -30 to 30.
CarWorldProbe courseProbe()
{
    CarWorldProbe p;
    // The rolling part stays between 62 and 67, since the sine and cosine sum lies within 2.3 of
    // zero before floor. The wall's top at 70 is thus at least 3 blocks above the ground beside
    // it.
    p.groundHeight = [](float x, float z, int) {
        if (x >= 40.0f && x < 42.0f && z > -30.0f && z < 30.0f)
            return 70.0f;
        return 65.0f + std::floor(1.5f * std::sin(0.15f * x) + 0.8f * std::cos(0.2f * z));
    };
    // Solid cells are sampled at the cell's centre, hence the 0.5, and must describe the same
    // course as groundHeight. Where the ground is 65 the highest solid cell is 64, and the wall's
    // cells up to 69 match its top at 70.
    p.solidAt = [](int x, int y, int z) {
        if (x >= 40 && x <= 41 && z > -30 && z < 30)
            return y <= 69;
        return static_cast<float>(y) < 65.0f + std::floor(1.5f * std::sin(0.15f * (x + 0.5f)) +
                                                          0.8f * std::cos(0.2f * (z + 0.5f)));
    };
    return p;
}

struct Leg {
    int frames;
    float steer;
    // Letters may be combined, so "tb" holds throttle and brake together; an empty string lets the
    // car roll with nothing pressed.
    const char* keys; // t throttle, b brake, h handbrake, n nitro
};

// Driving, drifting and braking, then a launch held and let go, one held and given up and one
// too short.
const Leg kScript[] = {
    {60, 0.0f, "t"},   {40, 0.0f, "tn"},  {30, 0.6f, "t"},   {20, -1.0f, "th"}, {20, 0.0f, "t"},
    {30, 1.0f, "th"},  {30, 0.0f, "tn"},  {40, 0.0f, "b"},   {60, 0.0f, "b"},   {30, -0.5f, "b"},
    {20, 0.0f, ""},    {90, 0.0f, "t"},   {60, 0.3f, "tn"},  {30, 0.0f, "h"},   {60, 0.0f, ""},
    {50, 0.0f, "tb"},  {40, 0.0f, "t"},   {40, 0.0f, "b"},   {60, 0.0f, ""},    {50, 0.0f, "tb"},
    {60, 0.0f, ""},    {20, 0.0f, "tb"},  {30, 0.0f, "t"},
};

std::string drive(int model, float yaw)
{
    const CarWorldProbe probe = courseProbe();
    Car car;
    car.model = static_cast<uint8_t>(model);
    // The start height matches the ground there: 1.5 sin(0.075) + 0.8 cos(0.1) is about 0.91,
    // which floors to 0 and leaves 65.
    car.pos = {0.5f, 65.0f, 0.5f};
    car.yaw = yaw;
    car.nitro = 60.0f;
    std::string text;
    char buf[256];
    // Counted across the whole script and not per leg, so the frame numbers in the record keep
    // rising.
    int frame = 0;
    for (const Leg& leg : kScript) {
        // A fresh input for each leg releases whatever the leg before held. The car is kept, so
        // speed, nitro and charges carry over.
        CarInput in;
        in.steer = leg.steer;
        for (const char* k = leg.keys; *k; ++k) {
            in.throttle |= *k == 't';
            in.brake |= *k == 'b';
            in.handbrake |= *k == 'h';
            in.nitro |= *k == 'n';
        }
        for (int i = 0; i < leg.frames; ++i, ++frame) {
            const CarStep s = stepCar(car, in, probe, 1.0f / 60.0f);
            // The car is stepped on every frame, and this just thins out the text: each tenth
            // frame is written, plus any frame on which the car was blocked. The continue still
            // advances both i and frame.
            if (frame % 10 != 0 && !s.blocked)
                continue;
            std::snprintf(buf, sizeof buf,
                          "m%d f %3d pos %.3f %.3f %.3f yaw %.2f v %.3f steer %.2f p %.2f r %.2f nitro %.2f rpm %.3f "
                          "%s%s drift %.3f/%.3f launch %.3f | yawrate %.2f skid %.3f\n",
                          model, frame, static_cast<double>(car.pos.x), static_cast<double>(car.pos.y),
                          static_cast<double>(car.pos.z), static_cast<double>(car.yaw),
                          static_cast<double>(car.speed), static_cast<double>(car.steer),
                          static_cast<double>(car.pitch), static_cast<double>(car.roll),
                          static_cast<double>(car.nitro), static_cast<double>(car.rpm), car.boosting ? "B" : "-",
                          s.blocked ? "X" : "-", static_cast<double>(car.driftCharge),
                          static_cast<double>(car.driftBoost), static_cast<double>(car.launchCharge),
                          static_cast<double>(s.yawRateDeg), static_cast<double>(s.skid));
            text += buf;
        }
    }
    return text;
}

TEST(CarDrives, EveryModelDrivesTheCourseAsRecorded)
{
    std::string text;
    // Yaw 0 starts toward the wall along x, 180 away from it and 90 along z. The text is joined in
    // this order, so reordering either loop changes the record even if the driving does not.
    for (int model = 0; model < kCarModelCount; ++model)
        for (const float yaw : {0.0f, 180.0f, 90.0f})
            text += drive(model, yaw);
    testsupport::expectMatchesRecord("car_drives", text);
}

// The expected vectors are written to three decimals, so the tolerance of 0.002 covers their
// rounding.
void expectNearVec(const glm::vec3& got, const glm::vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 2e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 2e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 2e-3f) << what;
}

TEST(CarDrives, TablesAnswerAtBothEndsAndPastThem)
{
    // The three tuning rows; a model outside 0..2 reads row 0.
    struct Tuning {
        int model;
        const char* name;
        float row[14];
    };
    // Written once because model 0 and the models on either side of the table share it. Their rows
    // are left as {}, which zero-fills them.
    const float dolphin[14] = {22, 8, 34, 11.5f, 21, 34, 22, 2.2f, 2.0f, 42, 16, 4.1f, 26, 16};
    const Tuning tunings[] = {
        {-1, "EVCO DOLPHIN", {}}, {0, "EVCO DOLPHIN", {}},
        {1, "EVCO SEAL", {25, 8.5f, 39, 11, 20, 33, 25, 2.5f, 2.2f, 39, 14, 4.35f, 26, 15}},
        {2, "EVCO SEAL U", {30, 9, 46, 13, 23, 36, 30, 2.6f, 2.3f, 36, 11, 4.4f, 24, 13}},
        {3, "EVCO DOLPHIN", {}},
    };
    for (const Tuning& c : tunings) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        // A first field of 0 marks a row left empty. It is the top forward speed, which is not 0
        // in any filled row, so the two cannot be confused.
        const float* want = c.row[0] == 0.0f ? dolphin : c.row;
        const CarTuning& t = carTuning(c.model);
        // The order here has to follow the columns of the rows above, since a mismatch is reported
        // by index alone: field 7 is the wheelbase.
        const float got[14] = {t.topForward,    t.topReverse,   t.boostTop,    t.accel,        t.brakeDecel,
                               t.handbrakeDrag, t.boostAccel,   t.wheelbase,   t.probeReach,   t.maxSteerLow,
                               t.maxSteerHigh,  t.renderLength, t.nitroDrain,  t.nitroRefill};
        for (int k = 0; k < 14; ++k)
            EXPECT_FLOAT_EQ(got[k], want[k]) << "field " << k;
        EXPECT_STREQ(carModelName(c.model), c.name);
    }

    // Showroom slots; an index outside 0..4 reads slot 0.
    struct Slot {
        int slot;
        float dx, dz, yaw;
        int model;
    };
    const Slot slots[] = {
        {-1, -6.5f, -5, 90, 0}, {0, -6.5f, -5, 90, 0}, {1, 0, -5, 90, 1},  {2, 6.5f, -5, 90, 2},
        {3, -4.5f, 4, -90, 2},  {4, 4.5f, 4, -90, 0},  {5, -6.5f, -5, 90, 0},
    };
    for (const Slot& c : slots) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        EXPECT_FLOAT_EQ(dealershipCarOffset(c.slot).x, c.dx);
        // The offset has two components, and its y holds the distance along z.
        EXPECT_FLOAT_EQ(dealershipCarOffset(c.slot).y, c.dz);
        EXPECT_FLOAT_EQ(dealershipCarYaw(c.slot), c.yaw);
        EXPECT_EQ(dealershipCarModel(c.slot), c.model);
    }

    // A car at (10, 65, -4) heading 30 degrees at 12 blocks/s (s = 12/22), the mouse looking along
    // (0.6, -0.2, 0.77); eyes and targets worked by hand from each camera's rule.
    Car car;
    car.pos = {10.0f, 65.0f, -4.0f};
    car.yaw = 30.0f;
    car.speed = 12.0f;
    car.pitch = 4.0f;
    car.roll = -3.0f;
    // The seat is 0.85 ahead of the car and 1.28 up: at 30 degrees that adds 0.85 x 0.866 = 0.736
    // to x and 0.85 x 0.5 = 0.425 to z.
    expectNearVec(carSeatPosition(car), {10.736f, 66.28f, -3.575f}, "seat");
    // The boom is not measured alike for all cameras. In third person it is the straight distance
    // from eye to target: offsets 5.055, 4.204 and 6.487 give 9.236. In second person and
    // cinematic it is the level distance from the car to the eye: 6.062 and 3.5 give 7.
    struct View {
        int camera;
        const char* name;
        int next;
        double time;
        glm::vec3 eye, target;
        float fov, boom;
    };
    // The field of view widens with s: third person gives 1 + 0.13 x 12/22 = 1.0709, while
    // cinematic stays at 0.86. Cinematic is listed at two times because its eye circles the car,
    // turning about 30 degrees in 1.25 seconds. Value 4, one past the last camera, is named and
    // placed as third person, yet its next camera is 1.
    const View views[] = {
        {0, "FIRST PERSON", 1, 0.0, {10.736f, 66.28f, -3.575f}, {11.338f, 66.079f, -2.802f}, 1.0545f, 0.0f},
        {1, "THIRD PERSON", 2, 0.0, {4.945f, 70.504f, -10.487f}, {10.0f, 66.3f, -4.0f}, 1.0709f, 9.2364f},
        {2, "SECOND PERSON", 3, 0.0, {16.062f, 67.1f, -0.5f}, {10.0f, 66.15f, -4.0f}, 1.0273f, 7.0f},
        {3, "CINEMATIC", 0, 0.0, {19.864f, 68.937f, -4.0f}, {10.945f, 66.0f, -3.455f}, 0.86f, 9.8636f},
        {3, "CINEMATIC", 0, 1.25, {19.075f, 69.095f, 1.256f}, {10.945f, 66.0f, -3.455f}, 0.86f, 10.4875f},
        {4, "THIRD PERSON", 1, 1.25, {4.945f, 70.504f, -10.487f}, {10.0f, 66.3f, -4.0f}, 1.0709f, 9.2364f},
    };
    for (const View& c : views) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera << " at " << c.time);
        const auto cam = static_cast<CarCamera>(c.camera);
        EXPECT_STREQ(carCameraName(cam), c.name);
        EXPECT_EQ(static_cast<int>(nextCarCamera(cam)), c.next);
        // The look direction is not quite unit length, about 0.996, and is normalised before use:
        // the first person target lies 0.602 from the eye along x and not 0.6.
        const CarView v = carView(car, cam, glm::vec3(0.6f, -0.2f, 0.77f), c.time);
        expectNearVec(v.eye, c.eye, "eye");
        expectNearVec(v.target, c.target, "target");
        EXPECT_NEAR(v.fovMul, c.fov, 1e-3f);
        EXPECT_NEAR(v.boom, c.boom, 1e-3f);
    }
}

} // namespace
} // namespace tevak2
