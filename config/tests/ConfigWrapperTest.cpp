/*
 * Checks the CI wrapper classes, which hold one counted reference to a configuration object and
 * forward calls to its interface. The tests follow the reference count through copying, assignment
 * and child access, and expect an empty wrapper for null, for an object of another class and for
 * an index out of range. They also pin down when a setter, a move or a removal reports and marks a
 * change. The modified flag is therefore cleared right before such a step, so that earlier
 * building does not hide the result.
 */
#include "ConfigTestSupport.h"
#include "config/ConfigWrappers.h"

namespace {

// Holds for an interface when WrapperOf names a wrapper type for it. The assertions below are
// settled at compile time, so a wrapper that goes missing stops the build.
template <class I>
concept Wrapped = requires {
    typename config::WrapperOf<I>::type;
};
static_assert(Wrapped<FindSetting> && Wrapped<Gallery> && Wrapped<ShowAgainOptions>);
static_assert(!Wrapped<DateTime> && !Wrapped<StringList>,
              "classes opened with CFG_BARE_CLASS have no wrapper");

// Reads the count without changing it. The object must not be null and must be built on
// ConfigObjectImpl, as the cast's result is used unchecked.
int refs(ConfigObject* o) { return dynamic_cast<config::ConfigObjectImpl*>(o)->refCount(); }

TEST(ConfigWrapper, ReferenceCountsStayExact) {
    auto find = Ref<FindSetting>::create();
    ASSERT_EQ(refs(find.get()), 1);
    {
        // With true the wrapper adds its own reference, so the count goes from 1 to 2. The copy
        // makes it 3 and the assignment to other makes it 4.
        CIFindSetting kept(find.get(), true);
        EXPECT_EQ(refs(find.get()), 2);
        CIFindSetting copy(kept);
        EXPECT_EQ(refs(find.get()), 3);
        CIFindSetting other;
        other = copy;
        EXPECT_EQ(refs(find.get()), 4);
        // Assigning a wrapper to itself must neither add nor drop a reference, so the count stays
        // at 4 both here and through the alias.
        other = other;
        EXPECT_EQ(refs(find.get()), 4);
        CIFindSetting& alias = kept;
        kept = alias;
        EXPECT_EQ(refs(find.get()), 4);
        other = CIFindSetting();  // assigning over a holding wrapper gives its reference back
        EXPECT_EQ(refs(find.get()), 3);
        EXPECT_EQ(other.get(), nullptr);
    }
    EXPECT_EQ(refs(find.get()), 1);

    // Without the flag a wrapper adopts the reference its builder owns.
    find->AddRef();
    { CIFindSetting adopted(find.get(), false); }
    // AddRef had made it 2, and the adopting wrapper took that extra reference with it when it
    // ended.
    EXPECT_EQ(refs(find.get()), 1);

    // The only holder: the object dies with the last wrapper, clones included.
    CIFindSetting clone(find->Clone(), true);
    // A clone arrives with no holder, so the wrapper that adds a reference is the only one.
    EXPECT_EQ(refs(clone.get()), 1);
    clone.setExpression(u"x");
    EXPECT_EQ(u8(find->GetExpression()), "");
}

TEST(ConfigWrapper, WrongClassOrNullGivesAnEmptyWrapper) {
    auto alias = Ref<Alias>::create();
    // A refused object must not be left with an extra reference, so the count is still 1
    // afterwards.
    CIFindSetting wrong(alias.get(), true);
    EXPECT_EQ(wrong.get(), nullptr);
    EXPECT_EQ(refs(alias.get()), 1);
    CIAlias right(alias.get(), true);
    EXPECT_EQ(right.get(), alias.get());
    CIGallery none(nullptr, true);
    EXPECT_EQ(none.get(), nullptr);
}

TEST(ConfigWrapper, ForwardersUseTheInterfaceRules) {
    auto find = Ref<FindSetting>::create();
    CIFindSetting w(find.get(), true);
    // The TypeValue accessors are getType and setType on the wrapper.
    EXPECT_FALSE(w.setType(0));
    // Type was 0 already, so the setter returned false and left the object unmarked. The step to 2
    // is a real change and does both.
    EXPECT_FALSE(find->IsModified());
    EXPECT_TRUE(w.setType(2));
    EXPECT_EQ(find->GetTypeValue(), 2);
    EXPECT_EQ(w.getTypeDefault(), 0);
    EXPECT_TRUE(find->IsModified());
    EXPECT_TRUE(w.toggleMatchCase());
    EXPECT_EQ(w.getMaxLineDifferenceDefault(), -1);

    auto pattern = Ref<FindFilesPattern>::create();
    CIFindFilesPattern p(pattern.get(), true);
    p.addFolders(u"/b", true);
    p.addFolders(u"/a", false);
    // The folders come back sorted, not in the order they were added: "/a" went in second and
    // stands at index 0.
    EXPECT_EQ(p.getFoldersCount(), 2u);
    EXPECT_EQ(u8(p.getFoldersAt(0)), "/a");
    EXPECT_EQ(p.getFolders(), (std::vector<std::u16string>{u"/a", u"/b"}));

    // A default handed out by value.
    auto query = Ref<QuerySetting>::create();
    CIQuerySetting q(query.get(), true);
    const std::u16string a = q.getUidDefault();
    EXPECT_EQ(a.size(), 32u);
    // Each call makes a new identifier, so two defaults differ from each other and from the one
    // the object holds.
    EXPECT_NE(a, q.getUidDefault());
    EXPECT_NE(a, q.getUid());
    EXPECT_EQ(q.getType(), 1);
}

TEST(ConfigWrapper, ChildAccessAdoptsAndStaysInRange) {
    auto filter = Ref<FilterSetting>::create();
    CIFilterSetting f(filter.get(), true);
    // The getter hands out a reference that this test must release itself. It is included in the
    // count taken next and given back only after the last comparison.
    FindSetting* end = filter->GetEndMatch();
    const int before = refs(end);
    {
        CIFindSetting e = f.getEndMatch();
        EXPECT_EQ(e.get(), end);
        EXPECT_EQ(refs(end), before + 1);
        EXPECT_NE(f.getStartMatch().get(), end);
    }
    EXPECT_EQ(refs(end), before);
    end->Release();

    auto query = Ref<QuerySetting>::create();
    CIQuerySetting q(query.get(), true);
    CIAxisSettings x = q.getXAxis();
    EXPECT_TRUE(x.getAutoMin());
    EXPECT_EQ(x.getMaxValue(), 100.0);
    EXPECT_EQ(refs(x.get()), 2);
    EXPECT_EQ(q.getSearchExpressionCount(), 0u);
    // An index into an empty list gives an empty wrapper, so callers have to test the wrapper
    // before using it.
    EXPECT_EQ(q.getSearchExpressionAt(0).get(), nullptr);

    auto gallery = Ref<Gallery>::create();
    CIGallery g(gallery.get(), true);
    StoredTriggerSetting* t = gallery->AddNewTrigger();
    // From here on only the gallery's list keeps the trigger alive, so the pointer is good for the
    // comparison below as long as the trigger stays in that list.
    t->Release();
    // The count itself is one past the last index and already out of range.
    EXPECT_EQ(g.getTriggerAt(g.getTriggerCount()).get(), nullptr);
    EXPECT_EQ(g.getTriggerAt(0).get(), t);
    EXPECT_EQ(g.getFilterAt(0).get(), nullptr);
    gallery->SetModified(false);
    CIStoredContentFilter created = g.createFilter();
    EXPECT_EQ(refs(created.get()), 2);  // the list's and the wrapper's
    EXPECT_TRUE(gallery->IsModified());
    // With a single filter, index 1 is out of range and the move fails. Moving 3 to 3 still
    // reports success: equal indexes count as nothing to do, whether or not an entry is there.
    EXPECT_FALSE(g.moveFilter(0, 1));
    EXPECT_TRUE(g.moveFilter(3, 3));
}

TEST(ConfigWrapper, RemoveAtKeepsTheOthersAndHeldEntriesAlive) {
    auto set = Ref<StoredAliases>::create();
    CIStoredAliases s(set.get(), true);
    // The wrapper returned by createAlias ends with the statement, while the list keeps the alias
    // and its text.
    for (const char16_t* text : {u"a", u"b", u"c"}) s.createAlias().setText(text);
    // Holds the middle alias across its removal. The list then gives up its reference, and this
    // wrapper is left as the only holder with the text intact.
    CIAlias b = s.getAliasAt(1);
    auto& self = dynamic_cast<config::ConfigObjectImpl&>(*set.get());
    set->SetModified(false);
    // Index 3 is one past the end, so nothing is removed and the object is not marked as changed.
    s.removeAliasAt(3);
    EXPECT_EQ(s.getAliasCount(), 3u);
    EXPECT_FALSE(self.IsSelfModified());
    s.removeAliasAt(1);
    ASSERT_EQ(s.getAliasCount(), 2u);
    EXPECT_TRUE(self.IsSelfModified());
    EXPECT_EQ(u8(s.getAliasAt(0).getText()), "a");
    EXPECT_EQ(u8(s.getAliasAt(1).getText()), "c");
    EXPECT_EQ(u8(b.getText()), "b");
    EXPECT_EQ(refs(b.get()), 1);
    EXPECT_TRUE(s.moveAlias(1, 0));
    EXPECT_EQ(u8(s.getAliasAt(0).getText()), "c");
}

TEST(ConfigWrapper, CompareOrdersEmptyFirst) {
    auto a = Ref<Gallery>::create();
    auto b = Ref<Gallery>::create();
    const CIGallery empty, ga(a.get(), true), gb(b.get(), true);
    EXPECT_EQ(empty.compare(CIGallery()), 0);
    EXPECT_EQ(empty.compare(ga), -1);
    EXPECT_EQ(ga.compare(empty), 1);
    EXPECT_EQ(ga.compare(gb), 0);
    // One stored alias is enough to put a after b, and swapping the sides has to turn the sign.
    a->AddNewStoredAlias()->Release();
    EXPECT_EQ(ga.compare(gb), 1);
    EXPECT_EQ(gb.compare(ga), -1);
}

}  // namespace

