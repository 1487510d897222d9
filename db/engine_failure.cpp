/*
 * Builds one line from the operation, the engine's message and the result's code, with 0x210A
 * shown as [210A].
 */
#include "db/engine_failure.h"

#include "db/engine_loader.h"

#include <cstdio>

std::string EngineFailure(const std::string& doing, DBIResult result) {
    DBIErrInfo info{};
    std::string message;
    // The last-error record counts only if it is about this result and has a message; otherwise
    // the code's own text is used.
    if (zdb::DbiGetErrorInfo(1, &info) == DBIERR_NONE && info.code == result && info.message[0]) {
        message = info.message;
        if (info.context[0][0])
            message += std::string(" (") + info.context[0] + ")";
    } else {
        char text[DBIMAXMSGLEN + 1] = {};
        zdb::DbiGetErrorString(result, text);
        message = text;
    }
    char code[16];
    std::snprintf(code, sizeof code, " [%04X]", result);
    return doing + ": " + message + code;
}
