#pragma once

#include <QAnimationDriver>

namespace vesk::test {

// Animation time that moves only when the test says so. Its time counts from its
// latest start, as the animation timer expects of a driver it stops while nothing runs.
class StepDriver final : public QAnimationDriver {
public:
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
};

} // namespace vesk::test
