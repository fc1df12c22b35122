#include "world/World.h"

#include "world/gen/Valley.h"
