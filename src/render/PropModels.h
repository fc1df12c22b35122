#pragma once

// The prop models drawn from binary glTF files, relative to the asset folder, in
// the order of the game's model renderers: the bus, three cars, the pump shotgun
// and the phone.

namespace tevak2 {

inline constexpr int kPropModelCount = 6;
inline constexpr const char* kPropModelFiles[kPropModelCount] = {
    "models/DovUrezivi Bus.glb", "models/car.glb",          "models/car_2.glb",
    "models/red_car.glb",        "models/pump_shotgun.glb", "models/phone.glb",
};

enum PropModel : int { PropBus = 0, PropCar = 1, PropCar2 = 2, PropRedCar = 3, PropShotgun = 4, PropPhone = 5 };

} // namespace tevak2
