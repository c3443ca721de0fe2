// The update command against a loopback HTTP server started here: which packages it asks for, how
// it retries and cancels, that nothing unverified is used, and both hand-overs.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <zip.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

#include "MainFrameSupport.h"
#include "RemoteServers.h"
#include "app/MacroRuntime.h"
#include "app/ProcessState.h"
#include "app/update/DownloadUpdate.h"
#include "app/update/DownloadUpdater.h"
#include "app/update/UpdatePackage.h"
#include "app/update/UpdateScript.h"
#include "engine/VirtualLineFile.h"
#include "orvik/CheckSignature.h"
#include "orvik/FileSystem.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/shell/Shell.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

namespace fs = std::filesystem;
using Orvik::fromUtf8;
using Orvik::toUtf8;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Makes a new Ed25519 key pair on each call, so two calls give keys that do not verify each
// other's signatures. The deleter in the type frees it.
Key MakeKey() { return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free); }

// Gives the public half as PEM text, the form in which the update setup takes its signing key.
std::string PublicPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), key);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    // The data pointer refers to memory of the BIO, so the text is copied before the BIO is freed
    // on return.
    return std::string(data, size_t(n));
}

// Makes a detached signature of the message. No digest is named, because Ed25519 does its own
// hashing and takes the message in one call.
std::string Sign(EVP_PKEY* key, const std::string& message) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EXPECT_EQ(EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key), 1);
    size_t length = 0;
    const auto* m = reinterpret_cast<const unsigned char*>(message.data());
    // Without an output buffer the call only reports the length needed; the second call writes the
    // signature.
    EXPECT_EQ(EVP_DigestSign(ctx.get(), nullptr, &length, m, message.size()), 1);
    std::string signature(length, '\0');
    EXPECT_EQ(EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, m,
                             message.size()),
              1);
    signature.resize(length);
    return signature;
}

// A file for MakeZip. The name is stored as given, even one such as "../x" that leads out of the
// folder.
struct Entry {
    std::string name;
    std::string content;
};

// A zip archive of the entries, as bytes.
std::string MakeZip(const std::string& folder, const std::vector<Entry>& entries) {
    const std::string path = folder + "/made.zip";
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(za, nullptr);
    for (const Entry& e : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip does not copy it: the
        // entries must live until zip_close, which reads them and writes the archive.
        zip_source_t* source = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
        EXPECT_GE(zip_file_add(za, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0) << e.name;
    }
    EXPECT_EQ(zip_close(za), 0);
    std::string bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
}

// Full paths of what lies directly in the folder. A folder that cannot be opened gives an empty
// set instead of an exception.
std::set<std::string> EntriesOf(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().string());
    return names;
}

// A window of the user-interface thread that runs what other threads ask for by posting.
class UiRunner : public plat::Window {
public:
    static constexpr plat::MsgId kRun = 0x8123;
    std::function<void()> action;
    // A posted message is handled on the thread that owns the window, so a server thread can have
    // action run on the user-interface thread without touching any window state itself.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result,
                              uint32_t) override {
        if (msg != kRun) return false;
        if (action) action();
        result = 0;
        return true;
    }
};

// The top-level window that holds the focus: the progress window while a run shows it.
plat::Hwnd FocusedTopLevel(plat::Hwnd mainWindow) {
    // Climbs until the parent is missing or is the main window, so a dialog owned by the main
    // window is returned itself. No focus, or focus on the main window itself, gives an empty
    // handle.
    plat::Hwnd w = plat::GetFocus();
    while (w && plat::GetParent(w) && plat::GetParent(w) != mainWindow) w = plat::GetParent(w);
    return w && w != mainWindow ? w : plat::Hwnd();
}

