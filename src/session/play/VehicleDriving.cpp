/*
 * Turns keys and stick into car or bus motion for the local player, and handles getting in and
 * out. drivingStep runs once per pass: it looks at the seat's drivenCar, then at bus.driving, and
 * hands over to driveCar or driveBus. Those send the controls to the host in a joined game, step
 * the vehicle locally, and then move the player, camera and engine sound along with it. The
 * entering functions pass walkingInOverworld first; alone or hosting they seat the player at once,
 * while a joined game only sends a request.
 */
#include "session/play/VehicleDriving.h"

#include "world/SoundId.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "game/sidemodes/BusDrive.h"
#include "net/Client.h"
#include "session/state/KeyBindings.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "input/Input.h"
#include "render/ParticleSystem.h"
#include "server/VehicleStates.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "net/SessionRecords.h"
#include "session/play/PlayInput.h"
#include "session/world/Streaming.h"
#include "util/KeyCodes.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr auto kLeaveAction = static_cast<net::VehicleAction>(1);
// A car is reached from 3.6 blocks; the host takes a guest's request from 4.5,
// so one that has moved a little since asking is still seated.
constexpr float kCarReachSq = 3.6f * 3.6f;
constexpr float kBusReachSq = 4.5f * 4.5f;

// Keys and stick are summed before the clamp: a stick at 0.5 with the plus key held gives 1.5, cut
// to 1. Both keys together cancel and leave the stick's value.
float stickAxis(float stick, bool plus, bool minus)
{
    return std::clamp(stick + (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f), -1.0f, 1.0f);
}

glm::vec3 headingOf(float yawDeg)
{
    // Yaw 0 points along +X and yaw 90 along +Z. The vector has no height, so offsets built from
    // it stay level.
    const float r = glm::radians(yawDeg);
    return {std::cos(r), 0.0f, std::sin(r)};
}

// The ground under a column, from y down; the column's floor when none.
float groundBelow(const World& world, const glm::vec3& at)
{
    // Floor, not a bare cast, keeps negative positions in their own column: -0.5 belongs to column
    // -1, while a cast would give 0.
    const int x = static_cast<int>(std::floor(at.x)), z = static_cast<int>(std::floor(at.z));
    // Each y tests the cell beneath it, so the result is the top face of the first solid block:
    // solid at 63 returns 64. The start is capped at 255 for a bus flying higher than that.
    for (int y = std::min(static_cast<int>(std::floor(at.y)), 255); y > 0; --y)
        if (world.isSolid(x, y - 1, z))
            return static_cast<float>(y);
    return 0.0f;
}

// C cycles the car camera; R tunes the radio on, Shift-R back.
void carKeys(PlayRefs& s)
{
    PlayState& ps = s.play;
    if (s.input.keyPressed(kKeyC)) {
        ps.carCamera = nextCarCamera(ps.carCamera);
        s.chat.addLine(std::string("[CAM] ") + carCameraName(ps.carCamera));
        s.audio.play(SoundId::Pickup, 0.35f);
    }
    if (!s.input.keyPressed(kKeyR))
        return;
    const RadioBank& bank = s.world.worldState.radio;
    int& station = s.world.worldState.radioStation;
    const bool back = s.input.keyDown(kKeyLeftShift) || s.input.keyDown(kKeyRightShift);
    // Station 0 is radio off, and file stations count from 1, so station 1 plays paths[0]. The
    // zero case must be handled before the path lookup, or the index would wrap below zero.
    station = radioAdvance(bank, station, back ? -1 : 1);
    if (station == 0) {
        s.music.stop();
    } else if (radioStationIsChiptune(bank, station)) {
        s.audio.playGeneratedMusic(static_cast<uint32_t>(s.world.seed) ^ 0xBADAu);
    } else {
        s.music.playFile(bank.paths[static_cast<size_t>(station) - 1]);
    }
    s.chat.addLine("[RADIO] " + radioStationName(bank, station));
    s.audio.play(SoundId::Pickup, 0.3f);
}

