/*
 * Checks message boxes, modal dialogs and file dialogs in two ways: through recorders that answer
 * from a script, and through real Qt dialogs operated by a timer. A recorder takes the calls made
 * while it is alive, so it is declared, and its answers are queued, before the call under test.
 * Without a recorder the call blocks in a modal loop, so the timer that will answer it has to be
 * started first. Values seen inside a dialog are copied to locals and compared after the call
 * returns.
 */
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// Columns of test data travel as QVariant, so addColumn and QFETCH need these types declared. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgButton)
Q_DECLARE_METATYPE(MsgIcon)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

namespace {

// A dialog with an edit (control 101) and OK / Cancel buttons (controls 1 and 2).
class SampleDialog : public QDialog {
public:
    explicit SampleDialog(QWidget* parent = nullptr) : QDialog(parent) {
        setWindowTitle("Sample");
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        // The numbers are what FindControl and PressButton look for, so a test can work the dialog
        // without knowing its members.
        SetControlId(edit, 101);
        auto* ok = new QPushButton("OK", this);
        SetControlId(ok, IDOK);
        auto* cancel = new QPushButton("Cancel", this);
        SetControlId(cancel, IDCANCEL);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, [this] {
            // Refuses to close with an empty edit, like a dialog that validates its fields.
            if (!edit->text().isEmpty())
                accept();
        });
        // Cancel closes without looking at the edit, so the dialog can be left even while OK
        // refuses.
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    // Owned by the dialog as its child. It is public so that a test can read the text after the
    // dialog has closed but still exists.
    QLineEdit* edit;
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class BoxesTest : public QObject {
    Q_OBJECT
private slots:
    void recorderKeepsBoxesAndAnswersFromScript();
    void recordersNestAndRestore();
    void qtBoxShowsRequest_data();
    void qtBoxShowsRequest();
    void qtBoxEscape_data();
    void qtBoxEscape();
    void dialogRecorderOperatesDialog();
    void aDialogIsWideEnoughForItsTitle_data();
    void aDialogIsWideEnoughForItsTitle();
    void realDialogRunnerRunsModalLoop();
    void openFileRecorder();
    void saveDialogIsTheSaveFormOfTheFileDialog();
    void saveAsksBeforeReplacingAndGoesBackOnNo();
    void saveOfANewFileOnlyRefusesATakenName();
    void findControlByNumber();
};

// Four boxes meet a script with one answer. The first takes the scripted No; the other three fall
// back to their default or first button, so code under test never hangs on an unscripted box.
void BoxesTest::recorderKeepsBoxesAndAnswersFromScript() {
    QWidget owner;
    MessageBoxRecorder recorder;
    recorder.Answer(MsgButton::No);
    std::vector<QString> seenWhileUp;
    // Called for each box as it is shown, which lets a test look at the program's state at that
    // moment. Here it collects the captions, compared at the end with the four calls.
    recorder.OnBox([&](const MessageBoxRequest& box) { seenWhileUp.push_back(box.caption); });

    QCOMPARE(ShowMessageBox(&owner, "Delete?", "Confirm", MsgIcon::Question, MsgButtons::YesNo),
             MsgButton::No);
    // Script used up: the default button answers, or the first when none is given.
    QCOMPARE(ShowMessageBox(nullptr, "Again?", "Confirm", MsgIcon::Question,
                            MsgButtons::YesNoCancel, MsgButton::Cancel),
             MsgButton::Cancel);
    QCOMPARE(ShowMessageBox(nullptr, "Stop", "Error", MsgIcon::Stop, MsgButtons::RetryCancel),
             MsgButton::Retry);
    // Yes is not among the buttons of an OK / Cancel box, so this default is ignored and the first
    // button, Ok, answers.
    QCOMPARE(ShowMessageBox(nullptr, "x", "y", MsgIcon::None, MsgButtons::OkCancel, MsgButton::Yes),
             MsgButton::Ok);

    QCOMPARE(recorder.Boxes().size(), std::size_t(4));
    const MessageBoxRequest& first = recorder.Boxes()[0];
    // The owner is kept as a pointer and compared by address; the widget outlives the recorder
    // because it is declared before it.
    QCOMPARE(first.owner, &owner);
    QCOMPARE(first.text, QString("Delete?"));
    QCOMPARE(first.caption, QString("Confirm"));
    QCOMPARE(first.icon, MsgIcon::Question);
    QCOMPARE(first.buttons, MsgButtons::YesNo);
    QCOMPARE(recorder.Boxes()[1].defaultButton, MsgButton::Cancel);
    QCOMPARE(recorder.Texts(), (std::vector<QString>{"Delete?", "Again?", "Stop", "x"}));
    QCOMPARE(seenWhileUp, (std::vector<QString>{"Confirm", "Confirm", "Error", "y"}));
}

// The newest recorder takes the boxes, and the end of its scope hands them back to the one before.
// Recorders must therefore end in the reverse order of their making, as nested scopes do.
void BoxesTest::recordersNestAndRestore() {
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner;
        ShowMessageBox(nullptr, "inner", "c");
        QCOMPARE(inner.Boxes().size(), std::size_t(1));
    }
    ShowMessageBox(nullptr, "outer", "c");
    // Only the second box is here: the one shown in the inner scope went to the inner recorder
    // alone.
    QCOMPARE(outer.Texts(), std::vector<QString>{"outer"});
}

// Each row gives the request first, then the Qt buttons, icon and default expected of the box,
// then the button to click and the answer that must come back.
void BoxesTest::qtBoxShowsRequest_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgButton>("defaultButton");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("qtButtons");
    QTest::addColumn<QMessageBox::Icon>("qtIcon");
    QTest::addColumn<QMessageBox::StandardButton>("qtDefault");
    QTest::addColumn<QMessageBox::StandardButton>("click");
    QTest::addColumn<MsgButton>("expected");

