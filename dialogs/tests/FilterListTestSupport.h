/*
 * Drives toolkit lists and their Qt editors in tests the way a user would, on top of a
 * configuration made anew for each test. The fixture installs that configuration as the global
 * root, and the list wrapper then creates its windows under a host and forces fixed row heights,
 * so a line number and column id can be turned into a mouse point. Input is sent synchronously, so
 * a test can read cells, selection or editor state as soon as a helper returns.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/QtBridge.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/TitleTip.h"
#include "toolkit/ToolbarItem.h"

namespace vuna::test {

inline void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// The key code is the upper-case letter while the text keeps its case: 'a' (97) is sent as key 65
// with text "a". No Shift modifier accompanies capitals, and a surrogate pair would go out as two
// separate key presses.
inline void TypeText(QWidget* target, std::u16string_view text) {
    for (const char16_t c : text) {
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        PressKey(target, Qt::Key(upper), Qt::NoModifier, QString(QChar(c)));
    }
}

// Tries the window's own widget first, then its descendants; null when the handle has no widget or
// nothing of type W is found.
template <class W>
W* WidgetIn(plat::Hwnd hwnd) {
    QWidget* outer = plat::WidgetOf(hwnd);
    if (!outer) return nullptr;
    if (auto* self = qobject_cast<W*>(outer)) return self;
    return outer->findChild<W*>();
}

// Accepts exactly 32 digits or capitals A to F; lower-case hex, braces and dashes fail.
inline bool IsUid(const std::u16string& uid) {
    if (uid.size() != 32) return false;
    for (const char16_t c : uid)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

// A fresh configuration root, appearance manager and title tip for every test.
class FilterListFixture : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        AppearanceManager::Shutdown();
        ActiveWindowTest::SetUp();
        m_config = CIAppConfig(GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false);
        config::SetAppConfigRoot(m_config.get());
        CreateTitleTip(Host());
    }
    void TearDown() override {
        DestroyTitleTip();
        plat::ResetKeyState();
        ActiveWindowTest::TearDown();
        // The global root is cleared while m_config still holds the object, so it never refers to
        // a released configuration.
        config::SetAppConfigRoot(nullptr);
        m_config = CIAppConfig();
        AppearanceManager::Shutdown();
    }
    CIGallery Gallery() const { return m_config.getGallery(); }
    CIRecentSettings Recent() const { return m_config.getRecentSettings(); }
    void SetRemoteId(const char16_t* id) {
        CISharedConfig shared(m_config.get()->GetSharedConfig(), false);
        shared.setRemoteId(id);
    }
    static bool TipShown() { return GetTitleTip() && plat::IsWindowVisible(GetTitleTip()->GetHwnd()); }
    // False for a disabled command and also for one the bar lacks, so a false result alone does
    // not prove the item exists.
    static bool Enabled(UserToolbar& bar, uint32_t command) {
        const ToolbarItem* item = bar.FindItem(int32_t(command));
        return item && !(item->state & eToolbarState_Disabled);
    }

    CIAppConfig m_config;
};

}  // namespace vuna::test

#include "toolkit/TreeListLayout.h"

namespace vuna::test {

// A list of type L attached to parent under a recording window, 20-pixel rows under a 20-pixel
// header, with the mouse and keys as the user gives them.
template <class L>
class ListUnderTest {
public:
    // Republishes inherited members that tests and the helpers below must reach.
    class Exposed : public L {
    public:
        using L::m_combo;
        using L::m_edit;
        using L::m_iconSize;
        using L::m_layout;
    };
    static constexpr int32_t kRow = 20;

    ListUnderTest(plat::Hwnd host, typename L::Parent parent) {
        plat::SetWindowPos(host, {}, 0, 0, 1600, 400, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        EXPECT_TRUE(recorder.Create(host, {0, 0, 1600, 400}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        EXPECT_TRUE(list.Create(recorder.GetHwnd(), {0, 0, 1550, 300}));
        list.AttachParent(std::move(parent));
        // CellPoint computes with kRow, so both heights are forced here and the layout is updated
        // afterwards.
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        list.UpdateLayout(-1, false);
        plat::test::Drain();
    }
    ~ListUnderTest() {
        // The list is a child of the recorder's window, so it goes first.
        plat::DestroyWindow(list.GetHwnd());
        plat::DestroyWindow(recorder.GetHwnd());
    }
    // Turns a column id into its current position in the layout, or -1 if the layout has no such
    // column.
    int32_t ColumnOf(int32_t columnId) const {
        const auto& columns = list.Layout().columns;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].id == columnId) return int32_t(i);
        return -1;
    }
    // A point of the cell: on its check glyph, or just beside it.
    plat::Point CellPoint(int64_t line, int32_t columnId, bool onGlyph) const {
        const int32_t left = TreeListColumnsWidth(list.Layout(), ColumnOf(columnId));
        const int32_t glyph = list.m_iconSize.cx + 2 * list.Layout().cellInset;
        return {left + (onGlyph ? 2 : glyph + 2), kRow + int32_t(line) * kRow + kRow / 2};
    }
    void Mouse(plat::MsgId msg, plat::Point p, plat::WParam keys = 0) {
        // The cursor is moved too, so code that asks for its position agrees with the coordinates
        // in the message.
        plat::SetCursorPos(plat::ClientToScreen(list.GetHwnd(), p));
        plat::SendMessage(list.GetHwnd(), msg, keys, plat::MakeLParam(p.x, p.y));
    }
    void Click(int64_t line, int32_t columnId, bool onGlyph, bool shift = false) {
        const plat::Point p = CellPoint(line, columnId, onGlyph);
        // Shift is reported both through the key state and in the message's key flags. The reset
        // at the end releases every key, including one the test had set down before.
        plat::SetKeyDown(plat::VK_SHIFT, shift);
        Mouse(plat::WM_LBUTTONDOWN, p, shift ? 0x0004 : 0);
        Mouse(plat::WM_LBUTTONUP, p, 0);
        plat::ResetKeyState();
    }
    void DoubleClick(int64_t line, int32_t columnId, bool onGlyph) {
        const plat::Point p = CellPoint(line, columnId, onGlyph);
        Mouse(plat::WM_LBUTTONDOWN, p);
        Mouse(plat::WM_LBUTTONUP, p);
        // The second press arrives as a double-click message in place of another button-down.
        Mouse(plat::WM_LBUTTONDBLCLK, p);
        Mouse(plat::WM_LBUTTONUP, p);
    }
    TreeListCellInfo Cell(int64_t line, int32_t columnId) {
        TreeListCellInfo cell;
        // The result is ignored, so a line the list refuses shows up as whatever the cell was left
        // with.
        list.GetCellInfo(line, ColumnOf(columnId), columnId, cell);
        return cell;
    }
    std::u16string Text(int64_t line, int32_t columnId) {
        const TreeListCellInfo cell = Cell(line, columnId);
        return cell.text ? cell.text : u"";
    }
    // Any non-zero state counts, so a partly checked cell (2) reads as checked too.
    bool Checked(int64_t line, int32_t columnId) { return Cell(line, columnId).checked != 0; }
    bool HasErrorIcon(int64_t line, int32_t columnId) {
        const TreeListCellInfo cell = Cell(line, columnId);
        // Just the low 16 bits of the image entry are compared with the index; the higher bits are
        // masked off.
        return cell.imageCount == 1 && cell.images &&
               int32_t(*cell.images & 0xFFFF) == AppearanceManager::GetInstance().GetImageIndex(10256);
    }
    QLineEdit* Editor() { return WidgetIn<QLineEdit>(list.m_edit.GetHwnd()); }
    bool EditorOpen() { return list.m_edit.IsWindow() && plat::IsWindowVisible(list.m_edit.GetHwnd()); }
    // Opens the editor of the cell as a double click does.
    void Edit(int64_t line, int32_t columnId) {
        // The event goes straight to the handler, with no mouse messages or hit testing, unlike
        // DoubleClick.
        TreeListEvent open;
        MakeTreeListTextEvent(open, TreeListEventKind::DoubleClick, u"", 0, line, ColumnOf(columnId),
                              columnId);
        list.HandleListEvent(open);
    }

    test::WindowRecorder recorder;
    Exposed list;
};

}  // namespace vuna::test
