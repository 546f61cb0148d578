#include "overlaydialog.h"

#include "shell/controls.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <QCoreApplication>

#include <coroutine>
#include <stdexcept>
#include <vector>

// The coroutines waiting for the result; shared so that they can be resumed after the
// dialog is gone.
struct OverlayDialog::Waiters
{
    bool done = false;
    int result = 0;
    std::vector<std::coroutine_handle<>> handles;

    void finish(int value)
    {
        done = true;
        result = value;
        for (std::coroutine_handle<> handle : std::exchange(handles, {}))
            handle.resume();
    }
};

struct OverlayDialog::ClosedAwaiter
{
    std::shared_ptr<OverlayDialog::Waiters> waiters;
    bool await_ready() const noexcept { return waiters->done; }
    void await_suspend(std::coroutine_handle<> handle) { waiters->handles.push_back(handle); }
    int await_resume() const noexcept { return waiters->result; }
};

namespace {
// The dim of the window under a dialog: black at 54 %.
const QColor barrierColor(0, 0, 0, 0x8A);
}

OverlayDialog::OverlayDialog(QWidget *context)
    : QWidget(context ? context->window() : nullptr), m_waiters(std::make_shared<Waiters>())
{
    if (!context)
        throw std::invalid_argument("a dialog needs the calling view");
    m_window = context->window();
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 24, 24, 24);
    m_layout->setAlignment(Qt::AlignCenter);
    m_window->installEventFilter(this);
    setGeometry(m_window->rect());
    hide();
}

OverlayDialog::~OverlayDialog()
{
    // A window closed under an open dialog still completes its waiting caller, from the
    // event loop rather than from inside the window's destruction.
    if (!m_emitted) {
        m_emitted = true;
        Q_EMIT closed(m_result);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiters = m_waiters, result = m_result] { waiters->finish(result); },
            Qt::QueuedConnection);
    }
}

void OverlayDialog::setContent(QWidget *content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content)
        m_layout->addWidget(content, 0, Qt::AlignCenter);
}

void OverlayDialog::open()
{
    setGeometry(m_window->rect());
    QWidget *before = m_window->focusWidget();
    if (before && !isAncestorOf(before))
        m_previousFocus = before;
    show();
    raise();
    // Hand the focus to the content's first focusable child unless autofocus already chose one.
    QWidget *focus = m_window->focusWidget();
    if (!focus || !isAncestorOf(focus)) {
        setFocus(Qt::PopupFocusReason);
        focusNextPrevChild(true);
    }
    if (auto *field = qobject_cast<QLineEdit *>(m_window->focusWidget()); field && isAncestorOf(field))
        selectFigure(field);
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->installEventFilter(this);
}

bool OverlayDialog::selectFigure(QLineEdit *field)
{
    bool figure = false;
    field->text().trimmed().toDouble(&figure);
    if (figure)
        field->selectAll();
    return figure;
}

void OverlayDialog::close(int result)
{
    if (m_closing)
        return;
    m_closing = true;
    m_result = result;
    hide();
    if (m_window)
        m_window->removeEventFilter(this);
    if (OverlayDialog *below = top(m_window))
        below->setFocus(Qt::PopupFocusReason);
    else if (m_previousFocus)
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    QMetaObject::invokeMethod(this, &OverlayDialog::emitClosed, Qt::QueuedConnection);
}

void OverlayDialog::emitClosed()
{
    if (!m_emitted) {
        m_emitted = true;
        Q_EMIT closed(m_result);
        deleteLater();
        m_waiters->finish(m_result);
    }
}

QCoro::Task<int> OverlayDialog::waitClosed()
{
    // A named awaiter: g++ 12 mishandles temporaries inside co_await expressions.
    ClosedAwaiter awaiter{m_waiters};
    const int result = co_await awaiter;
    co_return result;
}

OverlayDialog *OverlayDialog::top(QWidget *context)
{
    if (!context)
        return nullptr;
    const QObjectList &children = context->window()->children();
    // Children are kept in stacking order, the top one last.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *dialog = qobject_cast<OverlayDialog *>(*it);
        if (dialog && !dialog->m_closing && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

bool OverlayDialog::closeTop(QWidget *context, int result)
{
    OverlayDialog *dialog = top(context);
    if (!dialog)
        return false;
    dialog->close(result);
    return true;
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        setGeometry(m_window->rect());
    // A click into a figure selects it, as opening on it does: "1" and 5 typed would read 15.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
        m_clickedInto = qobject_cast<QLineEdit *>(watched);
    if (event->type() == QEvent::FocusOut && watched == m_clickedInto)
        m_clickedInto = nullptr;
    if (event->type() == QEvent::MouseButtonRelease && watched == m_clickedInto) {
        // The press has placed the cursor; a press that dragged a selection keeps it.
        if (!m_clickedInto->hasSelectedText())
            selectFigure(m_clickedInto);
        m_clickedInto = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), barrierColor);
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_content && m_content->geometry().contains(event->position().toPoint()))
        return;
    if (!m_dismissible)
        return;
    const QPoint at = event->globalPosition().toPoint();
    close(0);
    // The click that closes the dialog was meant for what lies beneath: a text field there takes
    // the keys that follow, rather than their going nowhere. Nothing is pressed for it.
    if (!m_window || top(m_window))
        return;
    QWidget *under = m_window->childAt(m_window->mapFromGlobal(at));
    if (under && under->isEnabled() && (under->focusPolicy() & Qt::ClickFocus) && takesTypedText(under))
        under->setFocus(Qt::MouseFocusReason);
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape && m_dismissible)
        close(0);
}

void OverlayDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    close(0);
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab stays inside the dialog: the window below takes no input while it is open.
    QWidget *start = window()->focusWidget();
    if (!start || !isAncestorOf(start))
        start = this;
    QWidget *w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    return true;
}
