#pragma once

#include "platform/automation/Guid.h"
#include "platform/automation/MemberTable.h"

namespace vuna {

// The type library of the automation classes: one member table per interface, declared in the
// library's order.
inline constexpr char16_t kTypeLibraryHelp[] = u"Vuna 1.1 Type Library";

const plat::aut::MemberTable& ApplicationTable();
const plat::aut::MemberTable& ViewTable();
const plat::aut::MemberTable& SettingsTable();
const plat::aut::MemberTable& FileWriterTable();
const plat::aut::MemberTable& MarshalTestTable();
// The value interfaces, in the creator's order of the record kinds.
const plat::aut::MemberTable& GraphDataTable();
const plat::aut::MemberTable& DecoratedValueTable();
const plat::aut::MemberTable& FindMatchInfoTable();
const plat::aut::MemberTable& OutputValueTable();
const plat::aut::MemberTable& ColorInfoTable();
const plat::aut::MemberTable& LineFormatInfoTable();
const plat::aut::MemberTable& XYRowTable();
const plat::aut::MemberTable& XYValueTable();
const plat::aut::MemberTable& SingleBarRowTable();
const plat::aut::MemberTable& AxisTable();
const plat::aut::MemberTable& MultiBarRowTable();
const plat::aut::MemberTable& SingleBarValueTable();
const plat::aut::MemberTable& ModificationTable();
const plat::aut::MemberTable& FilterSettingTable();
const plat::aut::MemberTable& FindInFileMatchInfoTable();
const plat::aut::MemberTable& SourceInfoTable();
const plat::aut::MemberTable& ScriptHostTable();

// The class identifiers the registration gives the classes.
inline constexpr plat::aut::Guid kClsidApplication{
    0xF0EB89AB, 0x9C1A, 0x4977, {0xA0, 0x65, 0x3E, 0xA1, 0x5E, 0xEA, 0x95, 0x09}};
inline constexpr plat::aut::Guid kClsidView{
    0x3AD2E8C1, 0xEBC0, 0x4CBC, {0x8C, 0xB2, 0xAF, 0x37, 0x5E, 0x82, 0x95, 0x55}};
inline constexpr plat::aut::Guid kClsidSettings{
    0xB62908F0, 0x2B76, 0x48CA, {0xB0, 0xF0, 0x64, 0x17, 0xE6, 0x04, 0x0E, 0xC8}};
inline constexpr plat::aut::Guid kClsidFileWriter{
    0x5AF3121F, 0xEB0E, 0x42F3, {0xAE, 0xBE, 0xD6, 0xD8, 0x15, 0x89, 0x42, 0x9C}};
inline constexpr plat::aut::Guid kClsidMarshalTest{
    0x881994BB, 0x281A, 0x40A6, {0x83, 0x8C, 0x80, 0xE3, 0x9F, 0xF1, 0x05, 0x80}};
inline constexpr plat::aut::Guid kClsidScriptHost{
    0x80DBC220, 0xD12E, 0x4E3D, {0xA4, 0x02, 0x3D, 0xC2, 0x36, 0xC9, 0xB7, 0x24}};

// Enters the ProgIDs "Vuna.<Class>" and "Vuna.<Class>.1" of the registered classes; only
// Application and ScriptHost are creatable, each with its factory; the VBScript engine class is
// entered too.
void RegisterAutomationClasses();

}  // namespace vuna
