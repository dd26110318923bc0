// The state of Caps Lock, Num Lock and Scroll Lock for the status bar's
// indicators: asked of the X server's keyboard extension where there is
// one, else followed from the lock keys pressed while the program has the
// focus (starting from all off).
#pragma once

#include <QObject>
#include <QTimer>

struct LockState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockState&) const = default;
};

class LockKeyMonitor : public QObject {
    Q_OBJECT
public:
    explicit LockKeyMonitor(QObject* parent = nullptr);

    const LockState& state() const { return state_; }

signals:
    void changed(const LockState& state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    void update(const LockState& state);

    LockState state_;
    QTimer poll_timer_;
};
