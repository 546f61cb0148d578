/*
 * Keeps a stack of screens next to the widgets of the QStackedWidget, adding to and removing from
 * both together so that they stay in step. Named routes are first built through the route table
 * and then take the same path as screen objects. Each completed change makes the top entry current
 * and emits stackChanged once, however many screens were removed.
 */
#include "navigator.h"

#include <stdexcept>

Navigator::Navigator(QWidget *parent) : QStackedWidget(parent) {}

// The search starts at the context itself and follows QObject parents, so an object without a
// parent chain to a navigator ends in the exception.
Navigator &Navigator::of(const QObject *context)
{
    for (const QObject *o = context; o; o = o->parent()) {
        if (auto *nav = qobject_cast<const Navigator *>(o))
            return *const_cast<Navigator *>(nav);
    }
    throw std::logic_error("no navigator above this screen");
}

void Navigator::setRoutes(QHash<QString, ScreenBuilder> routes)
{
    m_routes = std::move(routes);
}

QStringList Navigator::routeNames() const
{
    return m_routes.keys();
}

// Leaves the stack alone. Callers build before they remove anything, so an unknown name or a
// throwing builder leaves the current screens in place.
QWidget *Navigator::build(const QString &name, const QVariant &arguments,
                          RouteSettings &settings) const
{
    auto it = m_routes.constFind(name);
    if (it == m_routes.cend())
        throw std::invalid_argument("no route named " + name.toStdString());
    settings = RouteSettings{name, arguments};
    return (*it)(settings);
}

QWidget *Navigator::push(QWidget *screen, const RouteSettings &settings)
{
    m_stack.push_back(Entry{screen, settings});
    addWidget(screen);
    setCurrentWidget(screen);
    Q_EMIT stackChanged();
    return screen;
}

QWidget *Navigator::pushNamed(const QString &name, const QVariant &arguments)
{
    RouteSettings settings;
    QWidget *screen = build(name, arguments, settings);
    return push(screen, settings);
}

// Needs a non-empty stack. It neither picks the next current screen nor emits stackChanged; the
// caller does both once its removals are done.
void Navigator::removeTop()
{
    QWidget *screen = m_stack.back().screen;
    m_stack.pop_back();
    removeWidget(screen);
    screen->hide();
    // Later: a handler of the screen itself may be what asked for its removal.
    screen->deleteLater();
}

// Also works on an empty stack, where it is a plain push.
QWidget *Navigator::pushReplacement(QWidget *screen, const RouteSettings &settings)
{
    if (!m_stack.empty())
        removeTop();
    return push(screen, settings);
}

QWidget *Navigator::pushReplacementNamed(const QString &name, const QVariant &arguments)
{
    RouteSettings settings;
    QWidget *screen = build(name, arguments, settings);
    return pushReplacement(screen, settings);
}

QWidget *Navigator::pushNamedAndRemoveAll(const QString &name, const QVariant &arguments)
{
    RouteSettings settings;
    QWidget *screen = build(name, arguments, settings);
    while (!m_stack.empty())
        removeTop();
    return push(screen, settings);
}

void Navigator::pop()
{
    if (m_stack.size() <= 1)
        return;
    removeTop();
    setCurrentWidget(m_stack.back().screen);
    Q_EMIT stackChanged();
}

// A screen that is not on the stack closes everything down to the root. The stack must hold at
// least one screen.
void Navigator::popUntil(const QWidget *screen)
{
    while (m_stack.size() > 1 && m_stack.back().screen != screen)
        removeTop();
    setCurrentWidget(m_stack.back().screen);
    Q_EMIT stackChanged();
}

QStringList Navigator::stackNames() const
{
    QStringList names;
    for (const Entry &e : m_stack)
        names << e.settings.name;
    return names;
}

RouteSettings Navigator::settingsOf(const QWidget *screen) const
{
    for (const Entry &e : m_stack) {
        if (e.screen == screen)
            return e.settings;
    }
    return {};
}
