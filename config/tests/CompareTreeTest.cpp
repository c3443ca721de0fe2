/*
 * Checks how two configurations are paired into a tree of ItemCompare nodes and how selected nodes
 * are copied into the right one. The first test holds the static compare tables against the class
 * model; the others use a fixture that fills a left and a right AppConfig, builds the tree and
 * looks at its nodes or at their dumped text. The apply tests go on to mark nodes as selected,
 * walk the tree and read the right side. Nodes have to be looked up after build, since it replaces
 * the root.
 */
#include <set>
#include <string_view>

#include "ConfigTestSupport.h"
#include "config/CompareTree.h"

namespace {

using config::ComparePattern;
using config::ItemCompare;

const config::ClassDesc* classById(std::uint32_t typeId) {
    for (const config::ClassDesc* c : config::configClasses())
        if (c->typeId == typeId) return c;
    return nullptr;
}

// Null when no property has that name. A property may have no name at all, hence the test before
// the comparison.
const config::PropDesc* propOf(const config::ClassDesc& c, std::string_view accessor) {
    for (const config::PropDesc& p : c.props)
        if (p.name && p.name == accessor) return &p;
    return nullptr;
}

// The tree as config_compare prints it.
void dump(const ItemCompare& node, std::string& out) {
    // typeId 0 is tested first, so a group prints as group whatever its sides hold.
    const char* side = node.typeId == 0          ? "group"
                       : node.left && node.right ? "both"
                       : node.left               ? "left"
                       : node.right              ? "right"
                                                 : "none";
    // Two blanks per level, then number, class, key, side and result: an equal pair X at level 2
    // prints as 2 AccountSettings "X" both 0 behind four blanks.
    out += std::string(std::size_t(node.level) * 2, ' ') + std::to_string(node.itemNumber) + " " +
           u8(node.className) + " \"" + u8(node.key) + "\" " + side + " " + std::to_string(node.result) +
           "\n";
    for (const auto& child : node.children) dump(*child, out);
}

std::string dump(const ItemCompare& node) {
    std::string out;
    dump(node, out);
    return out;
}

// The first node of a group number (pre-order).
ItemCompare* findGroup(ItemCompare& node, std::int32_t group) {
    // Group numbers repeat in nested menus, where 72 lies inside 72, so testing the node before
    // its children gives the outermost one.
    if (node.typeId == 0 && node.itemNumber == group) return &node;
    for (const auto& child : node.children)
        if (ItemCompare* found = findGroup(*child, group)) return found;
    return nullptr;
}

// A group and its entries share the item number; typeId tells them apart. Gives the first match in
// pre-order, or null if the key isn't there.
ItemCompare* findEntry(ItemCompare& node, std::int32_t group, std::u16string_view key) {
    if (node.typeId != 0 && node.itemNumber == group && node.key == key) return &node;
    for (const auto& child : node.children)
        if (ItemCompare* found = findEntry(*child, group, key)) return found;
    return nullptr;
}

// Every row names a class of the model by its type id and name, and every slot a property of the
// class that holds what the row compares it with: a typo in the table would skip a whole subtree.
TEST(CompareTable, RowsMatchTheModel) {
    std::set<std::uint32_t> ids;
    for (const config::CompareClassRow& row : config::compareClassRows()) {
        SCOPED_TRACE(row.className);
        EXPECT_TRUE(ids.insert(row.typeId).second);
        const config::ClassDesc* c = classById(row.typeId);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->name, row.className);
        // The keyed flag must agree with the class having a Name property, the text that entries
        // are paired by.
        EXPECT_EQ(row.keyed, propOf(*c, "Name") != nullptr);
        for (const config::CompareChildRow& child : row.children) {
            SCOPED_TRACE(child.element);
            const config::PropDesc* p = propOf(*c, child.element);
            ASSERT_NE(p, nullptr);
            // A Child row stands for one held object; the other patterns, Group among them, stand
            // for a collection.
            const config::PropKind kind =
                child.pattern == ComparePattern::Child ? config::PropKind::Child : config::PropKind::Children;
            EXPECT_EQ(p->kind, kind);
            const config::ClassDesc* held = classById(p->childType);
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(Orvik::fromUtf8(held->name), child.className);
            if (child.pattern != ComparePattern::Group) {
                EXPECT_EQ(child.comparedWith, p->childType);
            }
        }
    }
    // Pins the number of rows, so adding or dropping a class in the table needs this number
    // changed too.
    EXPECT_EQ(ids.size(), 61u);
    for (const config::CompareCreateRow& row : config::compareCreateRows()) {
        SCOPED_TRACE(row.itemNumber);
        const config::ClassDesc* owner = classById(row.ownerType);
        ASSERT_NE(owner, nullptr);
        const config::PropDesc* p = propOf(*owner, row.element);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, config::PropKind::Children);
        EXPECT_EQ(p->childType, row.entryType);
        // The owner's comparer makes the group of that number.
        const config::CompareClassRow* compared = config::findCompareClass(row.ownerType);
        ASSERT_NE(compared, nullptr);
        bool found = false;
        // Number, pattern and element must agree in one and the same row. The string_view makes
        // this a comparison of texts, not of addresses.
        for (const config::CompareChildRow& child : compared->children)
            found = found || (child.group == row.itemNumber && child.pattern != ComparePattern::Child &&
                              std::string_view(child.element) == row.element);
        EXPECT_TRUE(found);
    }
}

