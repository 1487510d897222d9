/*
 * Turns a table name as a caller gives it into one absolute path, so that different spellings of a
 * name lead to the same text. The extension is settled first, then the directory, the letter case
 * of the file name and last the symbolic links. A name without a matching file is completed as
 * well and keeps its spelling.
 */
#include "engine/src/full_name.h"

#include "engine/src/error_info.h"

#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

namespace zeba::engine {
namespace {

// The entry of dir whose name equals name but for ASCII letter case; the smallest such name
// when there are several, so that the answer does not depend on the directory's order.
std::string caseInsensitiveMatch(const fs::path& dir, const std::string& name) {
    std::string best;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0 &&
            (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    return best;
}

} // namespace

std::string formFullName(std::string_view tableName) {
    if (tableName.empty()) {
        fail(DBIERR_INVALID_PARAM, "No table name was given");
    }
    fs::path path{std::string(tableName)};
    if (!path.has_filename()) {
        fail(DBIERR_INVALID_PARAM, "The table name names a directory");
    }
    // "orders" becomes "orders.DB", while "orders.dat" stays as it is.
    if (!path.filename().has_extension()) {
        path += ".DB";
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        fail(DBIERR_IO, "The working directory cannot be read", {}, ec.message());
    }
    // The weak form accepts directories that do not exist.
    const fs::path dir = fs::weakly_canonical(absolute.parent_path(), ec);
    if (ec) {
        fail(DBIERR_IO, "The table's directory cannot be read", {}, ec.message());
    }
    const std::string name = absolute.filename().string();
    fs::path full = dir / name;
    // symlink_status does not follow links, so a link with a missing target counts as present and
    // keeps its name.
    if (!fs::exists(fs::symlink_status(full, ec))) {
        const std::string match = caseInsensitiveMatch(dir, name);
        if (!match.empty()) {
            full = dir / match;
        }
    }
    if (fs::exists(full, ec)) {
        const fs::path resolved = fs::canonical(full, ec);
        if (!ec) {
            full = resolved;
        }
    }
    std::string text = full.string();
    // Measured last, since resolving links can lengthen the path.
    if (text.size() > DBIMAXPATHLEN) {
        fail(DBIERR_NAME_TOO_LONG, "The full table name is too long");
    }
    return text;
}

} // namespace zeba::engine
