/*
 * Pins down the stored form of the find, query, statistics, graph and process settings: which
 * values are written, which are left out as defaults, and how text is read back. A typical case
 * builds an object, compares the saved bytes exactly, then loads them and compares the objects. A
 * save without a name goes to "out.cfg" and replaces the one before, so loading that file must
 * follow the save it is meant to check. Setters report whether the value changed, which the tests
 * use to find the defaults.
 */
#include <cmath>
#include <limits>

#include "ConfigTestSupport.h"

namespace {

class FindQuery : public TempDirTest {
protected:
    // Gives null when the loaded root is of another class, which is why several tests check the
    // pointer before using it.
    template <class I>
    I* loadAs(const char* name) {
        return dynamic_cast<I*>(load(name));
    }
};

// An empty string passes too, so the length of 32 is tested separately.
bool isUpperHex(const std::u16string& s) {
    for (char16_t c : s) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
    }
    return true;
}

TEST_F(FindQuery, FindSettingForms) {
    auto f = Ref<FindSetting>::create();
    // With every value at its default, nothing but the root's type is written.
    EXPECT_EQ(save(f.get()), "<Root Type=\"9\"/>");
    Ref<FindSetting> back(loadAs<FindSetting>("out.cfg"));
    EXPECT_EQ(back->Compare(f.get()), 0);
    EXPECT_TRUE(back.impl().IsEmpty());

    // The element forms of the attributes read like the attributes.
    write(file("attr.cfg"), "<Root Type=\"9\" MatchCase=\"1\" WholeWords=\"1\" Expression=\"a b\"/>");
    write(file("elem.cfg"),
          "<Root Type=\"9\"><MatchCase>1</MatchCase><WholeWords>1</WholeWords><Expression>a "
          "b</Expression></Root>");
    Ref<FindSetting> attr(loadAs<FindSetting>("attr.cfg"));
    Ref<FindSetting> elem(loadAs<FindSetting>("elem.cfg"));
    ASSERT_NE(attr.get(), nullptr);
    ASSERT_NE(elem.get(), nullptr);
    EXPECT_TRUE(attr->GetMatchCase());
    EXPECT_EQ(u8(attr->GetExpression()), "a b");
    // Equal trees show that both spellings set the same three values.
    EXPECT_EQ(elem->Compare(attr.get()), 0);

    // -1 is the default, so setting it changes nothing and leaves the object unmodified, while -2
    // counts as a change.
    EXPECT_FALSE(f->SetMaxTimeDifference(-1));
    EXPECT_FALSE(f->IsModified());
    EXPECT_TRUE(f->SetMaxTimeDifference(-2));
    f->SetTypeValue(1);
    f->SetMatchCase(true);
    EXPECT_EQ(
        save(f.get()),
        "<Root Type=\"9\" MatchCase=\"1\">\r\n\t<Type>1</Type>\r\n\t<MaxTimeDifference>-2</MaxTimeDifference>"
        "\r\n</Root>");
    Ref<FindSetting> minus2(loadAs<FindSetting>("out.cfg"));
    EXPECT_EQ(minus2->GetMaxTimeDifference(), -2);
    EXPECT_EQ(minus2->GetTypeValue(), 1);
}

