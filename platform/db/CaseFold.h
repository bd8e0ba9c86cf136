#pragma once

// The engine's case rule lives in its own small library, which the hosted
// controls share without linking the engine.
#include "text/CaseFold.h"
