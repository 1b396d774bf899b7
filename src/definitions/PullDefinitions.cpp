/*
 * Downloads the sheets of the catalogue, checks them as one set and writes them to a folder so
 * that either all are replaced or none. PullDefinitions collects the texts in memory while it
 * advances the engine by hand, and touches the disk only after every download and check has
 * passed. WriteAllOrNothing then works in three passes: write temporaries, keep the old files
 * under a second name, rename the new ones into place.
 */
#include "definitions/PullDefinitions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/PreloaderExtension.h"
#include "app/RoutineStarter.h"
#include "app/SettingsService.h"
#include "definitions/GoogleDefinitionDownloader.h"
#include "definitions/SheetCatalogue.h"
#include "definitions/SheetCheck.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Returns true only when the whole content was written, synced and closed without an error. On
// failure a partial file may remain, which the caller removes. O_NOFOLLOW makes the open fail when
// the path itself is a symbolic link.
bool WriteSynced(const fs::path& p_path, const std::string& p_content) {
    const int fd = ::open(p_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < p_content.size()) {
        // One write may take only part of the data: of 10000 bytes the first call may take 4096,
        // and the next then starts at offset 4096. A result of 0 or less ends the loop as a
        // failure.
        const ssize_t n = ::write(fd, p_content.data() + done, p_content.size() - done);
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // The close stands first in the condition so that the descriptor is released even when an
    // earlier step failed.
    return ::close(fd) == 0 && ok;
}

// A rename changes the folder, not the file, so the folder needs its own sync for the new names to
// survive a power loss. A failure here is not reported.
void SyncFolder(const fs::path& p_folder) {
    const int fd = ::open(p_folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::vector<std::string> SheetsToPull() {
    std::vector<std::string> names;
    for (const std::string& name : PreloaderExtension::DefinitionsToDownload) {
        const auto& catalogue = SheetCatalogue();
        if (std::any_of(catalogue.begin(), catalogue.end(),
                        [&](const SheetSpec& p_spec) { return p_spec.Name == name; }))
            names.push_back(name);
    }
    return names;
}

std::string WriteAllOrNothing(const fs::path& p_folder,
                              const std::map<std::string, std::string>& p_files) {
    std::error_code ec;
    fs::create_directories(p_folder, ec);
    // This test decides, not the error code above: a folder that already exists is as good as a
    // new one.
    if (!fs::is_directory(p_folder, ec))
        return "cannot make the folder " + p_folder.string();

    // The temporary and the backup lie in the same folder as the target, so each rename stays
    // within one file system and replaces the target in a single step. hadOld and placed tell the
    // rollback what to undo.
    struct Entry {
        fs::path target, temporary, backup;
        bool hadOld = false, placed = false;
    };
    std::vector<Entry> entries;
    auto cleanUp = [&] {
        for (const Entry& e : entries) {
            fs::remove(e.temporary, ec);
            fs::remove(e.backup, ec);
        }
    };
    for (const auto& [name, content] : p_files) {
        Entry e;
        e.target = p_folder / name;
        e.temporary = p_folder / ("." + name + ".pull");
        e.backup = p_folder / ("." + name + ".old");
        // Added before the write, so that cleanUp also removes a temporary that was only partly
        // written.
        entries.push_back(e);
        if (!WriteSynced(e.temporary, content)) {
            cleanUp();
            return "cannot write " + e.temporary.string();
        }
    }
    // Keep each old file under a second name until every new one is in place.
    for (Entry& e : entries) {
        // A backup left by an interrupted run would make the link below fail, since link does not
        // replace an existing name.
        fs::remove(e.backup, ec);
        e.hadOld = fs::exists(e.target, ec);
        // A hard link gives the old content a second name while the target stays readable. The
        // later rename replaces only the target name, so the backup still leads to the old
        // content.
        if (e.hadOld && ::link(e.target.c_str(), e.backup.c_str()) != 0) {
            cleanUp();
            return "cannot keep the old " + e.target.string();
        }
    }
    for (Entry& e : entries) {
        if (::rename(e.temporary.c_str(), e.target.c_str()) != 0) {
            const std::string failed = e.target.string();
            // If the third of three files fails, the first two are marked placed and are undone:
            // an old file returns from its backup, and a file that did not exist before is
            // removed. The others still have their old target.
            for (Entry& back : entries) {
                if (!back.placed)
                    continue;
                if (back.hadOld)
                    ::rename(back.backup.c_str(), back.target.c_str());
                else
                    fs::remove(back.target, ec);
            }
            cleanUp();
            SyncFolder(p_folder);
            return "cannot replace " + failed + "; every file is as it was";
        }
        e.placed = true;
    }
    cleanUp();
    SyncFolder(p_folder);
    return {};
}

int PullDefinitions(platform::Engine& p_engine, const fs::path& p_folder) {
    const ServiceSettings& settings = p_engine.Service<SettingsService>().Get();
    auto downloader = GoogleDefinitionDownloader::CreateConfigured(p_engine, settings);
    if (!downloader) {
        platform::Log::Error(
            "--pull-definitions: the spreadsheet service is not configured (set "
            "ZD_SHEETS_BASE_URL and ZD_SHEETS_DOCUMENT_ID); nothing written");
        return 1;
    }
    const std::vector<std::string> names = SheetsToPull();
    SheetTexts texts;
    // Connected before the downloads start, so that no text is missed. It writes into texts by
    // reference and, being declared later, is disconnected before texts is destroyed.
    const platform::ScopedConnection onDownloaded = downloader->OnDownloadedEvent().Connect(
        [&](const std::string& p_sheet, const std::string& p_text) { texts[p_sheet] = p_text; });
    platform::Log::Info("Pulling " + std::to_string(names.size()) + " sheets");
    downloader->DownloadAll(RoutineStarter::Instance(p_engine), names);
    // Every request ends within the downloader's wait limit, so this loop does too.
    while (downloader->Running() > 0) {
        // Advances the engine by a sixtieth of a second per pass, which lets the requests
        // progress; the short sleep keeps the loop from using a whole processor core.
        p_engine.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    const std::string nothing = "; nothing written to " + p_folder.string();
    if (!downloader->Failures().empty()) {
        platform::Log::Error(
            "--pull-definitions: " + std::to_string(downloader->Failures().size()) + " of " +
            std::to_string(names.size()) + " sheets could not be downloaded" + nothing);
        return 1;
    }
    // The check covers the whole catalogue, so a sheet that was never requested is reported here
    // as not found and nothing is written.
    const std::vector<SheetProblem> problems = CheckSheets(texts);
    if (!problems.empty()) {
        for (const SheetProblem& problem : problems)
            platform::Log::Error(problem.ToString());
        platform::Log::Error("--pull-definitions: the downloaded sheets have " +
                             std::to_string(problems.size()) + " problems" + nothing);
        return 1;
    }
    std::map<std::string, std::string> files;
    for (const auto& [sheet, text] : texts)
        files[sheet + ".csv"] = text;
    if (const std::string error = WriteAllOrNothing(p_folder, files); !error.empty()) {
        platform::Log::Error("--pull-definitions: " + error);
        return 1;
    }
    platform::Log::Info("Pulled " + std::to_string(files.size()) + " sheets into " +
                        p_folder.string());
    return 0;
}

}  // namespace game
