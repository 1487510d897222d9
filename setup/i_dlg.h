#pragma once

#include "setup/core/install_flow.h"

#include <QDialog>
#include <QPixmap>
#include <QWidget>

class QLineEdit;
class QPushButton;

// Dialog controls keep their old numbers, so code and tests can find a control by its number.
inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 2;
inline constexpr int kHelpId = 998;
inline constexpr int kLogoId = 203;
inline constexpr int kGaugeId = 175;
inline constexpr int kPathEditId = 204;

void SetSetupControlId(QWidget* control, int id);
QWidget* FindSetupControl(QWidget* parent, int id);

// The logo (bitmap 1205): the program's icon at 32 x 32 pixels, painted unchanged at the
// control's top left.
class TBitmapCtrl : public QWidget {
    Q_OBJECT
public:
    explicit TBitmapCtrl(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bitmap;
};

// The progress gauge: a horizontal bar inside a margin, with its value as "%d%%".
class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget* parent);
    void SetRange(int minimum, int maximum);
    void SetValue(int value);
    int Value() const { return m_value; }
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    int m_margin = 2;
};

// "Select Destination": the target path, the gauge and OK, Cancel and Help. OK runs the install
// flow; while it runs, the buttons, Escape and closing do nothing, so the flow keeps its dialog
// and never runs twice at once.
class IDlg : public QDialog, public InstallDialog {
    Q_OBJECT
public:
    IDlg(QWidget* parent, const InstallEnvironment& environment);

    InstallOutcome Ok();
    void Help();
    bool Installing() const { return m_installing; }

    std::string PathText() override;
    void SetPathText(const std::string& text) override;
    void SetGauge(int percent) override;
    void ProcessPendingEvents() override;
    void CloseAndEnd() override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QRect Units(int x, int y, int width, int height) const;
    void PostCloseToParent();
    void SetControlsEnabled(bool enabled);

    InstallEnvironment m_environment;
    int m_baseX = 6;
    int m_baseY = 13;
    TBitmapCtrl* m_logo = nullptr;
    TGauge* m_gauge = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    bool m_installing = false;
};
