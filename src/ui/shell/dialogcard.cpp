/*
 * Supplies the card that dialogs fill with content, and a label that acts like a button. The
 * card's column holds the title, then the body, then the action row; title and row exist from
 * construction, while the body is put between them later and can be replaced.
 */
#include "dialogcard.h"

#include "shell/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

TappableText::TappableText(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TappableText::mousePressEvent(QMouseEvent *event)
{
    // Remembers whether the press was a left one; accepting it keeps the press from the parent and
    // brings the matching release here.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TappableText::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    // Cleared before the signal, so nothing in this object is touched after the slots have run.
    m_pressed = false;
    if (tapped)
        Q_EMIT clicked();
}

void TappableText::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

DialogCard::DialogCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("DialogCard"));
    // The selector matches the object name set above, which keeps the background and radius off
    // the child widgets.
    setStyleSheet(QStringLiteral("#DialogCard { background: white; border-radius: 4px; }"));
    setMinimumWidth(280);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 20, 24, 8);
    m_layout->setSpacing(16);
    m_title = new QLabel(this);
    QFont titleFont = font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_title->hide();
    m_layout->addWidget(m_title);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);
    // The leading stretch takes the spare width and pushes later actions to the right.
    m_actions->addStretch(1);
    m_layout->addLayout(m_actions);
}

void DialogCard::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void DialogCard::setMessage(const QString &message, bool scrollable)
{
    auto *label = new QLabel(message);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!scrollable) {
        setBody(label);
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The label follows the viewport's width and wraps, so only height can overflow, beyond 400
    // pixels.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(label);
    scroll->setMaximumHeight(400);
    setBody(scroll);
}

void DialogCard::setBody(QWidget *body)
{
    // The earlier body is deleted first, so `body` must be another widget; null just removes it.
    delete m_body;
    m_body = body;
    // Index 1 is right even with the title hidden, since a hidden widget keeps its layout slot.
    if (body)
        m_layout->insertWidget(1, body);
}

void DialogCard::addAction(QWidget *action)
{
    m_actions->addWidget(action);
}

void DialogCard::addActionSpacer(int width, int height)
{
    m_actions->addSpacing(width);
    // A strut sets the least height of the whole row, not of this gap alone.
    m_actions->addStrut(height);
}

QPushButton *DialogCard::addTextButton(const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 8px 12px; border: none; }")
                              .arg(Theme::primaryDark.name()));
    addAction(button);
    return button;
}
