#pragma once

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <functional>

class QHBoxLayout;

/// Small pieces the goods-received screens share.
namespace GrnWidgets {
/// A flat coloured button running `onClick`.
QPushButton *button(const QString &text, QWidget *parent, std::function<void()> onClick);
/// A text cell that elides on the right when its column is narrow.
QLabel *textCell(const QString &text, QWidget *parent);
/// A figure cell: never elided, right-aligned.
QLabel *figureCell(const QString &text, QWidget *parent);
/// A bar of column titles, each with its stretch (1 when not given).
QWidget *headerBar(const QStringList &titles, QWidget *parent, const QList<int> &stretches = {});
/// A red "*" after a label.
QString required(const QString &label);
}
