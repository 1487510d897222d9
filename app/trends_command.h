#pragma once

#include <QString>

class QWidget;
class TrendsWindow;
class ZebaOutliner;

// Command 260, "Trends": the one trends window of the main window, made on first use at the
// place it had when last closed (zeba.ini, [TRENDS]), which it stores again whenever it
// closes. A failed write is reported.
TrendsWindow* OpenTrendsWindow(QWidget* owner, ZebaOutliner* log, const QString& settingsPath,
                               TrendsWindow* existing);

// Stores the window's place in [TRENDS]; false when zeba.ini could not be written.
bool WriteTrendsPlace(const QString& settingsPath, const QWidget* window);
