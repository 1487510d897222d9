/*
 * Plays the DDE exchange within one process, with plain maps in place of messages between
 * programs. A client calls Initialize, makes string handles for a service and a topic, and
 * connects; Connect turns the names into a server pointer, and ClientTransaction calls that server
 * directly. Failures return 0 and leave a code for GetLastError. The servers are not owned: each
 * must be unregistered before it is destroyed, or the maps keep a dangling pointer.
 */
#include "setup/core/local_dde.h"

#include <algorithm>

void LocalDde::RegisterServer(const std::string& service, const std::string& topic,
                              DdeServer* server) {
    // A second registration under the same pair of names replaces the first; open conversations
    // keep the server they connected to.
    m_servers[{service, topic}] = server;
}

void LocalDde::UnregisterServer(DdeServer* server) {
    std::erase_if(m_servers, [server](const auto& entry) { return entry.second == server; });
    bool ended = false;
    for (auto it = m_conversations.begin(); it != m_conversations.end();) {
        if (it->second == server) {
            it = m_conversations.erase(it);
            ended = true;
        } else {
            ++it;
        }
    }
    // Told once however many conversations ended, and only after the loop, so that the callback
    // cannot disturb the iteration.
    if (ended && m_callback)
        m_callback(XTYP_DISCONNECT);
}

DdeHandle LocalDde::Fail(unsigned error) {
    m_lastError = error;
    return 0;
}

unsigned LocalDde::Initialize(DdeCallback callback, unsigned commandFlags) {
    // Only clients that offer no service of their own are accepted; servers come in through
    // RegisterServer.
    if (!(commandFlags & APPCMD_CLIENTONLY))
        return DMLERR_DLL_USAGE;
    m_callback = std::move(callback);
    m_initialized = true;
    return DMLERR_NO_ERROR;
}

DdeHandle LocalDde::CreateStringHandle(const std::string& text) {
    if (!m_initialized)
        return Fail(DMLERR_DLL_NOT_INITIALIZED);
    const DdeHandle handle = m_next++;
    m_strings[handle] = text;
    return handle;
}

void LocalDde::FreeStringHandle(DdeHandle handle) {
    m_strings.erase(handle);
}

DdeHandle LocalDde::Connect(DdeHandle service, DdeHandle topic) {
    if (!m_initialized)
        return Fail(DMLERR_DLL_NOT_INITIALIZED);
    const auto serviceName = m_strings.find(service);
    const auto topicName = m_strings.find(topic);
    if (serviceName == m_strings.end() || topicName == m_strings.end())
        return Fail(DMLERR_INVALIDPARAMETER);
    const auto server = m_servers.find({serviceName->second, topicName->second});
    if (server == m_servers.end())
        return Fail(DMLERR_NO_CONV_ESTABLISHED);
    // Strings, conversations and data share one counter, so a handle of one kind is not mistaken
    // for another. Uninitialize does not reset it, so old handles are not given out again.
    const DdeHandle conversation = m_next++;
    m_conversations[conversation] = server->second;
    return conversation;
}

DdeHandle LocalDde::ClientTransaction(const std::string& data, DdeHandle conversation,
                                      DdeHandle item, DdeTransactionType type, unsigned) {
    const auto partner = m_conversations.find(conversation);
    if (partner == m_conversations.end())
        return Fail(DMLERR_NO_CONV_ESTABLISHED);
    switch (type) {
    case DdeTransactionType::Execute: {
        const unsigned error = partner->second->Execute(data);
        // The 1 only marks success, since 0 means failure; it is not a handle to data.
        return error ? Fail(error) : 1;
    }
    case DdeTransactionType::Request: {
        const auto name = m_strings.find(item);
        if (name == m_strings.end())
            return Fail(DMLERR_INVALIDPARAMETER);
        std::optional<std::string> answer = partner->second->Request(name->second);
        if (!answer)
            return Fail(DMLERR_NOTPROCESSED);
        // The answer is stored under its own handle and stays readable after Disconnect, until
        // Uninitialize.
        const DdeHandle handle = m_next++;
        m_data[handle] = std::move(*answer);
        return handle;
    }
    case DdeTransactionType::Poke:
        break;
    }
    return Fail(DMLERR_NOTPROCESSED);
}

std::size_t LocalDde::GetData(DdeHandle data, char* destination, std::size_t max) {
    const auto found = m_data.find(data);
    if (found == m_data.end()) {
        Fail(DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // A null destination asks for the size, so a client can measure, allocate and call again. The
    // copy is cut at max, and no terminating zero is added.
    if (!destination)
        return found->second.size();
    const std::size_t size = std::min(max, found->second.size());
    std::copy_n(found->second.data(), size, destination);
    return size;
}

unsigned LocalDde::GetLastError() {
    // Reading the error also clears it, so a second call gives DMLERR_NO_ERROR.
    return std::exchange(m_lastError, DMLERR_NO_ERROR);
}

void LocalDde::Disconnect(DdeHandle conversation) {
    m_conversations.erase(conversation);
}

void LocalDde::Uninitialize() {
    // Only the client's side is dropped; the registered servers stay for the next Initialize.
    m_conversations.clear();
    m_strings.clear();
    m_data.clear();
    m_callback = nullptr;
    m_initialized = false;
}
