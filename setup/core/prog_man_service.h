#pragma once

#include "setup/core/local_dde.h"
#include "setup/core/prog_man_commands.h"
#include "setup/core/xdg_menu.h"

#include <optional>
#include <string>

// The program-group service "PROGMAN" of the local exchange: carries out the group and item
// commands on the desktop's menu. A command it cannot carry out exactly is refused
// (DMLERR_NOTPROCESSED); in particular an item's Exec always runs the command line's own
// program, which must be a full path.
class ProgManService : public DdeServer {
public:
    // The icon is given to items whose command names none.
    ProgManService(XdgMenu menu, IconSet defaultIcon);

    unsigned Execute(const std::string& data) override;
    std::optional<std::string> Request(const std::string& item) override;

    const XdgMenu& Menu() const { return m_menu; }

private:
    bool Run(const ProgManCommand& command);
    bool AddItem(const std::vector<CommandArgument>& args);

    XdgMenu m_menu;
    IconSet m_defaultIcon;
    std::string m_currentGroup;
};
