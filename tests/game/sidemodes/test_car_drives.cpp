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
    p.groundHeight = [](float x, float z, int) {
        if (x >= 40.0f && x < 42.0f && z > -30.0f && z < 30.0f)
            return 70.0f;
        return 65.0f + std::floor(1.5f * std::sin(0.15f * x) + 0.8f * std::cos(0.2f * z));
    };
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
    car.pos = {0.5f, 65.0f, 0.5f};
    car.yaw = yaw;
    car.nitro = 60.0f;
    std::string text;
    char buf[256];
    int frame = 0;
    for (const Leg& leg : kScript) {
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
    for (int model = 0; model < kCarModelCount; ++model)
        for (const float yaw : {0.0f, 180.0f, 90.0f})
            text += drive(model, yaw);
    testsupport::expectMatchesRecord("car_drives", text);
}

TEST(CarDrives, TablesAnswerAtBothEndsAndPastThem)
{
    std::string text;
    char buf[320];
    for (int model = -1; model <= kCarModelCount; ++model) {
        const CarTuning& t = carTuning(model);
        std::snprintf(buf, sizeof buf,
                      "model %d %s top %.2f/%.2f boost %.2f accel %.2f brake %.2f hand %.2f boostAccel %.2f base %.2f "
                      "reach %.2f steer %.2f/%.2f length %.2f drain %.2f refill %.2f\n",
                      model, carModelName(model), static_cast<double>(t.topForward),
                      static_cast<double>(t.topReverse), static_cast<double>(t.boostTop),
                      static_cast<double>(t.accel), static_cast<double>(t.brakeDecel),
                      static_cast<double>(t.handbrakeDrag), static_cast<double>(t.boostAccel),
                      static_cast<double>(t.wheelbase), static_cast<double>(t.probeReach),
                      static_cast<double>(t.maxSteerLow), static_cast<double>(t.maxSteerHigh),
                      static_cast<double>(t.renderLength), static_cast<double>(t.nitroDrain),
                      static_cast<double>(t.nitroRefill));
        text += buf;
    }
    for (int slot = -1; slot <= 5; ++slot) {
        const glm::vec2 o = dealershipCarOffset(slot);
        std::snprintf(buf, sizeof buf, "slot %d offset %.2f %.2f yaw %.2f model %d\n", slot,
                      static_cast<double>(o.x), static_cast<double>(o.y),
                      static_cast<double>(dealershipCarYaw(slot)), dealershipCarModel(slot));
        text += buf;
    }
    Car car;
    car.pos = {10.0f, 65.0f, -4.0f};
    car.yaw = 30.0f;
    car.speed = 12.0f;
    car.pitch = 4.0f;
    car.roll = -3.0f;
    for (int c = 0; c <= 4; ++c) {
        const auto cam = static_cast<CarCamera>(c);
        for (const double time : {0.0, 1.25}) {
            const CarView v = carView(car, cam, glm::vec3(0.6f, -0.2f, 0.77f), time);
            std::snprintf(buf, sizeof buf, "camera %d %s next %d t %.2f eye %.3f %.3f %.3f at %.3f %.3f %.3f fov %.3f boom %.3f\n",
                          c, carCameraName(cam), static_cast<int>(nextCarCamera(cam)), time,
                          static_cast<double>(v.eye.x), static_cast<double>(v.eye.y), static_cast<double>(v.eye.z),
                          static_cast<double>(v.target.x), static_cast<double>(v.target.y),
                          static_cast<double>(v.target.z), static_cast<double>(v.fovMul),
                          static_cast<double>(v.boom));
            text += buf;
        }
    }
    const glm::vec3 seat = carSeatPosition(car);
    std::snprintf(buf, sizeof buf, "seat %.3f %.3f %.3f\n", static_cast<double>(seat.x), static_cast<double>(seat.y),
                  static_cast<double>(seat.z));
    text += buf;
    testsupport::expectMatchesRecord("car_tables", text);
}

} // namespace
} // namespace tevak2
