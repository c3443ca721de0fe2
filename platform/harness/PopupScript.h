#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace vuna::test {

// Runs one step per timer tick on whichever Qt popup is open, until the steps run out: a test
// drives a menu that runs its own loop.
class PopupScript {
public:
    using Step = std::function<void(QWidget* popup)>;
    explicit PopupScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup || m_steps.empty()) return;
            const Step step = m_steps.front();
            m_steps.erase(m_steps.begin());
            step(popup);
        });
        m_timer.start(10);
    }
    static Step Key(int key) {
        return [key](QWidget* popup) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(popup, &press);
        };
    }

private:
    std::vector<Step> m_steps;
    QTimer m_timer;
};

}  // namespace vuna::test
