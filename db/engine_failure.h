#pragma once

#include "zeba_engine.h"

#include <string>

// The engine's account of a failed operation, for a message of the caller's own: what was
// being done, the engine's message and the table it names, and the result's code.
std::string EngineFailure(const std::string& doing, DBIResult result);
