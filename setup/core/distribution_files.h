#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of the distribution disk, in the order they are installed. Each lies on the disk
// compressed, under its compressed name, beside the setup program.
//
//   #  file              weight  what it is
//   1  FEATEN.DB           1     the first, empty food log
//   2  FINGRED.DB         18     the ingredient table
//   3  FCATS.LST           1     the category list
//   4  FVITS.LST           1     the vitamin and mineral code list
//   5  FDRI.LST            1     the daily targets of those codes
//   6  libzebaengine.so   30     the database engine, loaded by zeba2 from its own folder
//   7  zeba2              47     the food diary
//   8  zeba.hlp            0     its help file
//
// The weights add up to 99, roughly after the sizes of the compressed files; the gauge is set to
// 100 when the program group is made. The old disk's index files (FEATEN.PX, FINGRED.PX: our tables
// keep their index inside), the engine's configuration file and its four libraries (one library
// here), and the class, control and run-time libraries (linked into the programs or taken
// from the system) have no counterpart and are left out.

enum class FileRole {
    // The user's data once installed: a copy already in the target folder is never replaced.
    Data,
    // Replaced on a new installation.
    Program
};

struct DistributionFile {
    const char* name; // as installed
    int weight;
    FileRole role;
};

const std::vector<DistributionFile>& DistributionFiles();

// The program the menu item starts; the item is made only when it was installed.
inline constexpr const char* kProgramFile = "zeba2";

// The name a file has on the disk: when the part from the first dot on is shorter than four
// characters (the dot and up to two more), "_" is appended, else the last character becomes
// "_" (FEATEN.DB_, FCATS.LS_, zeba2_).
std::string CompressedName(std::string_view name);

// The disk's list of the SHA-256 of every file as installed (expanded), beside the compressed
// files: lines of 64 lower-case hex digits, two blanks and the file's name, as sha256sum
// writes them.
inline constexpr const char* kChecksumListFile = "SHA256SUMS";

using ChecksumList = std::map<std::string, std::string>; // file name -> hex digest

// The entries of the text; a line that is not an entry is left out, so its file has none.
ChecksumList ParseChecksumList(std::string_view text);
