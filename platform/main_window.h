#pragma once

class QWidget;

// The application's main window, which receives commands sent by controls that do not know it.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// Delivers a command to the main window synchronously; returns false when there is none.
bool SendCommandToMainWindow(int command);
