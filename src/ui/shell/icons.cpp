/*
 * Each icon is painted on demand into a transparent pixmap: a public function hands its colour and
 * a callback to draw(), which sets up the painter, runs the callback and wraps the pixels in a
 * QIcon. The callbacks work in 24-unit coordinates and inherit a round-capped pen with no brush,
 * so shapes stay outlines unless a callback fills one itself. tinted() goes another way and
 * recolours the pixels of an existing icon. Nothing is cached or shared between calls.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {
constexpr int renderSize = 48;

QIcon draw(const QColor &color, const std::function<void(QPainter &)> &shape)
{
    QPixmap pixmap(renderSize, renderSize);
    // A new pixmap starts with undefined pixels, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // 48 / 24 gives a scale of 2, which widens the pen as well: 2.2 units become 4.4 pixels.
    painter.scale(renderSize / 24.0, renderSize / 24.0);
    QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    shape(painter);
    // Painting ends before the pixmap is copied into the icon, as it must not be copied while a
    // painter is active on it.
    painter.end();
    return QIcon(pixmap);
}
}

namespace Icons {
QIcon cancel(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
    });
}

QIcon done(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        // One path rather than two lines, so the corner at (9.5, 17.5) gets the pen's round join.
        QPainterPath tick;
        tick.moveTo(4.5, 12.5);
        tick.lineTo(9.5, 17.5);
        tick.lineTo(19.5, 6.5);
        p.drawPath(tick);
    });
}

QIcon close(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QIcon calendarToday(const QColor &color)
{
    return draw(color, [color](QPainter &p) {
        p.drawRect(QRectF(3.5, 5, 17, 15.5));
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        // Takes the colour directly, because the painter has no brush to fill with.
        p.fillRect(QRectF(6.5, 12, 4, 4), color);
    });
}

QIcon arrowUp(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        // The shaft stops half a unit short of the tip, so its round cap (up to y 3.4) stays
        // within the head's join (up to 2.9).
        p.drawLine(QPointF(12, 20), QPointF(12, 4.5));
        p.drawPolyline(QPolygonF({QPointF(5, 11), QPointF(12, 4), QPointF(19, 11)}));
    });
}

QIcon arrowDown(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        p.drawLine(QPointF(12, 4), QPointF(12, 19.5));
        p.drawPolyline(QPolygonF({QPointF(5, 13), QPointF(12, 20), QPointF(19, 13)}));
    });
}

QIcon store(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        // Awning of three scallops, the shop below it and its door.
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(4.5, 4), QPointF(19.5, 4), QPointF(21, 9)}));
        QPainterPath awning;
        awning.moveTo(3, 9);
        // The scallops run from x 3 to 9, 9 to 15 and 15 to 21, ending where the roof outline
        // ends; a control point at y 13 makes each sag to y 11.
        for (int i = 0; i < 3; ++i)
            awning.quadTo(QPointF(3 + 6 * i + 3, 13), QPointF(3 + 6 * (i + 1), 9));
        p.drawPath(awning);
        p.drawPolyline(QPolygonF({QPointF(4.5, 11.5), QPointF(4.5, 20.5), QPointF(19.5, 20.5), QPointF(19.5, 11.5)}));
        p.drawPolyline(QPolygonF({QPointF(9.5, 20.5), QPointF(9.5, 15), QPointF(14.5, 15), QPointF(14.5, 20.5)}));
    });
}

QIcon shoppingCart(const QColor &color)
{
    return draw(color, [color](QPainter &p) {
        p.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(5, 4), QPointF(7.5, 15), QPointF(18.5, 15),
                                  QPointF(21, 7), QPointF(6, 7)}));
        // Set after the basket, so that the wheels are filled discs.
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 19.5), 1.3, 1.3);
        p.drawEllipse(QPointF(17, 19.5), 1.3, 1.3);
    });
}

QIcon edit(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(5, 15.5), QPointF(16, 4.5), QPointF(19.5, 8),
                                 QPointF(8.5, 19)}));
        p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
    });
}

QIcon contactCard(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
        p.drawEllipse(QPointF(8.5, 10.5), 2.2, 2.2);
        // Angles are in sixteenths of a degree: the upper half of the ellipse forms the shoulders.
        p.drawArc(QRectF(5, 14, 7, 6), 0, 180 * 16);
        p.drawLine(QPointF(14, 10), QPointF(19, 10));
        p.drawLine(QPointF(14, 14), QPointF(18, 14));
    });
}

QIcon mail(const QColor &color)
{
    return draw(color, [](QPainter &p) {
        p.drawRect(QRectF(3, 5.5, 18, 13));
        p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13), QPointF(21, 6)}));
    });
}

QIcon tinted(const QIcon &icon, const QColor &color, int size)
{
    QPixmap pixmap = icon.pixmap(size, size);
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha of the existing pixels and replaces their colour; without it the
    // fill would cover the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return QIcon(pixmap);
}
}
