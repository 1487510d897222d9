#pragma once

#include "base/reporter.h"
#include "zeba_engine.h"

#include <cstdint>
#include <string>

// The one database of the run: opened first thing at start-up, closed by the main window's
// close query once every table is closed.
struct DbSession {
    hDBIDb database = nullptr; // null until open_database succeeds
};

DbSession& TheDbSession();

// Starts the engine, opens the standard database into the session, turns the engine's trace
// on and takes the engine's date order from the user's short date pattern. Every failure is
// reported to the user on the way; returns the result of opening the database.
DBIResult open_database(DbSession& session, Reporter& reporter);

// Closes the database and ends the engine (reporting a failure to end it), then turns the
// trace off; returns the result of ending the engine.
DBIResult close_database(DbSession& session, Reporter& reporter);

// The engine's date order for a short date pattern: month-day-year for one starting with
// "M", day-month-year for "D", year-month-day for "Y" (either case); otherwise `current`.
uint8_t DateOrderFromPattern(const std::string& pattern, uint8_t current);
