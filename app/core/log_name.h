#pragma once

#include <string>

// The log that Open New Log uses for the path the user chose: the file name is cut at its
// first "." and ".DB" appended, so "MAY.96.DB" becomes "MAY.DB". The folders are kept as they
// are, dots and all ("/home/ann/.local/share/zeba/MAY.DB" stays itself).
std::string LogNameFromChosenPath(const std::string& path);
