#include <cmath>
#include <functional>

#include "ConfigTestSupport.h"
#include "config/ValueWords.h"

using config::ConfigObjectImpl;
using config::PropKind;

namespace {

class ConfigXml : public TempDirTest {};

TEST_F(ConfigXml, AccountWritesExactBytesAndReadsBackClean) {
    auto a = Ref<AccountSettings>::create();
    a->SetName(u"Archive");
    a->SetCertificate(u"client.pem");
    EXPECT_EQ(save(a.get()),
              "<Root Type=\"59\" Name=\"Archive\">\r\n\t<Certificate>client.pem</Certificate>\r\n</Root>");
    Ref<AccountSettings> back(dynamic_cast<AccountSettings*>(load("out.cfg")));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->Compare(a.get()), 0);
    EXPECT_FALSE(back->IsModified());
    EXPECT_EQ(u8(back->GetName()), "Archive");
}

TEST_F(ConfigXml, DefaultsAreLeftOutAndAlwaysWrittenRowsAreNot) {
    EXPECT_EQ(save(Ref<AccountSettings>::create().get()), "<Root Type=\"59\"/>");
    EXPECT_EQ(save(Ref<ProxySettings>::create().get()),
              "<Root Type=\"44\">\r\n\t<Type>none</Type>\r\n\t<Port>0</Port>\r\n</Root>");
    auto p = Ref<ProxySettings>::create();
    p->SetTypeValue(7);  // outside the words: an empty element, read back as 0
    p->SetPort(-1);      // written unsigned
    EXPECT_EQ(save(p.get()), "<Root Type=\"44\">\r\n\t<Type/>\r\n\t<Port>4294967295</Port>\r\n</Root>");
    Ref<ProxySettings> back(dynamic_cast<ProxySettings*>(load("out.cfg")));
    EXPECT_EQ(back->GetTypeValue(), 0);
    EXPECT_EQ(back->GetPort(), -1);
    EXPECT_EQ(
        save(Ref<DateTime>::create().get()),
        "<Root Type=\"24\">\r\n\t<Year>0</Year>\r\n\t<Month>0</Month>\r\n\t<Day>0</Day>\r\n\t<Hour>0</Hour>"
        "\r\n\t<Minute>0</Minute>\r\n\t<Second>0</Second>\r\n</Root>");
    auto e = Ref<TempFileEntry>::create();
    EXPECT_EQ(save(e.get()), "<Root Type=\"65\" ProcessId=\"0\"/>");
}

