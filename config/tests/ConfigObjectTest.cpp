/*
 * Checks what the configuration classes have in common: creation by type id, reference counts,
 * modified marks, child collections, value lists, reset, assignment, comparison, cloning and
 * fingerprints. The factory test and the flag test walk the table of class descriptions, so they
 * cover whatever classes it lists; the others use a few concrete classes as samples. The modified
 * mark stays set once raised, so many steps clear it first to see their own effect alone. Raw
 * pointers from create, add, get and find calls carry a reference that the test must release,
 * whereas a clone starts at a count of zero and needs an AddRef first.
 */
#include <cmath>

#include "ConfigTestSupport.h"
#include "config/Md5Context.h"

using config::ConfigObjectImpl;
using config::PropKind;

namespace {

TEST(ConfigFactory, CreatesEveryClassByTypeIdAndNothingElse) {
    const auto classes = config::configClasses();
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(classes.empty());
    for (const config::ClassDesc* c : classes) {
        ConfigObject* o = GetConfigFactory()->CreateConfigObject(c->typeId);
        ASSERT_NE(o, nullptr) << c->name;
        // The reference count and the accessors by row index used below belong to the
        // implementation, so the public pointer is cast to it.
        auto* impl = dynamic_cast<ConfigObjectImpl*>(o);
        ASSERT_NE(impl, nullptr);
        EXPECT_EQ(o->GetType(), c->typeId) << c->name;
        EXPECT_EQ(impl->refCount(), 1);
        EXPECT_FALSE(o->IsModified()) << c->name;
        EXPECT_FALSE(o->HasOwner());
        // A fresh identifier, or a text written whenever it is not empty, makes a new object
        // non-empty.
        bool notEmpty = false;
        for (const config::PropDesc& p : c->props) {
            notEmpty = notEmpty || (p.flags & config::kFreshId) ||
                       ((p.flags & config::kUnlessEmpty) && p.initText && *p.initText);
        }
        EXPECT_EQ(impl->IsEmpty(), !notEmpty) << c->name;
        // Every defaulted property starts at its default.
        for (std::size_t k = 0; k < c->props.size(); ++k) {
            const int i = static_cast<int>(k);
            const config::PropDesc& p = c->props[k];
            // Fresh identifiers have no fixed value to compare with, and rows that are always
            // written are left out as well.
            if (p.always() || (p.flags & config::kFreshId)) continue;
            switch (p.kind) {
                case PropKind::Real:
                    EXPECT_EQ(impl->realAt(i), impl->defaultReal(i)) << c->name << "." << p.name;
                    break;
                case PropKind::Text:
                case PropKind::Scrambled:
                    EXPECT_EQ(u8(impl->textAt(i)), u8(impl->defaultText(i))) << c->name << "." << p.name;
                    break;
                // Lists and child objects have no single default value to compare.
                case PropKind::TextList:
                case PropKind::IntList:
                case PropKind::UIntList:
                case PropKind::Child:
                case PropKind::Children:
                    break;
                // Flags, enums and the other whole-number kinds are read through the integer
                // accessor.
                default:
                    EXPECT_EQ(impl->intAt(i), impl->defaultInt(i)) << c->name << "." << p.name;
                    break;
            }
        }
        // Creation gave the caller the sole reference, so one Release must bring the count to 0;
        // anything higher would mean that the object leaked.
        EXPECT_EQ(o->Release(), 0);
    }
    // Ids without a class must give null and not some fallback object. The list has zero, gaps
    // between used ids and one large number.
    for (std::uint32_t id : {0u, 1u, 4u, 5u, 7u, 12u, 13u, 16u, 30u, 77u, 1000u}) {
        EXPECT_EQ(GetConfigFactory()->CreateConfigObject(id), nullptr) << id;
    }
}

TEST(ConfigObject, ReferenceCountsAndModifiedFlags) {
    auto* account = dynamic_cast<AccountSettings*>(GetConfigFactory()->CreateConfigObject(59));
    ASSERT_NE(account, nullptr);
    // Both calls return the new count. It starts at 1 on creation, so the results are 2, 1 and 0,
    // and the pointer must not be used after that.
    EXPECT_EQ(account->AddRef(), 2);
    EXPECT_EQ(account->Release(), 1);
    EXPECT_EQ(account->Release(), 0);  // destroyed

    auto dict = Ref<Dictionary>::create();
    Translate* t = dict->AddNewTranslation();
    ASSERT_NE(t, nullptr);
    dict->SetModified(false);
    t->SetModified(true);
    // IsModified also looks at the children, while IsSelfModified tells only about the object's
    // own mark, so a change in the child shows in the first and not in the second.
    EXPECT_TRUE(dict->IsModified());
    EXPECT_FALSE(dict.impl().IsSelfModified());
    // A child held elsewhere outlives its parent.
    EXPECT_TRUE(t->SetText(u"kept"));
    // The explicit destructor call drops the dictionary now instead of at the end of the scope.
    // The placement new that follows puts a null Ref in the same storage, so that the automatic
    // destructor still finds a valid object.
    dict.~Ref();
    new (&dict) Ref<Dictionary>(nullptr);
    EXPECT_EQ(u8(t->GetText()), "kept");
    // A result of 0 shows that the dictionary gave back its own reference when it went away.
    EXPECT_EQ(t->Release(), 0);
}

TEST(ConfigObject, SettersMarkOnlyRealChanges) {
    auto a = Ref<AccountSettings>::create();
    struct Step {
        const char16_t* value;
        bool changed;
    };
    // null on empty: no change; case-only change: a change.
    const Step steps[] = {{nullptr, false},    {u"", false},       {u"Archive", true},
                          {u"Archive", false}, {u"archive", true}, {nullptr, true}};
    for (const Step& s : steps) {
        a->SetModified(false);
        // Return value and modified mark must agree. In the last step null acts as the empty text
        // and replaces "archive", so it counts as a change.
        EXPECT_EQ(a->SetName(s.value), s.changed) << u8(s.value);
        EXPECT_EQ(a->IsModified(), s.changed);
    }

    auto p = Ref<ProxySettings>::create();
    // A new object already holds port 0, so this is no change.
    EXPECT_FALSE(p->SetPort(0));
    EXPECT_TRUE(p->SetPort(8080));
    EXPECT_TRUE(p->SetTypeValue(7));  // any value is stored
    EXPECT_EQ(p->GetTypeValue(), 7);
    // GetType is the type id of the class, 44, and has nothing to do with the stored TypeValue of
    // 7.
    EXPECT_EQ(p->GetType(), 44u);
}

TEST(ConfigObject, FlagTogglesTwiceBackToTheStartButStaysModified) {
    // Every flag of every class: the generic accessor behind ToggleX.
    for (const config::ClassDesc* c : config::configClasses()) {
        for (std::size_t k = 0; k < c->props.size(); ++k) {
            if (c->props[k].kind != PropKind::Flag) continue;
            // A new object for each flag, so that the mark checked below can come only from
            // toggling this flag.
            ConfigObjectImpl* o = config::createConfigImpl(c->typeId);
            const int i = static_cast<int>(k);
            const bool start = o->flagAt(i);
            // toggle returns the new value, not the old one.
            EXPECT_EQ(o->toggle(i), !start);
            EXPECT_EQ(o->toggle(i), start);
            // The mark records that a change took place, not that the value now differs from where
            // it began.
            EXPECT_TRUE(o->IsModified());
            o->Release();
        }
    }
}

TEST(ConfigObject, ChildCollections) {
    auto d = Ref<TempStorage>::create();
    EXPECT_EQ(d->GetTempFileAt(0), nullptr);
    d->ClearTempFile();
    EXPECT_FALSE(d->IsModified());  // clearing an empty list marks nothing

    TempFileEntry* a = d->AddNewTempFile();
    // The 0 is the index of the property row within the class, not the index of an entry.
    EXPECT_EQ(d.impl().children(0).size(), 1u);
    EXPECT_EQ(dynamic_cast<ConfigObjectImpl*>(a)->refCount(), 2);  // list and caller
    EXPECT_TRUE(d->IsModified());
    a->SetPath(u"/tmp/a");
    TempFileEntry* b = d->AddNewTempFile();
    b->SetPath(u"/tmp/b");
    TempFileEntry* c = d->AddNewTempFile();
    // Same path as b on purpose: two equal but separate entries tell a search by value from a
    // search by identity.
    c->SetPath(u"/tmp/b");
    EXPECT_EQ(d->GetTempFileCount(), 3u);

    // Find gives the first equal entry, with a reference for the caller.
    auto like = Ref<TempFileEntry>::create();
    // This object is in no list. Find compares values and so gives b, the first of the two equal
    // entries, while IndexOf compares pointers and gives -1 for it.
    like->SetPath(u"/tmp/b");
    TempFileEntry* found = d->FindTempFile(like.get());
    EXPECT_EQ(found, b);
    found->Release();
    EXPECT_EQ(d->IndexOfTempFile(like.get()), -1);  // identity, not equality
    EXPECT_EQ(d->IndexOfTempFile(c), 2);

    // Move table.
    d->SetModified(false);
    // Moving an entry onto its own place succeeds but changes nothing, so no mark is set.
    EXPECT_TRUE(d->MoveTempFile(2, 2));
    EXPECT_FALSE(d.impl().IsSelfModified());
    // The last index is 2, so a move to 5 is refused. The value lists differ here: MoveString
    // takes an index that is too large as the last entry.
    EXPECT_FALSE(d->MoveTempFile(0, 5));
    EXPECT_TRUE(d->MoveTempFile(0, 2));  // a, b, c -> b, c, a
    EXPECT_EQ(d->IndexOfTempFile(a), 2);
    EXPECT_EQ(d->IndexOfTempFile(b), 0);
    EXPECT_TRUE(d.impl().IsSelfModified());

    // Truncate releases from the end and marks nothing.
    d->SetModified(false);
    // The argument is the number of entries to keep and the result is the number left: b, c, a
    // becomes b.
    EXPECT_EQ(d->TruncateTempFile(1), 1u);
    EXPECT_FALSE(d.impl().IsSelfModified());
    EXPECT_EQ(dynamic_cast<ConfigObjectImpl*>(a)->refCount(), 1);  // only the caller now

    // A child held by a caller survives Clear and Remove.
    d->RemoveTempFile(b);
    EXPECT_EQ(d->GetTempFileCount(), 0u);
    EXPECT_EQ(u8(b->GetPath()), "/tmp/b");
    // The list has dropped all three by now, so these releases give back the last references.
    for (TempFileEntry* e : {a, b, c}) e->Release();

    auto dirs = Ref<Directories>::create();
    for (const char16_t* name : {u"logs", u"Logs", u"logs"}) {
        NamedString* n = dirs->AddNewTaggedDir();
        n->SetName(name);
        // The value tells the entries apart. One side is made a string because comparing two
        // char16_t pointers would compare addresses, not text.
        n->SetValue(name == std::u16string(u"Logs") ? u"/B" : u"/A");
        n->Release();
    }
    NamedString* first = dirs->FindTaggedDirByName(u"logs");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dirs->IndexOfTaggedDir(first), 0);
    first->Release();
    EXPECT_EQ(dirs->FindTaggedDirByName(u"LOGS"), nullptr);
    // The loop above released its references, so the list and this call hold the only two. After
    // the clear just this one is left, and the final Release returns 0.
    NamedString* held = dirs->GetTaggedDirAt(1);
    dirs->ClearTaggedDir();
    EXPECT_EQ(u8(held->GetValue()), "/B");
    EXPECT_EQ(held->Release(), 0);
}

