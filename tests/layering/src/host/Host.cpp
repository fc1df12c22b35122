#include "world/World.h"

#include <vector>
