#include "client/trade/Trade.h"

// A room beside its own on the same floor: the check must name this include.
#include "client/fight/Fight.h"
