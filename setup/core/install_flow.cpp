/*
 * Carries out the dialog's OK, from the typed path to the closing message. InstallFiles first
 * settles what can stop it (configuration folder, target folder, checksum list), then looks up the
 * current copy of every file, and only then installs them one by one in table order. Refusals and
 * failures are told through the BoxSink, while the dialog's path field and gauge show the
 * progress. The menu entry comes after the files because it names a program that must already be
 * in place. The number of files not installed, and the menu's result, decide whether the dialog
 * stays open for another try.
 */
#include "setup/core/install_flow.h"

#include "setup/core/dde_prog_man.h"
#include "setup/core/distribution_files.h"
#include "setup/core/version_install.h"
#include "setup/core/xdg_menu.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kCantProceed = "Can't Proceed";
const char* const kSkipped = "File Install skipped";
// Starts with its own line breaks because it is appended to the end of other messages.
const char* const kRunFromDisk = "\r\n\nRun Install from same Directory as compressed files";
const char* const kGroup = "Tavrel";
const char* const kItem = "Zeba V2";

struct SuffixBit {
    unsigned long bit;
    const char* suffix;
};

// Tried in this order against the result bits. Each pattern takes the report so far as its %s, so
// the names pile up at the end: VIF_SRCOLD with VIF_WRITEPROT ends in "VIF_SRCOLD VIF_WRITEPROT".
// VIF_CANNOTREADSRC has no entry because InstallFiles words that failure itself.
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

// stat follows symbolic links, so a link to a folder counts as a folder. Any failure of stat, a
// missing path included, gives false.
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True for anything stat can reach, whatever its type; a link whose target is gone counts as
// missing.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

void Exclaim(BoxSink& boxes, const std::string& text, const std::string& caption) {
    boxes.Show(Box{.text = text, .caption = caption, .icon = BoxIcon::Exclamation});
}

// The typed path with a leading "~" standing for the home folder.
std::string Expanded(const std::string& typed, const std::string& home) {
    // The rfind with position 0 is a prefix test. With the home /home/u, "~/ZEBA2" becomes
    // /home/u/ZEBA2 and "~" alone becomes /home/u. "~other/x" is left as typed.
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
    // Tested after the expansion so that "~/x" passes. A relative path, or a "~other" that was not
    // expanded, is refused here, and the message shows the path as typed.
    if (path.front() != '/') {
        Exclaim(boxes, Format("Path %s is not a Full Path, it must start with /", typed.c_str()),
                kCantProceed);
        return {};
    }
    // The menu entry starts the program by this path.
    if (const std::string uncarried = UncarriedInExec(path); !uncarried.empty()) {
        std::string shown;
        // Control characters become "?" so that they cannot disturb the message. The loop variable
        // is unsigned so that bytes from 0x80 up, as in UTF-8 names, are not taken for control
        // characters.
        for (const unsigned char c : typed)
            shown += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
        Exclaim(boxes,
                Format("Path %s holds %s, which the desktop's menu cannot start a program "
                       "from\r\n\nChoose a path without it",
                       shown.c_str(), uncarried.c_str()),
                kCantProceed);
        return {};
    }
    // /home/u/ZEBA2 splits into the directory "/home/u/" and the name "ZEBA2". The leading slash
    // checked above guarantees that rfind finds one. A path that ends in a slash has an empty
    // name, so its whole folder must exist already.
    const std::size_t slash = path.rfind('/');
    const std::string directory = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);

    // The parent without its final slash, except for the root, which would become empty.
    std::string working = directory;
    if (directory.size() > 1)
        working.pop_back();
    if (!IsDirectory(working)) {
        // The nearest part of the path that is there, when it is a file, is the cause.
        std::string part = working;
        // Climbs one component at a time: /a/b/c, /a/b, /a, then "/". The max keeps the root's
        // slash when the last slash is at position 0, and the size test ends the loop there.
        while (!Exists(part) && part.size() > 1)
            part = part.substr(0, std::max<std::size_t>(part.rfind('/'), 1));
        if (Exists(part) && !IsDirectory(part))
            Exclaim(boxes, Format("Path %s is a File, not a Directory", part.c_str()),
                    kCantProceed);
        else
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
        // Makes one level only, since the parent was checked above. A folder that is already there
        // is accepted, which lets OK be pressed again after an incomplete run.
        if (!IsDirectory(target) && mkdir(target.c_str(), 0755) != 0) {
            Exclaim(boxes,
                    Format("Can't create Directory %s%s%s", "", directory.c_str(), name.c_str()),
                    kCantProceed);
            return {};
        }
    }
    // With an empty name this is the typed folder with its final slash kept.
    return directory + name;
}

