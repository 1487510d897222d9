/*
 * Derives a log's file name from a chosen path by plain text search, without touching the disk.
 */
#include "app/core/log_name.h"

std::string LogNameFromChosenPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Without a dot, find gives npos and substr keeps the whole path.
    const std::size_t dot = path.find('.', nameStart);
    return path.substr(0, dot) + ".DB";
}
