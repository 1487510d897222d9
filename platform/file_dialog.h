#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The open-file and the save-file dialog, replaceable like the message box: tests install an
// OpenFileRecorder or a SaveFileRecorder, which keeps each request and answers from a script.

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

struct SaveFileRequest {
    QWidget* owner = nullptr; // compared by identity only
    QString caption;
    QString filter;           // Qt form, e.g. "PDF Files (*.pdf)"
    QString defaultSuffix;    // added to a chosen name without one, e.g. "pdf"
    QString directory;        // empty: the working directory
    QString fileName;         // suggested name, may be empty
    bool newFileOnly = false; // an existing file is never offered for replacing
};

// The name of a file to write, from the save form of the file dialog (its button saves, and a
// name that does not exist yet is what it is for), or nothing when the user cancelled. The
// default suffix is added to a name without a suffix. When the file exists the user is asked
// "<path> exists already. Replace it?" in a message box with the request's caption; No goes
// back to the dialog. With newFileOnly it is told "<path> exists already; choose a name for a
// new file." and goes back to the dialog.
std::optional<QString> GetSaveFileName(const SaveFileRequest& request);

// The name the dialog gave, without the question; for handlers and tests.
using SaveFileHandler = std::function<std::optional<QString>(const SaveFileRequest&)>;

// Replaces the dialog (not the question, which goes through the message box); an empty
// handler restores the Qt dialog. Returns the previous handler.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);

// As OpenFileRecorder, for the save dialog: each time the dialog would be shown the request
// is kept and the next scripted answer given; "cancelled" once the script is used up.
class SaveFileRecorder {
public:
    SaveFileRecorder();
    ~SaveFileRecorder();
    SaveFileRecorder(const SaveFileRecorder&) = delete;
    SaveFileRecorder& operator=(const SaveFileRecorder&) = delete;

    void Answer(std::optional<QString> path);
    const std::vector<SaveFileRequest>& Requests() const { return m_requests; }

private:
    std::vector<SaveFileRequest> m_requests;
    std::vector<std::optional<QString>> m_script;
    std::size_t m_next = 0;
    SaveFileHandler m_previous;
};
