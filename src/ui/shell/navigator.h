#pragma once

#include <QHash>
#include <QStackedWidget>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

/// What a route was pushed with: its name ("" for a screen pushed as an object) and the
/// argument record the screen reads.
struct RouteSettings
{
    QString name;
    QVariant arguments;
};

/// Builds a new screen for one push of a route.
using ScreenBuilder = std::function<QWidget *(const RouteSettings &)>;

/// The stack of screens: the top one is shown, the ones below stay alive until popped or
/// removed. Named pushes build their screen through the route table.
class Navigator : public QStackedWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);

    /// The navigator that shows `context` (a screen or anything on one). Throws
    /// std::logic_error when there is none.
    static Navigator &of(const QObject *context);

    void setRoutes(QHash<QString, ScreenBuilder> routes);
    bool hasRoute(const QString &name) const { return m_routes.contains(name); }
    QStringList routeNames() const;

    /// Builds the named route's screen and shows it on top. An unknown name is a programming
    /// error and throws std::invalid_argument.
    QWidget *pushNamed(const QString &name, const QVariant &arguments = {});
    /// Shows a screen object on top; the navigator takes ownership.
    QWidget *push(QWidget *screen, const RouteSettings &settings = {});
    /// Replaces the top screen by the new one.
    QWidget *pushReplacement(QWidget *screen, const RouteSettings &settings = {});
    QWidget *pushReplacementNamed(const QString &name, const QVariant &arguments = {});
    /// Removes every screen and shows the named route as the only one.
    QWidget *pushNamedAndRemoveAll(const QString &name, const QVariant &arguments = {});
    /// Closes the top screen; the root screen stays.
    void pop();
    /// Closes screens until `screen` is on top.
    void popUntil(const QWidget *screen);

    int depth() const { return int(m_stack.size()); }
    QWidget *top() const { return m_stack.empty() ? nullptr : m_stack.back().screen; }
    QWidget *screenAt(int index) const { return m_stack.at(size_t(index)).screen; }
    /// The route names from the bottom of the stack to its top.
    QStringList stackNames() const;
    /// What the screen was pushed with; an empty record for a screen not on the stack.
    RouteSettings settingsOf(const QWidget *screen) const;

Q_SIGNALS:
    void stackChanged();

private:
    QWidget *build(const QString &name, const QVariant &arguments, RouteSettings &settings) const;
    void removeTop();

    struct Entry
    {
        QWidget *screen;
        RouteSettings settings;
    };
    QHash<QString, ScreenBuilder> m_routes;
    std::vector<Entry> m_stack;
};
