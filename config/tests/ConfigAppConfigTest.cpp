/*
 * Checks the AppConfig root from both ends of its file: which bytes a value writes and what a
 * given text reads as, along with clamping, comparison, fingerprint, collections and the wrapper
 * class. The fixture's reload sends an object through out.cfg, and readRoot loads hand-written
 * elements through in.cfg; tests then look at the new object or at the bytes that save returns.
 * kDefaultTexts is the body of an untouched root and the base for the write tests. The helpers
 * changeRow and sign serve a test that works on the class tables directly, so it also covers
 * RecentSettings.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/ConfigWrappers.h"
#include "config/Md5Context.h"

namespace {

class AppConfigTest : public TempDirTest {
protected:
    // Saves to out.cfg and loads a second object from it; a root of another class would come back
    // as null.
    Ref<AppConfig> reload(AppConfig* root) {
        save(root);
        return Ref<AppConfig>(dynamic_cast<AppConfig*>(load("out.cfg")));
    }
    // body holds whole lines, a tab before the element and CR LF after it, as the file itself has
    // them. Type 6 is the AppConfig type id.
    Ref<AppConfig> readRoot(const std::string& body) {
        write(file("in.cfg"), "<Root Type=\"6\">\r\n" + body + "</Root>");
        return Ref<AppConfig>(dynamic_cast<AppConfig*>(load("in.cfg")));
    }
};

// Must list the elements in the order the root writes them: WriteRules finds its insertion points
// in this text, and the default test compares it byte by byte. The line breaks inside
// SnippetFormat are part of the value.
const std::string kDefaultTexts =
    "\t<EditorPath>Notepad.exe</EditorPath>\r\n"
    "\t<TimeFormat>hh:mm:ss.lll</TimeFormat>\r\n"
    "\t<TempPath>%tmp%</TempPath>\r\n"
    "\t<ClearTempPath>0</ClearTempPath>\r\n"
    "\t<ThreadSplitPattern>^\\[(\\d+)\\]</ThreadSplitPattern>\r\n"
    "\t<DefaultCodePage>ISO-8859-1</DefaultCodePage>\r\n"
    "\t<SnippetFormat>" +
    std::string(79, '/') +
    "\r\nSource file: ${FileName}\r\nLines ${StartLine} - ${EndLine}\r\nDate: ${DD}.${MM}.${YYYY}\r\n"
    "Time: ${hh}:${mm}:${ss}.${lll}\r\n${Content}\r\n\r\n</SnippetFormat>\r\n";

TEST_F(AppConfigTest, DefaultRootWritesItsNonEmptyTextsAndClearTempPathOnly) {
    auto root = Ref<AppConfig>::create();
    EXPECT_EQ(save(root.get()), "<Root Type=\"6\">\r\n" + kDefaultTexts + "</Root>");
    EXPECT_FALSE(root.impl().IsEmpty());
    // Saving a default root leaves it unmodified, although its default texts were written.
    EXPECT_FALSE(root->IsModified());

    // Every single child exists from the start, every collection is empty.
    const std::vector<ConfigObject*> children = {root->GetShowAgainOptions(), root->GetRecentSettings(),
                                                 root->GetAppearance(),       root->GetGallery(),
                                                 root->GetProxySettings(),    root->GetLinePreview(),
                                                 root->GetFileGroups(),       root->GetSharedConfig()};
    const std::vector<std::uint32_t> types = {22, 28, 17, 38, 44, 52, 55, 73};
    for (std::size_t i = 0; i < children.size(); ++i) {
        ASSERT_NE(children[i], nullptr) << i;
        EXPECT_EQ(children[i]->GetType(), types[i]);
        // The getter handed out a reference, and the raw pointer has no Ref to release it.
        children[i]->Release();
    }
    EXPECT_EQ(root->GetWindowsPositionCount() + root->GetCommandCount() + root->GetAccountSettingCount() +
                  root->GetQueryCount() + root->GetBuiltInQueryCount() + root->GetGraphConfigCount() +
                  root->GetFavoriteSetCollectionCount() + root->GetFindFilesPatternCount(),
              0u);
    EXPECT_EQ(root->GetGraphConfigAt(0), nullptr);
}

TEST_F(AppConfigTest, DefaultTextsAreExact) {
    auto root = Ref<AppConfig>::create();
    const std::u16string snippet = root->GetSnippetFormat();
    // 79 slashes and 134 more code units, with each CR LF counted as two.
    EXPECT_EQ(snippet.size(), 213u);
    EXPECT_EQ(snippet,
              std::u16string(79, u'/') +
                  u"\r\nSource file: ${FileName}\r\nLines ${StartLine} - ${EndLine}\r\n"
                  u"Date: ${DD}.${MM}.${YYYY}\r\nTime: ${hh}:${mm}:${ss}.${lll}\r\n${Content}\r\n\r\n");
    EXPECT_EQ(snippet, root->GetSnippetFormatDefault());
    const std::u16string pattern = root->GetThreadSplitPattern();
    EXPECT_EQ(pattern.size(), 10u);
    EXPECT_EQ(pattern, u"^\\[(\\d+)\\]");
    // The CR LF line ends survive the file.
    auto back = reload(root.get());
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(std::u16string(back->GetSnippetFormat()), snippet);
    EXPECT_EQ(std::u16string(back->GetThreadSplitPattern()), pattern);
}

// A file name may hold a line feed: it comes back as itself, next to the CR LF lines of the
// snippet format, as an element's text and as an attribute value.
TEST_F(AppConfigTest, ALineFeedInsideAValueComesBackAsItself) {
    auto root = Ref<AppConfig>::create();
    const std::u16string path = u"/logs/two\nlines.log";
    // A line feed at the start, behind a CR, doubled and at the end: the places where a reader
    // that normalises or trims would change the text.
    const std::u16string mixed = u"\na\r\nb\n\nc\n";
    {
        Ref<RecentSettings> recent(root->GetRecentSettings());
        Ref<RecentFileSetting> entry(recent->AddNewRecentFileSetting());
        entry->SetFilePath(path.c_str());
        entry->SetCurrentPath(mixed.c_str());
    }
    root->AddDateTimePattern(mixed.c_str(), true);
    const std::u16string snippet = root->GetSnippetFormat();
    auto back = reload(root.get());
    ASSERT_NE(back.get(), nullptr);
    Ref<RecentSettings> recent(back->GetRecentSettings());
    ASSERT_EQ(recent->GetRecentFileSettingCount(), 1u);
    Ref<RecentFileSetting> entry(recent->GetRecentFileSettingAt(0));
    EXPECT_EQ(std::u16string(entry->GetFilePath()), path);
    EXPECT_EQ(std::u16string(entry->GetCurrentPath()), mixed);
    ASSERT_EQ(back->GetDateTimePatternCount(), 1u);
    EXPECT_EQ(std::u16string(back->GetDateTimePatternAt(0)), mixed);
    EXPECT_EQ(std::u16string(back->GetSnippetFormat()), snippet);
}

// What a change writes, and what the reloaded root then holds.
TEST_F(AppConfigTest, WriteRules) {
    // One changed root per case: change is applied to a default root, written names the bytes
    // expected for it, and readBack looks at the object loaded from those bytes.
    struct Case {
        const char* what;
        std::function<void(AppConfig&)> change;
        // The value -EditorPath is a marker for an element that must be missing altogether.
        std::string written;  // the root's value elements besides the default texts; "" for none
        std::function<bool(AppConfig&)> readBack;
    };
    // ExportConfig and LastWasDark are left out at their default of -1, while 0 is written.
    // ExportConfig is stored unsigned, so -2 appears as 4294967296 - 2 = 4294967294; Threads is
    // stored signed. An emptied text is left out too, so loading gives the default Notepad.exe
    // again rather than an empty text.
    const Case cases[] = {
        {"emptied text", [](AppConfig& r) { r.SetEditorPath(u""); }, "-EditorPath",
         [](AppConfig& r) { return std::u16string(r.GetEditorPath()) == u"Notepad.exe"; }},
        {"ExportConfig default", [](AppConfig& r) { r.SetExportConfig(-1); }, "",
         [](AppConfig& r) { return r.GetExportConfig() == -1; }},
        {"ExportConfig 0", [](AppConfig& r) { r.SetExportConfig(0); }, "\t<ExportConfig>0</ExportConfig>\r\n",
         [](AppConfig& r) { return r.GetExportConfig() == 0; }},
        {"ExportConfig -2", [](AppConfig& r) { r.SetExportConfig(-2); },
         "\t<ExportConfig>4294967294</ExportConfig>\r\n",
         [](AppConfig& r) { return r.GetExportConfig() == -2; }},
        {"LastWasDark never", [](AppConfig& r) { r.SetLastWasDark(-1); }, "",
         [](AppConfig& r) { return r.GetLastWasDark() == -1; }},
        {"LastWasDark 0", [](AppConfig& r) { r.SetLastWasDark(0); }, "\t<LastWasDark>0</LastWasDark>\r\n",
         [](AppConfig& r) { return r.GetLastWasDark() == 0; }},
        {"LastWasDark 1", [](AppConfig& r) { r.SetLastWasDark(1); }, "\t<LastWasDark>1</LastWasDark>\r\n",
         [](AppConfig& r) { return r.GetLastWasDark() == 1; }},
        {"Threads signed", [](AppConfig& r) { r.SetThreads(-3); }, "\t<Threads>-3</Threads>\r\n",
         [](AppConfig& r) { return r.GetThreads() == -3; }},
        {"in-memory flags",
         [](AppConfig& r) {
             // Both flags differ from their defaults after this and still write nothing.
             r.SetShowTabs(false);
             r.SetDumpOutputToStdout(true);
         },
         "", [](AppConfig& r) { return r.GetShowTabs() && !r.GetDumpOutputToStdout(); }},
        {"toolbar",
         [](AppConfig& r) {
             r.AddToolbarCommands(3, true);
             r.AddToolbarCommands(10, true);
             r.AddToolbarCommands(57600, true);
         },
         "\t<ToolbarCommands>3,10,57600</ToolbarCommands>\r\n",
         [](AppConfig& r) {
             return r.GetToolbarCommands() == std::vector<int>{3, 10, 57600};
         }},
        {"toolbar negative",
         [](AppConfig& r) {
             r.AddToolbarCommands(3, true);
             // Written as unsigned like the other list items: 4294967295 stands for -1 and has to
             // come back as -1.
             r.AddToolbarCommands(-1, true);
             r.AddToolbarCommands(40, true);
         },
         "\t<ToolbarCommands>3,4294967295,40</ToolbarCommands>\r\n",
         [](AppConfig& r) {
             return r.GetToolbarCommands() == std::vector<int>{3, -1, 40};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Ref<AppConfig>::create();
        c.change(*root.get());
        const std::string bytes = save(root.get());
        if (c.written == "-EditorPath") {
            EXPECT_EQ(bytes.find("EditorPath"), std::string::npos);
        } else {
            // The changed element stands in table order among the default texts.
            std::string body = kDefaultTexts;
            if (!c.written.empty()) {
                // Cuts the element name out of the expected text: with a tab and < in front,
                // Threads begins at 2 and its > is at 9, so 7 characters are taken.
                const std::string name = c.written.substr(2, c.written.find('>') - 2);
                // Where the new line belongs in the default texts: ToolbarCommands behind
                // EditorPath, Threads before ThreadSplitPattern, the others behind SnippetFormat.
                // A case for an element with another place needs a branch here.
                const char* before = name == "ToolbarCommands" ? "\t<TimeFormat>"
                                     : name == "Threads"       ? "\t<ThreadSplitPattern>"
                                                               : nullptr;
                body.insert(before ? body.find(before) : body.size(), c.written);
            }
            EXPECT_EQ(bytes, "<Root Type=\"6\">\r\n" + body + "</Root>");
        }
        Ref<AppConfig> back(dynamic_cast<AppConfig*>(load("out.cfg")));
        ASSERT_NE(back.get(), nullptr);
        EXPECT_TRUE(c.readBack(*back.get()));
        EXPECT_FALSE(back->IsModified());
    }
}

TEST_F(AppConfigTest, InMemoryFlagsCountEverywhereButTheFile) {
    auto root = Ref<AppConfig>::create();
    EXPECT_FALSE(root->ToggleShowTabs());
    EXPECT_TRUE(root->IsModified());
    root->SetDumpOutputToStdout(true);
    auto back = reload(root.get());
    EXPECT_TRUE(back->GetShowTabs());
    EXPECT_FALSE(back->GetDumpOutputToStdout());
    // The reloaded root has the default flags back, so fingerprint and comparison show the
    // difference that the file lost.
    EXPECT_NE(u8(back->Fingerprint(nullptr)), u8(root->Fingerprint(nullptr)));
    EXPECT_NE(back->Compare(root.get()), 0);
    // Elements of their names in a file are not read.
    auto read1 = readRoot("\t<ShowTabs>0</ShowTabs>\r\n\t<DumpOutputToStdout>1</DumpOutputToStdout>\r\n");
    EXPECT_TRUE(read1->GetShowTabs());
    EXPECT_FALSE(read1->GetDumpOutputToStdout());
    // Clone takes over the two flags although the file doesn't, and Reset brings back their
    // defaults. The AddRef balances the release by Ref.
    Ref<AppConfig> copy(root->Clone());
    copy->AddRef();
    EXPECT_FALSE(copy->GetShowTabs());
    EXPECT_TRUE(copy->GetDumpOutputToStdout());
    copy->Reset();
    EXPECT_TRUE(copy->GetShowTabs());
    EXPECT_FALSE(copy->GetDumpOutputToStdout());
}

TEST_F(AppConfigTest, ClampingSettersAlsoLimitWhatIsRead) {
    auto root = Ref<AppConfig>::create();
    // The setter reports whether the stored value changed: 5000 becomes 250 here, but 0 is also
    // limited to 250 and so changes nothing. The range is 250 to 600000.
    EXPECT_TRUE(root->SetRemoteUpdateInterval(100));
    EXPECT_EQ(root->GetRemoteUpdateInterval(), 250);
    EXPECT_FALSE(root->SetRemoteUpdateInterval(0));
    root->SetRemoteUpdateInterval(1000000);
    EXPECT_EQ(root->GetRemoteUpdateInterval(), 600000);
    root->SetGraphicsWindowsNumber(-5);
    EXPECT_EQ(root->GetGraphicsWindowsNumber(), 0);
    root->SetGraphicsWindowsNumber(11);
    EXPECT_EQ(root->GetGraphicsWindowsNumber(), 10);
    // The limits hold for file values too, 10 becoming 250 and -1 becoming 0, so a hand-edited
    // file can't bring in an interval or window number outside the range.
    auto back = readRoot(
        "\t<RemoteUpdateInterval>10</RemoteUpdateInterval>\r\n"
        "\t<GraphicsWindowsNumber>-1</GraphicsWindowsNumber>\r\n");
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->GetRemoteUpdateInterval(), 250);
    EXPECT_EQ(back->GetGraphicsWindowsNumber(), 0);
}

TEST_F(AppConfigTest, NumberAndFlagTexts) {
    auto root = readRoot(
        "\t<Language>0x10</Language>\r\n"        // unsigned numbers read hexadecimal
        "\t<Threads>0x10</Threads>\r\n"          // signed ones only decimal
        "\t<ShowStatusbar></ShowStatusbar>\r\n"  // no text is 0
        "\t<AlwaysOnTop>2</AlwaysOnTop>\r\n"
        "\t<MaxMarkups>4294967295</MaxMarkups>\r\n");
    ASSERT_NE(root.get(), nullptr);
    EXPECT_EQ(root->GetLanguage(), 16);
    // The decimal reader takes the 0 and stops at the x.
    EXPECT_EQ(root->GetThreads(), 0);
    EXPECT_FALSE(root->GetShowStatusbar());
    EXPECT_TRUE(root->GetAlwaysOnTop());
    // Integers compare unsigned where the file stores them unsigned.
    auto other = Ref<AppConfig>::create();
    // 4294967295 is kept in a signed int and shows as -1 from the getter.
    EXPECT_EQ(root->GetMaxMarkups(), -1);
    // Brings the other values that were read into line, leaving MaxMarkups as the difference.
    // Taken as unsigned, root's -1 is the largest value there is, so other must compare lower.
    other->SetShowStatusbar(false);
    other->SetAlwaysOnTop(true);
    other->SetLanguage(16);
    other->SetThreads(0);
    EXPECT_LT(other->Compare(root.get()), 0);
}

TEST_F(AppConfigTest, ToolbarCommandsReadAsOneListWithTheOlderElementAppended) {
    auto hex = readRoot("\t<ToolbarCommands>3,0x10</ToolbarCommands>\r\n");
    // Items of this list are read as unsigned numbers, which take the 0x prefix.
    EXPECT_EQ(hex->GetToolbarCommands(), (std::vector<int>{3, 16}));
    auto mixed = readRoot(
        "\t<ToolbarCommands>1</ToolbarCommands>\r\n\t<ToolbarCommand>5</ToolbarCommand>\r\n"
        "\t<ToolbarCommand>6</ToolbarCommand>\r\n\t<ToolbarCommand>-7</ToolbarCommand>\r\n"
        "\t<ToolbarCommand/>\r\n");
    // The single elements are appended in file order, with their sign, and an element without text
    // adds a 0.
    EXPECT_EQ(mixed->GetToolbarCommands(), (std::vector<int>{1, 5, 6, -7, 0}));
    EXPECT_FALSE(mixed->IsModified());
    // The whole-list element replaces what came before it.
    auto replaced =
        readRoot("\t<ToolbarCommand>9</ToolbarCommand>\r\n\t<ToolbarCommands>2,3</ToolbarCommands>\r\n");
    EXPECT_EQ(replaced->GetToolbarCommands(), (std::vector<int>{2, 3}));
    // The older element is never written.
    EXPECT_EQ(save(mixed.get()).find("<ToolbarCommand>"), std::string::npos);
    EXPECT_EQ(mixed->GetToolbarCommandsAt(99), 0);
}

TEST_F(AppConfigTest, ReadingChildrenAndLists) {
    // EditorPath appears inside Unknown and again at the end; the root's own element must win, and
    // the elements behind Unknown must still be read.
    auto root = readRoot(
        "\t<DateTimePattern>b</DateTimePattern>\r\n\t<DateTimePattern>a</DateTimePattern>\r\n"
        "\t<Unknown><EditorPath>wrong</EditorPath><Deeper/></Unknown>\r\n"
        "\t<RecentSettings "
        "Type=\"28\"><RecentLayout>one</RecentLayout><Encoding>UTF-8</Encoding></RecentSettings>\r\n"
        "\t<Query Type=\"62\" Name=\"q\"/>\r\n"
        "\t<BuiltInQuery Type=\"62\" Name=\"b\"/>\r\n"
        "\t<RecentSettings><RecentLayout>two</RecentLayout></RecentSettings>\r\n"
        "\t<Query Type=\"62\" Name=\"q\"><MatchCase>1</MatchCase></Query>\r\n"
        "\t<EditorPath>vi</EditorPath>\r\n");
    ASSERT_NE(root.get(), nullptr);
    EXPECT_EQ(u8(root->GetEditorPath()), "vi");
    EXPECT_EQ(root->GetDateTimePatternCount(), 2u);
    EXPECT_EQ(u8(root->GetDateTimePatternAt(0)), "b");
    EXPECT_EQ(root->GetDateTimePatternAt(2), nullptr);
    // Both elements went into the one child; the second changed only what it names.
    Ref<RecentSettings> recent(root->GetRecentSettings());
    EXPECT_EQ(u8(recent->GetRecentLayout()), "two");
    EXPECT_EQ(u8(recent->GetEncoding()), "UTF-8");
    // Same name, still two entries; each list finds only its own.
    ASSERT_EQ(root->GetQueryCount(), 2u);
    EXPECT_EQ(root->GetBuiltInQueryCount(), 1u);
    // Fetched by index because a search by name couldn't choose between two entries called q.
    Ref<QuerySetting> second(root->GetQueryAt(1));
    EXPECT_TRUE(second->GetMatchCase());
    // Query and BuiltInQuery hold the same class in separate collections, and a name is looked up
    // in its own collection alone.
    EXPECT_EQ(root->FindQueryByName(u"b"), nullptr);
    EXPECT_EQ(root->FindBuiltInQueryByName(u"q"), nullptr);
    Ref<QuerySetting> builtIn(root->FindBuiltInQueryByName(u"b"));
    EXPECT_NE(builtIn.get(), nullptr);
    EXPECT_FALSE(root->IsModified());
}

TEST_F(AppConfigTest, ResetAssignCompareKeepRules) {
    auto root = Ref<AppConfig>::create();
    // Sets members of several kinds away from their defaults, so that the later Reset shows which
    // ones go back.
    root->SetClearTempPath(true);
    root->SetEditorPath(u"vi");
    root->SetRemoteUpdateInterval(300);
    root->AddToolbarCommands(4, true);
    root->AddDateTimePattern(u"%H", true);
    root->AddFindSettings(u"x", true);
    Ref<WindowsPosition>(root->AddNewWindowsPosition());
    Ref<Appearance> appearance(root->GetAppearance());
    appearance->SetTabSize(2);

    auto copy = Ref<AppConfig>::create();
    copy->Assign(root.get());
    EXPECT_EQ(copy->Compare(root.get()), 0);
    EXPECT_TRUE(copy->GetClearTempPath());
    EXPECT_EQ(copy->GetWindowsPositionCount(), 1u);
    EXPECT_EQ(u8(copy->Fingerprint(nullptr)), u8(root->Fingerprint(nullptr)));

    auto fresh = Ref<AppConfig>::create();
    EXPECT_NE(fresh->Compare(root.get()), 0);
    fresh->Assign(root.get());
    // False sorts before true, and with everything else assigned this flag decides.
    fresh->SetClearTempPath(false);
    EXPECT_LT(fresh->Compare(root.get()), 0);

    // Reset keeps ClearTempPath, the toolbar commands, the date patterns and the find settings,
    // although ClearTempPath has a default of false. The editor path, the interval and the window
    // positions return to their start.
    root->Reset();
    EXPECT_TRUE(root->GetClearTempPath());
    EXPECT_FALSE(root->GetClearTempPathDefault());
    EXPECT_EQ(u8(root->GetEditorPath()), "Notepad.exe");
    EXPECT_EQ(root->GetRemoteUpdateInterval(), 5000);
    EXPECT_EQ(root->GetToolbarCommandsCount(), 1u);
    EXPECT_EQ(root->GetDateTimePatternCount(), 1u);
    EXPECT_EQ(root->GetFindSettingsCount(), 1u);
    EXPECT_EQ(root->GetWindowsPositionCount(), 0u);
    // appearance was fetched before Reset: the child is reset in place, not replaced, so held
    // pointers keep showing the current state.
    EXPECT_EQ(appearance->GetTabSize(), 8);
}

// Compare and the fingerprint both take children in table order, collections and child objects
// interleaved.
TEST_F(AppConfigTest, CompareAndFingerprintOrderOfChildren) {
    auto a = Ref<AppConfig>::create();
    auto b = Ref<AppConfig>::create();
    Ref<WindowsPosition> wp(a->AddNewWindowsPosition());  // a has more positions, listed first
    Ref<Appearance> ap(b->GetAppearance());
    ap->SetTabSize(9);  // b's appearance is greater
    // The two differences point opposite ways, so the sign tells which was compared first:
    // positions before appearance.
    EXPECT_GT(a->Compare(b.get()), 0);
    EXPECT_LT(b->Compare(a.get()), 0);

    wp->SetName(u"Main");
    Ref<Command> cmd(a->AddNewCommand());
    cmd->SetKey(u"F3");
    // Values as flags of 1 byte, integers of 4 and texts' code units, then every child in row order.
    config::Md5Context md5;
    const config::ClassDesc& desc = a.impl().classDesc();
    // Rebuilds the fingerprint by hand from the class table. The order of rows, the width of the
    // values and the byte order all enter the digest, so changing one of them gives other
    // fingerprints.
    for (std::size_t k = 0; k < desc.props.size(); ++k) {
        const int i = static_cast<int>(k);
        const config::PropDesc& p = desc.props[k];
        switch (p.kind) {
            case config::PropKind::Flag: {
                const unsigned char v = a.impl().flagAt(i) ? 1 : 0;
                md5.Update(&v, 1);
                break;
            }
            case config::PropKind::Int: {
                const auto v = static_cast<std::uint32_t>(a.impl().intAt(i));
                const unsigned char bytes[4] = {
                    static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
                md5.Update(bytes, 4);
                break;
            }
            case config::PropKind::Text:
                // Two bytes per code unit, low byte first, and no terminator or length.
                for (const char16_t* t = a.impl().textAt(i); *t; ++t) {
                    const unsigned char bytes[2] = {static_cast<unsigned char>(*t & 0xFF),
                                                    static_cast<unsigned char>(*t >> 8)};
                    md5.Update(bytes, 2);
                }
                break;
            case config::PropKind::Child:
                // The child adds its bytes to the same context instead of starting a digest of its
                // own.
                a.impl().childObject(i)->fingerprint(&md5);
                break;
            case config::PropKind::Children:
                for (config::ConfigObjectImpl* c : a.impl().children(i)) c->fingerprint(&md5);
                break;
            default:
                break;  // the value lists are empty
        }
    }
    EXPECT_EQ(u8(a->Fingerprint(nullptr)), u8(config::HexEncode(md5.Final(), 16)));
}

// Changes one row of o so that o no longer compares equal to a fresh object of its class.
bool changeRow(config::ConfigObjectImpl& o, int i) {
    // Returns false if the row has nothing that can be changed, which the caller uses to leave the
    // row out.
    const config::PropDesc& p = o.classDesc().props[static_cast<std::size_t>(i)];
    switch (p.kind) {
        case config::PropKind::Children:
            o.addNewChild(i)->Release();
            return true;
        case config::PropKind::Child: {
            config::ConfigObjectImpl& child = *o.childObject(i);
            // The first row that can be changed is enough; a child whose rows all refuse reports
            // false.
            for (std::size_t k = 0; k < child.classDesc().props.size(); ++k) {
                if (changeRow(child, static_cast<int>(k))) return true;
            }
            return false;
        }
        case config::PropKind::Text:
            return o.setText(i, (std::u16string(o.textAt(i)) + u"x").c_str());
        case config::PropKind::TextList:
            o.listAdd<std::u16string>(i, u"x", true);
            return true;
        case config::PropKind::Flag:
        case config::PropKind::Int:
        case config::PropKind::UInt:
            // Flips the lowest bit: 0 and 1 swap for a flag, and a number moves by one, 8 to 9 and
            // 9 to 8.
            return o.setInt(i, o.intAt(i) ^ 1);
        default:
            return false;
    }
}

// Reduces a comparison to -1, 0 or 1, since its size carries no meaning here.
int sign(int v) { return (v > 0) - (v < 0); }

// The two classes whose children interleave single objects and collections take them in the
// order of their rows: of two child rows that differ, the earlier one decides.
TEST(AppConfigOrder, ChildrenCompareInTableOrder) {
    for (const std::uint32_t typeId : {AppConfig::kTypeId, RecentSettings::kTypeId}) {
        auto make = [typeId] {
            return std::unique_ptr<config::ConfigObjectImpl, void (*)(config::ConfigObjectImpl*)>(
                config::createConfigImpl(typeId), [](config::ConfigObjectImpl* o) { o->Release(); });
        };
        const auto fresh = make();
        // The child rows, each with the way a change of it turns the comparison against a fresh
        // object (a child with no values of its own can hold no difference).
        std::vector<int> rows, way;
        // rows and way stay in step: way[n] is the sign that a change of row rows[n] gives against
        // an untouched object.
        for (std::size_t k = 0; k < fresh->classDesc().props.size(); ++k) {
            const auto kind = fresh->classDesc().props[k].kind;
            if (kind != config::PropKind::Child && kind != config::PropKind::Children) continue;
            const auto changed = make();
            if (!changeRow(*changed, static_cast<int>(k))) continue;
            rows.push_back(static_cast<int>(k));
            way.push_back(sign(changed->compareWith(*fresh)));
            // A changed row must show in the comparison, otherwise the pairs below would prove
            // nothing.
            ASSERT_NE(way.back(), 0) << typeId << " row " << k;
        }
        ASSERT_GT(rows.size(), 2u);
        // Neighbouring rows are enough: if each one goes before the next, the whole order follows.
        for (std::size_t n = 0; n + 1 < rows.size(); ++n) {
            // a differs in the earlier row one way and in the later row the other way.
            auto a = make();
            auto b = make();
            changeRow(*a, rows[n]);
            // The later row must pull against the earlier one. With ways 1 and 1 the change goes
            // into b, which turns its effect on a against b to -1; with 1 and -1 it goes into a.
            // So the result has the sign way[n] only if the earlier row decides.
            changeRow(way[n + 1] == way[n] ? *b : *a, rows[n + 1]);
            const std::string where = std::to_string(typeId) + ": " +
                                      fresh->classDesc().props[static_cast<std::size_t>(rows[n])].name +
                                      " before " +
                                      fresh->classDesc().props[static_cast<std::size_t>(rows[n + 1])].name;
            EXPECT_EQ(sign(a->compareWith(*b)), way[n]) << where;
            // Swapping the sides has to turn the sign, or sorting by this comparison would break.
            EXPECT_EQ(sign(b->compareWith(*a)), -way[n]) << where;
        }
    }
}

TEST_F(AppConfigTest, CollectionOperations) {
    auto root = readRoot(
        "\t<Query Type=\"62\" Name=\"a\"/>\r\n\t<Query Type=\"62\" Name=\"b\"/>\r\n"
        "\t<WindowsPosition Type=\"2\" Name=\"Main\"/>\r\n"
        "\t<DateTimePattern>x</DateTimePattern>\r\n\t<DateTimePattern>Y</DateTimePattern>\r\n"
        "\t<DateTimePattern>x</DateTimePattern>\r\n");
    ASSERT_NE(root.get(), nullptr);
    // Cutting the list from two entries to one leaves the root unmodified, while RemoveQuery below
    // marks it.
    EXPECT_EQ(root->TruncateQuery(1), 1u);
    EXPECT_FALSE(root->IsModified());
    Ref<QuerySetting> first(root->GetQueryAt(0));
    root->RemoveQuery(first.get());
    EXPECT_TRUE(root->IsModified());
    // first still holds the removed query, so it can be asked for; it just has no index any more.
    EXPECT_EQ(root->IndexOfQuery(first.get()), -1);

    EXPECT_EQ(root->FindWindowsPositionByName(u"main"), nullptr);
    Ref<WindowsPosition> main(root->FindWindowsPositionByName(u"Main"));
    EXPECT_NE(main.get(), nullptr);

    // Case matters in the match, so y leaves Y alone. Removing x takes the first of the two: x, Y,
    // x becomes Y, x.
    root->RemoveDateTimePattern(u"y");
    EXPECT_EQ(root->GetDateTimePatternCount(), 3u);
    root->RemoveDateTimePattern(u"x");
    ASSERT_EQ(root->GetDateTimePatternCount(), 2u);
    EXPECT_EQ(u8(root->GetDateTimePatternAt(0)), "Y");
    EXPECT_EQ(u8(root->GetDateTimePatternAt(1)), "x");
}

TEST_F(AppConfigTest, WrapperReachesChildrenAndForwardsValues) {
    auto root = Ref<AppConfig>::create();
    CIAppConfig w(root.get(), true);
    EXPECT_TRUE(w.setRemoteUpdateInterval(1));
    EXPECT_EQ(w.getRemoteUpdateInterval(), 250);
    EXPECT_FALSE(w.toggleShowTabs());
    w.addFindSettings(u"f", true);
    EXPECT_EQ(w.getFindSettingsCount(), 1u);
    EXPECT_EQ(w.getAppearance().getTabSize(), 8);
    EXPECT_NE(w.getShowAgainOptions().get(), nullptr);

    Ref<FindFilesPattern> added(root->AddNewFindFilesPattern());
    added->SetName(u"logs");
    EXPECT_EQ(w.getFindFilesPattern(1).get(), nullptr);
    // kept holds a reference of its own, so the pattern stays readable after the root has dropped
    // it.
    CIFindFilesPattern kept = w.getFindFilesPattern(0);
    root->RemoveFindFilesPattern(added.get());
    ASSERT_NE(kept.get(), nullptr);
    EXPECT_EQ(u8(kept.getName()), "logs");

    Ref<QuerySetting> q(root->AddNewBuiltInQuery());
    EXPECT_EQ(w.getQueryCount(), 0u);
    EXPECT_EQ(w.getBuiltInQueryCount(), 1u);
    EXPECT_EQ(w.getBuiltInQuery(0).get(), q.get());
    EXPECT_EQ(w.getAccountSetting(0).get(), nullptr);

    // The Ref is a temporary and ends with this statement; with true the wrapper holds a reference
    // of its own and keeps the object alive.
    CIAppConfig other(Ref<AppConfig>::create().get(), true);
    EXPECT_NE(w.compare(other), 0);
    EXPECT_EQ(CIAppConfig().compare(CIAppConfig()), 0);
}

TEST_F(AppConfigTest, RichFileLoadsCleanSavesIdenticallyAndSeesDeepChanges) {
    const std::string golden = TempDirTest::read(Orvik::fromUtf8(VUNA_TEST_DATA_DIR "/rich-vuna.cfg"));
    ASSERT_FALSE(golden.empty());
    write(file("rich.cfg"), golden);
    Ref<AppConfig> root(dynamic_cast<AppConfig*>(load("rich.cfg")));
    ASSERT_NE(root.get(), nullptr);
    EXPECT_FALSE(root->IsModified());
    EXPECT_EQ(u8(root->GetEditorPath()), "/usr/bin/vim");
    EXPECT_EQ(root->GetToolbarCommands(), (std::vector<int>{3, 10, 57600, -1}));
    EXPECT_EQ(u8(root->GetFindSettingsAt(0)), "error & <warn>");
    EXPECT_EQ(root->GetThreads(), -4);
    EXPECT_EQ(root->GetExportConfig(), 0);
    EXPECT_TRUE(root->GetClearTempPath());
    EXPECT_EQ(u8(root->GetSnippetFormat()), "--- ${FileName} ---");
    for (std::uint64_t n :
         {root->GetWindowsPositionCount(), root->GetCommandCount(), root->GetAccountSettingCount(),
          root->GetQueryCount(), root->GetBuiltInQueryCount(), root->GetGraphConfigCount(),
          root->GetFavoriteSetCollectionCount(), root->GetFindFilesPatternCount()})
        EXPECT_EQ(n, 1u);
    // Byte equality holds only while the sample file keeps table order and the written form of its
    // values, so an edit of the sample has to follow the writer.
    EXPECT_EQ(save(root.get(), "again.cfg"), golden);

    Ref<Gallery> gallery(root->GetGallery());
    Ref<StoredContentFilter> filter(gallery->GetFilterAt(0));
    ASSERT_NE(filter.get(), nullptr);
    EXPECT_FALSE(root->IsModified());
    filter->SetFilePattern(u"*.log");
    // The root's IsModified looks through its descendants down to a filter inside the gallery,
    // while IsSelfModified covers its own values and stays false.
    EXPECT_TRUE(root->IsModified());
    EXPECT_FALSE(root.impl().IsSelfModified());
}

}  // namespace
