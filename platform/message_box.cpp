/*
 * Builds, shows or intercepts the program's message boxes. A caller's arguments or a Report are
 * packed into a MessageBoxRequest, and ShowMessageBox hands it to the installed handler or,
 * without one, to the Qt box. The handler is a single state shared by the whole program, so nested
 * MessageBoxRecorder objects must be destroyed in the reverse order of their creation, each
 * putting back the handler it found.
 */
#include "platform/message_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

namespace {

MessageBoxHandler& installedBoxHandler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::StandardButton toQt(MsgButton button) {
    switch (button) {
    case MsgButton::Ok:
        return QMessageBox::Ok;
    case MsgButton::Cancel:
        return QMessageBox::Cancel;
    case MsgButton::Abort:
        return QMessageBox::Abort;
    case MsgButton::Retry:
        return QMessageBox::Retry;
    case MsgButton::Ignore:
        return QMessageBox::Ignore;
    case MsgButton::Yes:
        return QMessageBox::Yes;
    case MsgButton::No:
        return QMessageBox::No;
    case MsgButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// Used by both the Qt box and the recorder, so a recorded box without a scripted answer is
// answered as Enter would answer the real one.
MsgButton EffectiveDefault(const MessageBoxRequest& request) {
    return EffectiveDefault(request.buttons, request.defaultButton);
}

MsgButton ShowQtMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(toQt(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    request.owner);
    const auto set = ButtonsOf(request.buttons);
    for (MsgButton b : set)
        box.addButton(toQt(b));
    // The buttons must already be in the box, because Qt looks the default up among them; the same
    // holds for the escape button below.
    box.setDefaultButton(toQt(EffectiveDefault(request)));
    // A short text makes a narrow box, and the window manager cuts its caption down to a few
    // letters between the title bar's icon and buttons: the box is made wide enough for both.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont title = box.font();
        title.setBold(true);
        const int width =
            QFontMetrics(title).horizontalAdvance(request.caption) + kTitleBarFurniture;
        // An item of zero height in a new row across all columns widens the box without showing
        // anything: a caption 200 pixels wide asks for 200 + 140 = 340. The grid takes ownership
        // of the spacer.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Escape answers like the old boxes: Cancel, else No, else the only button.
    for (MsgButton escape : {MsgButton::Cancel, MsgButton::No}) {
        // The candidates are in order of preference, so Cancel wins in a set that also has No.
        if (std::find(set.begin(), set.end(), escape) != set.end()) {
            box.setEscapeButton(toQt(escape));
            break;
        }
    }
    if (set.size() == 1)
        box.setEscapeButton(toQt(set.front()));
    // With an owner the box blocks that window and its parents, without one the whole application;
    // systemModal widens the first case to the second.
    box.setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);
    if (request.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Turns the clicked Qt button back into a MsgButton by asking the box for the button it made
    // for each member of the set.
    for (MsgButton b : set) {
        if (clicked && clicked == box.button(toQt(b)))
            return b;
    }
    // Closed without a button (the window manager's close): the escape answer.
    return set.size() == 1                                                     ? set.front()
           : std::find(set.begin(), set.end(), MsgButton::Cancel) != set.end() ? MsgButton::Cancel
                                                                               : MsgButton::No;
}

MsgButton ShowMessageBox(const MessageBoxRequest& request) {
    // A std::function without a target tests false, which is how an empty handler brings the Qt
    // box back.
    if (installedBoxHandler())
        return installedBoxHandler()(request);
    return ShowQtMessageBox(request);
}

MsgButton ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons, MsgButton defaultButton) {
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return ShowMessageBox(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // The old handler is moved out before the new one goes in, so the caller receives it intact
    // and can reinstall it later.
    MessageBoxHandler previous = std::move(installedBoxHandler());
    installedBoxHandler() = std::move(handler);
    return previous;
}

// The handler captures this, so the recorder must stay at its address, which the deleted copy
// operations ensure. m_previous is the last member declared, so the script and the box list
// already exist when the handler is installed.
MessageBoxRecorder::MessageBoxRecorder()
    : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& r) { return Take(r); })) {}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHandler(std::move(m_previous));
}

void MessageBoxRecorder::Answer(MsgButton button) {
    m_script.push_back(button);
}

void MessageBoxRecorder::OnBox(std::function<void(const MessageBoxRequest&)> callback) {
    m_onBox = std::move(callback);
}

std::vector<QString> MessageBoxRecorder::Texts() const {
    std::vector<QString> texts;
    for (const auto& box : m_boxes)
        texts.push_back(box.text);
    return texts;
}

std::vector<QString> MessageBoxRecorder::Captions() const {
    std::vector<QString> captions;
    for (const auto& box : m_boxes)
        captions.push_back(box.caption);
    return captions;
}

MsgButton MessageBoxRecorder::Take(const MessageBoxRequest& request) {
    // Stored before the callback runs, so code in OnBox already finds this box at the end of
    // Boxes().
    m_boxes.push_back(request);
    if (m_onBox)
        m_onBox(request);
    // m_next only moves forward and Clear() does not reset it, so an answer is used once: with Yes
    // and No queued, the third box gets its default button.
    if (m_next < m_script.size())
        return m_script[m_next++];
    return EffectiveDefault(request);
}

MsgButton MessageBoxReporter::Tell(const Report& report) {
    MessageBoxRequest request;
    // With ofProgram set the owner is dropped, and the Qt box then blocks the whole application
    // instead of one window.
    request.owner = report.ofProgram ? nullptr : m_owner;
    request.text = QString::fromStdString(report.text);
    request.caption = QString::fromStdString(report.caption);
    request.icon = report.icon;
    request.buttons = report.buttons;
    request.defaultButton = report.defaultButton;
    return ShowMessageBox(request);
}
