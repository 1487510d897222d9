/*
 * Turns method calls into bracketed PROGMAN command strings, or into requests for its group lists,
 * and carries them over one DDE conversation. Commands go through Send and requests through
 * RequestGroups; both open the conversation on first use with Connect and then hand m_command to
 * Transact. Each step reads the library's last error directly after its call and maps it to a box
 * and a 0, or to a 1. Requested text ends up in m_groupData, which RequestGroup and ListGroupItems
 * each replace with something narrower, so callers must read it before the next request.
 */
#include "setup/core/dde_prog_man.h"

#include <cstring>
#include <utility>

namespace {

const char* const kServiceName = "PROGMAN";
const char* const kTopicName = "PROGMAN";

std::string Number(int value) {
    return std::to_string(value);
}

} // namespace

// An empty result marks a code without a text, DMLERR_NO_ERROR included; ReportDdeError relies on
// that to fall back to general error 100. Codes 0x4000 to 0x4006 carry an explanation on a second
// line, the rest just name, value and header.
std::string DdeErrorText(unsigned code) {
    switch (code) {
    case DMLERR_ADVACKTIMEOUT:
        return "DMLERR_ADVACKTIMEOUT  0x4000  ddeml.h\nA request for a synchronous advise "
               "transaction has timed out.";
    case DMLERR_BUSY:
        return "DMLERR_BUSY  0x4001  ddeml.h\nThe response to the transaction caused the "
               "DDE_FBUSY bit to be set.";
    case DMLERR_DATAACKTIMEOUT:
        return "DMLERR_DATAACKTIMEOUT  0x4002  ddeml.h\nA request for a synchronous data "
               "transaction has timed out.";
    case DMLERR_DLL_NOT_INITIALIZED:
        return "DMLERR_DLL_NOT_INITIALIZED  0x4003  ddeml.h\nA DDEML function was called "
               "without first calling the DdeInitialize function, or an invalid instance "
               "identifier was passed to a DDEML function.";
    case DMLERR_DLL_USAGE:
        return "DMLERR_DLL_USAGE  0x4004  ddeml.h\nAn application initialized as "
               "APPCLASS_MONITOR has attempted to perform a DDE transaction, or an application "
               "initialized as APPCMD_CLIENTONLY has attempted to perform server transactions.";
    case DMLERR_EXECACKTIMEOUT:
        return "DMLERR_EXECACKTIMEOUT  0x4005  ddeml.h\nA request for a synchronous execute "
               "transaction has timed out.";
    case DMLERR_INVALIDPARAMETER:
        return "DMLERR_INVALIDPARAMETER  0x4006  ddeml.h\nA parameter failed to be validated "
               "by the DDEML. Some of the possible causes are as follows:\n* The application "
               "used a data handle initialized with a different item-name handle than required "
               "by the transaction.\n* The application used a data handle that was initialized "
               "with a different clipboard data format than required by the transaction.\n* The "
               "application used a client-side conversation handle with a server-side function "
               "or vise versa.\n* The application used a freed data handle or string handle. "
               "\n* More than one instance of the application used the same object.";
    case DMLERR_MEMORY_ERROR:
        return "DMLERR_MEMORY_ERROR 0x4008  ddeml.h";
    case DMLERR_NOTPROCESSED:
        return "DMLERR_NOTPROCESSED 0x4009  ddeml.h";
    case DMLERR_NO_CONV_ESTABLISHED:
        return "DMLERR_NO_CONV_ESTABLISHED 0x400a  ddeml.h";
    case DMLERR_POKEACKTIMEOUT:
        return "DMLERR_POKEACKTIMEOUT 0x400b  ddeml.h";
    case DMLERR_POSTMSG_FAILED:
        return "DMLERR_POSTMSG_FAILED 0x400c  ddeml.h";
    case DMLERR_REENTRANCY:
        return "DMLERR_REENTRANCY 0x400d  ddeml.h";
    case DMLERR_SERVER_DIED:
        return "DMLERR_SERVER_DIED 0x400e  ddeml.h";
    case DMLERR_SYS_ERROR:
        return "DMLERR_SYS_ERROR 0x400f  ddeml.h";
    case DMLERR_UNADVACKTIMEOUT:
        return "DMLERR_UNADVACKTIMEOUT 0x4010  ddeml.h";
    default:
        return {};
    }
}

