#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The help file: "zeba.hlp" in the current working directory, HTML with one anchor per context
// number (105 the index).
QString HelpFilePath();

// The help window of the program: a text browser on the help file, reused for every request.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);
    ~HelpWindow() override;

    // Opens the file at the anchor of the context number and brings the window up; false when
    // the file cannot be read (nothing is shown then).
    bool ShowContext(const QString& file, int context);

    QTextBrowser* Browser() const { return m_browser; }
    int Context() const { return m_context; }

private:
    QTextBrowser* m_browser;
    int m_context = 0;
};

// Shows the help at a context for the owner (the main window), in the owner's one help
// window; a help file that is missing or unreadable is reported by name.
void ShowHelp(QWidget* owner, int context);
