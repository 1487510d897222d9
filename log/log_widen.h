#pragma once

#include "zeba_engine.h"

#include <string>

// The wide copy of a log made before, whose vitae field holds only 255 characters: a new log
// beside it with the same fields and key but the vitae field of the logs this program makes,
// holding every record of the old one exactly. The old file is only read.
struct WideCopy {
    bool ok = false;
    std::size_t records = 0;
    std::string error; // in the program's words, when not ok
};

// Copies the log `source` into the new file `target`, which must not exist. The copy is made
// under a scratch name and given the target's name only once it is complete, so a failure
// leaves no file behind and never a half copy under the target's name.
WideCopy CopyIntoWideLog(hDBIDb database, const std::string& source, const std::string& target);
