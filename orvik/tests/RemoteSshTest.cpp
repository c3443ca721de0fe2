// SFTP and SCP against a private sshd on a free loopback port, with a host key and a user key
// made for the test. Skipped where openssh-server is not installed.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "RemoteServers.h"
#include "ServerProcess.h"
#include "TempTree.h"
#include "orvik/CurlLoader.h"
#include "orvik/FileSystem.h"
#include "orvik/RemoteFileHandler.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;

// Reads in binary so that byte counts and line ends stay exact. A file that can't be opened yields
// an empty string, just as an empty one does, so a comparison with "" accepts both.
std::string contentOf(const std::u16string& path) {
    std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Each test gets its own keys, configuration, port and sshd. SetUp depends on its order: keys
// before the configuration that names them, the port before the files that contain it, and a
// listening server before the client settings point at it.
class RemoteSshTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        const std::string sshd =
            ServerProcess::find({"/usr/sbin/sshd", "/usr/bin/sshd", "/usr/local/sbin/sshd"});
        if (sshd.empty())
            GTEST_SKIP() << "no sshd on this machine (package openssh-server): SFTP and SCP not tested";
        // other_key is never given to sshd; the changed-key test records it as the host's key to
        // provoke a mismatch.
        for (const char* key : {"host_key", "user_key", "other_key"}) {
            const std::string cmd =
                "ssh-keygen -q -t ecdsa -b 256 -m PEM -N '' -f '" + at(key) + "' >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
        // The user's public key becomes the whole list of accepted keys. With password and
        // keyboard-interactive login switched off below, user_key is the one way in.
        std::filesystem::copy_file(at("user_key.pub"), at("authorized_keys"));
        m_port = ServerProcess::freePort();
        // StrictModes is off because sshd would otherwise check the owner and mode of the
        // directories above authorized_keys, which a temporary folder may not satisfy.
        // internal-sftp runs inside sshd, so no path to a separate sftp-server program is needed.
        write("sshd_config", "Port " + std::to_string(m_port) + "\nListenAddress 127.0.0.1\nHostKey " +
                                 at("host_key") + "\nPidFile " + at("sshd.pid") + "\nAuthorizedKeysFile " +
                                 at("authorized_keys") +
                                 "\nPubkeyAuthentication yes\nPasswordAuthentication no\n"
                                 "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
                                 "Subsystem sftp internal-sftp\n");
        if (!configAccepted(sshd)) {
            GTEST_SKIP() << "the private sshd did not start: " << read("sshd.log");
        }
        // -D keeps sshd in the foreground, so the process that stop() signals is the listener
        // itself and not a parent that has already exited. -e sends its messages to stderr, which
        // start() directs into sshd.log, the text shown when the test is skipped.
        if (!m_sshd.start({sshd, "-D", "-e", "-f", at("sshd_config")}, at("sshd.log")) ||
            !ServerProcess::waitForPort(m_port, 5000)) {
            GTEST_SKIP() << "the private sshd did not start: " << read("sshd.log");
        }
        trustHostKey("host_key.pub");
        // Only the three SSH files are changed; m_settings restores the earlier values when the
        // fixture is destroyed, after TearDown.
        m_settings.change([this](RemoteAccessSettings& s) {
            s.knownHostsFile = wat("known_hosts");
            s.sshPrivateKeyFile = wat("user_key");
            s.sshPublicKeyFile = wat("user_key.pub");
        });
        // Local copies and scratch files go directly into the test's root folder, where
        // scratchFiles() counts them. The source lies one level down in "remote" and so stays out
        // of that count.
        FileSystem::setTempFolder(wat());
        // An sshd without root rights can only log in the account it runs as, so the URLs use the
        // current user's name.
        const passwd* pw = getpwuid(getuid());
        ASSERT_NE(pw, nullptr);
        m_user = pw->pw_name;
        mkdirs("remote");
    }
    // Also runs after a skip in SetUp, when no server may have been started; stop() then does
    // nothing.
    void TearDown() override {
        m_sshd.stop();
        TempTree::TearDown();
    }
    // sshd checks its configuration and refuses to run without its privilege separation
    // directory, which only its boot service makes; a root test run makes it as that service
    // would (root's, mode 0755), so a fresh machine runs these tests too.
    bool configAccepted(const std::string& sshd) {
        // With -t sshd checks the configuration and keys and exits without listening. Each run
        // overwrites sshd.log, so the log holds the answer of the latest check.
        const std::string check =
            "'" + sshd + "' -t -f '" + at("sshd_config") + "' >'" + at("sshd.log") + "' 2>&1";
        if (std::system(check.c_str()) == 0) return true;
        static constexpr std::string_view kMissing = "Missing privilege separation directory: ";
        const std::string log = read("sshd.log");
        const std::size_t pos = log.find(kMissing);
        // Any other complaint can't be cured here; the log stays as it is and becomes the reason
        // for the skip.
        if (pos == std::string::npos) return false;
        if (geteuid() != 0) {
            write("sshd.log", log + "(a test run as root makes that directory)\n");
            return false;
        }
        // For a log that is "Missing privilege separation directory: /run/sshd" and a line end,
        // pos is 0, from is 40 and dir becomes "/run/sshd". Without a line end the length is huge
        // and substr takes the rest of the log.
        const std::size_t from = pos + kMissing.size();
        const std::string dir = log.substr(from, log.find_first_of("\r\n", from) - from);
        // A relative path would create a directory wherever the test happens to run.
        if (dir.empty() || dir.front() != '/') return false;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // The mode is set explicitly because the one create_directories gives depends on the
        // umask.
        if (ec || ::chown(dir.c_str(), 0, 0) != 0 || ::chmod(dir.c_str(), 0755) != 0) return false;
        return std::system(check.c_str()) == 0;
    }
    // Makes the given key the only known one for this server. Needs m_port, since the entry is
    // bound to the port as well as the address.
    void trustHostKey(const std::string& publicKey) {
        // For "type base64 comment" the cut falls at the second space and leaves "type base64"; if
        // there is no comment, second is npos and the whole line is kept.
        const std::string key = firstLine(at(publicKey));
        // "type base64 comment": the first two fields name the key.
        const std::size_t second = key.find(' ', key.find(' ') + 1);
        // The known-hosts format wants brackets around the host when a port follows.
        write("known_hosts", "[127.0.0.1]:" + std::to_string(m_port) + " " + key.substr(0, second) + "\n");
    }
    // Nothing is put between port and path, so at() has to give an absolute path whose leading
    // slash separates them.
    std::string url(const std::string& scheme) const {
        return scheme + "://" + m_user + "@127.0.0.1:" + std::to_string(m_port) + at("remote/log.txt");
    }
    // Counts .txt files directly in the root, without descending into subfolders; each comparison
    // adds 0 or 1.
    std::size_t scratchFiles() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_root)) n += e.path().extension() == ".txt";
        return n;
    }

    ServerProcess m_sshd;
    ScopedRemoteSettings m_settings;
    int m_port = -1;
    std::string m_user;
};

