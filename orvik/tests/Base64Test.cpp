#include "orvik/Base64.h"

#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Orvik::Base64;

namespace {

std::string encode(const std::string& s) {
    return Base64::encode(reinterpret_cast<const unsigned char*>(s.data()),
                          static_cast<std::uint32_t>(s.size()));
}

TEST(Base64, EncodesWithPadding) {
    struct Case {
        std::string plain;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
        {std::string("\xfb\xff", 2), "+/8="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.plain), c.text) << c.text;
        EXPECT_EQ(Base64::decode(c.text), c.plain) << c.text;
    }
}

// Decoding ends at the first '=' or character outside the alphabet, keeping what came before.
TEST(Base64, ToleratesTruncationAndStopsAtForeignCharacters) {
    struct Case {
        const char* text;
        std::string plain;
    };
    const Case cases[] = {
        {"Zg", "f"},                   // unpadded two-character group
        {"Zm8", "fo"},                 // unpadded three-character group
        {"Zm9vY", "foo"},              // single leftover character is dropped
        {"Zm9v Zm9v", "foo"},          // blank ends decoding
        {"Zm9vYm E=", "foob"},         // pending two-character group before the blank
        {"Zm9vYmE\r\nZm9v", "fooba"},  // line break ends decoding, pending three characters kept
        {"=Zm9v", ""},                 // leading '=': nothing
        {"", ""},
        {"Zm9v=Zm9v", "foo"},  // everything after '=' is ignored
        {"Zm9v-_", "foo"},     // URL-safe characters are not in the alphabet
        {"Z", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Base64::decode(c.text), c.plain) << '"' << c.text << '"';
}

TEST(Base64, RoundTripMatchesOpenSsl) {
    std::mt19937 rng(5);
    for (std::size_t len = 0; len < 300; ++len) {
        std::vector<unsigned char> data(len);
        for (auto& b : data) b = static_cast<unsigned char>(rng());
        const std::string text = Base64::encode(data.data(), static_cast<std::uint32_t>(len));
        std::vector<unsigned char> ref(4 * ((len + 2) / 3) + 1);
        const int n = EVP_EncodeBlock(ref.data(), data.data(), static_cast<int>(len));
        ASSERT_EQ(text, std::string(reinterpret_cast<char*>(ref.data()), static_cast<std::size_t>(n))) << len;
        const std::string back = Base64::decode(text);
        ASSERT_EQ(std::vector<unsigned char>(back.begin(), back.end()), data) << len;
    }
}

}  // namespace