void carEffects(PlayRefs& s, const Car& car, const CarStep& step)
{
    // The model's probe reach serves as the distance back from the centre, so the bursts sit
    // further behind a longer-reaching car.
    const float reach = carTuning(car.model).probeReach;
    const glm::vec3 fwd = headingOf(car.yaw);
    if (car.boosting)
        s.particles.spawnBurst(car.pos - fwd * reach + glm::vec3(0.0f, 0.25f, 0.0f), glm::vec3(1.0f, 0.55f, 0.15f),
                               3, 3.0f);
    if (step.skid > 0.45f) {
        s.particles.spawnBurst(car.pos - fwd * (0.8f * reach), glm::vec3(0.32f, 0.3f, 0.3f), 2, 1.6f);
        // The smoke repeats on every step above the skid limit, but the sound waits 0.55 of world
        // time since the last one, or it would restart each step. Its volume follows the skid: 0.6
        // plays at 0.27.
        if (s.world.now - s.play.lastSkidSound >= 0.55) {
            s.audio.play3D(SoundId::TireSkid, car.pos, 0.45f * step.skid);
            s.play.lastSkidSound = s.world.now;
        }
    }
}

void engine(PlayRefs& s, float rpm, bool boosting)
{
    // An rpm from 0 to 1 moves the second argument from 0.55 to 2.10 and the third from 0.26 to
    // 0.60, with 0.14 more while boosting.
    s.audio.setEngine(true, 0.55f + 1.55f * rpm, 0.26f + 0.34f * rpm + (boosting ? 0.14f : 0.0f));
    s.play.enginePlaying = true;
}

void driveCar(PlayRefs& s, Dimension& d)
{
    // The index is used unchecked here; drivingStep has already compared it with the list size.
    Car& car = s.world.cars[static_cast<size_t>(s.vehicleSeat.drivenCar)];
    const CarInput in = drivingInput(s.input, s.settings);
    // A joined game sends its controls and still steps the car itself below with the same input,
    // so the car answers without waiting for the host.
    if (s.frame.client) {
        const CarControl sent = carControlOf(in);
        s.frame.client->setVehicleInput(car.id, in.steer, sent.axis, sent.flags);
    }
    const CarStep step = stepCar(car, in, vehicleWorldProbe(d, false), s.world.stepLength);
    carKeys(s);
    carEffects(s, car, step);
    engine(s, car.rpm, car.boosting);
    // This comes after the step so the player sits at the car's new position. The velocity is
    // cleared because the car alone moves the player, and the camera is synced last to pick up the
    // final position.
    s.world.player.pos = car.pos + glm::vec3(0.0f, 0.9f, 0.0f);
    s.world.player.vel = glm::vec3(0.0f);
    s.world.player.syncCamera();
}

void driveBus(PlayRefs& s, Dimension& d)
{
    BusDriveState& bus = s.world.bus;
    const BusDriveInput in = busDrivingInput(s.input, s.settings);
    if (s.frame.client) {
        // Bit values are brake 1, boost 2 and lift 4, so braking while lifting sends 5. The
        // throttle goes out as a sign only, while the local step below keeps its fraction.
        const uint8_t flags = static_cast<uint8_t>((in.brake ? 1 : 0) | (in.boost ? 2 : 0) | (in.lift ? 4 : 0));
        s.frame.client->setVehicleInput(kBusVehicleId, in.steer, throttleSign(in.throttle), flags);
    }
    stepBus(bus, in, vehicleWorldProbe(d, true), s.world.stepLength);
    carKeys(s);
    // The bus gives the engine sound its speed over 16 in place of an rpm: 8 gives 0.5, and
    // reversing sounds like going forward.
    engine(s, std::clamp(std::fabs(bus.speed) / 16.0f, 0.0f, 1.0f), bus.boosting);
    s.world.player.pos = s.world.bus.pos + glm::vec3(0.0f, 0.9f, 0.0f);
    s.world.player.vel = glm::vec3(0.0f);
    s.world.player.syncCamera();
}

