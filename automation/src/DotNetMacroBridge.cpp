#include "automation/DotNetMacroBridge.h"

#include <utility>

namespace vuna {

DotNetMacroBridge::DotNetMacroBridge(std::u16string libraryFolder)
    : m_libraryFolder(std::move(libraryFolder)) {}

bool DotNetMacroBridge::Load(vna::Application* application, vna::Creator* creator) {
    m_application = application;
    m_creator = creator;
    return false;
}

void DotNetMacroBridge::Register() {}

std::vector<MacroInfo> DotNetMacroBridge::Compile(const std::vector<std::u16string>& folders, bool, bool) {
    m_macroFolders = folders;
    m_compileErrors.clear();
    return {};
}

bool DotNetMacroBridge::HaveSourcesChanged() { return false; }
std::u16string DotNetMacroBridge::GetFrameworkInfo() { return {}; }
uint64_t DotNetMacroBridge::ConnectView(uint64_t, const std::u16string&, std::u16string&) { return 0; }
uint64_t DotNetMacroBridge::DisconnectView(uint64_t) { return 0; }
void DotNetMacroBridge::ExecuteMacro(const std::u16string&, bool) {}
std::vector<vna::cs::LineFormatInfo> DotNetMacroBridge::RunFormatter(const std::u16string&,
                                                                     const std::u16string&, int32_t) {
    return {};
}
vna::cs::LineFormatInfo* DotNetMacroBridge::DisplayLine(uint64_t, ErrorStruct&, const std::u16string&,
                                                        int64_t) {
    return nullptr;
}
std::vector<vna::cs::LineFormatInfo> DotNetMacroBridge::DisplayPopup(uint64_t, ErrorStruct&,
                                                                     const std::u16string&, int64_t,
                                                                     int32_t) {
    return {};
}
bool DotNetMacroBridge::OnClose(uint64_t, ErrorStruct&) { return true; }
void DotNetMacroBridge::OnExpressionTrigger(uint64_t, ErrorStruct&, int64_t) {}
void DotNetMacroBridge::OnFileChange(uint64_t, ErrorStruct&) {}
void DotNetMacroBridge::OnFileReload(uint64_t, ErrorStruct&) {}
void DotNetMacroBridge::OnOpen(uint64_t, ErrorStruct&, const std::u16string&) {}
bool DotNetMacroBridge::HasHandler(uint64_t, int32_t) { return false; }
void* DotNetMacroBridge::OpenLibrary(const char16_t*) { return nullptr; }

}  // namespace vuna
