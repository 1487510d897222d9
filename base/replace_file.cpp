/*
 * Replaces a file's contents by writing a sibling file and renaming it over the target. The steps
 * run in a fixed order: check the target, create the temporary file, copy the permissions, write,
 * flush, close, rename, then flush the folder. A failure up to the rename removes the temporary
 * file and leaves the target untouched.
 */
#include "base/replace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// An error of 0 means that the refusal comes from a check made here, so no system text is added.
ReplaceResult Failure(const fs::path& file, const std::string& what, int error) {
    std::string text = file.string() + ": " + what;
    if (error != 0)
        text += " (" + std::string(std::strerror(error)) + ")";
    return ReplaceResult{false, text};
}

bool WriteAll(int fd, std::string_view text) {
    // write may take only part of the text, so what it took is cut off and the rest is offered
    // again; a call interrupted by a signal is repeated.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The temporary file is the target's name with ".tmp" added; one left by a write that was cut
// short is simply written over. A link there is not followed.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    temporary = target;
    temporary += ".tmp";
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
}

} // namespace

ReplaceResult ReplaceFileContents(const fs::path& fileName, std::string_view text) {
    struct stat existing {};
    const bool exists = ::stat(fileName.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Failure(fileName, "is a folder", 0);
    // Renaming over a file marked read-only would replace it all the same.
    if (exists && S_ISREG(existing.st_mode) && (existing.st_mode & S_IWUSR) == 0)
        return Failure(fileName, "is read-only", 0);

    fs::path temporary;
    const int fd = CreateTemporary(fileName, temporary);
    if (fd < 0)
        return Failure(fileName, "cannot create a temporary file beside it", errno);
    // The error comes in as an argument, so errno is read before close and unlink can change it.
    const auto abandon = [&](const std::string& what, int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Failure(fileName, what, error);
    };
    // The mode given at creation is narrowed by the umask, so the old permission bits are set
    // explicitly, before the new file takes the name.
    if (exists && S_ISREG(existing.st_mode) && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return abandon("cannot keep its permissions", errno);
    if (!WriteAll(fd, text))
        return abandon("cannot write", errno);
    if (::fsync(fd) != 0)
        return abandon("cannot flush to disk", errno);
    // This failure does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Failure(fileName, "cannot write", error);
    }
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Failure(fileName, "cannot move the new file into place", error);
    }
    // The rename lasts only once the folder's entry is on disk.
    fs::path folder = fileName.parent_path();
    // A bare file name has an empty parent path, which open would reject; its folder is the
    // current one.
    if (folder.empty())
        folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new contents already bear the file's name, so a failure concerns only
    // whether the rename is on disk.
    if (dir < 0)
        return Failure(fileName, "cannot open its folder to flush it", errno);
    const int synced = ::fsync(dir);
    const int error = errno;
    ::close(dir);
    if (synced != 0)
        return Failure(fileName, "cannot flush its folder to disk", error);
    return ReplaceResult{true, {}};
}