DdeProgMan::DdeProgMan(DdeApi& dde, BoxSink& boxes) : m_dde(dde), m_boxes(boxes) {}

// Teardown runs in reverse of Connect: the conversation ends before the names it was opened with
// are freed, and Uninitialize comes last because string handles belong to the initialized
// instance. Each handle is tested first, since Connect may have stopped at any stage.
DdeProgMan::~DdeProgMan() {
    if (m_conversation)
        m_dde.Disconnect(m_conversation);
    ReleaseRequest();
    if (m_initialized) {
        if (m_serviceName)
            m_dde.FreeStringHandle(m_serviceName);
        if (m_topicName)
            m_dde.FreeStringHandle(m_topicName);
        m_dde.Uninitialize();
    }
}

// Codes 100 to 103 have a text and the caption "General Error". Any other code shows an empty box
// whose caption says that this function itself was given an unknown case.
void DdeProgMan::ReportGeneralError(int code) {
    Box box{.text = "",
            .caption = "Unknown case in General Error module",
            .icon = BoxIcon::None,
            .ownedByDialog = false};
    switch (code) {
    case 100:
        box.text = "Unknown case.";
        break;
    case 101:
        box.text = "DDEConnect did not.";
        break;
    case 102:
        box.text = "Parameter out of bounds";
        break;
    case 103:
        box.text = "Error while parsing Group data.";
        break;
    }
    if (code >= 100 && code <= 103)
        box.caption = "General Error";
    m_boxes.Show(box);
}

void DdeProgMan::ReportDdeError(unsigned code) {
    const std::string text = DdeErrorText(code);
    if (text.empty()) {
        ReportGeneralError(100);
        return;
    }
    m_boxes.Show(
        Box{.text = text, .caption = "DDEML Error", .icon = BoxIcon::None, .ownedByDialog = false});
}

// Bound as the library callback in Connect, so it may run while another call is in progress. It
// just shows a box; other notification types are ignored.
void DdeProgMan::Callback(unsigned type) {
    if (type == XTYP_ERROR)
        m_boxes.Show(Box{.text = "A critical DDE error has occured.",
                         .caption = "Error",
                         .icon = BoxIcon::Information,
                         .ownedByDialog = false});
    else if (type == XTYP_DISCONNECT)
        m_boxes.Show(Box{.text = "Disconnected.",
                         .caption = "Notice",
                         .icon = BoxIcon::Information,
                         .ownedByDialog = false});
}

// Can be called again after a failure: m_initialized and the two name handles survive, so a second
// attempt resumes at the step that failed instead of initializing twice. m_connected is set only
// on full success, which is what lets Send and RequestGroups skip this call later.
int DdeProgMan::Connect() {
    if (!m_initialized) {
        // The callback captures this, so the object has to stay at its address until the
        // destructor has called Uninitialize; the deleted copy operations help to keep that so.
        const unsigned result =
            m_dde.Initialize([this](unsigned type) { Callback(type); }, APPCMD_CLIENTONLY);
        if (result == DMLERR_DLL_USAGE || result == DMLERR_INVALIDPARAMETER ||
            result == DMLERR_SYS_ERROR) {
            ReportDdeError(result);
            return 0;
        }
        if (result != DMLERR_NO_ERROR) {
            ReportGeneralError(100);
            return 0;
        }
        m_initialized = true;
    }
    if (!m_serviceName)
        m_serviceName = m_dde.CreateStringHandle(kServiceName);
    if (!m_topicName)
        m_topicName = m_dde.CreateStringHandle(kTopicName);
    // Without both names there is nothing to connect to; this is reported as general error 101,
    // not as a library error.
    if (!m_serviceName || !m_topicName) {
        ReportGeneralError(101);
        return 0;
    }
    m_conversation = m_dde.Connect(m_serviceName, m_topicName);
    const unsigned error = m_dde.GetLastError();
    // Both tests are needed: a zero conversation with no error set still counts as failure and
    // ends in general error 100 below.
    if (error == DMLERR_NO_ERROR && m_conversation) {
        m_connected = true;
        return 1;
    }
    if (error == DMLERR_DLL_NOT_INITIALIZED || error == DMLERR_INVALIDPARAMETER ||
        error == DMLERR_NO_CONV_ESTABLISHED)
        ReportDdeError(error);
    else
        ReportGeneralError(100);
    return 0;
}

