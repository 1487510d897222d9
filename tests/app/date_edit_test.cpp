/*
 * Drives a date edit in a real, active window with synthetic key, focus and mouse events, then
 * checks its text, its date and how often it emits its update signal. Window, edit and signal spy
 * are built anew before a test or data row, so no widget state carries over, while the pattern
 * file in the scratch folder is shared and rewritten each time. Where reports are counted, the spy
 * is usually cleared after the set-up, so the number covers just the step under test. Tests that
 * pick or move a day in the popup start from a helper that leaves that count at zero.
 */
#include "controls/calendar/t_calendar_edit.h"
#include "controls/calendar/t_popup_cal_win.h"

#include <QAction>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// The date edit, its button and the popup month, with the short date pattern from a scratch
// WIN.INI.
class DateEditTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void invalidTextIsClearedOnFocusLossAndNotReported();
    void validTextIsRewrittenInPatternFormAndReported();
    void typingReportsNothingUntilTheTextIsTheDate();
    void typingExactlyTheFormattedTextIsTakenOnFocusLoss();
    void enterTakesTheTypedDate();
    void keypadPlusAndMinusStepAndReport();
    void keypadStepFromInvalidTextStartsAtToday();
    void plusAndMinusCharactersCanBeTyped();
    void settingTheSameDateFromOutsideReportsNothing();
    void settingInvalidDateClearsTextKeepsDate();
    void aDayOfAnotherCenturyKeepsItsDateWhileItsTextIsUnchanged();
    void aTextThatIsNoDateIsClearedAndNamed_data();
    void aTextThatIsNoDateIsClearedAndNamed();
    void ctrlAIsTheWindowsShortcutWhenItHasOne_data();
    void ctrlAIsTheWindowsShortcutWhenItHasOne();

    void downArrowOpensPopupWithEditsDate();
    void popupGeometryFollowsTheFont();
    void popupKeysMoveItsDate_data();
    void popupKeysMoveItsDate();
    void popupEnterGivesDateToEdit();
    void popupEscapeKeepsEditText();
    void popupClickOnDayTakesIt();
    void popupClickOutsideTheMonthDoesNothing();
    void popupReleaseOutsideTheGridPicksNothing_data();
    void popupReleaseOutsideTheGridPicksNothing();
    void popupArrowsChangeMonth();
    void popupStaysOnTheDesktop();

private:
    void setPattern(const char* pattern);
    void typeInto(const QString& text);
    void loseFocus();
    void openPopupOn(TCalDate date);
    void mouseOnPopup(QEvent::Type type, QPoint p);

    // Lives as long as the test object, so the path put into the environment stays valid for the
    // whole run.
    QTemporaryDir m_dir;
    QWidget* m_window = nullptr;
    TCalendarEdit* m_edit = nullptr;
    // Exists to take the focus away from the edit, which is how a test makes the edit judge its
    // text.
    QLineEdit* m_other = nullptr;
    QSignalSpy* m_updates = nullptr;
};

void DateEditTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The path is fixed once here; tests change the pattern by rewriting the file behind it.
    qputenv("ZEBA_WIN_INI", QFile::encodeName(m_dir.filePath("win.ini")));
    // Keeps the results from varying with the locale of the machine that runs the tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Replaces the whole file, so the pattern is the only entry in it and nothing from an earlier test
