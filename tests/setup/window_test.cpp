/*
 * Drives the installer's window, destination dialog and install flow against a temporary folder,
 * clicking the real controls and comparing what widgets, message boxes and the disk then show.
 * Before each test init() lays out a bare disk and an empty home and fills m_environment; a test
 * adjusts that environment first and then builds its IApp from it. The dialog appears only once
 * the event loop runs, so tests reach it through OpenDialog() or wait for the client's
 * dialogOpened signal themselves. A SetupBoxRecorder created before a click collects the boxes
 * that the click brings up.
 */
#include "setup/core/distribution_files.h"
#include "setup/core/local_dde.h"
#include "setup/core/prog_man_service.h"
#include "setup/core/setup_geometry.h"
#include "setup/i_dlg.h"
#include "setup/setup_app.h"
#include "setup/setup_boxes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The installer's window and dialog on the offscreen platform. The dialog's modal run is
// replaced by showing it, so the test operates it from the main loop.
class SetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init() and cleanup() around each test function, and around each data row where a
    // test has rows.
    void init();
    void cleanup();
    void frameTakesTheScreenOver105AndIsCentred();
    void gradientHas64BandsBrightestAtTheTop();
    void dialogOpensAfterStartCentredOnItsParentWithTheDefaultPath();
    void helpShowsItsTextAndChangesNothing();
    // QTest pairs this with the test of the same name by the _data suffix.
    void cancelOrEscapeEndsTheProgram_data();
    void cancelOrEscapeEndsTheProgram();
    void whileTheFlowRunsNothingEndsTheDialogOrStartsItAgain();
    void theDialogNamesNoOtherSystem();
    void aCompleteInstallIsToldWithTheInformationIconAndThePathStays();

private:
    IDlg* OpenDialog(IApp& app);

    // Holds the disk, home, config and data folders of the running test; replacing or resetting it
    // deletes them from the file system.
    std::unique_ptr<QTemporaryDir> m_dir;
    InstallEnvironment m_environment;
    // The runner that was in place before init(), kept so that cleanup() can put it back.
    SetupDialogRunner m_previousRunner;
};

void SetupWindowTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkpath("disk");
    // A disk with its checksum list and no files.
    QFile list(m_dir->filePath("disk/SHA256SUMS"));
    // Opening for writing is enough to create the empty list; the file closes when init() returns.
    QVERIFY(list.open(QIODevice::WriteOnly));
    QDir(m_dir->path()).mkpath("home");
    // The whole struct is assigned anew, so a dde pointer set by an earlier test does not survive
    // into the next one.
    m_environment = {.sourceDir = m_dir->filePath("disk").toStdString(),
                     .home = m_dir->filePath("home").toStdString(),
                     .windowsDir = m_dir->filePath("config").toStdString(),
                     .searchDirs = {},
                     .dde = nullptr};
    // The replacement returns at once with the dialog still open, so its 0 says nothing about how
    // the dialog ended. Tests read dialog->result() for that.
    m_previousRunner = SetSetupDialogRunner([](QDialog& dialog) {
        dialog.show();
        return 0;
    });
}

void SetupWindowTest::cleanup() {
    SetSetupDialogRunner(std::move(m_previousRunner));
    m_dir.reset();
}

// Starts the window and waits up to five seconds for the dialog. The spy sees only signals sent
// after it is made, so Dialog() is asked first; without that, a dialog that was already open would
// cost the full wait and return null. Callers must check for null before using the result.
IDlg* SetupWindowTest::OpenDialog(IApp& app) {
    app.InitMainWindow();
    IWndw* client = app.MainWindow()->Client();
    QSignalSpy opened(client, &IWndw::dialogOpened);
    if (!client->Dialog() && !opened.wait(5000))
        return nullptr;
    return client->Dialog();
}

