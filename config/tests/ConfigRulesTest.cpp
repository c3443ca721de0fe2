#include <algorithm>

#include "ConfigTestSupport.h"
#include "config/Md5Context.h"

using config::ConfigObjectImpl;

namespace {

class RuleClasses : public TempDirTest {
protected:
    template <class I>
    I* loadAs(const char* name) {
        return dynamic_cast<I*>(load(name));
    }
};

TEST_F(RuleClasses, FilterEntryDefaultsAndWriteOrder) {
    auto f = Ref<FilterSetting>::create();
    EXPECT_EQ(save(f.get()), "<Root Type=\"36\">\r\n\t<Lines>0</Lines>\r\n</Root>");
    EXPECT_TRUE(f->GetActive());
    EXPECT_TRUE(f->GetFilterRemoves());
    f->SetLines(-3);
    f->SetActive(false);
    f->SetDescription(u"d");
    f->SetFilterRemoves(false);
    Ref<FindSetting> start(f->GetStartMatch());
    Ref<FindSetting> end(f->GetEndMatch());
    EXPECT_NE(start.get(), end.get());
    start->SetExpression(u"begin");
    end->SetExpression(u"finish");
    EXPECT_EQ(
        save(f.get()),
        "<Root Type=\"36\">\r\n\t<Lines>-3</Lines>\r\n\t<Active>0</Active>\r\n\t<Description>d</Description>"
        "\r\n\t<FilterRemoves>0</FilterRemoves>\r\n\t<EndMatch Type=\"9\" Expression=\"finish\"/>"
        "\r\n\t<StartMatch Type=\"9\" Expression=\"begin\"/>\r\n</Root>");
    Ref<FilterSetting> back(loadAs<FilterSetting>("out.cfg"));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->Compare(f.get()), 0);
    Ref<FindSetting> backStart(back->GetStartMatch());
    EXPECT_EQ(u8(backStart->GetExpression()), "begin");

    // Entries that differ only in StartMatch compare as those children do.
    auto other = Ref<FilterSetting>::create();
    other->Assign(f.get());
    Ref<FindSetting> otherStart(other->GetStartMatch());
    otherStart->SetExpression(u"c");
    EXPECT_EQ(other->Compare(f.get()), otherStart->Compare(start.get()));
    EXPECT_EQ(other->Compare(f.get()), 1);
}

TEST_F(RuleClasses, HighlightColoursAndDefaults) {
    auto h = Ref<HighlightSetting>::create();
    EXPECT_EQ(h->GetBackground(), 0xA0A0FF);
    EXPECT_EQ(h->GetBackgroundDefault(), 0xA0A0FF);
    EXPECT_FALSE(h->SetBackground(0xA0A0FF));
    EXPECT_FALSE(h->IsModified());
    EXPECT_EQ(save(h.get()), "<Root Type=\"33\"/>");
    EXPECT_FALSE(h->ToggleInlineHighlight());
    EXPECT_FALSE(h->ToggleFullLine());
    EXPECT_TRUE(h->ToggleHaltOutput());
    EXPECT_TRUE(h->ToggleExtensionTrigger());
    EXPECT_TRUE(h->IsModified());

    struct Case {
        const char* text;
        int background;
    };
    for (const Case& c : {Case{"<Background>0xFF</Background>", 255},
                          {"<Background>0XFF</Background>", 0},
                          {"<Background>255</Background>", 255},
                          {"<Background/>", 0},
                          {"", 0xA0A0FF},
                          {"<Background>0xff8</Background>", 0xFF8}}) {
        write(file("in.cfg"), std::string("<Root Type=\"33\">") + c.text + "<Match Type=\"9\"/></Root>");
        Ref<HighlightSetting> back(loadAs<HighlightSetting>("in.cfg"));
        ASSERT_NE(back.get(), nullptr) << c.text;
        EXPECT_EQ(back->GetBackground(), c.background) << c.text;
        Ref<FindSetting> match(back->GetMatch());
        EXPECT_NE(match.get(), nullptr);
    }
    h->SetForeground(0x1234AB);
    EXPECT_NE(save(h.get()).find("<Foreground>0x1234AB</Foreground>"), std::string::npos);
}

