/*
 * Runs the shared configuration's download, upload and merge against a fake server. Tests change
 * the live shared settings, then fire the frame's timers or menu commands by sending the messages
 * themselves. Downloads run on the thread pool and report back through the message queue, so
 * Settle has to come between the trigger and the checks. Results are read from the recorded
 * requests, status pane 1 and the periods of the timers: 8 reloads, 14 repeats the check and 4
 * updates the views.
 */
#include <memory>
#include <string>
#include <vector>

#include "FakeConfigServer.h"
#include "MainFrameSupport.h"
#include "app/sync/RemoteConfig.h"
#include "config/ConfigInterfaces.h"
#include "orvik/ThreadPool.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

// Shown in pane 1 after a download when the fake server gives its default answer.
constexpr char16_t kNoData[] = u"No data received - check connection / settings!";

class MainFrameSyncTest : public test::MainFrameFixture {
protected:
    // The base SetUp has to run first, because it makes the frame and the configuration that are
    // set up here.
    void SetUp() override {
        MainFrameFixture::SetUp();
        ASSERT_TRUE(server.Running());
        m_paths = {Orvik::fromUtf8(m_temp / "sync/shared"), Orvik::fromUtf8(m_temp / "sync/macros"),
                   Orvik::fromUtf8(m_temp / "user/user.bin")};
        m_frame->SetSharedConfigSync(m_paths, *client);
        // The creation reads the local copy of the same folder.
        m_frame->SetSharedConfigFiles(m_paths.sharedFolder + u"/local.cfg", m_paths.codeFolder + u"/code.cs");
    }

    // Wraps the live shared configuration anew at each call, so a value set through one wrapper is
    // seen through the next.
    CISharedConfig Shared() {
        const CIAppConfig config = config::GetAppConfigRoot();
        return CISharedConfig(config.get()->GetSharedConfig(), false);
    }
    // Sends the timer message directly, so the handler has run on return without the clock moving.
    // A download it queued may still be under way.
    void Tick(uint32_t timer) { plat::SendMessage(m_frame->GetHwnd(), plat::WM_TIMER, timer, 0); }
    void Command(uint32_t id) { plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0); }
    // Lets a queued download run and its message arrive.
    void Settle() {
        // The order matters: the worker's result arrives as a message, and draining before the
        // pool is done could miss it.
        Orvik::ThreadPool::getStandardThreadPool().waitForFinished();
        plat::test::Drain();
    }
    // Counts GET requests since the last ClearRequests, so an upload's PUT is left out.
    size_t Downloads() {
        size_t count = 0;
        for (const test::RecordedRequest& request : server.Requests()) count += request.method == "GET";
        return count;
    }

    // Must be declared before client, whose initializer calls it. Members are destroyed in reverse
    // order, so the server also outlives the client.
    test::FakeConfigServer server;
    std::unique_ptr<ConfigServerClient> client = server.Client();
    // Hides the base fixture's member of the same name, which holds the install paths and is still
    // used by the base SetUp.
    RemoteConfigPaths m_paths;
};

TEST_F(MainFrameSyncTest, ReloadTimerDownloadsOnlyWhenTheSettingsAllowIt) {
    Start();
    ASSERT_EQ(Downloads(), 0u);  // no key at start: nothing was asked
    struct Case {
        const char* name;
        const char16_t* key;
        bool remoteUpload;
        bool editDialogOpen;
        size_t downloads;
    } cases[] = {
        {"no key", u"", false, false, 0},
        {"uploads are remote", u"K", true, false, 0},
        {"edit dialog open", u"K", false, true, 0},
        {"allowed", u"K", false, false, 1},
    };
    // The second and third rows each differ from the last in one setting only, so each shows that
    // its setting alone holds the download back.
    for (const Case& c : cases) {
        server.ClearRequests();
        // Every row writes all the settings it depends on, so none is carried over from the row
        // before.
        Shared().setEncryptionID(c.key);
        Shared().setRemoteUpload(c.remoteUpload);
        *m_frame->EditDialogBusyFlag() = c.editDialogOpen;
        Tick(8);
        Settle();
        EXPECT_EQ(Downloads(), c.downloads) << c.name;
        *m_frame->EditDialogBusyFlag() = false;
    }
}

