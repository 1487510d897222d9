/*
 * Copies a log into a new table with widened fields, leaving the source as it was. The records go
 * into a scratch table in the target's folder, in one transaction, and only a committed and closed
 * table is renamed to the target's name. An early return leaves its reason in the error text, and
 * the scratch object then removes what was made so far.
 */
#include "log/log_widen.h"

#include "db/engine_failure.h"
#include "db/engine_loader.h"
#include "db/table_cursor.h"
#include "db/transaction.h"
#include "log/core/log_limits.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The table being made, removed with its journal unless it was moved into place.
class Scratch {
public:
    explicit Scratch(fs::path path) : m_path(std::move(path)) {}
    ~Scratch() {
        // An empty path means the table was moved into place and is no longer this object's to
        // remove.
        if (m_path.empty())
            return;
        std::error_code ignored;
        fs::remove(m_path, ignored);
        fs::remove(m_path.string() + "-journal", ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& Path() const { return m_path; }
    // The scratch file under the target's name, unless a file has that name by now; the
    // folder's entry is flushed so that the new name survives a power cut.
    bool MoveTo(const fs::path& target, std::string& error) {
        // RENAME_NOREPLACE makes the check for an existing target and the rename one step, so a
        // file made there during the copying is not overwritten.
        if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) !=
            0) {
            error = target.string() + " could not be made: " + std::strerror(errno);
            return false;
        }
        m_path.clear();
        // The table already has its name here, so a folder that cannot be opened or flushed does
        // not turn the move into a failure.
        if (const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
            folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }

private:
    fs::path m_path;
};

} // namespace

WideCopy CopyIntoWideLog(hDBIDb database, const std::string& source, const std::string& target) {
    WideCopy copy;
    std::error_code ec;
    if (fs::exists(target, ec)) {
        copy.error = target + " exists already; the wide copy is made only into a new file.";
        return copy;
    }
    TableCursor old = TableCursor::OpenUnreported(database, source, true, copy.error);
    if (!old)
        return copy;
    if (!FitsLogLayout(old.fields(), old.props().keyFieldCount)) {
        copy.error = source + " is not a Zeba log.";
        return copy;
    }
    std::vector<DbiFieldDesc> fields = old.fields();
    WidenLogFields(fields);
    const std::vector<DbiFieldSpec> specs = SpecsOfFields(fields);
    const fs::path final(target);
    // The scratch file shares the target's folder because a rename cannot cross file systems; the
    // process id keeps two running copies apart. For "a.DB" and process 42 the name is
    // ".a.DB.wide-42.DB".
    Scratch scratch(final.parent_path() / ("." + final.filename().string() + ".wide-" +
                                           std::to_string(::getpid()) + ".DB"));
    if (const DBIResult r = zdb::DbiCreateTable(database, 1, scratch.Path().c_str(), "PARADOX",
                                                static_cast<uint16_t>(specs.size()), specs.data(),
                                                old.props().keyFieldCount)) {
        copy.error = EngineFailure("Making the wide log in " + final.parent_path().string(), r);
        return copy;
    }
    {
        // The inner block ends the transaction and closes the table before the rename, and on an
        // early return before the scratch file is removed.
        TableCursor wide =
            TableCursor::OpenUnreported(database, scratch.Path().string(), false, copy.error);
        if (!wide)
            return copy;
        // One commit for all the records.
        Transaction transaction(wide, nullptr);
        if (!transaction.Begun()) {
            copy.error = EngineFailure("Starting to write the wide log", transaction.Result());
            return copy;
        }
        if (const DBIResult r = zdb::DbiSetToBegin(old.cursor())) {
            copy.error = EngineFailure("Reading " + source, r);
            return copy;
        }
        // Field by field as the engine holds them, blanks kept blank: the copy is exact.
        std::vector<char> value;
        for (;;) {
            DBIResult r = zdb::DbiGetNextRecord(old.cursor(), dbiNOLOCK, old.buffer(), nullptr);
            if (r == DBIERR_EOF)
                break;
            if (!r)
                r = wide.InitRecord();
            for (uint16_t n = 1; !r && n <= old.fields().size(); ++n) {
                // Zeroed room for the field's size, an eight-byte value and a terminator: a size
                // of 20 gives 29 bytes, and a size of 0 still gives 9.
                value.assign(std::size_t{old.fields()[n - 1].size} + sizeof(int64_t) + 1, '\0');
                int blank = 0;
                r = zdb::DbiGetField(old.cursor(), n, old.buffer(), value.data(), &blank);
                if (!r)
                    r = zdb::DbiPutField(wide.cursor(), n, wide.buffer(),
                                         blank ? nullptr : value.data());
            }
            if (!r)
                r = zdb::DbiInsertRecord(wide.cursor(), dbiNOLOCK, wide.buffer());
            if (r) {
                // records counts those finished, so a failure after two names record 3.
                copy.error = EngineFailure(
                    "Copying record " + std::to_string(copy.records + 1) + " of " + source, r);
                return copy;
            }
            ++copy.records;
        }
        if (!transaction.Commit()) {
            copy.error = EngineFailure("Writing the wide log", transaction.Result());
            return copy;
        }
    }
    if (!scratch.MoveTo(final, copy.error))
        return copy;
    // Set only once the table stands under its final name.
    copy.ok = true;
    return copy;
}
