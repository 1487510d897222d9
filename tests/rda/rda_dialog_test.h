/*
 * Declares the Qt Test class whose private slots are run as tests, with the helpers and the state
 * they share.
 */
#pragma once

#include "platform/control_id.h"
#include "rda/core/rda_profile.h"
#include "resources/zeba_ids.h"

#include <QDialog>
#include <QObject>
#include <QTemporaryDir>

namespace rda = zeba::id::rda_dlg;

// The RDA settings dialog run through the dialog recorder, on a profile and a zeba.rda of the
// test's own.
class RdaDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void setUpShowsProfileAndMaleCaptions();
    void femaleCaptionsHideTheOldestAgeShowLactating();
    void defaultForMaleAdultSedentary();
    void defaultWithLactatingHiddenReportsNoLifestyle();
    void proteinUpTenGramsRaisesEnergyByForty();
    void proteinCannotPushEnergyPastItsRange();
    void okSavesBarsCutDescriptionAndDerivedGrams();
    void okWhenFileCannotBeWrittenSaysSoAndKeepsValues();
    void cancelChangesNothing();
    void valueFieldsLookReadOnly();
    void changedChoiceSaysDefaultAppliesItsTargets();

private:
    // Gives null when the control found is not a T, so a wrong type shows up as a null pointer at
    // the caller.
    template <typename T>
    T* control(QDialog& d, int id) {
        return qobject_cast<T*>(FindControl(&d, id));
    }
    QString fileName() const { return m_dir.filePath("zeba.rda"); }

    // One folder serves all the tests of a run and is deleted with the object.
    QTemporaryDir m_dir;
    RdaProfile m_profile{};
};
