#include "app/run_program.h"
#include "app/t_split_window.h"
#include "app/zeba_app.h"
#include "app/zeba_main_wndw.h"
#include "controls/calendar/t_calendar_edit.h"
#include "db/engine_loader.h"
#include "db/known_tables.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/t_zeba_node.h"
#include "log/zeba_outliner.h"
#include "platform/application.h"
#include "platform/control_id.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "rda/core/rda_profile.h"
#include "resources/zeba_ids.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

namespace id = zeba::id;

namespace {

// Every line of the log, days first, each with the lines under it, as "level:fields".
void CollectLines(LogBook& book, const TNode& node, int level, QStringList& lines) {
    if (!node.children)
        return;
    for (const auto& child : *node.children) {
        const auto* line = static_cast<const TZebaNode*>(child.get());
        // The columns' texts without their places: a day added in this run shows its RDA text
        // in another column than a day read from the log.
        QStringList fields;
        for (const QString& field : QString::fromStdString(book.RowText(*line)).split('\t')) {
            if (!field.trimmed().isEmpty())
                fields << field.trimmed();
        }
        fields.sort();
        lines << QString::number(level) + ":" + fields.join('|');
        CollectLines(book, *child, level + 1, lines);
    }
}

QStringList LogLines(ZebaOutliner* log) {
    QStringList lines;
    for (const auto& day : *log->Root().children)
        log->Book().ReadLines(*day);
    CollectLines(log->Book(), log->Root(), 0, lines);
    return lines;
}

// Runs `step` once the main window is up, then lets the program end.
int RunZeba(const ShellPaths& paths, std::function<void(ZebaMainWndw*)> step) {
    TApplication* app = nullptr;
    std::function<void()> poll;
    poll = [&] {
        auto* window = qobject_cast<ZebaMainWndw*>(app ? app->MainWindow() : nullptr);
        if (!window || !window->isVisible()) {
            QTimer::singleShot(0, poll);
            return;
        }
        if (QDialog* splash = window->Outliner()->Splash())
            splash->close();
        step(window);
        window->close();
    };
    QTimer::singleShot(0, poll);
    return RunProgram([&] {
        auto made = std::make_unique<ZebaApp>(paths);
        app = made.get();
        return made;
    });
}

void TypeDate(ZebaMainWndw* window, TCalDate date) {
    TCalendarEdit* edit = window->DateEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(DateToText(date, "MM/dd/yy")));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents(); // the posted message that adds the day
}

} // namespace

// The whole program as a user runs it, twice, on a scratch data folder with the shipped foods
// and an empty log: what the first run leaves, the second finds.
class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void aDayOfUseIsThereTheNextTime();
    void theLogAndThePanesComeBack();

private:
    QTemporaryDir m_data;
    QString m_previousDir;
};

void EndToEndTest::initTestCase() {
    QVERIFY(m_data.isValid());
    for (const QString& name : QDir(ZEBA_SHIPPED_DIR).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(ZEBA_SHIPPED_DIR).filePath(name), m_data.filePath(name)));
    for (const QString& name : QDir(m_data.path()).entryList(QDir::Files))
        QFile::setPermissions(m_data.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    QFile ini(m_data.filePath("win.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[intl]\r\nsShortDate=MM/dd/yy\r\n");
    ini.close();
    qputenv("ZEBA_WIN_INI", QFile::encodeName(m_data.filePath("win.ini")));
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_data.path());
    QVERIFY(zdb::LoadEngineFrom(ProgramDirectory()));
}

void EndToEndTest::cleanupTestCase() {
    zdb::UnloadEngine();
    QDir::setCurrent(m_previousDir);
    qunsetenv("ZEBA_WIN_INI");
}

