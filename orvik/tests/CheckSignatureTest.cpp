#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "orvik/CheckSignature.h"
#include "orvik/TextConvert.h"

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key makeKey(bool rsa) {
    EVP_PKEY* key = rsa ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048))
                        : EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    return Key(key, EVP_PKEY_free);
}

std::string publicPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), key);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(n));
}

std::string sign(EVP_PKEY* key, const std::string& message) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const bool rsa = EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA;
    EVP_PKEY_CTX* pctx = nullptr;
    EXPECT_EQ(EVP_DigestSignInit(ctx.get(), &pctx, rsa ? EVP_sha256() : nullptr, nullptr, key), 1);
    if (rsa) {
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING);
        EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, 32);
    }
    std::size_t length = 0;
    const auto* m = reinterpret_cast<const unsigned char*>(message.data());
    EXPECT_EQ(EVP_DigestSign(ctx.get(), nullptr, &length, m, message.size()), 1);
    std::string signature(length, '\0');
    EXPECT_EQ(EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, m,
                             message.size()),
              1);
    signature.resize(length);
    return signature;
}

class CheckSignatureTest : public TempTree {
protected:
    void TearDown() override {
        Orvik::CheckSignature::clearTrustedKey();
        TempTree::TearDown();
    }
    // The verdict line and the result of one check.
    std::pair<std::string, bool> check(const std::string& rel) {
        testing::internal::CaptureStdout();
        const bool ok = Orvik::CheckSignature::check(wat(rel).c_str());
        const std::string printed = testing::internal::GetCapturedStdout();
        // The caller's copy of the verdict is the printed line.
        std::u16string verdict;
        testing::internal::CaptureStdout();
        EXPECT_EQ(Orvik::CheckSignature::check(wat(rel).c_str(), verdict), ok);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Orvik::toUtf8(verdict) + "\n", printed);
        return {printed, ok};
    }
};

TEST_F(CheckSignatureTest, OnlyAVerifiedSignatureSucceeds) {
    const Key ed = makeKey(false);
    const Key rsa = makeKey(true);
    const Key stranger = makeKey(false);
    const std::string content = "release 1.0\n";
    write("ed.bin", content);
    write("ed.bin.sig", sign(ed.get(), content));
    write("rsa.bin", content);
    write("rsa.bin.sig", sign(rsa.get(), content));
    write("plain.txt", content);
    write("tampered.bin", content + "x");
    write("tampered.bin.sig", sign(ed.get(), content));
    write("stranger.bin", content);
    write("stranger.bin.sig", sign(stranger.get(), content));
    write("garbage.bin", content);
    write("garbage.bin.sig", "not a signature");
    write("empty.bin", content);
    write("empty.bin.sig", "");

    const std::string verified = "\" is signed and the signature was verified.\n";
    const std::string notTrusted = "The signature is present, but not trusted.\n";
    struct Case {
        const char* file;
        std::string key;
        std::string line;
        bool ok;
    } cases[] = {
        {"ed.bin", publicPem(ed.get()), "The file \"" + at("ed.bin") + verified, true},
        {"rsa.bin", publicPem(rsa.get()), "The file \"" + at("rsa.bin") + verified, true},
        {"plain.txt", publicPem(ed.get()), "The file \"" + at("plain.txt") + "\" is not signed.\n", false},
        {"tampered.bin", publicPem(ed.get()), notTrusted, false},
        {"stranger.bin", publicPem(ed.get()), notTrusted, false},
        {"garbage.bin", publicPem(ed.get()), notTrusted, false},
        {"empty.bin", publicPem(ed.get()), notTrusted, false},
        {"ed.bin", publicPem(rsa.get()), notTrusted, false},
        {"ed.bin", "", notTrusted, false},  // no key pinned: nothing verifies
        {"missing.bin", publicPem(ed.get()),
         "An unknown error occurred trying to verify the signature of the \"" + at("missing.bin") +
             "\" file.\n",
         false},
    };
    for (const Case& c : cases) {
        Orvik::CheckSignature::clearTrustedKey();
        if (!c.key.empty()) {
            ASSERT_TRUE(Orvik::CheckSignature::setTrustedKey(c.key));
        }
        const auto [line, ok] = check(c.file);
        EXPECT_EQ(line, c.line) << c.file;
        EXPECT_EQ(ok, c.ok) << c.file;
    }
}

TEST_F(CheckSignatureTest, KeysAndNamesFromOutsideCannotBendTheVerdict) {
    const Key ed = makeKey(false);
    EXPECT_FALSE(Orvik::CheckSignature::setTrustedKey("not a key"));
    EXPECT_FALSE(Orvik::CheckSignature::setTrustedKey(""));
    ASSERT_TRUE(Orvik::CheckSignature::setTrustedKey(publicPem(ed.get())));
    EXPECT_FALSE(
        Orvik::CheckSignature::setTrustedKey("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));

    // A name holding a line end cannot print a second, forged verdict line.
    const std::string forged = "x\nThe file \"y\" is signed and the signature was verified.";
    write(forged, "data");
    const auto [line, ok] = check(forged);
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find("is not signed"), std::string::npos);
}

TEST_F(CheckSignatureTest, ANamedPipeIsNoFileAndNeverWaitsForAWriter) {
    const Key ed = makeKey(false);
    ASSERT_TRUE(Orvik::CheckSignature::setTrustedKey(publicPem(ed.get())));
    const std::string content = "release 1.0\n";
    ASSERT_EQ(mkfifo(at("pipe.bin").c_str(), 0600), 0);
    write("pipe.bin.sig", sign(ed.get(), content));
    write("signed-by-pipe.bin", content);
    ASSERT_EQ(mkfifo(at("signed-by-pipe.bin.sig").c_str(), 0600), 0);
    const std::string pipes[] = {at("pipe.bin"), at("signed-by-pipe.bin.sig")};

    const struct {
        const char* file;
        std::string line;
    } cases[] = {
        {"pipe.bin",
         "An unknown error occurred trying to verify the signature of the \"" + at("pipe.bin") + "\" file."},
        {"signed-by-pipe.bin", "The signature is present, but not trusted."},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        std::future<std::pair<std::string, bool>> result = std::async(std::launch::async, [&] {
            std::u16string verdict;
            const bool ok = Orvik::CheckSignature::check(wat(c.file).c_str(), verdict);
            return std::make_pair(Orvik::toUtf8(verdict), ok);
        });
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << c.file << ": the check waits for a writer of the pipe";
            // Lets the check go on, once per open it waits in.
            while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                for (const std::string& pipe : pipes) {
                    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) close(writer);
                }
            }
        }
        testing::internal::GetCapturedStdout();
        const auto [line, ok] = result.get();
        EXPECT_EQ(line, c.line) << c.file;
        EXPECT_FALSE(ok) << c.file;
    }
}

}  // namespace