void SetupWindowTest::frameTakesTheScreenOver105AndIsCentred() {
    IApp app(m_environment);
    app.InitMainWindow();
    IFWndw* frame = app.MainWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Rect expected = FrameRect(screen.width(), screen.height());
    // FrameRect() gets only the screen's size, so its place is relative to the screen's corner and
    // the screen's own origin is added. This checks that the window uses the computed rectangle,
    // not the formula itself.
    QCOMPARE(frame->geometry(), QRect(screen.x() + expected.x, screen.y() + expected.y,
                                      expected.width, expected.height));
    QCOMPARE(frame->windowTitle(), QString("Set up Zeba v2"));
    QVERIFY(!frame->windowIcon().isNull());
}

void SetupWindowTest::gradientHas64BandsBrightestAtTheTop() {
    // This runner shows nothing, so no dialog can interfere with the picture. The returned runner
    // is dropped on purpose: m_previousRunner already holds the one that cleanup() restores.
    SetSetupDialogRunner([](QDialog&) { return 0; });
    IWndw client(m_environment);
    client.resize(200, 457);
    const QImage image = client.grab().toImage();
    // Also guards the pixel positions below: with a device pixel ratio other than 1 the image
    // would have another height.
    QCOMPARE(image.height(), 457);
    // 8-pixel bands: 57 of them fit, the last seven lie below the visible area.
    for (int band : {0, 1, 31, 56, 57}) {
        // Checks the first and last row of a band, for example rows 248 and 255 for band 31, so a
        // band that is shifted by one pixel fails. Band 57 starts at row 456, the last one in the
        // image, and its row 463 is skipped.
        for (int y : {band * 8, band * 8 + 7}) {
            if (y >= 457)
                continue;
            QCOMPARE(QColor(image.pixel(100, y)), QColor(0, 0, BandBlue(band)));
        }
    }
    // The bottom right corner, to show that the last visible band reaches the edge.
    QCOMPARE(QColor(image.pixel(199, 456)), QColor(0, 0, BandBlue(57)));
}

void SetupWindowTest::dialogOpensAfterStartCentredOnItsParentWithTheDefaultPath() {
    IApp app(m_environment);
    app.InitMainWindow();
    IWndw* client = app.MainWindow()->Client();
    // The dialog must not exist yet when InitMainWindow() returns. OpenDialog() would hide this
    // moment, so the test does its own waiting.
    QVERIFY(!client->Dialog());
    QSignalSpy opened(client, &IWndw::dialogOpened);
    QVERIFY(opened.wait(5000));
    IDlg* dialog = client->Dialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Select Destination"));

    // The dialog's position is in screen coordinates, so the client's corner is mapped to the
    // screen before centring.
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const Rect place = CentredOn(Rect{origin.x(), origin.y(), client->width(), client->height()},
                                 dialog->width(), dialog->height());
    QCOMPARE(dialog->pos(), QPoint(place.x, place.y));

    auto* path = qobject_cast<QLineEdit*>(FindSetupControl(dialog, kPathEditId));
    QVERIFY(path);
    QCOMPARE(path->text(), QDir(m_dir->filePath("home")).filePath("ZEBA2"));
    auto* gauge = qobject_cast<TGauge*>(FindSetupControl(dialog, kGaugeId));
    QVERIFY(gauge);
    QCOMPARE(gauge->geometry(), QRect(80, 15, 240, 34));
    QCOMPARE(gauge->Text(), QString("0%"));
    dialog->SetGauge(37);
    QCOMPARE(gauge->Text(), QString("37%"));
    QVERIFY(FindSetupControl(dialog, kLogoId));
    QVERIFY(qobject_cast<QPushButton*>(FindSetupControl(dialog, kOkId))->isDefault());
}

