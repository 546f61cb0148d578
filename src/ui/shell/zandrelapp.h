#pragma once

#include <QWidget>

class FeatureRegistry;
class Navigator;

/// The root view: the feature registry above the navigator, which opens "/" first. Built
/// once at start-up; the registry's holders and the navigator live as long as it does.
class ZandrelApp : public QWidget
{
    Q_OBJECT
public:
    enum class FirstRoute { Open, Skip };

    /// FirstRoute::Skip leaves the navigator empty (tests that open their own screens).
    explicit ZandrelApp(FirstRoute first = FirstRoute::Open, QWidget *parent = nullptr);
    ~ZandrelApp() override;

    FeatureRegistry &registry() const { return *m_registry; }
    Navigator &navigator() const { return *m_navigator; }

    /// The root view above `context` (a screen, a control or a dialog opened on one).
    /// Throws std::logic_error when there is none: every screen lives under the root view.
    static ZandrelApp &of(const QObject *context);

    /// The state holder of type T, looked up from `context`.
    template<typename T>
    static T &holder(const QObject *context);

private:
    FeatureRegistry *m_registry;
    Navigator *m_navigator;
};

#include "shell/featureregistry.h"

template<typename T>
T &ZandrelApp::holder(const QObject *context)
{
    return of(context).registry().get<T>();
}
