#pragma once

#include <QAnimationDriver>
#include <QVariantAnimation>

namespace vesk::test {

// Animation time that moves only when the test says so. Its time counts from its
// latest start, as the animation timer expects of a driver it stops while nothing runs.
//
// While installed it keeps one endless motion of its own running, so the animation
// timer never stops it: a stopped driver hands the real time that passed until the next
// motion starts to that motion's first step (on a loaded machine, often all of it), and
// a motion would end before the test has looked at it.
class StepDriver final : public QAnimationDriver {
public:
    StepDriver()
    {
        m_ticking.setStartValue(0.0);
        m_ticking.setEndValue(1.0);
        m_ticking.setDuration(1000);
        m_ticking.setLoopCount(-1);
    }
    void install()
    {
        QAnimationDriver::install();
        m_ticking.start();
    }
    void uninstall()
    {
        m_ticking.stop();
        QAnimationDriver::uninstall();
    }

    void step(int ms)
    {
        m_now += ms;
        advance();
    }
    void start() override
    {
        m_startedAt = m_now;
        QAnimationDriver::start();
    }
    qint64 elapsed() const override { return m_now - m_startedAt; }

private:
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
    QVariantAnimation m_ticking;
};

} // namespace vesk::test
