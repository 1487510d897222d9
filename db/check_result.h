#pragma once

#include "base/reporter.h"
#include "zeba_engine.h"

#include <string>

// The one check of engine results. A non-zero result is told through the reporter as a stop
// titled "CheckResult Unhandled Error", with the operation's name, the result's category and
// code in hexadecimal and the engine's message (and, when the engine's last error is this
// result, its context strings). The result is returned unchanged, so callers can test it or
// ignore it.
DBIResult CheckResult(DBIResult result, const char* name, Reporter& reporter);

// The report's text for a result, as CheckResult shows it; empty for 0. Asks the engine for
// its last error's information and, when that describes another result, for the message of
// this one.
std::string CheckResultText(DBIResult result, const char* name);
