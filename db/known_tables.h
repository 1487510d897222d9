#pragma once

#include "zeba_engine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

// Fingerprints of the table files this program last found sound, so that the next open of a
// file skips the engine's whole-file check while the file is exactly as it was then (see
// DbiOpenTableKnown), and any file that changed in any way is checked whole again.
//
// A run notes the fingerprint of every table it opened, and again after each of its own
// commits, in memory: the later opens of the same run (a report's, an export's) use it. A clean
// close keeps it in the file too, for the next run. The file is one line per table, the
// fingerprint's text, a tab and the canonical full name; it is read afresh at every look-up,
// as another copy of the program may have kept a newer one. A line that does not parse is
// never used, so a damaged or edited file costs checks, never a skipped one.
class KnownTables {
public:
    explicit KnownTables(std::filesystem::path file);

    const std::filesystem::path& Path() const { return m_file; }

    // The fingerprint to open a table file by: this run's own note first, else the file's.
    std::optional<DBIFingerprint> Find(const std::string& fullName) const;

    // This run's note, nothing written (after an open found the file sound, after a commit).
    void Note(const std::string& fullName, const DBIFingerprint& fingerprint);

    // Notes it and keeps it in the file, together with the other tables' lines whose files are
    // still there; the file is written only when that changes it. A failure to write is told to
    // the failure service and gives false.
    bool Keep(const std::string& fullName, const DBIFingerprint& fingerprint);

    // Told the text of every failure to write the file.
    void SetFailureService(std::function<void(const std::string&)> failed) {
        m_failed = std::move(failed);
    }

    // The file's lines that parse, by full name.
    static std::map<std::string, DBIFingerprint> Parse(const std::string& text);
    static std::string Format(const std::map<std::string, DBIFingerprint>& tables);

private:
    std::map<std::string, DBIFingerprint> ReadFile() const;

    std::filesystem::path m_file;
    std::map<std::string, DBIFingerprint> m_noted;
    std::function<void(const std::string&)> m_failed;
};

// The fingerprints the table opens of TableCursor use; with none (the default) every open checks
// its file whole. The program sets its own for its run; the caller keeps it alive meanwhile.
void SetKnownTables(KnownTables* tables);
KnownTables* CurrentKnownTables();

// The name of the file beside zeba.ini.
inline constexpr char KnownTablesFileName[] = "zeba.chk";

// Opens a table shared (read-only or read-write) as DbiOpenTable does, by the fingerprint the
// current KnownTables holds for it when there is one, and notes the fingerprint of the file it
// found sound. The engine's account of a failure is the open's.
DBIResult OpenTableByKnown(hDBIDb database, const std::string& name, uint16_t openMode,
                           int bidirectional, hDBICur* cursor);

// The fingerprint of an open table's file as the engine vouches for it now, noted for this run
// (after a commit) or kept for the next (before a clean close); nothing when there is no
// current KnownTables or the engine cannot vouch for the file (another writer, a transaction).
void NoteFingerprintOf(hDBICur cursor, const char* fullName);
void KeepFingerprintOf(hDBICur cursor, const char* fullName);
