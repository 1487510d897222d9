#include "app/print_command.h"

#include "platform/message_box.h"

void PrintLogOrIngredients(QWidget* owner, ZebaOutliner*, ZebaBrowseWin*) {
    ShowMessageBox(owner,
                   QStringLiteral("Printing the log or the ingredients is not available in this "
                                  "version of Zeba."),
                   QStringLiteral("Print"), MsgIcon::Information, MsgButtons::Ok);
}