TEST(ConfigObject, ValueLists) {
    auto l = Ref<StringList>::create();
    struct Step {
        // Each step works on the list that the previous one left, so the steps cannot be reordered
        // or removed on their own.
        void (*op)(StringList*);
        std::vector<std::u16string> want;
        bool marks;
    };
    // The second argument of AddString picks the end (true) or the front (false). RemoveString
    // takes the first exact match only: X, A, B, A becomes X, B, A. MoveString reads index 9 as
    // the last entry, but SetStringAt and RemoveStringAt ignore an index past the end.
    // TruncateString returns the number left and, unlike the truncation of a child collection,
    // marks the object when it drops something.
    const Step steps[] = {
        {[](StringList* s) { s->ClearString(); }, {}, false},
        {[](StringList* s) { s->AddString(u"A", true); }, {u"A"}, true},
        {[](StringList* s) { s->AddString(u"B", true); }, {u"A", u"B"}, true},
        {[](StringList* s) { s->AddString(u"X", false); }, {u"X", u"A", u"B"}, true},
        {[](StringList* s) { s->AddString(u"A", true); }, {u"X", u"A", u"B", u"A"}, true},
        {[](StringList* s) { s->RemoveString(u"a"); }, {u"X", u"A", u"B", u"A"}, false},
        {[](StringList* s) { s->RemoveString(u"A"); }, {u"X", u"B", u"A"}, true},
        {[](StringList* s) { s->MoveString(9, 0); }, {u"A", u"X", u"B"}, true},
        {[](StringList* s) { s->MoveString(1, 1); }, {u"A", u"X", u"B"}, false},
        {[](StringList* s) { s->SetStringAt(1, u"X"); }, {u"A", u"X", u"B"}, false},
        {[](StringList* s) { s->SetStringAt(1, u"Y"); }, {u"A", u"Y", u"B"}, true},
        {[](StringList* s) { s->SetStringAt(5, u"Z"); }, {u"A", u"Y", u"B"}, false},
        {[](StringList* s) { s->RemoveStringAt(7); }, {u"A", u"Y", u"B"}, false},
        {[](StringList* s) { EXPECT_EQ(s->TruncateString(5), 3u); }, {u"A", u"Y", u"B"}, false},
        {[](StringList* s) { EXPECT_EQ(s->TruncateString(1), 1u); }, {u"A"}, true},
        {[](StringList* s) { s->RemoveStringAt(0); }, {}, true},
        {[](StringList* s) { s->MoveString(0, 3); }, {}, false},
    };
    for (std::size_t n = 0; n < std::size(steps); ++n) {
        l->SetModified(false);
        steps[n].op(l.get());
        EXPECT_EQ(l->GetString(), steps[n].want) << "step " << n;
        EXPECT_EQ(l->IsModified(), steps[n].marks) << "step " << n;
    }
    // The steps end with an empty list, where a read by index gives null.
    EXPECT_EQ(l->GetStringAt(0), nullptr);
}

