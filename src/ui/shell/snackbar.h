#pragma once

#include <QLabel>
#include <QPointer>

class QTimer;

/// A short notice in a dark bar across the bottom of a window. One bar per window: showing
/// a new one removes the old. Clicks pass through it to what lies below.
class SnackBar : public QLabel
{
    Q_OBJECT

public:
    /// How long a bar stays, in milliseconds.
    static constexpr int durationMs = 5000;

    /// Shows `message` at the bottom of `window` and removes it after durationMs.
    static SnackBar *show(QWidget *window, const QString &message);
    /// The bar shown now in the window, or nullptr.
    static SnackBar *current(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &message);
    void place();

    QPointer<QWidget> m_window;
};
