#pragma once

#include <string>
#include <string_view>

namespace zeba::engine {

// The canonical full file name of a table: absolute, with "." and ".." and symbolic links
// resolved, ".DB" added to a name without extension, and the letter case of an existing
// file of that name in another case. Throws DBIERR_INVALID_PARAM for an empty name and
// DBIERR_NAME_TOO_LONG for a result longer than DBIMAXPATHLEN.
std::string formFullName(std::string_view tableName);

} // namespace zeba::engine
