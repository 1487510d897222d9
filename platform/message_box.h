#pragma once

#include "base/reporter.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The one message box of the program. Every box goes through ShowMessageBox, which shows a Qt
// message box unless a handler has been installed; tests install a MessageBoxRecorder, which
// keeps every box and answers from a script without running an event loop.

struct MessageBoxRequest {
    // Compared by identity only: a recorded owner may have been destroyed since.
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // None means the first button of the set.
    MsgButton defaultButton = MsgButton::None;
    // Boxes that must be answered before anything else is done; Qt's strongest form is
    // application-modal, so this only matters to tests that check it was asked for.
    bool systemModal = false;
};

// Shows the box and returns the button pressed (Escape and the close box give Cancel or No
// when the set has one, else the only button).
MsgButton ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                         MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                         MsgButton defaultButton = MsgButton::None);
MsgButton ShowMessageBox(const MessageBoxRequest& request);

// The button Enter presses: the default button when it belongs to the set, else the first.
MsgButton EffectiveDefault(const MessageBoxRequest& request);

using MessageBoxHandler = std::function<MsgButton(const MessageBoxRequest&)>;

// Replaces the box shown by ShowMessageBox; an empty handler restores the Qt box. Returns the
// handler that was installed before.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Room a box leaves beside its caption's text for the title bar's icon and buttons.
inline constexpr int kTitleBarFurniture = 140;

// The Qt box itself, for handlers that only want to look at a box before it is shown. It is
// at least as wide as its caption in bold and kTitleBarFurniture.
MsgButton ShowQtMessageBox(const MessageBoxRequest& request);

// Installs itself as the handler for its lifetime and restores the previous one afterwards.
// Each box is kept; it is answered by the next scripted answer, or by its default button when
// the script is used up. An answer that is not one of the box's buttons is still returned, so a
// script can provoke a caller's unexpected-answer path.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Queues the answer to the next unanswered box.
    void Answer(MsgButton button);

    // Called for each box as it is shown, before it is answered: the place to look at the
    // program's state while the box would be up.
    void OnBox(std::function<void(const MessageBoxRequest&)> callback);

    const std::vector<MessageBoxRequest>& Boxes() const { return m_boxes; }
    // The texts and the captions of every box so far, for compact assertions.
    std::vector<QString> Texts() const;
    std::vector<QString> Captions() const;
    void Clear() { m_boxes.clear(); }

private:
    MsgButton Take(const MessageBoxRequest& request);

    std::vector<MessageBoxRequest> m_boxes;
    std::vector<MsgButton> m_script;
    std::size_t m_next = 0;
    std::function<void(const MessageBoxRequest&)> m_onBox;
    MessageBoxHandler m_previous;
};

// The reporter that shows message boxes owned by a window (none: the application's).
class MessageBoxReporter final : public Reporter {
public:
    explicit MessageBoxReporter(QWidget* owner = nullptr) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner; }

    using Reporter::Tell;
    MsgButton Tell(const Report& report) override;

private:
    QWidget* m_owner;
};
