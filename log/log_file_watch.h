#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Tells when another process has committed to the open log's file. The engine keeps a table
// as an SQLite file, whose header counts the commits made to it; the file is watched, and
// polled as well, since a watch can be lost when the file is replaced. This program's own
// commits are made known, so that only the others' are told.
class LogFileWatch {
public:
    // `changed` is called from the event loop when the counter moved without Known().
    explicit LogFileWatch(std::function<void()> changed, int pollMs = 1000);

    // The file to watch; the empty name watches none.
    void Watch(const std::string& path);
    // The file's state now is this program's own.
    void Known();
    // Whether another process committed since the file was last known (checked now).
    bool Changed() const;

    // The commit counter in an SQLite file's header; none when it cannot be read.
    static std::optional<uint32_t> CommitCounter(const std::string& path);

private:
    void check();

    std::function<void()> m_changed;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;
    std::string m_path;
    std::optional<uint32_t> m_known;
};
