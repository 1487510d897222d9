#pragma once

#include <QString>

class QWidget;

// Headless runs: the environment variable ZEBA_SCREENSHOT names a PNG file to which the main
// window is saved once it is shown and laid out; the window is then closed the ordinary way
// (so its close query runs) and the event loop ends with 0, or with 1 when the picture could
// not be saved (reported on standard error).

bool ScreenshotRequested();

// Nobody can answer a message box in such a run, so from now on each box is written to
// standard error and answered with its default button.
void AnswerMessageBoxesOnStandardError();

// Schedules the picture when one is requested; returns whether it was.
bool ArmScreenshotFromEnvironment(QWidget* mainWindow);

// Saves a picture of the widget as it is drawn now; false when the file cannot be written.
bool SaveWidgetPicture(QWidget* widget, const QString& pngPath);
