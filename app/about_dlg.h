#pragma once

#include <QDialog>

// Dialog 200: "About Zeba" with the program's icon, its name and version, and OK.
class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent);
    ~AboutDlg() override;
};

// The program's version as the about box shows it.
QString ZebaVersion();