    // With no default asked for, the first button is expected as default: Ok here, and Yes in the
    // yes / no / cancel row below.
    QTest::newRow("ok stop") << MsgButtons::Ok << MsgButton::None << MsgIcon::Stop
                             << QMessageBox::StandardButtons(QMessageBox::Ok)
                             << QMessageBox::Critical << QMessageBox::Ok << QMessageBox::Ok
                             << MsgButton::Ok;
    // The clicked button differs from the default, so a box that simply returned its default would
    // fail this row.
    QTest::newRow("yes no, default no")
        << MsgButtons::YesNo << MsgButton::No << MsgIcon::Question
        << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Question << QMessageBox::No
        << QMessageBox::Yes << MsgButton::Yes;
    QTest::newRow("yes no cancel, cancel pressed")
        << MsgButtons::YesNoCancel << MsgButton::None << MsgIcon::Warning
        << (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << QMessageBox::Warning
        << QMessageBox::Yes << QMessageBox::Cancel << MsgButton::Cancel;
    QTest::newRow("abort retry ignore")
        << MsgButtons::AbortRetryIgnore << MsgButton::Ignore << MsgIcon::Information
        << (QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)
        << QMessageBox::Information << QMessageBox::Ignore << QMessageBox::Retry
        << MsgButton::Retry;
}

// Runs without a recorder, so a real QMessageBox appears. The lambda reads it while it is up and
// then clicks, which ends the modal loop and lets ShowMessageBox return.
void BoxesTest::qtBoxShowsRequest() {
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgButton, defaultButton);
    QFETCH(MsgIcon, icon);
    QFETCH(QMessageBox::StandardButtons, qtButtons);
    QFETCH(QMessageBox::Icon, qtIcon);
    QFETCH(QMessageBox::StandardButton, qtDefault);
    QFETCH(QMessageBox::StandardButton, click);
    QFETCH(MsgButton, expected);

    QString seenText, seenTitle;
    QMessageBox::StandardButtons seenButtons;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // Both pointers are filled while the box is up and afterwards only compared, not followed,
    // since the box need not exist any more.
    QAbstractButton* seenDefault = nullptr;
    QAbstractButton* wantedDefault = nullptr;
    // Queued before the blocking call below. A timer of zero fires as soon as events are handled,
    // which is inside the loop of the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenButtons = box->standardButtons();
        seenIcon = box->icon();
        seenDefault = box->defaultButton();
        wantedDefault = box->button(qtDefault);
        // Must come last in the lambda: the click closes the box, so everything to be checked has
        // been read by then.
        box->button(click)->click();
    });
    const MsgButton result =
        ShowMessageBox(nullptr, "Some text", "Some caption", icon, buttons, defaultButton);
    QCOMPARE(seenText, QString("Some text"));
    QCOMPARE(seenTitle, QString("Some caption"));
    QCOMPARE(seenButtons, qtButtons);
    QCOMPARE(seenIcon, qtIcon);
    // Without this check two null pointers would compare equal below and a box with no default
    // button would pass.
    QVERIFY(seenDefault != nullptr);
    QCOMPARE(seenDefault, wantedDefault);
    QCOMPARE(result, expected);
}