// Sends m_command, which the caller must have set, as an execute string or as the name of the
// requested item. Success is judged by the last error alone, not by the handle in m_lastData. A
// Poke answers 0 without touching the library or showing a box.
int DdeProgMan::Transact(DdeTransactionType type) {
    switch (type) {
    case DdeTransactionType::Execute:
        // The length is size() + 1 so that the terminating zero travels with the command:
        // "[Reload("A")]" has 13 characters and goes out as 14 bytes.
        m_lastData = m_dde.ClientTransaction(std::string(m_command.c_str(), m_command.size() + 1),
                                             m_conversation, 0, type, 1000);
        break;
    case DdeTransactionType::Request:
        // The item handle outlives the transaction, so the previous request's handle is freed here
        // before its variable is overwritten; the last one is left to ReleaseRequest.
        if (m_itemName)
            m_dde.FreeStringHandle(m_itemName);
        m_itemName = m_dde.CreateStringHandle(m_command);
        m_lastData = m_dde.ClientTransaction({}, m_conversation, m_itemName, type, 5000);
        break;
    default:
        return 0;
    }
    const unsigned error = m_dde.GetLastError();
    switch (error) {
    case DMLERR_NO_ERROR:
        return 1;
    // The exception below compares the whole command text, so the two strings must stay identical
    // to those ExitProgman builds.
    case DMLERR_EXECACKTIMEOUT:
        // The shell ends without acknowledging its own exit.
        if (m_command == "[ExitProgman(0)]" || m_command == "[ExitProgman(1)]")
            return 1;
        ReportDdeError(error);
        return 0;
    case DMLERR_ADVACKTIMEOUT:
    case DMLERR_BUSY:
    case DMLERR_DATAACKTIMEOUT:
    case DMLERR_DLL_NOT_INITIALIZED:
    case DMLERR_INVALIDPARAMETER:
    case DMLERR_MEMORY_ERROR:
    case DMLERR_NOTPROCESSED:
    case DMLERR_NO_CONV_ESTABLISHED:
    case DMLERR_POKEACKTIMEOUT:
    case DMLERR_POSTMSG_FAILED:
    case DMLERR_REENTRANCY:
    case DMLERR_SERVER_DIED:
    case DMLERR_UNADVACKTIMEOUT:
        ReportDdeError(error);
        return 0;
    default:
        ReportGeneralError(100);
        return 0;
    }
}

// m_command changes only once a conversation exists, so after a failed Connect Command() still
// gives the earlier command.
int DdeProgMan::Send(std::string command) {
    if (!m_connected && !Connect())
        return 0;
    m_command = std::move(command);
    return Transact(DdeTransactionType::Execute);
}

int DdeProgMan::CreateGroup(const std::string& name) {
    return Send("[CreateGroup(" + QuotedArgument(name) + ")]");
}

int DdeProgMan::CreateGroup(const std::string& name, const std::string& groupFile) {
    return Send("[CreateGroup(" + QuotedArgument(name) + "," + groupFile + ")]");
}

// A showCommand outside 1 to 8 answers 0 before anything is sent, and without a box.
int DdeProgMan::ShowGroup(const std::string& name, int showCommand) {
    if (showCommand < 1 || showCommand > 8)
        return 0;
    return Send("[ShowGroup(" + QuotedArgument(name) + ", " + Number(showCommand) + ")]");
}

