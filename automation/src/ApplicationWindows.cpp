#include <unistd.h>

#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"
#include "automation/MacroFlags.h"
#include "automation/SettingsImpl.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"

namespace vna {

namespace {

constexpr uint32_t kCloseAll = 32972;
constexpr uint32_t kRotateLeft = 33040;
constexpr uint32_t kRotateRight = 33041;

std::u16string ExpandedPath(const char16_t* path) {
    FilePathString expanded(path);
    expanded.replaceEnvironmentStrings();
    return expanded;
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

const uint32_t ApplicationImpl::kArrangeCommands[8] = {32990, 32991, 32992, 32993,
                                                       32996, 32997, 33181, 33182};

void RaiseApplicationError(std::u16string message) {
    RaiseAutomationError(std::move(message), kSourceApplication);
}

void ApplicationImpl::Quit() { m_host.CloseFrame(); }

View* ApplicationImpl::Open(const char16_t* FilePath, bool WantsSecondView, bool MustExist, bool DontWait) {
    std::u16string path = ExpandedPath(FilePath);
    if (MustExist && ::access(Orvik::toUtf8(path).c_str(), F_OK) != 0)
        RaiseApplicationError(u"No such file: \"" + Text(FilePath) + u"\"");
    if (!WantsSecondView) {
        if (ApplicationHost::ViewHandle open = m_host.FindView(path)) {
            m_host.ActivateView(open);
            return m_host.MakeView(open);
        }
    }
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const bool trace = log.getLevel() > 2;
    if (trace)
        log.writeMessageRaw(
            u"ApplicationImpl::Open(LPCWSTR file, bool wantsSecondView, bool mustExist, bool dontWait)");
    ApplicationHost::ViewHandle opened = m_host.OpenFile(path);
    // The frame refused (its open-file limit, an unreadable file): there is no view to hand out.
    if (!opened) RaiseApplicationError(u"Open of file failed");
    std::unique_ptr<View> view(m_host.MakeView(opened));
    if (!DontWait) {
        if (trace) log.writeMessageRaw(u"Waiting for valid lines....");
        // Each round waits for a message, so this does not spin; the stop flag ends it quietly.
        while (!m_host.LinesValid(opened) && !vuna::MacroFlags::Stop().load()) {
            if (!m_host.PumpMessages(0)) break;
        }
        if (trace) log.writeMessageRaw(u"Waiting for valid lines....Done.");
    }
    return view.release();
}

void ApplicationImpl::UpdateWindow() {
    m_host.UpdateFrame();
    m_host.PumpMessages(0);
}

void ApplicationImpl::CloseAll() { m_host.SendCommand(kCloseAll); }
void ApplicationImpl::Minimize() { m_host.MinimizeFrame(); }
void ApplicationImpl::Maximize() { m_host.MaximizeFrame(); }
void ApplicationImpl::Show() { m_host.ShowFrame(); }

View* ApplicationImpl::GetView(int32_t Index) {
    std::vector<ApplicationHost::ViewHandle> views = m_host.OpenViews();
    if (Index < 0 || size_t(Index) >= views.size()) RaiseApplicationError(u"Invalid index for view access!");
    return m_host.MakeView(views[size_t(Index)]);
}

void ApplicationImpl::ArrangeWindows(int32_t Mode) {
    if (Mode < 0 || Mode >= int32_t(std::size(kArrangeCommands)))
        RaiseApplicationError(u"Unsupported alignment value!");
    m_host.SendCommand(kArrangeCommands[Mode]);
}

ApplicationHost::ViewHandle ApplicationImpl::FindByPath(const char16_t* path) {
    FilePathString wanted(ExpandedPath(path));
    for (ApplicationHost::ViewHandle view : m_host.OpenViews())
        if (FilePathString(m_host.ViewPath(view)) == wanted) return view;
    return nullptr;
}

bool ApplicationImpl::IsOpen(const char16_t* Path) { return FindByPath(Path) != nullptr; }

View* ApplicationImpl::GetViewByPath(const char16_t* Path) {
    ApplicationHost::ViewHandle view = FindByPath(Path);
    if (!view) RaiseApplicationError(u"File is not opened!");
    return m_host.MakeView(view);
}

View* ApplicationImpl::OpenUrl(const char16_t* FilePath, const char16_t* User, const char16_t* Password,
                               bool AutoUpdate, int32_t UpdateInterval) {
    std::u16string path = Text(FilePath);
    ApplicationHost::ViewHandle view = m_host.FindRemoteView(path);
    if (!view) view = m_host.OpenRemoteFile(path, Text(User), Text(Password), AutoUpdate, UpdateInterval);
    if (!view) RaiseApplicationError(u"Open of remote file failed");
    m_host.ActivateView(view);
    return m_host.MakeView(view);
}

View* ApplicationImpl::OpenClipboard(const char16_t* FilePath) {
    ApplicationHost::ViewHandle view = m_host.OpenClipboardContent(ExpandedPath(FilePath));
    if (!view) return nullptr;
    m_host.ActivateView(view);
    return m_host.MakeView(view);
}

void ApplicationImpl::RotateViews(bool left) { m_host.SendCommand(left ? kRotateLeft : kRotateRight); }

void ApplicationImpl::setActiveView(View* view) {
    if (view) m_host.ActivateView(view->getViewHandle());
}

View* ApplicationImpl::getActiveView() {
    ApplicationHost::ViewHandle view = m_host.ActiveView();
    if (!view) RaiseApplicationError(u"No view is active!");
    return m_host.MakeView(view);
}

void ApplicationImpl::setDisablePaint(bool value) {
    if (!value)
        m_redrawBlocker.reset();
    else if (!m_redrawBlocker)
        m_redrawBlocker = m_host.BlockRedraw();
}

bool ApplicationImpl::getDisablePaint() { return m_redrawBlocker != nullptr; }

Settings* ApplicationImpl::getSettings() { return new SettingsImpl(); }

int32_t ApplicationImpl::getViewCount() { return int32_t(m_host.OpenViews().size()); }
uint32_t ApplicationImpl::getPaneCount() { return m_host.PaneCount(); }

}  // namespace vna