TEST(ConfigObject, ResetAssignCompare) {
    auto p = Ref<ProxySettings>::create();
    // Nothing differs from the defaults yet, so this Reset has nothing to change and must not mark
    // the object.
    p->Reset();
    EXPECT_FALSE(p->IsModified());
    p->SetAddress(u"proxy");
    p->SetTypeValue(4);
    p->SetPort(3128);
    p->SetModified(false);
    p->Reset();
    EXPECT_TRUE(p->IsModified());
    EXPECT_EQ(u8(p->GetAddress()), "");
    EXPECT_EQ(p->GetTypeValue(), 4);  // written always: kept
    EXPECT_EQ(p->GetPort(), 3128);

    auto list = Ref<StringList>::create();
    list->AddString(u"x", true);
    list->SetModified(false);
    list->Reset();
    EXPECT_EQ(list->GetStringCount(), 0u);
    EXPECT_FALSE(list->IsModified());  // value lists are emptied without a mark

    // Assign from an equal object: clean without lists, modified with a non-empty list.
    auto a1 = Ref<AccountSettings>::create();
    auto a2 = Ref<AccountSettings>::create();
    a1->SetUrl(u"u");
    a2->SetUrl(u"u");
    a2->SetModified(false);
    a2->Assign(a1.get());
    EXPECT_FALSE(a2->IsModified());
    auto l1 = Ref<StringList>::create();
    auto l2 = Ref<StringList>::create();
    l1->AddString(u"e", true);
    l2->AddString(u"e", true);
    l2->SetModified(false);
    l2->Assign(l1.get());
    EXPECT_TRUE(l2->IsModified());
    // A copy that emptied its target before reading the source would lose the entry here.
    l2->Assign(l2.get());  // self: intact
    EXPECT_EQ(l2->GetStringCount(), 1u);

    // Deep copy of a collection.
    auto d1 = Ref<Dictionary>::create();
    for (const char16_t* t : {u"one", u"two"}) {
        Translate* e = d1->AddNewTranslation();
        e->SetText(t);
        e->Release();
    }
    auto d2 = Ref<Dictionary>::create();
    d2->Assign(d1.get());
    ASSERT_EQ(d2->GetTranslationCount(), 2u);
    // These two Get calls return counted pointers, which are released once they have been
    // compared.
    Translate* copy = d2->GetTranslationAt(1);
    Translate* orig = d1->GetTranslationAt(1);
    EXPECT_NE(copy, orig);
    EXPECT_EQ(copy->Compare(orig), 0);
    copy->Release();
    orig->Release();
    d1->Assign(d1.get());
    EXPECT_EQ(d1->GetTranslationCount(), 2u);

    // Text order: code units, shorter first, case-sensitive.
    struct Order {
        const char16_t* a;
        const char16_t* b;
        int want;
    };
    // No language order is applied: B is 0x42 and comes before a at 0x61, and U+00E9 comes after z
    // at 0x7A.
    const Order orders[] = {{u"abc", u"abd", -1}, {u"abc", u"abcd", -1}, {u"B", u"a", -1},
                            {u"", u"a", -1},      {u"x", u"x", 0},       {u"\u00e9", u"z", 1}};
    for (const Order& o : orders) {
        a1->SetName(o.a);
        a2->SetName(o.b);
        // Keeps Url equal on both sides, so that the name alone decides.
        a2->SetUrl(a1->GetUrl());
        EXPECT_EQ(a1->Compare(a2.get()), o.want) << u8(o.a) << " vs " << u8(o.b);
        // Swapping the operands must flip the sign, or sorting by Compare would not be consistent.
        EXPECT_EQ(a2->Compare(a1.get()), -o.want);
    }
    // More entries compare greater, whatever they hold.
    Translate* extra = d1->AddNewTranslation();
    extra->Release();
    EXPECT_EQ(d1->Compare(d2.get()), 1);
    EXPECT_EQ(d2->Compare(d1.get()), -1);
    // Colours and unsigned numbers compare unsigned; doubles need a real difference (none here).
    auto t1 = Ref<DateTime>::create();
    auto t2 = Ref<DateTime>::create();
    // Taken as a signed number this would be -1 and compare as less, so a result of 1 proves the
    // unsigned comparison.
    t1->SetYear(0xFFFFFFFFu);
    EXPECT_EQ(t1->Compare(t2.get()), 1);
}

