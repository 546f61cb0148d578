/*
 * Lays out one past bill from the record it is given and offers that record again as an A4 invoice
 * or a receipt. The constructor builds the whole view once and nothing refreshes it later. Missing
 * parts of the record become empty values or the word "null", and a line amount or price panel
 * that fails leaves a gap or a message while the rest is still shown. exportInvoice() and
 * printBill() are reached from the menu and work from m_bill, not from the widgets.
 */
#include "orderdetailscreen.h"

#include "orderdetailpanels.h"
#include "orderrowcard.h"
#include "pdforderscreen.h"

#include "backend/shopsession.h"
#include "checkout/pdfconverterprovider.h"
#include "checkout/qtreceiptprinter.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/installsettings.h"
#include "common/preferences.h"
#include "common/moneyformat.h"
#include "counter/networkimage.h"
#include "orders/orderfigures.h"
#include "printing/orderreceipt.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/theme.h"
#include "shell/zandrelapp.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QLabel *text(const QString &t, QWidget *parent, const Theme::TextStyle &style = Theme::normalTextStyle)
{
    auto *l = new QLabel(t, parent);
    l->setStyleSheet(style.styleSheet());
    l->setWordWrap(true);
    return l;
}

// Gives each text an equal share of the width. The first is aligned left, the last right and those
// between centred, so three texts read left, centre, right and two read left, right.
QHBoxLayout *spread(const QStringList &texts, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 4);
    for (int i = 0; i < texts.size(); ++i) {
        auto *l = text(texts[i], parent, Theme::normalTextStyle.withWeight(700));
        l->setAlignment(i == 0 ? Qt::AlignLeft : i == texts.size() - 1 ? Qt::AlignRight : Qt::AlignHCenter);
        row->addWidget(l, 1);
    }
    return row;
}

QWidget *itemCard(const OrderHistoryModel::Products &line, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("itemCard"));
    // The id selector keeps the border on the card itself; a bare border rule would also reach the
    // labels inside it.
    card->setStyleSheet(QStringLiteral("#itemCard { border: 1px solid #E0E0E0; border-radius: 3px; }"));
    auto *row = new QHBoxLayout(card);
    // A line with no barcode, or an empty one, asks for the picture of code "123".
    const QString code = line.barcode && !line.barcode->isEmpty() ? *line.barcode : QStringLiteral("123");
    // A picture that cannot be loaded leaves its place empty.
    row->addWidget(NetworkImage::label(QUrl(OrderDetailScreen::makeImageUrl(code)), QSize(40, 40), card,
                                       QString(), QString()),
                   2);
    auto *middle = new QVBoxLayout;
    auto *name = text(line.name.value_or(QStringLiteral("null")), card);
    name->setWordWrap(false);
    // Without wrapping, a label asks for the full width of its text. The explicit minimum lets a
    // long name be cut off instead of widening the card.
    name->setMinimumWidth(40);
    middle->addWidget(name);
    middle->addWidget(text(line.selling_price.toText() + QStringLiteral(" X ") + line.quantity.toText(), card));
    row->addLayout(middle, 8);
    QString amount;
    // A line whose amount cannot be worked out is logged and shows the currency sign alone, so one
    // bad line does not keep the whole bill from opening.
    try {
        // Worked out again from price and quantity: to the paisa, as the bill showed it.
        amount = MoneyFormat::amountText(OrderFigures::lineAmount(line));
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("Order detail: ") + exceptionText(e));
    }
    auto *total = text(Theme::INR_SYM + QStringLiteral(" ") + amount, card);
    total->setWordWrap(false);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(total, 1);
    return card;
}
}

