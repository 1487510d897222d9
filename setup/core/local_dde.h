#pragma once

#include "setup/core/dde_api.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A server of the local exchange, found by its service and topic names.
class DdeServer {
public:
    virtual ~DdeServer() = default;
    // The execute data as sent (with its terminating zero); DMLERR_NO_ERROR when done, else
    // the error the client is to see.
    virtual unsigned Execute(const std::string& data) = 0;
    // The item's data, or nothing when the item is unknown.
    virtual std::optional<std::string> Request(const std::string& item) = 0;
};

// The exchange inside this process: clients reach the servers registered with it. A name that
// no server has registered gives the not-established error, as when the shell is not running.
class LocalDde : public DdeApi {
public:
    void RegisterServer(const std::string& service, const std::string& topic, DdeServer* server);
    // Conversations with it end, and their clients are told.
    void UnregisterServer(DdeServer* server);

    unsigned Initialize(DdeCallback callback, unsigned commandFlags) override;
    DdeHandle CreateStringHandle(const std::string& text) override;
    void FreeStringHandle(DdeHandle handle) override;
    DdeHandle Connect(DdeHandle service, DdeHandle topic) override;
    DdeHandle ClientTransaction(const std::string& data, DdeHandle conversation, DdeHandle item,
                                DdeTransactionType type, unsigned timeoutMs) override;
    std::size_t GetData(DdeHandle data, char* destination, std::size_t max) override;
    unsigned GetLastError() override;
    void Disconnect(DdeHandle conversation) override;
    void Uninitialize() override;

private:
    DdeHandle Fail(unsigned error);

    std::map<std::pair<std::string, std::string>, DdeServer*> m_servers;
    std::map<DdeHandle, std::string> m_strings;
    std::map<DdeHandle, DdeServer*> m_conversations;
    std::map<DdeHandle, std::string> m_data;
    DdeCallback m_callback;
    bool m_initialized = false;
    DdeHandle m_next = 1;
    unsigned m_lastError = DMLERR_NO_ERROR;
};
