#pragma once

// Reaches up into the world: the check must name this include.
#include "world/World.h"
