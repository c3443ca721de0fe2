/*
 * Checks the stored filter, highlight, trigger and alias sets and the gallery that holds them. The
 * tests of the file form build objects in memory, save them and compare the exact text, then load
 * the same file and compare the two objects, so save has to come before load("out.cfg"). Calls
 * that add, get or find an entry hand the caller a reference of its own, which is released at
 * once, at the end of the test or by a Ref, while the collection keeps another. The last test goes
 * through the CI handles instead of raw pointers.
 */
#include "ConfigTestSupport.h"
#include "config/HighlightFilterRelease.h"

namespace {

class StoredSets : public TempDirTest {};

TEST_F(StoredSets, SetAttributesAndValueElements) {
    auto f = Ref<StoredContentFilter>::create();
    EXPECT_EQ(save(f.get()), "<Root Type=\"37\"/>");
    // Both flags start as true, which is why the first save leaves them out and each appears as 0
    // once it is false.
    f->SetFilterRemoves(false);
    f->SetRuntimeFilter(false);
    EXPECT_EQ(save(f.get()),
              "<Root "
              "Type=\"37\">\r\n\t<FilterRemoves>0</FilterRemoves>\r\n\t<RuntimeFilter>0</RuntimeFilter>\r\n</"
              "Root>");
    // The attributes come out in a fixed order, Name, FilePattern, UID, whatever the order of the
    // setter calls.
    f->SetUID(u"U1");
    f->SetName(u"n");
    f->SetFilePattern(u"p");
    f->SetExternManaged(true);
    f->AddNewFilterSetting()->Release();  // an entry at its defaults is still written
    EXPECT_EQ(
        save(f.get()),
        "<Root Type=\"37\" Name=\"n\" FilePattern=\"p\" UID=\"U1\">\r\n\t<FilterRemoves>0</FilterRemoves>"
        "\r\n\t<RuntimeFilter>0</RuntimeFilter>\r\n\t<ExternManaged>1</ExternManaged>\r\n\t<FilterSetting "
        "Type=\"36\">\r\n\t\t<Lines>0</Lines>\r\n\t</FilterSetting>\r\n</Root>");
    Ref<StoredContentFilter> back(dynamic_cast<StoredContentFilter*>(load("out.cfg")));
    // The cast gives null if the loaded root is of another class, so stop here before it is
    // dereferenced.
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->Compare(f.get()), 0);
    EXPECT_EQ(u8(back->GetUID()), "U1");

    // An element read after the attributes wins; an entry of another "Type" is still a filter entry.
    write(file("in.cfg"),
          "<Root Type=\"37\" Name=\"attr\"><Name>element</Name><FilterSetting Type=\"33\"><Lines>2</Lines>"
          "</FilterSetting><FilterSetting Type=\"36\"><Lines>2</Lines></FilterSetting></Root>");
    Ref<StoredContentFilter> read(dynamic_cast<StoredContentFilter*>(load("in.cfg")));
    EXPECT_EQ(u8(read->GetName()), "element");
    ASSERT_EQ(read->GetFilterSettingCount(), 2u);
    Ref<FilterSetting> second(read->GetFilterSettingAt(1));
    Ref<FilterSetting> found(read->FindFilterSetting(second.get()));
    Ref<FilterSetting> first(read->GetFilterSettingAt(0));
    EXPECT_EQ(found.get(), first.get());

    auto t = Ref<StoredTriggerSetting>::create();
    t->SetTriggerCount(-3);
    EXPECT_EQ(save(t.get()), "<Root Type=\"40\">\r\n\t<TriggerCount>-3</TriggerCount>\r\n</Root>");
    // 0 is the default count, so going back to it removes the element again instead of writing a
    // 0.
    t->SetTriggerCount(0);
    EXPECT_EQ(save(t.get()), "<Root Type=\"40\"/>");
}

