#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program the way the run command does on a machine without a display.
class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void headlessRunSavesPictureAndExitsZero();
};

void ProgramTest::headlessRunSavesPictureAndExitsZero() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QString picture = data.filePath("zeba-main-window.png");

    QProcess zeba;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZEBA_SCREENSHOT", picture);
    env.insert("ZEBA_WIN_INI", data.filePath("win.ini"));
    zeba.setProcessEnvironment(env);
    zeba.setWorkingDirectory(data.path());
    zeba.start(ZEBA2_PATH, {});
    QVERIFY2(zeba.waitForFinished(60000), "zeba2 did not end by itself");
    QCOMPARE(zeba.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zeba.exitCode(), 0);

    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 100 && image.height() > 100);
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
