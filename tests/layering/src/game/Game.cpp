#include "world/gen/Valley.h"
#include "world/World.h"
