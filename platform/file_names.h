#pragma once

#include <QString>
#include <string>

// Data files are named as the old program named them: bare names in the working directory,
// and names that may differ in letter case from the file on disk ("fingred.db" for
// FINGRED.DB).

// The name to open for `name`: `name` itself when that file exists or when no file in its
// directory matches it without regard to case (so a new file is created as named); otherwise
// the matching file, in the same directory form as given (a bare name stays relative to the
// working directory). Of several matches the first in name order is taken.
QString ResolveFileName(const QString& name);
std::string ResolveFileName(const std::string& name);

// The directory of the running program, without a trailing separator.
QString ProgramDirectory();