// The disk's checksum list, or nothing after a reported refusal.
std::optional<ChecksumList> ReadChecksums(const std::string& sourceDir, BoxSink& boxes) {
    const std::string path = JoinPath(sourceDir, kChecksumListFile);
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that opens and reads without error is accepted even when no line of it is an entry;
    // the map is then empty, which is not a refusal.
    if (in.is_open() && !in.bad())
        return ParseChecksumList(text);
    // The list is there but did not open or failed while being read, so the message must not call
    // it missing.
    if (Exists(path)) {
        Exclaim(boxes,
                Format("The list of checksums <%s> could not be read: nothing was installed",
                       path.c_str()),
                kCantProceed);
        return std::nullopt;
    }
    // Only when the compressed files are missing too is setup away from its disk.
    bool anyOnDisk = false;
    // One compressed file found is enough to show that this is the disk's folder; the hint to run
    // from the disk is then left out.
    for (const DistributionFile& file : DistributionFiles())
        anyOnDisk = anyOnDisk || Exists(JoinPath(sourceDir, CompressedName(file.name)));
    Exclaim(boxes,
            Format("The list of checksums <%s> is missing from the disk: nothing was "
                   "installed%s",
                   path.c_str(), anyOnDisk ? "" : kRunFromDisk),
            kCantProceed);
    return std::nullopt;
}

// "File <a> exists in <dir>", or "Files <a, b> exist in <dir>", a line per folder.
std::string ExistingFilesText(const std::vector<std::pair<std::string, std::string>>& found) {
    // A vector rather than a map, so that the folders keep the order in which they were first met.
    // A in /x, B in /y and C in /x give "Files <A, C> exist in </x>" and then "File <B> exists in
    // </y>".
    std::vector<std::pair<std::string, std::vector<std::string>>> byDir;
    for (const std::pair<std::string, std::string>& file : found) {
        const std::string& dir = file.second;
        // The search result is replaced by what insert returns, because growing the vector
        // invalidates the old iterator.
        auto place = std::find_if(byDir.begin(), byDir.end(),
                                  [&dir](const auto& entry) { return entry.first == dir; });
        if (place == byDir.end())
            place = byDir.insert(byDir.end(), {dir, {}});
        place->second.push_back(file.first);
    }
    std::string text;
    for (const auto& [dir, names] : byDir) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        text += (text.empty() ? "" : "\r\n") +
                (names.size() == 1 ? Format("File <%s> exists in <%s>", list.c_str(), dir.c_str())
                                   : Format("Files <%s> exist in <%s>", list.c_str(), dir.c_str()));
    }
    return text;
}

// The program-group client of the install: its failures are gathered, not shown, so that the
// flow tells them once in its own words.
class MenuClient : public DdeProgMan {
public:
    using DdeProgMan::DdeProgMan;
    // The flag is kept apart from firstError because this report brings no DDE code: a failure can
    // leave firstError at 0.
    void ReportGeneralError(int) override { failed = true; }
    void ReportDdeError(unsigned code) override {
        failed = true;
        if (!firstError)
            firstError = code;
    }

    bool failed = false;
    // The first code that is not 0. Later errors may only follow from it, so they do not replace
    // it.
    unsigned firstError = 0;
};

// Makes the menu entry; false after a reported failure.
bool MakeMenuEntry(DdeApi* dde, BoxSink& boxes, const std::string& program,
                   const std::string& target) {
    bool made = false;
    // Stands when there is no exchange at all, so a null dde is told as a menu that could not be
    // reached.
    unsigned error = DMLERR_NO_CONV_ESTABLISHED;
    if (dde) {
        MenuClient client(*dde, boxes);
        // The group must exist before the item goes into it, and the && skips AddItem when
        // CreateGroup fails. client.failed is read last, so that a failure reported during either
        // call also counts.
        made = client.CreateGroup(kGroup) && client.AddItem(ProgManCommandLine(program), kItem) &&
               !client.failed;
        error = client.firstError;
    }
    if (made)
        return true;
    // A failure that left no code, firstError being 0, falls into the second wording.
    const char* const why = error == DMLERR_NO_CONV_ESTABLISHED
                                ? "the desktop's menu could not be reached"
                                : "the menu could not be written";
    Exclaim(boxes,
            Format("The menu entry %s under %s could not be made: %s\r\n\nThe files are "
                   "installed in %s; correct the cause and press OK to try again",
                   kItem, kGroup, why, target.c_str()),
            "Zeba 2");
    return false;
}

} // namespace

