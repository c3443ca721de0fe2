/*
 * Tests file views whose content is fetched from an address by a RemoteFileHandler into a local
 * copy. A test puts a file on the HTTP server, registers the address, opens a CFileView on the
 * handler's copy and pumps messages until the expected lines or an error arrive. It then compares
 * the view, the handler and the server's request log. The fixture answers the account lookup and
 * hosts the views in a window that records tab captions. A separate table checks the transfer rate
 * text that the file information contains.
 */
#include "RemoteServers.h"
#include "ViewFixture.h"
#include "orvik/Calendar.h"
#include "orvik/FileSystem.h"
#include "orvik/RemoteFileHandler.h"
#include "views/CFileView.h"
#include "views/FormatThroughput.h"

namespace vuna::test {
namespace {

using Orvik::fromUtf8;

// The tab strip as far as captions go: every caption sent, with the window it came from.
class CaptionRecorder : public plat::Window {
public:
    std::vector<std::u16string> captions;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != TabSetTextMessageId()) {
            return false;
        }
        // The vector builds a string of its own from the pointer, so the caption stays valid after
        // the sender's buffer is gone.
        captions.push_back(plat::UnpackPointer<const char16_t>(wParam));
        result = 0;
        return true;
    }
};

std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i < to; ++i) text += "remote line " + std::to_string(i + 1) + "\n";
    return text;
}

class RemoteSourceTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        FileSystem::setTempFolder(fromUtf8(Dir().string()));
        // Needs the frame window, so it comes after the base SetUp; the file views are in turn
        // created as children of this strip.
        ASSERT_TRUE(
            strip.Create(frame.GetHwnd(), {0, 0, 700, 500}, u"strip", plat::WS_CHILD | plat::WS_VISIBLE));
    }
    // Closes what a test left open, also after a failed assertion, before the base class takes its
    // windows down. The loop ends because Close removes the view from the list.
    void TearDown() override {
        while (!fileViews.empty()) Close(fileViews.back());
        ViewFixture::TearDown();
    }
    AccountCredentials FindAccountForUrl(const std::u16string& path) override {
        // Recorded before answering, so a test can check whether the view asked at all and for
        // which address.
        accountsAsked.push_back(path);
        return account;
    }

    // The interval of 3600000 ms is an hour, so no scheduled update falls into a test. Registering
    // an address again returns the same handler and raises its registration count, which has to be
    // matched by one closed view per call.
    static std::shared_ptr<RemoteFileHandler> Register(const std::string& url) {
        return RemoteFileHandler::registerHandler(fromUtf8(url), 3600000, ProxyInfo{}, LoginInfo{}, 2000,
                                                  true);
    }
    // A Url entry opened as the main frame opens it: the view takes over the registration.
    CFileView& OpenRemote(const std::string& url, std::shared_ptr<RemoteFileHandler> handler,
                          const std::function<void(CIRecentFileSetting&)>& adjust = {}) {
        CIRecentFileSetting entry = NewEntry(url);
        entry.setType(CFileView::kTypeUrl);
        if (adjust) adjust(entry);
        // Read before the call below, since the handler is moved away there and argument order
        // would not guarantee that the path is read first.
        const std::u16string copy = handler->getRealFile();
        auto* created = new CFileView(copy, nullptr, entry, true, std::move(handler));
        // EXPECT instead of ASSERT, because ASSERT returns without a value and this function has
        // to return a reference.
        EXPECT_TRUE(created->Create(strip.GetHwnd(), {0, 0, 640, 400}));
        created->InitializeContent();
        fileViews.push_back(created);
        return *created;
    }
    // The view leaves the list first, so TearDown cannot close it twice. The log view's closing
    // steps are then called by hand while its window still exists, and Drain works off what the
    // destruction posted. Don't use the view afterwards.
    void Close(CFileView* fileView) {
        std::erase(fileViews, fileView);
        CLargeFileView& view = *fileView->GetLogView();
        view.OnLineFileEvents();
        view.OnFinalMessage();
        plat::DestroyWindow(fileView->GetHwnd());
        plat::test::Drain();
    }
    bool PumpUntilLines(CFileView& v, int64_t lines) {
        return PumpUntil([&] { return v.GetLogView()->GetLineCount() == lines; });
    }

    ServedFiles files;
    CaptionRecorder strip;
    std::vector<CFileView*> fileViews;
    AccountCredentials account;
    std::vector<std::u16string> accountsAsked;
};