void stepOutOfBus(PlayRefs& s)
{
    // Shared by the player's own exit and by drivingStep when the overworld is no longer current.
    // Clearing bus.driving is what stops the next pass from driving the bus again.
    s.leaveVehicle();
    s.world.bus.driving = false;
    s.world.player.inVehicle = false;
}

} // namespace

CarInput drivingInput(const Input& input, const Settings& settings)
{
    CarInput in;
    const glm::vec2 stick = input.leftStick;
    in.steer = stickAxis(stick.x, bindDown(input, settings, Bind::MoveRight), bindDown(input, settings, Bind::MoveLeft));
    // Throttle and brake are on or off, with a dead zone of 0.08 for the stick; steering has none
    // and keeps its fraction.
    in.throttle = bindDown(input, settings, Bind::MoveForward) || stick.y > 0.08f;
    in.brake = bindDown(input, settings, Bind::MoveBack) || stick.y < -0.08f;
    in.handbrake = bindDown(input, settings, Bind::Sneak) || bindDown(input, settings, Bind::Jump);
    in.nitro = bindDown(input, settings, Bind::Sprint);
    return in;
}

BusDriveInput busDrivingInput(const Input& input, const Settings& settings)
{
    BusDriveInput in;
    const glm::vec2 stick = input.leftStick;
    in.steer = stickAxis(stick.x, bindDown(input, settings, Bind::MoveRight), bindDown(input, settings, Bind::MoveLeft));
    // Unlike the car, the bus has one signed throttle: moving back means reverse, and braking has
    // its own key.
    in.throttle =
        stickAxis(stick.y, bindDown(input, settings, Bind::MoveForward), bindDown(input, settings, Bind::MoveBack));
    in.brake = bindDown(input, settings, Bind::Sneak);
    in.boost = bindDown(input, settings, Bind::Sprint);
    in.lift = bindDown(input, settings, Bind::Jump);
    return in;
}

int8_t throttleSign(float throttle)
{
    return throttle > 0.08f ? 1 : (throttle < -0.08f ? -1 : 0);
}

