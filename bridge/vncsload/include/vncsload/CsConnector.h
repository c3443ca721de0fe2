#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The connector through which vuna reaches its .NET macros, and the records that cross between
// vuna and libvncsload. Both sides build against the same standard library: results are resized
// and freed by the caller.
//
// The formatted-line records live in vna::cs: the automation model's own vna::ColorInfo and
// vna::LineFormatInfo (ValueRecords.h) have other fields, and vuna includes both headers.
namespace vna::cs {

struct ColorInfo {
    uint32_t backColor = 0;
    uint32_t foreColor = 0xFFFFFF;
    int32_t offset = 0;
    int32_t length = -1;
};

struct LineFormatInfo {
    std::u16string content;
    std::vector<ColorInfo> colors;
};

}  // namespace vna::cs

struct MacroInfo {
    int64_t value = 0;
    int64_t line = 0;
    int32_t type = 0;
    std::u16string name;
    std::u16string text;
    std::u16string typeName;
    std::u16string fullTypeName;
    std::u16string assemblyPath;
    std::u16string description;
    std::vector<std::u16string> sourceFiles;
};

struct CompileErrorInfo {
    std::u16string message;
    std::u16string sourceFile;
    int32_t column = 0;
    int32_t line = 0;
};

struct ErrorStruct {
    std::u16string message;
    std::u16string source;
    std::u16string stackTrace;
    bool success = true;
};

struct ErrorInfo {
    std::u16string message;
};

// The slot order is shared with vuna: never reorder, never insert. No virtual destructor: the
// object lives for the whole process and is never deleted through this interface.
class CsConnector {
public:
    virtual std::vector<MacroInfo> compileMacros(const std::u16string& code) = 0;
    virtual std::vector<MacroInfo> compileMacros(const char16_t* path, bool debugInfo, bool loadSamples,
                                                 const char16_t* version) = 0;
    virtual std::u16string getFrameworkInfo() = 0;
    virtual void clear() = 0;
    virtual uint64_t connectView(uint64_t viewHandle, const char16_t* fileName,
                                 std::u16string& extenderName) = 0;
    virtual void disconnectView(uint64_t viewHandle) = 0;
    virtual ErrorInfo executeMacro(const char16_t* name, bool runDebugger) = 0;
    virtual std::vector<vna::cs::LineFormatInfo> runFormatter(const char16_t* name, const char16_t* input,
                                                              int32_t width) = 0;
    virtual std::vector<CompileErrorInfo> getErrors() = 0;
    virtual std::vector<vna::cs::LineFormatInfo> firePopup(uint64_t viewHandle, const char16_t* content,
                                                           int64_t line, int32_t width) = 0;
    virtual void OnOpen(uint64_t handle, ErrorStruct& err, const char16_t* FileName) = 0;
    virtual bool hasOnOpenHandler(uint64_t handle) = 0;
    virtual std::vector<vna::cs::LineFormatInfo> DisplayPopup(uint64_t handle, ErrorStruct& err,
                                                              const char16_t* LineContent, int64_t Line,
                                                              int32_t Width) = 0;
    virtual bool hasDisplayPopupHandler(uint64_t handle) = 0;
    // The record is the caller's, released with delete.
    virtual vna::cs::LineFormatInfo* DisplayLine(uint64_t handle, ErrorStruct& err,
                                                 const char16_t* LineContent, int64_t Line) = 0;
    virtual bool hasDisplayLineHandler(uint64_t handle) = 0;
    virtual bool OnClose(uint64_t handle, ErrorStruct& err) = 0;
    virtual bool hasOnCloseHandler(uint64_t handle) = 0;
    virtual void OnExpressionTrigger(uint64_t handle, ErrorStruct& err, int64_t Offset) = 0;
    virtual bool hasOnExpressionTriggerHandler(uint64_t handle) = 0;
    virtual void OnFileChange(uint64_t handle, ErrorStruct& err) = 0;
    virtual bool hasOnFileChangeHandler(uint64_t handle) = 0;
    virtual void OnFileReload(uint64_t handle, ErrorStruct& err) = 0;
    virtual bool hasOnFileReloadHandler(uint64_t handle) = 0;
    virtual std::vector<MacroInfo> update() = 0;

protected:
    CsConnector() = default;
    CsConnector(const CsConnector&) = default;
    CsConnector& operator=(const CsConnector&) = default;
    ~CsConnector() = default;
};

// The exports of libvncsload, looked up by these names.
using GetCsConnectorFunction = CsConnector* (*)();
using TestFunction = void (*)(int32_t);
