#include "setup/core/install_flow.h"

#include "setup/core/dde_prog_man.h"
#include "setup/core/distribution_files.h"
#include "setup/core/version_install.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kCantProceed = "Can't Proceed";

struct SuffixBit {
    unsigned long bit;
    const char* suffix;
};

const SuffixBit kResultSuffixes[] = {
    {VIF_TEMPFILE, "%s VIF_TEMPFILE"},
    {VIF_MISMATCH, "%s VIF_MISMATCH"},
    {VIF_SRCOLD, "%s VIF_SRCOLD"},
    {VIF_DIFFLANG, "%s VIF_DIFFLANG"},
    {VIF_DIFFCODEPG, "%s VIF_DIFFCODEPG"},
    {VIF_DIFFTYPE, "%s VIF_DIFFTYPE"},
    {VIF_WRITEPROT, "%s VIF_WRITEPROT"},
    {VIF_FILEINUSE, "%s VIF_FILEINUSE"},
    {VIF_OUTOFSPACE, "%s VIF_OUTOFSPACE"},
    {VIF_ACCESSVIOLATION, "%s VIF_ACCESSVIOLATION"},
    {VIF_SHARINGVIOLATION, "%s VIF_SHARINGVIOLATION"},
    {VIF_CANNOTCREATE, "%s VIF_CANNOTCREATE"},
    {VIF_CANNOTDELETE, "%s VIF_CANNOTDELETE"},
    {VIF_CANNOTRENAME, "%s VIF_CANNOTRENAME"},
    {VIF_OUTOFMEMORY, "%s VIF_OUTOFMEMORY"},
    {VIF_CANNOTREADDST, "%s VIF_CANNOTREADDST"},
    {VIF_BUFFTOOSMALL, "%s VIF_BUFFTOOSMALL"},
};

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

void Exclaim(BoxSink& boxes, const std::string& text, const std::string& caption) {
    boxes.Show(Box{.text = text, .caption = caption, .icon = BoxIcon::Exclamation});
}

// The typed path with a leading "~" standing for the home folder.
std::string Expanded(const std::string& typed, const std::string& home) {
    if (typed == "~" || typed.rfind("~/", 0) == 0)
        return home + typed.substr(1);
    return typed;
}

// Checks the typed path and makes its last folder; the target folder, or empty after a
// reported refusal.
std::string PrepareTarget(const std::string& typed, const std::string& home, BoxSink& boxes) {
    if (typed.empty()) {
        Exclaim(boxes, "Specify the Full Path for Installation", kCantProceed);
        return {};
    }
    const std::string path = Expanded(typed, home);
    if (path.front() != '/') {
        Exclaim(boxes, Format("Path %s is not a Full Path, it must start with /", typed.c_str()),
                kCantProceed);
        return {};
    }
    const std::size_t slash = path.rfind('/');
    const std::string directory = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);

    std::string working = directory;
    if (directory.size() > 1)
        working.pop_back();
    if (!IsDirectory(working)) {
        Exclaim(boxes, Format("Path %s Doesnt Exist, change or create it", working.c_str()),
                kCantProceed);
        return {};
    }
    // The last component is a folder whatever dots it has.
    if (!name.empty()) {
        const std::string target = directory + name;
        if (Exists(target) && !IsDirectory(target)) {
            Exclaim(boxes, Format("Path %s is a File, not a Directory", target.c_str()),
                    kCantProceed);
            return {};
        }
        if (!IsDirectory(target) && mkdir(target.c_str(), 0755) != 0) {
            Exclaim(boxes,
                    Format("Can't create Directory %s%s%s", "", directory.c_str(), name.c_str()),
                    kCantProceed);
            return {};
        }
    }
    return directory + name;
}

} // namespace

std::string DefaultTargetPath(const std::string& home) {
    return JoinPath(home, "ZEBA2");
}

std::string CancelledTargetPath(const std::string& home) {
    return JoinPath(home, "ZEBA");
}

std::vector<std::string> SearchDirsFromPath(const std::string& path) {
    std::vector<std::string> dirs;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(':', start);
        const std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
        if (!dir.empty() && dir.front() == '/')
            dirs.push_back(dir);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return dirs;
}

