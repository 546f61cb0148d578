#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class AppBar;

/// Stands in for a screen that is not built yet: its title, its class name and nothing
/// else, so nobody mistakes it for a working screen.
class PlaceholderScreen : public QWidget
{
    Q_OBJECT
public:
    /// `openedAt` is the moment of the push for the screens that are built with one.
    PlaceholderScreen(const QString &screenClass, const QString &title,
                      std::function<void()> onBack, QDateTime openedAt = {},
                      QWidget *parent = nullptr);

    QString screenClass() const { return m_screenClass; }
    QString title() const;
    QDateTime openedAt() const { return m_openedAt; }
    AppBar *appBar() const { return m_bar; }

private:
    QString m_screenClass;
    QDateTime m_openedAt;
    AppBar *m_bar;
};
