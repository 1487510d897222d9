#pragma once

#include "base/reporter.h"

#include <QString>
#include <functional>
#include <vector>

// The window-free tests' stand-in for the message boxes: a reporter that keeps every report
// and answers from a script, as the message box recorder does for the windows' tests. An
// answer that is not one of the report's buttons is still returned, so a script can provoke a
// caller's unexpected-answer path.
class ReportRecorder final : public Reporter {
public:
    // A report as the tests look at it, with the texts as the boxes show them.
    struct Box {
        QString text;
        QString caption;
        MsgIcon icon;
        MsgButtons buttons;
        MsgButton defaultButton;
        bool ofProgram; // shown by a window as a box of no window
    };

    using Reporter::Tell;
    MsgButton Tell(const Report& report) override {
        m_reports.push_back({QString::fromStdString(report.text),
                             QString::fromStdString(report.caption), report.icon, report.buttons,
                             report.defaultButton, report.ofProgram});
        if (m_onReport)
            m_onReport(report);
        if (m_next < m_script.size())
            return m_script[m_next++];
        return EffectiveDefault(report.buttons, report.defaultButton);
    }

    // Queues the answer to the next unanswered report.
    void Answer(MsgButton button) { m_script.push_back(button); }
    // Called for each report as it is told, before it is answered: the place to look at the
    // program's state while its box would be up.
    void OnBox(std::function<void(const Report&)> callback) { m_onReport = std::move(callback); }

    const std::vector<Box>& Boxes() const { return m_reports; }
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const Box& box : m_reports)
            texts.push_back(box.text);
        return texts;
    }
    std::vector<QString> Captions() const {
        std::vector<QString> captions;
        for (const Box& box : m_reports)
            captions.push_back(box.caption);
        return captions;
    }
    void Clear() { m_reports.clear(); }

private:
    std::vector<Box> m_reports;
    std::vector<MsgButton> m_script;
    std::size_t m_next = 0;
    std::function<void(const Report&)> m_onReport;
};
