#pragma once
// A development tool: writes a header of named text constants, one per text, so code can
// refer to sheet or sound names without typing them twice. Not used at run time.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ConstCollectionGenerator {
public:
    // Writes <p_folder>/<p_name>Collection.h declaring struct <p_name>Collection with one
    // constant per text, in order; created or overwritten. False (with an error) when p_name
    // is not an identifier or the file cannot be written.
    static bool CreateFile(const std::filesystem::path& p_folder, std::string_view p_name,
                           const std::vector<std::string>& p_texts);
    // The header text itself.
    static std::string Generate(std::string_view p_name, const std::vector<std::string>& p_texts);
    // An underscore before every capital A to Z but the first character, then upper case:
    // FooBar gives FOO_BAR, URLPath gives U_R_L_PATH.
    static std::string AddToCollection(std::string_view p_text);
};

}  // namespace game
