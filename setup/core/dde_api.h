#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The dynamic data exchange library as the program-group client uses it: handles are numbers,
// 0 is failure, and the last error is read (and cleared) after each call.

inline constexpr unsigned DMLERR_NO_ERROR = 0;
inline constexpr unsigned DMLERR_ADVACKTIMEOUT = 0x4000;
inline constexpr unsigned DMLERR_BUSY = 0x4001;
inline constexpr unsigned DMLERR_DATAACKTIMEOUT = 0x4002;
inline constexpr unsigned DMLERR_DLL_NOT_INITIALIZED = 0x4003;
inline constexpr unsigned DMLERR_DLL_USAGE = 0x4004;
inline constexpr unsigned DMLERR_EXECACKTIMEOUT = 0x4005;
inline constexpr unsigned DMLERR_INVALIDPARAMETER = 0x4006;
inline constexpr unsigned DMLERR_MEMORY_ERROR = 0x4008;
inline constexpr unsigned DMLERR_NOTPROCESSED = 0x4009;
inline constexpr unsigned DMLERR_NO_CONV_ESTABLISHED = 0x400A;
inline constexpr unsigned DMLERR_POKEACKTIMEOUT = 0x400B;
inline constexpr unsigned DMLERR_POSTMSG_FAILED = 0x400C;
inline constexpr unsigned DMLERR_REENTRANCY = 0x400D;
inline constexpr unsigned DMLERR_SERVER_DIED = 0x400E;
inline constexpr unsigned DMLERR_SYS_ERROR = 0x400F;
inline constexpr unsigned DMLERR_UNADVACKTIMEOUT = 0x4010;

// Callback notifications.
inline constexpr unsigned XTYP_ERROR = 0x8002;
inline constexpr unsigned XTYP_DISCONNECT = 0x80C2;

inline constexpr unsigned APPCMD_CLIENTONLY = 0x10;

enum class DdeTransactionType { Execute, Request, Poke };

using DdeHandle = std::uintptr_t;
using DdeCallback = std::function<void(unsigned type)>;

class DdeApi {
public:
    virtual ~DdeApi() = default;
    virtual unsigned Initialize(DdeCallback callback, unsigned commandFlags) = 0;
    virtual DdeHandle CreateStringHandle(const std::string& text) = 0;
    virtual void FreeStringHandle(DdeHandle handle) = 0;
    virtual DdeHandle Connect(DdeHandle service, DdeHandle topic) = 0;
    // Execute sends data (its bytes as given) and answers 1 on success; Request asks for the
    // item and answers a data handle.
    virtual DdeHandle ClientTransaction(const std::string& data, DdeHandle conversation,
                                        DdeHandle item, DdeTransactionType type,
                                        unsigned timeoutMs) = 0;
    // Copies up to max bytes of the data; with no destination returns the size.
    virtual std::size_t GetData(DdeHandle data, char* destination, std::size_t max) = 0;
    virtual unsigned GetLastError() = 0;
    virtual void Disconnect(DdeHandle conversation) = 0;
    virtual void Uninitialize() = 0;
};
