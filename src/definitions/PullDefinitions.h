#pragma once
// zombie-defense --pull-definitions DIR: a designer edits the balance in the spreadsheet, pulls
// it, and commits the checked files. The sheets of the shipped tables are downloaded from the
// configured workbook, checked as a set the way start-up checks them, and written into DIR as
// "<Sheet>.csv", each exactly as received, all or none.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace game {

// The sheets pulled: the names offered for download that name a shipped table.
std::vector<std::string> SheetsToPull();

// Writes every file (name to content) into p_folder, created if needed: each through a
// temporary file that is synced and renamed into place; when any step fails the files written
// so far are put back as they were and the reason is returned. Empty on success.
std::string WriteAllOrNothing(const std::filesystem::path& p_folder,
                              const std::map<std::string, std::string>& p_files);

// Runs the pull on p_engine (which must not be running a game) and returns the exit code:
// 0 when every sheet was written, 1 when nothing was (every problem is logged as an error).
int PullDefinitions(platform::Engine& p_engine, const std::filesystem::path& p_folder);

}  // namespace game
