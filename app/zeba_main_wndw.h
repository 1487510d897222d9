#pragma once

#include "app/zeba_settings.h"
#include "base/cal_date.h"
#include "platform/message_box.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

class KnownTables;
class QAction;
class QCloseEvent;
class TCalendarEdit;
class TSplitWindow;
class TrendsWindow;
class ZebaBrowseWin;
class ZebaControlBar;
class ZebaOutliner;
class ZebaStatusBar;
class NutrientsDock;
class NutrientsPane;

// The one top-level window: the control bar with the date edit across the top, the status bar
// at the bottom and the split window with the log (pane 1) and the ingredients (pane 2) as its
// client. It owns the menu, the shortcuts and every command handler. Closing it runs the
// shutdown sequence and is never refused; destroying it writes the window placement to
// zeba.ini.
class ZebaMainWndw : public QMainWindow {
    Q_OBJECT
public:
    // Reads zeba.ini beside paths.programPath; throws "Unable to format INI file" when no
    // settings path can be formed.
    ZebaMainWndw(const QString& title, TSplitWindow* client,
                 const ShellPaths& paths = ShellPaths::ForThisProgram());
    ~ZebaMainWndw() override;

    TSplitWindow* Client() const;
    // Pane 1 (the log) and pane 2 (the ingredients).
    QWidget* Pane(int number) const;
    ZebaOutliner* Outliner() const;
    ZebaBrowseWin* BrowseWin() const;

    ZebaControlBar* ControlBar() const { return m_controlBar; }
    TCalendarEdit* DateEdit() const { return m_dateEdit; }
    ZebaStatusBar* StatusBar() const { return m_statusBar; }
    // The menu item and shortcut action of a command, or null.
    QAction* Action(int command) const;

    // Set-up after the window exists: the ingredient table is loaded, then the log named in
    // zeba.ini is opened.
    void SetUp();

    // Runs a command as the menu, a shortcut or a button does. False for a number that is not
    // one of the main window's commands.
    bool Command(int command);

    // The close query: tables first, then the database session. Always answers yes.
    bool CanClose();

    // Replaces everything after the caption's first "-" with the log's file name.
    void SetCaption(const QString& logFileName);
    // The log outline puts the date of its selected node into the date edit.
    void ShowDate(TCalDate date);

    int SortKey() const { return m_sortKey; }
    TCalDate LastDate() const { return m_lastDate; }
    const std::string& FindText() const { return m_findText; }
    void SetFindText(const std::string& text) { m_findText = text; }
    // The sort key no longer matches the grid's order: sorting by it again sorts.
    bool SortStale() const { return m_sortStale; }
    const QString& SettingsFile() const { return m_settingsPath; }
    const QString& LogName() const { return m_logName; }
    bool AnotherInstanceRunning() const { return m_lock->AnotherInstanceRunning(); }
    QDialog* FindDlg() const { return m_findDialog; }
    // The trends window once it was opened.
    TrendsWindow* Trends() const;
    // The Nutrients pane, docked under the split window, and whether it is shown.
    NutrientsPane* Nutrients() const;
    bool NutrientsShown() const;
    // After the log was opened: a log made before, with its narrow vitae field, is offered
    // once (remembered in zeba.ini) a wide copy beside it.
    void OfferWideCopy();

public slots:
    // The control bar's user message: parameter 2 adds or selects the date edit's day.
    void EvUserMessage(int wParam);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void MakeKnownTables();
    bool RunCommand(int command);
    void CmOpenNewLog();
    void CmAddEntry();
    void CmReloadLog();
    void CmInsertIngredient();
    void CmRdaSettings();
    void CmVitaeCodes();
    void CmCatCodes();
    void CmSortFoods();
    void CmPrint();
    // Export or import of the log or the foods as CSV; the outcome goes to the status bar.
    void CmCsv(int command);
    void CmFindIngredient();
    void CmFindFirst();
    void CmFindNext();
    void CmSwitchSplit();
    void CmToggleFixed();
    void CmHelpIndex();
    void CmAbout();
    void CmTrends();
    void CmRestoreBackup();
    // The day's backup of the log just opened, told in the status bar.
    void BackUpLog();
    void CmNutrients();
    void CmExportNutrients();
    void MakeNutrientsPane();
    void RememberNutrientsShown(bool shown);
    // The code lists or the profile changed: the pane reads them again.
    void ListsChanged();
    // F6 (step 1) and Shift+F6 (step -1): the focus to the next or previous of the date edit,
    // the log and the grid.
    void CmMovePane(int step);
    // Save as Food, Copy to Date, Change Quantity and Undo on the log.
    void CmSaveAsFood();
    void CmCopyToDate();
    void CmChangeQuantity();
    void CmUndo();
    void ConnectEditor();
    // Enables the four as the log's selection and history allow.
    void UpdateEditCommands();
    void ShowSelectedDate();
    // The parts that work on the panes.
    void ConnectPanes();
    void CloseTables();
    // The split and the grid's column widths as zeba.ini keeps them.
    void RestorePanes();
    PaneSettings CurrentPanes() const;
    // The Nutrients pane's side and size to zeba.ini; false when it could not be written.
    bool WriteNutrientsPlace() const;
    void AddDayToLog(TCalDate date);

    std::unique_ptr<InstanceLock> m_lock;
    // The fingerprints of the tables found sound, beside zeba.ini, that spare their next opens
    // the whole-file check.
    std::unique_ptr<KnownTables> m_knownTables;
    TCalendarEdit* m_dateEdit = nullptr;
    ZebaControlBar* m_controlBar = nullptr;
    ZebaStatusBar* m_statusBar = nullptr;
    std::map<int, QAction*> m_actions;
    int m_sortKey = 0;
    TCalDate m_lastDate;
    QPointer<QDialog> m_findDialog;
    std::string m_findText;
    bool m_sortStale = false;
    QString m_settingsPath;
    QString m_logName;
    bool m_fixedSizing = false;
    bool m_shutDown = false;
    QPointer<TrendsWindow> m_trends;
    NutrientsDock* m_nutrientsDock = nullptr;
    NutrientsPane* m_nutrients = nullptr;
    // The boxes of the commands and their failures.
    MessageBoxReporter m_reporter{this};
    bool m_actionInFlight = false;
};

// "Zeba" and "C:\DATA\FEATEN.DB" give "Zeba-C:\DATA\FEATEN.DB"; a later log replaces the part
// after the first hyphen.
QString CaptionWithLog(const QString& caption, const QString& logFileName);
