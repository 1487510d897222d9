/*
 * Reads and writes INI files as lists of raw byte lines, keeping no parsed copy between calls. The
 * getters load the lines and search them for a key. WriteString goes through WriteStrings, which
 * checks all names first, edits the loaded lines in memory and then hands the whole text to
 * ReplaceFileContents. Both directions recognise sections and keys through the same helpers.
 */
#include "platform/profile_file.h"

#include "base/int16.h"
#include "base/replace_file.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

namespace {

// Reads the file's lines without their line ends; nothing when it is absent or unreadable.
std::optional<QByteArrayList> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > ProfileFile::MaxFileSize)
        return std::nullopt;
    // The size reported above may not match what can be read, for instance when the file grows
    // meanwhile. Asking for one byte more than the limit shows that it was passed without loading
    // the rest.
    const QByteArray content = file.read(ProfileFile::MaxFileSize + 1);
    if (content.size() > ProfileFile::MaxFileSize)
        return std::nullopt;

    // CR LF, a lone CR and a lone LF each end a line, so "a\r\nb\rc" gives a, b and c.
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(content.mid(start, i - start));
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line that has no line end; a file that does end with one gets no extra empty
    // line here.
    if (start < content.size())
        lines.push_back(content.mid(start));
    return lines;
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section a line opens, or nothing when it is not a section line.
std::optional<QByteArray> sectionOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    // For "[Fonts] x" the bracket closes at 6, so 5 characters from position 1 give "Fonts".
    // Without a closing bracket the length is -1 and the rest of the line is the name.
    return t.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// The key of a "key=value" line, or nothing.
std::optional<QByteArray> keyOf(const QByteArray& line) {
    // The first "=" divides the line, so a value may contain more of them: "a=b=c" is key a with
    // value "b=c".
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

std::optional<QByteArray> findValue(const QByteArrayList& lines, const QByteArray& section,
                                    const QByteArray& key) {
    bool inSection = false;
    for (const QByteArray& line : lines) {
        if (auto s = sectionOf(line)) {
            // The first section of that name is the one that counts.
            if (inSection)
                return std::nullopt;
            inSection = sameName(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        // The first matching key in the section wins, which is also the line WriteStrings
        // replaces.
        if (auto k = keyOf(line); k && sameName(*k, key))
            return line.mid(line.indexOf('=') + 1).trimmed();
    }
    return std::nullopt;
}

bool breaksLayout(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::GetString(const QString& section, const QString& key,
                               const QString& defaultValue, int maxChars) const {
    QString value = defaultValue;
    if (auto lines = readLines(m_path)) {
        if (auto v = findValue(*lines, section.toUtf8(), key.toUtf8()))
            value = QString::fromUtf8(*v);
    }
    // The limit applies to the default value as well, and counts UTF-16 units, not bytes in the
    // file.
    if (maxChars >= 0 && value.size() > maxChars)
        value.truncate(maxChars);
    return value;
}

int ProfileFile::GetInt(const QString& section, const QString& key, int defaultValue) const {
    auto lines = readLines(m_path);
    if (!lines)
        return defaultValue;
    auto v = findValue(*lines, section.toUtf8(), key.toUtf8());
    if (!v)
        return defaultValue;

    // The view only borrows the bytes of v, which must outlive the call.
    return ParseIntClamped(std::string_view(v->constData(), static_cast<std::size_t>(v->size())));
}

bool ProfileFile::WriteString(const QString& section, const QString& key,
                              const QString& value) const {
    return WriteStrings(section, {{key, value}});
}

bool ProfileFile::WriteStrings(const QString& section,
                               const std::vector<std::pair<QString, QString>>& values) const {
    if (section.trimmed().isEmpty() || breaksLayout(section) || section.contains(QLatin1Char(']')))
        return false;
    // All pairs are checked before the file is touched, so one bad pair stops the whole write. A
    // key starting with "[" is refused because its line would be read back as a section.
    for (const auto& [key, value] : values) {
        if (key.trimmed().isEmpty() || breaksLayout(key) || breaksLayout(value) ||
            key.contains(QLatin1Char('=')) || key.trimmed().startsWith(QLatin1Char('[')))
            return false;
    }

    QByteArrayList lines;
    // A file that does not exist yet simply starts from an empty list of lines.
    if (QFileInfo::exists(m_path)) {
        auto existing = readLines(m_path);
        if (!existing)
            return false; // unreadable or not a profile: never replace it
        lines = std::move(*existing);
    }

    const QByteArray sectionName = section.trimmed().toUtf8();
    // The section is searched for again for each pair, since an earlier pair may have added it or
    // shifted the lines.
    for (const auto& [key, value] : values) {
        const QByteArray keyName = key.trimmed().toUtf8();
        const QByteArray entry = keyName + '=' + value.trimmed().toUtf8();

        qsizetype sectionLine = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (auto s = sectionOf(lines[i]); s && sameName(*s, sectionName)) {
                sectionLine = i;
                break;
            }
        }
        if (sectionLine < 0) {
            // Sets a new section off with one blank line, unless the file is empty or already ends
            // in a blank line.
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines.push_back(QByteArray());
            lines.push_back('[' + sectionName + ']');
            lines.push_back(entry);
            continue;
        }
        qsizetype end = sectionLine + 1;
        while (end < lines.size() && !sectionOf(lines[end]))
            ++end;
        // A new key goes after the last line of the section that is not blank. With "[A]", "x=1",
        // "" and "[B]", end is 3 and insertAt becomes 2, so the blank line stays in front of
        // "[B]".
        qsizetype insertAt = sectionLine + 1;
        bool replaced = false;
        for (qsizetype i = sectionLine + 1; i < end; ++i) {
            if (auto k = keyOf(lines[i]); k && sameName(*k, keyName)) {
                // The whole line is replaced, so the key takes the caller's spelling and blanks
                // around "=" disappear.
                lines[i] = entry;
                replaced = true;
                break;
            }
            if (!lines[i].trimmed().isEmpty())
                insertAt = i + 1;
        }
        if (!replaced)
            lines.insert(insertAt, entry);
    }

    const QFileInfo info(m_path);
    // The directory may not exist on the first write; mkpath also succeeds when it is already
    // there.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    std::string text;
    for (const QByteArray& line : lines) {
        text.append(line.constData(), static_cast<std::size_t>(line.size()));
        text += "\r\n";
    }
    return ReplaceFileContents(QFile::encodeName(m_path).toStdString(), text).ok;
}

QString WinIniPath() {
    // Read on each call, so a changed variable affects the next WinIni(), while an existing
    // ProfileFile keeps its path.
    const QByteArray overridden = qgetenv("ZEBA_WIN_INI");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zeba/win.ini");
}

ProfileFile WinIni() {
    return ProfileFile(WinIniPath());
}
