#include "ViewFixture.h"
#include "views/CFileView.h"

namespace vuna::test {
namespace {

// The tab strip as far as captions go: each caption with the window that sent it.
class CaptionStrip : public plat::Window {
public:
    std::vector<std::pair<std::u16string, plat::Hwnd>> sent;
    std::vector<std::u16string> From(plat::Hwnd window) const {
        std::vector<std::u16string> out;
        for (const auto& [caption, from] : sent) {
            if (from == window) out.push_back(caption);
        }
        return out;
    }
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != TabSetTextMessageId()) {
            return false;
        }
        sent.emplace_back(plat::UnpackPointer<const char16_t>(wParam),
                          plat::Hwnd::FromParam(uintptr_t(lParam)));
        result = 0;
        return true;
    }
};

class SnippetCaptionTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        ASSERT_TRUE(
            strip.Create(frame.GetHwnd(), {0, 0, 700, 500}, u"strip", plat::WS_CHILD | plat::WS_VISIBLE));
        Config().getAppearance().setExtendedFileDisplay(u"${D0}${Name}");
        Config().getAppearance().setShowAlwaysExtendedFileDisplay(true);
    }
    void TearDown() override {
        while (!fileViews.empty()) Close(fileViews.back());
        ViewFixture::TearDown();
    }
    CLargeFileView& Open(const std::string& path, int32_t type) {
        CIRecentFileSetting entry = NewEntry(path);
        entry.setType(type);
        auto* created = new CFileView(Orvik::fromUtf8(path), nullptr, entry, false, nullptr);
        EXPECT_TRUE(created->Create(strip.GetHwnd(), {0, 0, 640, 400}));
        created->InitializeContent();
        fileViews.push_back(created);
        return *created->GetLogView();
    }
    void Close(CLargeFileView& view) {
        for (CFileView* f : fileViews) {
            if (f->GetLogView() == &view) return Close(f);
        }
    }
    void Close(CFileView* fileView) {
        std::erase(fileViews, fileView);
        plat::DestroyWindow(fileView->GetHwnd());
        plat::test::Drain();
    }
    std::vector<std::u16string> CaptionsOf(CLargeFileView& view) const { return strip.From(view.GetHwnd()); }

    CaptionStrip strip;
    std::vector<CFileView*> fileViews;
};

// A snippet view is captioned with its source view's title (no mark, no view count); one without
// a source, like the main frame's global snippet view, keeps the caption it was given.
TEST_F(SnippetCaptionTest, ASnippetViewTakesItsSourcesTitle) {
    const std::string first = WriteLines("logs/app1/server.log", 3, NumberedLine);
    const std::string second = WriteLines("logs/app2/client.log", 3, NumberedLine);
    CLargeFileView& source = Open(first, CFileView::kTypeFile);
    CLargeFileView& other = Open(second, CFileView::kTypeFile);
    CLargeFileView& snippet = Open(first, CFileView::kTypeSnippets);
    CIRecentFileSetting entry = snippet.GetRecentFile();
    entry.setCurrentViewCount(1);

    strip.sent.clear();
    snippet.UpdateTabText(true);
    EXPECT_TRUE(CaptionsOf(snippet).empty()) << "no source: nothing sent";

    source.SetSnippetView(&snippet);
    EXPECT_EQ(snippet.GetSnippetSource(), &source);
    snippet.UpdateTabText(true);
    snippet.UpdateTabText(false);
    EXPECT_EQ(CaptionsOf(snippet), std::vector<std::u16string>{u"app1/server.log"});

    // Another source takes the snippet view over; the first one lets go of it.
    other.SetSnippetView(&snippet);
    EXPECT_EQ(source.GetSnippetView(), nullptr);
    snippet.UpdateTabText(false);
    EXPECT_EQ(CaptionsOf(snippet).back(), u"app2/client.log");

    // A source that closes leaves no pointer behind, and the snippet view keeps its caption.
    Close(other);
    EXPECT_EQ(snippet.GetSnippetSource(), nullptr);
    strip.sent.clear();
    snippet.UpdateTabText(true);
    EXPECT_TRUE(CaptionsOf(snippet).empty());

    // Nor does a snippet view that closes first.
    source.SetSnippetView(&snippet);
    Close(snippet);
    EXPECT_EQ(source.GetSnippetView(), nullptr);
}

TEST(ChangedContentMark, OnlyContentWithLinesRemovedOrOnlyTheSelectionKept) {
    struct Case {
        bool derived;
        int32_t state;
        const char16_t* mark;
    };
    // 1 filtered, 3 selection removed, 4 selection kept, 5 files appended.
    const Case cases[] = {
        {false, 0, u""}, {true, 1, u""}, {true, 3, u"*"}, {true, 4, u"*"}, {true, 5, u""}, {false, 3, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::u16string(CLargeFileView::ChangedContentMark(c.derived, c.state)), c.mark)
            << c.derived << " " << c.state;
    }
}

}  // namespace
}  // namespace vuna::test
