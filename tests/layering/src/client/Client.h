#pragma once

#include "client/fight/Fight.h"
#include "client/trade/Trade.h"