void EndToEndTest::aDayOfUseIsThereTheNextTime() {
    const ShellPaths paths{m_data.filePath("bin/zeba2"), m_data.filePath("zeba2.lock")};
    QVERIFY(QDir(m_data.path()).mkpath("bin"));
    const TCalDate today = TCalDate::Today();
    MessageBoxRecorder boxes;
    DialogRecorder dialogs;
    QStringList linesAtClose;
    QString statusAfterSort;
    QString caption;

    const int first = RunZeba(paths, [&](ZebaMainWndw* window) {
        ZebaOutliner* log = window->Outliner();
        ZebaBrowseWin* foods = window->BrowseWin();
        QVERIFY(log->IsLogOpen());
        caption = window->windowTitle();
        QVERIFY(foods->GetRowCount() > 7000);
        window->move(10, 20);
        window->resize(780, 600);

        // Two earlier days and today, typed into the date edit.
        TypeDate(window, today - 2);
        TypeDate(window, today - 1);
        TypeDate(window, today);
        QCOMPARE(log->Root().children->size(), std::size_t(3));
        QCOMPARE(window->LastDate(), today);

        // Find the food, then add it under today with its first portion.
        QVERIFY(window->Command(id::CM_FIND_INGREDIENT));
        auto* text =
            qobject_cast<QLineEdit*>(FindControl(window->FindDlg(), id::find_dlg::EDIT_TEXT));
        text->setText("Bananas, raw");
        QVERIFY(PressButton(window->FindDlg(), id::find_dlg::BTN_FIND));
        window->FindDlg()->hide();
        QString food;
        foods->GetCellText(ZebaBrowseWin::ColName, food, foods->GetSelIndex());
        QVERIFY2(food.startsWith("Bananas, raw", Qt::CaseInsensitive), qPrintable(food));
        dialogs.Then([](QDialog& d) {
            qobject_cast<QRadioButton*>(FindControl(&d, id::new_entry_dlg::kHeadingRadios[0]))
                ->click();
            PressButton(&d, id::IDOK);
        });
        QVERIFY(window->Command(id::CM_ADDENTRY));

        // A heading under today, and a food in it with grams typed.
        log->SetSelIndex(log->RowOfTimestamp(
            log->SelectedZebaNode()->parent
                ? static_cast<TZebaNode*>(log->SelectedZebaNode()->parent)->FDateTime
                : log->SelectedZebaNode()->FDateTime));
        dialogs.Then([](QDialog& d) {
            qobject_cast<QRadioButton*>(FindControl(&d, id::new_entry_dlg::RADIO_HEADING))->click();
            qobject_cast<QRadioButton*>(FindControl(&d, id::new_entry_dlg::kHeadingRadios[0]))
                ->click(); // Breakfast
            PressButton(&d, id::IDOK);
        });
        QVERIFY(window->Command(id::CM_ADDENTRY));
        text->setText("Milk, whole");
        window->SetFindText("Milk, whole");
        QVERIFY(window->Command(id::CM_FIND_FIRST));
        dialogs.Then([](QDialog& d) {
            qobject_cast<QLineEdit*>(FindControl(&d, id::new_entry_dlg::EDIT_GRAMS))
                ->setText("250");
            PressButton(&d, id::IDOK);
        });
        QVERIFY(window->Command(id::CM_ADDENTRY));
        const QStringList beforeDelete = LogLines(log);

        // Delete the last food added, confirming the question.
        const int milkRow = log->GetSelIndex();
        QVERIFY(milkRow >= 0);
        log->setFocus();
        boxes.Answer(MsgButton::Ok);
        QTest::keyClick(log, Qt::Key_Delete);
        QCOMPARE(LogLines(log).size(), beforeDelete.size() - 1);
        // A second food in the heading stays for the next run to find.
        log->SetSelIndex(milkRow - 1);
        QVERIFY(window->Command(id::CM_FIND_FIRST));
        dialogs.Then([](QDialog& d) {
            qobject_cast<QLineEdit*>(FindControl(&d, id::new_entry_dlg::EDIT_GRAMS))
                ->setText("200");
            PressButton(&d, id::IDOK);
        });
        QVERIFY(window->Command(id::CM_ADDENTRY));

        // Sort by protein.
        dialogs.Then([](QDialog& d) {
            qobject_cast<QRadioButton*>(FindControl(&d, id::sort_dlg::RADIO_PROTEIN))->click();
            PressButton(&d, id::IDOK);
        });
        QVERIFY(window->Command(id::CM_SORT_FOODS));
        statusAfterSort = window->statusBar()->currentMessage();

        // A new energy target, saved in zeba.rda.
        dialogs.Then([](QDialog& d) {
            qobject_cast<QScrollBar*>(FindControl(&d, id::rda_dlg::SCROLL_ENERGY))->setValue(2200);
            PressButton(&d, id::IDOK);
        });
        QVERIFY(window->Command(id::CM_RDA_SETTINGS));

        linesAtClose = LogLines(log);
        if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty()) {
            log->SetSelIndex(log->RowOfTimestamp(
                static_cast<TZebaNode*>(log->Root().children->front().get())->FDateTime));
            QCoreApplication::processEvents();
            window->grab().save(dir + "/main-window.png");
        }
    });
    QCOMPARE(first, 0);
    // The log the run made, for a picture of the program on it.
    if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty()) {
        QFile::remove(dir + "/FEATEN.DB");
        QFile::copy(m_data.filePath("FEATEN.DB"), dir + "/FEATEN.DB");
    }
    QVERIFY2(caption.startsWith("Zeba-") && caption.endsWith("FEATEN.DB"), qPrintable(caption));
    QCOMPARE(statusAfterSort, QString("Sorted Ingredients by Protein"));
    // Three days, the food under today, the heading with its food.
    QCOMPARE(linesAtClose.size(), 6);
    QCOMPARE(TheRdaProfile().targetKcal, int16_t(2200));
    // The tables the run changed and closed are kept as sound beside zeba.ini, as they are
    // now, so that the next run opens them without reading them whole.
    {
        QFile chk(m_data.filePath(QStringLiteral("bin/") + KnownTablesFileName));
        QVERIFY(chk.open(QIODevice::ReadOnly));
        const std::map<std::string, DBIFingerprint> kept =
            KnownTables::Parse(chk.readAll().toStdString());
        for (const char* table : {"FEATEN.DB", "FINGRED.DB"}) {
            const std::string path =
                QDir(m_data.path()).canonicalPath().toStdString() + "/" + table;
            const auto found = kept.find(path);
            QVERIFY2(found != kept.end(), table);
            struct stat st {};
            QCOMPARE(::stat(path.c_str(), &st), 0);
            QCOMPARE(found->second.inode, static_cast<uint64_t>(st.st_ino));
            QCOMPARE(found->second.size, static_cast<int64_t>(st.st_size));
            QCOMPARE(found->second.modified,
                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
        }
    }

    // The second run: the log, the window's place and the profile as they were left.
    TheRdaProfile() = RdaProfile{};
    QStringList linesAtStart;
    QPoint pos;
    QSize size;
    const int second = RunZeba(paths, [&](ZebaMainWndw* window) {
        linesAtStart = LogLines(window->Outliner());
        pos = window->pos();
        size = window->size();
    });
    QCOMPARE(second, 0);
    QCOMPARE(linesAtStart, linesAtClose);
    QCOMPARE(pos, QPoint(10, 20));
    QCOMPARE(size, QSize(780, 600));
    QCOMPARE(TheRdaProfile().targetKcal, int16_t(2200));
    QCOMPARE(TheRdaProfile().fatGrams > 0, true);
    // Nothing went wrong along the way: the one question asked, and the log's notes that a
    // record's vitamin list is full.
    int questions = 0;
    for (const MessageBoxRequest& box : boxes.Boxes()) {
        if (box.text == "    Delete Selected Item and Children")
            ++questions;
        else
            QCOMPARE(box.caption, QString("Vitae Text Full"));
    }
    QCOMPARE(questions, 1);
}

