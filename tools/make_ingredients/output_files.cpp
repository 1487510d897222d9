/*
 * Gives output its final name, turning failures into OutputError: a file finished at the
 * TemporaryPathFor path is renamed by MoveIntoPlace, while a list is joined in memory and handed
 * whole to ReplaceFileContents.
 */
#include "tools/make_ingredients/output_files.h"

#include "base/replace_file.h"

#include <system_error>

namespace zeba::data {

std::filesystem::path TemporaryPathFor(const std::filesystem::path& final) {
    std::filesystem::path temporary = final;
    temporary.replace_filename(final.stem().string() + ".new" + final.extension().string());
    return temporary;
}

void MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& final) {
    std::error_code error;
    std::filesystem::rename(temporary, final, error);
    if (error) {
        // A separate code keeps the rename's reason for the message below, and a failed removal
        // neither throws nor hides it.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw OutputError(final.string() + ": cannot move the new file into place (" +
                          error.message() + ")");
    }
}

void WriteListFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (const ReplaceResult result = ReplaceFileContents(path, text); !result) {
        throw OutputError(result.error);
    }
}

} // namespace zeba::data
