// The car radio's no-op bodies until the side modes land.

#include "game/sidemodes/CarRadio.h"

namespace tevak2 {

RadioStationBank buildRadioBank(const std::vector<std::string>& musicFiles)
{
    return {};
}

int radioAdvance(const RadioStationBank& bank, int station, int dir)
{
    return 0;
}

std::string radioStationName(const RadioStationBank& bank, int station)
{
    return "RADIO OFF";
}

bool radioStationIsChiptune(const RadioStationBank& bank, int station)
{
    return false;
}

} // namespace tevak2