void SetupWindowTest::helpShowsItsTextAndChangesNothing() {
    IApp app(m_environment);
    IDlg* dialog = OpenDialog(app);
    QVERIFY(dialog);
    auto* path = qobject_cast<QLineEdit*>(FindSetupControl(dialog, kPathEditId));
    // A path that differs from the default, so that Help resetting the field would be noticed.
    path->setText("/typed/path");
    SetupBoxRecorder boxes;
    // The second press shows that Help leaves the dialog able to show it again.
    for (int press = 0; press < 2; ++press)
        qobject_cast<QPushButton*>(FindSetupControl(dialog, kHelpId))->click();
    QCOMPARE(boxes.Boxes().size(), std::size_t{2});
    for (const RecordedBox& shown : boxes.Boxes()) {
        QCOMPARE(shown.box.text, std::string("Enter the Path to Install to, and Press OK to "
                                             "Install\r\n\n\t\tOr\r\n\nPress Cancel to Abort "
                                             "without Installing"));
        QCOMPARE(shown.box.caption, std::string("Help"));
        QCOMPARE(shown.box.icon, BoxIcon::Exclamation);
        // QCOMPARE needs both sides to have the same type, hence the cast to the owner's pointer
        // type.
        QCOMPARE(shown.owner, static_cast<QWidget*>(dialog));
    }
    QCOMPARE(path->text(), QString("/typed/path"));
    QVERIFY(dialog->isVisible());
    QVERIFY(app.MainWindow()->isVisible());
}

void SetupWindowTest::cancelOrEscapeEndsTheProgram_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

// Both ways out must reject the dialog, show no box and leave the default target folder uncreated.
void SetupWindowTest::cancelOrEscapeEndsTheProgram() {
    QFETCH(bool, escape);
    IApp app(m_environment);
    IDlg* dialog = OpenDialog(app);
    QVERIFY(dialog);
    SetupBoxRecorder boxes;
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        qobject_cast<QPushButton*>(FindSetupControl(dialog, kCancelId))->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // The dialog is already hidden when the click or key returns, but the main window may close
    // later from the event loop, so this check retries.
    QTRY_VERIFY(!app.MainWindow()->isVisible());
    QVERIFY(boxes.Boxes().empty());
    QVERIFY(!QDir(m_dir->filePath("home/ZEBA2")).exists());
}

void SetupWindowTest::whileTheFlowRunsNothingEndsTheDialogOrStartsItAgain() {
    // An empty disk: every file "could not be read", one box each.
    IApp app(m_environment);
    IDlg* dialog = OpenDialog(app);
    QVERIFY(dialog);
    SetupBoxRecorder boxes;
    int checked = 0;
    // A box is shown in the middle of the flow, which makes this callback the place to try to
    // disturb it. The attempts run at the first box only; later boxes return early. A failing
    // QVERIFY in here leaves just the lambda, but still marks the test as failed.
    boxes.OnBox([&](const RecordedBox&) {
        if (checked++)
            return;
        for (int id : {kOkId, kCancelId, kHelpId})
            QVERIFY(!FindSetupControl(dialog, id)->isEnabled());
        QVERIFY(qobject_cast<QLineEdit*>(FindSetupControl(dialog, kPathEditId))->isReadOnly());
        // A second start during the flow must be turned away with Stopped. Had it run, its boxes
        // would also raise the count checked below.
        QCOMPARE(dialog->Ok(), InstallOutcome::Stopped);
        dialog->reject();
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        app.MainWindow()->close();
        // Delivers queued events, so that a close that was merely postponed would show up in the
        // next two checks.
        QCoreApplication::processEvents();
        QVERIFY(dialog->isVisible());
        QVERIFY(app.MainWindow()->isVisible());
    });
    qobject_cast<QPushButton*>(FindSetupControl(dialog, kOkId))->click();
    // Eight files with one box each, plus the closing summary.
    QCOMPARE(boxes.Boxes().size(), std::size_t{9});
    QCOMPARE(boxes.Boxes().back().box.text,
             std::string("8 of the 8 Files were Not Installed\r\n\nCorrect what was reported "
                         "and press OK to try again"));
    QVERIFY(dialog->isVisible());
    QVERIFY(app.MainWindow()->isVisible());
    // After a failed run the dialog must be usable again, with the path kept for another try.
    for (int id : {kOkId, kCancelId, kHelpId})
        QVERIFY(FindSetupControl(dialog, id)->isEnabled());
    QCOMPARE(qobject_cast<QLineEdit*>(FindSetupControl(dialog, kPathEditId))->text(),
             QDir(m_dir->filePath("home")).filePath("ZEBA2"));
}

