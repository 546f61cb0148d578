#pragma once

#include <QFrame>
#include <QLabel>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

/// A text that runs an action when tapped, without a button frame.
class TappableText : public QLabel
{
    Q_OBJECT

public:
    explicit TappableText(const QString &text, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_pressed = false;
};

/// The white card of an alert-style dialog: an optional title, a body and a row of actions
/// aligned right. Put it into an OverlayDialog with setContent().
class DialogCard : public QFrame
{
    Q_OBJECT

public:
    explicit DialogCard(QWidget *parent = nullptr);

    /// No title is shown while it is empty.
    void setTitle(const QString &title);
    /// A plain message as the body; `scrollable` keeps a long one inside the window.
    void setMessage(const QString &message, bool scrollable = false);
    /// Any widget as the body (the card takes ownership).
    void setBody(QWidget *body);

    /// Appends to the action row.
    void addAction(QWidget *action);
    /// Appends an empty space of the given size to the action row.
    void addActionSpacer(int width, int height);
    /// Appends a flat text button in the primary colour and returns it.
    QPushButton *addTextButton(const QString &text);

    QLabel *titleLabel() const { return m_title; }

private:
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_body = nullptr;
    QHBoxLayout *m_actions = nullptr;
};
