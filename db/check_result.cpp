/*
 * Turns a non-zero engine result into report text and hands it to a Reporter. CheckResult gets the
 * text from CheckResultText, which prefers the engine's last-error record and falls back to the
 * message for the bare code. That record is used only when its code equals the result, since it
 * may describe another failure.
 */
#include "db/check_result.h"

#include "db/engine_loader.h"

#include <cstdio>

namespace {

constexpr std::size_t ReportSize = 1024;

// Engine texts are fixed-size buffers; never read past one, terminated or not.
std::string bounded(const char* text, std::size_t size) {
    std::size_t n = 0;
    while (n < size && text[n] != '\0')
        ++n;
    return std::string(text, n);
}

// report may also be passed as a: the text is formatted into the local buffer before report is
// overwritten. The outcome is cut to ReportSize - 1 chars.
void append(std::string& report, const char* format, const std::string& a, const std::string& b) {
    char buffer[ReportSize];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str());
    report = buffer;
}

} // namespace

std::string CheckResultText(DBIResult result, const char* name) {
    if (result == 0)
        return {};
    const std::string operation = name ? name : "";
    char buffer[ReportSize];

    DBIErrInfo info{};
    if (zdb::DbiGetErrorInfo(1, &info) == 0 && info.code == result) {
        const std::string message = bounded(info.message, sizeof info.message);
        // The code is shown as high byte, then low byte, in unpadded hexadecimal: 0x210A gives
        // [21h:ah].
        std::snprintf(buffer, sizeof buffer,
                      "       ERROR -  %s\r\n                 Cat:Code = [%xh:%xh]\r\n"
                      "                 %s\r\n",
                      operation.c_str(), unsigned(info.code >> 8), unsigned(info.code & 0xFF),
                      message.c_str());
        std::string report = buffer;
        for (int i = 0; i < 4; ++i) {
            const std::string context = bounded(info.context[i], sizeof info.context[i]);
            if (context.empty())
                continue;
            // Only the fourth context goes without a line break, so a report whose fourth context
            // is empty ends with one.
            append(report, i < 3 ? "%s                 %s\r\n" : "%s                 %s", report,
                   context);
        }
        return report;
    }

    // Whatever the engine wrote, even when it reports a failure: the absent engine's answer
    // names the missing library that way.
    char message[DBIMAXMSGLEN + 1] = {};
    zdb::DbiGetErrorString(result, message);
    std::snprintf(buffer, sizeof buffer,
                  "        ERROR - %s  Cat:Code [%xh:%xh]\r\n                %s", operation.c_str(),
                  unsigned(result >> 8), unsigned(result & 0xFF),
                  bounded(message, sizeof message).c_str());
    return buffer;
}

DBIResult CheckResult(DBIResult result, const char* name, Reporter& reporter) {
    if (result == 0)
        return 0;
    Report report;
    report.text = CheckResultText(result, name);
    report.caption = "CheckResult Unhandled Error";
    report.icon = MsgIcon::Stop;
    report.ofProgram = true;
    reporter.Tell(report);
    return result;
}
