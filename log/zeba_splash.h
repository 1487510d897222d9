#pragma once

#include <QDialog>

// The splash window (dialog 196): the program's name, version and icon, centred on the
// desktop; it closes itself 4000 ms after it was made. Shown modeless, so it blocks nothing.
class ZebaSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMs = 4000;

    explicit ZebaSplash(QWidget* parent = nullptr);
};