TEST_F(RuleClasses, TriggerAndAliasForms) {
    EXPECT_EQ(save(Ref<TriggerSetting>::create().get()),
              "<Root Type=\"35\">\r\n\t<Lines>0</Lines>\r\n</Root>");
    EXPECT_EQ(save(Ref<Alias>::create().get()), "<Root Type=\"45\"/>");

    auto a = Ref<Alias>::create();
    a->SetText(u"t");
    EXPECT_EQ(save(a.get()), "<Root Type=\"45\">\r\n\t<Text>t</Text>\r\n</Root>");
    a->SetReplace(u"r");
    a->SetActive(false);
    EXPECT_EQ(save(a.get()), "<Root Type=\"45\" Active=\"0\" Replace=\"r\">\r\n\t<Text>t</Text>\r\n</Root>");
    Ref<Alias> back(loadAs<Alias>("out.cfg"));
    EXPECT_EQ(back->Compare(a.get()), 0);
    EXPECT_TRUE(a->SetText(u"T"));

    struct Case {
        const char* xml;
        bool active;
        const char* replace;
    };
    for (const Case& c : {Case{"<Root Type=\"45\" Active=\"\"/>", true, ""},
                          {"<Root Type=\"45\" Active=\"0\"/>", false, ""},
                          {"<Root Type=\"45\"><Active>0</Active><Replace>x</Replace></Root>", false, "x"}}) {
        write(file("in.cfg"), c.xml);
        Ref<Alias> r(loadAs<Alias>("in.cfg"));
        ASSERT_NE(r.get(), nullptr) << c.xml;
        EXPECT_EQ(r->GetActive(), c.active) << c.xml;
        EXPECT_EQ(u8(r->GetReplace()), c.replace) << c.xml;
    }
}

// Gives every value another value and every list and collection an entry, children included.
void perturb(ConfigObjectImpl& o) {
    const auto& props = o.classDesc().props;
    for (std::size_t k = 0; k < props.size(); ++k) {
        const int i = static_cast<int>(k);
        switch (props[k].kind) {
            case config::PropKind::Real:
                o.setReal(i, 7.5);
                break;
            case config::PropKind::Text:
                o.setText(i, u"x");
                break;
            case config::PropKind::TextList:
                o.listAdd<std::u16string>(i, u"x", true);
                break;
            case config::PropKind::Child:
                perturb(*o.childObject(i));
                break;
            case config::PropKind::Children:
                o.addNewChild(i)->Release();
                break;
            case config::PropKind::Flag:
                o.setInt(i, !o.flagAt(i));
                break;
            case config::PropKind::Enum:
                o.setInt(i, 2);
                break;  // a word in every list used here
            default:
                o.setInt(i, 5);
                break;
        }
    }
}