// remains.
void DateEditTest::setPattern(const char* pattern) {
    QFile ini(m_dir.filePath("win.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QByteArray("[intl]\r\nsShortDate=") + pattern + "\r\n");
}

// The pattern is written first because plusAndMinusCharactersCanBeTyped leaves another one in the
// file. The spy comes last, so signals sent while the edit is being built are not counted;
// settingTheSameDateFromOutsideReportsNothing relies on that zero.
void DateEditTest::init() {
    setPattern("MM/dd/yy");
    m_window = new QWidget;
    auto* layout = new QVBoxLayout(m_window);
    m_edit = new TCalendarEdit(m_window, 4, 100);
    m_other = new QLineEdit;
    layout->addWidget(m_edit);
    layout->addWidget(m_other);
    m_window->show();
    // Focus moves between widgets only inside an active window. Without this wait setFocus would
    // not yet make the edit the focus widget, and the tests of focus loss would check nothing
    // real.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_edit->setFocus();
    m_updates = new QSignalSpy(m_edit, &TCalendarEdit::updateNotified);
}

// The spy goes before the edit it listens to. The edit and the other field are children of the
// window, through its constructor argument and the layout, and are deleted with it.
void DateEditTest::cleanup() {
    delete m_updates;
    delete m_window;
}

// Empties the edit with a key, as a user would, and then sends one key click for each character,
// so the edit sees every text in between. An empty argument just leaves the edit empty.
void DateEditTest::typeInto(const QString& text) {
    m_edit->setFocus();
    m_edit->selectAll();
    QTest::keyClick(m_edit, Qt::Key_Delete);
    QTest::keyClicks(m_edit, text);
}

// The focus change is delivered before setFocus returns, so callers can check the edit's text and
// date at once.
void DateEditTest::loseFocus() {
    m_other->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_other);
}

// February has no 30th, so the text names no day. No date was set beforehand, and Date() gives
// today's rather than an invalid one.
void DateEditTest::invalidTextIsClearedOnFocusLossAndNotReported() {
    typeInto("2/30/96");
    m_updates->clear();
    loseFocus();
    QCOMPARE(m_edit->text(), QString());
    QCOMPARE(m_updates->count(), 0);
    QCOMPARE(m_edit->Date(), TCalDate::Today());
}

// Month and day are typed without their leading zeros, so the edit has to rewrite the text. The
// count of one shows that this rewriting does not add a second report to the one for taking the
// date.
void DateEditTest::validTextIsRewrittenInPatternFormAndReported() {
    typeInto("3/5/96");
    m_updates->clear();
    loseFocus();
    QCOMPARE(m_edit->text(), QString("03/05/96"));
    QCOMPARE(m_edit->Date(), TCalDate(5, 3, 1996));
    QCOMPARE(m_updates->count(), 1);
}

// Deleting the old text and typing the seven characters of "12/24/2" change the text eight times,
// and a report is due only when the text equals the edit's own date as the pattern writes it.
void DateEditTest::typingReportsNothingUntilTheTextIsTheDate() {
    m_edit->SetDate(TCalDate(21, 12, 2026));
    m_updates->clear();
    typeInto("12/24/2");
    // Each keystroke changed the text; none showed the edit's date, so none reached the log.
    QCOMPARE(m_updates->count(), 0);
    // By the text rules "12/24/2" could already be read as 24 December 2002, yet typing alone does
    // not move the date; that waits for Enter, a step or the loss of focus.
    QCOMPARE(m_edit->Date(), TCalDate(21, 12, 2026));
    typeInto("12/21/2");
    QCOMPARE(m_updates->count(), 0);
    QTest::keyClicks(m_edit, "6"); // 12/21/26: the edit's own date again
    QCOMPARE(m_updates->count(), 1);
}

// Two-digit years below 69 are read as 20xx, so reading "06/01/25" back would turn 1925 into 2025.
// The edit therefore has to keep its stored date for as long as the user has not touched the text.
void DateEditTest::aDayOfAnotherCenturyKeepsItsDateWhileItsTextIsUnchanged() {
    const TCalDate old(1, 6, 1925);
    m_edit->SetDate(old);
    QCOMPARE(m_edit->text(), QString("06/01/25"));
    m_updates->clear();
    loseFocus();
    QCOMPARE(m_edit->Date(), old);
    m_edit->setFocus();
    QTest::keyClick(m_edit, Qt::Key_Return);
    QCOMPARE(m_edit->Date(), old);
    // One report comes from losing the focus and one from Enter: both count as taking the date,
    // even when it is the same as before.
    QCOMPARE(m_updates->count(), 2);
    // The step starts from the stored 1 June 1925, not from the year its text would give, and the
    // popup is handed the full date in the same way.
    QTest::keyClick(m_edit, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(m_edit->Date(), TCalDate(2, 6, 1925));
    m_edit->OpenPopup();
    QCOMPARE(m_edit->Popup()->Date(), TCalDate(2, 6, 1925));
    QTest::keyClick(m_edit->Popup(), Qt::Key_Escape);
    // Typed by the user, the same digits are read by the pattern's rule.
    typeInto("06/02/25");
    loseFocus();
    QCOMPARE(m_edit->Date(), TCalDate(2, 6, 2025));
}

// The rows assume the pattern MM/dd/yy from init: in the first two, 2026 and 25 stand where the
// month belongs, and the third has a day February lacks.
void DateEditTest::aTextThatIsNoDateIsClearedAndNamed_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("year first") << "2026-12-25";
    QTest::newRow("day first") << "25.12.2026";
    QTest::newRow("30 February") << "2/30/27";
}

void DateEditTest::aTextThatIsNoDateIsClearedAndNamed() {
    QFETCH(QString, typed);
    QSignalSpy told(m_edit, &TCalendarEdit::dateNotUnderstood);
    typeInto(typed);
    loseFocus();
    QCOMPARE(m_edit->text(), QString());
    QCOMPARE(told.count(), 1);
    // The first front() is the first emission and the second its first argument. The message
    // quotes the text as typed, although the edit is already cleared, and shows the pattern in
    // capitals.
    QCOMPARE(told.front().front().toString(),
             QString("\"%1\" is not a date; type the date as MM/DD/YY.").arg(typed));
    // An edit left empty says nothing.
    typeInto(QString());
    loseFocus();
    QCOMPARE(told.count(), 1);
}

// The typed text is already what the pattern would write, so taking it changes no text. A version
// that took the date only when it had to rewrite the text would fail here.
void DateEditTest::typingExactlyTheFormattedTextIsTakenOnFocusLoss() {
    m_edit->SetDate(TCalDate(1, 1, 2005));
    typeInto("12/31/99");
    m_updates->clear();
    loseFocus();
    QCOMPARE(m_edit->text(), QString("12/31/99")); // not rewritten
    QCOMPARE(m_edit->Date(), TCalDate(31, 12, 1999));
    QCOMPARE(m_updates->count(), 1); // and still taken
}

// Enter takes the date while the focus stays in the edit, so no focus loss is needed for the
// report.
void DateEditTest::enterTakesTheTypedDate() {
    typeInto("01/01/05");
    m_updates->clear();
    QTest::keyClick(m_edit, Qt::Key_Return);
    QCOMPARE(m_edit->Date(), TCalDate(1, 1, 2005));
    QCOMPARE(m_updates->count(), 1);
    QCOMPARE(QApplication::focusWidget(), m_edit);
}

// From 12/31/99 one step up crosses the century to 01/01/00, which has to mean 2000, and two steps
// down end at 30 December 1999. Each of the three steps reports once. The keypad modifier is what
// separates these keys from typed characters.
void DateEditTest::keypadPlusAndMinusStepAndReport() {
    m_edit->SetDate(TCalDate(31, 12, 1999));
    m_updates->clear();
    QTest::keyClick(m_edit, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(m_edit->text(), QString("01/01/00"));
    QCOMPARE(m_edit->Date(), TCalDate(1, 1, 2000));
    QTest::keyClick(m_edit, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(m_edit, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(m_edit->Date(), TCalDate(30, 12, 1999));
    QCOMPARE(m_updates->count(), 3);
}

// "hello" gives no date to step from, so the step counts from today and the result is tomorrow.
void DateEditTest::keypadStepFromInvalidTextStartsAtToday() {
    typeInto("hello");
    QTest::keyClick(m_edit, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(m_edit->Date(), TCalDate::Today() + 1);
}

// keyClicks sends the characters without the keypad modifier, so "-" and "+" must arrive as text.
// The pattern is changed after the edit was built, so the test also needs the edit to follow the
// file as it is now.
void DateEditTest::plusAndMinusCharactersCanBeTyped() {
    setPattern("yyyy-MM-dd");
    typeInto("1996-03-05");
    QCOMPARE(m_edit->text(), QString("1996-03-05"));
    loseFocus();
    QCOMPARE(m_edit->Date(), TCalDate(5, 3, 1996));
    typeInto("+");
    QCOMPARE(m_edit->text(), QString("+"));
}

// The first call changes the date and reports once. Neither the same date again nor a text that
// reads as the same day may add to that.
void DateEditTest::settingTheSameDateFromOutsideReportsNothing() {
    m_edit->SetDate(TCalDate(5, 3, 1996));
    QCOMPARE(m_updates->count(), 1);
    m_edit->SetDate(TCalDate(5, 3, 1996));
    m_edit->SetDateFromText("3/5/96");
    QCOMPARE(m_updates->count(), 1);
}

// An invalid date empties the text but does not overwrite the stored date, so Date() goes on
// giving the last valid one.
void DateEditTest::settingInvalidDateClearsTextKeepsDate() {
    m_edit->SetDate(TCalDate(5, 3, 1996));
    m_edit->SetDate(TCalDate());
    QCOMPARE(m_edit->text(), QString());
    QCOMPARE(m_edit->Date(), TCalDate(5, 3, 1996));
}

// SetDate may itself report, so the spy is cleared after it and callers count from zero. The Down
// key opens the popup without waiting for it to close, so the test goes on with the month on the
// screen.
void DateEditTest::openPopupOn(TCalDate date) {
    m_edit->SetDate(date);
    m_updates->clear();
    m_edit->setFocus();
    QTest::keyClick(m_edit, Qt::Key_Down);
    QVERIFY(m_edit->Popup()->isVisible());
    QCOMPARE(m_edit->Popup()->Date(), date);
}

void DateEditTest::ctrlAIsTheWindowsShortcutWhenItHasOne_data() {
    QTest::addColumn<bool>("shortcut");
    QTest::newRow("the window's shortcut") << true;
    QTest::newRow("no shortcut: the text is selected") << false;
}

void DateEditTest::ctrlAIsTheWindowsShortcutWhenItHasOne() {
    QFETCH(bool, shortcut);
    // The action lives on the stack and has the window as parent; it is destroyed at the end of
    // the test, before cleanup deletes the window. Its shortcut has no effect until the action is
    // added to a widget.
    QAction action(m_window);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    if (shortcut)
        m_window->addAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);
    m_edit->SetDate(TCalDate(5, 3, 1996));
    m_edit->setFocus();
    // Removes any selection there may be, so that text found selected at the end can only come
    // from Ctrl+A.
    m_edit->deselect();
    QTest::keySequence(m_edit, QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(triggered.count(), shortcut ? 1 : 0);
    QCOMPARE(m_edit->selectedText(), shortcut ? QString() : QString("03/05/96"));
}

void DateEditTest::downArrowOpensPopupWithEditsDate() {
    openPopupOn(TCalDate(31, 1, 1996));
    // Below the edit, left edges aligned.
    const QPoint editBottomLeft = m_edit->mapToGlobal(m_edit->rect().bottomLeft());
    QCOMPARE(m_edit->Popup()->geometry().left(), editBottomLeft.x());
    // QRect::bottom() is the last pixel row inside the edit, so the popup may start on that row or
    // lower.
    QVERIFY(m_edit->Popup()->geometry().top() > editBottomLeft.y() - 1);
}

// The popup is seven columns wide and eight text rows high: two above the grid and six for weeks,
// plus 8 pixels each way. With cells of 24 by 15 that gives 176 by 128 and a grid starting at 34.
// The sizes can be checked without opening the popup.
void DateEditTest::popupGeometryFollowsTheFont() {
    TPopupCalWin* popup = m_edit->Popup();
    const QFontMetrics metrics(m_edit->font());
    const int cw = metrics.horizontalAdvance("Abc");
    const int ch = metrics.height();
    QCOMPARE(popup->CellWidth(), cw);
    QCOMPARE(popup->CellHeight(), ch);
    QCOMPARE(popup->size(), QSize(7 * cw + 8, 8 * ch + 8));
    QCOMPARE(popup->GridTop(), 2 * ch + 4);
    QCOMPARE(popup->PreviousRect().topLeft(), QPoint(2, 2));
    // QRect::right() is the last column inside the rectangle, hence the extra 1; four pixels stay
    // free beside the button.
    QCOMPARE(popup->NextRect().right(), popup->width() - 4 - 1);
}

// A month or year step that lands on a missing day takes the last day of that month, as from 31
// January to 29 February 1996. End on a last day stays, while Ctrl+End on 31 December goes on to
// the next year's.
void DateEditTest::popupKeysMoveItsDate_data() {
    QTest::addColumn<TCalDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<TCalDate>("to");
    QTest::newRow("PageDown 31 Jan leap")
        << TCalDate(31, 1, 1996) << int(Qt::Key_PageDown) << false << TCalDate(29, 2, 1996);
    QTest::newRow("PageDown 31 Jan")
        << TCalDate(31, 1, 1997) << int(Qt::Key_PageDown) << false << TCalDate(28, 2, 1997);
    QTest::newRow("Ctrl+PageUp 29 Feb")
        << TCalDate(29, 2, 1996) << int(Qt::Key_PageUp) << true << TCalDate(28, 2, 1995);
    QTest::newRow("End on 31 Mar")
        << TCalDate(31, 3, 1996) << int(Qt::Key_End) << false << TCalDate(31, 3, 1996);
    QTest::newRow("Ctrl+End on 31 Dec")
        << TCalDate(31, 12, 1996) << int(Qt::Key_End) << true << TCalDate(31, 12, 1997);
    QTest::newRow("Up a week") << TCalDate(3, 3, 1996) << int(Qt::Key_Up) << false
                               << TCalDate(25, 2, 1996);
}

void DateEditTest::popupKeysMoveItsDate() {
    QFETCH(TCalDate, from);
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(TCalDate, to);
    openPopupOn(from);
    QTest::keyClick(m_edit->Popup(), Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(m_edit->Popup()->Date(), to);
    // Moving in the popup is not choosing: the edit keeps its date until Enter or a click.
    QCOMPARE(m_edit->Date(), from);
    QCOMPARE(m_updates->count(), 0);
}

void DateEditTest::popupEnterGivesDateToEdit() {
    openPopupOn(TCalDate(31, 1, 1996));
    // ZEBA_TEST_PICTURES names a folder for pictures of the windows, to look at them.
    if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty()) {
        m_edit->Popup()->grab().save(dir + "/popup-month.png");
        m_window->grab().save(dir + "/date-edit.png");
    }
    // Right goes from 31 January to 1 February, so the date handed over differs from the edit's
    // and exactly one report is due.
    QTest::keyClick(m_edit->Popup(), Qt::Key_Right);
    QTest::keyClick(m_edit->Popup(), Qt::Key_Return);
    QVERIFY(!m_edit->Popup()->isVisible());
    QCOMPARE(m_edit->Date(), TCalDate(1, 2, 1996));
    QCOMPARE(m_edit->text(), QString("02/01/96"));
    QCOMPARE(m_updates->count(), 1);
    QCOMPARE(QApplication::focusWidget(), m_edit);
}

void DateEditTest::popupEscapeKeepsEditText() {
    openPopupOn(TCalDate(31, 1, 1996));
    // Moves the popup to 29 February first, so that Escape has a changed date to drop.
    QTest::keyClick(m_edit->Popup(), Qt::Key_PageDown);
    QTest::keyClick(m_edit->Popup(), Qt::Key_Escape);
    QVERIFY(!m_edit->Popup()->isVisible());
    QCOMPARE(m_edit->text(), QString("01/31/96"));
    QCOMPARE(m_updates->count(), 0);
}

// Sends the event straight to the popup, whatever the position, so a test can also release outside
// it. The button state describes the moment after the event: none on release, the left one
// otherwise.
void DateEditTest::mouseOnPopup(QEvent::Type type, QPoint p) {
    TPopupCalWin* popup = m_edit->Popup();
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(p), popup->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &e);
}

void DateEditTest::popupClickOnDayTakesIt() {
    openPopupOn(TCalDate(31, 1, 1996)); // 1 January 1996 was a Monday
    TPopupCalWin* popup = m_edit->Popup();
    // CellRect takes column, then row, both from 1, with Monday as column 1. The 1st is in row 1,
    // so the 15th is in row 3 and the 31st in column 3 of row 5.
    const QPoint day15 = popup->CellRect(1, 3).center();     // Monday the 15th
    QCOMPARE(popup->SelectionRect(), popup->CellRect(3, 5)); // Wednesday the 31st
    mouseOnPopup(QEvent::MouseButtonPress, day15);
    QCOMPARE(popup->SelectionRect(), popup->CellRect(1, 3));
    QCOMPARE(popup->Date(), TCalDate(31, 1, 1996)); // tracking does not move the date
    mouseOnPopup(QEvent::MouseButtonRelease, day15);
    QVERIFY(!popup->isVisible());
    QCOMPARE(m_edit->Date(), TCalDate(15, 1, 1996));
    QCOMPARE(m_updates->count(), 1);
}

void DateEditTest::popupClickOutsideTheMonthDoesNothing() {
    openPopupOn(TCalDate(10, 2, 1996)); // 1 February 1996 was a Thursday
    TPopupCalWin* popup = m_edit->Popup();
    // The 1st is in column 4, so the Monday cell of row 1 is empty; choosing nothing also leaves
    // the popup open.
    const QPoint beforeFirst = popup->CellRect(1, 1).center();
    mouseOnPopup(QEvent::MouseButtonPress, beforeFirst);
    mouseOnPopup(QEvent::MouseButtonRelease, beforeFirst);
    QVERIFY(popup->isVisible());
    QCOMPARE(m_edit->Date(), TCalDate(10, 2, 1996));
    QCOMPARE(m_updates->count(), 0);
}

void DateEditTest::popupReleaseOutsideTheGridPicksNothing_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("right margin") << "right";
    QTest::newRow("weekday header") << "header";
    QTest::newRow("outside the popup") << "outside";
}

void DateEditTest::popupReleaseOutsideTheGridPicksNothing() {
    QFETCH(QString, where);
    openPopupOn(TCalDate(10, 2, 1996));
    TPopupCalWin* popup = m_edit->Popup();
    // Row 2 of the last column is Sunday the 11th. The first release point lies level with it but
    // in the margin to its right, where a column clamped to seven would wrongly pick that day.
    const QRect lastColumn = popup->CellRect(7, 2);
    QPoint release;
    if (where == "right")
        release = QPoint(popup->width() - 2, lastColumn.center().y());
    else if (where == "header")
        release = QPoint(popup->CellRect(6, 1).center().x(), popup->HeaderTop() + 2);
    else
        release = QPoint(popup->width() + 40, popup->CellRect(3, 3).center().y());
    // The press is on a real day, so tracking has begun and only the release point decides that
    // nothing is picked.
    mouseOnPopup(QEvent::MouseButtonPress, popup->CellRect(3, 3).center()); // the 14th
    mouseOnPopup(QEvent::MouseButtonRelease, release);
    QCOMPARE(m_edit->Date(), TCalDate(10, 2, 1996));
    QCOMPARE(m_updates->count(), 0);
}

// Going back from 31 March gives 29 February, and going on from there gives 29 March: the popup
// does not remember the 31st. The arrows change the month without closing it.
void DateEditTest::popupArrowsChangeMonth() {
    openPopupOn(TCalDate(31, 3, 1996));
    TPopupCalWin* popup = m_edit->Popup();
    mouseOnPopup(QEvent::MouseButtonPress, popup->PreviousRect().center());
    mouseOnPopup(QEvent::MouseButtonRelease, popup->PreviousRect().center());
    QCOMPARE(popup->Date(), TCalDate(29, 2, 1996));
    mouseOnPopup(QEvent::MouseButtonPress, popup->NextRect().center());
    mouseOnPopup(QEvent::MouseButtonRelease, popup->NextRect().center());
    QCOMPARE(popup->Date(), TCalDate(29, 3, 1996));
    QVERIFY(popup->isVisible());
}

// The first point leaves 5 pixels to the corner, so the popup has to be moved up and left to fit.
// The second is 50 pixels too far left, and only that coordinate is corrected.
void DateEditTest::popupStaysOnTheDesktop() {
    TPopupCalWin* popup = m_edit->Popup();
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    popup->Open(desk.bottomRight() - QPoint(5, 5));
    QVERIFY(desk.contains(popup->geometry()));
    popup->hide();
    popup->Open(QPoint(desk.left() - 50, desk.top() + 10));
    QCOMPARE(popup->geometry().left(), desk.left());
    QCOMPARE(popup->geometry().top(), desk.top() + 10);
    popup->hide();
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(DateEditTest)
#include "date_edit_test.moc"
