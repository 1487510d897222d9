/*
 * Passes both panes to PrintFromPanes with the profile that TheRdaProfile gives.
 */
#include "app/print_command.h"

#include "print/pane_print.h"
#include "rda/core/rda_profile.h"

void PrintLogOrIngredients(QWidget* owner, ZebaOutliner* log, ZebaBrowseWin* ingredients) {
    PrintFromPanes(owner, log, ingredients, TheRdaProfile());
}