TEST_F(FindQuery, MultiFindSearchExpressionAndPatterns) {
    auto m = Ref<MultiFindSetting>::create();
    m->SetAutoRepeat(true);
    m->SetPane(2);
    FindSetting* child = m->AddNewFindSetting();
    child->SetExpression(u"x");
    // The call that adds a child also gives the caller a reference to release. The child stays in
    // the list, as the saved text shows.
    child->Release();
    EXPECT_EQ(save(m.get()),
              "<Root Type=\"58\" AutoRepeat=\"1\">\r\n\t<Pane>2</Pane>\r\n\t<FindSetting Type=\"9\" "
              "Expression=\"x\"/>"
              "\r\n</Root>");
    auto fewer = Ref<MultiFindSetting>::create();
    fewer->SetPane(9);  // Pane decides before the list
    // 9 against 2 gives 1 although this object has the shorter list. Once Pane and AutoRepeat
    // agree, no children against one gives -1.
    EXPECT_EQ(fewer->Compare(m.get()), 1);
    fewer->SetPane(2);
    fewer->SetAutoRepeat(true);
    EXPECT_EQ(fewer->Compare(m.get()), -1);

    auto e = Ref<SearchExpression>::create();
    EXPECT_EQ(save(e.get()), "<Root Type=\"64\"/>");
    // Returns the new state. An expression starts out active, which is not written, so the element
    // appears only after the toggle.
    EXPECT_FALSE(e->ToggleActive());
    EXPECT_EQ(save(e.get()), "<Root Type=\"64\">\r\n\t<Active>0</Active>\r\n</Root>");

    struct Case {
        const char* xml;
        unsigned minTime;
        int searchType;
    };
    // Numbers may be decimal or hexadecimal: 0xFF reads as 255. A missing SearchType stays at its
    // default 1, but the unreadable "x" gives 0, and 4294967295 is the largest value 32 bits can
    // hold.
    for (const Case& c : {Case{"<MinTime>255</MinTime>", 255, 1},
                          {"<MinTime>0xFF</MinTime>", 255, 1},
                          {"<SearchType>0</SearchType>", 0, 0},
                          {"<SearchType>x</SearchType>", 0, 0},
                          {"<MinTime>4294967295</MinTime>", 4294967295u, 1}}) {
        write(file("in.cfg"), std::string("<Root Type=\"74\">") + c.xml + "</Root>");
        Ref<FindFilesPattern> p(loadAs<FindFilesPattern>("in.cfg"));
        ASSERT_NE(p.get(), nullptr) << c.xml;
        EXPECT_EQ(p->GetMinTime(), c.minTime) << c.xml;
        EXPECT_EQ(p->GetSearchType(), c.searchType) << c.xml;
    }
    auto p = Ref<FindFilesPattern>::create();
    EXPECT_FALSE(p->SetSearchType(1));
    p->SetSearchType(0);
    p->AddFolders(u"/b", true);
    // An empty folder is a real entry in the list and is written as an empty element.
    p->AddFolders(u"", true);
    // This is above the largest signed 64-bit number, about 9.2e18, so it survives only if the
    // size is unsigned all the way through.
    p->SetMinSize(18000000000000000000ull);
    EXPECT_EQ(
        save(p.get()),
        "<Root "
        "Type=\"74\">\r\n\t<Folders>/b</Folders>\r\n\t<Folders/>\r\n\t<MinSize>18000000000000000000</MinSize>"
        "\r\n\t<SearchType>0</SearchType>\r\n</Root>");
    Ref<FindFilesPattern> back(loadAs<FindFilesPattern>("out.cfg"));
    EXPECT_EQ(back->Compare(p.get()), 0);
    EXPECT_EQ(back->GetMinSize(), 18000000000000000000ull);
}

TEST_F(FindQuery, NewQueryWritesTypeIndexAndUid) {
    auto q = Ref<QuerySetting>::create();
    const std::u16string uid = q->GetUid();
    EXPECT_EQ(uid.size(), 32u);
    EXPECT_TRUE(isUpperHex(uid));
    // A new query already has an identifier of its own, so unlike a new FindSetting it is not
    // empty, and Index and Uid are written at once.
    EXPECT_FALSE(q.impl().IsEmpty());
    EXPECT_EQ(save(q.get()),
              "<Root Type=\"62\">\r\n\t<Index>0</Index>\r\n\t<Uid>" + u8(uid) + "</Uid>\r\n</Root>");
    Ref<QuerySetting> back(loadAs<QuerySetting>("out.cfg"));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->Compare(q.get()), 0);
    // Loading must take the identifier from the file and not keep the one a new query makes for
    // itself.
    EXPECT_EQ(back->GetUid(), uid);

    auto other = Ref<QuerySetting>::create();
    EXPECT_NE(other->GetUid(), uid);
    // Two untouched queries differ, because the identifier takes part in the comparison.
    EXPECT_NE(other->Compare(q.get()), 0);

    // The default getter hands out new identifiers and leaves the query alone.
    const std::u16string d1 = q->GetUidDefault(), d2 = q->GetUidDefault();
    EXPECT_NE(d1, d2);
    EXPECT_NE(d1, uid);
    EXPECT_EQ(q->GetUid(), uid);
    EXPECT_FALSE(q->IsModified());

    q->SetIndex(4);
    // Reset keeps the index but gives the query a new identifier.
    q->Reset();
    EXPECT_EQ(q->GetIndex(), 4);
    EXPECT_NE(q->GetUid(), uid);
    EXPECT_TRUE(isUpperHex(q->GetUid()));
}

