/*
 * Finds the file on disk that a name means when the letter case may differ, and the directory the
 * program runs from; the std::string overload converts and goes through the QString one.
 */
#include "platform/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

QString ResolveFileName(const QString& name) {
    if (name.isEmpty() || QFileInfo::exists(name))
        return name;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // The slash stays with the directory, so the answer keeps the given form: "data/fingred.db"
    // splits into "data/" and "fingred.db" and may come back as "data/FINGRED.DB".
    const QString directory = slash < 0 ? QString() : name.left(slash + 1);
    const QString base = name.mid(slash + 1);
    if (base.isEmpty())
        return name;

    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    const QStringList entries = dir.entryList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(base, Qt::CaseInsensitive) == 0)
            return directory + entry;
    }
    return name;
}

std::string ResolveFileName(const std::string& name) {
    return ResolveFileName(QString::fromStdString(name)).toStdString();
}

QString ProgramDirectory() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Qt gives the path only once an application object exists; until then the /proc link does, or
    // the working directory if that cannot be read.
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return QDir::currentPath();
    return QString::fromStdString(exe.parent_path().string());
}
