// The purchase ledger file: written whole and read back; anything that is not a ledger (bad
// JSON, a transaction missing a field or with an unknown state, a directory in its place) is
// moved aside without a byte changed, an earlier broken file kept as well, and the ledger starts
// empty.
#include "services/payments/PurchaseLedger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(PurchaseLedgerTest, WhatIsPutIsReadBackByTheNextLedger) {
    testing_support::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "Purchases";
    {
        PurchaseLedger ledger(path);
        EXPECT_TRUE(ledger.Entries().empty());
        EXPECT_FALSE(std::filesystem::exists(path));  // nothing written by a read
        EXPECT_TRUE(ledger.Put({"T-1", "coins1", "r\"1\xff", 5, LedgerEntry::State::Pending}));
        EXPECT_TRUE(ledger.Put({"T-2", "coins2", "r2", 6, LedgerEntry::State::Pending}));
        EXPECT_TRUE(ledger.Put({"T-1", "coins1", "r1", 7, LedgerEntry::State::Done}));
    }
    PurchaseLedger again(path);
    ASSERT_EQ(again.Entries().size(), 2u);
    const LedgerEntry* first = again.Find("T-1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->receipt, "r1");
    EXPECT_EQ(first->time, 7);
    EXPECT_EQ(first->state, LedgerEntry::State::Done);
    EXPECT_EQ(again.Find("T-2")->state, LedgerEntry::State::Pending);
    EXPECT_EQ(again.Find("T-3"), nullptr);
}

TEST(PurchaseLedgerTest, AFileThatIsNoLedgerIsMovedAsideUntouched) {
    const std::string entry =
        R"("TransactionId":"T","ProductId":"coins1","Receipt":"r","Time":1,"State":"Pending")";
    const char* const broken[] = {
        "",
        "not json",
        "[]",
        R"({"Transactions":{}})",
        R"({"Other":[]})",
        R"({"Transactions":[{"ProductId":"coins1","Receipt":"r","Time":1,"State":"Pending"}]})",
        R"({"Transactions":[{"TransactionId":"","ProductId":"coins1","Receipt":"r","Time":1,"State":"Pending"}]})",
        R"({"Transactions":[{"TransactionId":"T","ProductId":"coins1","Receipt":"r","Time":"1","State":"Pending"}]})",
        R"({"Transactions":[{"TransactionId":"T","ProductId":"coins1","Receipt":"r","Time":1,"State":"Maybe"}]})",
        R"({"Transactions":[7]})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        testing_support::TempFolder folder;
        const std::filesystem::path path = folder.Path() / "Purchases";
        WriteFile(path, text);
        platform::LogCapture log;
        PurchaseLedger ledger(path);
        EXPECT_TRUE(ledger.Entries().empty());
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Purchases.broken"));
        EXPECT_EQ(ReadFile(folder.Path() / "Purchases.broken"), text);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The good form of the same entry reads.
    testing_support::TempFolder folder;
    WriteFile(folder.Path() / "Purchases", "{\"Transactions\":[{" + entry + "}]}");
    EXPECT_EQ(PurchaseLedger(folder.Path() / "Purchases").Entries().size(), 1u);
}

TEST(PurchaseLedgerTest, AnEarlierBrokenFileIsKeptAndADirectoryIsNeverWrittenOver) {
    testing_support::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "Purchases";
    platform::LogCapture log;
    WriteFile(path, "first");
    PurchaseLedger(path).Put({"T-1", "coins1", "r", 1, LedgerEntry::State::Pending});
    WriteFile(path, "second");
    PurchaseLedger{path};
    EXPECT_EQ(ReadFile(folder.Path() / "Purchases.broken"), "first");
    EXPECT_EQ(ReadFile(folder.Path() / "Purchases.broken.1"), "second");

    // A directory in the ledger's place is moved aside as well, its content kept.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "inside");
    PurchaseLedger moved(path);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Purchases.broken.2" / "inside"));
    EXPECT_TRUE(moved.Put({"T-2", "coins1", "r", 1, LedgerEntry::State::Pending}));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace game
