/*
 * Asks for a file to open or to write, through a Qt dialog or a handler installed in its place.
 * Each kind keeps its handler in a function static, which the Get functions consult at each call
 * and the Set functions swap, returning the old one. The recorders install themselves this way and
 * put the previous handler back when destroyed, so nested ones must end in reverse order. Saving
 * also loops until the name is new, its replacement is agreed to or the user cancels.
 */
#include "platform/file_dialog.h"

#include "platform/message_box.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

OpenFileHandler& installedFileHandler() {
    static OpenFileHandler handler;
    return handler;
}

std::optional<QString> showQtDialog(const OpenFileRequest& request) {
    QFileDialog dialog(request.owner, request.caption,
                       request.directory.isEmpty() ? QDir::currentPath() : request.directory,
                       request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

SaveFileHandler& installedSaveHandler() {
    static SaveFileHandler handler;
    return handler;
}

std::optional<QString> showQtSaveDialog(const SaveFileRequest& request) {
    QFileDialog dialog(request.owner, request.caption,
                       request.directory.isEmpty() ? QDir::currentPath() : request.directory,
                       request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The question is asked once, by GetSaveFileName, for every dialog alike.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

std::optional<QString> GetSaveFileName(const SaveFileRequest& request) {
    // A copy, because the suggested name changes from round to round.
    SaveFileRequest asked = request;
    for (;;) {
        std::optional<QString> path =
            installedSaveHandler() ? installedSaveHandler()(asked) : showQtSaveDialog(asked);
        if (!path || path->isEmpty())
            return std::nullopt;
        // Added before the file is looked for, so the question concerns the name that is returned:
        // with "pdf", "report" is checked as "report.pdf", while "report.txt" stays as it is.
        if (!request.defaultSuffix.isEmpty() && QFileInfo(*path).suffix().isEmpty())
            *path += QLatin1Char('.') + request.defaultSuffix;
        if (!QFileInfo::exists(*path))
            return path;
        if (request.newFileOnly)
            ShowMessageBox(
                request.owner,
                QStringLiteral("%1 exists already; choose a name for a new file.").arg(*path),
                request.caption, MsgIcon::Warning);
        else if (ShowMessageBox(request.owner,
                                QStringLiteral("%1 exists already. Replace it?").arg(*path),
                                request.caption, MsgIcon::Question, MsgButtons::YesNo,
                                MsgButton::No) == MsgButton::Yes)
            return path;
        // Reached after a No or the new-file warning: the next dialog suggests the refused path. A
        // scripted handler is asked again too, and uses up one answer per round.
        asked.fileName = *path;
    }
}

SaveFileHandler SetSaveFileHandler(SaveFileHandler handler) {
    SaveFileHandler previous = std::move(installedSaveHandler());
    installedSaveHandler() = std::move(handler);
    return previous;
}

SaveFileRecorder::SaveFileRecorder()
    : m_previous(SetSaveFileHandler([this](const SaveFileRequest& request) {
        // The handler holds this recorder's address. The request list, script and index are
        // declared before m_previous, so they exist by the time the handler is installed.
        m_requests.push_back(request);
        if (m_next < m_script.size())
            return m_script[m_next++];
        return std::optional<QString>();
    })) {}

SaveFileRecorder::~SaveFileRecorder() {
    SetSaveFileHandler(std::move(m_previous));
}

void SaveFileRecorder::Answer(std::optional<QString> path) {
    m_script.push_back(std::move(path));
}

// The answer is returned as given: mustExist is enforced by the Qt dialog alone, not for an
// installed handler.
std::optional<QString> GetOpenFileName(const OpenFileRequest& request) {
    if (installedFileHandler())
        return installedFileHandler()(request);
    return showQtDialog(request);
}

OpenFileHandler SetOpenFileHandler(OpenFileHandler handler) {
    OpenFileHandler previous = std::move(installedFileHandler());
    installedFileHandler() = std::move(handler);
    return previous;
}

OpenFileRecorder::OpenFileRecorder()
    : m_previous(SetOpenFileHandler([this](const OpenFileRequest& request) {
        m_requests.push_back(request);
        if (m_next < m_script.size())
            return m_script[m_next++];
        return std::optional<QString>();
    })) {}

OpenFileRecorder::~OpenFileRecorder() {
    SetOpenFileHandler(std::move(m_previous));
}

void OpenFileRecorder::Answer(std::optional<QString> path) {
    m_script.push_back(std::move(path));
}
