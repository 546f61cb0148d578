/*
 * Small parts for the counter's screens: a frame that runs a callback when tapped, a row of titles
 * and a busy bar.
 */
#include "countercontrols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

TappableFrame::TappableFrame(std::function<void()> onTap, QWidget *parent)
    : QFrame(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TappableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // An empty callback is allowed and makes taps do nothing.
    if (m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

QHBoxLayout *CounterControls::columnTitles(const QStringList &titles, QWidget *parent, bool bold)
{
    // Returned without a parent layout; the caller has to add it to one.
    auto *row = new QHBoxLayout;
    for (const QString &text : titles) {
        auto *label = new QLabel(text, parent);
        label->setAlignment(Qt::AlignCenter);
        if (bold)
            label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        row->addWidget(label, 1);
    }
    return row;
}

QWidget *CounterControls::spinner(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    // Equal minimum and maximum of 0 make Qt show a moving busy bar instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(120);
    return bar;
}
