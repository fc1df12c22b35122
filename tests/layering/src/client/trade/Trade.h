#pragma once

#include "client/facts/Facts.h"