// left and right start as default configurations. Declared before root, they are destroyed after
// it, so the objects that the tree points to outlive the tree. Tests change them first and then
// call build.
class CompareTree : public TempDirTest {
protected:
    Ref<AppConfig> left = Ref<AppConfig>::create();
    Ref<AppConfig> right = Ref<AppConfig>::create();
    std::shared_ptr<ItemCompare> root = ItemCompare::AddChild(nullptr, -1);

    void build() { build(left.get(), right.get()); }
    void build(AppConfig* l, AppConfig* r) {
        // A fresh root for each build, so nothing is appended to an older tree; node pointers
        // taken before it are no longer valid.
        root = ItemCompare::AddChild(nullptr, -1);
        config::BuildCompareTree(CIAppConfig(l, true), CIAppConfig(r, true), *root);
    }
    static void account(AppConfig* config, const char16_t* name, const char16_t* url = u"") {
        Ref<AccountSettings> a(config->AddNewAccountSetting());
        a->SetName(name);
        a->SetUrl(url);
    }
    std::string group(std::int32_t number) {
        // A missing group gives a text rather than a crash, which lets a test expect its absence.
        ItemCompare* g = findGroup(*root, number);
        return g ? dump(*g) : "no group";
    }
};

TEST_F(CompareTree, IdenticalConfigurationsArePairedEqualAndGroupsStayOne) {
    account(left.get(), u"A");
    account(right.get(), u"A");
    build();
    EXPECT_EQ(root->typeId, 6u);
    EXPECT_EQ(root->left, left.get());
    // A std::function because the lambda calls itself. It visits the whole tree, so a default
    // child that failed to pair would show up too.
    std::function<void(const ItemCompare&)> check = [&](const ItemCompare& node) {
        SCOPED_TRACE(u8(node.className));
        if (node.typeId == 0) {
            EXPECT_EQ(node.result, 1);
            EXPECT_EQ(node.left, nullptr);
        } else {
            EXPECT_TRUE(node.left && node.right);
            EXPECT_EQ(node.result, 0);
        }
        for (const auto& child : node.children) {
            EXPECT_EQ(child->parent, &node);
            EXPECT_EQ(child->level, node.level + 1);
            check(*child);
        }
    };
    check(*root);
}

