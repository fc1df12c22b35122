#include "session/play/VehicleDriving.h"

#include "audio/SoundId.h"
#include "session/play/PlayInput.h"
#include "session/KeyBindings.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "session/netplay/VehicleSnapshot.h"
#include "audio/ProceduralScore.h"
#include "net/Client.h"
#include "util/KeyCodes.h"
#include "dimension/Dimension.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr uint32_t kBusId = 1;
constexpr uint8_t kLeave = 1;

bool shiftHeld(const Input& in)
{
    return in.keyDown(kKeyLeftShift) || in.keyDown(kKeyRightShift);
}

uint8_t inputFlags(const CarInput& in)
{
    return static_cast<uint8_t>((in.brake ? 1 : 0) | (in.boost ? 2 : 0) | (in.hop ? 4 : 0));
}

float axis(float stick, bool plus, bool minus)
{
    return std::clamp(stick + (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f), -1.0f, 1.0f);
}

// The ground under a column, from y down; the column's floor when none.
float groundBelow(const World& world, const glm::vec3& at)
{
    const int x = static_cast<int>(std::floor(at.x)), z = static_cast<int>(std::floor(at.z));
    for (int y = std::min(static_cast<int>(std::floor(at.y)), 255); y > 0; --y)
        if (world.isSolid(x, y - 1, z))
            return static_cast<float>(y);
    return 0.0f;
}

// C cycles the car camera; R tunes the radio (Shift back).
void carKeys(Session& s)
{
    PlayState& ps = s.play;
    if (s.input.keyPressed(kKeyC)) {
        ps.carCamera = nextCarCamera(ps.carCamera);
        s.chat.addLine(std::string("[CAM] ") + carCameraName(ps.carCamera));
        s.audio.play(SoundId::Pickup, 0.35f);
    }
    if (!s.input.keyPressed(kKeyR))
        return;
    s.worldState.radioStation = radioAdvance(s.worldState.radio, s.worldState.radioStation, shiftHeld(s.input) ? -1 : 1);
    if (s.worldState.radioStation == 0) {
        s.music.stop();
    } else if (radioStationIsChiptune(s.worldState.radio, s.worldState.radioStation)) {
        ProceduralScore::Context c;
        c.seed = s.seed ^ 0xBADAu;
        s.music.playProcedural(c);
    } else if (static_cast<size_t>(s.worldState.radioStation) <= s.worldState.radio.stations.size()) {
        s.music.playFile(s.worldState.radio.stations[static_cast<size_t>(s.worldState.radioStation) - 1]);
    }
    s.chat.addLine("[RADIO] " + radioStationName(s.worldState.radio, s.worldState.radioStation));
    s.audio.play(SoundId::Pickup, 0.3f);
}

void engine(Session& s, float factor, bool boosting)
{
    s.audio.setEngine(true, 0.55f + 1.55f * factor, 0.26f + 0.34f * factor + (boosting ? 0.14f : 0.0f));
    s.play.enginePlaying = true;
}

void driveCar(Session& s, Dimension& d)
{
    PlayState& ps = s.play;
    Car& car = s.cars[static_cast<size_t>(s.vehicleSeat.drivenCar)];
    const CarInput in = drivingInput(s.input, s.settings, false);
    if (s.frame.client)
        s.frame.client->setVehicleInput(car.id, in.steer, throttleSign(in.throttle), inputFlags(in));
    const float skid = stepCar(car, in, CarWorldProbe{&d.world}, s.frame.stepLength);
    carKeys(s);
    const glm::vec3 back(-std::cos(glm::radians(car.yaw)), 0.4f, -std::sin(glm::radians(car.yaw)));
    if (in.boost)
        s.particles.spawnBurst(car.pos + back * 2.2f, glm::vec3(0.35f, 0.35f, 0.38f), 3, 1.2f);
    if (skid > 0.45f) {
        s.particles.spawnBurst(car.pos, glm::vec3(0.2f, 0.2f, 0.2f), 2, 0.8f);
        if (s.frame.now - ps.lastSkidSound >= 0.55) {
            s.audio.play(SoundId::TireSkid, 0.45f * skid);
            ps.lastSkidSound = s.frame.now;
        }
    }
    engine(s, carSpeedFactor(car), in.boost);
    s.player.pos = car.pos + glm::vec3(0.0f, 0.9f, 0.0f);
    s.player.vel = glm::vec3(0.0f);
    s.player.syncCamera();
}

void driveBus(Session& s, Dimension& d)
{
    BusDriveState& bus = s.bus;
    const CarInput in = drivingInput(s.input, s.settings, true);
    if (s.frame.client)
        s.frame.client->setVehicleInput(kBusId, in.steer, throttleSign(in.throttle), inputFlags(in));
    busSpeedStep(bus, in, !bus.flying, s.frame.stepLength);
    stepBus(bus, in, CarWorldProbe{&d.world}, s.frame.stepLength);
    carKeys(s);
    engine(s, std::clamp(std::fabs(bus.speed) / 16.0f, 0.0f, 1.0f), in.boost && bus.fuel > 0.0f);
    s.player.pos = s.bus.pos + glm::vec3(0.0f, 0.9f, 0.0f);
    s.player.vel = glm::vec3(0.0f);
    s.player.syncCamera();
}