// Runs the whole update command against a local server. SetUp points the download address at it
// and pins a key made for the test; a test then publishes files, calls UpdateProgram and looks at
// the request log, the messages, the temporary folder and the program registered to run after
// exit.
class ProgramUpdateTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        // This and the message box switch are state of the process, so they are reset both before
        // and after each test.
        ProcessState::SetProgramAfterExit({});
        MacroRuntime::MessageBoxesDisabled() = false;
        ASSERT_TRUE(m_http.running());
        // The address names the setup program, as a real one would; the command puts the package
        // name in its place. The holder is a pointer so that a test can drop the variable early.
        m_address = std::make_unique<ScopedEnv>("VUNADOWNLOADURL", m_http.url("/pub/vuna_setup.exe"));
        Start();
        UpdateSetup& update = m_frame->Update();
        update.paths = m_paths;
        update.paths.portable = false;
        // Fixed, so that the expected package name does not depend on the machine that runs the
        // tests.
        update.architecture = u"amd64";
        update.signingKey = PublicPem(m_key.get());
        // Taken after Start, so whatever the frame created while starting does not count as left
        // by the update.
        m_tempBefore = EntriesOf(toUtf8(FileSystem::getTempFolder()));
    }
    void TearDown() override {
        ProcessState::SetProgramAfterExit({});
        MacroRuntime::MessageBoxesDisabled() = false;
        // The trusted key is static state too and would otherwise reach later tests.
        Orvik::CheckSignature::clearTrustedKey();
        m_address.reset();
        MainFrameFixture::TearDown();
    }

    // Serves the package under /pub/ with its signature by the pinned key.
    void Publish(const std::string& name, const std::string& content) {
        m_files.put("/pub/" + name, content);
        m_files.put("/pub/" + name + ".sig", Sign(m_key.get(), content));
    }
    // The folders the run made in the temporary folder and left there.
    std::vector<std::string> NewTempEntries() const {
        std::vector<std::string> added;
        for (const std::string& e : EntriesOf(toUtf8(FileSystem::getTempFolder())))
            if (!m_tempBefore.count(e)) added.push_back(e);
        return added;
    }
    std::vector<std::string> Requested(const std::string& method) const {
        std::vector<std::string> paths;
        // Keeps the order and the repeats of the log, so a file loaded twice shows up twice. The
        // blank after the method keeps one method from matching a longer one.
        for (const std::string& line : m_files.requests())
            if (line.rfind(method + " ", 0) == 0) paths.push_back(Path(line));
        return paths;
    }
    // The path of a logged request "METHOD path [range=...] [auth=...]".
    static std::string Path(const std::string& line) {
        // For "GET /pub/vuna.zip range=0-" from is 4 and the path ends at the next blank. Without
        // a second blank, find gives npos and substr takes the rest of the line.
        const size_t from = line.find(' ') + 1;
        return line.substr(from, line.find(' ', from) - from);
    }
    bool FrameOpen() {
        // The close request is posted, not sent, so the queue has to be emptied before the window
        // can be asked whether it still exists.
        plat::test::Drain();
        return m_frame->IsWindow();
    }
    // A pkexec first on PATH that records its arguments, one a line, and exits with status.
    std::unique_ptr<ScopedEnv> FakePkexec(int status) {
        // The folder is put in front of PATH, so the script is found before a real pkexec. The
        // caller must keep the returned object for as long as the fake is to be used: its
        // destructor restores PATH.
        const std::string bin = m_temp / "fakebin";
        fs::create_directories(bin);
        WriteFile(bin + "/pkexec", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (m_temp / "pkexec.args") +
                                       "'\nexit " + std::to_string(status) + "\n");
        // WriteFile alone does not make the script executable, and a file without that right is
        // passed over in the search along PATH.
        fs::permissions(bin + "/pkexec", fs::perms::owner_all);
        return std::make_unique<ScopedEnv>("PATH",
                                           bin + ":" + std::string(getenv("PATH") ? getenv("PATH") : ""));
    }

    ServedFiles m_files;
    // Declared after m_files, which it is built on, so it is also destroyed first.
    HttpServer m_http{m_files};
    Key m_key = MakeKey();
    std::unique_ptr<ScopedEnv> m_address;
    std::set<std::string> m_tempBefore;
};