TEST_F(ConfigXml, ListsChildrenAndUnknownElements) {
    write(file("in.cfg"),
          "<Root Type=\"20\">\r\n"
          "\t<FileOpenDir>/logs</FileOpenDir>\r\n"
          "\t<Unknown a=\"1\"><FileSaveAsDir>/wrong</FileSaveAsDir>text</Unknown>\r\n"
          "\t<TaggedDir Type=\"99\" Name=\"a\" Value=\"/a\"/>\r\n"
          "\t<TaggedDir><Name>b</Name><Value>/b</Value><Deeper><X/></Deeper></TaggedDir>\r\n"
          "\t<SplitTargetDir>/split</SplitTargetDir>\r\n"
          "</Root>");
    Ref<Directories> d(dynamic_cast<Directories*>(load("in.cfg")));
    ASSERT_NE(d.get(), nullptr);
    EXPECT_EQ(u8(d->GetFileOpenDir()), "/logs");
    EXPECT_EQ(u8(d->GetFileSaveAsDir()), "");
    EXPECT_EQ(u8(d->GetSplitTargetDir()), "/split");
    ASSERT_EQ(d->GetTaggedDirCount(), 2u);
    NamedString* b = d->FindTaggedDirByName(u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(u8(b->GetValue()), "/b");  // attributes also read as elements
    b->Release();
    EXPECT_FALSE(d->IsModified());

    auto list = Ref<StringList>::create();
    for (const char16_t* s : {u"A", u"", u"B"}) list->AddString(s, true);
    EXPECT_EQ(save(list.get()),
              "<Root Type=\"11\">\r\n\t<String>A</String>\r\n\t<String/>\r\n\t<String>B</String>\r\n</Root>");
    Ref<StringList> back(dynamic_cast<StringList*>(load("out.cfg")));
    EXPECT_EQ(back->GetString(), (std::vector<std::u16string>{u"A", u"", u"B"}));

    write(file("show.cfg"), "<Root Type=\"22\"><Anything><Deep>1</Deep></Anything></Root>");
    Ref<ShowAgainOptions> show(dynamic_cast<ShowAgainOptions*>(load("show.cfg")));
    ASSERT_NE(show.get(), nullptr);
    EXPECT_FALSE(show->IsModified());
}

TEST_F(ConfigXml, UnknownOrMissingRootTypeGivesNoObject) {
    for (const char* text : {"<Root Type=\"4\"><Name>x</Name></Root>", "<Root><Name>x</Name></Root>",
                             "<Root Type=\"99999999999\"/>"}) {
        write(file("bad.cfg"), text);
        ConfigObject* root = load("bad.cfg");
        EXPECT_EQ(root, nullptr) << text;
        if (root) root->Release();
    }
}

TEST_F(ConfigXml, SpecialCharactersSurvive) {
    const std::u16string text = u"&<>\"' \u00e9 \u20ac \U00010348 end";
    auto t = Ref<Translate>::create();
    t->SetText(text.c_str());
    t->SetDisplayName(text.c_str());
    const std::string bytes = save(t.get());
    EXPECT_NE(bytes.find("&amp;&lt;&gt;&quot;&apos; \xc3\xa9 \xe2\x82\xac \xf0\x90\x8d\x88 end"),
              std::string::npos);
    Ref<Translate> back(dynamic_cast<Translate*>(load("out.cfg")));
    EXPECT_EQ(back->GetText(), text);
    EXPECT_EQ(back->Compare(t.get()), 0);
}

// Earlier builds wrote a character above U+FFFF as its two surrogate halves, three bytes each.
// Attributes, element texts and text lists read it as the one character, and it is saved back in
// the four-byte form; a half without its partner still reads as replacements.
TEST_F(ConfigXml, SplitSurrogatePairsOfEarlierFilesReadAsOneCharacter) {
    const std::string pair = "\xED\xA0\xBD\xED\xB8\x80";  // U+1F600
    const std::string lone = "\xED\xA0\xBD";
    auto t = readText<Translate>("<Root Type=\"49\" Text=\"a" + pair + "b\" DisplayName=\"" + lone + "x\"/>");
    ASSERT_NE(t.get(), nullptr);
    EXPECT_EQ(std::u16string(t->GetText()), u"a\U0001F600b");
    EXPECT_EQ(std::u16string(t->GetDisplayName()), u"\uFFFD\uFFFD\uFFFDx");
    const std::string bytes = save(t.get());
    EXPECT_NE(bytes.find("Text=\"a\xF0\x9F\x98\x80"
                         "b\""),
              std::string::npos)
        << bytes;

    auto cmd = readText<Command>("<Root Type=\"31\"><CommandName>" + pair + "</CommandName></Root>");
    ASSERT_NE(cmd.get(), nullptr);
    EXPECT_EQ(std::u16string(cmd->GetCommandName()), u"\U0001F600");

    auto list = readText<StringList>("<Root Type=\"11\"><String>" + pair + pair + "</String></Root>");
    ASSERT_NE(list.get(), nullptr);
    EXPECT_EQ(list.impl().list<std::u16string>(0), std::vector<std::u16string>{u"\U0001F600\U0001F600"});
}

// Gives every property of an object a value other than its default, recursing into children.
void fill(ConfigObjectImpl& o, int depth) {
    const auto& props = o.classDesc().props;
    for (std::size_t k = 0; k < props.size(); ++k) {
        const int i = static_cast<int>(k);
        const config::PropDesc& p = props[k];
        if (p.form == config::XmlForm::Never) continue;
        switch (p.kind) {
            case PropKind::Flag:
                o.setInt(i, !o.flagAt(i));
                break;
            case PropKind::Real:
                o.setReal(i, o.realAt(i) + 0.1);
                break;
            case PropKind::Enum: {
                for (const config::EnumWord& w : p.words->words) {
                    if (w.value != o.intAt(i) && w.value != 0) {
                        o.setInt(i, w.value);
                        break;
                    }
                }
                break;
            }
            case PropKind::Text:
            case PropKind::Scrambled:
                o.setText(i, u"v&<\u00e9\U00010348");
                break;
            case PropKind::TextList:
                o.listAdd<std::u16string>(i, u"one", true);
                o.listAdd<std::u16string>(i, u"", true);
                break;
            case PropKind::IntList:
                o.listAdd<int>(i, -5, true);
                o.listAdd<int>(i, 7, true);
                break;
            case PropKind::UIntList:
                o.listAdd<unsigned int>(i, 0xFFFFFFFFu, true);
                o.listAdd<unsigned int>(i, 3, true);
                break;
            case PropKind::Child:
                if (depth < 3 && o.childObject(i)) fill(*o.childObject(i), depth + 1);
                break;
            case PropKind::Children:
                for (int n = 0; n < 2 && depth < 3; ++n) {
                    ConfigObjectImpl* c = o.addNewChild(i);
                    fill(*c, depth + 1);
                    c->Release();
                }
                break;
            case PropKind::Int64:
                o.setInt(i, -1234567890123LL);
                break;
            case PropKind::UInt64:
                o.setInt(i, static_cast<std::int64_t>(18000000000000000000ull));
                break;
            default:
                o.setInt(i, o.intAt(i) == 0x12345 ? 0x54321 : 0x12345);
                break;
        }
    }
}

TEST_F(ConfigXml, EveryClassRoundTripsWithNonDefaultValues) {
    for (const config::ClassDesc* c : config::configClasses()) {
        ConfigObjectImpl* o = config::createConfigImpl(c->typeId);
        fill(*o, 0);
        save(o);
        ConfigObject* back = load("out.cfg");
        ASSERT_NE(back, nullptr) << c->name;
        auto* impl = dynamic_cast<ConfigObjectImpl*>(back);
        EXPECT_EQ(impl->compareWith(*o), 0) << c->name;
        EXPECT_EQ(impl->fingerprint(nullptr), o->fingerprint(nullptr)) << c->name;
        EXPECT_FALSE(back->IsModified()) << c->name;
        back->Release();
        o->Release();
    }
}

TEST(ValueWords, WordsAndNumbers) {
    struct Case {
        const config::EnumWords& words;
        const char* text;
        int want;
    };
    const Case cases[] = {
        {config::kProxyKindWords, "socks4a", 3}, {config::kProxyKindWords, "3", 3},
        {config::kProxyKindWords, "Socks4a", 0}, {config::kProxyKindWords, " 3", 0},
        {config::kPopupTypeWords, "-1", -1},     {config::kPopupTypeWords, "Off", -1},
        {config::kPopupTypeWords, "", 0},        {config::kPopupTypeWords, nullptr, 0},
        {config::kPopupTypeWords, "Wrap", 0},    {config::kPopupTypeWords, "1000", 1000},
        {config::kPopupTypeWords, "01000", 0},   {config::kSourceKindWords, "File", 0},
        {config::kSourceKindWords, "0", 0},      {config::kSourceKindWords, "Perflog", 6},
        {config::kPatternTypeWords, "2", 0},     {config::kPatternTypeWords, "Simple", 3},
        {config::kFavoriteKindWords, "", 0},     {config::kFavoriteKindWords, "FileCollection", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(config::valueOf(c.words, c.text), c.want) << (c.text ? c.text : "(null)");
    EXPECT_STREQ(config::wordOf(config::kSourceKindWords, 0), "0");
    EXPECT_STREQ(config::wordOf(config::kFavoriteKindWords, 0), "");
    EXPECT_STREQ(config::wordOf(config::kProxyKindWords, 9), "");

    struct UIntCase {
        const char* text;
        unsigned want;
    };
    for (const UIntCase& c : {UIntCase{"0xFF", 255},
                              {"0XFF", 0},
                              {"255", 255},
                              {nullptr, 0},
                              {"0x1F", 31},
                              {" 0x1F", 0},
                              {"99999999999", 0xFFFFFFFFu},
                              {"0x123456789", 0xFFFFFFFFu}}) {
        EXPECT_EQ(config::ParseUInt(c.text), c.want) << (c.text ? c.text : "(null)");
    }
    EXPECT_EQ(config::ParseInt("  -42x"), -42);
    EXPECT_EQ(config::ParseInt("99999999999"), 2147483647);
    EXPECT_EQ(config::ParseInt("-99999999999"), -2147483647 - 1);

    EXPECT_EQ(config::ParseIntList("10, 20,30"), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(config::ParseIntList("10,,30"), (std::vector<int>{10, 0, 30}));
    EXPECT_EQ(config::ParseIntList("10,20,"), (std::vector<int>{10, 20}));
    EXPECT_EQ(config::ParseIntList(""), (std::vector<int>{0}));
    EXPECT_TRUE(config::ParseIntList(nullptr).empty());
    EXPECT_EQ(config::ParseUIntList("0xFF,0x10"), (std::vector<unsigned>{255, 16}));
    EXPECT_EQ(config::ParseUIntList("0xFF, 0x10"), (std::vector<unsigned>{255, 0}));
    EXPECT_EQ(u8(config::JoinIntList({-5, 7})), "-5,7");
    EXPECT_EQ(u8(config::JoinIntList({})), "");
    EXPECT_EQ(u8(config::JoinUIntList({0xFFFFFFFFu, 1})), "4294967295,1");

    // Reals: "%g" where it holds the value, otherwise a text that reads back exactly.
    EXPECT_EQ(u8(config::RealText(0.5)), "0.5");
    for (double v : {0.1, 1.0 / 3.0, 123456789.123, -2.5e-300})
        EXPECT_EQ(config::ParseReal(Orvik::toUtf8(config::RealText(v)).c_str()), v);
}

}  // namespace

namespace {

TEST_F(ConfigXml, DeeplyNestedElementsAreSkippedSafely) {
    std::string text = "<Root Type=\"20\">";
    for (int i = 0; i < 100000; ++i) text += "<Deep>";
    for (int i = 0; i < 100000; ++i) text += "</Deep>";
    text += "<FileOpenDir>/after</FileOpenDir></Root>";
    write(file("deep.cfg"), text);
    Ref<Directories> d(dynamic_cast<Directories*>(load("deep.cfg")));
    ASSERT_NE(d.get(), nullptr);
    EXPECT_EQ(u8(d->GetFileOpenDir()), "/after");
}

}  // namespace
