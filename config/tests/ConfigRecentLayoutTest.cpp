/*
 * Checks the settings for recent files, sessions, appearance, lists and window layout: how setters
 * limit values, what Reset keeps, and the exact text that is saved and read. save and loadAs make
 * a round trip through out.cfg, while readText parses a literal, which is how older element names
 * and odd values are tried. setAllValues and expectReset walk the property rows of a class instead
 * of calling named getters, so one loop covers many classes. Their order matters: without
 * setAllValues first, the check after resetAll would pass on values that were never changed.
 */
#include <cmath>
#include <limits>

#include "ConfigTestSupport.h"
#include "config/ColumnWidths.h"
#include "config/Md5Context.h"

using config::ConfigObjectImpl;

namespace {

using RecentLayout = TempDirTest;

TEST_F(RecentLayout, ClampingSettersAndReadingThroughThem) {
    auto r = Ref<RecentFileSetting>::create();
    auto s = Ref<Session>::create();
    auto rs = Ref<RecentSettings>::create();
    struct Case {
        const char* what;
        // The lambdas capture the objects above, so they cannot be stored as plain function
        // pointers.
        std::function<bool(int)> set;
        std::function<int()> get;
        // The value passed in, the value expected after limiting, and whether the setter should
        // report a change.
        int value, stored;
        bool changed;
    };
    const auto interval = [&](int v) { return r->SetUpdateInterval(v); };
    const auto getInterval = [&] { return r->GetUpdateInterval(); };
    const auto idle = [&](int v) { return s->SetIdleTimeout(v); };
    const auto getIdle = [&] { return s->GetIdleTimeout(); };
    const auto regex = [&](int v) { return rs->SetRegexTestSize(v); };
    const auto getRegex = [&] { return rs->GetRegexTestSize(); };
    const auto standard = [&](int v) { return rs->SetStandardTestSize(v); };
    const auto getStandard = [&] { return rs->GetStandardTestSize(); };
    // The rows run in order on the same objects. The new value is limited first and compared with
    // the stored one afterwards: with 3600000 stored, 4000000 becomes 3600000 again and the setter
    // reports no change. In the same way -5 becomes 1 while 1 is already stored.
    const Case cases[] = {
        {"interval low", interval, getInterval, 100, 250, true},
        {"interval high", interval, getInterval, 5000000, 3600000, true},
        {"interval high again", interval, getInterval, 4000000, 3600000, false},
        {"interval inside", interval, getInterval, 1000, 1000, true},
        {"interval negative", interval, getInterval, -1, 250, true},
        {"idle low", idle, getIdle, 50, 100, true},
        {"idle high", idle, getIdle, 100000, 60000, true},
        {"idle high again", idle, getIdle, 70000, 60000, false},
        {"regex high", regex, getRegex, 5000, 1000, true},
        {"regex zero", regex, getRegex, 0, 1, true},
        {"regex negative", regex, getRegex, -5, 1, false},
        {"standard high", standard, getStandard, 20000, 10000, true},
        {"standard beyond again", standard, getStandard, 30000, 10000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set(c.value), c.changed) << c.what;
        EXPECT_EQ(c.get(), c.stored) << c.what;
    }

    // A new per-file setting holds 0 until the first set; reading passes the 0 to the setter.
    auto fresh = Ref<RecentFileSetting>::create();
    // 0 lies below the minimum of 250 that the setter enforces, so it shows that no value has been
    // set yet.
    EXPECT_EQ(fresh->GetUpdateInterval(), 0);
    save(fresh.get());
    auto back = loadAs<RecentFileSetting>("out.cfg");
    // The file held 0 and the setter raised it on the way in, so a new setting that is saved and
    // loaded no longer holds the value it was saved with.
    EXPECT_EQ(back->GetUpdateInterval(), 250);
    // A copy holds the value as it is, so it equals its source.
    Ref<RecentFileSetting> copy(fresh->Clone());
    // The Ref takes over a pointer without counting it, and a clone starts at zero, so this adds
    // the reference that the Ref gives back at the end.
    copy->AddRef();
    EXPECT_EQ(copy->GetUpdateInterval(), 0);
    EXPECT_EQ(copy->Compare(fresh.get()), 0);
}

// Sets every value of an object away from its default and returns the values' indices.
void setAllValues(ConfigObjectImpl& o) {
    const auto& props = o.classDesc().props;
    for (std::size_t k = 0; k < props.size(); ++k) {
        const int i = static_cast<int>(k);
        switch (props[k].kind) {
            case config::PropKind::Flag:
                // Inverting the current value leaves the default whichever of the two it is.
                o.setInt(i, !o.flagAt(i));
                break;
            case config::PropKind::Real:
                o.setReal(i, 0.25);
                break;
            case config::PropKind::Text:
            case config::PropKind::Scrambled:
                o.setText(i, u"x");
                break;
            case config::PropKind::TextList:
                o.listAdd<std::u16string>(i, u"x", true);
                break;
            case config::PropKind::IntList:
                o.listAdd<int>(i, 3, true);
                break;
            case config::PropKind::UIntList:
                o.listAdd<unsigned>(i, 3, true);
                break;
            case config::PropKind::Child:
                // Fills the child object as well, so that Reset is tested below the top level; a
                // child that is not there is skipped.
                if (o.childObject(i)) setAllValues(*o.childObject(i));
                break;
            case config::PropKind::Children:
                // One entry at its defaults is enough, because the check after the reset only asks
                // whether the collection is empty.
                o.addNewChild(i)->Release();
                break;
            case config::PropKind::Enum:
                // Picks 1 or 2, whichever the row does not hold now, so the value is sure to
                // change.
                o.setInt(i, o.intAt(i) == 1 ? 2 : 1);
                break;
            default:
                // This works as long as no tested class has 777 as a default; with such a row the
                // test could not tell whether Reset had touched it.
                o.setInt(i, 777);
                break;
        }
    }
}

// Every value of o is back at the value of fresh, except the kept rows (here or in a child).
void expectReset(const ConfigObjectImpl& o, const ConfigObjectImpl& fresh,
                 const std::vector<std::string>& keptRows) {
    const auto& props = o.classDesc().props;
    for (std::size_t k = 0; k < props.size(); ++k) {
        const int i = static_cast<int>(k);
        const std::string where = std::string(o.classDesc().name) + "." + props[k].name;
        // Rows are matched by name alone, so a name listed for a class also applies to a row of
        // that name in its child objects.
        const bool kept = std::find(keptRows.begin(), keptRows.end(), props[k].name) != keptRows.end();
        switch (props[k].kind) {
            case config::PropKind::Child:
                // Goes down both trees in step, with the child of the new object giving the
                // expected values.
                expectReset(*o.childObject(i), *fresh.childObject(i), keptRows);
                break;
            case config::PropKind::Children:
                EXPECT_TRUE(o.children(i).empty()) << where;
                break;
            case config::PropKind::Real:
                EXPECT_EQ(o.realAt(i), fresh.realAt(i)) << where;
                break;
            case config::PropKind::Text:
            case config::PropKind::Scrambled:
                EXPECT_EQ(u8(o.textAt(i)), u8(fresh.textAt(i))) << where;
                break;
            case config::PropKind::TextList:
                EXPECT_TRUE(o.list<std::u16string>(i).empty()) << where;
                break;
            case config::PropKind::IntList:
                EXPECT_TRUE(o.list<int>(i).empty()) << where;
                break;
            case config::PropKind::UIntList:
                EXPECT_TRUE(o.list<unsigned>(i).empty()) << where;
                break;
            default:
                // A kept row must still differ from a new object, which holds because setAllValues
                // changed it. Only this branch looks at the list of kept names, so a text, a real
                // number or a list named there would still have to be reset.
                if (kept)
                    EXPECT_NE(o.intAt(i), fresh.intAt(i)) << where;
                else
                    EXPECT_EQ(o.intAt(i), fresh.intAt(i)) << where;
                break;
        }
    }
}

TEST_F(RecentLayout, ResetKeepsTheRowsWithoutADefault) {
    struct Case {
        std::uint32_t typeId;
        std::vector<std::string> kept;
    };
    // The names are those of the property rows. A kept row that is missing here fails the test,
    // because it is then expected back at the value of a new object.
    const Case cases[] = {
        {RecentSettings::kTypeId, {"StartupTime", "LastFindMode"}},
        // AutoReload: its process setting writes it always and keeps it too.
        {RecentFileSetting::kTypeId, {"UpdateInterval", "UsePatterns", "TransientFlag", "AutoReload"}},
        {Session::kTypeId, {"Interval"}},
        {Memo::kTypeId, {"Date"}},
        {MemoSet::kTypeId, {"Date"}},
        {FileGroupEntry::kTypeId, {"Recursive"}},
        {CodeFile::kTypeId, {"Deleted"}},
        {SplitInfo::kTypeId, {"Count"}},
    };
    // Copied into a vector so that the classes with nothing to keep can be appended.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The other classes keep nothing.
    for (std::uint32_t id : {Appearance::kTypeId,        FrameWindowCfg::kTypeId,
                             SharedConfig::kTypeId,      FavoriteSet::kTypeId,
                             OpenedFile::kTypeId,        TimeSettings::kTypeId,
                             LinePreview::kTypeId,       VunaColoring::kTypeId,
                             FontConfig::kTypeId,        WindowsPosition::kTypeId,
                             AppViewSettings::kTypeId,   ListSetting::kTypeId,
                             ListColumns::kTypeId,       ListExpansion::kTypeId,
                             StoredFilePath::kTypeId,    FileGroups::kTypeId,
                             FileGroup::kTypeId,         FavoriteSetCollection::kTypeId,
                             FavoriteFileEntry::kTypeId, Menu::kTypeId,
                             UserExtension::kTypeId,     Command::kTypeId}) {
        // An empty list of names requires every whole-number row to come back too.
        all.push_back({id, {}});
    }
    for (const Case& c : all) {
        ConfigObjectImpl* o = config::createConfigImpl(c.typeId);
        // A second, untouched object of the same class supplies the expected values, so no table
        // of defaults has to be kept here.
        ConfigObjectImpl* fresh = config::createConfigImpl(c.typeId);
        setAllValues(*o);
        o->resetAll();
        expectReset(*o, *fresh, c.kept);
        fresh->Release();
        o->Release();
    }
}

TEST_F(RecentLayout, RecentFileSettingFileForm) {
    auto r = Ref<RecentFileSetting>::create();
    // The two rows without a default are written even for a new object; the rest is left out.
    EXPECT_EQ(
        save(r.get()),
        "<Root "
        "Type=\"15\">\r\n\t<UpdateInterval>0</UpdateInterval>\r\n\t<UsePatterns>0</UsePatterns>\r\n</Root>");
    // This row was missing from the first save and appears once it is set to 0, so 0 is not its
    // default.
    r->SetCurrentLineOffset(0);
    r->SetTypeValue(1);
    r->SetHighlght(u"UID-1");
    r->SetTransientFlag(true);
    r->AddBookmark(u"10:2:5", true);
    r->AddBookmark(u"20:3:5", true);
    const std::string bytes = save(r.get());
    EXPECT_NE(bytes.find("<CurrentLineOffset>0</CurrentLineOffset>"), std::string::npos);
    EXPECT_NE(bytes.find("<Type>Url</Type>"), std::string::npos);
    EXPECT_NE(bytes.find("<Highlght>UID-1</Highlght>"), std::string::npos);
    // The flag is true at this point and still stays out of the file, which is why the object read
    // back below has it false.
    EXPECT_EQ(bytes.find("Transient"), std::string::npos);
    auto back = loadAs<RecentFileSetting>("out.cfg");
    EXPECT_FALSE(back->GetTransientFlag());
    // The bookmarks come back in the order in which they were added.
    EXPECT_EQ(back->GetBookmark(), (std::vector<std::u16string>{u"10:2:5", u"20:3:5"}));
    EXPECT_EQ(back->GetTypeValue(), 1);

    // The element Type is the kind; the attribute Type stays the type id.
    for (const auto& [text, want] : std::vector<std::pair<std::string, int>>{{"Url", 1},
                                                                             {"1", 1},
                                                                             {"Perflog", 6},
                                                                             {"6", 6},
                                                                             {"perflog", 0},
                                                                             {"File", 0},
                                                                             {"0", 0},
                                                                             {"junk", 0},
                                                                             {"", 0},
                                                                             {"7", 0}}) {
        // Both the word and the number are accepted, but the word only in its exact case: Perflog
        // and 6 give 6, while perflog, junk, an empty text and the number 7 all give 0.
        auto t = readText<RecentFileSetting>("<Root Type=\"15\"><Type>" + text + "</Type></Root>");
        ASSERT_NE(t.get(), nullptr);
        EXPECT_EQ(t->GetTypeValue(), want) << text;
    }

    // The transient flag still counts in memory.
    auto a = Ref<RecentFileSetting>::create();
    const std::u16string before = a->Fingerprint();
    a->ToggleTransientFlag();
    EXPECT_NE(a->Fingerprint(), before);
    auto b = Ref<RecentFileSetting>::create();
    EXPECT_NE(a->Compare(b.get()), 0);

    auto opened = Ref<OpenedFile>::create();
    // The same split applies here: the attribute is the class id 41 and the element is the stored
    // value, written as a number.
    opened->SetTypeValue(4);
    EXPECT_EQ(save(opened.get()), "<Root Type=\"41\">\r\n\t<Type>4</Type>\r\n</Root>");
}

TEST_F(RecentLayout, RecentSettingsEmptinessListsAndLegacyColours) {
    auto r = Ref<RecentSettings>::create();
    // Empty does not mean that nothing would be written, as the next save shows.
    EXPECT_TRUE(r.impl().IsEmpty());
    // Written anyway (as a file's root), the two rows without a default are there.
    const std::string bytes = save(r.get());
    EXPECT_NE(bytes.find("<StartupTime>0</StartupTime>"), std::string::npos);
    EXPECT_NE(bytes.find("<LastFindMode>0</LastFindMode>"), std::string::npos);
    r->SetStartupTime(1);
    EXPECT_FALSE(r.impl().IsEmpty());
    r->Reset();
    EXPECT_EQ(r->GetStartupTime(), 1u);
    // Reset leaves the startup time at 1 because that row has no default, so the object does not
    // become empty again.
    EXPECT_FALSE(r.impl().IsEmpty());
    auto other = Ref<RecentSettings>::create();
    other->AddRecentUrl(u"http://a", true);
    EXPECT_FALSE(other.impl().IsEmpty());
    other->AddRecentMacro(nullptr, true);  // a null text is the empty text
    other->SetRecentMacroAt(0, nullptr);
    // Null matches the stored empty text, so the one entry goes away.
    other->RemoveRecentMacro(nullptr);
    EXPECT_EQ(other->GetRecentMacroCount(), 0u);

    for (unsigned c : {255u, 65280u, 7u}) other->AddRecentColor(c, true);
    other->SetSpliTarget(2);
    other->SetTimeoffset(-5);
    other->SetRecentSplitMode(3);
    const std::string text = save(other.get());
    // A list is joined with commas into a single element, and the split mode 3 is written as a
    // word. Element names are part of the file form and have to match letter by letter, doubled
    // letters included.
    for (const char* part : {"<RecentColorss>255,65280,7</RecentColorss>", "<SpliTarget>2</SpliTarget>",
                             "<Timeoffset>-5</Timeoffset>", "<RecentSplitMode>hours</RecentSplitMode>",
                             "<RecentUrls>http://a</RecentUrls>"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // This row was never set, so it stays out of the file.
    EXPECT_EQ(text.find("LastDeltaM"), std::string::npos);

    // Each RecentColors element adds one entry, while the joined RecentColorss element replaces
    // what was read before it. So 1 and 2 are dropped, 255 and 10 come from the joined text, 3 is
    // added, and the empty element adds 0.
    auto legacy = readText<RecentSettings>(
        "<Root Type=\"28\"><RecentColors>1</RecentColors><RecentColors>0x2</RecentColors>"
        "<RecentColorss>0xFF,10</RecentColorss><RecentColors>3</RecentColors><RecentColors/></Root>");
    EXPECT_EQ(legacy->GetRecentColor(), (std::vector<unsigned>{255, 10, 3, 0}));
    EXPECT_FALSE(legacy->IsModified());
}

TEST_F(RecentLayout, RecentSettingsOrdersChildrenAsListed) {
    // A dialog position (listed early) decides before the dictionary (listed late).
    auto a = Ref<RecentSettings>::create();
    auto b = Ref<RecentSettings>::create();
    a->AddNewDialogPosition()->Release();
    Ref<Dictionary> dict(b->GetDictionary());
    dict->AddNewTranslation()->Release();
    // Judged by the dictionary alone b would be the greater one, so a result of 1 for a shows that
    // the dialog positions are compared first.
    EXPECT_EQ(a->Compare(b.get()), 1);
    EXPECT_EQ(b->Compare(a.get()), -1);

    // The fingerprint follows the same order: a dialog position's bytes come before the
    // dictionary's, so moving text from one to the other changes it.
    auto r1 = Ref<RecentSettings>::create();
    auto r2 = Ref<RecentSettings>::create();
    // The temporary Ref gives back the caller's reference at the end of the statement; the entry
    // lives on in the collection.
    Ref<WindowsPosition>(r1->AddNewDialogPosition())->SetName(u"a");
    Ref<WindowsPosition>(r2->AddNewDialogPosition())->SetName(u"a");
    Ref<Dictionary> d1(r1->GetDictionary());
    Ref<Translate>(d1->AddNewTranslation())->SetText(u"b");
    Ref<Dictionary> d2(r2->GetDictionary());
    Ref<Translate>(d2->AddNewTranslation())->SetText(u"b");
    // Separate objects with equal contents give the same fingerprint; a single changed letter deep
    // in the dictionary is then enough to alter it.
    EXPECT_EQ(r1->Fingerprint(), r2->Fingerprint());
    Ref<Translate>(d2->GetTranslationAt(0))->SetText(u"c");
    EXPECT_NE(r1->Fingerprint(), r2->Fingerprint());

    // A favourite's path is part of the fingerprint.
    auto f1 = Ref<RecentSettings>::create();
    auto f2 = Ref<RecentSettings>::create();
    Ref<RecentFileSetting>(f1->AddNewFavorites())->SetFilePath(u"/a");
    Ref<RecentFileSetting>(f2->AddNewFavorites())->SetFilePath(u"/b");
    EXPECT_NE(f1->Fingerprint(), f2->Fingerprint());
}

TEST_F(RecentLayout, AppearanceColourFormsAndFonts) {
    auto a = Ref<Appearance>::create();
    EXPECT_EQ(save(a.get()), "<Root Type=\"17\"/>");
    Ref<FontConfig> log(a->GetLogWindowFont());
    Ref<FontConfig> view(a->GetViewFont());
    // The two fonts are of the same class but must be separate objects, or a new size for one
    // would show in the other.
    EXPECT_NE(log.get(), view.get());
    log->SetSize(10);
    EXPECT_EQ(view->GetSize(), 9);
    // Only the log font is written. A single child whose values are all at their defaults is left
    // out, unlike an entry of a collection.
    EXPECT_EQ(save(a.get()),
              "<Root Type=\"17\">\r\n\t<LogWindowFont "
              "Type=\"34\">\r\n\t\t<Size>10</Size>\r\n\t</LogWindowFont>\r\n</Root>");
    // The size is held as a signed number but written as an unsigned 32-bit one, so -1 becomes
    // 4294967295.
    a->SetTabSize(-1);
    EXPECT_NE(save(a.get()).find("<TabSize>4294967295</TabSize>"), std::string::npos);
    a->Reset();
    // Reset works on the child in place: the pointer fetched before it still refers to the
    // appearance's font and sees the size go from 10 back to 9.
    EXPECT_EQ(log->GetSize(), 9);
    EXPECT_EQ(a->GetTabSize(), 8);

    auto c = Ref<VunaColoring>::create();
    // A result of false means that the value is already held, so these two lines pin the defaults.
    EXPECT_FALSE(c->SetFocusLineBg(0xFF90));
    EXPECT_FALSE(c->SetQuickHighlightBg(0xD8FF));
    c->SetFocusLineBg(0xFF00);
    c->SetSelectedBg(0xFF00);
    const std::string bytes = save(c.get());
    // The written form depends on the row: the same colour, 0xFF00, is 65280 in one element and
    // hexadecimal in the other. Reading accepts either form for both rows, as the loop below
    // shows.
    EXPECT_NE(bytes.find("<FocusLineBg>65280</FocusLineBg>"), std::string::npos);
    EXPECT_NE(bytes.find("<SelectedBg>0xFF00</SelectedBg>"), std::string::npos);
    for (const char* text : {"65280", "0xFF00", "0xff00"}) {
        auto back = readText<VunaColoring>(std::string("<Root Type=\"42\"><FocusLineBg>") + text +
                                           "</FocusLineBg><SelectedBg>" + text + "</SelectedBg></Root>");
        EXPECT_EQ(back->GetFocusLineBg(), 0xFF00) << text;
        EXPECT_EQ(back->GetSelectedBg(), 0xFF00) << text;
    }

    // Reading an appearance without colours keeps the scheme it has.
    auto kept = Ref<Appearance>::create();
    Ref<VunaColoring> scheme(kept->GetColoring());
    scheme->SetOutputGoodBg(1);
    auto tab = readText<Appearance>(
        "<Root Type=\"17\"><TabSize>0x10</TabSize><LogWindowFont><Size/></LogWindowFont></Root>");
    // Hexadecimal text is accepted here, so 0x10 is 16.
    EXPECT_EQ(tab->GetTabSize(), 16);
    // An empty element is not the same as a missing one: it reads as 0 and does not leave the
    // default of 9.
    EXPECT_EQ(Ref<FontConfig>(tab->GetLogWindowFont())->GetSize(), 0);
    EXPECT_EQ(scheme->GetOutputGoodBg(), 1);
}

TEST_F(RecentLayout, ListColumnsFormLegacyColumnsAndDpiRestore) {
    auto l = Ref<ListColumns>::create();
    l->SetName(u"FindDialog::List");
    l->SetDpi(144);
    for (int w : {120, 80, 200}) l->AddColumns(w, true);
    // Name and Dpi are attributes, and the widths form one element in the order in which they were
    // added.
    EXPECT_EQ(save(l.get()),
              "<Root Type=\"32\" Name=\"FindDialog::List\" "
              "Dpi=\"144\">\r\n\t<Columns>120,80,200</Columns>\r\n</Root>");
    auto back = loadAs<ListColumns>("out.cfg");
    EXPECT_EQ(back->Compare(l.get()), 0);

    struct Case {
        const char* body;
        std::vector<int> want;
    };
    // A gap between commas counts as 0, and hexadecimal text is not understood in this list, so
    // 0x10 gives 0. A Column element adds one entry, but Columns replaces the list, so 5 followed
    // by Columns 1 leaves just 1.
    const Case cases[] = {
        {"<Columns>120,,80</Columns>", {120, 0, 80}},
        {"<Columns>0x10</Columns>", {0}},
        {"<Columns>1,2</Columns><Column>5</Column><Column>7</Column>", {1, 2, 5, 7}},
        {"<Column>5</Column><Columns>1</Columns>", {1}},
        {"<Column/>", {0}},
    };
    for (const Case& c : cases) {
        auto r = readText<ListColumns>(std::string("<Root Type=\"32\" Name=\"n\"><Dpi>96</Dpi>") + c.body +
                                       "</Root>");
        EXPECT_EQ(r->GetColumns(), c.want) << c.body;
        // Given as an element in this text although save writes it as an attribute; both places
        // are read.
        EXPECT_EQ(r->GetDpi(), 96);
        EXPECT_EQ(u8(r->GetName()), "n");
    }

    auto stored = Ref<ListColumns>::create();
    stored->SetDpi(96);
    stored->AddColumns(100, true);
    // The stored width is scaled by the new DPI over the stored one: 100 * 144 / 96 is 150, and
    // 100 * 120 / 96 is 125.
    EXPECT_EQ(config::RestoreColumnWidths(*stored.get(), 144), (std::vector<int>{150}));
    EXPECT_EQ(config::RestoreColumnWidths(*stored.get(), 120), (std::vector<int>{125}));
    // A DPI of 0 on either side means that no ratio is known, so the width is returned unscaled
    // and nothing is divided by zero.
    EXPECT_EQ(config::RestoreColumnWidth(100, 0, 144), 100);
    EXPECT_EQ(config::RestoreColumnWidth(100, 96, 0), 100);
    // The product would be a thousand times the largest int, so the result stops at that limit
    // instead of wrapping around.
    EXPECT_EQ(config::RestoreColumnWidth(std::numeric_limits<int>::max(), 1, 1000),
              std::numeric_limits<int>::max());

    // Other layout lists read their older one-entry elements too.
    auto f = readText<FrameWindowCfg>(
        "<Root Type=\"8\"><TabbedWindowss>1,2</TabbedWindowss><TabbedWindows>3</TabbedWindows></Root>");
    EXPECT_EQ(f->GetTabbedWindowss(), (std::vector<int>{1, 2, 3}));
    // The entry from the older element is now part of the joined one; saving writes the newer form
    // alone.
    EXPECT_EQ(save(f.get()), "<Root Type=\"8\">\r\n\t<TabbedWindowss>1,2,3</TabbedWindowss>\r\n</Root>");
    auto e = readText<ListExpansion>("<Root Type=\"43\"><ExpandedItem>4</ExpandedItem></Root>");
    EXPECT_EQ(e->GetExpandedItems(), (std::vector<int>{4}));
    auto s = readText<ListSetting>(
        "<Root Type=\"14\"><ColumnWidth>-4</ColumnWidth><ColumnNames>A</ColumnNames></Root>");
    // A negative width is kept as it is, not raised to 0.
    EXPECT_EQ(s->GetColumnWidths(), (std::vector<int>{-4}));
    // Past the end, a list of numbers gives 0 and a list of texts gives null. A stored 0 looks the
    // same as a missing number, so the count has to tell them apart.
    EXPECT_EQ(s->GetColumnWidthsAt(1), 0);
    EXPECT_EQ(s->GetColumnNamesAt(1), nullptr);
}

TEST_F(RecentLayout, SplitPositionIsWrittenOnlyWhenMarked) {
    auto f = readText<FrameWindowCfg>("<Root Type=\"8\"><SplitPosition>0.35</SplitPosition></Root>");
    // Reading the element sets the mark, so a loaded position is written again on the next save.
    EXPECT_TRUE(f->IsSplitPositionValid());
    EXPECT_NE(save(f.get()).find("<SplitPosition>0.35</SplitPosition>"), std::string::npos);
    const std::u16string print = f->Fingerprint();
    // Clearing the mark decides only whether the position is written. The value, the fingerprint
    // and the modified state stay as they were.
    f->ClearSplitPositionValid();
    EXPECT_FALSE(f->IsModified());
    EXPECT_EQ(f->GetSplitPosition(), 0.35);
    EXPECT_EQ(f->Fingerprint(), print);
    EXPECT_EQ(save(f.get()), "<Root Type=\"8\"/>");
    // The value is still 0.35, so this is no change and the mark stays off; it takes a different
    // value to bring it back.
    EXPECT_FALSE(f->SetSplitPosition(0.35));
    EXPECT_FALSE(f->IsSplitPositionValid());
    EXPECT_TRUE(f->SetSplitPosition(0.4));
    EXPECT_TRUE(f->IsSplitPositionValid());
    // Marked but 0.0: still not written.
    EXPECT_TRUE(f->SetSplitPosition(0.0));
    EXPECT_TRUE(f->IsSplitPositionValid());
    // Writing needs both the mark and a position other than 0.
    EXPECT_EQ(save(f.get()), "<Root Type=\"8\"/>");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is not equal to itself, so setting it a second time counts as a change again.
    EXPECT_TRUE(f->SetSplitPosition(nan));
    EXPECT_TRUE(f->SetSplitPosition(nan));

    // A child frame at its defaults is still written; the child's split changes the parent's print.
    auto root = Ref<FrameWindowCfg>::create();
    Ref<FrameWindowCfg> child(root->AddNewChildFrames());
    EXPECT_EQ(save(root.get()), "<Root Type=\"8\">\r\n\t<ChildFrames Type=\"8\"/>\r\n</Root>");
    const std::u16string before = root->Fingerprint();
    // The child was added before the first fingerprint was taken, so the difference comes from its
    // split alone.
    child->ToggleVerticalSplit();
    EXPECT_NE(root->Fingerprint(), before);
}

TEST_F(RecentLayout, VeryDeepFrameTreeLoads) {
    constexpr int kDepth = 100000;
    std::string text = "<Root Type=\"27\" Name=\"deep\"><FrameConfig>";
    // Each level holds one value and the next level, and the closing tags follow in a second loop,
    // so the frames nest 100000 deep.
    for (int i = 0; i < kDepth; ++i) text += "<ChildFrames><ObjectType>1</ObjectType>";
    for (int i = 0; i < kDepth; ++i) text += "</ChildFrames>";
    text += "</FrameConfig><ListSetting Name=\"after\"/></Root>";
    auto v = readText<AppViewSettings>(text);
    ASSERT_NE(v.get(), nullptr);
    EXPECT_EQ(u8(v->GetName()), "deep");
    Ref<FrameWindowCfg> frame(v->GetFrameConfig());
    int depth = 0;
    // Row 6 is the collection of child frames, so this number has to follow if the rows of the
    // class move. The walk borrows its pointers; the Ref on the top frame keeps the whole chain
    // alive.
    for (ConfigObjectImpl* p = &dynamic_cast<ConfigObjectImpl&>(*frame.get()); !p->children(6).empty();
         p = p->children(6)[0])
        ++depth;
    // Some levels must be kept and the deepest ones dropped; the exact limit is left open.
    EXPECT_GT(depth, 10);
    EXPECT_LT(depth, kDepth);
    // This element follows the deep part, so finding it shows that the reader got past the dropped
    // frames and went on at the right level.
    Ref<ListSetting> after(v->FindListSettingByName(u"after"));
    EXPECT_NE(after.get(), nullptr);
    save(v.get());  // the tree that was kept writes and reads back
    auto back = loadAs<AppViewSettings>("out.cfg");
    EXPECT_EQ(back->Compare(v.get()), 0);
}

TEST_F(RecentLayout, WindowsPositionWordsAndAttributes) {
    auto w = Ref<WindowsPosition>::create();
    EXPECT_EQ(save(w.get()), "<Root Type=\"2\"/>");
    w->SetX(-4);
    w->SetName(u"Main");
    w->SetDpi(120);
    w->SetVisibility(1);
    w->SetActiveTab(3);
    // X, Name and Dpi are written as attributes, Visibility and ActiveTab as elements, and
    // visibility 1 becomes the word "maximized".
    EXPECT_EQ(
        save(w.get()),
        "<Root Type=\"2\" X=\"-4\" Name=\"Main\" Dpi=\"120\">\r\n\t<Visibility>maximized</Visibility>\r\n"
        "\t<ActiveTab>3</ActiveTab>\r\n</Root>");
    for (const auto& [text, want] :
         std::vector<std::pair<std::string, int>>{{"hidden", 3}, {"3", 3}, {"HIDDEN", 0}, {"", 0}}) {
        // The word is matched in exact case and the number is accepted too: "hidden" and "3" give
        // 3, "HIDDEN" and the empty text give 0. The empty X does not stop the reading of Y, and W
        // is taken from an element.
        auto r = readText<WindowsPosition>("<Root Type=\"2\" X=\"\" Y=\"7\"><Visibility>" + text +
                                           "</Visibility><W>5</W></Root>");
        EXPECT_EQ(r->GetVisibility(), want) << text;
        EXPECT_EQ(r->GetY(), 7);
        EXPECT_EQ(r->GetW(), 5);
    }

    auto lp = Ref<LinePreview>::create();
    // The flag starts as true, so the toggle returns false and the row is written as 0.
    EXPECT_FALSE(lp->ToggleAutoWrap());
    // There is no word for 5, so the element is written empty and reads back as 0: the number does
    // not survive the file.
    lp->SetPopupType(5);
    EXPECT_EQ(save(lp.get()), "<Root Type=\"52\">\r\n\t<AutoWrap>0</AutoWrap>\r\n\t<PopupType/>\r\n</Root>");
    auto back = loadAs<LinePreview>("out.cfg");
    EXPECT_EQ(back->GetPopupType(), 0);
    auto wrap =
        readText<LinePreview>("<Root Type=\"52\"><WrapSize>0x64</WrapSize><PopupType>-1</PopupType></Root>");
    EXPECT_EQ(wrap->GetWrapSize(), 100);
    // A negative number in the text is kept as it is, in contrast to the 5 that was lost in
    // writing above.
    EXPECT_EQ(wrap->GetPopupType(), -1);
    auto t = Ref<TimeSettings>::create();
    t->SetTimeOffset(-1);
    // 7 has no word either, so its element stays empty. The offset itself is written with its
    // sign, unlike the tab size, where -1 becomes a large unsigned number.
    t->SetTimeOffsetType(7);
    EXPECT_EQ(save(t.get()),
              "<Root Type=\"51\">\r\n\t<TimeOffset>-1</TimeOffset>\r\n\t<TimeOffsetType/>\r\n</Root>");
}

}  // namespace
