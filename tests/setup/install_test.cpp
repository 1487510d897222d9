#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs setup from the built distribution disk, unattended, into a scratch home folder: every
// file must arrive unchanged, the menu entry must be valid, and the entry's Exec started in its
// Path must run the installed zeba2 on the installed data.
class SetupInstallTest : public QObject {
    Q_OBJECT
private slots:
    void installsFromTheDiskAndTheEntryStartsTheProgram();
};

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of a key of the entry, its string escapes undone.
QString EntryValue(const QString& entry, const QString& key) {
    for (const QString& line : entry.split('\n')) {
        if (!line.startsWith(key + "="))
            continue;
        QString value;
        const QString raw = line.mid(key.size() + 1);
        for (int i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                const QChar next = raw[++i];
                value += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next;
            } else {
                value += raw[i];
            }
        }
        return value;
    }
    return {};
}

// The words of an Exec value: quoted words with their backslash escapes, "%%" as "%".
QStringList ExecWords(const QString& exec) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            word += '%';
            ++i;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

QStringList Boxes(const QByteArray& standardError) {
    QStringList boxes;
    for (const QString& line : QString::fromUtf8(standardError).split('\n')) {
        if (line.startsWith('['))
            boxes << line;
    }
    return boxes;
}

} // namespace

void SetupInstallTest::installsFromTheDiskAndTheEntryStartsTheProgram() {
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QDir root(scratch.path());
    QVERIFY(root.mkpath("home") && root.mkpath("run") && root.mkpath("elsewhere"));
    QFile::setPermissions(root.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString home = root.filePath("home");
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_RUNTIME_DIR", root.filePath("run"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    // Started from another folder, as a file manager would: the files come from the disk.
    QProcess setup;
    QProcessEnvironment setupEnvironment = environment;
    setupEnvironment.insert("ZEBA_SETUP_UNATTENDED", "1");
    setup.setProcessEnvironment(setupEnvironment);
    setup.setWorkingDirectory(root.filePath("elsewhere"));
    setup.start(QString(ZEBA_DISK_DIR) + "/setup", {});
    QVERIFY2(setup.waitForFinished(60000), "setup did not end by itself");
    const QByteArray setupErrors = setup.readAllStandardError();
    QCOMPARE(setup.exitStatus(), QProcess::NormalExit);
    QVERIFY2(setup.exitCode() == 0, setupErrors.constData());
    QCOMPARE(Boxes(setupErrors), QStringList{"[Zeba 2] Installed Successfully"});

    const QString target = home + "/ZEBA2";
    const QStringList sources = QString(ZEBA_DISK_SOURCES).split('|');
    QCOMPARE(sources.size(), 8);
    for (const QString& entry : sources) {
        const QString name = entry.section('=', 0, 0);
        const QString source = entry.section('=', 1);
        const QByteArray installed = ReadFile(target + "/" + name);
        QVERIFY2(!installed.isEmpty(), qPrintable(name));
        QVERIFY2(installed == ReadFile(source), qPrintable(name + " differs from " + source));
    }
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 8);

    // The disk lists each file's SHA-256 as installed, and setup checked every file against it.
    QStringList listed;
    for (const QString& line :
         QString::fromUtf8(ReadFile(QString(ZEBA_DISK_DIR) + "/SHA256SUMS")).split('\n')) {
        if (line.isEmpty())
            continue;
        const QString name = line.mid(66);
        listed << name;
        const QByteArray digest =
            QCryptographicHash::hash(ReadFile(target + "/" + name), QCryptographicHash::Sha256);
        QCOMPARE(line.left(64), QString::fromLatin1(digest.toHex()));
    }
    QCOMPARE(listed.size(), 8);

    const QString entryFile = home + "/.local/share/applications/tavrel-zeba-v2.desktop";
    for (const QString& file :
         {entryFile, home + "/.local/share/desktop-directories/tavrel-tavrel.directory"}) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start("desktop-file-validate", {file});
        QVERIFY(validate.waitForFinished(30000));
        const QByteArray said = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && said.isEmpty(), said.constData());
    }
    QVERIFY(QFile::exists(home + "/.config/menus/applications-merged/tavrel-tavrel.menu"));
    // The program's icon in the theme's sizes, each drawn at its size.
    for (const int size : {16, 32, 48, 64, 128}) {
        const QImage icon(
            home + QString("/.local/share/icons/hicolor/%1x%1/apps/tavrel-zeba-v2.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
    }

    const QString entry = QString::fromUtf8(ReadFile(entryFile));
    const QStringList command = ExecWords(EntryValue(entry, "Exec"));
    QCOMPARE(command, QStringList{target + "/zeba2"});
    QCOMPARE(EntryValue(entry, "Path"), target);

    // Started as the desktop starts it. It finds its engine beside itself and opens its data
    // in the working folder; anything it cannot find or open would be a box on standard error.
    const QString picture = root.filePath("zeba-main-window.png");
    QProcess zeba;
    QProcessEnvironment zebaEnvironment = environment;
    zebaEnvironment.insert("ZEBA_SCREENSHOT", picture);
    zebaEnvironment.insert("ZEBA_WIN_INI", root.filePath("win.ini"));
    zeba.setProcessEnvironment(zebaEnvironment);
    zeba.setWorkingDirectory(EntryValue(entry, "Path"));
    zeba.start(command.front(), command.mid(1));
    QVERIFY2(zeba.waitForFinished(60000), "zeba2 did not end by itself");
    const QByteArray zebaErrors = zeba.readAllStandardError();
    QCOMPARE(zeba.exitStatus(), QProcess::NormalExit);
    QVERIFY2(zeba.exitCode() == 0, zebaErrors.constData());
    QCOMPARE(Boxes(zebaErrors), QStringList());
    QVERIFY(!QImage(picture).isNull());
}

QTEST_GUILESS_MAIN(SetupInstallTest)
#include "install_test.moc"