InstallOutcome InstallFiles(InstallDialog& dialog, BoxSink& boxes,
                            const InstallEnvironment& environment) {
    const std::string& sourceDir = environment.sourceDir;
    if (environment.windowsDir.empty()) {
        boxes.Show(Box{
            .text = "function failed", .caption = "GetWindowsDirectory", .icon = BoxIcon::Stop});
        return InstallOutcome::Stopped;
    }

    const std::string typed = dialog.PathText();
    const std::string target = PrepareTarget(typed, environment.home, boxes);
    if (target.empty())
        return InstallOutcome::Stopped;

    int progress = 0;
    int notInstalled = 0;
    std::string kept;
    std::string lastDestDir = target;
    for (const DistributionFile& file : DistributionFiles()) {
        dialog.SetPathText(file.name);
        unsigned installFlags = 0;
        const FindResult found = VerFindFile(FindRequest{.flags = 0,
                                                         .fileName = file.name,
                                                         .windowsDir = environment.windowsDir,
                                                         .appDir = target,
                                                         .searchDirs = environment.searchDirs});
        lastDestDir = found.destDir;

        if (!found.currentDir.empty()) {
            // The user's diary, foods and lists: a copy in the target is theirs now.
            if (file.role == FileRole::Data && found.currentDir == found.destDir) {
                kept += std::string(kept.empty() ? "" : " ") + file.name;
                progress += file.weight;
                dialog.SetGauge(progress);
                dialog.ProcessPendingEvents();
                continue;
            }
            const BoxAnswer answer = boxes.Show(
                Box{.text = Format("File <%s> exists in <%s>\r\n\nInstall again in <%s>", file.name,
                                   found.currentDir.c_str(), found.destDir.c_str()),
                    .caption = "File already exists",
                    .icon = BoxIcon::Question,
                    .buttons = BoxButtons::YesNoCancel,
                    .defaultAnswer = BoxAnswer::No});
            if (answer == BoxAnswer::Cancel) {
                dialog.SetPathText(CancelledTargetPath(environment.home));
                return InstallOutcome::Cancelled;
            }
            if (answer != BoxAnswer::Yes)
                continue;
            installFlags = VIFF_DONTDELETEOLD;
        }
        if (found.bits & VFF_FILEINUSE) {
            Exclaim(boxes,
                    Format("File <%s> in use by Windows Cannot Install\r\n\nProbably Dont need "
                           "it installed anyway...",
                           JoinPath(found.currentDir, file.name).c_str()),
                    "File in use");
            ++notInstalled;
            continue;
        }
        if (found.bits & VFF_BUFFTOOSMALL) {
            boxes.Show(
                Box{.text = Format("File <%s> VerFindFile Buffer too Small\r\nCan't Install File",
                                   file.name),
                    .caption = "It'll never happen.... but it did.....?",
                    .icon = BoxIcon::Question});
            ++notInstalled;
            continue;
        }

        const std::string compressed = CompressedName(file.name);
        const InstallResult result = VerInstallFile(InstallRequest{.flags = installFlags,
                                                                   .srcFileName = compressed,
                                                                   .destFileName = file.name,
                                                                   .srcDir = sourceDir,
                                                                   .destDir = found.destDir,
                                                                   .currentDir = found.currentDir});
        progress += file.weight;
        dialog.SetGauge(progress);
        dialog.ProcessPendingEvents();

        std::string report =
            Format("InstallFile <%s> result=%ld, %s=tmpfile:len=%d,",
                   JoinPath(found.destDir, file.name).c_str(), static_cast<long>(result.bits),
                   result.tmpFile.c_str(), static_cast<int>(result.tmpFile.size()));
        bool warned = false;
        for (const SuffixBit& suffix : kResultSuffixes) {
            if (result.bits & suffix.bit) {
                report = Format(suffix.suffix, report.c_str());
                warned = true;
            }
        }
        // Only a file left in place of an old copy elsewhere counts as installed.
        if (result.bits & ~VIF_CANNOTDELETE)
            ++notInstalled;
        if (result.bits & VIF_CANNOTREADSRC) {
            Exclaim(boxes,
                    Format("File <%s> could not be read\r\n\nRun Install from same Directory as "
                           "compressed files",
                           JoinPath(sourceDir, compressed).c_str()),
                    "File Install skipped");
            continue;
        }
        if (warned)
            Exclaim(boxes, report, file.name);
    }

    // An item that starts nothing is not made.
    const std::string program = JoinPath(lastDestDir, kProgramFile);
    if (access(program.c_str(), X_OK) == 0 && environment.dde) {
        DdeProgMan progMan(*environment.dde, boxes);
        progMan.CreateGroup("Tavrel");
        progMan.AddItem(ProgManCommandLine(program), "Zeba V2");
    }

    dialog.SetGauge(100);
    if (notInstalled) {
        Exclaim(boxes,
                Format("%d of the %d Files were Not Installed\r\n\nCorrect what was reported "
                       "and press OK to try again",
                       notInstalled, static_cast<int>(DistributionFiles().size())),
                "Zeba 2");
        dialog.SetPathText(typed);
        return InstallOutcome::Incomplete;
    }
    std::string done = "Installed Successfully";
    if (!kept.empty())
        done += "\r\n\nKept your own " + kept + " in " + target;
    Exclaim(boxes, done, "Zeba 2");
    dialog.CloseAndEnd();
    return InstallOutcome::Installed;
}
