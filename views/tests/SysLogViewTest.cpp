#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "ViewFixture.h"
#include "orvik/FileSystem.h"
#include "platform/windows/Dialog.h"
#include "views/CDetailsDialog.h"
#include "views/CFileView.h"
#include "views/CFindMatchView.h"
#include "views/CSimpleSplitView.h"
#include "views/FakeEventSource.h"
#include "views/SysLogReader.h"

namespace vuna::test {
namespace {

struct FakeRecord {
    uint16_t type;
    uint32_t id;
    int64_t time;
    std::string source;
    std::string message;  // as the file holds it, "\n" escaped
};

class SysLogViewTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        const char* zone = std::getenv("TZ");
        m_hadZone = zone != nullptr;
        if (zone) m_oldZone = zone;
        setenv("TZ", "UTC-2", 1);
        tzset();
        m_oldTemp = FileSystem::getTempFolder();
        std::filesystem::create_directories(Dir() / "tmp");
        FileSystem::setTempFolder(Orvik::fromUtf8((Dir() / "tmp").string()));
        SysLogReader::SetSourceFactory(&FakeEventSource::ForSelection);
    }
    void TearDown() override {
        if (m_fileView) {
            plat::DestroyWindow(m_fileView->GetHwnd());
            plat::test::Drain();
        }
        SysLogReader::SetSourceFactory({});
        FileSystem::setTempFolder(m_oldTemp);
        if (m_hadZone) {
            setenv("TZ", m_oldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        ViewFixture::TearDown();
    }

    std::string WriteRecords(const std::vector<FakeRecord>& records) {
        const std::string path = (Dir() / "records.tsv").string();
        std::ofstream out(path, std::ios::binary);
        for (const FakeRecord& r : records) {
            out << r.type << '\t' << r.id << '\t' << r.time << '\t' << r.source << '\t' << r.message << '\n';
        }
        return path;
    }

    // The per-file window of the selection, created and loaded as the main frame does it.
    CFileView& OpenSysLog(const std::string& selection) {
        CIRecentFileSetting entry = NewEntry(selection);
        entry.setType(CFileView::kTypeSysLog);
        m_fileView = new CFileView(u"", nullptr, entry, false, nullptr);
        EXPECT_TRUE(m_fileView->Create(tabs.GetHwnd(), {0, 0, kViewSize.cx, kViewSize.cy}));
        m_fileView->InitializeContent();
        CLargeFileView* log = m_fileView->GetLogView();
        PumpUntil([log] { return log->AreLinePositionsValid(); });
        return *m_fileView;
    }

    static std::u16string DetailsText(CLargeFileView& log) {
        return plat::GetWindowText(log.GetDetailsEdit());
    }

    static TreeListCellInfo TypeCell(CLargeFileView& log, int64_t line) {
        TreeListCellInfo cell;
        EXPECT_TRUE(log.GetCellInfo(line, 2, CLargeFileView::eColumn_EventType, cell));
        return cell;
    }

    CFileView* m_fileView = nullptr;

private:
    bool m_hadZone = false;
    std::string m_oldZone;
    std::u16string m_oldTemp;
};

// 300 records: the types in turn, every seventh without a message, one in several scripts and
// one of two lines.
std::vector<FakeRecord> ThreeHundred() {
    static constexpr uint16_t kTypes[] = {1, 2, 4, 8, 16, 0};
    std::vector<FakeRecord> records;
    for (uint32_t i = 0; i < 300; ++i) {
        FakeRecord r{kTypes[i % 6], 70000 + i, 1709288430 + int64_t(i), "src" + std::to_string(i % 3),
                     "message " + std::to_string(i)};
        if (i % 7 == 3) r.message.clear();
        if (i == 8)
            r.message = "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac \xf0\x9f\x98\x80 \xe4\xb8\xad\xe6\x96\x87";
        if (i == 9) r.message = "first\\nsecond";
        records.push_back(r);
    }
    return records;
}

TEST_F(SysLogViewTest, LinesTypeColumnAndDetailsFollowTheRecords) {
    const std::string path = WriteRecords(ThreeHundred());
    CFileView& fileView = OpenSysLog("fake:" + path);
    CLargeFileView& log = *fileView.GetLogView();
    ASSERT_EQ(log.GetLineCount(), 300);
    ASSERT_TRUE(log.GetLogReader());
    EXPECT_EQ(log.GetFilePath(), log.GetLogReader()->GetLineFilePath());

    // The type column stands after the line numbers.
    std::vector<std::u16string> titles;
    for (const TreeListColumn& c : log.GetLayout().columns) titles.push_back(c.title);
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(titles[1], u"Line");
    EXPECT_EQ(titles[2], u"Type");

    // The line of record 1: local time two hours east of UTC, the type text, the low 16 bits.
    EXPECT_EQ(log.GetCellTexts(1).back(), u"2024-03-01 12:20:31 Warning       (4465) \"src1\"");
    EXPECT_EQ(log.GetCellTexts(5).back(), u"2024-03-01 12:20:35  (4469) \"src2\"");

    const plat::ColorRef base = log.GetColorRecord().standardBg;
    struct TypeCase {
        int64_t line;
        const char16_t* text;
        plat::ColorRef back;
    } const types[] = {{0, u"ERR", 0xC8C8FF}, {1, u"WRN", 0xFFDCC8}, {2, u"INF", base},
                       {3, u"AUS", base},     {4, u"AUF", base},     {5, u"    ", base}};
    for (const TypeCase& t : types) {
        SCOPED_TRACE(t.line);
        const TreeListCellInfo cell = TypeCell(log, t.line);
        EXPECT_EQ(std::u16string(cell.text), t.text);
        EXPECT_EQ(cell.backColor, t.back);
        EXPECT_EQ(cell.imageCount, 1) << "every type has its level image";
    }

    struct DetailsCase {
        int64_t line;
        std::u16string text;
    } const details[] = {
        {0, u"message 0\n"},
        {3, u""},  // no message
        {8, u"Gr\u00fc\u00dfe \u20ac \U0001F600 \u4e2d\u6587\n"},
        {9, u"first\nsecond\n"},
        {299, u"message 299\n"},
        {2, u"message 2\n"},
    };
    for (const DetailsCase& d : details) {
        SCOPED_TRACE(d.line);
        log.SetCurrentLine(d.line, true, false, false);
        EXPECT_EQ(DetailsText(log), d.text);
    }
}

TEST_F(SysLogViewTest, FilteredLinesShowTheirOwnRecords) {
    const std::string path = WriteRecords(ThreeHundred());
    CLargeFileView& log = *OpenSysLog("fake:" + path).GetLogView();
    log.FilterContent(u"\"src2\"", false, true);
    ASSERT_EQ(log.GetContentState(), CLargeFileView::kContentFiltered);
    ASSERT_EQ(log.GetLineCount(), 100);
    // Filtered line 1 is record 5: type 0, message "message 5".
    log.SetCurrentLine(1, true, false, false);
    EXPECT_EQ(DetailsText(log), u"message 5\n");
    EXPECT_EQ(std::u16string(TypeCell(log, 1).text), u"    ");
    EXPECT_EQ(std::u16string(TypeCell(log, 0).text), u"INF") << "record 2";
}

TEST_F(SysLogViewTest, TheDetailsPaneFillsItsPaneAndKeepsEnterAndEscape) {
    const std::string path = WriteRecords(ThreeHundred());
    CFileView& fileView = OpenSysLog("fake:" + path);
    CDetailsDialog* dialog = fileView.GetDetailsDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(fileView.GetDetailsSplit(), nullptr);
    const plat::Hwnd dialogWindow = dialog->GetHwnd();
    EXPECT_EQ(plat::GetWindowText(dialogWindow), u"Details dialog");
    EXPECT_EQ(fileView.GetLogView()->GetDetailsEdit(), dialog->DetailsText());
    EXPECT_EQ(plat::GetParent(dialogWindow), fileView.GetDetailsSplit()->GetHwnd());
    EXPECT_TRUE(plat::IsWindowVisible(dialogWindow));
    EXPECT_FALSE(plat::IsWindowVisible(fileView.GetFindMatchView()->GetHwnd()));
    EXPECT_EQ(fileView.GetSinglePaneMode(), -1) << "log above, details below";

    for (const plat::Size size : {plat::Size{600, 500}, plat::Size{420, 300}}) {
        plat::SetWindowPos(fileView.GetHwnd(), {}, 0, 0, size.cx, size.cy,
                           plat::SWP_NOZORDER | plat::SWP_NOMOVE);
        plat::test::Drain();
        const plat::Rect client = plat::GetClientRect(dialogWindow);
        const plat::Rect text = plat::GetWindowRect(dialog->DetailsText());
        EXPECT_GT(client.Height(), 0);
        EXPECT_EQ(text.Width(), client.Width());
        EXPECT_EQ(text.Height(), client.Height());
    }
    for (const int32_t id : {plat::IDOK, plat::IDCANCEL}) {
        plat::SendMessage(dialogWindow, plat::WM_COMMAND, plat::WParam(id), 0);
        plat::test::Drain();
        EXPECT_TRUE(plat::IsWindow(dialogWindow));
        EXPECT_TRUE(plat::IsWindowVisible(dialogWindow));
        EXPECT_TRUE(plat::IsWindow(fileView.GetHwnd()));
    }
}

TEST_F(SysLogViewTest, ALogThatCannotBeReadShowsAnEmptyViewAndWritesNoFiles) {
    CFileView& fileView = OpenSysLog("fake:" + (Dir() / "missing.tsv").string());
    CLargeFileView& log = *fileView.GetLogView();
    EXPECT_EQ(log.GetLineCount(), 0);
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_EQ(log.GetStatusText(), u"") << "no message of its own";
    EXPECT_TRUE(std::filesystem::is_empty(Dir() / "tmp"));
    log.SetCurrentLine(0, true, false, false);
    EXPECT_EQ(DetailsText(log), u"");
}

}  // namespace
}  // namespace vuna::test