TEST_F(FindQuery, CloneKeepsUidAndOwnsItsChildren) {
    auto q = Ref<QuerySetting>::create();
    q->AddExpression(u"e", true);
    q->AddNewSearchExpression()->Release();
    QuerySetting* clone = q->Clone();
    // The clone arrives without a counted reference, so the test adds the one that it releases at
    // the end.
    clone->AddRef();
    EXPECT_EQ(std::u16string(clone->GetUid()), q->GetUid());
    EXPECT_EQ(clone->Compare(q.get()), 0);
    Ref<AxisSettings> cloneAxis(clone->GetXAxis());
    Ref<AxisSettings> sourceAxis(q->GetXAxis());
    EXPECT_NE(cloneAxis.get(), sourceAxis.get());
    // Changing the clone's axis must not reach the source; a shared child would show the new name
    // there.
    cloneAxis->SetName(u"changed");
    EXPECT_EQ(u8(sourceAxis->GetName()), "");
    {
        Ref<SearchExpression> a(clone->GetSearchExpressionAt(0)), b(q->GetSearchExpressionAt(0));
        ASSERT_NE(a.get(), nullptr);
        EXPECT_NE(a.get(), b.get());
    }
    // The count falls to 0 although cloneAxis is still held, so a reference to a child does not
    // keep its query alive.
    EXPECT_EQ(clone->Release(), 0);
}

TEST_F(FindQuery, QueryWordsAndAxes) {
    auto q = Ref<QuerySetting>::create();
    // The setter takes 2, but the value is saved as an empty element and reads back as 0, so it
    // does not survive the file.
    EXPECT_TRUE(q->SetPatternType(2));
    const std::string bytes = save(q.get());
    EXPECT_NE(bytes.find("<PatternType/>"), std::string::npos);
    Ref<QuerySetting> back(loadAs<QuerySetting>("out.cfg"));
    EXPECT_EQ(back->GetPatternType(), 0);

    struct Case {
        const char* text;
        int chart;
    };
    // The type may be a number or a word: "3" and "SubBarChart" both give 3, while the other
    // texts, the empty one included, give 0.
    for (const Case& c : {Case{"3", 3}, {"SubBarChart", 3}, {"Chart", 0}, {"simplexy", 0}, {"", 0}}) {
        write(file("in.cfg"), std::string("<Root Type=\"62\"><Type>") + c.text + "</Type></Root>");
        Ref<QuerySetting> r(loadAs<QuerySetting>("in.cfg"));
        ASSERT_NE(r.get(), nullptr);
        EXPECT_EQ(r->GetTypeValue(), c.chart) << c.text;
    }

    // Name and Title come as attributes or elements.
    write(file("named.cfg"),
          "<Root Type=\"62\" Name=\"n\"><Title>t</Title><XAxis Type=\"63\"><Name>x</Name></XAxis></Root>");
    Ref<QuerySetting> named(loadAs<QuerySetting>("named.cfg"));
    EXPECT_EQ(u8(named->GetName()), "n");
    EXPECT_EQ(u8(named->GetTitle()), "t");
    Ref<AxisSettings> x(named->GetXAxis());
    EXPECT_EQ(u8(x->GetName()), "x");
    EXPECT_FALSE(named->IsModified());

    auto axis = Ref<AxisSettings>::create();
    // Both flags are written even on a new axis, although they are 0.
    EXPECT_EQ(
        save(axis.get()),
        "<Root Type=\"63\">\r\n\t<StartsAtZero>0</StartsAtZero>\r\n\t<ShowUnit>0</ShowUnit>\r\n</Root>");
    // 100.0 is the default, so nothing changes. NaN is unequal to everything, itself included, so
    // setting it twice reports a change both times.
    EXPECT_FALSE(axis->SetMaxValue(100.0));
    EXPECT_TRUE(axis->SetMaxValue(std::nan("")));
    EXPECT_TRUE(axis->SetMaxValue(std::nan("")));
    axis->SetMaxValue(100.5);
    EXPECT_NE(save(axis.get()).find("<MaxValue>100.5</MaxValue>"), std::string::npos);
    Ref<AxisSettings> axisBack(loadAs<AxisSettings>("out.cfg"));
    EXPECT_EQ(axisBack->GetMaxValue(), 100.5);
    auto nanAxis = Ref<AxisSettings>::create();
    nanAxis->SetMinValue(std::numeric_limits<double>::quiet_NaN());
    auto plain = Ref<AxisSettings>::create();
    EXPECT_EQ(nanAxis->Compare(plain.get()), 0);  // a NaN pair counts as equal at that step
}

