/*
 * Runs the checkers in list order over one assets folder, writing problems as they are returned
 * and counting them for the closing summary. The summary is written even when nothing was found.
 */
#include "definitions/AssetCheck.h"

#include "platform/Log.h"
#include "platform/Resources.h"

namespace game {

std::size_t RunAssetChecks(const platform::Resources& p_resources,
                           const std::vector<AssetChecker>& p_checkers, std::FILE* p_out) {
    std::size_t count = 0;
    for (const AssetChecker& checker : p_checkers) {
        for (const std::string& problem : checker(p_resources)) {
            // A problem may quote a damaged file's bytes.
            const std::string line = platform::Log::Printable(problem) + "\n";
            // Written by length rather than as a format string, so a percent sign in a problem is
            // printed literally.
            std::fwrite(line.data(), 1, line.size(), p_out);
            ++count;
        }
    }
    const std::string folder = platform::Log::Printable(p_resources.AssetsRoot().string());
    // The wording follows the count: 0 gives "No problems found in", 1 gives "1 problem found in",
    // 2 gives "2 problems found in".
    const std::string summary = count == 0 ? "No problems found in " + folder + "\n"
                                           : std::to_string(count) +
                                                 (count == 1 ? " problem" : " problems") +
                                                 " found in " + folder + "\n";
    std::fwrite(summary.data(), 1, summary.size(), p_out);
    return count;
}

}  // namespace game