OrderDetailScreen::OrderDetailScreen(OrderHistoryModel::History bill, QWidget *parent)
    : QWidget(parent), m_bill(std::move(bill))
{
    // Absent parts are replaced by empty records here, so the layout below needs no checks for
    // them.
    const OrderHistoryModel::Order order = m_bill.order.value_or(OrderHistoryModel::Order{});
    const ShopInfo shop = m_bill.shop_info.value_or(ShopInfo{});
    const auto products = m_bill.products.value_or(std::vector<OrderHistoryModel::Products>{});

    auto *bar = new AppBar(QStringLiteral("Order Detail"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("\u22EE"), [this] {
        auto *menu = new QMenu(this);
        // A new menu is made for each tap. popup() returns at once, so the menu must outlive this
        // handler, and the attribute deletes it when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Export"), this, [this] { exportInvoice(); });
        menu->addAction(QStringLiteral("Print Bill "), this, [this] { Async::startGuarded(printBill()); });
        menu->popup(QCursor::pos());
    });

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);

    const auto orNull = [](const std::optional<QString> &t) { return t.value_or(QStringLiteral("null")); };
    column->addLayout(spread({QStringLiteral("Invoice No: ") + order.invoice.toText(),
                              QStringLiteral("Order No: ") + order.id.toText(),
                              QStringLiteral("Shop: ") + orNull(shop.name)},
                             content));
    column->addLayout(spread({QStringLiteral("Date: ") + order.time.toText(),
                              QStringLiteral("GST No: ") + orNull(shop.gstNo)},
                             content));
    auto *type = text(order.type.toText(), content, Theme::normalTextStyle.withWeight(700).withPixelSize(16));
    type->setAlignment(Qt::AlignCenter);
    column->addWidget(type);
    auto *payment = text(QStringLiteral("\u25A4 ") + OrderFigures::paymentCaption(order.type, order.payment_type),
                         content, Theme::normalTextStyle.withWeight(700).withWeight(800));
    payment->setContentsMargins(12, 0, 12, 0);
    column->addWidget(payment);

    // Counts the bill's lines, not the pieces: two lines of quantity 3 give "ITEMS: 2". The amount
    // is the total stored in the order, not a sum of the cards below.
    auto *summary = text(QStringLiteral("ITEMS: ") + QString::number(products.size())
                             + QStringLiteral(", AMOUNT: ") + Theme::INR_SYM + QStringLiteral(" ")
                             + MoneyFormat::amountText(order.total) + QStringLiteral(" "),
                         content, Theme::normalTextStyle.withWeight(600));
    summary->setObjectName(QStringLiteral("summaryBand"));
    summary->setAlignment(Qt::AlignCenter);
    // setStyleSheet() replaces the old sheet, so the band is appended to the one text() has set;
    // otherwise the font style would be lost.
    summary->setStyleSheet(summary->styleSheet() + QStringLiteral("background: #80EEEEEE; border: 1px solid #795548; padding: 6px;"));
    column->addWidget(summary);

    for (const auto &line : products)
        column->addWidget(itemCard(line, content));

    column->addWidget(Theme::seperatorView(content));
    // The price panel throws when a figure does not read. The message takes its place and the
    // panels after it are still built.
    try {
        column->addWidget(OrderDetailPanels::paymentLayoutView(order, content));
    } catch (const std::exception &e) {
        column->addWidget(text(QStringLiteral("The price detail could not be shown: ") + exceptionText(e), content));
    }
    column->addWidget(Theme::seperatorView(content));
    // Null means the bill has no GST rows; its separator is then left out too, so two separators
    // never stand next to each other.
    if (QWidget *gst = OrderDetailPanels::gstDetailsLayoutView(order, content)) {
        column->addWidget(gst);
        column->addWidget(Theme::seperatorView(content));
    }
    column->addWidget(OrderDetailPanels::paymentModeLayoutView(order, content));
    column->addWidget(Theme::seperatorView(content));

    const OrderFigures::CustomerLines customer = OrderFigures::customerLines(m_bill.user);
    auto *customerRow = new QHBoxLayout;
    customerRow->setContentsMargins(12, 4, 12, 4);
    auto *person = new QLabel(QStringLiteral("\u263A"), content);
    person->setFixedSize(40, 40);
    person->setAlignment(Qt::AlignCenter);
    person->setStyleSheet(QStringLiteral("font-size: 30px;"));
    customerRow->addWidget(person, 2);
    auto *lines = new QVBoxLayout;
    lines->addWidget(text(customer.name, content));
    lines->addWidget(text(customer.address, content));
    lines->addWidget(text(customer.mobile, content));
    customerRow->addLayout(lines, 8);
    column->addLayout(customerRow);
    column->addWidget(Theme::seperatorView(content));
    column->addStretch(1);
    scroll->setWidget(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
}

// Code "123" gives the image host followed by /200x150/images/123.jpg.
QString OrderDetailScreen::makeImageUrl(const QString &code)
{
    return InstallSettings::get().imageHost + QStringLiteral("/200x150/images/") + code
           + QStringLiteral(".jpg");
}

void OrderDetailScreen::exportInvoice()
{
    std::vector<BusinessBillingSellerDetails> sellers;
    // A session that cannot be restored is logged and then treated like a shop without sellers, so
    // both cases end in the same message below.
    try {
        sellers = ShopSession::restore().businessBillingSellerDetails.value_or(
            std::vector<BusinessBillingSellerDetails>{});
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("Order detail export: ") + exceptionText(e));
    }
    if (sellers.empty()) {
        Comman::showSnackBar(this, QStringLiteral("No seller details for this shop: the A4 invoice cannot be made."));
        return;
    }
    // The sellers go into a copy, and m_bill stays as it was received.
    OrderHistoryModel::History bill = m_bill;
    bill.sellerlist = std::move(sellers);
    auto &provider = ZandrelApp::holder<PdfConverterProvider>(this);
    // The new screen takes the place of this one, so no member should be used after this call.
    Navigator::of(this).pushReplacement(new PdfOrderScreen(provider, std::move(bill)),
                                        RouteSettings{QString(), {}});
}