TEST_F(FindQuery, StatistikGraphAndProcessForms) {
    auto s = Ref<StatistikSetting>::create();
    // False is already the value of a new object, yet the text below still contains it.
    EXPECT_FALSE(s->SetSortAscending(false));
    EXPECT_EQ(save(s.get()),
              "<Root Type=\"61\">\r\n\t<SortAscending>0</SortAscending>\r\n\t<ShowOthers>0</ShowOthers>"
              "\r\n\t<ChartType>Undef</ChartType>\r\n</Root>");
    s->SetSortAscending(true);
    QuerySetting* q = s->AddNewQueries();
    q->SetName(u"Q");
    q->Release();
    // Reset empties the list of queries but leaves SortAscending true.
    s->Reset();
    EXPECT_TRUE(s->GetSortAscending());
    EXPECT_EQ(s->GetQueriesCount(), 0u);
    // The same name twice and one that differs in case: the search must return the first exact
    // match, so "Q" finds index 0 and "q" index 1.
    for (const char16_t* name : {u"Q", u"q", u"Q"}) {
        QuerySetting* added = s->AddNewQueries();
        added->SetName(name);
        added->Release();
    }
    Ref<QuerySetting> first(s->GetQueriesAt(0));
    Ref<QuerySetting> found(s->FindQueriesByName(u"Q"));
    EXPECT_EQ(found.get(), first.get());
    Ref<QuerySetting> lower(s->FindQueriesByName(u"q"));
    Ref<QuerySetting> second(s->GetQueriesAt(1));
    EXPECT_EQ(lower.get(), second.get());

    EXPECT_EQ(save(Ref<GraphConfig>::create().get()), "<Root Type=\"67\"/>");
    auto g = Ref<GraphConfig>::create();
    // Visible is the default, so the element is written only once it is switched off.
    g->SetSelectVisible(false);
    EXPECT_EQ(save(g.get()), "<Root Type=\"67\">\r\n\t<SelectVisible>0</SelectVisible>\r\n</Root>");

    auto p = Ref<ProcessSetting>::create();
    EXPECT_FALSE(p->SetAutoReload(false));
    // 1000 is the default interval and is left out of the text, while AutoReload is written even
    // when it is 0.
    EXPECT_FALSE(p->SetInterval(1000));
    EXPECT_EQ(save(p.get()), "<Root Type=\"48\">\r\n\t<AutoReload>0</AutoReload>\r\n</Root>");
    EXPECT_TRUE(p->SetInterval(500));
    EXPECT_NE(save(p.get()).find("<Interval>500</Interval>"), std::string::npos);
    write(file("hex.cfg"), "<Root Type=\"48\"><Interval>0x1F4</Interval><AutoReload>1</AutoReload></Root>");
    Ref<ProcessSetting> hex(loadAs<ProcessSetting>("hex.cfg"));
    // 0x1F4 is 256 + 240 + 4 = 500. The Reset below brings the interval back to 1000, while
    // AutoReload remains true.
    EXPECT_EQ(hex->GetInterval(), 500u);
    hex->Reset();
    EXPECT_TRUE(hex->GetAutoReload());
    EXPECT_EQ(hex->GetInterval(), 1000u);

    auto v = Ref<ProcessValue>::create();
    // 0xFFFFFF is the default colour, so it is not written. Other colours are saved in
    // hexadecimal, 255 as 0xFF, and the unit as a word, and both must read back as numbers.
    EXPECT_FALSE(v->SetLineColor(0xFFFFFF));
    EXPECT_EQ(save(v.get()), "<Root Type=\"47\"/>");
    v->SetLineColor(255);
    v->SetUnit(5);
    EXPECT_EQ(
        save(v.get()),
        "<Root Type=\"47\">\r\n\t<LineColor>0xFF</LineColor>\r\n\t<Unit>BytesPerSecond</Unit>\r\n</Root>");
    Ref<ProcessValue> vBack(loadAs<ProcessValue>("out.cfg"));
    EXPECT_EQ(vBack->GetLineColor(), 255);
    EXPECT_EQ(vBack->GetUnit(), 5);

    // A counter of another process setting is not removed.
    auto mine = Ref<ProcessSetting>::create();
    mine->AddNewProcessValue()->Release();
    ProcessValue* foreign = p->AddNewProcessValue();
    // Clears the flag first, so that the check below tells only whether the removal changed
    // anything.
    mine->SetModified(false);
    mine->RemoveProcessValue(foreign);
    EXPECT_EQ(mine->GetProcessValueCount(), 1u);
    EXPECT_FALSE(mine->IsModified());
    // The caller's reference from adding the counter to p is still open, because the refused
    // removal did not use it up.
    foreign->Release();
}

}  // namespace
