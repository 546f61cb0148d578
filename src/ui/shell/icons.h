#pragma once

#include <QColor>
#include <QIcon>

/// The few line icons the shared controls draw themselves (no icon font is installed):
/// each drawn on a 24 × 24 grid in the given colour.
namespace Icons {
QIcon cancel(const QColor &color = Qt::black);
QIcon done(const QColor &color = Qt::black);
QIcon close(const QColor &color = Qt::black);
QIcon calendarToday(const QColor &color = Qt::black);
QIcon arrowUp(const QColor &color = Qt::black);
QIcon arrowDown(const QColor &color = Qt::black);
/// A shop front: awning over a door.
QIcon store(const QColor &color = Qt::black);
/// A shopping cart.
QIcon shoppingCart(const QColor &color = Qt::black);
/// A pencil.
QIcon edit(const QColor &color = Qt::black);
/// A card with a person on it (a contact).
QIcon contactCard(const QColor &color = Qt::black);
/// An envelope.
QIcon mail(const QColor &color = Qt::black);
/// The icon recoloured in one colour over its own shape (white icons on coloured boxes).
QIcon tinted(const QIcon &icon, const QColor &color, int size = 48);
}
