#pragma once

#include <QStatusBar>

class QLabel;

// The bottom bar: hints and messages on the left, the Caps Lock, Num Lock and overtype
// indicators on the right. The lock states are read from the key events the program sees,
// as far as the window system reports them with the keys.
class ZebaStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit ZebaStatusBar(QWidget* parent);
    ~ZebaStatusBar() override;

    void SetIndicators(bool caps, bool num, bool overtype);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_caps;
    QLabel* m_num;
    QLabel* m_overtype;
    bool m_overtypeOn = false;
};