// Escape answers Cancel where there is such a button, No in a yes / no box, and Ok when that is
// the only button.
void BoxesTest::qtBoxEscape_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgButton>("expected");
    QTest::newRow("ok") << MsgButtons::Ok << MsgButton::Ok;
    QTest::newRow("ok cancel") << MsgButtons::OkCancel << MsgButton::Cancel;
    QTest::newRow("yes no") << MsgButtons::YesNo << MsgButton::No;
    QTest::newRow("retry cancel") << MsgButtons::RetryCancel << MsgButton::Cancel;
}

void BoxesTest::qtBoxEscape() {
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgButton, expected);
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // No default button is passed, so the answer comes from the Escape key and not from a default
    // named by the caller.
    QCOMPARE(ShowMessageBox(nullptr, "t", "c", MsgIcon::None, buttons), expected);
}

// A width of 0 leaves the title as the only thing that can widen the dialog; at 700 the content is
// wider than the short title and must decide alone.
void BoxesTest::aDialogIsWideEnoughForItsTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("contentWidth"); // of a label in the dialog
    QTest::newRow("a short title") << "Sort" << 0;
    QTest::newRow("a long title") << "Sort Ingredients List, a Rather Longer Title" << 0;
    QTest::newRow("content wider than the title") << "Sort" << 700;
}

// A layout knows nothing of the title bar, so a dialog with little content could cut its title.
// The width is read while ExecDialog has the dialog up and is checked against both title and
// content.
void BoxesTest::aDialogIsWideEnoughForItsTitle() {
    QFETCH(QString, title);
    QFETCH(int, contentWidth);
    QDialog dialog;
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* content = new QWidget(&dialog);
    content->setMinimumSize(contentWidth, 20);
    layout->addWidget(content);
    // The title is measured in bold, the wider case, so the limit below also covers a title bar
    // that draws it so.
    QFont bold = dialog.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int shownWidth = 0;
    DialogRecorder recorder;
    // The step only looks and does not close the dialog; the recorder then cancels it, so
    // ExecDialog still returns.
    recorder.Then([&](QDialog& d) { shownWidth = d.width(); });
    ExecDialog(dialog);
    // The title in bold, beside an icon and three buttons about as wide as the bar is high.
    QVERIFY2(shownWidth >= metrics.horizontalAdvance(title) + 4 * metrics.height(),
             qPrintable(QString::number(shownWidth)));
    QVERIFY(shownWidth >= contentWidth);
    if (contentWidth > 0) // never narrowed below what the content needs
        QCOMPARE(shownWidth, dialog.sizeHint().width());
}

// Three steps serve four dialogs in the order they are run. The first types and accepts, the
// second is refused by the dialog, the third cancels, and the fourth finds no step left; the last
// three all return Rejected.
void BoxesTest::dialogRecorderOperatesDialog() {
    DialogRecorder recorder;
    recorder.Then([](QDialog& d) {
        auto* edit = qobject_cast<QLineEdit*>(FindControl(&d, 101));
        // A failed QVERIFY returns from this lambda only. The dialog is then left open by the
        // step, and the checks after ExecDialog fail too.
        QVERIFY(edit);
        QVERIFY(d.isVisible());
        // The text has to be set before OK is pressed, because SampleDialog ignores OK while its
        // edit is empty.
        edit->setText("typed");
        QVERIFY(PressButton(&d, IDOK));
    });
    recorder.ThenPress(IDOK); // refused: the edit is empty, so the recorder cancels
    recorder.ThenPress(IDCANCEL);

    SampleDialog first;
    QCOMPARE(ExecDialog(first), int(QDialog::Accepted));
    QCOMPARE(first.edit->text(), QString("typed"));
    QVERIFY(!first.isVisible());

    SampleDialog second;
    QCOMPARE(ExecDialog(second), int(QDialog::Rejected));
    SampleDialog third;
    QCOMPARE(ExecDialog(third), int(QDialog::Rejected));
    SampleDialog fourth; // script used up
    QCOMPARE(ExecDialog(fourth), int(QDialog::Rejected));

    QCOMPARE(recorder.Runs().size(), std::size_t(4));
    QCOMPARE(recorder.Runs()[0].title, QString("Sample"));
    QCOMPARE(recorder.Runs()[0].result, int(QDialog::Accepted));
    // Tells a dialog that the step closed from one the recorder had to cancel. Runs 1 and 2 have
    // the same result, Rejected, and differ only here: in run 1 the press of OK was refused, in
    // run 2 Cancel worked.
    QVERIFY(recorder.Runs()[0].finishedByStep);
    QVERIFY(!recorder.Runs()[1].finishedByStep);
    QVERIFY(recorder.Runs()[2].finishedByStep);
    QVERIFY(!recorder.Runs()[3].finishedByStep);
    QCOMPARE(recorder.Runs()[0].dialog.data(), static_cast<QDialog*>(&first));
}

