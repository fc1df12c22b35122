#include "client/Client.h"

#include "client/facts/Facts.h"
#include "world/World.h"
