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
    if (!known || gap > maxStall)
        return Pace::Apart;
    return gap <= maxKeyGap ? Pace::Scanner : Pace::Stall;
}

bool ScanKeyBuffer::continuesBurst(Pace pace)
{
    if (!m_open || m_cut)
        return false;
    if (pace == Pace::Scanner)
        return true;
    // Two or three quick keys are as likely a person's figure as a code's head: only a head as
    // long as a code is surely a scanner's.
    if (pace == Pace::Stall && !m_stalled && m_headKeys >= minCodeLength) {
        m_stalled = true;
        return true;
    }
    return false;
}

void ScanKeyBuffer::startBurst(Pace pace)
{
    // The keys just before may be this burst's head, held up by a stall or split off by a
    // focus move: a code here cannot be told whole.
    const bool soon = m_open && pace != Pace::Apart;
    const bool refused = soon && m_refused;
    // Only a stall, not a focus move, leaves the keys before as a piece of this burst's code.
    const bool stalled = soon && !m_cut;
    const int before = stalled ? m_keys : 0;
    const bool heardBefore = stalled && m_heard;
    endBurst();
    m_open = true;
    m_doubtful = soon;
    m_refused = refused;
    m_keysBefore = before;
    m_heardBefore = heardBefore;
}

void ScanKeyBuffer::endBurst()
{
    m_text.clear();
    m_open = m_cut = m_heard = m_doubtful = m_broken = m_refused = m_stalled = m_heardBefore = false;
    m_headKeys = m_keys = m_keysBefore = 0;
}

bool ScanKeyBuffer::holdsScannerHead() const
{
    return m_open && m_heard && !m_broken && m_headKeys >= minCodeLength;
}

void ScanKeyBuffer::endUnread()
{
    const bool unread = holdsScannerHead();
    endBurst();
    if (unread)
        Q_EMIT headUnread();
}

void ScanKeyBuffer::typed(const Key &key, Pace pace, bool here)
{
    if (!continuesBurst(pace)) {
        const bool unread = holdsScannerHead();
        startBurst(pace);
        if (unread)
            Q_EMIT headUnread();
    }
    if (key.text.isEmpty())
        return;
    if (!m_stalled)
        ++m_headKeys;
    ++m_keys;
    if (!here) {
        m_text.clear();
        m_broken = true;
        return;
    }
    if (!m_heard) {
        m_heard = true;
        Q_EMIT burstStarting(m_heardBefore);
    }
    m_text += key.text;
}

std::chrono::milliseconds ScanKeyBuffer::stallForgiven() const
{
    const bool mayStall = m_open && !m_cut && !m_stalled && m_headKeys >= minCodeLength;
    return mayStall ? maxStall : std::chrono::milliseconds(0);
}

void ScanKeyBuffer::clicked()
{
    endUnread();
}

void ScanKeyBuffer::interrupt()
{
    if (!m_open)
        return;
    m_text.clear();
    m_cut = true;
}

void ScanKeyBuffer::forget()
{
    endBurst();
    m_pressed = false;
}

void ScanKeyBuffer::keyEvent(const Key &key)
{
    if (!key.down)
        return;
    // Enter is judged like any other key: a scanner sends it right after the code, while an
    // Enter a person presses after typing a name or a mobile number comes at a person's pace.
    const Pace pace = paceOf(key.timestamp);
    Q_EMIT keyPressed(pace == Pace::Scanner);
    if (key.ends) {
        endUnread();
        return;
    }
    if (!key.enter) {
        typed(key, pace, true);
        return;
    }
    // A scanner may be held up before its Enter too, also after a stall: a code as long as a
    // head that is surely a scanner's ends at an Enter within a stall.
    const bool joined = continuesBurst(pace)
        || (pace == Pace::Stall && m_open && !m_cut && m_headKeys >= minCodeLength);
    const bool whole = m_broken ? !m_text.isEmpty() : m_text.size() >= minCodeLength;
    // Too short on its own, but as long as a code with the keys a stall broke off just before
    // it: a code held up in the middle, which can be told but not read whole.
    const bool cutShort = !whole && !m_text.isEmpty() && m_keysBefore + m_text.size() >= minCodeLength;
    const bool code = joined && (whole || cutShort);
    const bool withBurstBefore = cutShort && m_heardBefore;
    const QString text = m_text;
    // The code's first keys went elsewhere, or the keys before it may be its head: looked up,
    // it would find another product, or none and offer to add one under the wrong code.
    const bool drop = m_broken || m_doubtful;
    const bool refused = m_refused;
    if (!code) {
        // An Enter too late for the scanner's keys before it: they were typing, nowhere read.
        endUnread();
        return;
    }
    endBurst();
    Q_EMIT burstWasScan(withBurstBefore);
    if (drop)
        Q_EMIT scanDropped(refused);
    else
        Q_EMIT codeScanned(text);
}

void ScanKeyBuffer::keyElsewhere(const Key &key, bool refused)
{
    if (!key.down)
        return;
    const Pace pace = paceOf(key.timestamp);
    if (key.enter || key.ends) {
        endUnread();
        return;
    }
    typed(key, pace, false);
    if (!key.text.isEmpty())
        m_refused = m_refused || refused;
}

void ScanKeyBuffer::pressedBefore(const Key &key, bool refused)
{
    if (key.timestamp == 0 || key.enter || key.ends || key.text.isEmpty())
        return;
    m_pressed = true;
    m_lastStamp = key.timestamp;
    // Its arrival is unknown: a press without a timestamp is never taken to follow it.
    m_lastClock = m_clock() - std::chrono::hours(1);
    endBurst();
    m_open = true;
    m_broken = true;
    m_refused = refused;
    m_headKeys = m_keys = 1;
}

QString ScanKeyBuffer::cleanCode(const QString &code)
{
    // Words such as "shift" or "left" are a code's own letters here, never a key's name: taking
    // them (or the case, or a hyphen) out would make a code that no product has.
    QString cleaned = code;
    cleaned.remove(QLatin1Char(' '));
    return cleaned;
}
