#include "util/Log.h"

#include <GLFW/glfw3.h>
