#include "scankeybuffer.h"

ScanKeyBuffer::ScanKeyBuffer(Clock clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
}

ScanKeyBuffer::Pace ScanKeyBuffer::paceOf(quint64 timestamp)
{
    const std::chrono::milliseconds now = m_clock();
    std::chrono::milliseconds gap;
    // Both stamps from the platform: the pace at which the keys were typed, whenever they
    // reach us. A stamp that goes back (a wrapped server clock, another source) is not used.
    if (timestamp != 0 && m_lastStamp != 0 && timestamp >= m_lastStamp)
        gap = std::chrono::milliseconds(timestamp - m_lastStamp);
    else
        gap = now - m_lastClock;
    const bool known = m_pressed && gap >= std::chrono::milliseconds(0);
    m_pressed = true;
    m_lastStamp = timestamp;
    m_lastClock = now;
    m_lastGap = gap;
    if (!known || gap > maxStall)
        return Pace::Person;
    if (gap <= maxKeyGap)
        return Pace::Scanner;
    return gap <= maxPause ? Pace::Stall : Pace::LongStall;
}

bool ScanKeyBuffer::continuesBurst(Pace pace)
{
    if (pace == Pace::Scanner) {
        ++m_pacedKeys;
        m_quickPaced = m_quickPaced || m_lastGap > briskKeyGap;
        return true;
    }
    // Only a burst set apart from the keys before it may stall, and only after keys at a
    // scanner's pace: a key typed by hand just before a scan stays the person's, and quick
    // typing with a pair of fast keys in it never joins up.
    const bool forgiven = m_mayStall && m_pacedKeys > 0
        && (pace == Pace::Stall ? !m_longStall && m_stalls < 2 : pace == Pace::LongStall && mayStallLong());
    m_pacedKeys = 0;
    m_quickPaced = false;
    if (forgiven) {
        ++m_stalls;
        m_longStall = pace == Pace::LongStall;
        return true;
    }
    m_mayStall = pace == Pace::LongStall || pace == Pace::Person;
    m_stalls = 0;
    m_longStall = false;
    return false;
}

bool ScanKeyBuffer::mayStallLong() const
{
    // A person's quick pair ("20" typed into an amount) comes at a scanner's pace too, and a
    // scan may follow it within a second: only a head that is surely a scanner's, long or
    // brisk, stalls that long.
    return m_stalls == 0 && (m_pacedKeys >= minKeysBeforeLongStall || !m_quickPaced);
}

std::chrono::milliseconds ScanKeyBuffer::stallForgiven() const
{
    if (!m_mayStall || m_pacedKeys == 0 || m_longStall || m_stalls >= 2)
        return std::chrono::milliseconds(0);
    return mayStallLong() ? maxStall : maxPause;
}

void ScanKeyBuffer::forget()
{
    m_pressed = false;
    m_text.clear();
    m_broken = m_refused = m_mayStall = m_longStall = m_quickPaced = false;
    m_pacedKeys = m_stalls = 0;
}

void ScanKeyBuffer::keyEvent(const Key &key)
{
    if (!key.down)
        return;
    // Enter is judged like any other key: a scanner sends it right after the code, while an
    // Enter a person presses after typing a name or a mobile number comes at a person's pace.
    const Pace pace = paceOf(key.timestamp);
    Q_EMIT keyPressed(pace == Pace::Scanner);
    if (!continuesBurst(pace)) {
        m_text.clear();
        m_broken = m_refused = false;
    }
    if (key.enter) {
        if (!m_text.isEmpty() && (m_broken || m_text.size() > maxIgnoredLength)) {
            // The next code may follow at once, and may stall in its turn.
            m_mayStall = true;
            m_pacedKeys = m_stalls = 0;
            m_longStall = m_quickPaced = false;
        }
        if (m_broken && !m_text.isEmpty()) {
            // The code's first keys went elsewhere: its tail would find another product, or
            // none and offer to add one under the wrong code.
            const bool refused = m_refused;
            m_text.clear();
            Q_EMIT burstWasScan();
            Q_EMIT scanDropped(refused);
        } else if (m_text.size() > maxIgnoredLength) {
            const QString code = m_text;
            m_text.clear();
            Q_EMIT burstWasScan();
            Q_EMIT codeScanned(code);
        }
        return;
    }
    if (m_text.isEmpty())
        Q_EMIT burstStarting();
    m_text += key.text;
}

void ScanKeyBuffer::keyElsewhere(quint64 timestamp, bool refused)
{
    if (!continuesBurst(paceOf(timestamp)))
        m_refused = false;
    m_text.clear();
    m_broken = true;
    m_refused = m_refused || refused;
}

void ScanKeyBuffer::pressedBefore(quint64 timestamp, bool refused)
{
    if (timestamp == 0)
        return;
    m_pressed = true;
    m_lastStamp = timestamp;
    // Its arrival is unknown: a press without a timestamp is never taken to follow it.
    m_lastClock = m_clock() - std::chrono::hours(1);
    m_text.clear();
    m_broken = true;
    m_refused = refused;
}

QString ScanKeyBuffer::cleanCode(const QString &code)
{
    QString cleaned = code.toLower();
    cleaned.remove(QStringLiteral("shift"));
    cleaned.remove(QStringLiteral("left"));
    cleaned.remove(QLatin1Char(' '));
    cleaned.remove(QStringLiteral("capslock"));
    cleaned.remove(QLatin1Char('-'));
    return cleaned;
}
