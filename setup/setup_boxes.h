#pragma once

#include "setup/core/boxes.h"

#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

// The installer's own seams for its boxes and its modal dialog: each shows the real thing
// unless a handler is installed, so tests can answer the boxes from a script and operate the
// dialog without a nested event loop.

using SetupBoxHandler = std::function<BoxAnswer(QWidget* owner, const Box& box)>;

// Replaces the box; an empty handler restores the Qt box. Returns the previous handler.
SetupBoxHandler SetSetupBoxHandler(SetupBoxHandler handler);
BoxAnswer ShowSetupBox(QWidget* owner, const Box& box);

// Unattended runs: each box goes to standard error as "[caption] text" and is answered with
// its default button.
void AnswerSetupBoxesOnStandardError();

// The boxes of one owner window; boxes that want no owner get none.
class WindowBoxes : public BoxSink {
public:
    explicit WindowBoxes(QWidget* owner) : m_owner(owner) {}
    BoxAnswer Show(const Box& box) override;

private:
    QWidget* m_owner;
};

struct RecordedBox {
    QWidget* owner = nullptr; // compared by identity only
    Box box;
};

// Installs itself as the box handler for its lifetime. Each box is kept and answered by the
// next scripted answer, else by its default button.
class SetupBoxRecorder {
public:
    SetupBoxRecorder();
    ~SetupBoxRecorder();
    SetupBoxRecorder(const SetupBoxRecorder&) = delete;
    SetupBoxRecorder& operator=(const SetupBoxRecorder&) = delete;

    void Answer(BoxAnswer answer);
    // Called as each box is shown, while it would be up.
    void OnBox(std::function<void(const RecordedBox&)> callback);
    const std::vector<RecordedBox>& Boxes() const { return m_boxes; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Captions() const;

private:
    std::vector<RecordedBox> m_boxes;
    std::vector<BoxAnswer> m_script;
    std::size_t m_next = 0;
    std::function<void(const RecordedBox&)> m_onBox;
    SetupBoxHandler m_previous;
};

using SetupDialogRunner = std::function<int(QDialog& dialog)>;

// Replaces the modal run; an empty runner restores QDialog::exec. Returns the previous runner.
SetupDialogRunner SetSetupDialogRunner(SetupDialogRunner runner);
int RunSetupDialog(QDialog& dialog);
