/*
 * Looks for the present copy of a file, and installs a new one by expanding or copying the source
 * into a temporary file that is then renamed over the destination. VerInstallFile checks source
 * and destination, then Expand runs libmspack on the Sys functions below. These share one System
 * record that keeps the errno values libmspack's result codes cannot carry, and Expand turns them
 * into install bits at the end. VerFindFile needs none of this; it shares the folder search and
 * the in-use check with the install.
 */
#include "setup/core/version_install.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mspack.h>
#include <new>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Name of a regular file in dir that is name, or matches it without regard to case.
std::string FindInFolder(const std::string& dir, const std::string& name) {
    if (dir.empty() || name.empty())
        return {};
    struct stat st {};
    // The exact name is tried first, so the folder is read only when it is absent. Since stat
    // follows links, a link to a regular file counts as one.
    if (stat(JoinPath(dir, name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return name;
    DIR* folder = opendir(dir.c_str());
    if (!folder)
        return {};
    std::string found;
    while (dirent* entry = readdir(folder)) {
        // When several names differ only in case, the first one readdir gives is taken; the order
        // is the file system's.
        if (strcasecmp(entry->d_name, name.c_str()) == 0 &&
            stat(JoinPath(dir, entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(folder);
    return found;
}

std::string WithoutTrailingSlash(std::string dir) {
    // The root keeps its slash: "/opt/app//" becomes "/opt/app", but "/" stays "/".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

unsigned long BitsForCreateError(int error) {
    switch (error) {
    case EROFS:
        return VIF_WRITEPROT;
    case EACCES:
    case EPERM:
        return VIF_ACCESSVIOLATION;
    case ENOSPC:
    case EDQUOT:
        return VIF_OUTOFSPACE;
    case ENOMEM:
        return VIF_OUTOFMEMORY;
    default:
        return VIF_CANNOTCREATE;
    }
}

// File access for libmspack that keeps the first write error, so that a full disk is told from
// a bad source.
struct SystemFile {
    int fd = -1;
    bool writing = false;
    struct System* system = nullptr;
    // The expander writes in pieces of a few bytes; they are gathered here.
    std::string pending{};
};

struct System {
    // Must stay the first member: libmspack hands SysOpen a pointer to it, which is cast back to
    // the whole System.
    mspack_system base{};
    int writeError = 0;
    int readError = 0;
};

bool Flush(SystemFile& file);

mspack_file* SysOpen(mspack_system* self, const char* filename, int mode) {
    auto* system = reinterpret_cast<System*>(self);
    const bool writing = mode == MSPACK_SYS_OPEN_WRITE;
    // There is no O_CREAT, so the destination has to exist already; VerInstallFile makes it with
    // mkstemp.
    const int fd = writing ? open(filename, O_WRONLY | O_TRUNC | O_CLOEXEC)
                           : open(filename, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        (writing ? system->writeError : system->readError) = errno;
        return nullptr;
    }
    auto* file = new (std::nothrow) SystemFile{fd, writing, system};
    if (!file)
        close(fd);
    return reinterpret_cast<mspack_file*>(file);
}

// Has no result to return, so a failure of the last flush, fsync or close is left in writeError
// for Expand to find. After an earlier write error the pending bytes are dropped, and the later
// checks do not overwrite that first error.
void SysClose(mspack_file* handle) {
    auto* file = reinterpret_cast<SystemFile*>(handle);
    if (!file)
        return;
    if (file->writing && !file->system->writeError)
        Flush(*file);
    // A write that only fails when it reaches the disk shows up here.
    if (file->writing && fsync(file->fd) != 0 && !file->system->writeError)
        file->system->writeError = errno;
    if (close(file->fd) != 0 && file->writing && !file->system->writeError)
        file->system->writeError = errno;
    delete file;
}

// Returns the bytes read, 0 at the end of the file and -1 on an error; a read broken off by a
// signal is repeated.
int SysRead(mspack_file* handle, void* buffer, int bytes) {
    auto* file = reinterpret_cast<SystemFile*>(handle);
    ssize_t done;
    do {
        done = read(file->fd, buffer, static_cast<std::size_t>(bytes));
    } while (done < 0 && errno == EINTR);
    if (done < 0)
        file->system->readError = errno;
    return static_cast<int>(done);
}

bool WriteOut(SystemFile& file, const char* next, std::size_t left) {
    while (left > 0) {
        const ssize_t done = write(file.fd, next, left);
        if (done < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk; otherwise the loop would never end.
        if (done <= 0) {
            file.system->writeError = done < 0 ? errno : ENOSPC;
            return false;
        }
        next += done;
        left -= static_cast<std::size_t>(done);
    }
    return true;
}

bool Flush(SystemFile& file) {
    const bool written = WriteOut(file, file.pending.data(), file.pending.size());
    // Cleared after a failure too, so the same bytes are not written twice.
    file.pending.clear();
    return written;
}

// Reports success as soon as the bytes are gathered. A disk error therefore shows up only at a
// later flush, once 65536 bytes are pending, or on a seek or close.
int SysWrite(mspack_file* handle, void* buffer, int bytes) {
    auto* file = reinterpret_cast<SystemFile*>(handle);
    if (file->system->writeError)
        return -1;
    file->pending.append(static_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
    if (file->pending.size() >= 65536 && !Flush(*file))
        return -1;
    return bytes;
}

int SysSeek(mspack_file* handle, off_t offset, int mode) {
    auto* file = reinterpret_cast<SystemFile*>(handle);
    // The pending bytes belong at the old position and have to go out before it moves.
    if (file->writing && !Flush(*file))
        return -1;
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                       : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                     : SEEK_END;
    return lseek(file->fd, offset, whence) < 0 ? -1 : 0;
}

off_t SysTell(mspack_file* handle) {
    auto* file = reinterpret_cast<SystemFile*>(handle);
    // The descriptor's position lags behind by what is pending: at 65536 with 100 bytes gathered
    // the answer is 65636. For a file being read nothing is pending.
    return lseek(file->fd, 0, SEEK_CUR) + static_cast<off_t>(file->pending.size());
}

void SysMessage(mspack_file*, const char*, ...) {}

void* SysAlloc(mspack_system*, std::size_t bytes) {
    return std::malloc(bytes);
}

void SysFree(void* pointer) {
    std::free(pointer);
}

// The source comes first here, the reverse of memmove's order.
void SysCopy(void* source, void* destination, std::size_t bytes) {
    std::memmove(destination, source, bytes);
}

System MakeSystem() {
    System system;
    system.base.open = SysOpen;
    system.base.close = SysClose;
    system.base.read = SysRead;
    system.base.write = SysWrite;
    system.base.seek = SysSeek;
    system.base.tell = SysTell;
    system.base.message = SysMessage;
    system.base.alloc = SysAlloc;
    system.base.free = SysFree;
    system.base.copy = SysCopy;
    return system;
}

// A file that is not compressed is installed as it is, as the old expander did.
int CopyPlain(System& system, const std::string& source, const std::string& destination) {
    mspack_file* in = SysOpen(&system.base, source.c_str(), MSPACK_SYS_OPEN_READ);
    if (!in)
        return MSPACK_ERR_OPEN;
    mspack_file* out = SysOpen(&system.base, destination.c_str(), MSPACK_SYS_OPEN_WRITE);
    if (!out) {
        SysClose(in);
        return MSPACK_ERR_OPEN;
    }
    char buffer[65536];
    int result = MSPACK_ERR_OK;
    for (;;) {
        const int got = SysRead(in, buffer, sizeof buffer);
        if (got < 0) {
            result = MSPACK_ERR_READ;
            break;
        }
        if (got == 0)
            break;
        if (SysWrite(out, buffer, got) != got) {
            result = MSPACK_ERR_WRITE;
            break;
        }
    }
    SysClose(in);
    // The last bytes may go out only now, after result was settled; Expand looks at writeError
    // before it looks at the result.
    SysClose(out);
    return result;
}

// Expands source into destination (an existing, empty file); returns the install bits, and
// in readError why the source could not be read.
unsigned long Expand(const std::string& source, const std::string& destination, int& readError) {
    // Has to outlive the expander and the open files, which keep pointers to it.
    System system = MakeSystem();
    msszdd_decompressor* expander = mspack_create_szdd_decompressor(&system.base);
    if (!expander)
        return VIF_OUTOFMEMORY;
    int result = MSPACK_ERR_OK;
    if (msszddd_header* header = expander->open(expander, source.c_str())) {
        result = expander->extract(expander, header, destination.c_str());
        // The expander stops quietly at the end of cut-short data; the header knows better.
        struct stat expanded {};
        if (result == MSPACK_ERR_OK &&
            (stat(destination.c_str(), &expanded) != 0 || expanded.st_size != header->length))
            result = MSPACK_ERR_DECRUNCH;
        expander->close(expander, header);
    } else {
        result = expander->last_error(expander);
    }
    mspack_destroy_szdd_decompressor(expander);
    // A wrong signature means the source is not in the compressed format. That is no error here:
    // it is copied instead, and what the first attempt left in readError is forgotten.
    if (result == MSPACK_ERR_SIGNATURE) {
        system.readError = 0;
        result = CopyPlain(system, source, destination);
    }
    readError = system.readError;
    // A failure without an errno is passed on as EIO, because 0 tells the caller that the source
    // could be read but is damaged.
    if (!readError && (result == MSPACK_ERR_OPEN || result == MSPACK_ERR_READ))
        readError = EIO;
    // Comes before the result codes: a failed write makes the expansion fail as well, and the
    // source would be blamed for a full disk.
    if (system.writeError)
        return BitsForCreateError(system.writeError);
    if (result == MSPACK_ERR_OK)
        return 0;
    if (result == MSPACK_ERR_NOMEMORY)
        return VIF_OUTOFMEMORY;
    return VIF_CANNOTREADSRC;
}

// umask gives the old mask only while setting a new one, so it is set to 0 and put back at once.
// Source bits 0666 with a mask of 022 give 0644; bits above 0777, such as set-user-ID, are
// dropped.
mode_t InstalledMode(mode_t sourceMode) {
    const mode_t mask = umask(0);
    umask(mask);
    return (sourceMode & 0777) & ~mask;
}

} // namespace

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// VerInstallFile compares the result directly with the expected text. No value is unequal to every
// text, so a file that cannot be read counts as a mismatch there.
std::optional<std::string> FileSha256(const std::string& path) {
    QFile file(QString::fromStdString(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file) ||
        file.error() != QFileDevice::NoError)
        return std::nullopt;
    return hash.result().toHex().toStdString();
}

// Compares device and inode instead of names, so a file opened through another path or a hard link
// is found too. Setup's own descriptors count as well: the file must not be open here when this is
// asked. A file that does not exist is not in use.
bool FileInUse(const std::string& path) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0)
        return false;
    DIR* processes = opendir("/proc");
    if (!processes)
        return false;
    bool inUse = false;
    while (!inUse) {
        const dirent* process = readdir(processes);
        if (!process)
            break;
        // Process folders in /proc are named by number; the other entries are passed over.
        if (process->d_name[0] < '0' || process->d_name[0] > '9')
            continue;
        const std::string fdDir = std::string("/proc/") + process->d_name + "/fd";
        DIR* fds = opendir(fdDir.c_str());
        // The process may have ended since the listing, or belong to another user.
        if (!fds)
            continue;
        while (const dirent* fd = readdir(fds)) {
            struct stat open {};
            // stat follows the descriptor's link to the open file itself.
            if (fd->d_name[0] != '.' && stat((fdDir + "/" + fd->d_name).c_str(), &open) == 0 &&
                open.st_dev == target.st_dev && open.st_ino == target.st_ino) {
                inUse = true;
                break;
            }
        }
        closedir(fds);
    }
    closedir(processes);
    return inUse;
}

FindResult VerFindFile(const FindRequest& request) {
    FindResult result;
    result.destDir = WithoutTrailingSlash(request.appDir);
    // The target folder comes first, so a copy there wins over one in the search folders. The
    // destination is filled in even when no copy is found.
    std::vector<std::string> places{request.appDir};
    places.insert(places.end(), request.searchDirs.begin(), request.searchDirs.end());
    for (const std::string& place : places) {
        // Relative places would depend on where setup happens to run.
        if (place.empty() || place.front() != '/')
            continue;
        const std::string found = FindInFolder(place, request.fileName);
        if (found.empty())
            continue;
        result.currentDir = WithoutTrailingSlash(place);
        // Both sides have lost their trailing slashes, so "/opt/app/" and "/opt/app" are the same
        // place.
        if (result.currentDir != result.destDir)
            result.bits |= VFF_CURNEDEST;
        if (FileInUse(JoinPath(place, found)))
            result.bits |= VFF_FILEINUSE;
        break;
    }
    return result;
}

InstallResult VerInstallFile(const InstallRequest& request) {
    InstallResult result;
    try {
        const std::string source = JoinPath(request.srcDir, request.srcFileName);
        const std::string destination = JoinPath(request.destDir, request.destFileName);

        struct stat sourceStat {};
        if (stat(source.c_str(), &sourceStat) != 0 || access(source.c_str(), R_OK) != 0) {
            result.bits = VIF_CANNOTREADSRC;
            // errno is from whichever of the two calls failed, as the second runs only after the
            // first succeeded.
            result.sourceError = errno;
            return result;
        }
        if (!S_ISREG(sourceStat.st_mode)) {
            result.bits = VIF_CANNOTREADSRC;
            result.sourceError = EISDIR;
            return result;
        }

        struct stat destinationStat {};
        // lstat looks at a link itself and not at its target: the rename below replaces the link,
        // so the target's permissions do not matter.
        if (lstat(destination.c_str(), &destinationStat) == 0) {
            // A read-only file is the user's decision; it is left alone.
            // Permission bits count even for a user whom they do not stop.
            if (S_ISREG(destinationStat.st_mode) &&
                (!(destinationStat.st_mode & 0222) || access(destination.c_str(), W_OK) != 0)) {
                result.bits = VIF_WRITEPROT;
                return result;
            }
            if (FileInUse(destination)) {
                result.bits = VIF_FILEINUSE;
                return result;
            }
        } else if (errno != ENOENT) {
            // An absent destination is the normal first install and goes on. ENOTDIR means that a
            // part of the folder's path is a file, so nothing could be created there.
            result.bits = errno == ENOTDIR ? VIF_CANNOTCREATE : VIF_CANNOTREADDST;
            return result;
        }

        // Placed in the destination folder because rename works only within one file system. For
        // "app.dat" the pattern is ".app.dat.XXXXXX", whose last six characters mkstemp replaces
        // in the string itself.
        std::string temporary = JoinPath(request.destDir, "." + request.destFileName + ".XXXXXX");
        const int fd = mkstemp(temporary.data());
        if (fd < 0) {
            result.bits = BitsForCreateError(errno);
            return result;
        }
        // Only the name is needed from here on; Expand opens the file again for itself.
        close(fd);

        // Each later step runs only while bits is 0, so the first failure decides what is reported
        // and the destination stays as it was.
        unsigned long bits = Expand(source, temporary, result.sourceError);
        // The compressed format has no checksum of its own: a changed byte expands quietly into
        // a different file, and a file that is not compressed at all is copied as it is.
        if (!bits && request.sha256 && FileSha256(temporary) != *request.sha256)
            bits = VIF_CANNOTREADSRC;
        // mkstemp makes the file with mode 0600; the final bits are set before the rename, so the
        // file never has the wrong ones under its final name.
        if (!bits && chmod(temporary.c_str(), InstalledMode(sourceStat.st_mode)) != 0)
            bits = VIF_CANNOTCREATE;
        if (!bits && rename(temporary.c_str(), destination.c_str()) != 0)
            bits = errno == EROFS ? VIF_WRITEPROT : VIF_CANNOTRENAME;
        if (bits) {
            // errno has been used by now, so the unlink may overwrite it. Only a file that could
            // not be removed is reported, by its name without the folder.
            if (unlink(temporary.c_str()) != 0) {
                bits |= VIF_TEMPFILE;
                result.tmpFile = temporary.substr(temporary.rfind('/') + 1);
            }
            result.bits = bits;
            return result;
        }

        // The old copy goes only once the new one is in place. The folders are compared without
        // trailing slashes, or the file just installed could be taken for the old copy and
        // deleted. Failing here adds a bit but does not undo the install.
        if (!request.currentDir.empty() && !(request.flags & VIFF_DONTDELETEOLD) &&
            WithoutTrailingSlash(request.currentDir) != WithoutTrailingSlash(request.destDir)) {
            const std::string old = FindInFolder(request.currentDir, request.destFileName);
            if (!old.empty() && unlink(JoinPath(request.currentDir, old).c_str()) != 0)
                result.bits |= VIF_CANNOTDELETE;
        }
    } catch (const std::bad_alloc&) {
        result.bits = VIF_OUTOFMEMORY;
    }
    return result;
}
