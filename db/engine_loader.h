#pragma once

#include "zeba_engine.h"

#include <QString>
#include <functional>

// The database engine is a shared library loaded at run time, never linked. Code calls the
// engine through the forwarders below (zdb::DbiOpenTable(...)), which have the names and
// parameters of the engine's own operations. The library is looked for on first use, in this
// order: the program's directory, the directory named by WIN.INI [IDAPI] DLLPATH, the system's
// library search path. When it cannot be found (or lacks an operation), every forwarder
// returns DBIERR_NO_ENGINE and the program goes on without it; DbiGetErrorString then names
// the missing library and DbiGetErrorInfo describes no error.
namespace zdb {

inline constexpr char EngineLibraryName[] = "libzebaengine.so";

// One function per engine operation; calling an empty one returns DBIERR_NO_ENGINE and writes
// nothing.
struct EngineFunctions {
#define ZDB_DECLARE_FUNCTION(name, params, args) std::function<DBIResult params> name;
    ZEBA_ENGINE_OPERATIONS(ZDB_DECLARE_FUNCTION)
#undef ZDB_DECLARE_FUNCTION
};

#define ZDB_DECLARE_FORWARDER(name, params, args) DBIResult name params;
ZEBA_ENGINE_OPERATIONS(ZDB_DECLARE_FORWARDER)
#undef ZDB_DECLARE_FORWARDER

// Looks for the library in the program's order unless a library or a table of functions is
// in place already; returns whether the engine is available.
bool LoadEngine();

// Loads the library from this directory only, replacing whatever was in place; on failure the
// engine is absent (tests use an empty directory for that).
bool LoadEngineFrom(const QString& directory);

// Puts a table of functions in place of the library (tests script the engine's answers).
void InstallEngineFunctions(EngineFunctions functions);

// Drops the library or table; the next use looks for the library again.
void UnloadEngine();

bool EngineAvailable();

// Full path of the loaded library; empty when none is loaded (also for installed functions).
QString EngineLibraryPath();

// The text the absent engine gives for DBIERR_NO_ENGINE.
QString MissingEngineMessage();

// A table file's fingerprint (DbiGetTableFingerprint) as one line of text for a settings
// file, and back; a text that is not one gives false and leaves *fingerprint alone, so that
// the open checks the file whole.
QString FingerprintText(const DBIFingerprint& fingerprint);
bool FingerprintFromText(const QString& text, DBIFingerprint* fingerprint);

} // namespace zdb