int nearestCar(const std::vector<Car>& cars, const glm::vec3& feet, uint8_t self)
{
    int best = -1;
    // The best distance starts at the reach limit, so one comparison checks both reach and
    // nearness. Offsets of 3 and 1 give 10, inside 12.96; 3 and 2 give 13, outside.
    float bestSq = kCarReachSq;
    for (size_t i = 0; i < cars.size(); ++i) {
        if (cars[i].driver != kNoDriver && cars[i].driver != self)
            continue;
        const float dx = cars[i].pos.x - feet.x, dz = cars[i].pos.z - feet.z;
        const float d = dx * dx + dz * dz;
        if (d < bestSq) {
            bestSq = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void enterCar(PlayRefs& s, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= s.world.cars.size())
        return;
    Car& car = s.world.cars[static_cast<size_t>(index)];
    // Saved only when the player comes from no car. Moving straight from one car to another would
    // otherwise store the driving camera as the one to restore.
    if (s.vehicleSeat.drivenCar < 0)
        s.vehicleSeat.carCameraBefore = s.vehicleSeat.vehicleCamera;
    s.vehicleSeat.drivenCar = index;
    s.vehicleSeat.vehicleCamera = true;
    // Driver 0 is the local player when alone or hosting. A joined game leaves the driver field
    // untouched here.
    if (!s.frame.client)
        car.driver = 0;
    // Every entry starts from rest with full nitro and a low idle rpm, whatever state the last
    // driver left.
    car.speed = car.steer = 0.0f;
    car.settled = false;
    car.nitro = 100.0f;
    car.rpm = 0.15f;
    s.world.player.inVehicle = true;
    s.audio.play3D(SoundId::CarStart, car.pos, 0.8f);
    s.chat.addLine(carEnteredLine(car.model));
}

bool walkingInOverworld(const PlayRefs& s)
{
    if (!s.play.usePressed || s.vehicleSeat.drivenCar >= 0 || s.world.bus.driving)
        return false;
    const Dimension* d = currentDimension(s.world);
    return d != nullptr && d->id == DimId::Overworld;
}

bool enterNearbyCar(PlayRefs& s)
{
    if (!walkingInOverworld(s))
        return false;
    // Outside a joined game the own id is 0, matching the driver value enterCar writes.
    const uint8_t self = s.frame.client ? s.frame.client->localId : 0;
    const int car = nearestCar(s.world.cars, s.world.player.pos, self);
    if (car < 0)
        return false;
    const Car& c = s.world.cars[static_cast<size_t>(car)];
    // A guest is not seated here; only the request goes out. Resetting leaving drops the mark of
    // an earlier exit, and the press still counts as used.
    if (s.frame.client) {
        s.frame.client->requestVehicle(net::VehicleAction::Enter, c.id, c.pos, c.yaw);
        s.vehicleSeat.leaving = 0;
    }
    else
        enterCar(s, car);
    return true;
}

bool boardNearbyBus(PlayRefs& s)
{
    if (!walkingInOverworld(s))
        return false;
    const BusDriveState& bus = s.world.bus;
    const float dx = bus.pos.x - s.world.player.pos.x, dz = bus.pos.z - s.world.player.pos.z;
    // Driver 0 is the host's own seat, so any other real driver is a guest. This is tested only
    // where the game runs its own world; a joined game sends its request regardless.
    const bool guestDrives = !s.frame.client && bus.driver != kNoDriver && bus.driver != 0;
    if (!bus.active || dx * dx + dz * dz > kBusReachSq || guestDrives)
        return false;
    if (s.frame.client) {
        s.frame.client->requestVehicle(net::VehicleAction::Enter, kBusVehicleId, bus.pos, bus.yaw);
        s.vehicleSeat.leaving = 0;
    }
    else
        s.boardBus();
    return true;
}

bool stepOutOfVehicle(PlayRefs& s)
{
    if (s.vehicleSeat.drivenCar >= 0) {
        s.leaveCar();
        return true;
    }
    if (!s.world.bus.driving)
        return false;
    if (s.frame.client) {
        s.frame.client->requestVehicle(kLeaveAction, kBusVehicleId, s.world.bus.pos, s.world.bus.yaw);
        s.vehicleSeat.leaving = kBusVehicleId;
    }
    // A flying bus is set down on the ground beneath it and the player placed 1.5 above: ground 64
    // puts the player at 65.5. Flight and vertical speed are cleared so the parked bus does not
    // keep moving up or down.
    if (s.world.bus.flying) {
        if (const Dimension* d = currentDimension(s.world)) {
            const float ground = groundBelow(d->world, s.world.bus.pos);
            s.world.bus.pos.y = ground;
            s.world.player.pos = glm::vec3(s.world.bus.pos.x, ground + 1.5f, s.world.bus.pos.z);
            s.world.player.syncCamera();
        }
        s.world.bus.flying = false;
        s.world.bus.vy = 0.0f;
    }
    stepOutOfBus(s);
    return true;
}

bool drivingStep(PlayRefs& s)
{
    Dimension* d = currentDimension(s.world);
    const bool overworld = d != nullptr && d->id == DimId::Overworld;
    if (s.vehicleSeat.drivenCar >= 0) {
        // The car list can be shorter than the stored index, so the seat is given up before
        // driveCar would index past the end. Passing this test also proves d is not null for the
        // dereference below.
        if (!overworld || static_cast<size_t>(s.vehicleSeat.drivenCar) >= s.world.cars.size()) {
            s.leaveCar();
            return true;
        }
        driveCar(s, *d);
        return true;
    }
    if (!s.world.bus.driving)
        return false;
    if (!overworld) {
        stepOutOfBus(s);
        return true;
    }
    driveBus(s, *d);
    return true;
}

} // namespace tevak2
