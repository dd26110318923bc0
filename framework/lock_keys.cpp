// Lock state from the X keyboard extension's indicators, or from key presses.
#include "lock_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <optional>

#ifdef RARIDEVE_HAVE_XKB
#include <QtGui/qguiapplication_platform.h>

#include "x11_queries.h"
#endif

namespace {

std::optional<LockState> server_state() {
#ifdef RARIDEVE_HAVE_XKB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const auto indicators = read_xkb_indicators(x11 ? x11->display() : nullptr);
    if (!indicators)
        return std::nullopt;
    return LockState{indicators->caps, indicators->num, indicators->scroll};
#else
    return std::nullopt;
#endif
}

constexpr int kPollMilliseconds = 250;

}  // namespace

LockKeyMonitor::LockKeyMonitor(QObject* parent) : QObject(parent) {
    if (const auto state = server_state()) {
        state_ = *state;
        connect(&poll_timer_, &QTimer::timeout, this, &LockKeyMonitor::poll);
        poll_timer_.start(kPollMilliseconds);
    } else if (qGuiApp) {
        // Qt drops the filter by itself when the monitor goes.
        qGuiApp->installEventFilter(this);
    }
}

void LockKeyMonitor::poll() {
    if (const auto state = server_state())
        update(*state);
}

bool LockKeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    // A key press reaches its window first and is then passed on to
    // widgets; counting it at the window counts it once.
    if (watched->isWindowType() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        LockState next = state_;
        if (!key->isAutoRepeat()) {
            switch (key->key()) {
            case Qt::Key_CapsLock: next.caps = !next.caps; break;
            case Qt::Key_NumLock: next.num = !next.num; break;
            case Qt::Key_ScrollLock: next.scroll = !next.scroll; break;
            default: break;
            }
        }
        update(next);
    }
    return QObject::eventFilter(watched, event);
}

void LockKeyMonitor::update(const LockState& state) {
    if (state == state_)
        return;
    state_ = state;
    emit changed(state_);
}
