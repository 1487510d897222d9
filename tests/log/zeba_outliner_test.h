#pragma once

#include "log/zeba_outliner.h"
#include "platform/message_box.h"
#include "tests/support/log_fixture.h"

#include <QObject>

// The log window driven as a user would: through its keys, the new-entry dialog (operated by
// the dialog recorder) and the message boxes (answered by the recorder). Declared here so
// that the build's own moc file holds its meta-object.
class ZebaOutlinerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aDiaryKeptThroughTheWindowIsFoundAgainAfterAReload();
    void headingModeWithoutAKindStaysOpen();
    void typedGramsGoToTheFocusedQuantity();
    void onlyWholeGramsFromOneTo32767AreTaken();
    void thePortionGroupIsCaptionedByItsMode();
    void anotherCopysCommitIsReadAgainKeepingTheSelection();
    void theDropQueryIsAnswered();
    void theSplashIsModelessAndClosesItself();
    void anEntrysGramsChangeInTheNewEntryDialogsFoodMode();
    void aCtrlDragCopiesAnEntryOntoAnotherDay();

private:
    void selectStamp(ZebaOutliner& window, int64_t stamp);

    MessageBoxRecorder* boxes = nullptr;
    MessageBoxReporter reporter;
    LogEngineFixture* engine = nullptr;
};