// Two views of one address share its handler: closing one (with delete-on-close set) neither
// stops the other's transfers nor removes the copy; the last close ends the handler.
TEST_F(RemoteSourceTest, ViewsOfOneAddressShareItsHandlerUntilTheLastCloses) {
    HttpServer http(files);
    ASSERT_TRUE(http.running());
    files.put("/logs/app.log", Lines(0, 5));
    const std::string url = http.url("/logs/app.log");
    std::shared_ptr<RemoteFileHandler> handler = Register(url);
    const std::u16string copy = handler->getRealFile();
    CFileView& first = OpenRemote(url, handler);
    ASSERT_TRUE(PumpUntilLines(first, 5));
    // The second Register call makes the count 2; the view must end up with the very handler the
    // first one uses, not an equal one.
    CFileView& second = OpenRemote(url, Register(url));
    EXPECT_EQ(second.GetLogView()->GetRemoteFile(), handler);
    EXPECT_EQ(handler->getRegistrations(), 2);
    ASSERT_TRUE(PumpUntilLines(second, 5));

    first.GetLogView()->SetDeleteOnClose(true);
    Close(&first);
    EXPECT_EQ(handler->getRegistrations(), 1);
    EXPECT_TRUE(FileSystem::existsFile(copy)) << "a remote view never deletes the copy";

    // Updated on request only (the interval is an hour): the handler still fetches.
    files.put("/logs/app.log", Lines(0, 8));
    second.GetLogView()->UpdateNow(0);
    EXPECT_TRUE(PumpUntilLines(second, 8));

    Close(&second);
    EXPECT_EQ(handler->getRegistrations(), 0);
    // A transfer still under way could otherwise reach the server after the log is cleared and
    // look like a request made by the ended handler.
    ASSERT_TRUE(handler->waitForIdle(5000));
    files.clearLog();
    handler->immediateUpdate(false);
    // That nothing happens can't be pumped for, so a wrong request gets 100 ms to show up in the
    // log.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(files.requests().empty()) << "ended with the last view";
    // The copy goes with the last pointer to the handler.
    handler.reset();
    EXPECT_TRUE(PumpUntil([&] { return !FileSystem::existsFile(copy); }));
}

// The remote form of the file information: the server time only when there is one, the error
// only when there is one.
TEST_F(RemoteSourceTest, FileInformationTellsTransferServerTimeAndError) {
    HttpServer http(files);
    files.put("/logs/served.log", Lines(0, 40));
    struct Case {
        std::string url;
        bool created;
        bool error;
    };
    const Case cases[] = {
        {http.url("/logs/served.log"), true, false},
        // Nothing listens on port 1 of the loopback address.
        {"http://127.0.0.1:1/logs/refused.log", false, true},
    };
    for (const Case& c : cases) {
        std::shared_ptr<RemoteFileHandler> handler = Register(c.url);
        CFileView& v = OpenRemote(c.url, handler);
        // The refused address brings no lines, so its error is the signal to go on; the served one
        // is ready at its 40 lines.
        ASSERT_TRUE(PumpUntil([&] {
            return c.error ? handler->hasError() : v.GetLogView()->GetLineCount() == 40;
        })) << c.url;
        // The rate is calculated here and again inside the view, so the transfer figures must have
        // stopped changing before either side reads them.
        ASSERT_TRUE(handler->waitForIdle(5000));
        const RemoteFileInfo info = handler->getFileInfo();
        // Built in the order the view must use: address, rate, server time, error. A negative byte
        // count is raised to 0 before the cast, as -1 would turn into a huge unsigned number; 0
        // bytes give " (na)".
        std::u16string expected =
            fromUtf8(c.url) + u"\nAverage transfer rate: " +
            FormatThroughput(uint64_t(std::max<int64_t>(info.transferLoaded, 0)), info.transferSeconds);
        if (c.created)
            expected +=
                u"\nFile created : " + Calendar::getString(static_cast<long long>(kServedFileTime), false);
        if (c.error) expected += u"\nConnection error: " + handler->getLastError();
        EXPECT_EQ(v.GetLogView()->GetFileInfoText(), expected) << c.url;
        EXPECT_EQ(info.fileTime > 0, c.created) << c.url;
        Close(&v);
    }
}