int DdeProgMan::DeleteGroup(const std::string& name) {
    return Send("[DeleteGroup(" + QuotedArgument(name) + ")]");
}

int DdeProgMan::Reload(const std::string& name) {
    return Send("[Reload(" + QuotedArgument(name) + ")]");
}

// PROGMAN adds items to its active group, so a CreateGroup or ShowGroup has to come first. In all
// the overloads commandLine, iconPath and defaultDir go in as given, and a comma inside them would
// start the next argument unless the caller quotes them. Arguments are positional, which is why
// each longer overload repeats all the earlier ones: "Z.EXE" with title "Zeba" gives
// [AddItem(Z.EXE,"Zeba")].
int DdeProgMan::AddItem(const std::string& commandLine) {
    return Send("[AddItem(" + commandLine + ")]");
}

int DdeProgMan::AddItem(const std::string& commandLine, const std::string& title) {
    return Send("[AddItem(" + commandLine + "," + QuotedArgument(title) + ")]");
}

int DdeProgMan::AddItem(const std::string& commandLine, const std::string& title,
                        const std::string& iconPath) {
    return Send("[AddItem(" + commandLine + "," + QuotedArgument(title) + "," + iconPath + ")]");
}

int DdeProgMan::AddItem(const std::string& commandLine, const std::string& title,
                        const std::string& iconPath, int iconIndex) {
    return Send("[AddItem(" + commandLine + "," + QuotedArgument(title) + "," + iconPath + "," +
                Number(iconIndex) + ")]");
}

int DdeProgMan::AddItem(const std::string& commandLine, const std::string& title,
                        const std::string& iconPath, int iconIndex, int x, int y) {
    return Send("[AddItem(" + commandLine + "," + QuotedArgument(title) + "," + iconPath + "," +
                Number(iconIndex) + "," + Number(x) + "," + Number(y) + ")]");
}

int DdeProgMan::AddItem(const std::string& commandLine, const std::string& title,
                        const std::string& iconPath, int iconIndex, int x, int y,
                        const std::string& defaultDir) {
    return Send("[AddItem(" + commandLine + "," + QuotedArgument(title) + "," + iconPath + "," +
                Number(iconIndex) + "," + Number(x) + "," + Number(y) + "," + defaultDir + ")]");
}

int DdeProgMan::AddItem(const std::string& commandLine, const std::string& title,
                        const std::string& iconPath, int iconIndex, int x, int y,
                        const std::string& defaultDir, const std::string& hotKey) {
    return Send("[AddItem(" + commandLine + "," + QuotedArgument(title) + "," + iconPath + "," +
                Number(iconIndex) + "," + Number(x) + "," + Number(y) + "," + defaultDir + "," +
                QuotedArgument(hotKey) + ")]");
}

int DdeProgMan::AddItem(const std::string& commandLine, const std::string& title,
                        const std::string& iconPath, int iconIndex, int x, int y,
                        const std::string& defaultDir, const std::string& hotKey, int minimize) {
    return Send("[AddItem(" + commandLine + "," + QuotedArgument(title) + "," + iconPath + "," +
                Number(iconIndex) + "," + Number(x) + "," + Number(y) + "," + defaultDir + "," +
                QuotedArgument(hotKey) + "," + Number(minimize) + ")]");
}

// PROGMAN removes the item and remembers its place for the next AddItem, so the replacement should
// follow directly.
int DdeProgMan::ReplaceItem(const std::string& name) {
    return Send("[ReplaceItem(" + QuotedArgument(name) + ")]");
}

int DdeProgMan::DeleteItem(const std::string& name) {
    return Send("[DeleteItem(" + QuotedArgument(name) + ")]");
}

// The text goes out unchanged; brackets and quoting are the caller's business.
int DdeProgMan::ExecuteCommand(const std::string& command) {
    return Send(command);
}

int DdeProgMan::ExitProgman(bool save) {
    return Send(save ? "[ExitProgman(1)]" : "[ExitProgman(0)]");
}