// With no recorder alive, ExecDialog runs the dialog itself. The result 42 is neither Accepted nor
// Rejected, which shows that the code given to done comes back unchanged.
void BoxesTest::realDialogRunnerRunsModalLoop() {
    SampleDialog dialog;
    // The dialog is the context of the timer, so the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(dialog.isModal() || QApplication::activeModalWidget() == &dialog);
        dialog.done(42);
    });
    QCOMPARE(ExecDialog(dialog), 42);
}

// One answer for two calls: the first returns the path, the second finds the script empty and
// counts as cancelled, an empty optional. Both requests are kept, answered or not.
void BoxesTest::openFileRecorder() {
    OpenFileRecorder recorder;
    recorder.Answer(QString("/data/LOG.DB"));
    OpenFileRequest request;
    request.filter = "Log Files (*.db)";
    request.defaultSuffix = "db";
    QCOMPARE(GetOpenFileName(request), std::optional<QString>("/data/LOG.DB"));
    QCOMPARE(GetOpenFileName(request), std::optional<QString>());
    QCOMPARE(recorder.Requests().size(), std::size_t(2));
    QCOMPARE(recorder.Requests()[0].filter, QString("Log Files (*.db)"));
}

namespace {

// Acts on the next Qt file dialog once it is up (it runs its own modal loop).
void WhenFileDialogShows(std::function<void(QFileDialog&)> act, int tries = 200) {
    // Looks every 10 ms and passes act on to the next try, so 200 tries last about two seconds;
    // after that act is not run. The lambda is mutable because it moves act out of its own
    // capture.
    QTimer::singleShot(10, [act = std::move(act), tries]() mutable {
        // The cast gives null both when no modal widget is up and when it is some other kind, and
        // in either case the wait goes on.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            act(*dialog);
        else if (tries > 0)
            WhenFileDialogShows(std::move(act), tries - 1);
    });
}

} // namespace

