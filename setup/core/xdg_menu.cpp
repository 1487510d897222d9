/*
 * Keeps program groups as freedesktop files in the user's data and configuration folders: a
 * .directory file makes the group exist, a .menu file lists its entries, and each item has a
 * .desktop file and perhaps icons. Only the two base folders are held in memory; paths are worked
 * out from MenuId of the names, and the files are read afresh on each call. A group has to be
 * written before its items, and the list in the .menu file decides which items it has. Writing
 * goes through ReplaceFile, and EntryValue and ExecWords undo the escaping on the way back.
 */
#include "setup/core/xdg_menu.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kGroupMarker = "X-ProgMan-Group";

// An unset variable and an empty one look the same to the caller.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string JoinedPath(std::string folder, const std::string& name) {
    folder += '/';
    folder += name;
    return folder;
}

// A name without a slash lies in ".", and "/name" lies in "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// A file that is already gone counts as removed, so a deletion can be repeated, and icon sizes
// that were never written do no harm.
bool RemoveIfThere(const std::string& path) {
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

// A file that is missing or cannot be opened gives empty text; MenuEntries and Items count on
// that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of a key in the [Desktop Entry] group, escapes undone.
std::string EntryValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The "=" is part of the comparison, so "Name" does not match a longer key. The first
        // match in the whole text is taken; section headings are not looked at.
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value;
        for (std::size_t i = key.size() + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char next = line[++i];
                value += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
            } else {
                value += line[i];
            }
        }
        return value;
    }
    // A missing key reads like an empty value, which fits DesktopEntryText leaving out Path and
    // Icon when they are empty.
    return {};
}

// Undoes the quoting of ExecValue, after EntryValue has undone the escapes of the file. The value
// "/opt/my app/run" "50%%", quotes included, gives the two words /opt/my app/run and 50%.
std::vector<std::string> ExecWords(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            // Being in a word is tracked apart from its text, so that "" yields an empty word
            // instead of none.
            quoted = inWord = true;
        } else if (c == ' ') {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string may hold anything, so it is emptied before it is used again.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    // Done after the splitting: %% becomes %, while a single % with something else behind it
    // stays.
    for (std::string& w : words) {
        std::string plain;
        for (std::size_t i = 0; i < w.size(); ++i) {
            plain += w[i];
            if (w[i] == '%' && i + 1 < w.size() && w[i + 1] == '%')
                ++i;
        }
        w = plain;
    }
    return words;
}

} // namespace

// Without HOME a folder may stay empty; WriteGroup then refuses, so nothing is written to a path
// starting at the root.
XdgDirs XdgDirsFromEnvironment() {
    const std::string home = Environment("HOME");
    XdgDirs dirs{Environment("XDG_DATA_HOME"), Environment("XDG_CONFIG_HOME")};
    // Relative values are to be ignored.
    if (dirs.dataHome.empty() || dirs.dataHome.front() != '/')
        dirs.dataHome = home.empty() ? "" : home + "/.local/share";
    if (dirs.configHome.empty() || dirs.configHome.front() != '/')
        dirs.configHome = home.empty() ? "" : home + "/.config";
    return dirs;
}

// Lower-case ASCII letters and digits stay, capitals are lowered, and each run of other bytes
// between them becomes one "-": "My App (2)" gives "my-app-2". Names that differ only in case or
// punctuation share an id and so the same files. A name without ASCII letters or digits gives an
// empty id, which WriteGroup and WriteItem refuse.
std::string MenuId(const std::string& name) {
    std::string id;
    bool gap = false;
    for (unsigned char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool upper = c >= 'A' && c <= 'Z';
        if (keep || upper) {
            if (gap && !id.empty())
                id += '-';
            id += static_cast<char>(upper ? c - 'A' + 'a' : c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return id;
}

std::string DesktopString(const std::string& text) {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == ' ' && i == 0)
            escaped += "\\s";
        else
            escaped += c;
    }
    return escaped;
}

// Escapes twice: first for the quoted words of Exec, then for the file's strings. A backslash in a
// word thus ends up as four, and $ as two backslashes and $. The % is doubled because a single one
// starts a field code.
std::string ExecValue(const std::vector<std::string>& words) {
    std::string exec;
    for (const std::string& word : words) {
        if (!exec.empty())
            exec += ' ';
        exec += '"';
        for (char c : word) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                exec += '\\';
            exec += c;
            if (c == '%')
                exec += '%';
        }
        exec += '"';
    }
    return DesktopString(exec);
}

