/*
 * Saves a picture of the main window for unattended runs and turns message boxes into standard
 * error text. One variable drives both the check for such a run and the timer callback that
 * settles the window, grabs it, closes it and ends the event loop.
 */
#include "platform/screenshot.h"

#include "platform/message_box.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

bool SaveWidgetPicture(QWidget* widget, const QString& pngPath) {
    if (!widget)
        return false;
    const QPixmap picture = widget->grab();
    return !picture.isNull() && picture.save(pngPath, "PNG");
}

bool ScreenshotRequested() {
    // A variable that is set but empty counts as no request, the same test as in
    // ArmScreenshotFromEnvironment.
    return !qEnvironmentVariable("ZEBA_SCREENSHOT").isEmpty();
}

void AnswerMessageBoxesOnStandardError() {
    SetMessageBoxHandler([](const MessageBoxRequest& box) {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(box.caption), qUtf8Printable(box.text));
        return EffectiveDefault(box);
    });
}

bool ArmScreenshotFromEnvironment(QWidget* mainWindow) {
    const QString path = qEnvironmentVariable("ZEBA_SCREENSHOT");
    if (path.isEmpty() || !mainWindow)
        return false;

    // Handling events in the callback can destroy the window; the guarded pointer then turns null,
    // the save returns false and the exit code is 1.
    QPointer<QWidget> window = mainWindow;
    // Queued behind the show and layout events the window has already posted.
    QTimer::singleShot(0, mainWindow, [window, path] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const bool saved = SaveWidgetPicture(window, path);
        if (!saved)
            std::fprintf(stderr, "could not save a picture of the main window to %s\n",
                         qUtf8Printable(path));
        if (window)
            window->close();
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return true;
}
