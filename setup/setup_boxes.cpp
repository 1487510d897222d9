/*
 * Shows message boxes and runs dialogs through two replaceable hooks. ShowSetupBox and
 * RunSetupDialog use the installed hook, or QMessageBox and QDialog::exec when there is none. The
 * hooks are shared by the whole process without a lock, and each setter returns the previous one
 * so that it can be put back.
 */
#include "setup/setup_boxes.h"

#include <QDialog>
#include <QMessageBox>
#include <cstdio>
#include <utility>

namespace {

SetupBoxHandler& BoxHandler() {
    static SetupBoxHandler handler;
    return handler;
}

SetupDialogRunner& DialogRunner() {
    static SetupDialogRunner runner;
    return runner;
}

// Pairs of "\r\n" become "\n" before stray "\r" are dropped, so "Install\r\n\n" keeps its blank
// line as "Install\n\n".
BoxAnswer ShowQtBox(QWidget* owner, const Box& box) {
    QMessageBox message(owner);
    message.setWindowTitle(QString::fromStdString(box.caption));
    // The texts keep their old line ends; a label wants plain line feeds.
    message.setText(QString::fromStdString(box.text).replace("\r\n", "\n").remove('\r'));
    switch (box.icon) {
    case BoxIcon::None:
        message.setIcon(QMessageBox::NoIcon);
        break;
    case BoxIcon::Information:
        message.setIcon(QMessageBox::Information);
        break;
    case BoxIcon::Exclamation:
        message.setIcon(QMessageBox::Warning);
        break;
    case BoxIcon::Question:
        message.setIcon(QMessageBox::Question);
        break;
    case BoxIcon::Stop:
        message.setIcon(QMessageBox::Critical);
        break;
    }
    if (box.buttons == BoxButtons::YesNoCancel) {
        message.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // A default answer of Ok has no button here and falls to No.
        message.setDefaultButton(box.defaultAnswer == BoxAnswer::Yes      ? QMessageBox::Yes
                                 : box.defaultAnswer == BoxAnswer::Cancel ? QMessageBox::Cancel
                                                                          : QMessageBox::No);
        message.setEscapeButton(QMessageBox::Cancel);
    } else {
        message.setStandardButtons(QMessageBox::Ok);
    }
    switch (message.exec()) {
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    // Ok boxes end here however they are dismissed.
    default:
        return BoxAnswer::Ok;
    }
}

} // namespace

// An empty handler brings the Qt boxes back.
SetupBoxHandler SetSetupBoxHandler(SetupBoxHandler handler) {
    return std::exchange(BoxHandler(), std::move(handler));
}

BoxAnswer ShowSetupBox(QWidget* owner, const Box& box) {
    if (BoxHandler())
        return BoxHandler()(owner, box);
    return ShowQtBox(owner, box);
}

// Answers at once with the box's default. The previous handler is dropped, so this lasts until
// another is set.
void AnswerSetupBoxesOnStandardError() {
    SetSetupBoxHandler([](QWidget*, const Box& box) {
        std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
        return box.defaultAnswer;
    });
}

BoxAnswer WindowBoxes::Show(const Box& box) {
    return ShowSetupBox(box.ownedByDialog ? m_owner : nullptr, box);
}

// Each box is recorded before the callback sees it, and the answer is picked after, so the
// callback can still add one. With only Yes scripted, the first box gets Yes and the second its
// own default. The handler holds this object's address, so the recorder must stay in place while
// installed.
SetupBoxRecorder::SetupBoxRecorder() {
    m_previous = SetSetupBoxHandler([this](QWidget* owner, const Box& box) {
        m_boxes.push_back(RecordedBox{owner, box});
        if (m_onBox)
            m_onBox(m_boxes.back());
        return m_next < m_script.size() ? m_script[m_next++] : box.defaultAnswer;
    });
}

// Nested recorders must end in reverse order, or an ended one's handler is put back.
SetupBoxRecorder::~SetupBoxRecorder() {
    SetSetupBoxHandler(std::move(m_previous));
}

void SetupBoxRecorder::Answer(BoxAnswer answer) {
    m_script.push_back(answer);
}

void SetupBoxRecorder::OnBox(std::function<void(const RecordedBox&)> callback) {
    m_onBox = std::move(callback);
}

// Texts as passed in, with their "\r\n" line ends, because the handler runs instead of ShowQtBox.
std::vector<std::string> SetupBoxRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const RecordedBox& recorded : m_boxes)
        texts.push_back(recorded.box.text);
    return texts;
}

std::vector<std::string> SetupBoxRecorder::Captions() const {
    std::vector<std::string> captions;
    for (const RecordedBox& recorded : m_boxes)
        captions.push_back(recorded.box.caption);
    return captions;
}

SetupDialogRunner SetSetupDialogRunner(SetupDialogRunner runner) {
    return std::exchange(DialogRunner(), std::move(runner));
}

// A runner may return while the dialog is still open, so callers cannot take the return as its
// end.
int RunSetupDialog(QDialog& dialog) {
    if (DialogRunner())
        return DialogRunner()(dialog);
    return dialog.exec();
}
