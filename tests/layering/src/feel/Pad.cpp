// Under a headless library: the check must name this include.
#include <epoxy/gl.h>

#include "world/World.h"
