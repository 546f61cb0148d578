#include "logoview.h"

#include <QPainter>

// The resources live in a static library: make sure the linker keeps them. (The macro may
// not stand inside a namespace.)
static void loadShellResources()
{
    Q_INIT_RESOURCE(shell);
}

LogoView::LogoView(QWidget *parent) : QWidget(parent)
{
    loadShellResources();
    m_logo.load(QStringLiteral(":/images/logo.png"));
}

QSize LogoView::sizeHint() const
{
    return m_logo.isNull() ? QSize(240, 120) : m_logo.size();
}

void LogoView::paintEvent(QPaintEvent *)
{
    if (m_logo.isNull())
        return;
    QSize size = m_logo.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, m_logo);
}