// The entry's credentials go to the handler; without them the account the main frame finds for
// the address; the tab then shows the address's file name and the cached caption stays.
TEST_F(RemoteSourceTest, RemoteSettingsTakeTheEntrysOrTheAccountsCredentials) {
    HttpServer http(files);
    files.requireLogin("reader", "s3cret");
    files.put("/private/app.log", Lines(0, 3));
    const std::string url = http.url("/private/app.log");
    const std::string auth = " auth=" + basicAuth("reader:s3cret");
    struct Case {
        const char* what;
        bool inEntry;
        bool accountFound;
        bool loaded;
    };
    const Case cases[] = {
        {"entry", true, false, true},
        {"account", false, true, true},
        {"neither", false, false, false},
    };
    for (const Case& c : cases) {
        // An account carries its name and password scrambled, while the entry below takes them
        // plain through its setPlain methods; both must lead to the same login at the server.
        account = c.accountFound ? AccountCredentials{true, scrambled(u"reader"), scrambled(u"s3cret"), u""}
                                 : AccountCredentials{};
        accountsAsked.clear();
        CFileView& v = OpenRemote(url, Register(url), [&](CIRecentFileSetting& entry) {
            if (c.inEntry) {
                entry.setPlainUserName(u"reader");
                entry.setPlainPassword(u"s3cret");
            }
            // Keeps automatic updates out of the way, so that the requests logged later come from
            // the calls this test makes.
            entry.setAutoUpdate(false);
        });
        CLargeFileView& view = *v.GetLogView();
        // The first transfer had no login.
        ASSERT_TRUE(PumpUntil([&] { return view.GetRemoteFile()->hasError(); })) << c.what;
        // Fills the cached caption first, so there is something to compare with after the settings
        // change. The records are then cleared, which leaves only what UpdateRemoteSettings
        // causes.
        view.UpdateTabText(true);
        const std::u16string caption = view.GetTabCaption();
        strip.captions.clear();
        files.clearLog();
        view.UpdateRemoteSettings();
        // Credentials in the entry spare the lookup altogether; without them the account is asked
        // for once, by the full address.
        EXPECT_EQ(accountsAsked,
                  c.inEntry ? std::vector<std::u16string>{} : std::vector<std::u16string>{fromUtf8(url)})
            << c.what;
        EXPECT_EQ(strip.captions, std::vector<std::u16string>{u"app.log"}) << c.what;
        EXPECT_EQ(view.GetTabCaption(), caption) << c.what;
        view.UpdateNow(0);
        ASSERT_TRUE(view.GetRemoteFile()->waitForIdle(5000));
        // Without a login there are no lines to wait for, so that case relies on waitForIdle above
        // and is checked below for 0 lines.
        if (c.loaded) {
            EXPECT_TRUE(PumpUntilLines(v, 3)) << c.what;
        }
        const std::vector<std::string> requests = files.requests();
        const bool sentLogin = std::any_of(requests.begin(), requests.end(), [&](const std::string& r) {
            return r.find(auth) != std::string::npos;
        });
        EXPECT_EQ(sentLogin, c.loaded) << c.what;
        EXPECT_EQ(view.GetLineCount(), c.loaded ? 3 : 0) << c.what;
        Close(&v);
    }
}

// A unit holds up to and including 1024 and the next begins just above: 1024 bytes in 1 s stay
// "1024 B/s", 1025 become "1 kB/s". 3000 bytes in 2 s are 1500 B/s, shown as 1 kB without
// decimals, while MB has one decimal and GB two. NaN needs its own row because it compares false
// with everything, so a plain test for seconds <= 0 would let it through.
TEST(FormatThroughput, StrictBoundsBetweenTheUnits) {
    struct Case {
        uint64_t bytes;
        double seconds;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 1, u" (na)"},
        {100, 0, u" (na)"},
        {100, -1, u" (na)"},
        {100, std::nan(""), u" (na)"},
        {1024, 1, u" (1024 B/s)"},
        {1025, 1, u" (1 kB/s)"},
        {3000, 2, u" (1 kB/s)"},
        {1048576, 1, u" (1024 kB/s)"},
        {1048577, 1, u" (1.0 MB/s)"},
        {1073741824, 1, u" (1024.0 MB/s)"},
        {1073741825, 1, u" (1.00 GB/s)"},
        {500, 4, u" (125 B/s)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatThroughput(c.bytes, c.seconds), c.text) << c.bytes << " / " << c.seconds;
    }
}

}  // namespace
}  // namespace vuna::test
