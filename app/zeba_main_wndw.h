#pragma once

#include <QMainWindow>

class QCloseEvent;
class QSplitter;

// The one top-level window: a frame around the split window with the log (pane 1) and the
// ingredients (pane 2). Closing it runs the shutdown sequence and is never refused.
class ZebaMainWndw : public QMainWindow {
    Q_OBJECT
public:
    ZebaMainWndw(const QString& title, QSplitter* client);
    ~ZebaMainWndw() override;

    QSplitter* Client() const;
    // Pane 1 (the log) and pane 2 (the ingredients).
    QWidget* Pane(int number) const;

    // The close query: tables first, then the database session. Always answers yes.
    bool CanClose();

    // Replaces everything after the caption's first "-" with the log's file name.
    void SetCaption(const QString& logFileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_shutDown = false;
};

// "Zeba" and "C:\DATA\FEATEN.DB" give "Zeba-C:\DATA\FEATEN.DB"; a later log replaces the part
// after the first hyphen.
QString CaptionWithLog(const QString& caption, const QString& logFileName);