TEST(ConfigObject, CloneIsIndependent) {
    auto d = Ref<Dictionary>::create();
    Translate* e = d->AddNewTranslation();
    e->SetText(u"t");
    e->Release();
    Dictionary* clone = d->Clone();
    EXPECT_EQ(dynamic_cast<ConfigObjectImpl*>(clone)->refCount(), 0);
    // Needed before the clone is used further: at a count of zero it has no owner, and the Release
    // at the end needs a reference to give back.
    clone->AddRef();
    EXPECT_EQ(clone->Compare(d.get()), 0);
    // The copied entry is enough to mark the clone. The plain account cloned further down has no
    // entries and stays unmarked.
    EXPECT_TRUE(clone->IsModified());
    Translate* ce = clone->GetTranslationAt(0);
    ce->SetText(u"changed");
    clone->RemoveTranslation(ce);
    ce->Release();
    // Neither the changed text nor the removal in the clone may reach the source.
    ASSERT_EQ(d->GetTranslationCount(), 1u);
    Translate* de = d->GetTranslationAt(0);
    EXPECT_EQ(u8(de->GetText()), "t");
    de->Release();
    EXPECT_EQ(clone->Release(), 0);

    auto plain = Ref<AccountSettings>::create();
    AccountSettings* c2 = plain->Clone();
    c2->AddRef();
    EXPECT_FALSE(c2->IsModified());
    c2->Release();
}

