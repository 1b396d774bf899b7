/*
 * Keeps purchase transactions in a vector that mirrors one JSON file. The constructor loads the
 * file once; afterwards lookups come from memory, and Put changes the vector before Save rewrites
 * the whole file. ReadEntry and Save must agree on keys and state names, because a single entry
 * that ReadEntry refuses makes Load give up the whole file through PutAside. While _path is empty,
 * whether given so or cleared by PutAside, nothing is read or written.
 */
#include "services/payments/PurchaseLedger.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "persistence/LocalStoreFiles.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace game {
namespace {

using platform::Json;

constexpr const char* kTransactions = "Transactions";

bool ReadEntry(const Json& p_json, LedgerEntry& p_entry) {
    if (!p_json.is_object())
        return false;
    const auto text = [&](const char* p_key, std::string& p_out) {
        auto it = p_json.find(p_key);
        if (it == p_json.end() || !it->is_string())
            return false;
        p_out = it->get<std::string>();
        return true;
    };
    // The id is the key for Find and Put, so it may not be empty; product and receipt only have to
    // be strings.
    if (!text("TransactionId", p_entry.transactionId) || p_entry.transactionId.empty() ||
        !text("ProductId", p_entry.productId) || !text("Receipt", p_entry.receipt))
        return false;
    auto time = p_json.find("Time");
    if (time == p_json.end() || !time->is_number_integer())
        return false;
    p_entry.time = time->get<std::int64_t>();
    std::string state;
    if (!text("State", state))
        return false;
    if (state == PurchaseLedger::StateName(LedgerEntry::State::Pending))
        p_entry.state = LedgerEntry::State::Pending;
    else if (state == PurchaseLedger::StateName(LedgerEntry::State::Done))
        p_entry.state = LedgerEntry::State::Done;
    else
        return false;
    return true;
}

}  // namespace

PurchaseLedger::PurchaseLedger(std::filesystem::path p_path) : _path(std::move(p_path)) {
    Load();
}

// These words are stored in the file and compared by ReadEntry, so changing one makes existing
// ledgers unreadable. A further state needs its own name here, or it would be written as "Done".
const char* PurchaseLedger::StateName(LedgerEntry::State p_state) {
    return p_state == LedgerEntry::State::Pending ? "Pending" : "Done";
}

// The pointer goes into _entries: a later Put may reallocate the vector and leave it dangling.
const LedgerEntry* PurchaseLedger::Find(const std::string& p_transactionId) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const LedgerEntry& p_entry) {
        return p_entry.transactionId == p_transactionId;
    });
    return it == _entries.end() ? nullptr : &*it;
}

// The entry needs a non-empty transaction id, or the next Load refuses the whole file. A replaced
// entry keeps its position.
bool PurchaseLedger::Put(LedgerEntry p_entry) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const LedgerEntry& p_old) {
        return p_old.transactionId == p_entry.transactionId;
    });
    if (it == _entries.end())
        _entries.push_back(std::move(p_entry));
    else
        *it = std::move(p_entry);
    return Save();
}

void PurchaseLedger::Load() {
    if (_path.empty())
        return;
    std::string text;
    const local_store::ReadOutcome outcome = local_store::ReadRegularFile(_path, text);
    switch (outcome.kind) {
        case local_store::ReadOutcome::Kind::Absent:
            return;
        case local_store::ReadOutcome::Kind::Read:
            break;
        default:
            PutAside(outcome.reason);
            return;
    }
    // With exceptions off, bad JSON comes back as a discarded value. The key is checked before it
    // is used, because operator[] on a const object requires it to exist.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains(kTransactions) ||
        !json[kTransactions].is_array()) {
        PutAside("not a ledger");
        return;
    }
    // Collected apart, so that one bad entry leaves _entries empty instead of partly filled.
    std::vector<LedgerEntry> entries;
    for (const Json& item : json[kTransactions]) {
        LedgerEntry entry;
        if (!ReadEntry(item, entry)) {
            PutAside("a transaction without its id, product, receipt, time or state");
            return;
        }
        entries.push_back(std::move(entry));
    }
    _entries = std::move(entries);
}

void PurchaseLedger::PutAside(const std::string& p_why) {
    // An earlier broken file keeps its place: the next free name is taken.
    std::filesystem::path aside = _path;
    aside += BROKEN_SUFFIX;
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link counts as taken too. With
    // "a.json.broken" present, the next name tried is "a.json.broken.1".
    for (int n = 1; n < 100 && std::filesystem::symlink_status(aside, error).type() !=
                                   std::filesystem::file_type::not_found;
         ++n) {
        aside = _path;
        aside += std::string(BROKEN_SUFFIX) + "." + std::to_string(n);
    }
    // rename sets error afresh, so the tests below see the outcome of the move and not of the name
    // search.
    std::filesystem::rename(_path, aside, error);
    if (error)
        platform::Log::Error("Purchase ledger " + _path.string() + " is broken (" + p_why +
                             ") and could not be moved aside: " + error.message() +
                             "; it is left as it is and not written");
    else
        platform::Log::Error("Purchase ledger " + _path.string() + " is broken (" + p_why +
                             "); kept as " + aside.string() + ", starting an empty ledger");
    if (error)
        _path.clear();  // never write over a file that could not be kept
}

bool PurchaseLedger::Save() const {
    if (_path.empty())
        return true;
    Json transactions = Json::array();
    for (const LedgerEntry& entry : _entries) {
        transactions.push_back({{"TransactionId", entry.transactionId},
                                {"ProductId", entry.productId},
                                {"Receipt", entry.receipt},
                                {"Time", entry.time},
                                {"State", StateName(entry.state)}});
    }
    const Json json = {{kTransactions, std::move(transactions)}};
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw from dump.
    if (auto failure = local_store::WriteAtomically(
            _path, json.dump(-1, ' ', false, Json::error_handler_t::replace))) {
        platform::Log::Error("Purchase ledger not written: " + *failure);
        return false;
    }
    return true;
}

}  // namespace game