TEST(UpdatePackage, NamesAndAddresses) {
    // The portable package is the same zip for every architecture; only the installed one carries
    // the architecture in its name.
    EXPECT_EQ(UpdatePackageName(true, u"amd64"), u"vuna.zip");
    EXPECT_EQ(UpdatePackageName(false, u"amd64"), u"vuna_amd64.deb");
    EXPECT_EQ(UpdatePackageName(false, u"arm64"), u"vuna_arm64.deb");
    struct Case {
        std::u16string address, package, result;
    };
    // Each occurrence of the setup name is replaced, also one that serves as a folder. An address
    // without it is used as it is.
    const Case cases[] = {
        {u"https://h/vuna_setup.exe", u"vuna.zip", u"https://h/vuna.zip"},
        {u"https://h/vuna_setup.exe/vuna_setup.exe", u"vuna_amd64.deb",
         u"https://h/vuna_amd64.deb/vuna_amd64.deb"},
        {u"https://h/latest", u"vuna.zip", u"https://h/latest"},
        {u"", u"vuna.zip", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackageAddress(c.address, c.package), c.result) << toUtf8(c.address);

    // The environment wins over the offered address; a value of 4096 units or more counts as none.
    {
        ScopedEnv unset("VUNADOWNLOADURL", std::nullopt);
        EXPECT_EQ(UpdateAddress(u"https://offered/vuna_setup.exe"), u"https://offered/vuna_setup.exe");
        EXPECT_EQ(UpdateAddress(u""), u"");
    }
    {
        ScopedEnv set("VUNADOWNLOADURL", "https://env/vuna_setup.exe");
        EXPECT_EQ(UpdateAddress(u"https://offered/vuna_setup.exe"), u"https://env/vuna_setup.exe");
    }
    {
        ScopedEnv longest("VUNADOWNLOADURL", "https://" + std::string(4095 - 8, 'a'));
        EXPECT_EQ(UpdateAddress(u"").size(), 4095u);
        ScopedEnv tooLong("VUNADOWNLOADURL", "https://" + std::string(4096 - 8, 'a'));
        EXPECT_EQ(UpdateAddress(u"o"), u"o");
    }
}

TEST(DownloadUpdater, ProgressTextNamesFileSizeAndRate) {
    struct Case {
        int64_t loaded;
        uint64_t elapsedMs;
        std::u16string text;
    };
    // Sizes below 1 MB are cut, not rounded: 5000 / 1024 = 4.88 shows as 4 kB and 1536 as 1 kB.
    // Exactly 1024 still shows in bytes. The rate is the size over the time: 3 MB in 2000 ms is
    // 1.5 MB/s.
    const Case cases[] = {
        {0, 0, u"vuna.zip\r\n0 B read (0 B/s)"},
        {5000, 0, u"vuna.zip\r\n4 kB read (0 B/s)"},  // no time has passed: no rate
        {1536, 1000, u"vuna.zip\r\n1 kB read (1 kB/s)"},
        {3 << 20, 2000, u"vuna.zip\r\n3.0 MB read (1.5 MB/s)"},
        {int64_t(5) << 30, 1000, u"vuna.zip\r\n5.00 GB read (5.00 GB/s)"},
        {1024, 4000, u"vuna.zip\r\n1024 B read (256 B/s)"},
    };
    for (const Case& c : cases) {
        std::atomic<int64_t> loaded{c.loaded};
        // The updater gets a pointer to the counter, so the counter has to outlive it. Only the
        // file name appears in the text, not the folder with the blank.
        const DownloadUpdater updater(&loaded, u"/tmp/x y/vuna.zip");
        EXPECT_EQ(toUtf8(updater.GetProgressText(c.elapsedMs)), toUtf8(c.text));
    }
}

// Each installation asks for its own package and its signature, named in place of the setup name.
TEST_F(ProgramUpdateTest, AsksForThePackageOfTheInstallationAndItsSignature) {
    struct Case {
        bool portable;
        std::string package;
    };
    const Case cases[] = {{true, "vuna.zip"}, {false, "vuna_amd64.deb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        m_files.clearLog();
        messages.clear();
        m_frame->Update().paths.portable = c.portable;
        // The package without its signature: both are asked for, and the package is refused.
        m_files.put("/pub/" + c.package, "package");
        m_frame->UpdateProgram();
        // The flag is set by the run itself and is still set after the package was refused.
        EXPECT_TRUE(CMainFrame::ProcessFlags().load() & CMainFrame::kFlagUpdating);
        // A set, because it does not matter here how often or with which method a path was asked
        // for.
        std::set<std::string> paths;
        for (const std::string& line : m_files.requests()) {
            paths.insert(Path(line));
            EXPECT_EQ(line.find("vuna_setup.exe"), std::string::npos) << line;
        }
        EXPECT_EQ(paths, (std::set<std::string>{"/pub/" + c.package, "/pub/" + c.package + ".sig"}));
        // The signature's path was asked for as well, yet not with GET: its absence is found out
        // before any attempt to load it.
        EXPECT_EQ(Requested("GET"), std::vector<std::string>{"/pub/" + c.package}) << "loaded once";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.ends_with(u"\" is not signed.")) << toUtf8(messages[0].text);
        EXPECT_TRUE(NewTempEntries().empty());
        EXPECT_TRUE(ProcessState::ProgramAfterExit().empty());
    }
}

// The command is there exactly while an address is known.
TEST_F(ProgramUpdateTest, CommandIsEnabledWhileAnAddressIsKnown) {
    // The states are recomputed on each call, since a change of the address alone does not refresh
    // them. A command without a state counts as disabled.
    const auto enabled = [&] {
        m_frame->UpdateCommandStates(true);
        const plat::UpdateUi::State* state = m_frame->CommandUi().UIGetState(32974);
        return state && state->enabled;
    };
    EXPECT_TRUE(enabled());
    // The variable set by the fixture has to go first, as it would win over the offered address.
    m_address.reset();
    {
        ScopedEnv unset("VUNADOWNLOADURL", std::nullopt);
        EXPECT_FALSE(enabled());
        // The offered address is enough by itself once the environment names none.
        m_frame->Update().offeredAddress = u"https://offered/vuna_setup.exe";
        EXPECT_TRUE(enabled());
        m_frame->Update().offeredAddress.clear();
        EXPECT_FALSE(enabled());
    }
}

// A server that reports a size and sends less is asked again until the 25th attempt; nothing of
// the cut transfers stays.
TEST_F(ProgramUpdateTest, ShortTransfersAreRetriedAndThenReportedAsFailed) {
    std::atomic<int> gets{0};
    // Runs on the server's thread, hence the atomic counter. Requests other than GET get the same
    // header but are not counted as attempts.
    RawServer cut([&](int fd, const std::atomic<bool>& stop) {
        const std::string head = RawServer::readRequest(fd, stop);
        if (head.empty()) return;
        if (head.rfind("GET ", 0) == 0) ++gets;
        // The header promises 1000 bytes and the body has 400. Closing the connection then leaves
        // the client 600 bytes short, which it can tell from a complete transfer.
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n";
        if (head.rfind("GET ", 0) == 0) answer += std::string(400, 'x');
        RawServer::send(fd, answer);
    });
    ScopedEnv address("VUNADOWNLOADURL", cut.url("http", "/pub/vuna_setup.exe"));
    const std::u16string target = fromUtf8(m_temp / "vuna.zip");
    EXPECT_FALSE(DownloadUpdate(target, fromUtf8(cut.url("http", "/pub/vuna.zip")), ProxyInfo{}));
    EXPECT_EQ(gets.load(), 25);
    // The partial file must not stay, or a cut package could later be taken for a whole one.
    EXPECT_FALSE(fs::exists(toUtf8(target)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Download failed!");
    EXPECT_EQ(messages[0].caption, u"Operation aborted!");

    // With message boxes disabled by automation the failure is silent.
    messages.clear();
    MacroRuntime::MessageBoxesDisabled() = true;
    EXPECT_FALSE(DownloadUpdate(target, fromUtf8(cut.url("http", "/pub/vuna.zip")), ProxyInfo{}));
    EXPECT_TRUE(messages.empty());
}

// Cancel in the progress window while the package arrives: the partial file goes, the user is
// told, and the program goes on. The window shows the file, what arrived and the rate meanwhile.
TEST_F(ProgramUpdateTest, CancelRemovesThePartialFile) {
    UiRunner runner;
    ASSERT_TRUE(runner.Create(plat::Hwnd(), {0, 0, 10, 10}, u"", 0));
    const plat::Hwnd main = m_frame->GetHwnd();
    // Set on the user-interface thread and read by the server's thread. The status text and the
    // call counter are used on the user-interface thread alone and need no protection.
    std::atomic<bool> pressed{false};
    std::u16string status;
    int calls = 0;
    runner.action = [&] {
        // First past the show delay and the text's update interval, so that the runner's next pass
        // shows the text; then read it and press Cancel.
        const int call = calls++;
        if (call == 0) {
            // Moves the test clock on at once, so no real time has to pass before the window
            // appears.
            plat::test::Clock().Advance(1500);
            return;
        }
        // The server may have posted several requests before it sees pressed; the surplus ones do
        // nothing.
        if (call > 1) return;
        if (const plat::Hwnd dialog = FocusedTopLevel(main)) {
            status = plat::GetDlgItemText(dialog, 1166);
            plat::SendMessage(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
        }
        // Set even if no dialog was found, so that the server's loop ends in either case; the
        // check of the status text then reports the failure.
        pressed = true;
    };
    const std::string folder = m_temp / "download";
    fs::create_directories(folder);
    const std::string target = folder + "/vuna.zip";
    std::atomic<bool> partial{false};
    const plat::Hwnd runnerWindow = runner.GetHwnd();
    RawServer slow([&](int fd, const std::atomic<bool>& stop) {
        const std::string head = RawServer::readRequest(fd, stop);
        if (head.empty()) return;
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n";
        // A request that is not a GET only wants the header, so it is answered at once and leaves
        // the slow part to the download.
        if (head.rfind("GET ", 0) != 0) {
            RawServer::send(fd, answer);
            return;
        }
        // Sends 3000 of the promised 100000 bytes. 3000 / 1024 = 2.9 is cut to the "2 kB" expected
        // below.
        RawServer::send(fd, answer + std::string(3000, 'p'));
        // Keeps the transfer open until Cancel was pressed.
        while (!stop && !pressed) {
            // Once a file has been seen the flag stays true, even though the folder is empty again
            // after the cancel.
            partial = partial || !fs::is_empty(folder);
            // Posted rather than sent, so the server's thread does not wait for the user-interface
            // thread, which is busy with the download.
            plat::PostMessage(runnerWindow, UiRunner::kRun);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        RawServer::stall(fd, stop);
    });
    EXPECT_FALSE(DownloadUpdate(fromUtf8(target), fromUtf8(slow.url("http", "/pub/vuna.zip")), ProxyInfo{}));
    EXPECT_TRUE(pressed.load());
    EXPECT_TRUE(partial.load()) << "the transfer had begun to write";
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing of it is left";
    // The control keeps the line break as "\n".
    EXPECT_TRUE(status.starts_with(u"vuna.zip\n2 kB read (") && status.ends_with(u"/s)")) << toUtf8(status);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Update was canceled!");
    EXPECT_EQ(messages[0].caption, u"Operation aborted!");
    EXPECT_TRUE(FrameOpen());
    plat::DestroyWindow(runnerWindow);
}

// Only a package signed with the pinned key is used; every other is refused with the verdict,
// its folder removed and nothing of it unpacked or run.
TEST_F(ProgramUpdateTest, OnlyAPackageSignedWithThePinnedKeyIsUsed) {
    const std::string archive = MakeZip(m_temp.Path(), {{"vuna", "#!/bin/sh\n"}, {"libvuna.so.1", "lib"}});
    const Key stranger = MakeKey();
    std::string changed = archive;
    // Flips one bit in the middle: the length stays the same, and only the check of the signature
    // can notice the change.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    // A changed package and a foreign key give the same verdict, as in both cases a signature is
    // there but does not verify with the pinned key.
    const std::u16string notTrusted = u"Download failed!\nThe signature is present, but not trusted.";
    struct Case {
        const char* name;
        std::string signature;  // empty: none served
        std::string served;
        bool accepted;
        std::u16string message;
    };
    // The accepted package closes the frame: it comes last.
    const Case cases[] = {
        {"unsigned", "", archive, false, u""},
        {"changed by one byte", Sign(m_key.get(), archive), changed, false, notTrusted},
        {"signed by another key", Sign(stranger.get(), archive), archive, false, notTrusted},
        {"signed", Sign(m_key.get(), archive), archive, true, u""},
    };
    m_frame->Update().paths.portable = true;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ProcessState::SetProgramAfterExit({});
        // Each case has a folder of its own on the server, so the signature served for one case
        // cannot be found by another.
        const std::string folder = "/case" + std::to_string(++round) + "/";
        ScopedEnv address("VUNADOWNLOADURL", m_http.url(folder + "vuna_setup.exe"));
        m_files.put(folder + "vuna.zip", c.served);
        if (!c.signature.empty()) m_files.put(folder + "vuna.zip.sig", c.signature);
        m_frame->UpdateProgram();
        // Collected right after the run, before the checks below, which depend on whether a folder
        // was left.
        const std::vector<std::string> left = NewTempEntries();
        if (c.accepted) {
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(left.size(), 1u);
            EXPECT_TRUE(fs::exists(left[0] + "/libvuna.so.1")) << "unpacked";
            // The command does not run the script itself. It registers the shell and the script's
            // path, to be started once the program has ended and its files can be replaced.
            EXPECT_EQ(ProcessState::ProgramAfterExit(),
                      (std::vector<std::u16string>{u"/bin/sh", fromUtf8(left[0] + "/update.sh")}));
            // The folder goes at the next start.
            EXPECT_EQ(toUtf8(m_frame->AppConfig().getDeleteOnStartup()), left[0]);
            // There is no next start here, so the test removes the folder itself.
            fs::remove_all(left[0]);
            EXPECT_FALSE(FrameOpen());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        // The message holds the path of a temporary folder that differs on each run, so only its
        // beginning and end are compared.
        if (c.message.empty()) {
            EXPECT_TRUE(messages[0].text.starts_with(u"Download failed!\nThe file \""));
            EXPECT_TRUE(messages[0].text.ends_with(u"vuna.zip\" is not signed.")) << toUtf8(messages[0].text);
        } else {
            EXPECT_EQ(toUtf8(messages[0].text), toUtf8(c.message));
        }
        EXPECT_EQ(messages[0].caption, u"Operation aborted!");
        EXPECT_TRUE(left.empty()) << "the folder is gone, nothing was unpacked";
        EXPECT_TRUE(ProcessState::ProgramAfterExit().empty());
        EXPECT_TRUE(FrameOpen());
    }
}

// The portable hand-over: the script, run in a program folder whose path holds blanks, quotes,
// "$" and back-quotes, copies the files and starts the new program, and runs nothing else.
TEST_F(ProgramUpdateTest, PortableScriptCopiesIntoAnAwkwardFolderAndStartsTheProgram) {
    // If the shell expanded this path anywhere, the back-quotes would run touch and leave a file
    // named pwned, which is looked for at the end.
    const std::string program = m_temp / "my 'vuna' $HOME `touch pwned` \"x\"";
    for (const char* sub : {"", "/data/macros", "/programdata/macros", "/programdata/help"})
        fs::create_directories(program + sub);
    WriteFile(program + "/vuna", "#!/bin/sh\necho old\n");
    fs::permissions(program + "/vuna", fs::perms::owner_all);
    // Not part of the package: it shows that the new help is copied into the old folder and does
    // not replace it.
    WriteFile(program + "/programdata/help/kept.html", "kept");
    const std::string started = m_temp / "started";
    // The new program writes down the path it was started by, which proves both that it ran and
    // from where.
    const std::string newProgram = "#!/bin/sh\nprintf '%s' \"$0\" > '" + started + "'\n";
    // notes.txt is neither the program nor a library and must stay out of the program folder. The
    // two Interfaces.cs differ in content, so a mix-up of the user's folder and the shared one
    // would show.
    Publish("vuna.zip", MakeZip(m_temp.Path(), {{"vuna", newProgram},
                                                {"libvuna.so.1", "library"},
                                                {"libextra.so", "extra"},
                                                {"notes.txt", "not copied"},
                                                {"programdata/help/Files/0A.html", "page"},
                                                {"data/macros/Interfaces.cs", "user interfaces"},
                                                {"programdata/macros/Interfaces.cs", "shared interfaces"}}));
    UpdateSetup& update = m_frame->Update();
    update.paths.portable = true;
    update.paths.programFolder = fromUtf8(program);
    update.paths.executablePath = fromUtf8(program + "/vuna");
    update.paths.userDataFolder = fromUtf8(program + "/data");
    update.paths.commonDataFolder = fromUtf8(program + "/programdata");

    m_frame->UpdateProgram();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(FrameOpen()) << "WM_CLOSE was posted";
    const std::vector<std::u16string> after = ProcessState::ProgramAfterExit();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], u"/bin/sh");

    const std::string cwd = fs::current_path().string();
    // Changes to the temporary folder, so that a stray "touch pwned" would leave its file there
    // and not in the folder the tests run in.
    fs::current_path(m_temp.Path());
    // The script ends with exec, so this is the exit status of the new program. A failed copy
    // would not show in it, which is why each file is compared below.
    const int status = plat::Shell::RunProcess(after);
    fs::current_path(cwd);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(program + "/vuna"), newProgram);
    EXPECT_EQ(ReadFile(program + "/libvuna.so.1"), "library");
    EXPECT_EQ(ReadFile(program + "/libextra.so"), "extra");
    EXPECT_FALSE(fs::exists(program + "/notes.txt"));
    EXPECT_EQ(ReadFile(program + "/programdata/help/Files/0A.html"), "page");
    EXPECT_EQ(ReadFile(program + "/programdata/help/kept.html"), "kept");
    EXPECT_EQ(ReadFile(program + "/data/macros/Interfaces.cs"), "user interfaces");
    EXPECT_EQ(ReadFile(program + "/programdata/macros/Interfaces.cs"), "shared interfaces");
    EXPECT_EQ(ReadFile(started), program + "/vuna") << "the new program was started from the program folder";
    // Looks in both folders that could have been the current one.
    EXPECT_FALSE(fs::exists(m_temp / "pwned"));
    EXPECT_FALSE(fs::exists(cwd + "/pwned"));
}

// An archive that climbs out of its folder is refused before anything is written, silently.
TEST_F(ProgramUpdateTest, PortableArchiveWithAnEntryOutsideIsRefused) {
    m_frame->Update().paths.portable = true;
    // The first entry is harmless and would unpack; the second one alone must make the whole
    // archive fail. The signature is valid, so the refusal comes from the unpacking and not from
    // the check before it.
    Publish("vuna.zip", MakeZip(m_temp.Path(), {{"vuna", "new"}, {"../x", "outside"}}));
    m_frame->UpdateProgram();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(NewTempEntries().empty()) << "the folder is removed";
    // The run's folder lies directly in the temporary folder, so "../x" would end up here.
    EXPECT_FALSE(fs::exists(toUtf8(FileSystem::getTempFolder()) + "/x"));
    EXPECT_TRUE(ProcessState::ProgramAfterExit().empty());
    EXPECT_TRUE(FrameOpen());
}

// The installed hand-over: the verified package goes to apt-get through pkexec; the program closes
// for the new version only after the package tool reported success.
TEST_F(ProgramUpdateTest, InstalledPackageGoesToThePackageToolAndClosesOnlyOnSuccess) {
    const std::string package = "!<arch>\ndebian-binary 2.0\n";
    // The content is only compared as bytes; the fake tool does not open the package.
    Publish("vuna_amd64.deb", package);
    {
        const auto pkexec = FakePkexec(126);  // the user dismissed the authentication
        m_frame->UpdateProgram();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, u"Update was canceled!");
        EXPECT_EQ(messages[0].caption, u"Operation aborted!");
        // Nothing is registered to start after exit and the frame stays, so the user can go on
        // working with the old version.
        EXPECT_TRUE(ProcessState::ProgramAfterExit().empty());
        EXPECT_TRUE(FrameOpen());
    }
    messages.clear();
    // Removes the folder and the arguments of the first run; otherwise the count of one folder and
    // the recorded arguments below could come from it.
    for (const std::string& left : NewTempEntries()) fs::remove_all(left);
    fs::remove(m_temp / "pkexec.args");
    {
        const auto pkexec = FakePkexec(0);
        m_frame->UpdateProgram();
        EXPECT_TRUE(messages.empty());
        const std::vector<std::string> left = NewTempEntries();
        ASSERT_EQ(left.size(), 1u);
        const std::string deb = left[0] + "/vuna_amd64.deb";
        // The arguments are compared whole and in order, one a line, with the package as a full
        // path behind the options.
        EXPECT_EQ(ReadFile(m_temp / "pkexec.args"), "apt-get\ninstall\n-y\n--reinstall\n" + deb + "\n");
        EXPECT_EQ(ReadFile(deb), package);
        // The installed program is started again by its own path: the package tool has already
        // replaced the files, so no script is needed.
        EXPECT_EQ(ProcessState::ProgramAfterExit(), std::vector<std::u16string>{m_paths.executablePath});
        EXPECT_FALSE(FrameOpen());
        fs::remove_all(left[0]);
    }
}

// The proxy of the settings carries every request, with its login; the update server's name is
// the proxy's to resolve.
TEST_F(ProgramUpdateTest, DownloadsGoThroughTheConfiguredProxy) {
    const std::string package = "package through the proxy";
    const std::string signature = Sign(m_key.get(), package);
    // The accented letter is given as its two UTF-8 bytes here and as one UTF-16 unit in the
    // settings below, so the login matches only if the password is converted to UTF-8.
    const std::string login = basicAuth("proxy user:s3cr\xc3\xa9t");
    std::mutex lock;
    std::vector<std::string> seen;  // guarded by lock
    RawServer proxy([&](int fd, const std::atomic<bool>& stop) {
        // The answer to a request without the login keeps the connection for the one with it.
        for (;;) {
            const std::string head = RawServer::readRequest(fd, stop);
            if (head.empty()) return;
            const std::string line = head.substr(0, head.find("\r\n"));
            // The line end belongs to the comparison, so a longer value that merely begins with
            // the login does not pass.
            const bool authorized = head.find("Proxy-Authorization: " + login + "\r\n") != std::string::npos;
            {
                std::lock_guard<std::mutex> hold(lock);
                seen.push_back(line + (authorized ? " (login)" : ""));
            }
            if (!authorized) {
                // The length of 0 tells the client that the answer is complete, so it can send the
                // next request over the same connection.
                RawServer::send(fd,
                                "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                                "realm=\"p\"\r\nContent-Length: 0\r\n\r\n");
                continue;
            }
            // The blank after the name ends the path in the request line, so the package and its
            // signature are told apart exactly.
            const bool sig = line.find(".deb.sig ") != std::string::npos;
            const std::string& body = sig ? signature : package;
            std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
            if (line.rfind("GET ", 0) == 0) answer += body;
            RawServer::send(fd, answer);
            return;
        }
    });
    {
        CIProxySettings settings = m_frame->AppConfig().getProxySettings();
        ASSERT_TRUE(settings.get());
        settings.setType(1);
        settings.setAddress(u"127.0.0.1");
        settings.setPort(proxy.port());
        settings.setPlainUser(u"proxy user");
        settings.setPlainPassword(u"s3cr\u00e9t");
    }
    // Names below .invalid are reserved and do not resolve, so the download can succeed only if
    // the name is left to the proxy.
    ScopedEnv address("VUNADOWNLOADURL", "http://updates.invalid/pub/vuna_setup.exe");
    const auto pkexec = FakePkexec(0);
    m_frame->UpdateProgram();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : toUtf8(messages[0].text));
    EXPECT_EQ(ProcessState::ProgramAfterExit(), std::vector<std::u16string>{m_paths.executablePath});
    // The proxy's thread may still be alive, so the list is read under its lock.
    std::lock_guard<std::mutex> hold(lock);
    // A proxy is asked with the full address in the request line, not just the path. Both files
    // must have been loaded with the login.
    for (const char* wanted : {"GET http://updates.invalid/pub/vuna_amd64.deb HTTP/1.1 (login)",
                               "GET http://updates.invalid/pub/vuna_amd64.deb.sig HTTP/1.1 (login)"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), wanted), seen.end()) << wanted;
    for (const std::string& left : NewTempEntries()) fs::remove_all(left);
}