QCoro::Task<> OrderDetailScreen::printBill()
{
    // The screen can be closed during either wait below. `self` is checked after each of them
    // before any member or child widget is used again.
    QPointer<OrderDetailScreen> self(this);
    Preferences &store = Preferences::instance();
    QString printerSize = store.getString(QStringLiteral("58"), QString());
    const OrderReceipt::Switches switches = OrderReceipt::Switches::fromPreferences(store);
    // Owns the system port for the whole coroutine, because `port` is only a plain pointer and is
    // used across both waits. It stays empty when a port was set from outside.
    std::unique_ptr<QtReceiptPrinter> systemPort;
    ReceiptPrinterPort *port = printerPort;
    if (!port) {
        systemPort = std::make_unique<QtReceiptPrinter>(this);
        port = systemPort.get();
    }
    // The picker opens only while the slot holds no printer. A cancelled pick offers nothing, so
    // the check below ends the reprint without a message.
    if (!OrderReceipt::PrinterSlot::printer()) {
        auto picking = port->pickPrinter();
        const auto picked = co_await std::move(picking);
        if (picked)
            OrderReceipt::PrinterSlot::offer(*picked);
    }
    if (!self || !OrderReceipt::PrinterSlot::printer())
        co_return;
    // Shown only after the pick, so the overlay does not cover the printer picker.
    LoadingOverlay::show(this, QStringLiteral("Please wait..."));
    QString failure;
    try {
        auto printing = OrderReceipt::callToPrint(*port, store, m_bill, std::move(printerSize), switches);
        co_await std::move(printing);
    } catch (const std::exception &e) {
        // The error is kept as text instead of leaving the function, so the overlay is dismissed
        // after a failed print as well as after a good one.
        failure = exceptionText(e);
    }
    if (!self)
        co_return;
    LoadingOverlay::dismiss(this);
    if (!failure.isEmpty()) {
        // The details go to the log; the user sees only a general message.
        ErrorLog::logToFile(QStringLiteral("Receipt reprint: ") + failure);
        Comman::showSnackBar(this, QStringLiteral("The receipt could not be printed."));
    }
}
