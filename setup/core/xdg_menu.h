#pragma once

#include <string>
#include <vector>

// The desktop's application menu as files in the user's XDG folders, in the layout of
// xdg-desktop-menu: a group is a menu folder (a ".directory" file and a merged ".menu"), an
// item a desktop entry listed in its group's menu. File names carry the group's id as their
// vendor prefix ("tavrel-zeba-v2.desktop").

struct XdgDirs {
    std::string dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    std::string configHome; // $XDG_CONFIG_HOME, else ~/.config
};

// Empty folders when neither the XDG variable nor HOME is set.
XdgDirs XdgDirsFromEnvironment();

// Lower-case letters and digits of the name, other runs turned into one "-"; empty when none.
std::string MenuId(const std::string& name);

// A value of type string or localestring: "\" and line ends escaped, a leading blank as "\s".
std::string DesktopString(const std::string& text);

// The Exec value that runs these words as they are: each word quoted, '"', '`', '$' and '\'
// escaped inside the quotes, '%' doubled, and the whole escaped as a string value.
std::string ExecValue(const std::vector<std::string>& words);

// What in the text an entry's Exec cannot carry so that the desktop's launchers start it: a
// control character (a line break, a tab), bytes that are not UTF-8, or a "%" (which the
// launchers look for in the program's path before they undo "%%"). Empty when it carries all.
std::string UncarriedInExec(const std::string& text);

struct MenuItem {
    std::string title;
    std::vector<std::string> command; // program path, then its arguments
    std::string workingDir;
    std::string icon;
};

std::string DesktopEntryText(const MenuItem& item);

// The sizes of the hicolor theme an item's icon is installed in.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128};

// An item's icon: a PNG picture for each size of kIconSizes it is drawn in, and an SVG one for
// the scalable size when there is one.
struct IconSet {
    std::vector<std::pair<int, std::string>> pngs{};
    std::string svg{};
    bool Empty() const { return pngs.empty() && svg.empty(); }
};

class XdgMenu {
public:
    explicit XdgMenu(XdgDirs dirs);

    // Each returns false when a file could not be written or removed; nothing half-written is
    // left under a final name.
    bool WriteGroup(const std::string& group);
    bool DeleteGroup(const std::string& group);
    // The icon, when given, is installed under the item's own icon name; an entry that the
    // desktop's launchers would not start (UncarriedInExec) is refused.
    bool WriteItem(const std::string& group, MenuItem item, const IconSet& icon);
    bool DeleteItem(const std::string& group, const std::string& title);

    // The groups this service made, by name.
    std::vector<std::string> Groups() const;
    bool HasGroup(const std::string& group) const;
    // The items listed in a group's menu.
    std::vector<MenuItem> Items(const std::string& group) const;

    std::string DirectoryFile(const std::string& group) const;
    std::string MenuFile(const std::string& group) const;
    std::string EntryFile(const std::string& group, const std::string& title) const;
    // The PNG file of one size, or with size 0 the scalable SVG file.
    std::string IconFile(const std::string& group, const std::string& title, int size) const;

private:
    std::vector<std::string> MenuEntries(const std::string& group) const;
    bool WriteMenu(const std::string& group, const std::vector<std::string>& entries);

    XdgDirs m_dirs;
};

// Writes the file through a temporary file in its folder (made when missing) and a rename.
bool ReplaceFile(const std::string& path, const std::string& content);