// The script is text only: every path is one single-quoted word, whatever it holds.
TEST(UpdateScript, EveryPathIsOneQuotedWord) {
    struct Case {
        std::u16string path, quoted;
    };
    // Inside single quotes the shell takes everything literally except the quote itself. For that
    // the word is closed, an escaped quote added and the word opened again: it's becomes
    // 'it'\''s'. The line break and "$(" need nothing more.
    const Case cases[] = {
        {u"/opt/vuna", u"'/opt/vuna'"},
        {u"/a b/it's", u"'/a b/it'\\''s'"},
        {u"/$HOME/`id`/\"q\"", u"'/$HOME/`id`/\"q\"'"},
        {u"''", u"''\\'''\\'''"},
        {u"-rf", u"'-rf'"},
        {u"/a\nb; echo $(echo pwned)", u"'/a\nb; echo $(echo pwned)'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(ShellQuote(c.path)), toUtf8(c.quoted));
        // What sh makes of the word is the path again.
        std::string out;
        // printf '%s' adds no line end and interprets nothing in its argument, so the output can
        // be compared with the path byte by byte.
        std::FILE* pipe = ::popen(("printf '%s' " + toUtf8(c.quoted)).c_str(), "r");
        ASSERT_TRUE(pipe);
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
        EXPECT_EQ(out, toUtf8(c.path));
    }

    const UpdateScriptFolders folders{u"/tmp/u", u"/p q", u"/p q/data", u"/p q/programdata"};
    // The files come unsorted and are copied in sorted order. README is no program file and
    // libc.so lies in a subfolder, so neither gets a line. Without entries for the help or the
    // macros, the two data folders do not appear either.
    EXPECT_EQ(
        toUtf8(WriteUpdateScript({u"vuna", u"libb.so.2", u"liba.so", u"README", u"sub/libc.so"}, folders)),
        "sleep 1\n"
        "cp -f -- '/tmp/u/liba.so' '/p q/'\n"
        "cp -f -- '/tmp/u/libb.so.2' '/p q/'\n"
        "cp -f -- '/tmp/u/vuna' '/p q/'\n"
        "exec '/p q/vuna'\n");
}

// The first view that keeps its unsaved changes ends the command before anything is loaded.
TEST_F(ProgramUpdateTest, AViewThatKeepsItsChangesStopsTheUpdate) {
    const std::string path = WriteLog("changed.log", 20);
    CFileView* view = m_frame->OpenFile(fromUtf8(path));
    ASSERT_NE(view, nullptr);
    OpenSettings settings;
    // Puts a derived file in place of the one the view opened, which leaves the view with
    // something to save.
    view->GetLogView()->ChangeLineFile(new VirtualLineFile(settings, WriteLog("derived.log", 5)), 3);
    // A precondition of the test: if the view agreed to close, the update would go on and the
    // checks below would say nothing.
    ASSERT_FALSE(view->GetLogView()->QuerySaveChanges());
    Publish("vuna_amd64.deb", "package");
    // The flags belong to the process and may still be set from an earlier update, so they are
    // cleared to show that this run sets the flag even though it stops at the view.
    CMainFrame::ProcessFlags() = 0;
    m_frame->UpdateProgram();
    EXPECT_TRUE(CMainFrame::ProcessFlags().load() & CMainFrame::kFlagUpdating);
    EXPECT_TRUE(m_files.requests().empty());
    EXPECT_TRUE(NewTempEntries().empty());
    EXPECT_TRUE(FrameOpen());
}

// A 32-bit portable build refuses; a folder that cannot be made is reported.
TEST_F(ProgramUpdateTest, RefusalsBeforeTheDownload) {
    UpdateSetup& update = m_frame->Update();
    update.paths.portable = true;
    // The refusal needs both settings, portable and not 64-bit; the second half of the test
    // switches back to a 64-bit build.
    update.build64 = false;
    m_frame->UpdateProgram();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"32-bit portable installations don't support automatic updates");
    EXPECT_EQ(messages[0].caption, u"Update not supported");
    update.build64 = true;

    messages.clear();
    // No one, not even root, creates anything there.
    const std::u16string temp = FileSystem::getTempFolder();
    FileSystem::setTempFolder(u"/proc/self");
    m_frame->UpdateProgram();
    // Restored before the checks, because a failing ASSERT leaves the function and the setting
    // would stay for later tests.
    FileSystem::setTempFolder(temp);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Create target folder failed!");
    EXPECT_EQ(messages[0].caption, u"Create folder failed!");
    // The log was not cleared in between, so this covers both refusals.
    EXPECT_TRUE(m_files.requests().empty());
}

