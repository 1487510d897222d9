/*
 * Runs the program's steps inside one try block, so that an exception thrown by a step ends in a
 * message box and the result -1.
 */
#include "app/run_program.h"

#include "db/session.h"
#include "platform/message_box.h"
#include "rda/core/rda_profile.h"

#include <exception>

namespace {

int reportException(const QString& message) {
    ShowMessageBox(nullptr, message, QStringLiteral("Exception"), MsgIcon::None, MsgButtons::Ok);
    return -1;
}

} // namespace

int RunProgram(const ApplicationFactory& makeApplication) {
    try {
        MessageBoxReporter boxes;
        open_database(TheDbSession(), boxes);
        LoadRdaProfile();
        std::unique_ptr<TApplication> application = makeApplication();
        const int result = application->Run();
        application.reset();
        return result;
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the application object, if there was one, so the box has
        // no owner.
        return reportException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return reportException(QStringLiteral("Unknown exception"));
    }
}
