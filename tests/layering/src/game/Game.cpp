#include "game/Valley.h"
#include "world/World.h"
