#pragma once
// The designers' check of an assets folder (zombie-defense --check-assets): each checker reads
// one kind of asset and names its problems, and the command prints them all.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Resources;
}

namespace game {

// The problems of one kind of asset under the resources' folder, one readable line each.
using AssetChecker = std::function<std::vector<std::string>(const platform::Resources&)>;

// Prints every problem that the checkers find on its own line to p_out, then one line of
// summary; returns how many problems there were.
std::size_t RunAssetChecks(const platform::Resources& p_resources,
                           const std::vector<AssetChecker>& p_checkers, std::FILE* p_out);

}  // namespace game
