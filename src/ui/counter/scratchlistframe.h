#pragma once

#include "records/counter.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class BillingPageProvider;
class ProductListLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ScanKeyBuffer;

/// What the favourite-products setup and the damaged-products screen share: both list products
/// in the scratch cart of the cart store, found by the product search or the scanner.
namespace ScratchList {

/// The controls of the frame; the screen puts its own list into `listColumn`.
struct Frame
{
    /// Takes the keyboard focus so that scanner input goes to the keystroke buffer.
    QWidget *wedge = nullptr;
    QLineEdit *search = nullptr;
    /// Shows either `pickList` or `listPage`.
    QStackedWidget *body = nullptr;
    ProductListLayout *pickList = nullptr;
    QWidget *listPage = nullptr;
    QVBoxLayout *listColumn = nullptr;
    QPushButton *save = nullptr;
};

/// Lays out on `screen`: an app bar titled `title` with the search field and "Scan", the pick
/// list or the list page under the "QTY MRP SP PP GST TOTAL" titles, and SAVE at the bottom.
/// A code the buffer collects goes to `scanned` with the focus on the wedge; a picked product
/// goes to `picked`; SAVE runs `save`.
Frame build(QWidget *screen, const QString &title, ScanKeyBuffer *buffer, std::function<void(const QString &)> scanned,
            std::function<void(const BillingPage::Products &)> picked, std::function<void()> save);

/// A typed search text: a barcode tail or a name runs `search` (tail, name; one of them
/// empty), anything shorter runs `clear`.
void onSearchText(const QString &text, const std::function<void(QString, QString)> &search,
                  const std::function<void()> &clear);

/// The products whose barcode is `code`, with the counter's progress bar showing meanwhile;
/// none when `screen` went away during the look-up. A code that only an inactive product holds
/// is told as that product's, inactive.
QCoro::Task<std::optional<std::vector<BillingPage::Products>>> lookUpScan(QWidget *screen, BillingPageProvider &provider,
                                                                          QString code);

/// A figure of a listed product, centred in 16-pixel type.
QLabel *valueLabel(const QString &text, QWidget *parent);

/// Closes `screen` if it is still there (the "Done" of a dialog).
std::function<void()> closeScreen(QWidget *screen);

/// "Product exist": the product is listed already.
QCoro::Task<> showProductExists(QWidget *screen);
}
