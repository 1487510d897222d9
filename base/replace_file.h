#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The outcome of replacing a file: on failure, a text naming the file and what went wrong.
struct ReplaceResult {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

// Writes text to fileName so that the file is either replaced completely or left as it was:
// the text goes to a temporary file in the same folder, which is flushed to disk and then
// takes the file's name, and the folder's entry is flushed too. A file marked read-only is
// refused, as writing it in place would be; a replaced file keeps its permissions.
ReplaceResult ReplaceFileContents(const std::filesystem::path& fileName, std::string_view text);
