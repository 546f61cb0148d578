#pragma once

#include <QString>

class QLabel;
class QWidget;

/// The reports made from the shop file alone: the GST returns, the invoice export, product
/// performance, product-wise sales, the creditors lists, their customer search and the
/// customer report. The back end has no call for them, and in the server mode the shop file
/// on this computer is not the shop's (an employee's own file, most often empty): there these
/// reports read nothing, write no file and say where their data is.
namespace ShopFileReport {
/// Whether this login's shop file is the shop's: the owner's login (the local mode).
bool readable();
/// "<report> is made from the shop's data on the owner's PC: open it there, signed in as
/// Owner."
QString elsewhereText(const QString &report);
/// A line for the top of the screen of `report` that says so; null in the local mode.
QLabel *notice(const QString &report, QWidget *parent);
/// In the server mode: says so in the snack bar over `screen` and answers true, and the
/// caller then reads and writes nothing. Answers false in the local mode.
bool refuse(QWidget *screen, const QString &report);
}