void stepOut(Session& s)
{
    leaveVehicle(s);
    s.vehicleSeat.drivenCar = -1;
    s.bus.driving = false;
    s.player.inVehicle = false;
}

} // namespace

CarInput drivingInput(const Input& input, const Settings& settings, bool bus)
{
    CarInput in;
    const glm::vec2 stick = input.leftStick;
    in.steer = axis(stick.x, bindDown(input, settings, Bind::MoveRight), bindDown(input, settings, Bind::MoveLeft));
    in.throttle =
        axis(stick.y, bindDown(input, settings, Bind::MoveForward), bindDown(input, settings, Bind::MoveBack));
    in.brake = bindDown(input, settings, Bind::Sneak) || (!bus && bindDown(input, settings, Bind::Jump));
    in.boost = bindDown(input, settings, Bind::Sprint);
    in.hop = bus && bindDown(input, settings, Bind::Jump);
    return in;
}

int8_t throttleSign(float throttle)
{
    return throttle > 0.08f ? 1 : (throttle < -0.08f ? -1 : 0);
}

// Boost and hop need meter; the meter drains 20 a second boosting and 24
// hopping, and refills 40 a second on the ground while neither drains. Forward
// pulls hard at low speed and less toward 16 blocks a second; reverse brakes a
// moving bus (13) and backs a standing one (3); boost adds 17. Drag grows with
// the square of the speed, more when braking (on the ground) or coasting.
void busSpeedStep(BusDriveState& bus, const CarInput& in, bool onGround, float dt)
{
    if (!(dt > 0.0f))
        return;
    const bool boosting = in.boost && bus.fuel > 0.0f;
    const bool hopping = in.hop && bus.fuel > 0.0f;
    const bool braking = in.brake && onGround;
    const float drain = (boosting ? 20.0f : 0.0f) + (hopping ? 24.0f : 0.0f);
    if (drain > 0.0f)
        bus.fuel = std::max(bus.fuel - drain * dt, 0.0f);
    else if (onGround)
        bus.fuel = std::min(bus.fuel + 40.0f * dt, 100.0f);
    const int8_t dir = throttleSign(in.throttle);
    float& v = bus.speed;
    float a = 0.0f;
    if (dir > 0 && !braking)
        a += 6.0f * std::clamp((16.0f - v) / 6.4f, 0.18f, 1.0f);
    if (dir < 0 && !braking)
        a -= v > 0.4f ? 13.0f : 3.0f;
    if (boosting)
        a += 17.0f;
    v += a * dt;
    float drag = 1.0f + 0.006f * v * v;
    if (braking)
        drag += 24.0f;
    else if (dir == 0 && !boosting)
        drag += bus.flying ? 0.5f : 0.9f;
    const float fall = drag * dt;
    v = v > 0.0f ? std::max(v - fall, 0.0f) : std::min(v + fall, 0.0f);
}

bool stepOutOfVehicle(Session& s)
{
    if (s.vehicleSeat.drivenCar >= 0) {
        if (s.frame.client && static_cast<size_t>(s.vehicleSeat.drivenCar) < s.cars.size()) {
            const Car& car = s.cars[static_cast<size_t>(s.vehicleSeat.drivenCar)];
            s.frame.client->requestVehicle(kLeave, car.id, car.pos, car.yaw, 0);
        }
        stepOut(s);
        return true;
    }
    if (!s.bus.driving)
        return false;
    if (s.frame.client)
        s.frame.client->requestVehicle(kLeave, kBusId, s.bus.pos, s.bus.yaw, 0);
    if (s.bus.flying) {
        if (const Dimension* d = activeDimension(s)) {
            const float ground = groundBelow(d->world, s.bus.pos);
            s.bus.pos.y = ground;
            s.player.pos = glm::vec3(s.bus.pos.x, ground + 1.5f, s.bus.pos.z);
            s.player.syncCamera();
        }
        s.bus.flying = false;
        s.bus.vy = 0.0f;
    }
    stepOut(s);
    return true;
}

bool drivingStep(Session& s)
{
    Dimension* d = activeDimension(s);
    const bool overworld = d != nullptr && d->id == DimId::Overworld;
    if (s.vehicleSeat.drivenCar >= 0) {
        if (!overworld || static_cast<size_t>(s.vehicleSeat.drivenCar) >= s.cars.size()) {
            stepOut(s);
            return true;
        }
        driveCar(s, *d);
        return true;
    }
    if (!s.bus.driving)
        return false;
    if (!overworld) {
        stepOut(s);
        return true;
    }
    driveBus(s, *d);
    return true;
}

} // namespace tevak2