TEST_F(StoredSets, MoreEntriesIsGreaterAndResetEmpties) {
    auto two = Ref<StoredHighlightFilter>::create();
    auto three = Ref<StoredHighlightFilter>::create();
    for (int n = 0; n < 2; ++n) {
        HighlightSetting* h = two->AddNewHighlightSetting();
        // A text that sorts high must not help the shorter set: the number of entries decides
        // before their contents are looked at.
        h->SetDescription(u"zzz");
        h->Release();
    }
    for (int n = 0; n < 3; ++n) three->AddNewHighlightSetting()->Release();
    EXPECT_EQ(three->Compare(two.get()), 1);
    EXPECT_EQ(two->Compare(three.get()), -1);

    auto aliases = Ref<StoredAliases>::create();
    aliases->SetName(u"n");
    aliases->SetUID(u"u");
    aliases->SetExternManaged(true);
    for (int n = 0; n < 3; ++n) aliases->AddNewAlias()->Release();
    // Entries, both texts and the flag were all set above, so a Reset that missed one of them
    // would fail a check below.
    aliases->Reset();
    EXPECT_EQ(aliases->GetAliasCount(), 0u);
    EXPECT_EQ(u8(aliases->GetName()), "");
    EXPECT_EQ(u8(aliases->GetUID()), "");
    EXPECT_FALSE(aliases->GetExternManaged());
}

TEST_F(StoredSets, GalleryWritesItsListsInOrder) {
    auto g = Ref<Gallery>::create();
    // A plain pointer into the object that g holds; it takes no reference and is valid only while
    // g lives.
    auto* impl = &g.impl();
    EXPECT_TRUE(impl->IsEmpty());
    EXPECT_EQ(save(g.get()), "<Root Type=\"38\"/>");
    // Added in the opposite order, written in list order.
    StoredAliases* a = g->AddNewStoredAlias();
    // The new child is still at its defaults, yet its presence alone makes the gallery non-empty.
    EXPECT_FALSE(impl->IsEmpty());
    a->SetName(u"a");
    a->Release();
    g->AddNewTrigger()->Release();
    g->AddNewHighlightFilter()->Release();
    StoredContentFilter* f = g->AddNewFilter();
    f->SetName(u"f");
    f->Release();
    // The untouched trigger and highlight filter still get an element with their type id, so no
    // entry is lost on the way through the file.
    EXPECT_EQ(save(g.get()),
              "<Root Type=\"38\">\r\n\t<Filter Type=\"37\" Name=\"f\"/>\r\n\t<HighlightFilter Type=\"39\"/>"
              "\r\n\t<Trigger Type=\"40\"/>\r\n\t<StoredAlias Type=\"46\" Name=\"a\"/>\r\n</Root>");
    Ref<Gallery> back(dynamic_cast<Gallery*>(load("out.cfg")));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->Compare(g.get()), 0);
    // Loading fills the object without leaving the modified mark set.
    EXPECT_FALSE(back->IsModified());
}

TEST_F(StoredSets, GalleryFindsByExactNameFirstMatch) {
    auto g = Ref<Gallery>::create();
    StoredHighlightFilter* sets[3];
    // These pointers own the callers' references until the loop further down releases them.
    for (auto*& s : sets) s = g->AddNewHighlightFilter();
    sets[0]->SetName(u"Errors");
    sets[1]->SetName(u"errors");
    sets[2]->SetName(u"errors");
    // The third set has the same name as the second, so the pointer check below shows which of the
    // two was returned.
    sets[2]->SetMultiHighlight(true);
    Ref<StoredHighlightFilter> hit(g->FindHighlightFilterByName(u"errors"));
    EXPECT_EQ(hit.get(), sets[1]);
    // A miss gives null, so there is nothing to release. Other case, a mere prefix, a name that
    // only another list holds and a null name all miss.
    EXPECT_EQ(g->FindHighlightFilterByName(u"ERRORS"), nullptr);
    EXPECT_EQ(g->FindHighlightFilterByName(u"error"), nullptr);
    EXPECT_EQ(g->FindFilterByName(u"errors"), nullptr);
    EXPECT_EQ(g->FindHighlightFilterByName(nullptr), nullptr);
    for (auto* s : sets) s->Release();

    // Collection order counts in the fingerprint.
    const std::u16string before = g->Fingerprint();
    // Errors goes from index 0 to the end. The gallery holds the same three sets as before, only
    // in another order.
    EXPECT_TRUE(g->MoveHighlightFilter(0, 2));
    EXPECT_NE(g->Fingerprint(), before);
}

