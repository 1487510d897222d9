/*
 * Builds a fixed, horizontal bar that holds the date edit, the search box and one icon button for
 * each command that has an action. The constructor walks the list from Gadgets() once, turning its
 * numbers into gaps or buttons, and fills both m_buttons, which Button() searches, and m_commands,
 * which keeps the order. The buttons carry no behaviour of their own: each one triggers the action
 * passed in for its command.
 */
#include "app/zeba_control_bar.h"

#include "app/food_search_box.h"
#include "controls/calendar/t_calendar_edit.h"
#include "app/zeba_menu.h"
#include "platform/control_id.h"
#include "resources/zeba_ids.h"

#include <QAction>
#include <QToolButton>

namespace id = zeba::id;

namespace {

constexpr int kDateEditTextLimit = 100;

// A blank gap of the given size between gadgets.
QWidget* Separator(int size) {
    auto* gap = new QWidget;
    gap->setFixedSize(size, 1);
    // Mouse events pass through the gap to the bar beneath it.
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    return gap;
}

} // namespace

const std::vector<int>& ZebaControlBar::Gadgets() {
    static const std::vector<int> gadgets = {
        -15, id::CM_ADDENTRY,     -5,  id::CM_INSERT_INGREDIENT,
        -15, id::CM_RDA_SETTINGS, -5,  id::CM_VITAE_CODES,
        -5,  id::CM_CAT_CODES,    -15, id::CM_FIND_INGREDIENT,
        -5,  id::CM_FIND_NEXT,    -15, id::CM_OPEN_NEW_LOG,
        -5,  id::CM_SORT_FOODS,   -5,  id::CM_PRINT,
        -5,  id::CM_TRENDS,       -5,  id::CM_NUTRIENTS, -15, id::CM_SAVE_AS_FOOD};
    return gadgets;
}

ZebaControlBar::ZebaControlBar(QWidget* parent, const std::map<int, QAction*>& actions)
    : QToolBar(parent) {
    setObjectName(QStringLiteral("ZebaControlBar"));
    setOrientation(Qt::Horizontal);
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    QFont barFont = font();
    barFont.setPointSize(10);
    barFont.setBold(false);
    barFont.setItalic(false);
    setFont(barFont);

    m_dateEdit = new TCalendarEdit(this, id::IDC_DATE_EDIT, kDateEditTextLimit);
    m_dateEdit->setStatusTip(HintText(id::IDC_DATE_EDIT));
    m_dateEdit->setToolTip(HintText(id::IDC_DATE_EDIT));
    const int digits = m_dateEdit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000"));
    // Room for a ten-character date, the calendar button and 12 pixels of slack, measured in the
    // bar's font set above.
    m_dateEdit->setFixedWidth(digits + m_dateEdit->Button()->sizeHint().width() + 12);
    addWidget(m_dateEdit);
    // The bar is the receiver, so the queued call waits as a MetaCall event of this object.
    // CmAddEntry flushes just that event through m_controlBar; another receiver would escape it.
    connect(
        m_dateEdit, &TCalendarEdit::updateNotified, this,
        [this] { emit userMessage(id::UM_DATE_EDIT); }, Qt::QueuedConnection);

    addWidget(Separator(5));
    m_searchBox = new FoodSearchBox(this);
    m_searchBox->setFixedWidth(m_searchBox->fontMetrics().averageCharWidth() * 26);
    addWidget(m_searchBox);

    for (int gadget : Gadgets()) {
        // A negative entry is a gap: -15 adds one 15 pixels wide.
        if (gadget < 0) {
            addWidget(Separator(-gadget));
            continue;
        }
        const auto it = actions.find(gadget);
        // A command without an action gets no button, though the gap listed before it has already
        // been added.
        if (it == actions.end())
            continue;
        QAction* action = it->second;
        auto* button = new QToolButton(this);
        // Goes before the setters below, since it copies the action's own tips and checkable state
        // into the button.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRepeat(false);
        button->setCheckable(false);
        // A click leaves the focus where it was; CmAddEntry takes a typed date only while the date
        // edit has it.
        button->setFocusPolicy(Qt::NoFocus);
        // The button's own hint, which may differ from the menu item's.
        button->setStatusTip(HintText(gadget));
        SetControlId(button, gadget);
        addWidget(button);
        m_buttons[gadget] = button;
        m_commands.push_back(gadget);
    }
}

ZebaControlBar::~ZebaControlBar() = default;

QToolButton* ZebaControlBar::Button(int command) const {
    const auto it = m_buttons.find(command);
    return it == m_buttons.end() ? nullptr : it->second;
}
