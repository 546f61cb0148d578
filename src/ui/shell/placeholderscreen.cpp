/*
 * Shows a bar with the title and back action above a centred grey notice naming the missing
 * screen.
 */
#include "placeholderscreen.h"

#include "appbar.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString &screenClass, const QString &title,
                                     std::function<void()> onBack, QDateTime openedAt,
                                     QWidget *parent)
    : QWidget(parent), m_screenClass(screenClass), m_openedAt(std::move(openedAt)),
      m_bar(new AppBar(title, std::move(onBack), this))
{
    setObjectName(screenClass);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bar);
    auto *note = new QLabel(screenClass + QStringLiteral("\n\nThis screen is not available yet."),
                            this);
    note->setObjectName(QStringLiteral("placeholderNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #9e9e9e; font-size: 16px;"));
    column->addWidget(note, 1);
}

QString PlaceholderScreen::title() const
{
    // Read from the bar, which holds the only copy.
    return m_bar->title();
}
