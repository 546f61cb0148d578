#include "scankeybuffer.h"

#include <QTimer>

ScanKeyBuffer::ScanKeyBuffer(TimerStarter startTimer, QObject *parent)
    : QObject(parent), m_startTimer(std::move(startTimer))
{
    if (!m_startTimer) {
        m_startTimer = [this](std::chrono::milliseconds delay, std::function<void()> action) {
            QTimer::singleShot(delay, this, std::move(action));
        };
    }
}

void ScanKeyBuffer::keyEvent(const Key &key)
{
    if (!key.down)
        return;
    // The starter's timers cannot be restarted: each press starts one, and only the timer of
    // the latest press may empty the buffer. A slow scanner or a busy machine then still
    // delivers the whole code instead of its tail.
    const quint64 press = ++m_presses;
    m_startTimer(clearDelay, [this, press] {
        if (press == m_presses)
            m_text.clear();
    });
    if (key.enter) {
        if (m_text.size() > maxIgnoredLength) {
            const QString code = m_text;
            m_text.clear();
            Q_EMIT codeScanned(code);
        }
        return;
    }
    m_text += key.text;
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