TEST_F(MainFrameSyncTest, StartUpQueuesTheFirstDownloadAndSetsTheReloadTimer) {
    // The settings are made before Start, because creating the window already reads them.
    Shared().setEncryptionID(u"K");
    Shared().setRemoteUpload(true);  // the start-up loads all the same
    Shared().setReloadTimeout(7);
    Start();
    Settle();
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(m_frame->GetStatusPaneText(1), kNoData);
    EXPECT_EQ(m_frame->FrameTimerPeriod(8), 7 * 60000);
}

// A stored timeout of any size gives a period a timer takes, at start-up and after an update.
TEST_F(MainFrameSyncTest, LongReloadTimeoutsAreHeldToTheLargestPeriod) {
    struct Case {
        int minutes;
        int32_t period;
    };
    // 35791 minutes are 2147460000 ms, just under the INT32_MAX of 2147483647. One minute more
    // gives 2147520000, which no longer fits and is held at the maximum. With 0 no timer is set,
    // which reads as -1.
    const Case cases[] = {{35791, 35791 * 60000}, {35792, INT32_MAX}, {2000000000, INT32_MAX}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        Shared().setReloadTimeout(c.minutes);
        // The timeout is read at start-up, so each row needs a frame that has not been created
        // yet.
        m_frame = std::make_unique<CMainFrame>();
        Start();
        EXPECT_EQ(m_frame->FrameTimerPeriod(8), c.period);
        // The zero row now stores 7 minutes, which shows that the update message also sets a timer
        // that was not running. The other rows store their value again and must meet the same
        // limit.
        Shared().setReloadTimeout(c.minutes == 0 ? 7 : c.minutes);
        plat::SendMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"CMainFrame::UserConfigUpdate"), 0,
                          0);
        EXPECT_EQ(m_frame->FrameTimerPeriod(8), c.minutes == 0 ? 7 * 60000 : c.period);
        // The window is closed and its messages are handled before the next row replaces the frame
        // object.
        plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
    }
}

TEST_F(MainFrameSyncTest, PostedResultIsAppliedAndTheCheckRepeatsOnceAfterTenMinutes) {
    Start();
    Shared().setEncryptionID(u"K");
    Tick(8);
    // A pending download takes no second one.
    Tick(8);
    // Nothing has drained the queue since the tick, so the update still counts as pending even if
    // the worker has already finished.
    EXPECT_TRUE(m_frame->SharedConfigSync().IsUpdatePending());
    Settle();
    EXPECT_FALSE(m_frame->SharedConfigSync().IsUpdatePending());
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(m_frame->GetStatusPaneText(1), kNoData);
    EXPECT_EQ(m_frame->FrameTimerPeriod(14), 600000);

    // The timer stops itself when it fires, which shows as -1 until the new result has been
    // applied.
    Tick(14);
    EXPECT_EQ(m_frame->FrameTimerPeriod(14), -1);
    Settle();
    EXPECT_EQ(Downloads(), 2u);
    // The update that tick brought starts the one check again.
    EXPECT_EQ(m_frame->FrameTimerPeriod(14), 600000);
}

