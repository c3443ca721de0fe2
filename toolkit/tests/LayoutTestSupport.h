/*
 * Provides a dialog built from an in-memory template whose items log their messages, so layout
 * code can be driven and measured without real controls. A message is logged first, then offered
 * to the find-in-files layout, then to the resizing code and last to the base dialog. Tests set
 * the DPI and the layout, place items or resize the dialog, and read rectangles, message counts
 * and the number of rebuilds.
 */
#pragma once

#include <memory>
#include <vector>

#include "ToolkitTestSupport.h"
#include "WindowRecorder.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "toolkit/CtlColored.h"
#include "toolkit/FindFilesLayout.h"
#include "toolkit/ResizableDialog.h"
#include "toolkit/SplitterControl.h"

namespace vuna::test {

// A resizable dialog of recording items (splitters for the splitter ids) whose DPI the test sets.
// With a find-in-files layout it answers the splitters' notifications and rebuilds on timer 4711.
class LayoutDialog : public CCtlColored<plat::Dialog>,
                     public ResizableDialog::CResizableDialog<LayoutDialog, 0> {
public:
    // The base is built before items exists, so MakeTemplate may only bind the reference; the
    // factories that push into it must not run before the dialog is constructed.
    explicit LayoutDialog(const std::vector<int32_t>& ids)
        : CCtlColored<plat::Dialog>(MakeTemplate(ids, items)) {}

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // Logged before any handler, so Count also sees messages that are consumed below.
        log.push_back(msg);
        if (msg == plat::WM_NOTIFY && findFiles && lParam) {
            const auto& notify = *plat::UnpackPointer<const SplitterNotify>(lParam);
            // The code tells whether this really is a splitter's structure, so position is read
            // only after it matches. If the layout declines, the message goes on to the usual
            // handling.
            if (notify.header.code == SplitterNotify::kCodeMoved &&
                findFiles->OnSplitterMoved(*this, int32_t(notify.header.idFrom), notify.position)) {
                result = 0;
                return true;
            }
        }
        return ProcessLayoutMessage(msg, wParam, lParam, result) ||
               CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

    plat::Hwnd Item(int32_t id) const { return plat::GetDlgItem(GetHwnd(), id); }
    // In the dialog's client coordinates.
    plat::Rect ItemRect(int32_t id) const {
        const plat::Rect screen = plat::GetWindowRect(Item(id));
        const plat::Point at = plat::ScreenToClient(GetHwnd(), screen.TopLeft());
        return plat::Rect::FromSize(at.x, at.y, screen.Width(), screen.Height());
    }
    void Place(int32_t id, const plat::Rect& r) const {
        plat::SetWindowPos(Item(id), {}, r.left, r.top, r.Width(), r.Height(),
                           plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    }
    void SetClientSize(int32_t width, int32_t height) const {
        // The template's plain WS_POPUP style has no frame, so window size and client size are the
        // same.
        plat::SetWindowPos(GetHwnd(), {}, 0, 0, width, height,
                           plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    }
    // The rebuild counter is not reset here; compare it before and after a step.
    void ClearLogs() {
        log.clear();
        for (WindowRecorder* item : items) item->log.clear();
    }
    size_t ItemMessages(plat::MsgId msg) const {
        size_t n = 0;
        // Splitters are not in items, so their messages are not counted.
        for (const WindowRecorder* item : items) n += item->Count(msg);
        return n;
    }
    size_t Count(plat::MsgId msg) const { return size_t(std::count(log.begin(), log.end(), msg)); }

    int32_t dpi = 96;
    int rebuilds = 0;
    // Not owned. While null, a rebuild is counted but leaves the rules alone.
    FindFilesLayout* findFiles = nullptr;
    std::vector<plat::MsgId> log;
    // Recorders in the order they were made. The windows belong to whoever called the factory, so
    // these pointers are good only while the windows live.
    std::vector<WindowRecorder*> items;

protected:
    int32_t LayoutDpi() const override { return dpi; }
    void RebuildLayoutRules() override {
        ++rebuilds;
        if (findFiles) {
            // Without this the new rules would be added to those of the previous rebuild.
            ClearRules();
            AddRules(findFiles->Rules());
        }
    }

private:
    static plat::DialogTemplate MakeTemplate(const std::vector<int32_t>& ids,
                                             std::vector<WindowRecorder*>& made) {
        plat::DialogTemplate t;
        t.style = plat::WS_POPUP;
        t.rect = plat::Rect::FromSize(0, 0, 100, 60);
        for (const int32_t id : ids) {
            plat::DialogItem item;
            item.className = u"VunaLayoutItem";
            item.id = id;
            item.rect = plat::Rect::FromSize(0, 0, 10, 10);
            const bool splitter =
                id == FindFilesLayout::kVerticalSplitter || id == FindFilesLayout::kHorizontalSplitter;
            // The id and flag are copied because the loop variables are gone when the factory
            // runs; the list is held by reference, so the dialog object must stay where it is.
            item.make = [id, splitter, &made]() -> std::unique_ptr<plat::Window> {
                if (splitter) {
                    auto s = std::make_unique<CSplitterControl>();
                    s->SetDirection(id == FindFilesLayout::kVerticalSplitter ? 1 : 2);
                    return s;
                }
                auto recorder = std::make_unique<WindowRecorder>();
                made.push_back(recorder.get());
                return recorder;
            };
            t.items.push_back(std::move(item));
        }
        return t;
    }
};

}  // namespace vuna::test
