#include "platform/modal_dialog.h"

#include "platform/control_id.h"

#include <QDialog>
#include <QFontMetrics>
#include <algorithm>

namespace {

DialogHandler& installedDialogHandler() {
    static DialogHandler handler;
    return handler;
}

} // namespace

void WidenForTitle(QWidget& window) {
    // Title bars draw the title in a bold face and put an icon and up to three buttons, each
    // about as wide as the bar is high, beside it. The window manager's own font is not known
    // here: the program's font, bold, is at least as wide as the usual ones.
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int button = metrics.height() + 8;
    const int needed = metrics.horizontalAdvance(window.windowTitle()) + 4 * button + 24;
    // A window whose content is wider keeps the minimum its layout gives it.
    if (window.sizeHint().width() < needed && window.minimumWidth() < needed)
        window.setMinimumWidth(std::max(needed, window.minimumSizeHint().width()));
}

int ExecDialog(QDialog& dialog) {
    WidenForTitle(dialog);
    if (installedDialogHandler())
        return installedDialogHandler()(dialog);
    return dialog.exec();
}

DialogHandler SetDialogHandler(DialogHandler handler) {
    DialogHandler previous = std::move(installedDialogHandler());
    installedDialogHandler() = std::move(handler);
    return previous;
}

DialogRecorder::DialogRecorder()
    : m_previous(SetDialogHandler([this](QDialog& d) { return Run(d); })) {}

DialogRecorder::~DialogRecorder() {
    SetDialogHandler(std::move(m_previous));
}

void DialogRecorder::Then(Step step) {
    m_script.push_back(std::move(step));
}

void DialogRecorder::ThenPress(int controlId) {
    Then([controlId](QDialog& dialog) { PressButton(&dialog, controlId); });
}

int DialogRecorder::Run(QDialog& dialog) {
    DialogRun run;
    run.dialog = &dialog;
    run.className = QString::fromLatin1(dialog.metaObject()->className());

    bool finished = false;
    int code = QDialog::Rejected;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        finished = true;
        code = r;
    });
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    run.title = dialog.windowTitle();

    if (m_next < m_script.size())
        m_script[m_next++](dialog);
    run.finishedByStep = finished;
    if (!finished)
        dialog.reject();
    QObject::disconnect(connection);

    run.result = code;
    m_runs.push_back(run);
    return code;
}
