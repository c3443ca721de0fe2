/*
 * Posts a window message when a file descriptor becomes readable or writable. Both notifiers start
 * disabled; Rearm enables them, and the first to fire disables both before posting, so each Rearm
 * yields at most one message. Pause disables them without posting.
 */
#include "platform/windows/FdWatch.h"

#include <QSocketNotifier>

#include "platform/windows/MessageQueue.h"

namespace plat {

struct FdWatch::Notifiers {
    Notifiers(int fd, Hwnd hwnd, MsgId msg)
        : read(fd, QSocketNotifier::Read), write(fd, QSocketNotifier::Write), target(hwnd), message(msg) {
        read.setEnabled(false);
        write.setEnabled(false);
        QObject::connect(&read, &QSocketNotifier::activated, [this] { Fire(); });
        QObject::connect(&write, &QSocketNotifier::activated, [this] { Fire(); });
    }
    void Fire() {
        // One post per arming: the handler rearms once it has taken what is there.
        if (!read.isEnabled() && !write.isEnabled()) return;
        read.setEnabled(false);
        write.setEnabled(false);
        PostMessage(target, message, WParam(read.socket()), 0);
    }

    QSocketNotifier read;
    QSocketNotifier write;
    Hwnd target;
    MsgId message;
};

FdWatch::FdWatch(int fd, Hwnd target, MsgId message)
    : m_notifiers(std::make_unique<Notifiers>(fd, target, message)) {}

FdWatch::~FdWatch() = default;

void FdWatch::Rearm(bool write) {
    // Writing is watched only on request, because a descriptor with buffer space is writable at
    // once and would fire straight away.
    m_notifiers->read.setEnabled(true);
    m_notifiers->write.setEnabled(write);
}

void FdWatch::Pause() {
    m_notifiers->read.setEnabled(false);
    m_notifiers->write.setEnabled(false);
}

}  // namespace plat
