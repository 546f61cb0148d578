/*
 * Builds a screen's top bar as one horizontal row: the optional back arrow, the title, a stretch,
 * then the actions. The constructor lays out all but the actions, and addAction appends those
 * later, so they gather at the right end in the order of the calls.
 */
#include "appbar.h"

#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
QToolButton *barButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("color: white; font-size: 16px; border: none;"));
    return button;
}
}

AppBar::AppBar(const QString &title, std::function<void()> onBack, QWidget *parent)
    : QFrame(parent), m_title(new QLabel(title, this)), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(56);
    // The rule names the object, so the background applies to the bar and not to the labels and
    // buttons inside it.
    setStyleSheet(QStringLiteral("#appBar { background: %1; }").arg(Theme::appBarBackground.name()));
    m_row->setContentsMargins(8, 0, 8, 0);
    // An empty function counts as false, so a screen without a way back gets no arrow.
    if (onBack) {
        QToolButton *back = barButton(QStringLiteral("\u2190"), this);
        back->setObjectName(QStringLiteral("backButton"));
        connect(back, &QToolButton::clicked, this, [onBack] { onBack(); });
        m_row->addWidget(back);
    }
    m_title->setFont(Theme::appBarTitleStyle.font());
    m_title->setStyleSheet(Theme::appBarTitleStyle.styleSheet());
    m_row->addWidget(m_title);
    m_row->addStretch(1);
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::addAction(const QString &text, std::function<void()> onClick)
{
    QToolButton *button = barButton(text, this);
    connect(button, &QToolButton::clicked, this, [onClick] { onClick(); });
    m_row->addWidget(button);
}
