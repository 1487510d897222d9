#pragma once

#include <optional>
#include <string>
#include <vector>

// Finding and installing one distribution file: the installer's own version-installation
// service, with the inputs, outputs and result bits of the old one. Install expands a
// compressed ("SZDD") file, or copies a file that is not compressed, through a temporary file
// in the destination folder that is renamed into place, so an interrupted install never leaves
// a half file under the final name.

// Find result bits.
inline constexpr unsigned VFF_CURNEDEST = 0x1;    // the current copy is not in the destination
inline constexpr unsigned VFF_FILEINUSE = 0x2;    // a running process has the current copy open
inline constexpr unsigned VFF_BUFFTOOSMALL = 0x4; // kept for the flow; paths have no limit here

// Install flag: leave a current copy outside the destination where it is.
inline constexpr unsigned VIFF_DONTDELETEOLD = 0x2;

// Install result bits. What each means here:
inline constexpr unsigned long VIF_TEMPFILE = 0x1;     // a failed install's temporary file is left
inline constexpr unsigned long VIF_MISMATCH = 0x2;     // (files carry no version: never)
inline constexpr unsigned long VIF_SRCOLD = 0x4;       // (never)
inline constexpr unsigned long VIF_DIFFLANG = 0x8;     // (never)
inline constexpr unsigned long VIF_DIFFCODEPG = 0x10;  // (never)
inline constexpr unsigned long VIF_DIFFTYPE = 0x20;    // (never)
inline constexpr unsigned long VIF_WRITEPROT = 0x40;   // read-only file or file system
inline constexpr unsigned long VIF_FILEINUSE = 0x80;   // the destination is open elsewhere
inline constexpr unsigned long VIF_OUTOFSPACE = 0x100; // no space or quota left
inline constexpr unsigned long VIF_ACCESSVIOLATION = 0x200;  // no permission in the folder
inline constexpr unsigned long VIF_SHARINGVIOLATION = 0x400; // (never)
inline constexpr unsigned long VIF_CANNOTCREATE = 0x800;     // the temporary file failed
inline constexpr unsigned long VIF_CANNOTDELETE = 0x1000;    // the old copy stays
inline constexpr unsigned long VIF_CANNOTRENAME = 0x2000;    // the rename into place failed
inline constexpr unsigned long VIF_CANNOTDELETECUR = 0x4000; // (never)
inline constexpr unsigned long VIF_OUTOFMEMORY = 0x8000;     // allocation failed
inline constexpr unsigned long VIF_CANNOTREADSRC = 0x10000;  // source missing, unreadable, bad
inline constexpr unsigned long VIF_CANNOTREADDST = 0x20000;  // the destination cannot be looked at
inline constexpr unsigned long VIF_BUFFTOOSMALL = 0x40000;   // (never)

struct FindRequest {
    unsigned flags = 0; // 0: the file is not shared
    std::string fileName{};
    std::string windowsDir{}; // accepted; only shared files would be looked for there
    std::string appDir{};     // the target folder
    // Where else a current copy is looked for, after the target folder (the program's search
    // path, as the old service looked along the path).
    std::vector<std::string> searchDirs{};
};

struct FindResult {
    unsigned bits = 0;
    std::string currentDir{}; // empty when there is no current copy
    std::string destDir{};    // the target folder, without a trailing "/"
};

// A current copy is a regular file of that name, matched without regard to letter case when the
// exact name is absent (the program opens its files that way too).
FindResult VerFindFile(const FindRequest& request);

struct InstallRequest {
    unsigned flags = 0;
    std::string srcFileName{};
    std::string destFileName{};
    std::string srcDir{};
    std::string destDir{};
    std::string currentDir{};
    // When set, the expanded file must have this SHA-256 (lower-case hex) before it is renamed
    // into place; an empty value matches nothing.
    std::optional<std::string> sha256{};
};

struct InstallResult {
    unsigned long bits = 0;
    std::string tmpFile{}; // the temporary file left behind (VIF_TEMPFILE), else empty
    // With VIF_CANNOTREADSRC: why the source could not be read (ENOENT: it is not there), or 0
    // when it was read but is damaged: it does not expand, or not to the expected SHA-256.
    int sourceError = 0;
};

// The installed file gets the source file's permission bits less the process's umask.
InstallResult VerInstallFile(const InstallRequest& request);

// The SHA-256 of the file's bytes in lower-case hex, or nothing when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path);

// Whether a running process (of those this user may look at) holds the file open.
bool FileInUse(const std::string& path);

// "dir/name", with one "/" between them whatever dir ends with.
std::string JoinPath(const std::string& dir, const std::string& name);
