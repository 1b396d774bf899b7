#pragma once
// A local store over a fresh data folder, and a small record to keep in it.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace storetest {

struct Note {
    int Id = 0;
    std::string Text = "default";
    std::vector<int> Marks;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Id", &Note::Id),
                               platform::Field("Text", &Note::Text),
                               platform::Field("Marks", &Note::Marks));
    }
};

class StoreFixture {
public:
    StoreFixture() {
        data = folder.Path() / "data";
        std::filesystem::create_directories(data);
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, data, 1, true});
        store = &engine->CreateObject("Store").AddComponent<game::LocalStoreExtension>();
        store->SetRetryWait([this] { ++waits; });
    }

    void Write(const std::string& p_name, const std::string& p_text) {
        testing_support::WriteFile(data / p_name, p_text);
    }
    // What is on disk, without going through the store (so without waiting for its writes).
    std::string Read(const std::string& p_name) const {
        return testing_support::ReadFile(data / p_name);
    }
    std::vector<std::string> DataEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempFolder folder;
    std::filesystem::path data;
    std::unique_ptr<platform::Engine> engine;
    game::LocalStoreExtension* store = nullptr;
    int waits = 0;
};

// What a path is and holds, to show that something was left exactly as it was.
inline std::string Fingerprint(const std::filesystem::path& p_path) {
    struct stat info {};
    if (::lstat(p_path.c_str(), &info) != 0)
        return "absent";
    std::string print = std::to_string(info.st_mode) + ":" + std::to_string(info.st_ino);
    if (S_ISREG(info.st_mode))
        print += ":" + testing_support::ReadFile(p_path);
    else if (S_ISLNK(info.st_mode))
        print += ":" + std::filesystem::read_symlink(p_path).string();
    return print;
}

}  // namespace storetest
