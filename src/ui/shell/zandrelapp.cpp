#include "zandrelapp.h"

#include "featureholders.h"
#include "navigator.h"
#include "routetable.h"

#include "counter/scankeyfilter.h"

#include <QVBoxLayout>

#include <stdexcept>

ZandrelApp::ZandrelApp(FirstRoute first, QWidget *parent)
    : QWidget(parent), m_registry(new FeatureRegistry(this)), m_navigator(new Navigator(this))
{
    setWindowTitle(QString());
    // Keys typed before any scanning screen opens count too: a scan begun on the cart chooser
    // reaches the counter as a tail, which is not looked up.
    ScanKeyFilter::watchKeys();
    registerFeatureHolders(*m_registry);
    m_navigator->setRoutes(appRoutes(*this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    if (first == FirstRoute::Open)
        m_navigator->pushNamed(QStringLiteral("/"));
}

ZandrelApp::~ZandrelApp()
{
    // The window is closed while every screen still stands, then the screens go before the
    // holders they look up.
    hide();
    delete m_navigator;
    m_navigator = nullptr;
}

ZandrelApp &ZandrelApp::of(const QObject *context)
{
    for (const QObject *o = context; o; o = o->parent()) {
        if (auto *app = qobject_cast<const ZandrelApp *>(o))
            return *const_cast<ZandrelApp *>(app);
    }
    throw std::logic_error("no root view above this screen");
}