// Reset restores every property except the ones a class keeps; children are reset or emptied.
TEST(RuleClassesReset, KeepRules) {
    struct Case {
        std::uint32_t typeId;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {36, {"Lines"}},
        {35, {"Lines"}},
        {33, {}},
        {45, {}},
        {62, {"Index"}},
        {63, {"StartsAtZero", "ShowUnit"}},
        {61, {"SortAscending", "ShowOthers", "ChartType"}},
        {48, {"AutoReload"}},
        {47, {}},
        {37, {}},
        {40, {}},
        {38, {}},
        {9, {}},
        {58, {}},
        {74, {}},
    };
    for (const Case& c : cases) {
        ConfigObjectImpl* o = config::createConfigImpl(c.typeId);
        ASSERT_NE(o, nullptr) << c.typeId;
        ConfigObjectImpl* fresh = config::createConfigImpl(c.typeId);
        perturb(*o);
        const auto& props = o->classDesc().props;
        ConfigObjectImpl* filled = config::createConfigImpl(c.typeId);
        filled->assignFrom(*o);
        o->resetAll();
        for (std::size_t k = 0; k < props.size(); ++k) {
            const int i = static_cast<int>(k);
            const std::string name = props[k].name;
            const bool kept = std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end();
            const ConfigObjectImpl& want = kept ? *filled : *fresh;
            switch (props[k].kind) {
                case config::PropKind::Real:
                    EXPECT_EQ(o->realAt(i), want.realAt(i)) << name;
                    break;
                case config::PropKind::Text:
                    if (props[k].flags & config::kFreshId) {
                        EXPECT_EQ(std::u16string(o->textAt(i)).size(), 32u) << name;
                        EXPECT_NE(std::u16string(o->textAt(i)), filled->textAt(i)) << name;
                    } else {
                        EXPECT_EQ(u8(o->textAt(i)), u8(want.textAt(i))) << name;
                    }
                    break;
                case config::PropKind::TextList:
                    EXPECT_TRUE(o->list<std::u16string>(i).empty()) << name;
                    break;
                case config::PropKind::Child: {
                    // Reset of the child by its own rules.
                    ConfigObjectImpl* child = config::createConfigImpl(props[k].childType);
                    child->assignFrom(*filled->childObject(i));
                    child->resetAll();
                    EXPECT_EQ(o->childObject(i)->compareWith(*child), 0) << name;
                    child->Release();
                    break;
                }
                case config::PropKind::Children:
                    EXPECT_TRUE(o->children(i).empty()) << name;
                    break;
                default:
                    EXPECT_EQ(o->intAt(i), want.intAt(i)) << o->classDesc().name << "." << name;
                    break;
            }
        }
        filled->Release();
        fresh->Release();
        o->Release();
    }
}

TEST(RuleClassesReset, ChildrenAreResetInPlace) {
    auto f = Ref<FilterSetting>::create();
    f->SetLines(5);
    f->SetActive(false);
    Ref<FindSetting> end(f->GetEndMatch());
    end->SetExpression(u"e");
    end->SetMaxLineDifference(3);
    f->Reset();
    EXPECT_EQ(f->GetLines(), 5);
    EXPECT_TRUE(f->GetActive());
    Ref<FindSetting> again(f->GetEndMatch());
    EXPECT_EQ(again.get(), end.get());
    EXPECT_EQ(u8(end->GetExpression()), "");
    EXPECT_EQ(end->GetMaxLineDifference(), -1);
}

// The fingerprint of a default object is the MD5 of its fields in fingerprint order, computed
// here by hand: a FindSetting feeds MatchCase 00, WholeWords 00, Type 00000000, Wildcard 00,
// no bytes for the empty Expression, then four times -1 as eight FF bytes.
TEST(RuleClassesFingerprint, DefaultsMatchTheHandComputedDigests) {
    // FindSetting: the 39 bytes above.
    EXPECT_EQ(u8(Ref<FindSetting>::create()->Fingerprint()), "9E95023F3FCCAB1A3F845CAA41E7A706");
    // HighlightSetting: FF A0 A0 00, 00 00 00 00, 01 00 01 00 01, then a default FindSetting.
    EXPECT_EQ(u8(Ref<HighlightSetting>::create()->Fingerprint()), "8DFB345395FC2392BC897D40C4F351C3");
    // FilterSetting: 00 00 00 00, 01 01, then EndMatch and StartMatch.
    EXPECT_EQ(u8(Ref<FilterSetting>::create()->Fingerprint()), "1C30109566AA2CFCA89BABB296716F93");

    // EndMatch is fed before StartMatch: swapping their expressions changes the fingerprint.
    auto a = Ref<FilterSetting>::create();
    auto b = Ref<FilterSetting>::create();
    Ref<FindSetting> aEnd(a->GetEndMatch()), aStart(a->GetStartMatch());
    Ref<FindSetting> bEnd(b->GetEndMatch()), bStart(b->GetStartMatch());
    aEnd->SetExpression(u"x");
    bStart->SetExpression(u"x");
    EXPECT_NE(u8(a->Fingerprint()), u8(b->Fingerprint()));
    bStart->SetExpression(u"");
    bEnd->SetExpression(u"x");
    EXPECT_EQ(u8(a->Fingerprint()), u8(b->Fingerprint()));
}

}  // namespace