void EndToEndTest::theLogAndThePanesComeBack() {
    const ShellPaths paths{m_data.filePath("bin/zeba2"), m_data.filePath("zeba2.lock")};
    QVERIFY(QDir(m_data.path()).mkpath("bin"));
    MessageBoxRecorder boxes;
    int charUnit = 0;
    const int first = RunZeba(paths, [&](ZebaMainWndw* window) {
        QVERIFY(window->Outliner()->CreateLog("DIET.DB"));
        window->Client()->SetSplit(30);
        window->BrowseWin()->SetColumnWidth(ZebaBrowseWin::ColName, 31);
        charUnit = window->BrowseWin()->CharUnit();
    });
    QCOMPARE(first, 0);
    QString log;
    int split = 0;
    int nameWidth = 0;
    const int second = RunZeba(paths, [&](ZebaMainWndw* window) {
        log = QString::fromStdString(window->Outliner()->LogFileName());
        split = window->Client()->Split();
        for (const THeader& header : window->BrowseWin()->Headers()) {
            if (header.id == ZebaBrowseWin::ColName)
                nameWidth = header.width;
        }
    });
    QCOMPARE(second, 0);
    QCOMPARE(QFileInfo(log).fileName(), QString("DIET.DB"));
    QCOMPARE(split, 30);
    QVERIFY(charUnit > 0);
    QCOMPARE(nameWidth, 31 * charUnit);
    QVERIFY(boxes.Boxes().empty());
}

int main(int argc, char** argv) {
    GuiApplication app(argc, argv);
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "end_to_end_test.moc"
