/*
 * Starts and ends the engine around the one database handle that the session holds. open_database
 * carries on after a failure, so its later steps run even when the database did not open.
 */
#include "db/session.h"

#include "db/check_result.h"
#include "db/engine_loader.h"
#include "platform/short_date_pattern.h"

#include <cctype>

DbSession& TheDbSession() {
    static DbSession session;
    return session;
}

// Looks at the first character alone: "dd.MM.yyyy" starts with d and gives 1, while a pattern
// starting with a quote or a space keeps the current order.
uint8_t DateOrderFromPattern(const std::string& pattern, uint8_t current) {
    if (pattern.empty())
        return current;
    // toupper is undefined for negative values, which a plain char outside ASCII may have, hence
    // the cast.
    switch (std::toupper(static_cast<unsigned char>(pattern.front()))) {
    case 'M':
        return 0;
    case 'D':
        return 1;
    case 'Y':
        return 2;
    default:
        return current;
    }
}

DBIResult open_database(DbSession& session, Reporter& reporter) {
    if (CheckResult(zdb::DbiInit(nullptr), "DbiInit", reporter) != 0)
        reporter.Tell(ProgramReport("DbiInit Failed", "open_database"));

    const DBIResult opened = zdb::DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED,
                                                  nullptr, &session.database);
    if (CheckResult(opened, "OpenDatabase", reporter) != 0) {
        session.database = nullptr;
        reporter.Tell(ProgramReport("DbiOpenDatabase Failed", "open_database"));
    }

    zdb::DbiDebugLayerOptions(DEBUGON | OUTPUTTOFILE, "idapi.dbg");

    // Only the order changes; a format that could not be read is not written back.
    FMTDate format{};
    // The date format operations work without DbiInit, so this takes effect even if the steps
    // above failed.
    if (zdb::DbiGetDateFormat(&format) == 0) {
        format.order = DateOrderFromPattern(ShortDatePattern(), format.order);
        zdb::DbiSetDateFormat(&format);
    }
    return opened;
}

// Every cursor must be closed before this call: the engine answers DBIERR_OPEN_CURSORS while one
// is open.
DBIResult close_database(DbSession& session, Reporter& reporter) {
    zdb::DbiCloseDatabase(&session.database);
    const DBIResult result = CheckResult(zdb::DbiExit(), "Exit", reporter);
    zdb::DbiDebugLayerOptions(0, nullptr);
    return result;
}
