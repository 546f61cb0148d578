#pragma once

#include <QFrame>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QWidget;

/// A frame that runs an action when a press is released inside it (tiles, cards).
class TappableFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TappableFrame(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

namespace CounterControls {
/// A row of centred column titles of equal width ("QTY", "MRP", "SP", "TOTAL").
QHBoxLayout *columnTitles(const QStringList &titles, QWidget *parent, bool bold = true);
/// A small busy indicator that runs until it is removed.
QWidget *spinner(QWidget *parent);
}