namespace {

TEST(ConfigWrapper, LayoutAndFavoriteChildrenAndMarkedReal) {
    // CreateConfigObject returns an object with a reference already taken, so the wrapper adopts
    // it. Passing true here would leave one reference that nobody gives back.
    CIFavoriteSet set(GetConfigFactory()->CreateConfigObject(FavoriteSet::kTypeId), false);
    CIFavoriteFileEntry first = set.createFilePattern();
    CIFavoriteFileEntry second = set.createFilePattern();
    EXPECT_EQ(set.getFilePatternCount(), 2u);
    EXPECT_TRUE(set.moveFilePattern(0, 1));
    EXPECT_EQ(set.getFilePatternAt(0).get(), second.get());
    set.removeFilePatternAt(5);  // out of range: nothing
    // After the move, index 0 is the pattern created second. Its removal leaves the wrapper as its
    // only holder.
    set.removeFilePatternAt(0);
    EXPECT_EQ(set.getFilePatternCount(), 1u);
    EXPECT_EQ(dynamic_cast<config::ConfigObjectImpl*>(second.get())->refCount(), 1);  // only ours now

    CIAppearance look(GetConfigFactory()->CreateConfigObject(Appearance::kTypeId), false);
    EXPECT_NE(look.getViewFont().get(), look.getLogWindowFont().get());
    EXPECT_NE(look.getColoring().get(), nullptr);

    CIFrameWindowCfg frame(GetConfigFactory()->CreateConfigObject(FrameWindowCfg::kTypeId), false);
    // The position has a separate mark that says whether it counts. Setting a position turns the
    // mark on, and clearing it is a step of its own.
    EXPECT_FALSE(frame.isSplitPositionValid());
    EXPECT_TRUE(frame.setSplitPosition(0.25));
    EXPECT_TRUE(frame.isSplitPositionValid());
    frame.clearSplitPositionValid();
    EXPECT_FALSE(frame.isSplitPositionValid());

    CIRecentSettings empty;
    CIRecentSettings recent(GetConfigFactory()->CreateConfigObject(RecentSettings::kTypeId), false);
    EXPECT_EQ(empty.compare(recent), -1);
    EXPECT_NE(recent.getDirectories().get(), nullptr);
    EXPECT_EQ(recent.getDialogPositionAt(0).get(), nullptr);
}

}  // namespace

