#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "MainFrameSupport.h"
#include "platform/QtBridge.h"
#include "orvik/ValueCollector.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// A picture for people: the frame with a view over its output panes, once with the output pane
// and once with the values pane in front, saved as $VUNA_PANES_SCREENSHOT-output.png and
// -values.png. Skipped unless that variable names where to save, as under xvfb-run with
// QT_QPA_PLATFORM=xcb.
using MainFramePanesScreenshotTest = MainFrameFixture;

TEST_F(MainFramePanesScreenshotTest, OutputMacroAndValuesPanes) {
    const char* prefix = std::getenv("VUNA_PANES_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_PANES_SCREENSHOT names no file";
    Start();
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 1000, 640, true);
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("shown.log", 60)));
    ASSERT_NE(view, nullptr);
    CLogView& output = m_frame->OutputPane();
    output.AddLine(u"Opened shown.log (60 lines)", 0);
    output.AddLine(u"Trigger pattern matched 3 times", 1);
    output.AddLine(u"Time stamps missing in 2 lines", 2);
    output.AddLine(u"at Sample.Run() in /home/user/macros/Sample.cs:line 42", 3);
    output.SelectLine(1, false, false);
    m_frame->MacroPane().AddLine(u"Macro 'CountErrors' started", 0);
    m_frame->MacroPane().AddLine(u"errors: 0", 1);

    auto root = std::make_shared<ValueItem>();
    const auto add = [&](const char16_t* name, const char16_t* value, int32_t kind, int64_t line) {
        auto entry = std::make_shared<ValueItem>();
        entry->name = name;
        entry->value = value;
        entry->kind = kind;
        entry->line = line;
        entry->showIcon = true;
        root->children.push_back(entry);
    };
    add(u"Requests", u"1204", 0, -1);
    add(u"Slowest request", u"2.4 s", 2, 17);
    add(u"Failed logins", u"3", 3, 33);
    add(u"Cache hits", u"98 %", 1, -1);
    // Two monitor counters of the view below its values, named in their line colours.
    const auto counter = [&](const char16_t* label, uint32_t unit, uint32_t colour, double sample) {
        auto c = std::make_shared<ValueCollector>();
        c->label = label;
        c->style = unit;
        c->color = colour;
        CritSectLock lock(c->lock);
        c->values.append(sample);
        return c;
    };
    m_frame->AddCounter(view->GetLogView(), counter(u"Working set", 5, 0x0000C0, 48128000));
    m_frame->AddCounter(view->GetLogView(), counter(u"Processor time", 9, 0x008000, 12.75));
    m_frame->ValuePane().SetView(view->GetLogView(), root);

    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33068, 0);
    m_frame->OnIdle();
    Pump(600);
    const QImage shown = Grab(m_frame->GetHwnd());
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown.save(QString::fromStdString(std::string(prefix) + "-output.png")));

    m_frame->BringPaneToFront(m_frame->ValuePane().GetHwnd());
    plat::SendMessage(m_frame->ValuePane().GetHwnd(), UpdateViewSettingsMessageId(), 0, 0);
    // The counters below the values in sight.
    m_frame->ValuePane().SetTopLine(2, 0);
    Pump(600);
    const QImage values = Grab(m_frame->GetHwnd());
    ASSERT_FALSE(values.isNull());
    EXPECT_TRUE(values.save(QString::fromStdString(std::string(prefix) + "-values.png")));
    m_frame->ValuePane().SetView(nullptr);
}

}  // namespace
}  // namespace vuna::test
