#include "world/World.h"

#include "game/Valley.h"