TEST_F(StoredSets, GalleryAssignCopiesIndependently) {
    auto source = Ref<Gallery>::create();
    StoredAliases* set = source->AddNewStoredAlias();
    set->SetName(u"s");
    Alias* alias = set->AddNewAlias();
    alias->SetText(u"t");
    auto copy = Ref<Gallery>::create();
    copy->AddNewFilter()->Release();  // replaced by the assignment
    copy->Assign(source.get());
    EXPECT_EQ(copy->Compare(source.get()), 0);
    EXPECT_EQ(copy->GetFilterCount(), 0u);
    Ref<StoredAliases> copied(copy->GetStoredAliasAt(0));
    ASSERT_NE(copied.get(), nullptr);
    // The set and the alias inside it must both be new objects; sharing at either level would let
    // the edits below reach the source.
    EXPECT_NE(copied.get(), set);
    Ref<Alias> copiedAlias(copied->GetAliasAt(0));
    EXPECT_NE(copiedAlias.get(), alias);
    copiedAlias->SetText(u"changed");
    copied->SetName(u"other");
    EXPECT_EQ(u8(alias->GetText()), "t");
    EXPECT_EQ(u8(set->GetName()), "s");
    EXPECT_NE(copy->Compare(source.get()), 0);
    alias->Release();
    set->Release();

    // Reset empties all four lists.
    copy->AddNewTrigger()->Release();
    copy->Reset();
    EXPECT_TRUE(copy.impl().IsEmpty());
}

}  // namespace

namespace {

// A handle given back through ReleaseWithUid: a filter without a UID gets one, one with a UID keeps it.
TEST_F(StoredSets, ReleaseWithUidGivesANewFilterAnIdentifier) {
    auto gallery = Ref<Gallery>::create();
    CIGallery g(gallery.get(), true);
    CIStoredHighlightFilter first = g.createHighlightFilter();
    CIStoredHighlightFilter second = g.createHighlightFilter();
    CIStoredHighlightFilter named = g.createHighlightFilter();
    named.setUID(u"kept");
    for (CIStoredHighlightFilter* handle : {&first, &second, &named}) {
        ReleaseWithUid(*handle);
        EXPECT_EQ(handle->get(), nullptr) << "the handle is empty afterwards";
    }
    CIStoredHighlightFilter none;
    ReleaseWithUid(none);  // nothing to release
    EXPECT_EQ(none.get(), nullptr);

    // The handles are empty by now, so the filters are read back through the gallery, by index in
    // the order of creation.
    ASSERT_EQ(g.getHighlightFilterCount(), 3u);
    const std::string a = u8(g.getHighlightFilterAt(0).getUID()), b = u8(g.getHighlightFilterAt(1).getUID());
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b) << "each filter has its own";
    EXPECT_EQ(u8(g.getHighlightFilterAt(2).getUID()), "kept");
    // The gallery holds the only references left: the handles gave theirs back.
    StoredHighlightFilter* const kept = g.getHighlightFilterAt(0).get();
    // Release returns the count that is left: 1 plus 1 minus 1 is 1, the gallery's own reference.
    // A handle that had kept its reference would make it 2.
    kept->AddRef();
    EXPECT_EQ(kept->Release(), 1);
}

}  // namespace
