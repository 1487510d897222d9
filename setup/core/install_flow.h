#pragma once

#include "setup/core/boxes.h"
#include "setup/core/dde_api.h"

#include <string>
#include <vector>

// The "Select Destination" dialog as the install flow uses it.
class InstallDialog {
public:
    virtual ~InstallDialog() = default;
    virtual std::string PathText() = 0;
    virtual void SetPathText(const std::string& text) = 0;
    virtual void SetGauge(int percent) = 0;
    // Lets the gauge repaint between files.
    virtual void ProcessPendingEvents() = 0;
    // Closes the dialog with OK and asks its parent to close, which ends the program.
    virtual void CloseAndEnd() = 0;
};

struct InstallEnvironment {
    // The folder that holds setup itself: the compressed files lie beside it.
    std::string sourceDir{};
    // The user's home folder, for the default paths and a typed "~".
    std::string home{};
    // Stands where the old system's folder stood: the user's configuration folder. Empty when
    // it cannot be told, which stops the flow.
    std::string windowsDir{};
    // Where a current copy of a file is looked for after the target folder.
    std::vector<std::string> searchDirs{};
    // The exchange that reaches the program-group service.
    DdeApi* dde = nullptr;
};

enum class InstallOutcome {
    Stopped,    // before any file: the path was refused; the dialog stays open
    Cancelled,  // the user cancelled in the "File already exists" question
    Incomplete, // some files were not installed; the dialog stays open
    Installed   // every file installed, kept or declined; the program ends
};

// The default target path and the one a cancelled question puts back.
std::string DefaultTargetPath(const std::string& home);
std::string CancelledTargetPath(const std::string& home);

// The dialog's OK: checks and makes the target folder, installs every distribution file with
// the gauge, then makes the program group and its item.
InstallOutcome InstallFiles(InstallDialog& dialog, BoxSink& boxes,
                            const InstallEnvironment& environment);

// The paths of PATH that are full paths, for InstallEnvironment::searchDirs.
std::vector<std::string> SearchDirsFromPath(const std::string& path);
