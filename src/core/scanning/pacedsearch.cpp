#include "pacedsearch.h"

#include <algorithm>

PacedSearch::PacedSearch(ScanKeyBuffer *buffer, Search search, QObject *parent)
    : QObject(parent), m_buffer(buffer), m_search(std::move(search))
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &PacedSearch::settled);
    connect(buffer, &ScanKeyBuffer::keyPressed, this, &PacedSearch::keyPressed);
    connect(buffer, &ScanKeyBuffer::codeScanned, this, &PacedSearch::drop);
}

void PacedSearch::keyPressed(bool atScannerPace)
{
    if (!m_keyDelivering) {
        m_keyDelivering = true;
        // The field changes its text while the press is delivered; anything after that is
        // not this key's doing.
        QTimer::singleShot(0, this, [this] { m_keyDelivering = false; });
    }
    if (!m_held)
        return;
    if (atScannerPace) {
        // Part of a scan, or a quick pair of keys: wait for the keys to stop.
        hold(*m_held);
    } else {
        // The held text was followed by a pause: a person typed it, and searches it now, as
        // if no key had come after it.
        release();
    }
}

void PacedSearch::textChanged(const QString &text)
{
    if (!m_keyDelivering || text.isEmpty()) {
        drop();
        m_search(text);
        return;
    }
    hold(text);
}

void PacedSearch::hold(const QString &text)
{
    m_held = text;
    m_lastKey = m_buffer ? m_buffer->now() : std::chrono::milliseconds(0);
    m_settle.start(settleTime);
}

void PacedSearch::settled()
{
    if (!m_held)
        return;
    const std::chrono::milliseconds quiet = m_buffer ? m_buffer->now() - m_lastKey : settleTime;
    // Keys at a scanner's pace may go on after a stall: its head is no text of the cashier's.
    const std::chrono::milliseconds wait =
        std::max(settleTime, m_buffer ? m_buffer->stallForgiven() + settleTime - ScanKeyBuffer::maxKeyGap : settleTime);
    if (quiet >= wait)
        release();
    else
        m_settle.start(wait - quiet);
}

void PacedSearch::release()
{
    if (!m_held)
        return;
    const QString text = *m_held;
    drop();
    m_search(text);
}

void PacedSearch::drop()
{
    m_held.reset();
    m_settle.stop();
}
