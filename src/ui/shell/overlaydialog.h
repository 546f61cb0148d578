#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;
class QVBoxLayout;

/// A modal dialog drawn inside the calling window: it covers the whole window, dims it,
/// holds its content (the card) in the centre and takes every click and key meant for the
/// window below. No nested event loop: open() returns at once and the caller co_awaits
/// waitClosed().
///
/// Closing: close(result) from a button of the content, closeTop() from a caller that only
/// has the window (as "pop the top dialog"), a click on the dimmed area beside the card or
/// Escape when the dialog is dismissible (result 0), or the window going away (result 0).
/// `closed` is emitted once, from the event loop after close(), so that the handler that
/// closed it finishes first; the dialog then deletes itself.
class OverlayDialog : public QWidget
{
    Q_OBJECT

public:
    /// Makes a hidden dialog over `context->window()`; throws std::invalid_argument when
    /// there is no context.
    explicit OverlayDialog(QWidget *context);
    ~OverlayDialog() override;

    /// The card in the centre; the dialog takes ownership. Replaces an earlier content.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    /// Whether a click beside the card (or Escape) closes the dialog with 0. Default true.
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool isDismissible() const { return m_dismissible; }

    /// Shows the dialog on top of everything else in the window and moves the focus into it;
    /// a figure the focus lands in is selected (`selectFigure`), and so is a figure of its
    /// fields that a click puts the cursor into (unless the click drags a selection of its own).
    void open();

    /// Selects the text of `field` when it is a figure, so that what is typed replaces it
    /// instead of joining it ("0.0" and 10 typed would read 0.010); true when it did.
    static bool selectFigure(QLineEdit *field);

    /// Hides the dialog at once and emits `closed(result)` from the event loop. Only the
    /// first call counts.
    void close(int result);
    using QWidget::close;

    bool isClosing() const { return m_closing; }
    int result() const { return m_result; }

    /// Completes with the result once `closed` has been emitted.
    QCoro::Task<int> waitClosed();

    /// The open dialog nearest the top of the context's window, or nullptr.
    static OverlayDialog *top(QWidget *context);
    /// Closes the top dialog of the context's window with the result; false when none is open.
    static bool closeTop(QWidget *context, int result = 0);

Q_SIGNALS:
    void closed(int result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void emitClosed();
    struct Waiters;
    struct ClosedAwaiter;


    QPointer<QWidget> m_window;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_previousFocus;
    QPointer<QLineEdit> m_clickedInto; ///< took the focus with a mouse press not yet released
    QVBoxLayout *m_layout = nullptr;
    bool m_dismissible = true;
    bool m_closing = false;
    bool m_emitted = false;
    int m_result = 0;
    std::shared_ptr<Waiters> m_waiters;
};
