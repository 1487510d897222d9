/*
 * Remembers table files last found sound in two layers: a map for this run and a text file that
 * later runs read. OpenTableByKnown asks Find for a fingerprint, opens by it and notes a fresh
 * one, while KeepFingerprintOf goes through Keep, which also updates the file. The free functions
 * reach the object through one process-wide pointer; while that is null, tables are opened by
 * DbiOpenTable and nothing is noted or kept.
 */
#include "db/known_tables.h"

#include "base/replace_file.h"
#include "db/engine_loader.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

// Gives a reference to the pointer itself, so that SetKnownTables can assign through it.
KnownTables*& current() {
    static KnownTables* tables = nullptr;
    return tables;
}

// Larger than any list of a user's tables: a file beyond it is not one of ours.
constexpr std::streamsize kMaxFileSize = 1 << 20;

} // namespace

void SetKnownTables(KnownTables* tables) {
    current() = tables;
}

KnownTables* CurrentKnownTables() {
    return current();
}

KnownTables::KnownTables(std::filesystem::path file) : m_file(std::move(file)) {}

// Splits each line at its first tab, so a name may itself contain tabs. When a name occurs twice,
// the last line that parses wins.
std::map<std::string, DBIFingerprint> KnownTables::Parse(const std::string& text) {
    std::map<std::string, DBIFingerprint> tables;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is read in binary mode, so a line ending of CR LF would otherwise leave the CR
        // at the end of the name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        // A line without a tab, or with nothing after it, names no table: "abc\t" has its tab at 3
        // and size 4, so it is skipped.
        if (tab == std::string::npos || tab + 1 == line.size())
            continue;
        DBIFingerprint f{};
        if (zdb::FingerprintFromText(QString::fromStdString(line.substr(0, tab)), &f))
            tables[line.substr(tab + 1)] = f;
    }
    return tables;
}

// The map's order makes equal maps give equal text, which Keep relies on to see whether anything
// changed.
std::string KnownTables::Format(const std::map<std::string, DBIFingerprint>& tables) {
    std::string text;
    for (const auto& [name, f] : tables)
        text += zdb::FingerprintText(f).toStdString() + '\t' + name + '\n';
    return text;
}

std::map<std::string, DBIFingerprint> KnownTables::ReadFile() const {
    std::ifstream in(m_file, std::ios::binary);
    if (!in)
        return {};
    // One byte more than the limit is asked for, so a file of exactly 1048576 bytes is accepted
    // and a longer one shows itself by gcount. A shorter file ends the read early, and gcount
    // still tells how much of the text is real.
    std::string text(static_cast<std::size_t>(kMaxFileSize) + 1, '\0');
    in.read(text.data(), kMaxFileSize + 1);
    if (in.gcount() > kMaxFileSize)
        return {};
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text);
}

std::optional<DBIFingerprint> KnownTables::Find(const std::string& fullName) const {
    if (const auto noted = m_noted.find(fullName); noted != m_noted.end())
        return noted->second;
    const std::map<std::string, DBIFingerprint> kept = ReadFile();
    if (const auto found = kept.find(fullName); found != kept.end())
        return found->second;
    return std::nullopt;
}

void KnownTables::Note(const std::string& fullName, const DBIFingerprint& fingerprint) {
    m_noted[fullName] = fingerprint;
}

bool KnownTables::Keep(const std::string& fullName, const DBIFingerprint& fingerprint) {
    Note(fullName, fingerprint);
    // A name the file's lines cannot hold stays this run's note alone.
    if (fullName.empty() || fullName.find_first_of("\r\n") != std::string::npos)
        return true;
    std::map<std::string, DBIFingerprint> kept = ReadFile();
    // Made from the parsed entries, not the raw file, so lines that do not parse cause no rewrite
    // by themselves; they vanish when one happens.
    const std::string before = Format(kept);
    kept[fullName] = fingerprint;
    for (auto it = kept.begin(); it != kept.end();) {
        std::error_code ignored;
        // The error_code form does not throw: a file whose existence cannot be determined counts
        // as gone and loses its line, which costs only a whole check later. erase returns the next
        // entry, so the loop must not advance again.
        it = std::filesystem::exists(it->first, ignored) ? std::next(it) : kept.erase(it);
    }
    const std::string after = Format(kept);
    if (after == before)
        return true;
    const ReplaceResult written = ReplaceFileContents(m_file, after);
    if (!written && m_failed)
        m_failed(written.error);
    return written.ok;
}

DBIResult OpenTableByKnown(hDBIDb database, const std::string& name, uint16_t openMode,
                           int bidirectional, hDBICur* cursor) {
    KnownTables* tables = CurrentKnownTables();
    if (tables == nullptr)
        return zdb::DbiOpenTable(database, name.c_str(), "PARADOX", nullptr, openMode,
                                 dbiOPENSHARED, 1, bidirectional, cursor);
    char full[DBIMAXPATHLEN + 1] = {};
    std::optional<DBIFingerprint> known;
    // The canonical name is the key, so different spellings of one path share one fingerprint.
    // Without it the table is opened unaided.
    if (zdb::DbiFormFullName(database, name.c_str(), "PARADOX", full, sizeof full) == DBIERR_NONE)
        known = tables->Find(full);
    // An outdated fingerprint is no error here: the engine compares it with the file and falls
    // back to the whole check.
    const DBIResult result =
        known ? zdb::DbiOpenTableKnown(database, name.c_str(), "PARADOX", openMode, dbiOPENSHARED,
                                       &*known, cursor)
              : zdb::DbiOpenTable(database, name.c_str(), "PARADOX", nullptr, openMode,
                                  dbiOPENSHARED, 1, bidirectional, cursor);
    // Noted after an open by fingerprint too, since the file may have changed and been checked
    // whole, which makes the old note useless.
    if (result == DBIERR_NONE && full[0] != '\0')
        NoteFingerprintOf(*cursor, full);
    return result;
}

void NoteFingerprintOf(hDBICur cursor, const char* fullName) {
    KnownTables* tables = CurrentKnownTables();
    DBIFingerprint f{};
    if (tables != nullptr && fullName != nullptr && fullName[0] != '\0' &&
        zdb::DbiGetTableFingerprint(cursor, &f) == DBIERR_NONE)
        tables->Note(fullName, f);
}

// Keep's result is dropped because a failed write must not stop a close; the failure service has
// been told of it.
void KeepFingerprintOf(hDBICur cursor, const char* fullName) {
    KnownTables* tables = CurrentKnownTables();
    DBIFingerprint f{};
    if (tables != nullptr && fullName != nullptr && fullName[0] != '\0' &&
        zdb::DbiGetTableFingerprint(cursor, &f) == DBIERR_NONE)
        tables->Keep(fullName, f);
}
