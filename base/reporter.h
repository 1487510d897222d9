#pragma once

#include <string>
#include <vector>

// What the program tells the user, and who tells it. Code below the windows reports through a
// Reporter it is given; the platform's message box is the one that shows a box, and a
// deferring reporter keeps reports while an action holds a table for writing.

enum class MsgIcon { None, Information, Warning, Question, Stop };

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The button pressed. None only ever appears as "no default chosen" in a request.
enum class MsgButton {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

// One message: texts in UTF-8.
struct Report {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // None means the first button of the set.
    MsgButton defaultButton = MsgButton::None;
    // A report about the whole program (an engine failure) rather than about one window's
    // action: a box for it belongs to no window.
    bool ofProgram = false;
};

// A report of the whole program with the one button OK and no icon.
Report ProgramReport(std::string text, std::string caption);

// The buttons of a set, left to right.
std::vector<MsgButton> ButtonsOf(MsgButtons buttons);

// The button Enter presses: the default button when it belongs to the set, else the first.
MsgButton EffectiveDefault(MsgButtons buttons, MsgButton defaultButton);

// The answer of Escape and of closing the box: Cancel, else No, else the only button.
MsgButton EscapeAnswer(MsgButtons buttons);

class Reporter {
public:
    virtual ~Reporter() = default;
    // Tells the user and gives the button pressed.
    virtual MsgButton Tell(const Report& report) = 0;

    // A warning or stop with the one button OK.
    void Tell(std::string text, std::string caption, MsgIcon icon);

protected:
    Reporter() = default;
    Reporter(const Reporter&) = default;
    Reporter& operator=(const Reporter&) = default;
};

// Keeps every report until Flush (or its end) and then tells them, in order, to the reporter
// it stands for: made before a transaction, it goes after it, so no box waits for the user
// while a table is held for writing. A message with only OK is answered OK at once; a
// question cannot wait for its answer, so it gets its Escape answer (nothing is confirmed
// that the user did not confirm) and is shown later all the same.
class DeferringReporter final : public Reporter {
public:
    explicit DeferringReporter(Reporter& target) : m_target(target) {}
    ~DeferringReporter() override;
    DeferringReporter(const DeferringReporter&) = delete;
    DeferringReporter& operator=(const DeferringReporter&) = delete;

    using Reporter::Tell;
    MsgButton Tell(const Report& report) override;
    // Tells what was kept; later reports are kept again.
    void Flush();
    std::size_t Pending() const { return m_kept.size(); }

private:
    Reporter& m_target;
    std::vector<Report> m_kept;
};

// Writes each report to the standard error stream and answers with the default button; for
// tools and programs without windows.
class StderrReporter final : public Reporter {
public:
    using Reporter::Tell;
    MsgButton Tell(const Report& report) override;
};
