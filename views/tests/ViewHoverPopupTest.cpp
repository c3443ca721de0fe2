#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

// A macro runtime with a choice of handlers whose DisplayPopup answers two lines.
class PopupMacros : public ViewMacroConnector {
public:
    bool popupHandler = false;
    int64_t Connect(plat::Hwnd, const std::u16string&, std::u16string&) override { return 77; }
    void Disconnect(int64_t) override {}
    bool HasHandler(int64_t, MacroHandler handler) override {
        return popupHandler && handler == MacroHandler::DisplayPopup;
    }
    std::vector<std::u16string> DisplayPopup(int64_t connectionId, const std::u16string& text, int64_t line,
                                             int32_t width) override {
        inCall = MacroCallInProgress();
        return {std::to_string(connectionId) == "77" ? text.substr(0, 5) : u"?",
                Orvik::fromUtf8(std::to_string(line) + "/" + std::to_string(width))};
    }
    bool inCall = false;
};

class ViewHoverPopupTest : public ViewFixture {
protected:
    ViewMacroConnector* MacroConnector() override { return withRuntime ? &macros : nullptr; }
    void ShowHoverPopup(CLargeFileView* v, int64_t line, const std::u16string& text,
                        int64_t connection) override {
        std::string shown = std::to_string(line) + " [" + Orvik::toUtf8(text).substr(0, 8) + "] " +
                            std::to_string(connection);
        // As the main frame fills the popup: from the macros when the view names a connection.
        if (connection != 0) {
            for (const std::u16string& l : v->GetHoverPopupLines(line, 40)) shown += " " + Orvik::toUtf8(l);
        }
        popups.push_back(shown);
    }
    void HideHoverPopup() override {}

    // The preview of popup type; the pointer over the mark column of line.
    void Hover(int32_t popupType, int64_t line) {
        const std::string path = WriteLines(
            "hover.log", 20, [](int64_t i) { return "entry " + std::to_string(i) + " of the file"; });
        CIRecentFileSetting entry = NewEntry(path);
        CILinePreview(entry.get()->GetLinePreview(), false).setPopupType(popupType);
        OpenView(path, entry);
        ASSERT_TRUE(PumpUntilIndexed());
        view->ReloadExtensions(true);
        plat::UpdateWindow(view->GetHwnd());
        const TreeListLayout& l = view->GetLayout();
        const TreeListPane& pane = l.panes.at(0);
        const plat::Point p{4,
                            pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2};
        popups.clear();
        plat::SendMessage(view->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::PackPoint(p));
    }

    PopupMacros macros;
    bool withRuntime = true;
    std::vector<std::string> popups;
};

// With a popup handler and the macros' popup type the popup carries no text but the connection,
// and the macros make its lines; in every other case it is the prepared line.
TEST_F(ViewHoverPopupTest, MacroPopupOnlyWithHandlerAndMacroType) {
    const struct {
        const char* name;
        bool runtime;
        bool handler;
        int32_t type;
        std::string expected;
    } cases[] = {
        {"handler and type 2000", true, true, 2000, "4 [] 77 entry 4/40"},
        {"handler, word wrap", true, true, 0, "4 [entry 4 ] 0"},
        {"type 2000 without handler", true, false, 2000, "4 [entry 4 ] 0"},
        {"no macro runtime", false, true, 2000, "4 [entry 4 ] 0"},
    };
    for (const auto& c : cases) {
        withRuntime = c.runtime;
        macros.popupHandler = c.handler;
        macros.inCall = false;
        Hover(c.type, 4);
        EXPECT_EQ(popups, std::vector<std::string>{c.expected}) << c.name;
        EXPECT_EQ(macros.inCall, c.runtime && c.handler && c.type == 2000)
            << c.name << ": the macros are called with the call flag set";
        EXPECT_FALSE(MacroCallInProgress()) << c.name;
        EXPECT_TRUE(view->GetHoverPopupLines(4, 0).empty()) << c.name << ": no width, no lines";
        view->ReloadExtensions(false);
    }
}

}  // namespace
}  // namespace vuna::test
