#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

// Every modal dialog of the program runs through ExecDialog, which runs the dialog's own
// event loop unless a handler has been installed. Tests install a DialogRecorder: it shows the
// dialog without a nested loop, lets a scripted step fill its controls and press its buttons,
// and returns the code the dialog finished with.

// Runs the dialog modally and returns the code it finished with (QDialog::Accepted, Rejected
// or the value given to done()). The dialog is first made wide enough for its title.
int ExecDialog(QDialog& dialog);

// Makes the window at least as wide as its title needs in a window manager's title bar, beside
// the bar's icon and buttons, so that the title is not cut short.
void WidenForTitle(QWidget& window);

using DialogHandler = std::function<int(QDialog&)>;

// Replaces the runner; an empty handler restores the real one. Returns the previous handler.
DialogHandler SetDialogHandler(DialogHandler handler);

// One dialog run as the recorder saw it.
struct DialogRun {
    QPointer<QDialog> dialog;    // null once the caller has destroyed it
    QString className;           // the dialog's most derived QObject class name
    QString title;               // window title when it was shown
    int result = 0;              // the code it finished with
    bool finishedByStep = false; // false: the step left it open and the recorder cancelled it
};

// Installs itself for its lifetime. Each run is shown (not modally), handed to the next
// scripted step, and finishes with whatever the step made it finish with; a dialog the step
// leaves open, or one run after the script is used up, is cancelled (QDialog::reject), as if
// the user had pressed Escape.
class DialogRecorder {
public:
    using Step = std::function<void(QDialog&)>;

    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // Queues a step for the next unrun dialog.
    void Then(Step step);
    // Queues a step that presses the button with this control number (see control_id.h).
    void ThenPress(int controlId);

    const std::vector<DialogRun>& Runs() const { return m_runs; }

private:
    int Run(QDialog& dialog);

    std::vector<DialogRun> m_runs;
    std::vector<Step> m_script;
    std::size_t m_next = 0;
    DialogHandler m_previous;
};
