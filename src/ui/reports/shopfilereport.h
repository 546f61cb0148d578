#pragma once

#include <QString>

class QLabel;
class QWidget;

/// The reports made from the shop file alone: the GST returns, the invoice export, product
/// performance, product-wise sales, the creditors lists, their customer search and the
/// customer report. The back end has no call for them, and in the server mode the shop file
/// on this computer is not the shop's (an employee's own file, most often empty): there these
/// reports read nothing, write no file and say where their data is.
///
/// The shop file on the owner's PC holds the bills made at the Owner's login there only: bills
/// made at employees' logins go to the back end and never reach it. So neither side's words
/// promise the whole shop: the owner's report says what it covers and lacks, and the server
/// mode's notice says that as well and where its own figures are.
namespace ShopFileReport {
/// Whether this login's shop file is the shop's: the owner's login (the local mode).
bool readable();
/// The server mode's words for `report` (its title): what the report on the owner's PC
/// covers, what it lacks, and where this login's own figures are.
QString elsewhereText(const QString &report);
/// The owner's words for `report`: what this PC's shop file gives it and what it lacks. Also
/// said with each file the report writes.
QString coverText(const QString &report);
/// A line for the top of the screen of `report`: elsewhereText in the server mode (object
/// "shopFileNotice"), coverText in the local mode (object "shopFileCover").
QLabel *notice(const QString &report, QWidget *parent);
/// In the server mode: says so in the snack bar over `screen` and answers true, and the
/// caller then reads and writes nothing. Answers false in the local mode.
bool refuse(QWidget *screen, const QString &report);
}
