#include "platform/modal_dialog.h"

#include "platform/control_id.h"

#include <QDialog>

namespace {

DialogHandler& installedHandler() {
    static DialogHandler handler;
    return handler;
}

} // namespace

int ExecDialog(QDialog& dialog) {
    if (installedHandler())
        return installedHandler()(dialog);
    return dialog.exec();
}

DialogHandler SetDialogHandler(DialogHandler handler) {
    DialogHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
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
