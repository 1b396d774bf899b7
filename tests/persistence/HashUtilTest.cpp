/*
 * Compares HashUtil's digests and Base64 text with fixed expected strings, one call for each table
 * row.
 */
#include "persistence/HashUtil.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(HashUtilTest, DigestsAreLowerCaseHexOfTheTextsBytes) {
    struct Case {
        HashAlgorithm algo;
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {HashAlgorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {HashAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {HashAlgorithm::MD5, "\xc5\xbe", "14d315b1b1c306e91dbbead27a27404d"},  // "ž" in UTF-8
        {HashAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {HashAlgorithm::SHA256, "abc",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashUtil::GenerateHashString(c.algo, c.text), c.digest) << c.text;
}

TEST(HashUtilTest, Base64FollowsTheStandardAlphabetWithPadding) {
    // One byte left over after the groups of three gives two characters and "==", two bytes give
    // three characters and "=". The last row's bits group as 63, 63 and 56, which stand for "/",
    // "/" and "4", so it reaches the end of the alphabet that letters alone do not.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"user:password", "dXOdmcazLCVlf29zKA=="},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(HashUtil::Base64Encode(bytes), text) << bytes;
}

}  // namespace
}  // namespace game