// SFTP appends growth with a range; SCP has none, so the whole file goes into a scratch file and
// only the difference reaches the copy. Both reload a shrunk source whole.
TEST_F(RemoteSshTest, CopyFollowsTheSource) {
    for (const char* scheme : {"sftp", "scp"}) {
        SCOPED_TRACE(scheme);
        write("remote/log.txt", sample(100));
        auto h = RemoteFileHandler::registerHandler(fromUtf8(url(scheme)), 50, ProxyInfo{}, LoginInfo{}, 5000,
                                                    false);
        EXPECT_EQ(h->tryConnect(nullptr, nullptr), u"");
        h->immediateUpdate(false);
        EXPECT_EQ(contentOf(h->getRealFile()), sample(100)) << Orvik::toUtf8(h->getLastError());
        // sample() computes each byte from its index, so the 150 bytes begin with the 100 already
        // copied and the change is pure growth.
        write("remote/log.txt", sample(150));
        h->immediateUpdate(false);
        EXPECT_EQ(contentOf(h->getRealFile()), sample(150)) << Orvik::toUtf8(h->getLastError());
        EXPECT_EQ(h->getFileInfo().fileSize, 150);
        EXPECT_EQ(scratchFiles(), 1u);  // only the local copy: the scratch file is gone
        // Shorter and different from the first byte on ('A' instead of 'a'), so merely cutting the
        // old copy to 70 bytes would not pass.
        write("remote/log.txt", sample(70, 'A'));
        h->immediateUpdate(false);
        EXPECT_EQ(contentOf(h->getRealFile()), sample(70, 'A'));
        // The next scheme again expects a single .txt file, so this pass's copy must be gone by
        // then.
        RemoteFileHandler::unregisterHandler(h);
    }
}

// The local file already has bytes 0 to 99, and reading from offset 100 has to add the remaining
// 50. Appending the whole source instead would leave 250 bytes.
TEST_F(RemoteSshTest, LoaderReadsFromAnOffset) {
    write("remote/log.txt", sample(150));
    write("copy.bin", sample(100));
    std::atomic<bool> cancel{false};
    CurlLoader l(wat("copy.bin"), fromUtf8(url("sftp")), ProxyInfo{}, LoginInfo{}, 5000, 5000, &cancel);
    std::int64_t size = 0, time = 0;
    ASSERT_TRUE(l.getSizeAndTime(size, time, nullptr)) << Orvik::toUtf8(l.getLastError());
    EXPECT_EQ(size, 150);
    ASSERT_TRUE(l.readContent(wat("copy.bin").c_str(), 100)) << Orvik::toUtf8(l.getLastError());
    EXPECT_EQ(read("copy.bin"), sample(150));
}

// A host whose key is not in the known-hosts file, or differs from it, is refused.
TEST_F(RemoteSshTest, UnknownOrChangedHostKeyIsRefused) {
    write("remote/log.txt", sample(100));
    // knownKey is the public key file to record for the host, or null for an empty known-hosts
    // file; text is a part of the error that tells the two refusals apart.
    struct Case {
        const char* name;
        const char* knownKey;
        const char* text;
    };
    for (const Case& c : {Case{"unknown", nullptr, "unknown SSH host key"},
                          Case{"changed", "other_key.pub", "the SSH host key differs"}}) {
        SCOPED_TRACE(c.name);
        if (c.knownKey) {
            trustHostKey(c.knownKey);
        } else {
            write("known_hosts", "");
        }
        auto h = RemoteFileHandler::registerHandler(fromUtf8(url("sftp")), 50, ProxyInfo{}, LoginInfo{}, 5000,
                                                    false);
        const std::string error = Orvik::toUtf8(h->tryConnect(nullptr, nullptr));
        EXPECT_NE(error.find(c.text), std::string::npos) << error;
        // An update after the refusal must not fetch anything either, so the local copy stays
        // empty or absent.
        h->immediateUpdate(false);
        EXPECT_EQ(contentOf(h->getRealFile()), "");
        RemoteFileHandler::unregisterHandler(h);
    }
}

}  // namespace
