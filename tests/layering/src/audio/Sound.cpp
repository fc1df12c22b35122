// Below the world in rank order but not linking it: the check must name this include.
#include "world/World.h"
