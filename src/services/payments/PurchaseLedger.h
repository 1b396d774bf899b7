#pragma once
// A small JSON file of purchase transactions in the data folder, written whole and atomically
// at every change (a kill at any moment leaves the old or the new file). A file that cannot be
// read as a ledger is logged and moved aside to "<name>.broken", never written over; the ledger
// then starts empty.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct LedgerEntry {
    enum class State { Pending, Done };

    std::string transactionId;
    std::string productId;
    std::string receipt;
    std::int64_t time = 0;  // whole UTC seconds when it was recorded
    State state = State::Pending;
};

class PurchaseLedger {
public:
    static constexpr const char* BROKEN_SUFFIX = ".broken";

    // Reads p_path now. An empty path keeps the ledger in memory only.
    explicit PurchaseLedger(std::filesystem::path p_path);

    const std::vector<LedgerEntry>& Entries() const { return _entries; }
    const LedgerEntry* Find(const std::string& p_transactionId) const;
    // Adds the entry, or replaces the one with its transaction id, and writes the file. False
    // (with an error in the log) when the file could not be written; the change stays in memory.
    bool Put(LedgerEntry p_entry);
    const std::filesystem::path& Path() const { return _path; }

    static const char* StateName(LedgerEntry::State p_state);

private:
    void Load();
    void PutAside(const std::string& p_why);
    bool Save() const;

    std::filesystem::path _path;
    std::vector<LedgerEntry> _entries;
};

}  // namespace game
