#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "config/ItemCompare.h"
#include "orvik/ConfigBasePtr.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

class CImportExportList;

// Exports groups of the program's settings into a configuration file, or imports them from one.
// The comparison tree has the source on its left (import: the file; export: the program) and the
// destination on its right; OK copies the ticked entries and, when exporting, writes the file.
class CExportImportDialog : public CCtlColored<plat::Dialog>,
                            public ResizableDialog::CResizableDialog<CExportImportDialog, 0> {
public:
    enum : int32_t {
        kTemplateId = 324,
        kListId = 1153,
        kOutputLabelId = 1154,
        kInputLabelId = 1155,
        kFileEditId = 1156,
        kBrowseId = 1066,
        kHelpId = 57670,
    };
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr char16_t kPlacementName[] = u"ExportImportDialog";
    static constexpr char16_t kListKey[] = u"ExportImportDialog::ImportExportList";
    static constexpr char16_t kHelpTopic[] = u"::/Files/58E6902535FA25438102AB4F40409E62.html";

    // programConfig: the configuration the program runs with (empty: the loaded root).
    explicit CExportImportDialog(bool importMode, CIAppConfig programConfig = {});
    ~CExportImportDialog() override;

    static plat::DialogTemplate MakeTemplate();

    // Opens the help topic; without it the Help button is disabled.
    std::function<void(std::u16string_view topic)> showHelp;

    bool ImportMode() const { return m_importMode; }
    const std::u16string& FileName() const { return m_fileName; }
    CImportExportList* List() const;
    const CIAppConfig& FileConfig() const { return m_fileConfig; }
    const std::shared_ptr<config::ItemCompare>& CompareRoot() const { return m_compareRoot; }
    // IDOK or IDCANCEL once the dialog ended; 0 while it runs.
    int32_t Result() const { return m_result; }

    // True when a file was chosen or the remembered one exists (without force).
    bool ChooseFile(bool force);
    void LoadAndCompare(bool forceFileDialog);
    void ApplySelection();
    void OnOk();
    void OnCancel();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void AddLayoutRules();
    void StoreListState();
    void End(int32_t result);
    CIRecentSettings Recent() const;
    std::u16string RememberedPath() const;
    plat::Hwnd MainFrame() const;

    std::shared_ptr<config::ItemCompare> m_compareRoot;
    CIAppConfig m_fileConfig;
    ConfigBasePtr m_fileConfigBase;
    CIAppConfig m_programConfig;
    bool m_importMode;
    // The file exists but did not load as a configuration: exporting over it asks first.
    bool m_foreignFile = false;
    int32_t m_result = 0;
    std::u16string m_fileName;
};

}  // namespace vuna
