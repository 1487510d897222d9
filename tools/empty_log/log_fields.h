#pragma once

// The log's layout lives beside its record; this name stays for the engine's own tests and
// benchmark until they include it from there.
#include "log/core/log_layout.h"
