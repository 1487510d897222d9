/*
 * Shows the Caps Lock, Num Lock and overtype states by watching the keys that pass through the
 * whole application. The constructor installs the bar as an event filter on the application
 * object, and each fresh key event in the bar's own window refreshes the three labels.
 */
#include "app/zeba_status_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The modifier bits X11 and Wayland keyboards report with a key: Lock and Mod2 (Num Lock).
constexpr quint32 kLockMask = 0x02;
constexpr quint32 kNumLockMask = 0x10;

QLabel* Indicator(const QString& text) {
    auto* label = new QLabel(text);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // All labels get room for the widest text, so they come out alike.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 10);
    return label;
}

} // namespace

ZebaStatusBar::ZebaStatusBar(QWidget* parent)
    : QStatusBar(parent)
    , m_caps(Indicator(QStringLiteral("CAPS")))
    , m_num(Indicator(QStringLiteral("NUM")))
    , m_overtype(Indicator(QStringLiteral("OVR"))) {
    setObjectName(QStringLiteral("ZebaStatusBar"));
    QFont barFont = font();
    barFont.setPointSize(10);
    setFont(barFont);
    addPermanentWidget(m_caps);
    addPermanentWidget(m_num);
    addPermanentWidget(m_overtype);
    SetIndicators(false, false, false);
    qApp->installEventFilter(this);
}

ZebaStatusBar::~ZebaStatusBar() {
    qApp->removeEventFilter(this);
}

void ZebaStatusBar::SetIndicators(bool caps, bool num, bool overtype) {
    // An indicator that is off stays visible but greyed.
    m_caps->setEnabled(caps);
    m_num->setEnabled(num);
    m_overtype->setEnabled(overtype);
}

bool ZebaStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the first receiver of a key: a key passed on to the parents is the same key.
        if (!key->isAutoRepeat() && watched == QApplication::focusWidget() &&
            static_cast<QWidget*>(watched)->window() == window()) {
            // Insert with a modifier, such as Shift+Insert for pasting, leaves the mode alone.
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Insert &&
                key->modifiers() == Qt::NoModifier)
                m_overtypeOn = !m_overtypeOn;
            // Qt's portable modifiers have no flag for either lock, hence the native bits.
            const quint32 native = key->nativeModifiers();
            SetIndicators(native & kLockMask, native & kNumLockMask, m_overtypeOn);
        }
    }
    // The key is only watched here, not consumed.
    return QStatusBar::eventFilter(watched, event);
}