// Names what stands in the way, or returns nothing when the text can be used. WriteItem asks this
// about the program's path only; a % in an argument still passes, doubled by ExecValue.
std::string UncarriedInExec(const std::string& text) {
    for (const unsigned char c : text) {
        if (c == '\n' || c == '\r')
            return "a line break";
        if (c == '\t')
            return "a tab";
        if (c < 0x20 || c == 0x7f)
            return "a control character";
        if (c == '%')
            return "a %";
    }
    // Invalid bytes turn into replacement characters on the way through QString, so the text comes
    // back changed.
    if (QString::fromUtf8(text).toUtf8().toStdString() != text)
        return "bytes that are not UTF-8";
    return {};
}

std::string DesktopEntryText(const MenuItem& item) {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n"
                       "Name=" +
                       DesktopString(item.title) + "\nExec=" + ExecValue(item.command) + "\n";
    if (!item.workingDir.empty())
        text += "Path=" + DesktopString(item.workingDir) + "\n";
    if (!item.icon.empty())
        text += "Icon=" + DesktopString(item.icon) + "\n";
    // A main category, for desktops that list entries by category and ignore menu folders.
    text += "Terminal=false\nCategories=Office;\n";
    return text;
}

// Writes a temporary file beside the target and renames it, so that a reader sees either the old
// content or the new, never a part. Missing folders are created first. On failure the temporary
// file is removed and the old file stays.
bool ReplaceFile(const std::string& path, const std::string& content) {
    std::error_code error;
    std::filesystem::create_directories(FolderOf(path), error);
    if (error)
        return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool written = true;
    for (std::size_t done = 0; written && done < content.size();) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Writing nothing counts as a failure and ends the loop; empty content never enters it and
        // gives an empty file.
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // mkstemp leaves the file readable by its owner only. The data is forced to disk before the
    // rename, so that after a crash the name does not point to unfinished content.
    written = written && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // close stands first so that it runs after a failed write too.
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

XdgMenu::XdgMenu(XdgDirs dirs) : m_dirs(std::move(dirs)) {}

// The id appears twice, as in "my-app-my-app.directory". WriteMenu puts the same name together on
// its own, so the two must change together.
std::string XdgMenu::DirectoryFile(const std::string& group) const {
    const std::string id = MenuId(group);
    return m_dirs.dataHome + "/desktop-directories/" + id + "-" + id + ".directory";
}

std::string XdgMenu::MenuFile(const std::string& group) const {
    const std::string id = MenuId(group);
    return m_dirs.configHome + "/menus/applications-merged/" + id + "-" + id + ".menu";
}

std::string XdgMenu::EntryFile(const std::string& group, const std::string& title) const {
    return m_dirs.dataHome + "/applications/" + MenuId(group) + "-" + MenuId(title) + ".desktop";
}

// Size 0 stands for the scalable SVG; other sizes are PNG files in a folder such as "48x48".
std::string XdgMenu::IconFile(const std::string& group, const std::string& title, int size) const {
    const std::string name = MenuId(group) + "-" + MenuId(title);
    if (size == 0)
        return m_dirs.dataHome + "/icons/hicolor/scalable/apps/" + name + ".svg";
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    return m_dirs.dataHome + "/icons/hicolor/" + folder + "/apps/" + name + ".png";
}

bool XdgMenu::HasGroup(const std::string& group) const {
    struct stat st {};
    return stat(DirectoryFile(group).c_str(), &st) == 0;
}

// Reads the layout WriteMenu produces, with one Filename element to a line, and is no general XML
// reader: a second element on the same line would be missed.
std::vector<std::string> XdgMenu::MenuEntries(const std::string& group) const {
    std::vector<std::string> entries;
    std::istringstream lines(ReadFile(MenuFile(group)));
    std::string line;
    const std::string open = "<Filename>";
    const std::string close = "</Filename>";
    while (std::getline(lines, line)) {
        const std::size_t start = line.find(open);
        const std::size_t end = line.find(close);
        if (start != std::string::npos && end != std::string::npos && end > start)
            entries.push_back(line.substr(start + open.size(), end - start - open.size()));
    }
    return entries;
}

// Nothing is escaped for XML: the id holds only lower-case letters, digits and "-", and so do the
// names WriteItem adds, apart from ".desktop".
bool XdgMenu::WriteMenu(const std::string& group, const std::vector<std::string>& entries) {
    const std::string id = MenuId(group) + "-" + MenuId(group);
    std::string text = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       "    \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n"
                       "    <Name>Applications</Name>\n"
                       "    <Menu>\n"
                       "        <Name>" +
                       id +
                       "</Name>\n"
                       "        <Directory>" +
                       id +
                       ".directory</Directory>\n"
                       "        <Include>\n";
    for (const std::string& entry : entries)
        text += "            <Filename>" + entry + "</Filename>\n";
    text += "        </Include>\n"
            "    </Menu>\n"
            "</Menu>\n";
    return ReplaceFile(MenuFile(group), text);
}

bool XdgMenu::WriteGroup(const std::string& group) {
    if (MenuId(group).empty() || m_dirs.dataHome.empty() || m_dirs.configHome.empty())
        return false;
    const std::string directory = "[Desktop Entry]\n"
                                  "Type=Directory\n"
                                  "Version=1.0\n"
                                  "Name=" +
                                  DesktopString(group) + "\n" + kGroupMarker + "=true\n";
    // The entries already listed are written back, so creating an existing group again keeps its
    // items.
    return ReplaceFile(DirectoryFile(group), directory) && WriteMenu(group, MenuEntries(group));
}

bool XdgMenu::DeleteGroup(const std::string& group) {
    if (!HasGroup(group))
        return false;
    bool removed = true;
    // Items returns its own list, so DeleteItem may rewrite the menu file during the loop. The
    // call stands before "&& removed" so that one failure does not stop the remaining deletions.
    for (const MenuItem& item : Items(group))
        removed = DeleteItem(group, item.title) && removed;
    removed = RemoveIfThere(MenuFile(group)) && removed;
    return RemoveIfThere(DirectoryFile(group)) && removed;
}

// Writes the icons, then the entry, and the menu list last, so the list does not name an entry
// whose file is not there yet. The item is a copy because its icon may be replaced below.
bool XdgMenu::WriteItem(const std::string& group, MenuItem item, const IconSet& icon) {
    if (MenuId(item.title).empty() || !HasGroup(group) || item.command.empty() ||
        !UncarriedInExec(item.command.front()).empty())
        return false;
    if (!icon.Empty()) {
        for (const auto& [size, png] : icon.pngs) {
            if (!ReplaceFile(IconFile(group, item.title, size), png))
                return false;
        }
        if (!icon.svg.empty() && !ReplaceFile(IconFile(group, item.title, 0), icon.svg))
            return false;
        // The bare name without folder or ending, which the desktop looks up in the icon theme at
        // the size it needs.
        item.icon = MenuId(group) + "-" + MenuId(item.title);
    }
    const std::string entry = EntryFile(group, item.title);
    if (!ReplaceFile(entry, DesktopEntryText(item)))
        return false;
    std::vector<std::string> entries = MenuEntries(group);
    const std::string name = entry.substr(entry.rfind('/') + 1);
    // Writing an item again replaces its file but must not list it twice.
    if (std::find(entries.begin(), entries.end(), name) == entries.end())
        entries.push_back(name);
    return WriteMenu(group, entries);
}

bool XdgMenu::DeleteItem(const std::string& group, const std::string& title) {
    const std::string entry = EntryFile(group, title);
    const std::string name = entry.substr(entry.rfind('/') + 1);
    std::vector<std::string> entries = MenuEntries(group);
    const auto listed = std::find(entries.begin(), entries.end(), name);
    // An entry this group does not list is left alone, even if its file exists.
    if (listed == entries.end())
        return false;
    entries.erase(listed);
    bool removed = RemoveIfThere(entry) && RemoveIfThere(IconFile(group, title, 0));
    for (const int size : kIconSizes)
        removed = RemoveIfThere(IconFile(group, title, size)) && removed;
    // The list is rewritten even when a file could not be removed, so the item leaves the menu;
    // the result still tells of the failure.
    return WriteMenu(group, entries) && removed;
}

std::vector<std::string> XdgMenu::Groups() const {
    std::vector<std::string> groups;
    const std::string folder = m_dirs.dataHome + "/desktop-directories";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return groups;
    while (const dirent* file = readdir(dir)) {
        const std::string name = file->d_name;
        // The ending is 10 characters long, so 11 is the shortest name with something before it.
        if (name.size() < 11 || name.compare(name.size() - 10, 10, ".directory") != 0)
            continue;
        const std::string text = ReadFile(JoinedPath(folder, name));
        // The folder is shared with other programs; only files carrying the marker that WriteGroup
        // sets are groups. The name returned is the one given at creation, not the id.
        if (EntryValue(text, kGroupMarker) == "true")
            groups.push_back(EntryValue(text, "Name"));
    }
    closedir(dir);
    // readdir gives no fixed order.
    std::sort(groups.begin(), groups.end());
    return groups;
}

std::vector<MenuItem> XdgMenu::Items(const std::string& group) const {
    std::vector<MenuItem> items;
    for (const std::string& entry : MenuEntries(group)) {
        const std::string text = ReadFile(m_dirs.dataHome + "/applications/" + entry);
        // An entry still listed whose file is gone or empty is passed over; the others keep the
        // order of the menu file.
        if (text.empty())
            continue;
        items.push_back(MenuItem{EntryValue(text, "Name"), ExecWords(EntryValue(text, "Exec")),
                                 EntryValue(text, "Path"), EntryValue(text, "Icon")});
    }
    return items;
}
