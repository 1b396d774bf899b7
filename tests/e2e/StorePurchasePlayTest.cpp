// Coin packs bought through the desktop store's dialog by presses, as a player would: Buy
// credits the pack's coins once, also over later runs; Cancel credits nothing; a purchase left
// pending by a kill after Buy is credited once at the next start; a store switched off opens no
// dialog.
#include <gtest/gtest.h>

#include <string>

#include "support/PlayFixture.h"

namespace {

using testing_support::json;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

constexpr const char* kOpenPack2 =
    "0.5 press HomeScreen/ShopButton\n1.5 press ShopScreen/Pack2/Buy\n";

class StorePurchasePlayTest : public testing_support::PlayFixture {
protected:
    // A headless run from the boot over the current player data.
    json Run(const std::string& p_input, const std::string& p_environment = "") {
        WriteFile(input, p_input);
        std::filesystem::remove(report);
        last = RunGame("--headless --frames 300 --input " + Quoted(input.string()) + " --report " +
                           Quoted(report.string()) + " --data-dir " + Quoted(data.string()),
                       "env LC_ALL=en_US.UTF-8 " + p_environment);
        EXPECT_EQ(last.exitCode, 0) << last.output;
        return ReadReport();
    }
    static int Coins(const json& p_report) { return p_report["currencies"].value("1", -1); }

    const int pack2 = testing_support::SheetInt("CoinsPacks", 2, "Amount");
};

TEST_F(StorePurchasePlayTest, BuyCreditsThePackOnceAndLaterRunsKeepIt) {
    const json bought = Run(std::string(kOpenPack2) + "2.5 press StoreDialog/Buy\n");
    EXPECT_TRUE(bought["inputWarnings"].empty()) << bought["inputWarnings"];
    EXPECT_EQ(Coins(bought), pack2) << last.output;
    EXPECT_EQ(bought["screens"], json::array({"ShopScreen"}));
    for (int again = 0; again < 2; ++again)
        EXPECT_EQ(Coins(Run("0.5 press HomeScreen/ShopButton\n")), pack2);
}

TEST_F(StorePurchasePlayTest, CancelCreditsNothing) {
    const json cancelled = Run(std::string(kOpenPack2) + "2.5 press StoreDialog/Cancel\n");
    EXPECT_TRUE(cancelled["inputWarnings"].empty()) << cancelled["inputWarnings"];
    EXPECT_EQ(Coins(cancelled), 0);
    EXPECT_NE(last.output.find("UserCancelled"), std::string::npos) << last.output;
}

TEST_F(StorePurchasePlayTest, APurchaseLeftPendingByAKillIsCreditedOnceAtTheNextStart) {
    // What the store had written when the process died between Buy and the credit.
    std::filesystem::create_directories(data);
    WriteFile(data / "Purchases",
              R"({"Transactions":[{"TransactionId":"DESKTOP.1.killed","ProductId":"coins2",)"
              R"("Receipt":"{}","Time":1,"State":"Pending"}]})");
    EXPECT_EQ(Coins(Run("0.5 press HomeScreen/ShopButton\n")), pack2) << last.output;
    EXPECT_NE(ReadFile(data / "Purchases").find("\"State\":\"Done\""), std::string::npos);
    EXPECT_EQ(Coins(Run("0.5 press HomeScreen/ShopButton\n")), pack2);
}

TEST_F(StorePurchasePlayTest, AStoreSwitchedOffOpensNoDialog) {
    const json run =
        Run(std::string(kOpenPack2) + "2.5 press StoreDialog/Buy\n", "ZD_STORE_AVAILABLE=false");
    EXPECT_EQ(Coins(run), 0);
    EXPECT_EQ(run["screens"], json::array({"ShopScreen"}));
    EXPECT_NE(last.output.find("PurchasingUnavailable"), std::string::npos) << last.output;
}

}  // namespace
