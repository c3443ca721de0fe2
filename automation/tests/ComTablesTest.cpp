/*
 * Checks the member tables that describe the automation interfaces, without creating the real
 * objects. Both tests walk the same list of interfaces and fetch each table through its function.
 * One counts the default values of all parameters; the other compares names, IIDs and help
 * strings, and resolves each member through a stub object built on the table. An interface missing
 * from the list is covered by neither test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/ComTables.h"
#include "orvik/TextConvert.h"
#include "platform/automation/DispatchObject.h"

namespace vuna {
namespace {

using plat::aut::MemberTable;
using plat::aut::ParamDefault;

// Keeps the function and not the table, so a table is only asked for while a test runs.
struct Interface {
    std::u16string_view name;
    const MemberTable& (*table)();
};

// The type library's interfaces in its order.
const Interface kInterfaces[] = {
    {u"IApplication", ApplicationTable},
    {u"IView", ViewTable},
    {u"ISettings", SettingsTable},
    {u"IFileWriter", FileWriterTable},
    {u"IGraphData", GraphDataTable},
    {u"IMarshalTest", MarshalTestTable},
    {u"IDecoratedValue", DecoratedValueTable},
    {u"IFindMatchInfo", FindMatchInfoTable},
    {u"IOutputValue", OutputValueTable},
    {u"IColorInfo", ColorInfoTable},
    {u"ILineFormatInfo", LineFormatInfoTable},
    {u"IXYRow", XYRowTable},
    {u"IXYValue", XYValueTable},
    {u"ISingleBarRow", SingleBarRowTable},
    {u"IAxis", AxisTable},
    {u"IMultiBarRow", MultiBarRowTable},
    {u"ISingleBarValue", SingleBarValueTable},
    {u"IModification", ModificationTable},
    {u"IFilterSetting", FilterSettingTable},
    {u"IFindInFileMatchInfo", FindInFileMatchInfoTable},
    {u"ISourceInfo", SourceInfoTable},
    {u"IScriptHost", ScriptHostTable},
};

// Supplies just enough of an object for getIDsOfNames, which the base class answers from the
// table. The tests invoke no member, so the override merely has to exist.
class TableOnly : public plat::aut::DispatchObject {
public:
    static constexpr char kClassTag = 0;
    explicit TableOnly(const MemberTable& table) : DispatchObject(table, &kClassTag) {}

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo&, std::vector<plat::aut::Variant>&,
                                    plat::aut::Variant&) override {
        return plat::aut::S_OK;
    }
};

// The library's own census of optional parameters: long defaults 0 (29), 1 (24), 3 and 1000
// (one each), and nine empty strings.
TEST(ComTables, DefaultsAcrossTheLibrary) {
    // The key contains the default itself, so a change shows as two wrong counts: turning one 0
    // into a 1 would give "long 0" 28 and "long 1" 25.
    std::map<std::string, int> census;
    for (const Interface& i : kInterfaces) {
        for (const auto& m : i.table().members) {
            for (const auto& p : m.params) {
                if (p.defaultValue.kind == ParamDefault::Long)
                    ++census["long " + std::to_string(p.defaultValue.longValue)];
                else if (p.defaultValue.kind == ParamDefault::Bstr)
                    ++census["BSTR \"" + Orvik::toUtf8(p.defaultValue.text) + "\""];
                else if (p.defaultValue.kind != ParamDefault::None)
                    ++census["other"];
            }
        }
    }
    const std::map<std::string, int> expected = {
        {"long 0", 29}, {"long 1", 24}, {"long 3", 1}, {"long 1000", 1}, {"BSTR \"\"", 9}};
    EXPECT_EQ(census, expected);
}

TEST(ComTables, NamesIdentifiersAndHelpStrings) {
    std::set<std::u16string> iids;
    // Members whose stored name differs from the shown one in its first letter. The key is the
    // shown name, the value the stored one.
    const std::map<std::u16string_view, std::u16string_view> storedAsParameter = {
        {u"ReturnValue", u"returnValue"},
        {u"Count", u"count"},
        {u"PatternIndex", u"patternIndex"},
        {u"MatchCase", u"matchCase"}};
    size_t renamed = 0;
    for (const Interface& i : kInterfaces) {
        const MemberTable& table = i.table();
        SCOPED_TRACE(Orvik::toUtf8(i.name));
        EXPECT_EQ(table.interfaceName, i.name);
        EXPECT_TRUE(iids.insert(table.iid.ToString()).second) << "each interface has its own IID";
        const plat::aut::Ref<TableOnly> object(new TableOnly(table));
        for (const auto& m : table.members) {
            // An empty traceName means that both names are the same.
            const std::u16string_view shown = m.traceName.empty() ? m.name : m.traceName;
            // Only puts carry a help string, built from the shown name; for gets and methods it
            // must be empty.
            if (m.kind == plat::aut::kPut) {
                EXPECT_EQ(m.help, u"property " + std::u16string(shown));
            } else {
                EXPECT_TRUE(m.help.empty()) << Orvik::toUtf8(m.name);
            }
            if (m.name != shown) {
                ++renamed;
                // at() throws for a name not listed above, so an unexpected rename fails the test
                // too.
                EXPECT_EQ(storedAsParameter.at(shown), m.name);
            }
            // Any letter case finds the member's DISPID.
            std::u16string upper(shown);
            // Only a to z are shifted, u'a' (97) to u'A' (65); digits and other characters stay as
            // they are.
            for (char16_t& c : upper) {
                if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
            }
            plat::aut::DispId id = -1;
            EXPECT_EQ(object->getIDsOfNames(upper, id), plat::aut::S_OK) << Orvik::toUtf8(upper);
            // The lookup knows the name but not the kind, so a get and a put of one property must
            // share their DISPID to pass.
            EXPECT_EQ(id, m.dispid);
        }
    }
    EXPECT_EQ(renamed, 8u) << "four properties, a get and a put each";
}

}  // namespace
}  // namespace vuna
