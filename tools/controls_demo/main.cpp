#include "platform/main_window.h"
#include "tools/controls_demo/demo_window.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

// controls_demo [foods] [--picture file.png]: shows the outline and the grid; with --picture
// it saves an image of the window and quits, for machines without a display.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int foods = 10000;
    QString picture;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--picture" && i + 1 < args.size())
            picture = args[++i];
        else
            foods = std::max(0, args[i].toInt());
    }
    DemoWindow window(foods);
    setMainWindow(&window);
    window.show();
    if (!picture.isEmpty()) {
        QTimer::singleShot(200, [&] {
            if (!window.grab().save(picture)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(picture));
                app.exit(1);
                return;
            }
            std::printf("%s\n", qPrintable(picture));
            app.quit();
        });
    }
    return app.exec();
}