TEST_F(MainFrameSyncTest, LoadCommandNeedsAKeyAndSendCommandUploads) {
    Start();
    Command(33246);
    Settle();
    EXPECT_EQ(Downloads(), 0u);

    Shared().setEncryptionID(u"K");
    Shared().setRemoteId(u"upload-1");
    Shared().setAccountId(u"account-1");
    // Uploads remote: the menu command still loads.
    Shared().setRemoteUpload(true);
    Command(33246);
    Settle();
    EXPECT_EQ(Downloads(), 1u);

    CIGallery gallery = config::GetAppConfigRoot().getGallery();
    StoredAliases* alias = gallery.get()->AddNewStoredAlias();
    alias->SetName(u"Shared hosts");
    alias->SetUID(u"uid-1");
    alias->SetExternManaged(true);
    alias->Release();
    // Forgets the download above, so that the two requests checked next belong to the upload.
    server.ClearRequests();
    Command(33247);
    // Read without Settle: the send command has finished its requests by the time it returns.
    const std::vector<test::RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "PUT");
    // Only the end is compared, as the part before "|" is not what this test is about.
    EXPECT_TRUE(m_frame->GetStatusPaneText(1).ends_with(u"|Send config succeeded!"))
        << Orvik::toUtf8(m_frame->GetStatusPaneText(1));
    EXPECT_EQ(std::u16string(Shared().getChangeId()), u"id1");
}

TEST_F(MainFrameSyncTest, ServerCopyIsMergedWhileTheWindowIsCreated) {
    {
        // A server copy with one shared highlight filter.
        ConfigBasePtr holder;
        // This local configuration hides the fixture's fake server of the same name. Its file must
        // exist before Start, since the merge happens while the window is created.
        const CIAppConfig server = RemoteConfig::LoadOrCreate(m_paths.sharedFolder + u"/server.cfg", holder);
        StoredHighlightFilter* item = server.getGallery().get()->AddNewHighlightFilter();
        item->SetName(u"From the master");
        item->SetUID(u"uid-master");
        item->Release();
        // Writes the filter to disk; until then it exists only in memory, where the frame would
        // not find it.
        ASSERT_TRUE(holder->save());
    }
    Start();
    const CIGallery gallery = config::GetAppConfigRoot().getGallery();
    bool found = false;
    // The identifier and the extern managed mark must be found on the same filter, and each item
    // fetched is released again.
    for (uint64_t i = 0; i < gallery.get()->GetHighlightFilterCount(); ++i) {
        StoredHighlightFilter* item = gallery.get()->GetHighlightFilterAt(i);
        found = found || (std::u16string(item->GetUID()) == u"uid-master" && item->GetExternManaged());
        item->Release();
    }
    EXPECT_TRUE(found);
}

TEST_F(MainFrameSyncTest, MergeMarksTheSharedGalleryAsChangedAndTakesTheSharedInterval) {
    Shared().setReloadTimeout(7);
    Start();
    // The bit has to be clear beforehand, or finding it set after the merge would prove nothing.
    EXPECT_EQ(m_frame->ChangedSettings() & 0x80u, 0u);
    EXPECT_EQ(m_frame->FrameTimerPeriod(8), 7 * 60000);
    // The FileId in this answer is what must turn up as the change id once the merge is done.
    server.SetResponder([](const httplib::Request&) {
        return test::CannedReply{200, R"({"FileId":"new"})"};
    });
    Shared().setEncryptionID(u"K");
    Tick(8);
    Settle();
    EXPECT_EQ(m_frame->ChangedSettings() & 0x80u, 0x80u);
    EXPECT_EQ(std::u16string(Shared().getChangeId()), u"new");
    // A receiving machine runs on the master's interval (the server copy's default here).
    EXPECT_EQ(Shared().getReloadTimeout(), 120);
    // The running timer changes from 420000 ms to 7200000 ms along with the stored value.
    EXPECT_EQ(m_frame->FrameTimerPeriod(8), 120 * 60000);
    // The merge asked for the deferred update of the views, which applies the marked word.
    ASSERT_GE(m_frame->FrameTimerPeriod(4), 0);
    // Firing the timer applies the marked changes, clears the whole word and stops the timer.
    Tick(4);
    EXPECT_EQ(m_frame->ChangedSettings(), 0u);
    EXPECT_LT(m_frame->FrameTimerPeriod(4), 0);
}

}  // namespace
}  // namespace vuna
