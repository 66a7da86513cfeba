#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace PlendraTest {

// Qt's animations on a clock the test moves: nothing animates between two steps, so a
// transition's half-way point can be looked at whatever the machine's load. Installed for
// the clock's life; a window of Qt Quick made later puts its own clock in its place.
class AnimationClock final : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    qint64 elapsed() const override { return m_now; }
    // Animations started meanwhile start the clock, from 0, as their timers join it (Qt
    // posts that twice over); then it moves on.
    void step(qint64 ms) {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }

protected:
    void start() override {
        m_now = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_now = 0;
};

}  // namespace PlendraTest