void SetupWindowTest::theDialogNamesNoOtherSystem() {
    IApp app(m_environment);
    IDlg* dialog = OpenDialog(app);
    QVERIFY(dialog);
    QCOMPARE(app.MainWindow()->windowTitle(), QString("Set up Zeba v2"));
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    // Compares the complete list, so one additional label fails the test, even one with an empty
    // text.
    QCOMPARE(texts, QStringList{"Specify the Full Path for Installation"});
}

void SetupWindowTest::aCompleteInstallIsToldWithTheInformationIconAndThePathStays() {
    // A disk as the build makes it: each file compressed, and the list of their SHA-256.
    QDir disk(m_dir->filePath("disk"));
    QByteArray list;
    for (const DistributionFile& file : DistributionFiles()) {
        // The repetition keeps the text well above the 16 bytes that mscompress needs: even a
        // one-letter name gives 51 bytes.
        const QByteArray text = QByteArray(file.name).repeated(50) + "\n";
        QFile plain(disk.filePath(file.name));
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write(text) == text.size());
        // Closing flushes the text to disk before mscompress, a separate process, reads it.
        plain.close();
        // The line format of sha256sum: hex digest, two spaces, name. The digest is of the plain
        // text, not of the compressed file.
        list += QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + "  " +
                file.name + "\n";
        // Needs mscompress on the search path; a program that cannot be started gives a negative
        // code and fails here.
        QCOMPARE(QProcess::execute("mscompress", {plain.fileName()}), 0);
        const QString compressed = disk.filePath(QString::fromStdString(CompressedName(file.name)));
        // mscompress appends an underscore to the name. The rename is skipped where the disk's
        // name is already that one.
        QVERIFY(compressed == plain.fileName() + "_" ||
                QFile::rename(plain.fileName() + "_", compressed));
        QVERIFY(plain.remove());
        QFile::setPermissions(disk.filePath(QString::fromStdString(CompressedName(file.name))),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }
    // Replaces the empty list written by init().
    QFile sums(disk.filePath("SHA256SUMS"));
    QVERIFY(sums.open(QIODevice::WriteOnly) && sums.write(list) == list.size());
    sums.close();
    // The exchange and the menu service are declared before app and so outlive it, as the
    // environment carries only a pointer to the exchange.
    LocalDde dde;
    ProgManService menu(
        XdgMenu({m_dir->filePath("data").toStdString(), m_dir->filePath("config").toStdString()}),
        ProgramIconFiles());
    dde.RegisterServer("PROGMAN", "PROGMAN", &menu);
    m_environment.dde = &dde;

    IApp app(m_environment);
    IDlg* dialog = OpenDialog(app);
    QVERIFY(dialog);
    auto* path = qobject_cast<QLineEdit*>(FindSetupControl(dialog, kPathEditId));
    // The folder name contains a space and differs from the default, so both the handling of
    // spaces and the use of the typed path are covered.
    const QString typed = m_dir->filePath("home/Zeba Two");
    path->setText(typed);
    SetupBoxRecorder boxes;
    qobject_cast<QPushButton*>(FindSetupControl(dialog, kOkId))->click();
    // The flow runs to its end inside click(), so the result can be checked directly. Exactly one
    // box means that no file was reported.
    QCOMPARE(boxes.Texts(), std::vector<std::string>{"Installed Successfully"});
    QCOMPARE(boxes.Boxes()[0].box.icon, BoxIcon::Information);
    QCOMPARE(boxes.Boxes()[0].owner, static_cast<QWidget*>(dialog));
    QCOMPARE(path->text(), typed);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The menu item's icon is the program's, in the theme's sizes and scalable.
    for (const char* icon : {"16x16/apps/tavrel-zeba-v2.png", "128x128/apps/tavrel-zeba-v2.png",
                             "scalable/apps/tavrel-zeba-v2.svg"})
        QVERIFY2(QFile::exists(m_dir->filePath("data/icons/hicolor/") + icon), icon);
    QTRY_VERIFY(!app.MainWindow()->isVisible());
}

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(SetupWindowTest)
#include "window_test.moc"
