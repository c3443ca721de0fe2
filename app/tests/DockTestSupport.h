#pragma once

#include <QImage>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna::test {

// A window that logs the messages it gets (the harness's recorder).
using Recorder = WindowRecorder;

// A tab's window that paints itself in one colour.
class ColorPane : public plat::Window {
public:
    explicit ColorPane(plat::ColorRef color = plat::RGB(40, 120, 200)) : color(color) {}
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg == plat::WM_PAINT) {
            plat::PaintStruct ps;
            if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
                dc->FillSolidRect(plat::GetClientRect(hwnd), color);
                plat::EndPaint(hwnd, &ps);
            }
            result = 0;
            return true;
        }
        return false;
    }
    plat::ColorRef color;
};

// The window a test window sits in: a recorder over the whole host, and a fresh appearance
// manager at 96 DPI for each test.
class DockWindowTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        AppearanceManager::Shutdown();
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        ASSERT_TRUE(host.Create(Host(), {0, 0, kHostSize.cx, kHostSize.cy}, u"",
                                plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN));
    }
    void TearDown() override {
        ActiveWindowTest::TearDown();
        AppearanceManager::Shutdown();
    }
    // Panes live as long as the test; each is created hidden under parent.
    plat::Hwnd NewPane(plat::Hwnd parent, plat::ColorRef color = plat::RGB(40, 120, 200)) {
        panes.push_back(std::make_unique<ColorPane>(color));
        return panes.back()->Create(parent, {0, 0, 10, 10}, u"", plat::WS_CHILD);
    }
    static AppearanceManager& Manager() { return AppearanceManager::GetInstance(); }
    static plat::ColorRef Pixel(plat::Hwnd hwnd, int32_t x, int32_t y) {
        const QRgb p = plat::test::Snapshot(hwnd).pixel(x, y);
        return plat::RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
    }
    // The window's rectangle in its parent's client coordinates.
    static plat::Rect PlaceOf(plat::Hwnd window) {
        const plat::Rect w = plat::GetWindowRect(window);
        const plat::Point p = plat::ScreenToClient(plat::GetParent(window), {w.left, w.top});
        return plat::Rect::FromSize(p.x, p.y, w.Width(), w.Height());
    }

    Recorder host;
    std::vector<std::unique_ptr<ColorPane>> panes;
};

}  // namespace vuna::test
