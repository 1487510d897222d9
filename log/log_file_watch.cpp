#include "log/log_file_watch.h"

#include <QFile>

LogFileWatch::LogFileWatch(std::function<void()> changed, int pollMs)
    : m_changed(std::move(changed)) {
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_poll, [this] { check(); });
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { check(); });
    m_poll.setInterval(pollMs);
}

std::optional<uint32_t> LogFileWatch::CommitCounter(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Bytes 24 to 27 of the header, big-endian: the file change counter, raised by every
    // commit in the rollback-journal mode the engine uses.
    const QByteArray header = file.read(28);
    if (header.size() < 28 || !header.startsWith("SQLite format 3"))
        return std::nullopt;
    uint32_t counter = 0;
    for (int i = 24; i < 28; ++i)
        counter = (counter << 8) | static_cast<uint8_t>(header[i]);
    return counter;
}

void LogFileWatch::Watch(const std::string& path) {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    m_path = path;
    m_known.reset();
    if (path.empty()) {
        m_poll.stop();
        return;
    }
    m_watcher.addPath(QString::fromStdString(path));
    m_known = CommitCounter(path);
    m_poll.start();
}

void LogFileWatch::Known() {
    if (!m_path.empty())
        m_known = CommitCounter(m_path);
}

bool LogFileWatch::Changed() const {
    if (m_path.empty())
        return false;
    const std::optional<uint32_t> now = CommitCounter(m_path);
    return now && now != m_known;
}

void LogFileWatch::check() {
    // A file replaced whole (a copy put in its place) drops out of the watch.
    if (!m_path.empty() && m_watcher.files().isEmpty())
        m_watcher.addPath(QString::fromStdString(m_path));
    if (Changed() && m_changed)
        m_changed();
}
