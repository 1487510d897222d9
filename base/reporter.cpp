/*
 * Holds the rules for message buttons and the two reporters that need no window. ButtonsOf gives
 * the set that EffectiveDefault and EscapeAnswer search, so a button's place in its list decides
 * the fallback answer. DeferringReporter answers at once and passes the reports on later, while
 * StderrReporter prints them and answers straight away.
 */
#include "base/reporter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

Report ProgramReport(std::string text, std::string caption) {
    Report report;
    report.text = std::move(text);
    report.caption = std::move(caption);
    report.ofProgram = true;
    return report;
}

std::vector<MsgButton> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return {MsgButton::Ok};
    case MsgButtons::OkCancel:
        return {MsgButton::Ok, MsgButton::Cancel};
    case MsgButtons::YesNo:
        return {MsgButton::Yes, MsgButton::No};
    case MsgButtons::YesNoCancel:
        return {MsgButton::Yes, MsgButton::No, MsgButton::Cancel};
    case MsgButtons::RetryCancel:
        return {MsgButton::Retry, MsgButton::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgButton::Abort, MsgButton::Retry, MsgButton::Ignore};
    }
    // Reached only by a value that is none of the enumerators.
    return {MsgButton::Ok};
}

MsgButton EffectiveDefault(MsgButtons buttons, MsgButton defaultButton) {
    const auto set = ButtonsOf(buttons);
    if (std::find(set.begin(), set.end(), defaultButton) != set.end())
        return defaultButton;
    return set.front();
}

MsgButton EscapeAnswer(MsgButtons buttons) {
    const auto set = ButtonsOf(buttons);
    // Cancel is tried before No, so YesNoCancel gives Cancel and YesNo gives No. A set with
    // neither gives its first button, as AbortRetryIgnore gives Abort.
    for (MsgButton escape : {MsgButton::Cancel, MsgButton::No}) {
        if (std::find(set.begin(), set.end(), escape) != set.end())
            return escape;
    }
    return set.front();
}

void Reporter::Tell(std::string text, std::string caption, MsgIcon icon) {
    Report report;
    report.text = std::move(text);
    report.caption = std::move(caption);
    report.icon = icon;
    // Calls the virtual overload, so the derived reporter decides how the message is told.
    Tell(report);
}

// The target is held by reference and used here, so it must outlive this object.
DeferringReporter::~DeferringReporter() {
    Flush();
}

MsgButton DeferringReporter::Tell(const Report& report) {
    m_kept.push_back(report);
    return report.buttons == MsgButtons::Ok ? MsgButton::Ok : EscapeAnswer(report.buttons);
}

// The list is emptied before the first report is told, so a second flush, such as the destructor's
// after an explicit one, repeats nothing.
void DeferringReporter::Flush() {
    // A box shown here may run an event loop that reports again: those wait for the next
    // flush rather than change the list being told.
    for (const Report& report : std::exchange(m_kept, {}))
        m_target.Tell(report);
}

MsgButton StderrReporter::Tell(const Report& report) {
    std::fprintf(stderr, "%s: %s\n", report.caption.c_str(), report.text.c_str());
    return EffectiveDefault(report.buttons, report.defaultButton);
}
