#include "platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace {

OpenFileHandler& installedHandler() {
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

} // namespace

std::optional<QString> GetOpenFileName(const OpenFileRequest& request) {
    if (installedHandler())
        return installedHandler()(request);
    return showQtDialog(request);
}

OpenFileHandler SetOpenFileHandler(OpenFileHandler handler) {
    OpenFileHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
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