namespace {

// The shared configuration's handle over a fresh object: defaults, setters that report and mark a
// change only when there is one, the toggle.
using SharedHandles = TempDirTest;

TEST_F(SharedHandles, SharedConfigMembersChangeAndMarkOnlyRealChanges) {
    CISharedConfig shared(GetConfigFactory()->CreateConfigObject(SharedConfig::kTypeId), false);
    // A plain pointer without a reference, good only as long as the wrapper above holds the
    // object.
    ConfigObject* object = shared.get();
    ASSERT_TRUE(object);
    EXPECT_EQ(u8(shared.getRemoteIdDefault()), "");
    EXPECT_FALSE(shared.getRemoteUploadDefault());
    EXPECT_EQ(u8(shared.getChangeIdDefault()), "");
    EXPECT_EQ(u8(shared.getEncryptionIDDefault()), "");
    EXPECT_EQ(shared.getReloadTimeoutDefault(), 120);
    EXPECT_EQ(u8(shared.getCodeDefault()), "");
    EXPECT_EQ(shared.getReloadTimeout(), 120);

    object->SetModified(false);
    // 120 is the default and the value held, so there is nothing to change. The member stays out
    // of the saved file as well.
    EXPECT_FALSE(shared.setReloadTimeout(120));
    EXPECT_FALSE(shared.setRemoteId(nullptr)) << "null is the empty text it holds";
    EXPECT_FALSE(shared.setCode(u""));
    EXPECT_FALSE(object->IsModified());
    EXPECT_EQ(save(object).find("ReloadTimeout"), std::string::npos);

    // The toggle returns the new state: true in the first round, false in the second. The flag is
    // cleared each time because going back to the default is a change too.
    for (int round = 0; round < 2; ++round) {
        object->SetModified(false);
        EXPECT_EQ(shared.toggleRemoteUpload(), round == 0);
        EXPECT_TRUE(object->IsModified()) << round;
    }
    EXPECT_FALSE(shared.getRemoteUpload());

    object->SetModified(false);
    EXPECT_TRUE(shared.setReloadTimeout(30));
    EXPECT_TRUE(shared.setRemoteId(u"team"));
    EXPECT_FALSE(shared.setRemoteId(u"team"));
    EXPECT_TRUE(object->IsModified());
    const std::string xml = save(object);
    EXPECT_NE(xml.find("<ReloadTimeout>30</ReloadTimeout>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<RemoteId>team</RemoteId>"), std::string::npos) << xml;
}

// The gallery's alias sets: moves by index, out-of-range moves and handles.
TEST(ConfigWrapper, GalleryStoredAliasMovesAndBounds) {
    CIGallery gallery(GetConfigFactory()->CreateConfigObject(Gallery::kTypeId), false);
    // Joins the names in list order, so that one short text such as "CAB" shows the whole order.
    const auto names = [&] {
        std::string all;
        for (uint64_t i = 0; i < gallery.getStoredAliasCount(); ++i)
            all += u8(gallery.getStoredAliasAt(i).getName());
        return all;
    };
    // Rebuilds the list as A, B, C before each case, so that no case depends on the one before.
    // The flag is cleared last because the building itself changes the gallery.
    const auto fill = [&] {
        while (gallery.getStoredAliasCount() > 0) gallery.removeStoredAliasAt(0);
        for (const char16_t* name : {u"A", u"B", u"C"}) gallery.createStoredAlias().setName(name);
        gallery.get()->SetModified(false);
    };
    struct Case {
        uint64_t from, to;
        bool result;
        const char* order;
        bool modified;
    };
    // The target is the index the entry has after the move: taking A from 0 to 2 leaves B, C and
    // then puts A behind them, giving BCA. A move onto itself succeeds without marking a change,
    // and an index of 3 fails on either side.
    for (const Case c :
         {Case{2, 0, true, "CAB", true}, Case{0, 2, true, "BCA", true}, Case{1, 1, true, "ABC", false},
          Case{0, 3, false, "ABC", false}, Case{3, 0, false, "ABC", false}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        fill();
        EXPECT_EQ(gallery.moveStoredAlias(c.from, c.to), c.result);
        EXPECT_EQ(names(), c.order);
        EXPECT_EQ(dynamic_cast<config::ConfigObjectImpl&>(*gallery.get()).IsSelfModified(), c.modified);
    }
    EXPECT_EQ(gallery.getStoredAliasAt(3).get(), nullptr);
    gallery.removeStoredAliasAt(3);
    EXPECT_EQ(names(), "ABC");
    // A new set starts with empty texts, its UID included; no identifier is made for it here.
    CIStoredAliases created = gallery.createStoredAlias();
    EXPECT_EQ(u8(created.getName()), "");
    EXPECT_EQ(u8(created.getFilePattern()), "");
    EXPECT_EQ(u8(created.getUID()), "");
    EXPECT_FALSE(created.getExternManaged());
}

}  // namespace
