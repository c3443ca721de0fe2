/*
 * Checks what session, file group, favorite, memo, menu and shared configuration objects look like
 * on disk, and what survives a save, a load and a Reset. The fixture tests build or read objects,
 * save them as the root of a file in the test's own folder, and check the XML text or the object
 * read back. A saved file stays there until its name is written again, and the encryption tests
 * rely on that when they load one after switching the key file. The last test uses no files: it
 * checks who owns ItemCompare nodes and how their levels are counted.
 */
#include <sys/stat.h>

#include "ConfigTestSupport.h"
#include "config/ItemCompare.h"
#include "config/SecretStore.h"

namespace fs = std::filesystem;

namespace {

class SessionShared : public TempDirTest {
protected:
    // Saves o as out.cfg, loads that file into a second object and expects both to agree by
    // Compare and by Fingerprint. The reference that load hands out passes to the returned Ref, so
    // the caller may go on using the copy. The returned Ref is empty when the file does not load
    // or its root is of another class, and the failed check is then already recorded.
    template <class I>
    Ref<I> roundTrip(I* o, std::string* bytes = nullptr) const {
        const std::string written = save(o);
        // Filled before the load, so the caller gets the written text even when reading it back
        // fails.
        if (bytes) *bytes = written;
        I* back = dynamic_cast<I*>(load("out.cfg"));
        EXPECT_NE(back, nullptr);
        if (back) {
            EXPECT_EQ(back->Compare(o), 0);
            EXPECT_EQ(u8(back->Fingerprint()), u8(o->Fingerprint()));
            // Reading runs through the object's members too, yet a freshly loaded object must not
            // count as changed.
            EXPECT_FALSE(back->IsModified());
        }
        return Ref<I>(back);
    }
};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST_F(SessionShared, SessionFileForm) {
    auto s = Ref<Session>::create();
    // Interval is written even at 0, while the other unset members leave no element. Lines end in
    // CR LF, children are indented by tabs, and nothing follows the closing tag.
    EXPECT_EQ(save(s.get()), "<Root Type=\"60\">\r\n\t<Interval>0</Interval>\r\n</Root>");
    // AddNewEntry hands the caller a reference of its own. Releasing it at once leaves the entry
    // to the session's list alone.
    s->AddNewEntry()->Release();
    s->AddNewEntry()->Release();
    EXPECT_EQ(save(s.get()),
              "<Root Type=\"60\">\r\n\t<Interval>0</Interval>\r\n"
              "\t<Entry Type=\"53\">\r\n\t\t<Recursive>0</Recursive>\r\n\t</Entry>\r\n"
              "\t<Entry Type=\"53\">\r\n\t\t<Recursive>0</Recursive>\r\n\t</Entry>\r\n</Root>");
    s->SetContinousMerge(true);
    s->SetUpdateCyclic(false);
    s->SetInterval(30);
    // A timeout of 0 does not reach the file as 0: the text checked below holds 100.
    s->SetIdleTimeout(0);
    s->SetPlainPassword(u"pw");
    s->SetTargetFile(u"/tmp/merged.log");
    Ref<FileGroupEntry> e(s->GetEntryAt(1));
    e->SetFilePattern(u"/logs/*.log");
    e->SetStartOffset(-7);
    std::string bytes;
    auto back = roundTrip(s.get(), &bytes);
    for (const char* part : {"<ContinousMerge>1</ContinousMerge>", "<UpdateCyclic>0</UpdateCyclic>",
                             "<IdleTimeout>100</IdleTimeout>", "<StartOffset>-7</StartOffset>"}) {
        EXPECT_TRUE(contains(bytes, part)) << part;
    }
    // The end offset was never set, so no element for it may appear, unlike Interval, which is
    // there even at its default.
    EXPECT_FALSE(contains(bytes, "EndOffset"));
    // Searching with the brackets finds the password only as the whole text of an element; the two
    // letters alone could turn up by chance inside the protected form.
    EXPECT_FALSE(contains(bytes, ">pw<"));
    EXPECT_EQ(back->GetPlainPassword(), u"pw");
    ASSERT_EQ(back->GetEntryCount(), 2u);
    EXPECT_EQ(Ref<FileGroupEntry>(back->GetEntryAt(1))->GetStartOffset(), -7);
    // With two entries the valid indexes are 0 and 1. Index 2 gives null from the getter and false
    // from the move, so a move cannot be used to append.
    EXPECT_EQ(back->GetEntryAt(2), nullptr);
    EXPECT_FALSE(back->MoveEntry(0, 2));

    // Reset is not a return to the fresh state: the entries go and UpdateCyclic turns from false
    // back to true, but the interval keeps its 30.
    back->Reset();
    EXPECT_EQ(back->GetInterval(), 30);
    EXPECT_EQ(back->GetEntryCount(), 0u);
    EXPECT_TRUE(back->GetUpdateCyclic());
}

TEST_F(SessionShared, PathsInSettingsAreOnlyData) {
    // A merge target marked for deletion and a temporary-file list survive everything the
    // configuration model does with them.
    const std::u16string target = file("target.log");
    write(target, "keep");
    {
        // The inner scope releases the session, the list and its entry before the file is read, so
        // their destruction is covered by the check as well.
        auto s = Ref<Session>::create();
        s->SetTargetFile(target.c_str());
        s->SetAutoDeleteMergeTarget(true);
        // The loaded copy carries the delete mark too. It is reset and then released at the end of
        // this statement, and neither step may touch the target file.
        roundTrip(s.get())->Reset();
        auto t = Ref<TempStorage>::create();
        Ref<TempFileEntry> entry(t->AddNewTempFile());
        entry->SetPath(target.c_str());
        roundTrip(t.get());
        t->ClearTempFile();
    }
    EXPECT_EQ(read(target), "keep");
}

TEST_F(SessionShared, FileGroupsAndEntries) {
    auto entry = Ref<FileGroupEntry>::create();
    EXPECT_EQ(save(entry.get()), "<Root Type=\"53\">\r\n\t<Recursive>0</Recursive>\r\n</Root>");
    // Recursive is one of the members Reset leaves alone, so it is still true afterwards.
    entry->SetRecursive(true);
    entry->Reset();
    EXPECT_TRUE(entry->GetRecursive());

    auto groups = Ref<FileGroups>::create();
    EXPECT_TRUE(groups.impl().IsEmpty());
    // Names need not be unique in the list, and two that differ only in case are separate names.
    // The lookups below depend on this mix.
    for (const char16_t* name : {u"Web", u"web", u"Web"})
        Ref<FileGroup>(groups->AddNewGroup())->SetName(name);
    Ref<FileGroup> first(groups->GetGroupAt(0));
    // The search is exact about case and stops at the first hit: "Web" is at index 0 and 2 and
    // gives index 0, while "WEB" matches none of the three.
    Ref<FileGroup> found(groups->FindGroupByName(u"Web"));
    EXPECT_EQ(found.get(), first.get());
    EXPECT_EQ(groups->FindGroupByName(u"WEB"), nullptr);
    first->SetUsePatterns(false);
    first->AddNewEntry()->Release();
    std::string bytes;
    roundTrip(groups.get(), &bytes);
    EXPECT_TRUE(contains(
        bytes,
        "<Group Type=\"54\">\r\n\t\t<Name>Web</Name>\r\n\t\t<UsePatterns>0</UsePatterns>\r\n\t\t<Entry "
        "Type=\"53\">"));

    // An unknown element is skipped with all it contains, so the Group inside Other is not picked
    // up. The bare Group after it counts although it has no Type attribute, which makes one group,
    // not two.
    auto skipped =
        readText<FileGroups>("<Root Type=\"55\"><Other><Group><Name>x</Name></Group></Other><Group/></Root>");
    EXPECT_EQ(skipped->GetGroupCount(), 1u);

    // The flag is cleared first so that the check sees only what TruncateEntry does. The group
    // holds one entry here, and a call with 0 returns 0 and marks no change.
    first->SetModified(false);
    EXPECT_EQ(first->TruncateEntry(0), 0u);
    EXPECT_FALSE(first->IsModified());
}

TEST_F(SessionShared, FavoriteSetWords) {
    auto set = Ref<FavoriteSet>::create();
    EXPECT_EQ(save(set.get()), "<Root Type=\"68\"/>");
    struct Case {
        int type, arrange;
        const char* written;
        int typeBack, arrangeBack;
    };
    // Each row gives the values set, the text expected in the file and the values read back.
    // Numbers with a word come back as they were. Type 3 and arrange mode 9 have none, so they are
    // written as empty elements and return as 0.
    const Case cases[] = {
        {1, 0, "<Type>DirectoryShortCut</Type>\r\n\t<ArrangeMode>Grid</ArrangeMode>", 1, 0},
        {0, 3, "<Type/>\r\n\t<ArrangeMode>HorizontalTiles</ArrangeMode>", 0, 3},
        {3, 9, "<Type/>\r\n\t<ArrangeMode/>", 0, 0},
    };
    for (const Case& c : cases) {
        auto s = Ref<FavoriteSet>::create();
        s->SetTypeValue(c.type);
        s->SetArrangeMode(c.arrange);
        // The setter does not restrict the number: 3 is still 3 in memory and is lost only on the
        // way through the file.
        EXPECT_EQ(s->GetTypeValue(), c.type);
        EXPECT_TRUE(contains(save(s.get()), c.written)) << c.written;
        auto back = loadAs<FavoriteSet>("out.cfg");
        EXPECT_EQ(back->GetTypeValue(), c.typeBack);
        EXPECT_EQ(back->GetArrangeMode(), c.arrangeBack);
    }
    // The reader takes a number as well as a word, so "3" and "HorizontalTiles" both give 3. Words
    // must match in case; the lower-case spelling and the empty text fall back to 0.
    for (const auto& [text, want] : std::vector<std::pair<std::string, int>>{
             {"3", 3}, {"HorizontalTiles", 3}, {"horizontaltiles", 0}, {"", 0}, {"TopAndTabbed", 7}}) {
        auto r = readText<FavoriteSet>("<Root Type=\"68\"><ArrangeMode>" + text + "</ArrangeMode></Root>");
        EXPECT_EQ(r->GetArrangeMode(), want) << text;
    }

    auto coll = Ref<FavoriteSetCollection>::create();
    coll->SetName(u"Mine");
    Ref<FavoriteSet> a(coll->AddNewFavoriteSet());
    Ref<FavoriteSet> b(coll->AddNewFavoriteSet());
    a->SetName(u"Logs");
    b->SetName(u"Logs");
    Ref<FavoriteFileEntry> p(a->AddNewFilePattern());
    p->SetOpen(false);
    p->SetTimeOffset(60);
    // The placeholders must reach the file untouched: the pattern is stored as typed and not
    // expanded when saved or loaded.
    p->SetPattern(u"%TEMP%/x-${YYYY}.log");
    std::string bytes;
    roundTrip(coll.get(), &bytes);
    EXPECT_TRUE(contains(bytes,
                         "<FilePattern Type=\"70\">\r\n\t\t\t<Pattern>%TEMP%/x-${YYYY}.log</Pattern>\r\n"
                         "\t\t\t<Open>0</Open>\r\n\t\t\t<TimeOffset>60</TimeOffset>\r\n\t\t</FilePattern>"));
    // Both sets are called "Logs", and the one added first is found. Case counts here as well.
    EXPECT_EQ(Ref<FavoriteSet>(coll->FindFavoriteSetByName(u"Logs")).get(), a.get());
    EXPECT_EQ(coll->FindFavoriteSetByName(u"logs"), nullptr);
    // After this b differs from a in the menu flag and has two file patterns against one. Compare
    // must put it after a, which shows as 1 rather than just non-zero.
    b->SetShowInMenu(true);
    b->AddNewFilePattern()->Release();
    b->AddNewFilePattern()->Release();
    EXPECT_EQ(b->Compare(a.get()), 1);
}

TEST_F(SessionShared, SplitInfoMemosAndStoredPaths) {
    auto split = Ref<SplitInfo>::create();
    EXPECT_EQ(save(split.get()), "<Root Type=\"76\" Count=\"0\"/>");
    split->SetCount(4);
    split->SetName(u"daily");
    // Reset clears the name but keeps the count of 4.
    split->Reset();
    EXPECT_EQ(split->GetCount(), 4);
    EXPECT_EQ(u8(split->GetName()), "");
    // Path stands here both as an empty attribute and as an element, and the element's text is
    // what remains. Count and Name come from their attributes.
    auto read =
        readText<SplitInfo>("<Root Type=\"76\" Count=\"3\" Path=\"\" Name=\"n\"><Path>/p</Path></Root>");
    EXPECT_EQ(read->GetCount(), 3);
    EXPECT_EQ(u8(read->GetPath()), "/p");
    // The file has no element for the match, yet the getter still hands out an object. Ref gives
    // back the reference that came with it.
    EXPECT_NE(Ref<FindSetting>(read->GetMatch()).get(), nullptr);

    auto memo = Ref<Memo>::create();
    EXPECT_EQ(save(memo.get()), "<Root Type=\"57\">\r\n\t<Date>0</Date>\r\n</Root>");
    // This is 9223372036854775809, one more than 2 to the power of 63. It does not fit a signed
    // 64-bit number, so a signed step on the way to the file would show up as a negative text.
    memo->SetLineOffset((1ull << 63) + 1);
    memo->SetDate(9);
    memo->Reset();
    EXPECT_EQ(memo->GetDate(), 9u);
    // Set again after the Reset, so that the checks below do not depend on what Reset did to the
    // offset.
    memo->SetLineOffset((1ull << 63) + 1);
    EXPECT_TRUE(contains(save(memo.get()), "<LineOffset>9223372036854775809</LineOffset>"));
    roundTrip(memo.get());

    auto set = Ref<MemoSet>::create();
    EXPECT_EQ(save(set.get()), "<Root Type=\"56\"/>");
    set->SetName(u"n");
    EXPECT_EQ(save(set.get()), "<Root Type=\"56\">\r\n\t<Name>n</Name>\r\n</Root>");
    // The comment sits in the memo the set holds, so the round trip shows that a change in the
    // child is saved with its parent.
    Ref<Memo>(set->GetMemo())->SetComment(u"look here");
    roundTrip(set.get());

    // The name may be read from a child element but is written back as an attribute, so such a
    // file changes its form on the next save without losing the value.
    auto path =
        readText<StoredFilePath>("<Root Type=\"3\"><Name>from element</Name><Content>c</Content></Root>");
    EXPECT_EQ(u8(path->GetName()), "from element");
    EXPECT_EQ(save(path.get()),
              "<Root Type=\"3\" Name=\"from element\">\r\n\t<Content>c</Content>\r\n</Root>");
}

TEST_F(SessionShared, MenusAndSharedConfiguration) {
    auto menu = Ref<Menu>::create();
    menu->SetName(u"Tools");
    Ref<Menu> sub(menu->AddNewEntry());
    sub->SetName(u"Run");
    Ref<Menu>(sub->AddNewEntry())->SetCommand(u"run a");
    // An entry with nothing set is still written, as an empty element, so that the number and
    // order of entries stay the same after loading.
    sub->AddNewEntry()->Release();
    std::string bytes;
    auto back = roundTrip(menu.get(), &bytes);
    EXPECT_EQ(
        bytes,
        "<Root Type=\"72\" Name=\"Tools\">\r\n\t<Entry Type=\"72\" Name=\"Run\">\r\n"
        "\t\t<Entry Type=\"72\" Command=\"run a\"/>\r\n\t\t<Entry Type=\"72\"/>\r\n\t</Entry>\r\n</Root>");
    Ref<Menu> backSub(back->FindEntryByName(u"Run"));
    ASSERT_NE(backSub.get(), nullptr);
    EXPECT_EQ(backSub->GetEntryCount(), 2u);
    EXPECT_EQ(back->FindEntryByName(u"run"), nullptr);
    // Kept as a copy from before the change. The entry altered next is two levels below the root
    // menu, so the root's fingerprint has to take in the whole tree.
    const std::u16string print = menu->Fingerprint();
    Ref<Menu>(sub->GetEntryAt(1))->SetCommand(u"x");
    EXPECT_NE(menu->Fingerprint(), print);

    auto shared = Ref<SharedConfig>::create();
    // The menu and the other members exist already, but while they hold nothing they leave no
    // trace in the file.
    EXPECT_EQ(save(shared.get()), "<Root Type=\"73\"/>");
    shared->SetReloadTimeout(60);
    Ref<Menu> own(shared->GetMenu());
    own->AddNewEntry()->Release();
    Ref<CodeFile> code(shared->AddNewFile());
    code->SetName(u".\\code.cs");
    code->SetContent(u"class A {}");
    roundTrip(shared.get(), &bytes);
    EXPECT_TRUE(contains(bytes, "<ReloadTimeout>60</ReloadTimeout>"));
    EXPECT_TRUE(
        contains(bytes,
                 "<File Type=\"75\" Name=\".\\code.cs\">\r\n\t\t<Deleted>0</Deleted>\r\n\t\t<Content>class A "
                 "{}</Content>"));

    // A read menu element fills the menu the object was born with.
    auto merged = readText<SharedConfig>(
        "<Root Type=\"73\"><Menu><Entry Name=\"a\"/><Entry Name=\"b\"/></Menu></Root>");
    EXPECT_EQ(Ref<Menu>(merged->GetMenu())->GetEntryCount(), 2u);
    // Assign keeps the own menu object and copies into it.
    merged->Assign(shared.get());
    // The source keeps its single entry. The two entries merged had read are replaced, not added
    // to, so its menu goes from 2 to 1 instead of 3.
    EXPECT_EQ(own->GetEntryCount(), 1u);
    Ref<Menu> mergedMenu(merged->GetMenu());
    EXPECT_EQ(mergedMenu->GetEntryCount(), 1u);
    EXPECT_NE(mergedMenu.get(), own.get());

    // When the name is given both ways, the element wins over the attribute.
    auto c = readText<CodeFile>("<Root Type=\"75\" Name=\"attr\"><Name>element</Name></Root>");
    EXPECT_EQ(u8(c->GetName()), "element");
    // The deleted mark survives a Reset, like Recursive on a file group entry.
    c->SetDeleted(true);
    c->Reset();
    EXPECT_TRUE(c->GetDeleted());

    auto ext = Ref<UserExtension>::create();
    EXPECT_EQ(save(ext.get()), "<Root Type=\"71\"/>");
    Ref<Menu>(ext->GetMenu())->SetName(u"m");
    roundTrip(ext.get());
    auto cmd = Ref<Command>::create();
    cmd->SetCommandName(u"View.Find");
    cmd->SetKey(u"Ctrl+F");
    roundTrip(cmd.get(), &bytes);
    EXPECT_EQ(
        bytes,
        "<Root Type=\"31\">\r\n\t<CommandName>View.Find</CommandName>\r\n\t<Key>Ctrl+F</Key>\r\n</Root>");
}

TEST_F(SessionShared, EncryptionIdIsNeverWrittenInTheClear) {
    auto shared = Ref<SharedConfig>::create();
    shared->SetEncryptionID(u"correct horse battery");
    std::string bytes;
    auto back = roundTrip(shared.get(), &bytes);
    EXPECT_FALSE(contains(bytes, "correct horse"));
    EXPECT_TRUE(contains(bytes, "<EncryptionID>vuna-protected:1:"));
    EXPECT_EQ(back->GetEncryptionID(), std::u16string(u"correct horse battery"));
    // The round trip made the key file, since SetUp starts from an empty folder. The mask leaves
    // only the permission bits, and 0600 means that the owner alone may read and write it.
    struct stat st {};
    ASSERT_EQ(::stat(config::SecretKeyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Two writes of the same key give different texts (fresh nonce), both readable.
    EXPECT_NE(save(shared.get(), "second.cfg"), bytes);
    EXPECT_EQ(loadAs<SharedConfig>("second.cfg")->GetEncryptionID(),
              std::u16string(u"correct horse battery"));

    // Cuts the protected text out of the XML, from its prefix up to the bracket that opens the
    // closing tag.
    const std::size_t start = bytes.find("vuna-protected:1:");
    const std::string stored = bytes.substr(start, bytes.find('<', start) - start);
    struct Case {
        std::string text;
        std::u16string want;
    };
    std::string damaged = stored;
    // Inside the cipher text (the last characters may carry only padding bits).
    char& inside = damaged[std::string("vuna-protected:1:").size() + 20];
    // The prefix has 17 characters, so this is the one at index 37. Swapping A for Q and anything
    // else for A makes sure that the text really changes.
    inside = inside == 'A' ? 'Q' : 'A';
    // Without the prefix the text is taken as the key itself. With it, a text that does not open,
    // is empty or is malformed gives an empty key and not an error.
    const Case cases[] = {
        {"old plain key", u"old plain key"},  // a file of an earlier version
        {damaged, u""},
        {"vuna-protected:1:", u""},
        {"vuna-protected:1:!!!", u""},
    };
    for (const Case& c : cases) {
        auto r =
            readText<SharedConfig>("<Root Type=\"73\"><EncryptionID>" + c.text + "</EncryptionID></Root>");
        EXPECT_EQ(r->GetEncryptionID(), c.want) << c.text;
    }

    // Under another key the stored form does not open.
    config::SetSecretKeyFile((dir / "other.key").string());
    // out.cfg is still the file of the first round trip: the later save used another name, and
    // readText writes in.cfg.
    EXPECT_EQ(loadAs<SharedConfig>("out.cfg")->GetEncryptionID(), std::u16string());
    // Where no key can be made, the value is left out rather than written plainly.
    write(file("blocker"), "x");
    // blocker is a plain file, so no path can lead through it and the key file cannot be made. The
    // save itself still has to succeed, as the fixture's save expects.
    config::SetSecretKeyFile((dir / "blocker" / "key").string());
    const std::string none = save(shared.get(), "none.cfg");
    EXPECT_FALSE(contains(none, "EncryptionID"));
    EXPECT_FALSE(contains(none, "correct horse"));
    // A key file that is not a key is never replaced: values made under it would be lost.
    write(file("short.key"), "12345");
    config::SetSecretKeyFile((dir / "short.key").string());
    EXPECT_FALSE(contains(save(shared.get(), "short.cfg"), "EncryptionID"));
    EXPECT_EQ(read(file("short.key")), "12345");
}

// A stored form that does not open here (the key file of another machine, a damaged text) reads
// as no key, but the file keeps it: it is written back as it was, also from a copy and inside
// the program's root, until a key is set. Reset drops it.
TEST_F(SessionShared, UnreadableEncryptionIdIsWrittenBackUntilSet) {
    auto shared = Ref<SharedConfig>::create();
    shared->SetEncryptionID(u"correct horse battery");
    const std::string bytes = save(shared.get(), "mine.cfg");
    const std::size_t start = bytes.find("vuna-protected:1:");
    // The position feeds substr in the next line, which would throw if the prefix were not found.
    ASSERT_NE(start, std::string::npos);
    const std::string stored = bytes.substr(start, bytes.find('<', start) - start);
    const auto element = [](const std::string& form) { return "<EncryptionID>" + form + "</EncryptionID>"; };

    // The path of the first key is remembered before the switch, because the re-saved file is
    // opened with it further down.
    const fs::path mine = config::SecretKeyFile();
    config::SetSecretKeyFile((dir / "other.key").string());
    // The first form is intact but made under another key, the second is malformed. Both must be
    // treated alike.
    for (const std::string& form : {stored, std::string("vuna-protected:1:!!!")}) {
        auto unread = readText<SharedConfig>("<Root Type=\"73\">" + element(form) + "</Root>");
        ASSERT_NE(unread.get(), nullptr);
        EXPECT_EQ(unread->GetEncryptionID(), std::u16string());
        EXPECT_FALSE(unread->IsModified());
        EXPECT_TRUE(contains(save(unread.get()), element(form).c_str())) << form;
        EXPECT_FALSE(unread->SetEncryptionID(u""));  // no change: still kept
        Ref<SharedConfig> copy(unread->Clone());
        // Clone hands over an object that nobody holds yet, and Ref takes a reference without
        // adding one. Without this call the release at the end would have no reference to give
        // back.
        copy->AddRef();
        EXPECT_TRUE(contains(save(copy.get()), element(form).c_str())) << form;
    }

    // Inside the program's root the shared configuration still counts as holding something.
    auto root = readText<AppConfig>("<Root Type=\"6\"><SharedConfig Type=\"73\">" + element(stored) +
                                    "</SharedConfig></Root>");
    ASSERT_NE(root.get(), nullptr);
    const std::string resaved = save(root.get(), "root.cfg");
    EXPECT_TRUE(contains(resaved, element(stored).c_str())) << resaved;
    // Back on the machine whose key made it, the re-saved file opens.
    config::SetSecretKeyFile(mine.string());
    auto back = loadAs<AppConfig>("root.cfg");
    Ref<SharedConfig> backShared(back->GetSharedConfig());
    EXPECT_EQ(backShared->GetEncryptionID(), std::u16string(u"correct horse battery"));

    // A new key replaces it; a reset drops it.
    config::SetSecretKeyFile((dir / "other.key").string());
    auto replaced = readText<SharedConfig>("<Root Type=\"73\">" + element(stored) + "</Root>");
    EXPECT_TRUE(replaced->SetEncryptionID(u"new key"));
    EXPECT_FALSE(contains(save(replaced.get(), "replaced.cfg"), stored.c_str()));
    // This opens because the key file has not changed since the save; the new key was protected
    // under other.key, not under the first one.
    EXPECT_EQ(loadAs<SharedConfig>("replaced.cfg")->GetEncryptionID(), std::u16string(u"new key"));
    auto reset = readText<SharedConfig>("<Root Type=\"73\">" + element(stored) + "</Root>");
    reset->Reset();
    EXPECT_FALSE(contains(save(reset.get()), "EncryptionID"));
}

TEST(ItemCompareTree, ChildrenKeepCallOrderAndLevels) {
    auto root = std::make_shared<config::ItemCompare>();
    EXPECT_EQ(root->level, 0);
    EXPECT_EQ(root->result, 1);
    EXPECT_EQ(root->itemNumber, -1);
    // Weak pointers watch the nodes without keeping them alive. AddChild's returned pointer is
    // gone after each push, so only the parent can be holding them.
    std::vector<std::weak_ptr<config::ItemCompare>> made;
    for (int n : {5, -3, 7}) made.push_back(config::ItemCompare::AddChild(root.get(), n));
    ASSERT_EQ(root->children.size(), 3u);
    const int numbers[] = {5, -3, 7};
    for (std::size_t k = 0; k < 3; ++k) {
        // The callers dropped their pointers; the parent keeps the nodes.
        ASSERT_FALSE(made[k].expired());
        EXPECT_EQ(root->children[k], made[k].lock());
        EXPECT_EQ(root->children[k]->level, 1);
        EXPECT_EQ(root->children[k]->itemNumber, numbers[k]);
        EXPECT_EQ(root->children[k]->result, 1);
        EXPECT_EQ(root->children[k]->parent, root.get());
        EXPECT_EQ(root->children[k]->left, nullptr);
        EXPECT_EQ(root->children[k]->extra, 0u);
    }
    auto grand = config::ItemCompare::AddChild(root->children[1].get(), 0);
    EXPECT_EQ(grand->level, 2);
    EXPECT_EQ(grand->parent, root->children[1].get());
    // One holder is the parent's list, the other is this variable.
    EXPECT_EQ(grand.use_count(), 2);
    // Without a parent the node is the top of a tree of its own, at level 0 like a root.
    auto lone = config::ItemCompare::AddChild(nullptr, 4);
    EXPECT_EQ(lone->level, 0);
    EXPECT_EQ(lone->parent, nullptr);
    // Dropping the root frees its children, which works only because the parent links do not own
    // anything. The grandchild loses the list's hold and lives on through this variable, so its
    // count falls from 2 to 1.
    root.reset();
    EXPECT_TRUE(made[0].expired());
    EXPECT_EQ(grand.use_count(), 1);
}

}  // namespace
