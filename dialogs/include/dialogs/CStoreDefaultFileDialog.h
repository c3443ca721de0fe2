#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls/FileDialog.h"
#include "platform/core/Hwnd.h"

class ConfigObject;

namespace vuna {

// The open or save dialog that starts in a folder its caller keeps and hands the chosen file's
// folder back to it. The folder text keeps "/" (a backslash is part of a name on Linux).
class CStoreDefaultFileDialog {
public:
    // filter: pairs of description and patterns, each ended by '|' ("Config files (*.cfg)|*.cfg|").
    // initialFileName: its name part stands in the file box; when it names an existing file, the
    // dialog starts in that file's folder. use names the caller's purpose and is not read.
    CStoreDefaultFileDialog(bool open, std::u16string_view defaultExtension,
                            std::u16string_view initialFileName, uint32_t flags, std::u16string_view filter,
                            plat::Hwnd owner, std::u16string& folder, std::u16string_view use = {});

    // IDOK when a file was chosen (FileName() is its full path, the caller's folder its folder),
    // IDCANCEL otherwise.
    int32_t DoModal();
    // The dialog's caption; empty: the system's.
    void SetTitle(std::u16string_view title) { m_title = title; }

    const std::u16string& FileName() const { return m_fileName; }
    // The folder the dialog starts in, with a trailing "/" when it came from an existing file.
    const std::u16string& InitialFolder() const { return m_initialFolder; }

private:
    bool m_open;
    std::u16string m_defaultExtension;
    uint32_t m_flags;
    std::u16string m_filter;
    plat::Hwnd m_owner;
    std::u16string& m_folder;
    std::u16string m_initialFolder;
    std::u16string m_fileName;
    std::u16string m_title;
};

// Releases the object a holder points at (the holder keeps its value).
void ReleaseConfigObject(ConfigObject** holder);

// The text of a dialog's control (empty when it has none).
std::u16string GetDialogItemText(plat::Hwnd dialog, int32_t id);

}  // namespace vuna
