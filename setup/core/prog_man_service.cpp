/*
 * Carries out program-group command strings on the desktop menu and reads the menu back as text.
 * Execute parses the whole data first, then Run takes the commands one by one. Creating or showing
 * a group makes it the current one, and the item commands work on that group, so they are refused
 * until a group command has succeeded. Request only reads and leaves the current group alone.
 */
#include "setup/core/prog_man_service.h"

#include <strings.h>

namespace {

bool Is(const std::string& name, const char* command) {
    return strcasecmp(name.c_str(), command) == 0;
}

// Expects a path with a '/' in it, which AddItem has checked: "/opt/app/run" gives "/opt/app", and
// "/run" gives "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

ProgManService::ProgManService(XdgMenu menu, IconSet defaultIcon)
    : m_menu(std::move(menu)), m_defaultIcon(std::move(defaultIcon)) {}

unsigned ProgManService::Execute(const std::string& data) {
    const std::optional<std::vector<ProgManCommand>> commands = ParseProgManCommands(data);
    if (!commands)
        return DMLERR_NOTPROCESSED;
    // The first refused command ends the run; what the commands before it did to the menu stays
    // done.
    for (const ProgManCommand& command : *commands) {
        if (!Run(command))
            return DMLERR_NOTPROCESSED;
    }
    return DMLERR_NO_ERROR;
}

bool ProgManService::Run(const ProgManCommand& command) {
    const std::vector<CommandArgument>& args = command.arguments;
    const std::string first = args.empty() ? "" : args[0].value;
    if (Is(command.name, "CreateGroup")) {
        // A group file has no meaning here; the menu folder is the group.
        if (args.empty() || args.size() > 2 || !m_menu.WriteGroup(first))
            return false;
        m_currentGroup = first;
        return true;
    }
    if (Is(command.name, "ShowGroup")) {
        if (args.size() != 2 || !m_menu.HasGroup(first))
            return false;
        m_currentGroup = first;
        return true;
    }
    if (Is(command.name, "DeleteGroup")) {
        if (args.size() != 1 || !m_menu.DeleteGroup(first))
            return false;
        // Item commands are refused from here on until another group is created or shown.
        if (m_currentGroup == first)
            m_currentGroup.clear();
        return true;
    }
    if (Is(command.name, "Reload"))
        return args.size() <= 1 && (args.empty() || m_menu.HasGroup(first));
    if (Is(command.name, "AddItem"))
        return AddItem(args);
    // ReplaceItem only takes the old item out; the new one comes from an AddItem after it.
    if (Is(command.name, "ReplaceItem") || Is(command.name, "DeleteItem"))
        return args.size() == 1 && !m_currentGroup.empty() &&
               m_menu.DeleteItem(m_currentGroup, first);
    if (Is(command.name, "ExitProgman"))
        return args.size() <= 1;
    return false;
}

bool ProgManService::AddItem(const std::vector<CommandArgument>& args) {
    if (args.empty() || args.size() > 9 || m_currentGroup.empty())
        return false;
    MenuItem item;
    item.command = CommandLineWords(args[0]);
    if (item.command.empty() || item.command.front().front() != '/')
        return false;
    const std::string& program = item.command.front();
    // Without a title the program's file name serves: "/opt/app/run" becomes "run".
    item.title = args.size() > 1 ? args[1].value : program.substr(program.rfind('/') + 1);
    item.icon = args.size() > 2 ? args[2].value : "";
    item.workingDir = args.size() > 6 && !args[6].value.empty() ? args[6].value : FolderOf(program);
    // An item that names its own icon gets an empty set, which makes WriteItem keep that name.
    return m_menu.WriteItem(m_currentGroup, item, item.icon.empty() ? m_defaultIcon : IconSet());
}

std::optional<std::string> ProgManService::Request(const std::string& item) {
    if (Is(item, "Groups")) {
        std::string list;
        for (const std::string& group : m_menu.Groups())
            list += group + "\r\n";
        // The zero is part of the reply and counts in its length.
        return list + '\0';
    }
    if (!m_menu.HasGroup(item))
        return std::nullopt;
    const std::vector<MenuItem> items = m_menu.Items(item);
    std::string description = QuotedArgument(item) + "," + m_menu.MenuFile(item) + "," +
                              std::to_string(items.size()) + ",1\r\n";
    for (const MenuItem& entry : items) {
        std::string commandLine;
        for (const std::string& word : entry.command)
            commandLine += (commandLine.empty() ? "" : " ") + word;
        description += QuotedArgument(entry.title) + "," + QuotedArgument(commandLine) + "," +
                       entry.workingDir + "," + entry.icon + ",0,0,0,0,0\r\n";
    }
    return description + '\0';
}