TEST_F(CompareTree, CollectionsPairByNameInCodeUnitOrder) {
    struct Case {
        const char* what;
        std::vector<const char16_t*> leftNames, rightNames;
        std::string expected;
    };
    // Keys sort by code unit: B is 0x42, a is 0x61, z is 0x7A and the accented e is 0xE9, and a
    // prefix such as a precedes ab. Right-only keys follow after the left ones, so Q stands behind
    // Z in the renamed case.
    const Case cases[] = {
        {"right only, reordered",
         {},
         {u"B", u"A"},
         "  2 AccountSettings \"\" group 1\n"
         "    2 AccountSettings \"A\" right 1\n"
         "    2 AccountSettings \"B\" right 1\n"},
        {"code unit order, prefix first",
         {u"a", u"B", u"ab", u""},
         {},
         "  2 AccountSettings \"\" group 1\n"
         "    2 AccountSettings \"\" left 1\n"
         "    2 AccountSettings \"B\" left 1\n"
         "    2 AccountSettings \"a\" left 1\n"
         "    2 AccountSettings \"ab\" left 1\n"},
        {"renamed: left keys first, then right-only",
         {u"P", u"Z"},
         {u"Q", u"Z"},
         "  2 AccountSettings \"\" group 1\n"
         "    2 AccountSettings \"P\" left 1\n"
         "    2 AccountSettings \"Z\" both 0\n"
         "    2 AccountSettings \"Q\" right 1\n"},
        {"non-ASCII above ASCII",
         {u"\u00e9", u"z"},
         {u"\u00e9"},
         "  2 AccountSettings \"\" group 1\n"
         "    2 AccountSettings \"z\" left 1\n"
         "    2 AccountSettings \"\u00e9\" both 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New configurations per case, or the accounts of one case would show up in the next.
        auto l = Ref<AppConfig>::create();
        auto r = Ref<AppConfig>::create();
        for (const char16_t* n : c.leftNames) account(l.get(), n);
        for (const char16_t* n : c.rightNames) account(r.get(), n);
        build(l.get(), r.get());
        EXPECT_EQ(group(2), c.expected);
    }
}

TEST_F(CompareTree, TheLastOfEqualNamesIsCompared) {
    account(left.get(), u"X", u"first");
    account(left.get(), u"X", u"second");
    account(right.get(), u"X", u"second");
    build();
    // One node for two left entries named X. Had the first one been taken, its URL would differ
    // from the right one and the result would not be 0.
    EXPECT_EQ(group(2), "  2 AccountSettings \"\" group 1\n    2 AccountSettings \"X\" both 0\n");
    Ref<AccountSettings> second(left->GetAccountSettingAt(1));
    EXPECT_EQ(findEntry(*root, 2, u"X")->left, static_cast<ConfigObject*>(second.get()));
}

TEST_F(CompareTree, DifferentValuesGiveTheClassOrderAndAllLevelsOfMenus) {
    account(left.get(), u"A", u"a");
    account(right.get(), u"A", u"b");
    // Menus three levels deep on both sides, the deepest entry different.
    for (AppConfig* side : {left.get(), right.get()}) {
        Ref<SharedConfig> shared(side->GetSharedConfig());
        Ref<Menu> menu(shared->GetMenu());
        menu->SetName(u"top");
        Ref<Menu> one(menu->AddNewEntry());
        one->SetName(u"one");
        Ref<Menu> two(one->AddNewEntry());
        two->SetName(u"two");
        Ref<Menu> three(two->AddNewEntry());
        three->SetName(u"three");
        // x sorts before y, so the left side is smaller; the difference in this deepest menu must
        // show as -1 on each menu above it as well.
        three->SetCommand(side == left.get() ? u"x" : u"y");
    }
    build();
    EXPECT_EQ(findEntry(*root, 2, u"A")->result, -1);
    EXPECT_EQ(group(73), "no group");  // the shared configuration is a child, not a group
    ItemCompare* shared = nullptr;
    // findGroup would pass over this node, because it has a type id.
    for (const auto& child : root->children)
        if (child->itemNumber == 73) shared = child.get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(dump(*shared->children[0]),
              "    71 Menu \"top\" both -1\n"
              "      72 Menu \"\" group 1\n"
              "        72 Menu \"one\" both -1\n"
              "          72 Menu \"\" group 1\n"
              "            72 Menu \"two\" both -1\n"
              "              72 Menu \"\" group 1\n"
              "                72 Menu \"three\" both -1\n"
              "                  72 Menu \"\" group 1\n");
}

// A child object on one side only: every node below it is one-sided, its groups still made.
TEST_F(CompareTree, OneSidedParentsGiveOneSidedSubtrees) {
    Ref<FavoriteSetCollection> c(left->AddNewFavoriteSetCollection());
    c->SetName(u"Favorites");
    Ref<FavoriteSet> set(c->AddNewFavoriteSet());
    set->SetName(u"logs");
    Ref<QuerySetting> q(right->AddNewQuery());
    q->SetName(u"q");
    build();
    EXPECT_EQ(group(5),
              "  5 FavoriteSetCollection \"\" group 1\n"
              "    5 FavoriteSetCollection \"Favorites\" left 1\n"
              "      17 FavoriteSet \"\" group 1\n"
              "        17 FavoriteSet \"logs\" left 1\n"
              "          70 FavoriteFileEntry \"\" group 1\n");
    // The two AxisSettings are single children without a group and follow as one-sided nodes; the
    // search expressions are a collection and get an empty group.
    EXPECT_EQ(group(3),
              "  3 QuerySetting \"\" group 1\n"
              "    3 QuerySetting \"q\" right 1\n"
              "      66 AxisSettings \"\" right 1\n"
              "      67 AxisSettings \"\" right 1\n"
              "      68 SearchExpression \"\" group 1\n");
    // Number 4 is another collection of queries, which holds nothing on either side and still has
    // its group.
    EXPECT_EQ(group(4), "  4 QuerySetting \"\" group 1\n");
}

TEST_F(CompareTree, MissingRootsGiveClassNodesWithoutObjects) {
    root = ItemCompare::AddChild(nullptr, -1);
    config::BuildCompareTree(CIAppConfig(), CIAppConfig(), *root);
    EXPECT_EQ(root->result, 1);
    const std::string text = dump(*root);
    // Cuts out the first two lines: the inner find ends the first, the outer one the second, and +
    // 1 keeps its line feed.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "-1 AppConfig \"\" none 1\n  1 WindowsPosition \"\" group 1\n");
    EXPECT_NE(text.find("    40 Directories \"\" none 1\n      6 NamedString \"\" group 1\n"),
              std::string::npos);
}

class ApplyTree : public CompareTree {};

TEST_F(ApplyTree, SelectedEntriesAreCopiedIntoTheRightSide) {
    account(left.get(), u"A", u"left-a");  // left only
    account(left.get(), u"B", u"left-b");  // paired, different
    account(left.get(), u"C", u"left-c");  // left only, not selected
    account(right.get(), u"B", u"right-b");
    account(right.get(), u"R", u"right-r");  // right only
    Ref<AccountSettings> a(left->GetAccountSettingAt(0));
    a->SetPlainUser(u"user");
    build();
    // C stays unticked to show that a left-only entry isn't copied by itself. R has no left object
    // to copy from, so ticking it must change nothing.
    for (const char16_t* key : {u"A", u"B", u"R"}) findEntry(*root, 2, key)->selected = true;
    config::ApplyCompareTree(*root);

    // B and R keep their places and the new A goes to the end, giving B, R, A.
    ASSERT_EQ(right->GetAccountSettingCount(), 3u);
    Ref<AccountSettings> b(right->GetAccountSettingAt(0));
    EXPECT_EQ(u8(b->GetUrl()), "left-b");
    Ref<AccountSettings> r(right->GetAccountSettingAt(1));
    EXPECT_EQ(u8(r->GetUrl()), "right-r");
    Ref<AccountSettings> added(right->GetAccountSettingAt(2));
    EXPECT_EQ(added->Compare(a.get()), 0);
    EXPECT_EQ(u8(added->GetPlainUser()), "user");
    // The source is unchanged, and so is the tree.
    Ref<AccountSettings> leftB(left->GetAccountSettingAt(1));
    EXPECT_EQ(u8(leftB->GetUrl()), "left-b");
    EXPECT_EQ(findEntry(*root, 2, u"A")->right, nullptr);

    // A second walk creates the left-only entry again.
    config::ApplyCompareTree(*root);
    EXPECT_EQ(right->GetAccountSettingCount(), 4u);
}

TEST_F(ApplyTree, ALeftOnlyCollectionIsCreatedOnceWithItsSets) {
    Ref<FavoriteSetCollection> c(left->AddNewFavoriteSetCollection());
    c->SetName(u"Favorites");
    for (const char16_t* name : {u"one", u"two", u"three"}) {
        Ref<FavoriteSet> set(c->AddNewFavoriteSet());
        set->SetName(name);
    }
    build();
    // Ticks the collection and its three sets as well. Groups have no left object, so they stay
    // unticked here.
    std::function<void(ItemCompare&)> selectAll = [&](ItemCompare& node) {
        if (node.left && !node.right) node.selected = true;
        for (const auto& child : node.children) selectAll(*child);
    };
    selectAll(*root);
    findGroup(*root, 5)->selected = true;  // a ticked group does nothing
    config::ApplyCompareTree(*root);
    ASSERT_EQ(right->GetFavoriteSetCollectionCount(), 1u);
    Ref<FavoriteSetCollection> copy(right->GetFavoriteSetCollectionAt(0));
    // Three and not six: the copied collection brings its sets along, and the ticked set nodes
    // below it must not add them again.
    EXPECT_EQ(copy->GetFavoriteSetCount(), 3u);
    EXPECT_EQ(copy->Compare(c.get()), 0);
}

// Under a selected paired owner, Assign has replaced the objects that the nodes below name; the
// walk must not touch them (the address sanitizer sees it when it does).
TEST_F(ApplyTree, NodesBelowAnAssignedOwnerAreSkipped) {
    for (AppConfig* side : {left.get(), right.get()}) {
        Ref<FavoriteSetCollection> c(side->AddNewFavoriteSetCollection());
        c->SetName(u"Favorites");
        Ref<FavoriteSet> set(c->AddNewFavoriteSet());
        set->SetName(u"shared");
        // True on the left, false on the right, so the paired sets differ and Assign has something
        // to do.
        set->SetCloseOtherFiles(side == left.get());
        if (side == left.get()) {
            Ref<FavoriteSet> extra(c->AddNewFavoriteSet());
            extra->SetName(u"extra");
        }
    }
    build();
    findEntry(*root, 5, u"Favorites")->selected = true;
    findEntry(*root, 17, u"shared")->selected = true;
    findEntry(*root, 17, u"extra")->selected = true;
    config::ApplyCompareTree(*root);
    Ref<FavoriteSetCollection> copy(right->GetFavoriteSetCollectionAt(0));
    Ref<FavoriteSetCollection> source(left->GetFavoriteSetCollectionAt(0));
    EXPECT_EQ(copy->GetFavoriteSetCount(), 2u);  // "extra" once, by the owner's Assign
    EXPECT_EQ(copy->Compare(source.get()), 0);
}

TEST_F(ApplyTree, UnselectedAndRightOnlyChangeNothing) {
    account(left.get(), u"A", u"a");
    account(right.get(), u"B", u"b");
    build();
    // B has no left side and A, which could be copied, isn't selected, so neither may have an
    // effect.
    findEntry(*root, 2, u"B")->selected = true;
    Ref<AppConfig> before(right->Clone());
    // Clone's result gets an AddRef here, unlike the pointers from the AddNew and Get calls, to
    // balance the release by Ref.
    before->AddRef();
    config::ApplyCompareTree(*root);
    EXPECT_EQ(right->Compare(before.get()), 0);
}

}  // namespace
