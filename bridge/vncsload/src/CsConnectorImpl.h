#pragma once

#include <map>

#include "MonoRuntime.h"
#include "vncsload/CsConnector.h"

namespace vncsload {

// The one connector: forwards to Vuna.MacroLoader and converts the managed results. No operation
// lets an exception leave it: failures go to the debug log and give the operation's default.
class CsConnectorImpl final : public CsConnector {
public:
    CsConnectorImpl() = default;

    std::vector<MacroInfo> compileMacros(const std::u16string& code) override;
    std::vector<MacroInfo> compileMacros(const char16_t* path, bool debugInfo, bool loadSamples,
                                         const char16_t* version) override;
    std::u16string getFrameworkInfo() override;
    void clear() override;
    uint64_t connectView(uint64_t viewHandle, const char16_t* fileName,
                         std::u16string& extenderName) override;
    void disconnectView(uint64_t viewHandle) override;
    ErrorInfo executeMacro(const char16_t* name, bool runDebugger) override;
    std::vector<vna::cs::LineFormatInfo> runFormatter(const char16_t* name, const char16_t* input,
                                                      int32_t width) override;
    std::vector<CompileErrorInfo> getErrors() override;
    std::vector<vna::cs::LineFormatInfo> firePopup(uint64_t viewHandle, const char16_t* content, int64_t line,
                                                   int32_t width) override;
    void OnOpen(uint64_t handle, ErrorStruct& err, const char16_t* FileName) override;
    bool hasOnOpenHandler(uint64_t handle) override;
    std::vector<vna::cs::LineFormatInfo> DisplayPopup(uint64_t handle, ErrorStruct& err,
                                                      const char16_t* LineContent, int64_t Line,
                                                      int32_t Width) override;
    bool hasDisplayPopupHandler(uint64_t handle) override;
    vna::cs::LineFormatInfo* DisplayLine(uint64_t handle, ErrorStruct& err, const char16_t* LineContent,
                                         int64_t Line) override;
    bool hasDisplayLineHandler(uint64_t handle) override;
    bool OnClose(uint64_t handle, ErrorStruct& err) override;
    bool hasOnCloseHandler(uint64_t handle) override;
    void OnExpressionTrigger(uint64_t handle, ErrorStruct& err, int64_t Offset) override;
    bool hasOnExpressionTriggerHandler(uint64_t handle) override;
    void OnFileChange(uint64_t handle, ErrorStruct& err) override;
    bool hasOnFileChangeHandler(uint64_t handle) override;
    void OnFileReload(uint64_t handle, ErrorStruct& err) override;
    bool hasOnFileReloadHandler(uint64_t handle) override;
    std::vector<MacroInfo> update() override;

    // The conversions from managed results; a missing text throws ManagedError.
    static vna::cs::ColorInfo getColorInfo(MonoObject* color);
    static std::vector<vna::cs::ColorInfo> getColorInfoArray(MonoObject* colors);
    static vna::cs::LineFormatInfo getLineFormatInfo(MonoObject* line);
    static std::vector<vna::cs::LineFormatInfo> getLineFormatInfoArray(MonoObject* lines);
    static std::vector<MacroInfo> makeMacros(MonoObject* macroArray);

private:
    bool query(uint64_t handle, const char* name);
    // Runs a trigger of the handle's dispatcher; false (err untouched) for an unknown handle.
    template <class F>
    bool trigger(uint64_t handle, ErrorStruct& err, F&& body);

    // Drops the handle's entry; while one of its events runs, the dispatcher is kept for later.
    void removeView(std::map<uint64_t, ManagedHandle>::iterator entry);

    std::map<uint64_t, ManagedHandle> m_views;
    // Event operations running per handle (a handler may close its own view, so that vuna
    // disconnects it inside the event), and the dispatchers removed meanwhile: disposed when the
    // outermost event returns.
    std::map<uint64_t, int> m_running;
    std::vector<ManagedHandle> m_retired;
};

}  // namespace vncsload