std::string DefaultTargetPath(const std::string& home) {
    return JoinPath(home, "ZEBA2");
}

std::string CancelledTargetPath(const std::string& home) {
    return JoinPath(home, "ZEBA");
}

// Splits at the colons and keeps the order. "/usr/bin::bin:/opt" gives /usr/bin and /opt: the
// empty entry and the relative "bin" would depend on the current folder. An empty string gives no
// folders.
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
    // Checked before the path, so that no folder is made when the lookups below could not be given
    // this directory.
    if (environment.windowsDir.empty()) {
        boxes.Show(Box{
            .text = "function failed", .caption = "GetWindowsDirectory", .icon = BoxIcon::Stop});
        return InstallOutcome::Stopped;
    }

    // Kept because the loop overwrites the field with file names; the text is put back at the end
    // for another try.
    const std::string typed = dialog.PathText();
    const std::string target = PrepareTarget(typed, environment.home, boxes);
    if (target.empty())
        return InstallOutcome::Stopped;

    // Read once, before any file is touched. The target folder may already have been made by then
    // and stays when this stops the flow.
    const std::optional<ChecksumList> checksums = ReadChecksums(sourceDir, boxes);
    if (!checksums)
        return InstallOutcome::Stopped;

    const std::vector<DistributionFile>& files = DistributionFiles();
    // finds[i] belongs to files[i]. All lookups are done before the first installation, so the
    // question can name every copy found and does not see files this run has just written.
    std::vector<FindResult> finds;
    finds.reserve(files.size());
    for (const DistributionFile& file : files)
        finds.push_back(VerFindFile(FindRequest{.flags = 0,
                                                .fileName = file.name,
                                                .windowsDir = environment.windowsDir,
                                                .appDir = target,
                                                .searchDirs = environment.searchDirs}));
    // The user's diary, foods and lists: a copy in the target is theirs now. Every other
    // current copy is asked about, once for all of them.
    const auto isUsers = [&](std::size_t i) {
        // Only meaningful when currentDir is not empty, which both callers test first. A data file
        // found in another folder is not the user's in this sense and is asked about.
        return files[i].role == FileRole::Data && finds[i].currentDir == finds[i].destDir;
    };
    std::vector<std::pair<std::string, std::string>> existing;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!finds[i].currentDir.empty() && !isUsers(i))
            existing.emplace_back(files[i].name, finds[i].currentDir);
    }
    // Empty until the question has been asked; the one answer then holds for all later files.
    std::optional<BoxAnswer> again;

    int progress = 0;
    int notInstalled = 0;
    std::string kept;
    std::vector<std::pair<std::string, std::string>> keptOlder;
    // Follows the destination of each file in turn; after the loop it is the folder where the
    // program is looked for.
    std::string lastDestDir = target;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const DistributionFile& file = files[i];
        const FindResult& found = finds[i];
        dialog.SetPathText(file.name);
        unsigned installFlags = 0;
        lastDestDir = found.destDir;

        if (!found.currentDir.empty()) {
            if (isUsers(i)) {
                // The user's file is not touched, but its weight still moves the gauge. It is
                // neither an installation nor a failure, and the closing message names it.
                kept += std::string(kept.empty() ? "" : " ") + file.name;
                progress += file.weight;
                dialog.SetGauge(progress);
                dialog.ProcessPendingEvents();
                continue;
            }
            if (!again)
                again = boxes.Show(
                    Box{.text = ExistingFilesText(existing) +
                                Format("\r\n\nInstall again in <%s>", found.destDir.c_str()),
                        .caption = "File already exists",
                        .icon = BoxIcon::Question,
                        .buttons = BoxButtons::YesNoCancel,
                        .defaultAnswer = BoxAnswer::Yes});
            // Ends the run at once. Files installed in earlier rounds of the loop stay, and the
            // field gets the cancel path instead of the typed one.
            if (*again == BoxAnswer::Cancel) {
                dialog.SetPathText(CancelledTargetPath(environment.home));
                return InstallOutcome::Cancelled;
            }
            // Declining is not a failure: the file is not added to notInstalled, so the run can
            // still end as Installed, with the older copies listed.
            if (*again != BoxAnswer::Yes) {
                keptOlder.emplace_back(file.name, found.currentDir);
                continue;
            }
            installFlags = VIFF_DONTDELETEOLD;
        }
        // Comes after the question, so a file the user chose to keep is not reported as in use.
        // The loop goes on with the other files, and the count makes the outcome Incomplete.
        if (found.bits & VFF_FILEINUSE) {
            Exclaim(boxes,
                    Format("File <%s> is in use: Cannot Install\r\n\nProbably Dont need "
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
        const auto listed = checksums->find(file.name);
        const InstallResult result = VerInstallFile(
            InstallRequest{.flags = installFlags,
                           .srcFileName = compressed,
                           .destFileName = file.name,
                           .srcDir = sourceDir,
                           .destDir = found.destDir,
                           .currentDir = found.currentDir,
                           .sha256 = listed == checksums->end() ? "" : listed->second});
        // The weight is added whether or not the installation succeeded: the gauge shows files
        // dealt with, not files installed.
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
                // The report goes in as an argument, not as the format, so a "%" in a path is
                // printed as it is.
                report = Format(suffix.suffix, report.c_str());
                warned = true;
            }
        }
        // Only a file left in place of an old copy elsewhere counts as installed.
        if (result.bits & ~VIF_CANNOTDELETE)
            ++notInstalled;
        // Three causes share this bit: ENOENT means the compressed file is missing, another error
        // number is explained by strerror, and 0 means that the file was read but its contents
        // were not accepted. The continue below skips the general report, so the user gets one box
        // for the file.
        if (result.bits & VIF_CANNOTREADSRC) {
            const std::string source = JoinPath(sourceDir, compressed);
            if (result.sourceError == ENOENT)
                Exclaim(boxes,
                        Format("File <%s> could not be read%s", source.c_str(), kRunFromDisk),
                        kSkipped);
            else if (result.sourceError)
                Exclaim(boxes,
                        Format("File <%s> could not be read: %s", source.c_str(),
                               std::strerror(result.sourceError)),
                        kSkipped);
            else
                Exclaim(boxes, Format("%s on the disk is damaged: it was not installed", file.name),
                        kSkipped);
            continue;
        }
        if (warned)
            Exclaim(boxes, report, file.name);
    }

    // An item that starts nothing is not made, nor one that would start an incomplete
    // installation in place of the one the menu starts now.
    const std::string program = JoinPath(lastDestDir, kProgramFile);
    // The tests run from left to right, so MakeMenuEntry is reached only with no failed file and
    // an executable program. When it is skipped, menuMade is true: that is not a menu failure.
    // This happens, for example, when the user declines to replace a copy in another folder and
    // the target gets no program.
    const bool menuMade = notInstalled || access(program.c_str(), X_OK) != 0 ||
                          MakeMenuEntry(environment.dde, boxes, program, target);

    // Files declined or refused before VerInstallFile add no weight, and the full total is only
    // 99, so the end is set outright.
    dialog.SetGauge(100);
    // The field shows the path again, not the last file's name.
    dialog.SetPathText(typed);
    // Tested before menuMade, which is also true when failed files caused the menu step to be
    // skipped.
    if (notInstalled) {
        Exclaim(boxes,
                Format("%d of the %d Files were Not Installed\r\n\nCorrect what was reported "
                       "and press OK to try again",
                       notInstalled, static_cast<int>(files.size())),
                "Zeba 2");
        return InstallOutcome::Incomplete;
    }
    // MakeMenuEntry has already told the user why, so no second box is shown.
    if (!menuMade)
        return InstallOutcome::Incomplete;
    std::string done = "Installed Successfully";
    if (!kept.empty())
        done += "\r\n\nKept your own " + kept + " in " + target;
    if (!keptOlder.empty()) {
        std::string older;
        for (const auto& [name, dir] : keptOlder)
            older += "\r\n" + JoinPath(dir, name);
        done += "\r\n\nKept the older files, as asked:" + older;
    }
    boxes.Show(Box{.text = done, .caption = "Zeba 2", .icon = BoxIcon::Information});
    // Called only on this path, after the user has seen the result; every other return leaves the
    // dialog open.
    dialog.CloseAndEnd();
    return InstallOutcome::Installed;
}