// Works the real dialog through its child widgets, then checks what it showed and what
// GetSaveFileName made of the name. The second half cancels the same request.
void BoxesTest::saveDialogIsTheSaveFormOfTheFileDialog() {
    QTemporaryDir dir;
    SaveFileRequest request;
    request.caption = "Save Report as PDF";
    request.filter = "PDF Files (*.pdf)";
    request.defaultSuffix = "pdf";
    request.directory = dir.path();
    request.fileName = "FEATEN.pdf";
    QString title;
    QString button;
    QString preset;
    // Starts as true so that the check below fails if the lambda never reaches the dialog.
    bool confirmsItself = true;
    WhenFileDialogShows([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        confirmsItself = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        QVERIFY(dialog.acceptMode() == QFileDialog::AcceptSave);
        QVERIFY(dialog.fileMode() == QFileDialog::AnyFile);
        // The button box and the edit named fileNameEdit are parts of Qt's own file dialog; a
        // native dialog of the platform would have no such children.
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QPushButton* save = buttons->button(QDialogButtonBox::Save);
        QVERIFY(save);
        button = save->text();
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        preset = name->text();
        name->setText("week"); // a file that is not there yet
        // Closes the dialog, so it follows every read. The typed name has no suffix, and the
        // default one makes week into week.pdf.
        save->click();
    });
    // Catches a question about replacing, should one be asked; none is expected, since week.pdf
    // does not exist.
    MessageBoxRecorder boxes;
    QCOMPARE(GetSaveFileName(request), std::optional<QString>(dir.filePath("week.pdf")));
    QCOMPARE(title, QString("Save Report as PDF"));
    QCOMPARE(button, QString("&Save"));
    QCOMPARE(preset, QString("FEATEN.pdf"));
    // The question is asked once, by the service, not by the dialog as well.
    QVERIFY(!confirmsItself);
    QVERIFY(boxes.Boxes().empty());
    // Cancelled.
    WhenFileDialogShows([](QFileDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    QCOMPARE(GetSaveFileName(request), std::optional<QString>());
}

// Both the file dialog and the message box are scripted here, so the loop of choosing, asking and
// choosing again runs without any window. The two scripts are used up in turn: a name, an answer,
// the next name.
void BoxesTest::saveAsksBeforeReplacingAndGoesBackOnNo() {
    QTemporaryDir dir;
    const QString taken = dir.filePath("week.csv");
    QFile file(taken);
    // Opening for writing is enough to create the file, and an empty one already counts as taken.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SaveFileRecorder dialogs;
    MessageBoxRecorder boxes;
    SaveFileRequest request;
    request.caption = "Export Log";
    request.defaultSuffix = "csv";
    request.fileName = "FEATEN.csv";
    // No: the dialog again, at the name chosen; then another name, which is not there.
    dialogs.Answer(dir.filePath("week"));
    boxes.Answer(MsgButton::No);
    dialogs.Answer(dir.filePath("month"));
    QCOMPARE(GetSaveFileName(request), std::optional<QString>(dir.filePath("month.csv")));
    // The name typed was week. The question names week.csv, so the suffix is added before the file
    // is looked for; otherwise an existing file could be replaced unasked.
    QCOMPARE(boxes.Texts(), std::vector<QString>{taken + " exists already. Replace it?"});
    QCOMPARE(boxes.Captions(), std::vector<QString>{"Export Log"});
    QCOMPARE(boxes.Boxes()[0].buttons, MsgButtons::YesNo);
    // The default is No, so pressing Enter by habit does not replace a file.
    QCOMPARE(EffectiveDefault(boxes.Boxes()[0]), MsgButton::No);
    QCOMPARE(dialogs.Requests().size(), std::size_t(2));
    QCOMPARE(dialogs.Requests()[0].fileName, QString("FEATEN.csv"));
    // The second dialog opens at the full path just refused, suffix included, and not at the first
    // proposal FEATEN.csv.
    QCOMPARE(dialogs.Requests()[1].fileName, taken);
    // Yes: that file.
    boxes.Clear();
    // A full name that has the suffix already: it is not added twice.
    dialogs.Answer(taken);
    boxes.Answer(MsgButton::Yes);
    QCOMPARE(GetSaveFileName(request), std::optional<QString>(taken));
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    // A name with a suffix of its own keeps it.
    dialogs.Answer(dir.filePath("week.2026"));
    // The part after the last dot counts as a suffix, so .csv is not added. The file does not
    // exist, so no question comes up either.
    QCOMPARE(GetSaveFileName(request), std::optional<QString>(dir.filePath("week.2026")));
}

// With newFileOnly set there is no offer to replace: a taken name brings a box with only OK, and
// the dialog comes back at that name. The script holds one name, so the second dialog is cancelled
// and the result is empty.
void BoxesTest::saveOfANewFileOnlyRefusesATakenName() {
    QTemporaryDir dir;
    const QString taken = dir.filePath("COPY.DB");
    QFile file(taken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SaveFileRecorder dialogs;
    MessageBoxRecorder boxes;
    SaveFileRequest request;
    request.caption = "New Log for the Import";
    request.defaultSuffix = "DB";
    request.newFileOnly = true;
    dialogs.Answer(dir.filePath("COPY"));
    QCOMPARE(GetSaveFileName(request), std::optional<QString>()); // then cancelled
    QCOMPARE(boxes.Texts(),
             std::vector<QString>{taken + " exists already; choose a name for a new file."});
    QCOMPARE(boxes.Boxes()[0].buttons, MsgButtons::Ok);
    QCOMPARE(dialogs.Requests().size(), std::size_t(2));
    QCOMPARE(dialogs.Requests()[1].fileName, taken);
}

// The edit is a grandchild of the top widget, so the search has to go below direct children.
void BoxesTest::findControlByNumber() {
    QWidget top;
    auto* group = new QWidget(&top);
    auto* inner = new QLineEdit(group);
    SetControlId(inner, 204);
    QCOMPARE(ControlId(inner), 204);
    // A widget that was never given a number reports 0. That is why looking for 0 below finds
    // nothing, although group would match it.
    QCOMPARE(ControlId(group), 0);
    QCOMPARE(FindControl(&top, 204), static_cast<QWidget*>(inner));
    QCOMPARE(FindControl(&top, 205), static_cast<QWidget*>(nullptr));
    QCOMPARE(FindControl(&top, 0), static_cast<QWidget*>(nullptr));
}

QTEST_MAIN(BoxesTest)
#include "boxes_test.moc"
