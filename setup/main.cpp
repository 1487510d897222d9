#include "setup/core/local_dde.h"
#include "setup/core/prog_man_service.h"
#include "setup/core/xdg_menu.h"
#include "setup/i_dlg.h"
#include "setup/setup_app.h"
#include "setup/setup_boxes.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

// The frame with the dialog over it, as the screen shows them.
bool SavePicture(QWidget* frame, QWidget* dialog, const QString& path) {
    QPixmap picture = frame->grab();
    QPainter painter(&picture);
    painter.drawPixmap(dialog->frameGeometry().topLeft() - frame->geometry().topLeft(),
                       dialog->grab());
    painter.end();
    return picture.save(path, "PNG");
}

// ZEBA_SETUP_UNATTENDED installs into the default path with every box answered by its default
// button on standard error; ZEBA_SCREENSHOT saves a picture once the dialog is open (and, alone,
// then cancels). The run ends with 0 only after a complete installation or a saved picture.
void ArmUnattendedRun(bool install, const QString& picture) {
    AnswerSetupBoxesOnStandardError();
    SetSetupDialogRunner([install, picture](QDialog& shown) {
        QPointer<IDlg> dialog = static_cast<IDlg*>(&shown);
        dialog->show();
        QTimer::singleShot(0, dialog, [dialog, install, picture] {
            QCoreApplication::processEvents();
            if (!picture.isEmpty() &&
                !SavePicture(dialog->parentWidget()->window(), dialog, picture)) {
                std::fprintf(stderr, "could not save a picture of the window to %s\n",
                             qUtf8Printable(picture));
                QCoreApplication::exit(1);
                return;
            }
            if (!install) {
                dialog->reject();
                return;
            }
            if (dialog->Ok() != InstallOutcome::Installed)
                QCoreApplication::exit(1);
        });
        return 0;
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);

    const XdgDirs dirs = XdgDirsFromEnvironment();
    InstallEnvironment environment;
    environment.sourceDir = QCoreApplication::applicationDirPath().toStdString();
    environment.home = QDir::homePath().toStdString();
    environment.windowsDir = dirs.configHome;
    environment.searchDirs = SearchDirsFromPath(qEnvironmentVariable("PATH").toStdString());

    LocalDde dde;
    ProgManService menuService(XdgMenu(dirs), ProgramIconFiles());
    if (!dirs.dataHome.empty() && !dirs.configHome.empty())
        dde.RegisterServer("PROGMAN", "PROGMAN", &menuService);
    environment.dde = &dde;

    const bool unattended = !qEnvironmentVariable("ZEBA_SETUP_UNATTENDED").isEmpty();
    const QString picture = qEnvironmentVariable("ZEBA_SCREENSHOT");
    if (unattended || !picture.isEmpty())
        ArmUnattendedRun(unattended, picture);

    IApp app(environment);
    return app.Run();
}
