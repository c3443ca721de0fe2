#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"

namespace plat {

// Flags of the open and save dialogs, with their customary values.
constexpr uint32_t OFN_READONLY = 0x00000001;
constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
constexpr uint32_t OFN_NOCHANGEDIR = 0x00000008;
constexpr uint32_t OFN_ALLOWMULTISELECT = 0x00000200;
constexpr uint32_t OFN_PATHMUSTEXIST = 0x00000800;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;
constexpr uint32_t OFN_EXPLORER = 0x00080000;
constexpr uint32_t OFN_ENABLESIZING = 0x00800000;

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    // Null: the active window owns the dialog.
    Hwnd owner;
    std::u16string title;
    std::u16string initialFolder;
    // A name alone, or a path whose folder then replaces initialFolder.
    std::u16string fileName;
    // Added to a saved name that has none, without the dot ("txt").
    std::u16string defaultExtension;
    // Pairs of display name and patterns, each ended by '|' or '\0':
    // "Text files (*.txt)|*.txt;*.log|All files|*.*|". "*.*" means every file.
    std::u16string filter;
    // 1-based, as the filter pairs count.
    uint32_t filterIndex = 1;
    uint32_t flags = 0;
};

struct FileDialogAnswer {
    // Full paths; several only with OFN_ALLOWMULTISELECT.
    std::vector<std::u16string> files;
    uint32_t filterIndex = 1;
};

// The open and save dialogs and the folder browser, shown modally.
class FileDialog {
public:
    // False when the user cancelled.
    static bool Run(const FileDialogRequest& request, FileDialogAnswer& answer);

    // Answers instead of the dialog while set (tests script the user with it); the hook's result
    // is the dialog's. An empty hook brings the real dialog back.
    using Hook = std::function<bool(const FileDialogRequest&, FileDialogAnswer&)>;
    static void SetTestHook(Hook hook);

    // The filter as the dialog shows it: one "Name (patterns)" entry per pair.
    static std::vector<std::u16string> NameFilters(std::u16string_view filter);
};

}  // namespace plat
