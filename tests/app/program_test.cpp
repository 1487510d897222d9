#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program the way the run command does on a machine without a display: it must
// save a picture of its main window and exit 0, with or without the engine library.
class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void headlessRunSavesPictureAndExitsZero_data();
    void headlessRunSavesPictureAndExitsZero();
};

void ProgramTest::headlessRunSavesPictureAndExitsZero_data() {
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("engine beside the program") << true << QStringList();
    // A copy of the program in a folder of its own finds no engine: the boxes, which nobody can
    // answer in such a run, go to standard error in the order they were shown.
    QTest::newRow("no engine") << false
                               << QStringList{
                                      "[CheckResult Unhandled Error]         ERROR - DbiInit",
                                      "[open_database] DbiInit Failed",
                                      "[CheckResult Unhandled Error]         ERROR - "
                                      "OpenDatabase",
                                      "[open_database] DbiOpenDatabase Failed",
                                      "[CheckResult Unhandled Error]         ERROR - "
                                      "OpenTable",
                                      "[CheckResult Unhandled Error]         ERROR - "
                                      "FormFullName",
                                      "[CheckResult Unhandled Error]         ERROR - Exit"};
}

void ProgramTest::headlessRunSavesPictureAndExitsZero() {
    QFETCH(bool, withEngine);
    QFETCH(QStringList, boxes);

    QTemporaryDir data;
    QVERIFY(data.isValid());
    QString program = ZEBA2_PATH;
    if (!withEngine) {
        program = data.filePath("zeba2");
        QVERIFY(QFile::copy(ZEBA2_PATH, program));
    }
    // The data folder as the run command makes it: the shipped files in it.
    for (const QString& name : QDir(ZEBA_SHIPPED_DIR).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(ZEBA_SHIPPED_DIR).filePath(name), data.filePath(name)));
    const QString picture = data.filePath("zeba-main-window.png");

    QProcess zeba;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZEBA_SCREENSHOT", picture);
    env.insert("ZEBA_WIN_INI", data.filePath("win.ini"));
    env.remove("LD_LIBRARY_PATH");
    zeba.setProcessEnvironment(env);
    zeba.setWorkingDirectory(data.path());
    zeba.start(program, {});
    QVERIFY2(zeba.waitForFinished(60000), "zeba2 did not end by itself");
    QCOMPARE(zeba.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zeba.exitCode(), 0);

    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 100 && image.height() > 100);

    QStringList shown;
    for (const QString& line : QString::fromUtf8(zeba.readAllStandardError()).split('\n')) {
        if (line.startsWith('['))
            shown << line;
    }
    QCOMPARE(shown.size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i)
        QVERIFY2(shown[i].startsWith(boxes[i]), qPrintable(shown[i]));
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
