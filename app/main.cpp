#include "app/run_program.h"
#include "app/zeba_app.h"
#include "platform/application.h"
#include "platform/screenshot.h"

int main(int argc, char** argv) {
    // The window system comes first: the session's failure boxes need it before the program's
    // own application object exists. The command line is ignored.
    GuiApplication qt(argc, argv);
    if (ScreenshotRequested())
        AnswerMessageBoxesOnStandardError();
    return RunProgram([] { return std::make_unique<ZebaApp>(); });
}
