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
    // Each event clears the buffer 300 ms later, even while further keys arrive: only a code
    // whose keys and Enter all come within 300 ms of its first key is ever handed on.
    m_startTimer(clearDelay, [this] { m_text.clear(); });
    if (!key.down)
        return;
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
