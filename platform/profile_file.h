#pragma once

#include <QString>
#include <utility>
#include <vector>

// Profile files ("INI files") with the old semantics: sections in square brackets, one
// "key=value" per line, section and key names compared without regard to case, values running
// to the end of their line with the blanks around them dropped. A missing file, section or key
// gives the caller's default; so does a file that cannot be a profile (too large to read).
// Files are read afresh on every call, as other programs may change them meanwhile, and
// written whole, with CR LF line ends, replacing the old file only once the new one is
// complete.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString& Path() const { return m_path; }

    // The value, cut to maxChars characters when maxChars is not negative.
    QString GetString(const QString& section, const QString& key, const QString& defaultValue,
                      int maxChars = -1) const;

    // The whole number the value starts with (blanks, an optional sign, decimal digits);
    // 0 when it starts with none; the default when the key is absent. Values beyond the
    // range of int are clamped.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;

    // Sets the key's value, adding the section and the key where they are missing and keeping
    // every other line as it was. Returns false, and leaves the file alone, when a name is
    // empty or would break the file's layout (a line end, "=" in a key, "]" in a section), or
    // when the file cannot be written.
    bool WriteString(const QString& section, const QString& key, const QString& value) const;
    // Several keys of one section, written in one replacement of the file; nothing is
    // written when any of them could not be.
    bool WriteStrings(const QString& section,
                      const std::vector<std::pair<QString, QString>>& values) const;

    // Files larger than this are not treated as profiles.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

private:
    QString m_path;
};

// WIN.INI: the file named by the environment variable ZEBA_WIN_INI when that is set and not
// empty, else "zeba/win.ini" in the user's configuration directory ($XDG_CONFIG_HOME, by default
// ~/.config).
QString WinIniPath();
ProfileFile WinIni();
