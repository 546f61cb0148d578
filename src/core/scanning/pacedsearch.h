#pragma once

#include "scanning/scankeybuffer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

/// Holds back the search of a scanning screen's search field while its keys come at a
/// scanner's pace. A code scanned into the field passes through texts such as its first five
/// digits, which would start a barcode-ending search (and, answered before the next key, tell
/// the cashier "No Product Found." while the scan adds its line). So a text typed by a key is
/// searched only once the keys stop coming at a scanner's pace: when the next key comes later
/// than the buffer's gap, or when no key came for `settleTime` (or, after keys at a scanner's
/// pace, for as long as the buffer would still forgive a stall). A text that ends in a scan is
/// never searched. Texts set by the program (no key behind them) and the empty text go on at
/// once. The quiet time is measured on the buffer's clock.
class PacedSearch : public QObject
{
    Q_OBJECT

public:
    using Search = std::function<void(const QString &)>;

    /// Long enough for the next key of a scanner, however it is delivered, to have arrived.
    static constexpr std::chrono::milliseconds settleTime = ScanKeyBuffer::maxKeyGap + std::chrono::milliseconds(40);

    /// Watches `buffer`, the wedge that sees the field's keys, and hands settled texts to
    /// `search`.
    PacedSearch(ScanKeyBuffer *buffer, Search search, QObject *parent);

    /// Every change of the field's text.
    void textChanged(const QString &text);
    /// A text waits to be searched.
    bool holding() const { return m_held.has_value(); }

private:
    void keyPressed(bool atScannerPace);
    void hold(const QString &text);
    void settled();
    void release();
    void drop();

    QPointer<ScanKeyBuffer> m_buffer;
    Search m_search;
    QTimer m_settle;
    std::optional<QString> m_held;
    std::chrono::milliseconds m_lastKey{0}; ///< on the buffer's clock
    /// A key press is being delivered: a text change now comes from that key.
    bool m_keyDelivering = false;
};