TEST(ConfigObject, Fingerprints) {
    auto a = Ref<AccountSettings>::create();
    // An object at its defaults feeds no bytes into the digest, so this is the well-known MD5 of
    // empty input.
    EXPECT_EQ(u8(a->Fingerprint()), "D41D8CD98F00B204E9800998ECF8427E");
    config::Md5Context ctx;
    // With a context passed in the call returns no text, so a caller that wants the digest as text
    // passes none.
    EXPECT_TRUE(a->Fingerprint(&ctx).empty());

    // Fields are not delimited.
    auto t1 = Ref<Translate>::create();
    auto t2 = Ref<Translate>::create();
    // "ab" with "c" and "a" with "bc" both feed the text "abc", so equal fingerprints do not prove
    // that two objects are equal.
    t1->SetText(u"ab");
    t1->SetDisplayName(u"c");
    t2->SetText(u"a");
    t2->SetDisplayName(u"bc");
    EXPECT_EQ(t1->Fingerprint(), t2->Fingerprint());
    EXPECT_NE(t1->Fingerprint(), a->Fingerprint());

    // A child's change changes the parent's fingerprint.
    auto d = Ref<Dictionary>::create();
    Translate* e = d->AddNewTranslation();
    const std::u16string before = d->Fingerprint();
    e->SetText(u"x");
    EXPECT_NE(d->Fingerprint(), before);
    e->Release();

    // Known digest: "abc" as UTF-16LE bytes 61 00 62 00 63 00.
    a->SetName(u"abc");
    config::Md5Context md5;
    const unsigned char bytes[] = {0x61, 0, 0x62, 0, 0x63, 0};
    md5.Update(bytes, sizeof bytes);
    // The name is the one value in this object that is not at its default, so the six bytes are
    // the whole input. An MD5 digest is 16 bytes long.
    EXPECT_EQ(a->Fingerprint(), config::HexEncode(md5.Final(), 16));
}

}  // namespace
