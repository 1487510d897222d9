#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The open-file dialog, replaceable like the message box: tests install an OpenFileRecorder,
// which keeps each request and answers from a script.

struct OpenFileRequest {
    QWidget* owner = nullptr; // compared by identity only
    QString caption;
    QString filter;         // Qt form, e.g. "Log Files (*.db)"
    QString defaultSuffix;  // added to a typed name without one, e.g. "db"
    QString directory;      // empty: the working directory
    QString fileName;       // preset name, may be empty
    bool mustExist = false; // false lets the user name a file that is to be created
};

// The chosen path, or nothing when the user cancelled.
std::optional<QString> GetOpenFileName(const OpenFileRequest& request);

using OpenFileHandler = std::function<std::optional<QString>(const OpenFileRequest&)>;

// Replaces the dialog; an empty handler restores the Qt dialog. Returns the previous handler.
OpenFileHandler SetOpenFileHandler(OpenFileHandler handler);

// Installs itself for its lifetime. Each request is kept and answered by the next scripted
// answer; once the script is used up, the answer is "cancelled".
class OpenFileRecorder {
public:
    OpenFileRecorder();
    ~OpenFileRecorder();
    OpenFileRecorder(const OpenFileRecorder&) = delete;
    OpenFileRecorder& operator=(const OpenFileRecorder&) = delete;

    void Answer(std::optional<QString> path);
    const std::vector<OpenFileRequest>& Requests() const { return m_requests; }

private:
    std::vector<OpenFileRequest> m_requests;
    std::vector<std::optional<QString>> m_script;
    std::size_t m_next = 0;
    OpenFileHandler m_previous;
};
