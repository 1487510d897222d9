/*
 * Finds the engine library at run time and routes the engine calls of namespace zdb through a
 * table of functions. A forwarder asks functions() for the table, which runs LoadEngine's search
 * on first use; the outcome stays in one shared LoadedEngine until LoadEngineFrom,
 * InstallEngineFunctions or UnloadEngine resets it. The table comes from a library, from a caller
 * or from absentEngine, and an operation it lacks answers DBIERR_NO_ENGINE.
 */
#include "db/engine_loader.h"

#include "platform/file_names.h"
#include "platform/profile_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace zdb {
namespace {

EngineFunctions absentEngine();

struct LoadedEngine {
    // Means that the search is settled, even if it failed; available tells whether the functions
    // came from a library or a caller rather than from absentEngine.
    bool attempted = false;
    bool available = false;
    std::unique_ptr<QLibrary> library;
    EngineFunctions functions = absentEngine();
};

LoadedEngine& engine() {
    static LoadedEngine loaded;
    return loaded;
}

// Resolves every operation or none: a library without one of them is not this engine.
bool resolveAll(QLibrary& library, EngineFunctions& functions) {
    // Filled apart from the caller's table, so returning at a missing name leaves that table
    // unchanged.
    EngineFunctions resolved;
    // The parameter list is spliced in as a declarator and cannot take parentheses.
    // NOLINTBEGIN(bugprone-macro-parentheses)
#define ZDB_RESOLVE(name, params, args)                                                            \
    {                                                                                              \
        auto* address = reinterpret_cast<DBIResult(*) params>(library.resolve(#name));             \
        if (!address)                                                                              \
            return false;                                                                          \
        resolved.name = address;                                                                   \
    }
    // NOLINTEND(bugprone-macro-parentheses)
    ZEBA_ENGINE_OPERATIONS(ZDB_RESOLVE)
#undef ZDB_RESOLVE
    functions = std::move(resolved);
    return true;
}

bool tryLoad(const QString& fileName) {
    auto library = std::make_unique<QLibrary>(fileName);
    // Where the platform supports it, all symbols are bound at load time, so an unresolvable one
    // fails here and not at a later call.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load())
        return false;
    EngineFunctions functions;
    if (!resolveAll(*library, functions)) {
        // Destroying a QLibrary does not unload it, so a rejected library has to be unloaded
        // explicitly.
        library->unload();
        return false;
    }
    LoadedEngine& e = engine();
    e.library = std::move(library);
    e.functions = std::move(functions);
    e.available = true;
    return true;
}

bool tryDirectory(const QString& directory) {
    if (directory.isEmpty())
        return false;
    const QString path = QDir(directory).filePath(QString::fromLatin1(EngineLibraryName));
    return QFileInfo::exists(path) && tryLoad(QFileInfo(path).absoluteFilePath());
}

void reset() {
    LoadedEngine& e = engine();
    // The table is replaced before the unload, so it keeps no addresses into code that is gone.
    e.functions = absentEngine();
    e.available = false;
    if (e.library)
        e.library->unload();
    e.library.reset();
}

const EngineFunctions& functions() {
    LoadEngine();
    return engine().functions;
}

// Without a library, the two error operations still answer, so that reports name the cause.
EngineFunctions absentEngine() {
    EngineFunctions f;
    f.DbiGetErrorString = [](DBIResult code, char* message) -> DBIResult {
        if (message) {
            const QByteArray text =
                code == DBIERR_NO_ENGINE ? MissingEngineMessage().toUtf8() : QByteArray();
            // The caller's buffer must hold DBIMAXMSGLEN + 1 bytes: the copy is cut to
            // DBIMAXMSGLEN and the terminator follows it.
            const std::size_t n = std::min<std::size_t>(text.size(), DBIMAXMSGLEN);
            std::memcpy(message, text.constData(), n);
            message[n] = '\0';
        }
        return DBIERR_NO_ENGINE;
    };
    f.DbiGetErrorInfo = [](int, DBIErrInfo* info) -> DBIResult {
        if (info)
            *info = DBIErrInfo{};
        return DBIERR_NO_ENGINE;
    };
    return f;
}

} // namespace

bool LoadEngine() {
    LoadedEngine& e = engine();
    if (e.attempted)
        return e.available;
    // Set before the search, so a failed one is not repeated at each engine call.
    e.attempted = true;
    const QString dllPath =
        WinIni().GetString(QStringLiteral("IDAPI"), QStringLiteral("DLLPATH"), QString());
    // The first success wins: the program's directory, then the configured one, then the bare
    // name, which leaves the search to the system's loader.
    return tryDirectory(ProgramDirectory()) || tryDirectory(dllPath) ||
           tryLoad(QString::fromLatin1(EngineLibraryName));
}

bool LoadEngineFrom(const QString& directory) {
    reset();
    // Marking the search as done makes a failure here final: later calls do not fall back to the
    // usual places.
    engine().attempted = true;
    return tryDirectory(directory);
}

// Holds no library, so EngineLibraryPath is empty afterwards, and LoadEngine reports the engine as
// available without searching.
void InstallEngineFunctions(EngineFunctions functions) {
    reset();
    LoadedEngine& e = engine();
    e.attempted = true;
    e.available = true;
    e.functions = std::move(functions);
}

void UnloadEngine() {
    reset();
    // With the flag cleared, the next engine call searches again.
    engine().attempted = false;
}

bool EngineAvailable() {
    return LoadEngine();
}

// Does not start a load itself, so the path is empty until something else has loaded the library.
QString EngineLibraryPath() {
    const LoadedEngine& e = engine();
    return e.library ? e.library->fileName() : QString();
}

QString MissingEngineMessage() {
    return QStringLiteral("The database engine library %1 could not be loaded")
        .arg(QString::fromLatin1(EngineLibraryName));
}

QString FingerprintText(const DBIFingerprint& f) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(f.device)
        .arg(f.inode)
        .arg(f.size)
        .arg(f.modified)
        .arg(f.changed)
        .arg(f.changeCounter);
}

bool FingerprintFromText(const QString& text, DBIFingerprint* fingerprint) {
    // Every single space separates, so a doubled or trailing one after six numbers makes a
    // seventh, empty part and the text is refused.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 6 || fingerprint == nullptr)
        return false;
    bool ok[6] = {};
    DBIFingerprint f{};
    f.device = parts[0].toULongLong(&ok[0]);
    f.inode = parts[1].toULongLong(&ok[1]);
    f.size = parts[2].toLongLong(&ok[2]);
    f.modified = parts[3].toLongLong(&ok[3]);
    f.changed = parts[4].toLongLong(&ok[4]);
    f.changeCounter = parts[5].toUInt(&ok[5]);
    // A failed conversion returns 0, which is also a valid number, so the flags decide; the output
    // is written only when all six are true.
    if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok))
        return false;
    *fingerprint = f;
    return true;
}

#define ZDB_DEFINE_FORWARDER(name, params, args)                                                   \
    DBIResult name params {                                                                        \
        if (const auto& zdbOperation = functions().name)                                           \
            return zdbOperation args;                                                              \
        return DBIERR_NO_ENGINE;                                                                   \
    }
ZEBA_ENGINE_OPERATIONS(ZDB_DEFINE_FORWARDER)
#undef ZDB_DEFINE_FORWARDER

} // namespace zdb
