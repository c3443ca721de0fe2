/*
 * Shows a notification-area entry through QSystemTrayIcon and posts clicks on it to an owner
 * window as messages. Add builds the icon and connects its signals to State::Notify; SetTip and
 * ShowBalloon then succeed as long as IsAdded holds. The icon is parented to the owner's widget
 * and watched through a QPointer, so it may be deleted by Qt or by Remove, and the pointer reads
 * null after either.
 */
#include "platform/shell/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QIcon IconFor(std::u16string_view file) {
    // An empty file name takes the application's own window icon.
    QIcon icon = file.empty() ? QApplication::windowIcon() : QIcon(ToQString(file));
    if (icon.isNull()) {
        // The tray refuses an empty icon; a plain square keeps the entry usable.
        QPixmap square(16, 16);
        square.fill(Qt::darkBlue);
        icon = QIcon(square);
    }
    return icon;
}

}  // namespace

struct TrayIcon::State {
    QPointer<QSystemTrayIcon> icon;
    Hwnd owner;
    MsgId callback = 0;
    uint32_t id = 0;
    Balloon balloon;

    void Notify(uint32_t event) const {
        // The signals carry no position, so the cursor is read when they arrive.
        const QPoint at = QCursor::pos();
        PostMessage(owner, callback, MakeWParam(at.x(), at.y()), MakeLParam(int32_t(event), int32_t(id)));
    }
};

TrayIcon::TrayIcon() : m_state(std::make_unique<State>()) {}

// Deleting the icon ends its connections, whose lambdas hold a raw State pointer, before m_state
// is freed.
TrayIcon::~TrayIcon() { Remove(); }

bool TrayIcon::Add(Hwnd owner, MsgId callbackMessage, uint32_t id, std::u16string_view tip,
                   std::u16string_view iconFile) {
    if (IsAdded() || !IsWindow(owner) || !MessageQueue::IsUiThread()) return false;
    // IsAdded is also false while an icon briefly outlasts its destroyed owner; that leftover has
    // to go before s.icon is overwritten.
    Remove();
    State& s = *m_state;
    s.owner = owner;
    s.callback = callbackMessage;
    s.id = id;
    // A child of the owner's widget, so it cannot outlive the window.
    s.icon = new QSystemTrayIcon(IconFor(iconFile), WidgetOf(owner));
    s.icon->setToolTip(ToQString(tip));
    // The State lives on the heap behind m_state, so the lambdas can keep its address for as long
    // as the icon exists.
    State* state = m_state.get();
    QObject::connect(s.icon, &QSystemTrayIcon::activated, [state](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
            case QSystemTrayIcon::Trigger:
                state->Notify(WM_LBUTTONUP);
                break;
            case QSystemTrayIcon::DoubleClick:
                state->Notify(WM_LBUTTONDBLCLK);
                break;
            case QSystemTrayIcon::Context:
                state->Notify(WM_RBUTTONUP);
                break;
            case QSystemTrayIcon::MiddleClick:
                state->Notify(WM_MBUTTONUP);
                break;
            default:
                break;
        }
    });
    QObject::connect(s.icon, &QSystemTrayIcon::messageClicked,
                     [state] { state->Notify(NIN_BALLOONUSERCLICK); });
    s.icon->show();
    return true;
}

bool TrayIcon::SetTip(std::u16string_view tip) {
    if (!IsAdded()) return false;
    m_state->icon->setToolTip(ToQString(tip));
    return true;
}

bool TrayIcon::ShowBalloon(std::u16string_view title, std::u16string_view text, uint32_t timeoutMs) {
    if (!IsAdded()) return false;
    m_state->icon->showMessage(ToQString(title), ToQString(text), QSystemTrayIcon::Information,
                               int(timeoutMs));
    // Records the request for LastBalloon. showMessage reports no result, so shown counts balloons
    // asked for, not balloons seen.
    Balloon& b = m_state->balloon;
    b.title.assign(title);
    b.text.assign(text);
    b.timeoutMs = timeoutMs;
    ++b.shown;
    return true;
}

const TrayIcon::Balloon& TrayIcon::LastBalloon() const { return m_state->balloon; }

void TrayIcon::Remove() {
    if (m_state->icon) {
        m_state->icon->hide();
        delete m_state->icon;
    }
    m_state->icon = nullptr;
}

// The widget of a destroyed window, and the icon with it, go only a little later.
bool TrayIcon::IsAdded() const { return !m_state->icon.isNull() && IsWindow(m_state->owner); }

bool TrayIcon::IsAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

}  // namespace plat