// A picture for people: the download's progress window over the frame, saved as
// $VUNA_UPDATE_SCREENSHOT.png. Skipped unless that variable names where to save, as under
// xvfb-run with QT_QPA_PLATFORM=xcb.
TEST_F(ProgramUpdateTest, ScreenshotOfTheDownloadProgress) {
    const char* prefix = std::getenv("VUNA_UPDATE_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_UPDATE_SCREENSHOT names no file";
    // Serves both Qt's events and the platform layer's message queue for the given real time,
    // since painting needs the one and posted messages the other.
    const auto pump = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QApplication::processEvents();
            plat::test::Drain();
        }
    };
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 900, 400, true);
    ASSERT_NE(m_frame->OpenFile(fromUtf8(WriteLog("shown.log", 40))), nullptr);
    m_frame->OnIdle();
    pump(500);
    UiRunner runner;
    ASSERT_TRUE(runner.Create(plat::Hwnd(), {0, 0, 10, 10}, u"", 0));
    const plat::Hwnd main = m_frame->GetHwnd();
    std::atomic<bool> pressed{false};
    bool saved = false;
    std::u16string caption;
    std::u16string status;
    int phase = 0;
    runner.action = [&] {
        // The server keeps asking while this pumps: only its first two calls act.
        const int now = phase++;
        if (now > 1) return;
        if (now == 0) {
            // Past the show delay and the text's update interval; the runner's next pass sets the
            // text before the server asks again.
            plat::test::Clock().Advance(1500);
            return;
        }
        pump(700);
        const QWidget* frame = plat::WidgetOf(main);
        // Takes the picture from the screen and not from the frame's widget, because the progress
        // window is a window of its own and would be missing there.
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, frame->x(), frame->y(), frame->width(), frame->height())
                                .toImage();
        // Saved before Cancel is sent, as that closes the progress window.
        saved = shot.save(QString::fromStdString(std::string(prefix) + ".png"));
        if (const plat::Hwnd dialog = FocusedTopLevel(main)) {
            caption = plat::GetWindowText(dialog);
            status = plat::GetDlgItemText(dialog, 1166);
            plat::SendMessage(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
        }
        pressed = true;
    };
    const plat::Hwnd runnerWindow = runner.GetHwnd();
    RawServer slow([&](int fd, const std::atomic<bool>& stop) {
        const std::string head = RawServer::readRequest(fd, stop);
        if (head.empty()) return;
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2500000\r\nConnection: close\r\n\r\n";
        if (head.rfind("GET ", 0) != 0) {
            RawServer::send(fd, answer);
            return;
        }
        // 1200000 of the promised 2500000 bytes: divided by 1048576 that is 1.14, the "1.1 MB"
        // expected below.
        RawServer::send(fd, answer + std::string(1200000, 'p'));
        while (!stop && !pressed) {
            // Waits before each request, so that the bytes sent have time to arrive and be counted
            // before the first one is handled.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            plat::PostMessage(runnerWindow, UiRunner::kRun);
        }
        RawServer::stall(fd, stop);
    });
    // The result is false because the action cancels the download once the picture is taken.
    EXPECT_FALSE(DownloadUpdate(fromUtf8(m_temp / "vuna.zip"), fromUtf8(slow.url("http", "/pub/vuna.zip")),
                                ProxyInfo{}));
    EXPECT_TRUE(saved);
    EXPECT_EQ(caption, u"Downloading file...");
    // The control keeps the line break as "\n".
    EXPECT_TRUE(status.starts_with(u"vuna.zip\n1.1 MB read (") && status.ends_with(u"/s)")) << toUtf8(status);
    plat::DestroyWindow(runnerWindow);
}

}  // namespace
}  // namespace vuna::test
