/*
 * Opens the trends window and remembers its place. The caller keeps the returned pointer and
 * passes it back as existing; null makes a new window. Only a new window reads the stored place
 * and gets the handler that writes it whenever the window is hidden.
 */
#include "app/trends_command.h"

#include "app/core/window_placement.h"
#include "app/zeba_settings.h"
#include "platform/message_box.h"
#include "trends/trends_window.h"

#include <QDir>

namespace {

const QString kTrends = QStringLiteral("TRENDS");

} // namespace

bool WriteTrendsPlace(const QString& settingsPath, const QWidget* window) {
    return WriteWindowPlace(settingsPath, kTrends, window);
}

TrendsWindow* OpenTrendsWindow(QWidget* owner, ZebaOutliner* log, const QString& settingsPath,
                               TrendsWindow* existing) {
    TrendsWindow* window = existing;
    if (!window) {
        window = new TrendsWindow(log, owner);
        // With no stored place the window keeps its default position and size.
        if (const std::optional<PlaceRect> place =
                ReadWindowPlace(settingsPath, kTrends, CurrentScreens(window))) {
            window->move(place->x, place->y);
            window->resize(place->width, place->height);
        }
        // The path is captured by value because the handler runs after this call has returned;
        // with the window as context, the connection ends when the window is destroyed.
        QObject::connect(window, &TrendsWindow::hidden, window, [window, settingsPath] {
            if (!WriteTrendsPlace(settingsPath, window))
                ShowMessageBox(window,
                               QStringLiteral("The place of the Trends window could not be saved "
                                              "to %1.")
                                   .arg(QDir::toNativeSeparators(settingsPath)),
                               QStringLiteral("Trends"), MsgIcon::Warning, MsgButtons::Ok);
        });
    }
    window->Open();
    return window;
}
