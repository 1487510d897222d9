#pragma once

#include "setup/core/boxes.h"
#include "setup/core/dde_api.h"
#include "setup/core/prog_man_commands.h"

#include <string>

// Client of the program-group service "PROGMAN": sends its bracketed command strings and asks
// for its groups. Every failure is shown in a box and turned into a 0 result; nothing is
// retried. Quoted arguments carry a '"' of their own doubled, so a title cannot end its string.
class DdeProgMan {
public:
    DdeProgMan(DdeApi& dde, BoxSink& boxes);
    virtual ~DdeProgMan();
    DdeProgMan(const DdeProgMan&) = delete;
    DdeProgMan& operator=(const DdeProgMan&) = delete;

    int CreateGroup(const std::string& name);
    int CreateGroup(const std::string& name, const std::string& groupFile);
    int ShowGroup(const std::string& name, int showCommand);
    int DeleteGroup(const std::string& name);
    int Reload(const std::string& name);
    int AddItem(const std::string& commandLine);
    int AddItem(const std::string& commandLine, const std::string& title);
    int AddItem(const std::string& commandLine, const std::string& title,
                const std::string& iconPath);
    int AddItem(const std::string& commandLine, const std::string& title,
                const std::string& iconPath, int iconIndex);
    int AddItem(const std::string& commandLine, const std::string& title,
                const std::string& iconPath, int iconIndex, int x, int y);
    int AddItem(const std::string& commandLine, const std::string& title,
                const std::string& iconPath, int iconIndex, int x, int y,
                const std::string& defaultDir);
    int AddItem(const std::string& commandLine, const std::string& title,
                const std::string& iconPath, int iconIndex, int x, int y,
                const std::string& defaultDir, const std::string& hotKey);
    int AddItem(const std::string& commandLine, const std::string& title,
                const std::string& iconPath, int iconIndex, int x, int y,
                const std::string& defaultDir, const std::string& hotKey, int minimize);
    int ReplaceItem(const std::string& name);
    int DeleteItem(const std::string& name);
    int ExecuteCommand(const std::string& command);
    int ExitProgman(bool save);

    int RequestGroups();
    int RequestGroup(const std::string& name);
    int ListGroupItems(const std::string& name);
    std::size_t GetData(char* destination, std::size_t max);
    void ReleaseRequest();

    // The last requested data: the group list, a group's description or its item titles.
    const std::string& GroupData() const { return m_groupData; }
    // The command or request item last sent.
    const std::string& Command() const { return m_command; }

    virtual void ReportGeneralError(int code);
    virtual void ReportDdeError(unsigned code);

    // The library's notifications.
    void Callback(unsigned type);

private:
    int Connect();
    int Send(std::string command);
    int Transact(DdeTransactionType type);
    int StoreRequestData();

    DdeApi& m_dde;
    BoxSink& m_boxes;
    std::string m_groupData;
    bool m_initialized = false;
    DdeHandle m_conversation = 0;
    DdeHandle m_serviceName = 0;
    DdeHandle m_topicName = 0;
    DdeHandle m_itemName = 0;
    std::string m_command;
    bool m_connected = false;
    DdeHandle m_lastData = 0;
};

// The library error texts, as shown.
std::string DdeErrorText(unsigned code);