// Reads the data handle of the last transaction, so it belongs after a successful request. A 0 can
// mean no data or an error already shown.
std::size_t DdeProgMan::GetData(char* destination, std::size_t max) {
    const std::size_t size = m_dde.GetData(m_lastData, destination, max);
    const unsigned error = m_dde.GetLastError();
    if (error == DMLERR_NO_ERROR)
        return size;
    if (error == DMLERR_DLL_NOT_INITIALIZED || error == DMLERR_INVALIDPARAMETER)
        ReportDdeError(error);
    else
        ReportGeneralError(100);
    return 0;
}

// Asks for the size first, then copies into a buffer of that size. A size of 0 leaves m_groupData
// empty and still answers 1.
int DdeProgMan::StoreRequestData() {
    m_groupData.clear();
    const std::size_t size = GetData(nullptr, 0);
    if (!size)
        return 1;
    std::string data(size, '\0');
    const std::size_t copied = GetData(data.data(), size);
    data.resize(copied);
    // The data carries its own terminating zero; the text ends there.
    if (const std::size_t end = data.find('\0'); end != std::string::npos)
        data.resize(end);
    m_groupData = std::move(data);
    return 1;
}

int DdeProgMan::RequestGroups() {
    if (!m_connected && !Connect())
        return 0;
    m_command = "Groups";
    if (!Transact(DdeTransactionType::Request))
        return 0;
    return StoreRequestData();
}

// Fetches the group list first and asks for the group only if it is listed. An unlisted name
// answers 0 without a box, and m_groupData then still holds the list.
int DdeProgMan::RequestGroup(const std::string& name) {
    if (!RequestGroups())
        return 0;
    // The name must be a whole line of the list, not the end of a longer name.
    bool listed = false;
    // Only lines closed by "\r\n" are compared. In "Main\r\nZeba\r\n" the lines start at 0 and 6,
    // so "Zeba" matches at 6 while "eba" matches nothing.
    for (std::size_t at = 0; !listed && at < m_groupData.size();) {
        const std::size_t end = m_groupData.find("\r\n", at);
        if (end == std::string::npos)
            break;
        listed = m_groupData.compare(at, end - at, name) == 0;
        at = end + 2;
    }
    if (!listed)
        return 0;
    m_command = name;
    if (!Transact(DdeTransactionType::Request))
        return 0;
    return StoreRequestData();
}

// Reduces the group's description to its item titles, one per line. The first line describes the
// group itself and is skipped; each later line is expected to begin with a quoted title.
int DdeProgMan::ListGroupItems(const std::string& name) {
    if (!RequestGroup(name))
        return 0;
    const std::string& data = m_groupData;
    const std::size_t size = data.size();
    // End of the line that starts at or after pos: the first carriage return, or the character
    // before a line feed.
    auto lineEnd = [&](std::size_t pos) {
        while (pos < size && data[pos] != '\r' && !(pos + 1 < size && data[pos + 1] == '\n'))
            ++pos;
        return pos;
    };
    std::string titles;
    std::size_t pos = lineEnd(1);
    while (pos + 3 < size) {
        // Steps over the line break and the opening quote. For "G"\r\n"Edit",x\r\n, 15 characters
        // long, the first line ends at 3, so the title starts at 6 and closes at 10; the next line
        // end is 13, and 13 + 3 is past the size, which ends the loop with "Edit\r\n".
        pos += 3;
        const std::size_t close = data.find('"', pos);
        const std::size_t titleEnd = close == std::string::npos ? size : close;
        titles.append(data, pos, titleEnd - pos);
        titles += "\r\n";
        pos = lineEnd(titleEnd);
    }
    // data refers to m_groupData, so the titles are gathered separately and moved in only when the
    // scan is done.
    m_groupData = std::move(titles);
    return 1;
}

// Zeroing the handle makes repeated calls harmless, including the one from the destructor.
void DdeProgMan::ReleaseRequest() {
    m_groupData.clear();
    if (m_itemName) {
        m_dde.FreeStringHandle(m_itemName);
        m_itemName = 0;
    }
}
