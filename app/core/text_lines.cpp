#include "app/core/text_lines.h"

#include <filesystem>
#include <fstream>
#include <system_error>

bool ReadLimitedLine(std::istream& in, std::string& line, std::size_t maxChars) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr || !in.good())
        return false;
    std::size_t length = 0;
    bool lastWasCr = false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any)
                in.setstate(std::ios::failbit);
            break;
        }
        any = true;
        if (c == '\n')
            break;
        // One character beyond the limit is kept so that a CR ending the line can be told
        // from a CR within it.
        if (length <= maxChars)
            line += static_cast<char>(c);
        ++length;
        lastWasCr = c == '\r';
    }
    if (lastWasCr && length <= maxChars + 1)
        line.pop_back();
    if (line.size() > maxChars)
        line.resize(maxChars);
    return any;
}

bool ReplaceFileContents(const std::string& fileName, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path target(fileName);
    // Renaming over a file marked read-only would replace it all the same; such a file is
    // refused as writing it in place would be.
    std::error_code statusError;
    const fs::file_status status = fs::status(target, statusError);
    if (!statusError && fs::is_regular_file(status) &&
        (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return false;
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}
