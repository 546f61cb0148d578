/*
 * Shows the purchase histories, takes payments against a GRN's due, and shows a GRN's detail and
 * the distributor list. The screens draw from shared providers: a coroutine loads a reply, stores
 * it in the provider, and the provider's change signal triggers the redraw. A row leads to
 * GrnDetailScreen or, through its PAY button, to PayDueDialog, whose result decides whether the
 * history is loaded again. A row of the distributor list opens that distributor's history. Screens
 * can be closed while a call runs, so each coroutine tests a QPointer before it touches members
 * again.
 */
#include "grn/grnhistoryscreens.h"

#include "grn/purchasewidgets.h"

#include "backend/shopsession.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "grn/abovedue.h"
#include "grn/allsupplierprovider.h"
#include "grn/duebooking.h"
#include "grn/grndata.h"
#include "grn/grnhistoryprovider.h"
#include "grn/grnrules.h"
#include "grn/grntotalstockpurchasepriceprovider.h"
#include "grn/grnwidgets.h"
#include "grn/suppliersearchprovider.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/elidedlabel.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"
#include "shell/writeguard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
QString text(const std::optional<QString> &v)
{
    return v.value_or(QString());
}

// Missing or unreadable text counts as 0.0, so a row without a readable due shows 0 and gets no
// PAY button.
double number(const std::optional<QString> &v)
{
    return Comman::tryParseDouble(v.value_or(QString())).value_or(0.0);
}

// The table starts without rows, one column per title; each redraw sets the row count itself.
// Switching selection off does not stop cellClicked, which the history and the distributor list
// use to open a row.
QTableWidget *makeTable(const QStringList &titles, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(titles.size()), parent);
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setTextElideMode(Qt::ElideRight);
    table->setWordWrap(false);
    return table;
}

// The table owns the cell and deletes the one it replaces, so a redraw may call this over old
// rows. The tooltip carries the whole value because the cell may be elided.
void put(QTableWidget *table, int row, int column, const QString &value, bool figure = false)
{
    auto *cell = new QTableWidgetItem(value);
    cell->setToolTip(value);
    cell->setTextAlignment(figure ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    table->setItem(row, column, cell);
}

/// "Pay Due Amount" of one history row.
class PayDueDialog : public QFrame
{
public:
    /// `outcome` receives the new due once a payment was taken.
    PayDueDialog(const GrnHistory::Records &row, bool distributorHistory,
                 std::shared_ptr<std::optional<QString>> outcome, QWidget *parent = nullptr)
        : QFrame(parent), m_row(row), m_distributorHistory(distributorHistory), m_outcome(std::move(outcome)),
          m_road(text(row.dueAmount))
    {
        // By now m_road has been started with the row's due as text; from here on it holds the due
        // that showDue() displays.
        setFixedWidth(500);
        QVBoxLayout *column = PurchaseWidgets::cardWithTitle(this, QStringLiteral("PayDueCard"),
                                                             QStringLiteral("Pay Due Amount"),
                                                             [this] {
                                                                 // The close icon answers 2 when a payment's outcome
                                                                 // is unknown or the road says the list is out of
                                                                 // date. That makes showPayDueAmountDialog() load the
                                                                 // history again; 0 leaves it alone.
                                                                 closeWith(m_guard.heldOff() || m_road.listOutOfDate()
                                                                               ? 2
                                                                               : 0);
                                                             });

        auto *grid = new QGridLayout;
        grid->setContentsMargins(12, 8, 12, 0);
        const QStringList heads{QStringLiteral("Total"), QStringLiteral("Due"), QStringLiteral("Extra Paid"),
                                QStringLiteral("Paid Amount")};
        // Paid is derived, not read: total 1000 and due 400 show 600. Extra Paid is a fixed 0.
        const QStringList values{MoneyFormat::indianFigure(number(row.total)),
                                 MoneyFormat::indianFigure(number(row.dueAmount)), QStringLiteral("0"),
                                 MoneyFormat::indianFigure(number(row.total) - number(row.dueAmount))};
        // The figures in four equal columns, each right under its heading; the entries below
        // in three equal columns, wide enough for their hints, with the cheque column kept
        // while hidden so that nothing moves when it comes and goes.
        for (int i = 0; i < 4; ++i) {
            grid->setColumnStretch(i, 1);
            auto *head = new QLabel(heads[i], this);
            head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(head, 0, i);
            QLabel *figure = GrnWidgets::figureCell(values[i], this);
            grid->addWidget(figure, 1, i);
            // These two cells are remembered because showDue() rewrites them after a booking.
            if (i == 1)
                m_dueCell = figure;
            else if (i == 3)
                m_paidCell = figure;
        }
        auto *entries = new QGridLayout;
        entries->setContentsMargins(12, 4, 12, 0);
        for (int i = 0; i < 3; ++i)
            entries->setColumnStretch(i, 1);
        entries->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 0);
        entries->addWidget(new QLabel(QStringLiteral("Payment Mode"), this), 0, 1);
        m_chequeHead = new QLabel(QStringLiteral("Cheque Number"), this);
        entries->addWidget(m_chequeHead, 0, 2);
        // Amount and cheque number share these filters: at most 7 characters, digits and dots.
        // Whether they form a valid payment is left to GrnRules::checkPayment().
        const QList<InputFilter> filters{InputFilters::lengthLimit(7), InputFilters::allow(QStringLiteral("[0-9.]"))};
        // Both fields hold only what is typed in this dialog, for this GRN: a text kept from
        // another opening or another GRN would be paid as if typed now.
        m_amount = new EditTextWithValue({}, QString(), QStringLiteral("Enter Amount"), 6, nullptr, filters, true, this);
        m_amount->setAccessibleName(QStringLiteral("Amount"));
        entries->addWidget(m_amount, 1, 0);
        m_mode = new QComboBox(this);
        m_mode->addItems({QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("Card"),
                          QStringLiteral("Ebanking")});
        // A distributor's history opens with the mode last picked there in this run; the general
        // history starts with Cash each time.
        m_mode->setCurrentText(m_distributorHistory ? keptMode() : QStringLiteral("Cash"));
        // Connected only after the mode is set: refresh() uses m_cheque, which is created further
        // down, so an earlier signal would reach an unset pointer.
        connect(m_mode, &QComboBox::currentTextChanged, this, [this](const QString &mode) {
            if (m_distributorHistory)
                keptMode() = mode;
            refresh();
        });
        entries->addWidget(m_mode, 1, 1);
        m_cheque = new EditTextWithValue({}, QString(), QStringLiteral("Enter Cheque No."), 6, nullptr, filters,
                                         false, this);
        entries->addWidget(m_cheque, 1, 2);
        for (QWidget *w : {static_cast<QWidget *>(m_chequeHead), static_cast<QWidget *>(m_cheque)}) {
            QSizePolicy keep = w->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            w->setSizePolicy(keep);
        }
        entries->addWidget(new QLabel(QStringLiteral("Invoice No."), this), 2, 0);
        entries->addWidget(new QLabel(QStringLiteral("Invoice Date"), this), 2, 1);
        entries->addWidget(GrnWidgets::textCell(text(row.grnInvoiceNo), this), 3, 0);
        entries->addWidget(GrnWidgets::textCell(text(row.billing_Date), this), 3, 1);
        column->addLayout(grid);
        column->addLayout(entries);
        m_pay = GrnWidgets::button(QStringLiteral("PAY"), this, [this] { Async::startGuarded(pay()); });
        m_guard.addButton(m_pay);
        column->addWidget(m_pay);
        // The first mode was set before the signal was connected, so the cheque field's visibility
        // has to be settled once by hand.
        refresh();
    }

private:
    // The distributor history's payment mode is kept for the run; it shows in the dialog.
    static QString &keptMode()
    {
        // Returned by reference, so the mode handler can assign to it; being static, it outlives
        // the dialog.
        static QString mode = QStringLiteral("Cash");
        return mode;
    }

    void refresh()
    {
        // The cheque column shows only in Cheque mode. Hiding it keeps its text, which is why
        // pay() tests the mode before it takes the number.
        const bool cheque = m_mode->currentText() == u"Cheque";
        m_chequeHead->setVisible(cheque);
        m_cheque->setVisible(cheque);
    }

    void closeWith(int result)
    {
        // Climbs to the OverlayDialog that holds this card. The result is what waitClosed() hands
        // to showPayDueAmountDialog().
        for (QObject *o = parent(); o; o = o->parent()) {
            if (auto *dialog = qobject_cast<OverlayDialog *>(o)) {
                dialog->close(result);
                return;
            }
        }
    }

    // One press of PAY. The input is checked, the guard's pass is taken, and then m_road names the
    // next step after every answer until a step ends the coroutine. The pass is a local, so it
    // lasts through the question and the booking.
    QCoro::Task<> pay()
    {
        if (m_guard.blocked())
            co_return;
        const QString amount = m_amount->text();
        const QString mode = m_mode->currentText();
        // In a distributor's history an empty amount is ignored without a word; in the general
        // history it goes on to checkPayment().
        if (m_distributorHistory && amount.isEmpty())
            co_return;
        if (const auto message = GrnRules::checkPayment(amount, mode, m_cheque->text(), m_distributorHistory)) {
            Comman::showSnackBar(this, *message);
            co_return;
        }
        // Taken after the input check, so a refused entry never occupies the guard.
        std::optional<WriteGuard::Pass> pass = m_guard.begin();
        if (!pass)
            co_return;
        QPointer<PayDueDialog> self(this);
        // Filled from the row the dialog was opened on. The amount is not set here;
        // m_road.payment() gets this row when the booking is made.
        PayGrnDueAmount::Info row;
        row.grnTransactionId = m_row.grnTransactionId;
        row.shopId = ShopSession::restore().shopId;
        row.invoiceNo = m_row.grnInvoiceNo;
        row.total = m_row.total;
        row.distributorId = m_row.distributorId;
        row.InvoiceDate = m_row.billing_Date;
        row.payment = mode;
        // Only for Cheque: a number typed before the mode was changed stays in the hidden field
        // and must not go out with, say, a Cash payment.
        if (mode == u"Cheque")
            row.chequeNo = m_cheque->text();
        // The road decides; this dialog asks, books and shows what it answers.
        for (DueBooking::Road::Step step = m_road.pressed(amount);;) {
            // Only Ask and Book go round again, each with a new step; Back, Tell and Done return.
            // A payment that needs confirming can run Ask, Book, Done.
            switch (step) {
            case DueBooking::Road::Step::Ask: {
                // A copy in the coroutine's frame, so the texts stay alive while the question is
                // open.
                const AboveDue::Question q = *m_road.question();
                auto asking = Comman::askTwoWays(this, q.change, q.go, q.message, q.title);
                const bool go = co_await std::move(asking);
                if (!self)
                    co_return;
                step = m_road.answered(go);
                break;
            }
            case DueBooking::Road::Step::Book: {
                // Stays empty when the call throws, which is how the code after the catch
                // recognises a failure.
                std::optional<DueBooking::Outcome> booking;
                // Fetched before the await, since the overlay has to be dismissed even if this
                // dialog is destroyed while the call runs.
                QWidget *window = this->window();
                LoadingOverlay::show(window);
                try {
                    auto call = GrnData::payDue(this, m_road.payment(row));
                    booking = co_await std::move(call);
                } catch (const std::exception &e) {
                    // The payment may have been taken: PAY stays off, and closing the dialog
                    // loads the list again, so that the due shown is the back end's.
                    const QString where =
                        m_distributorHistory
                            ? QStringLiteral("Close this dialog and look at this GRN's due in the "
                                             "distributor's history before paying again.")
                            : QStringLiteral("Close this dialog and look at this GRN's due in GRN History "
                                             "before paying again.");
                    // The pass is handed over so that the guard can hold PAY off; the close icon
                    // then finds heldOff() and answers 2. False means the payment is known not to
                    // have been taken, and it is only logged here.
                    if (!WriteOutcome::tellIfUnknown(std::current_exception(), self, &*pass,
                                                     QStringLiteral("this payment was taken"), where,
                                                     QStringLiteral("GRN due payment: ")))
                        ErrorLog::logToFile(QStringLiteral("GRN due not paid: ") + exceptionText(e));
                }
                LoadingOverlay::dismiss(window);
                // A failure has been reported or logged above, so nothing is booked on the road
                // and the dialog stays as it is.
                if (!self || !booking)
                    co_return;
                // The due is redrawn after any booking answer, not just a successful one, because
                // the road may now hold another due than the one the dialog opened with.
                step = m_road.booked(*booking);
                showDue();
                break;
            }
            // The amount is selected so that typing replaces it. The next PAY starts a new pay().
            case DueBooking::Road::Step::Back:
                m_amount->setFocus();
                m_amount->selectAll();
                co_return;
            // The message leaves the dialog open with the entries as typed.
            case DueBooking::Road::Step::Tell:
                Comman::showSnackBar(this, m_road.told());
                co_return;
            // The new due is written before the dialog closes, because the caller reads it as soon
            // as waitClosed() returns 1.
            case DueBooking::Road::Step::Done:
                *m_outcome = m_road.dueAfter();
                closeWith(1);
                co_return;
            }
        }
    }

    /// The due as the road holds it, and what is paid of the total so far.
    void showDue()
    {
        // Paid follows from the due: with a total of 1000, a due that falls from 400 to 250 moves
        // paid from 600 to 750.
        const double due = number(m_road.shownDue());
        m_dueCell->setText(MoneyFormat::indian(due));
        m_paidCell->setText(MoneyFormat::indian(number(m_row.total) - due));
    }

    // A copy, since the provider's list may be replaced while the dialog is open.
    GrnHistory::Records m_row;
    bool m_distributorHistory;
    EditTextWithValue *m_amount;
    QComboBox *m_mode;
    QLabel *m_chequeHead;
    EditTextWithValue *m_cheque;
    QPushButton *m_pay;
    // Shared with showPayDueAmountDialog(), which reads it after the dialog has closed; shared
    // ownership keeps it valid whichever side ends first.
    std::shared_ptr<std::optional<QString>> m_outcome;
    DueBooking::Road m_road;
    QLabel *m_dueCell = nullptr;
    QLabel *m_paidCell = nullptr;
    WriteGuard m_guard;
};
}

// With a supplierId this is one distributor's history, without one it is the whole shop's. A null
// totals provider means no totals line is built and no totals are loaded.
GrnTransactionHistory::GrnTransactionHistory(GrnHistoryProvider &history, GrnTotalStockPurchasePriceProvider *totals,
                                             std::optional<QString> supplierId, QWidget *parent)
    : QWidget(parent), m_history(history), m_totalsHolder(totals), m_supplierId(std::move(supplierId))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("GRN History"), [this] { Navigator::of(this).pop(); }, this));
    m_table = makeTable({QStringLiteral("GRN No."), QStringLiteral("Distributor Name"), QStringLiteral("Invoice No. "),
                         QStringLiteral("Billing Date "), QStringLiteral("Total (\u20B9)"),
                         QStringLiteral("Due Amount (\u20B9)"), QString()},
                        this);
    // Column 6 holds the PAY button or a blank, so a click there must not open the detail.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col != 6)
            Async::startGuarded(openDetail(row));
    });
    column->addWidget(m_table, 1);
    if (m_totalsHolder) {
        m_totals = new QLabel(this);
        m_totals->setContentsMargins(12, 6, 12, 6);
        m_totals->setStyleSheet(QStringLiteral("font-weight: bold;"));
        column->addWidget(m_totals);
        connect(m_totalsHolder, &StateHolder::changed, this, &GrnTransactionHistory::redrawTotals);
        redrawTotals();
    }
    // The list the shared provider already holds is drawn at once; getHistoryOfGrn() replaces it
    // when its reply arrives.
    connect(&m_history, &StateHolder::changed, this, &GrnTransactionHistory::redraw);
    redraw();
    Async::startGuarded(getHistoryOfGrn());
}

// Rebuilds every row from the provider. Table rows and records share their index, which
// openDetail() and the PAY buttons depend on.
void GrnTransactionHistory::redraw()
{
    const auto rows = m_history.grnHistoryResponse().records.value_or(std::vector<GrnHistory::Records>{});
    m_table->setRowCount(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &r = rows[i];
        const int row = int(i);
        put(m_table, row, 0, text(r.grnTransactionId));
        put(m_table, row, 1, text(r.name));
        put(m_table, row, 2, text(r.grnInvoiceNo));
        put(m_table, row, 3, text(r.billing_Date));
        put(m_table, row, 4, MoneyFormat::indian(number(r.total)), true);
        put(m_table, row, 5, MoneyFormat::indian(number(r.dueAmount)), true);
        // Each redraw makes a new button for its row index, and setCellWidget() replaces the old
        // one. Only a due above zero can be paid.
        if (number(r.dueAmount) > 0) {
            auto *pay = GrnWidgets::button(QStringLiteral("PAY"), m_table,
                                           [this, row] { Async::startGuarded(showPayDueAmountDialog(row)); });
            m_table->setCellWidget(row, 6, pay);
        } else {
            // The row may have had a button at the last redraw: once its due falls from 150 to 0,
            // the old button has to go.
            m_table->removeCellWidget(row, 6);
            put(m_table, row, 6, QString());
        }
    }
}

// Runs only when a totals provider was given, since m_totals exists only then. Figures not loaded
// yet show as 0.
void GrnTransactionHistory::redrawTotals()
{
    const auto &t = m_totalsHolder->totalStockPurchasePriceResponse();
    m_totals->setText(QStringLiteral("Total Item : ") + MoneyFormat::indianWhole(number(t.Total_Item_In_GRN))
                      + QStringLiteral("      Total Stock : ") + MoneyFormat::indianWhole(number(t.Total_Stock_In_GRN))
                      + QStringLiteral("      Total Purchase Price(\u20B9) : ")
                      + MoneyFormat::indian(number(t.Total_Purchase_Price)));
}

// Loads either one distributor's list or the shop's. If the call throws, the provider is not
// touched and the earlier list stays on screen.
QCoro::Task<> GrnTransactionHistory::getHistoryOfGrn()
{
    QPointer<GrnTransactionHistory> self(this);
    GrnTransactionHistoryResponse reply;
    if (m_supplierId) {
        auto call = GrnData::supplierHistory(this, *m_supplierId);
        reply = co_await std::move(call);
    } else {
        auto call = GrnData::history(this);
        reply = co_await std::move(call);
    }
    if (!self)
        co_return;
    m_history.setGrnHistoryResponse(reply);
    // The totals follow the list, so each reload after a payment refreshes them too.
    if (m_totalsHolder)
        Async::startGuarded(getTotalStockPurchasePrice());
}

QCoro::Task<> GrnTransactionHistory::getTotalStockPurchasePrice()
{
    QPointer<GrnTransactionHistory> self(this);
    auto call = GrnData::stockTotals(this);
    const auto reply = co_await std::move(call);
    if (self && m_totalsHolder)
        m_totalsHolder->setTotalStockPurchasePriceResponse(reply);
}

// The payments are loaded before the detail screen is made, so that screen receives them complete
// and does not fetch them itself.
QCoro::Task<> GrnTransactionHistory::openDetail(int row)
{
    const auto rows = m_history.grnHistoryResponse().records.value_or(std::vector<GrnHistory::Records>{});
    if (row < 0 || size_t(row) >= rows.size())
        co_return;
    // Copied before the await: the provider's list may be another one when the reply arrives, and
    // the name and total must belong to the clicked row.
    const GrnHistory::Records r = rows[size_t(row)];
    QPointer<GrnTransactionHistory> self(this);
    auto call = GrnData::transactionDetail(this, text(r.grnTransactionId));
    auto pays = co_await std::move(call);
    if (!self)
        co_return;
    Navigator::of(this).push(
        new GrnDetailScreen(m_history, std::move(pays), text(r.name), text(r.total), text(r.grnTransactionId)));
}

QCoro::Task<> GrnTransactionHistory::showPayDueAmountDialog(int row)
{
    // The row index comes from a button made at the last redraw, so it is checked against the
    // present list before use.
    const auto rows = m_history.grnHistoryResponse().records.value_or(std::vector<GrnHistory::Records>{});
    if (row < 0 || size_t(row) >= rows.size())
        co_return;
    QPointer<GrnTransactionHistory> self(this);
    auto *dialog = new OverlayDialog(this);
    dialog->setDismissible(false);
    // Empty until the dialog reaches Done; it then holds the due after the payment.
    auto outcome = std::make_shared<std::optional<QString>>();
    dialog->setContent(new PayDueDialog(rows[size_t(row)], m_supplierId.has_value(), outcome));
    dialog->open();
    // 1: the payment was taken; 2: closed after a payment whose outcome is unknown, so the
    // list shows the back end's due again.
    const int result = co_await dialog->waitClosed();
    if (!self || (result != 1 && result != 2))
        co_return;
    // The general history shows the new due in its row at once, without waiting for the reload
    // below. A distributor's history gets it from the reload alone.
    if (result == 1 && !m_supplierId && *outcome)
        m_history.setDueAmountAtPosition(row, **outcome);
    Async::startGuarded(getHistoryOfGrn());
}

// The payments arrive with the constructor and are drawn once; the product lines come through the
// shared provider and are redrawn on each of its changes.
GrnDetailScreen::GrnDetailScreen(GrnHistoryProvider &history, SingleGrnTransactionDetailResponse payHistory,
                                 QString distributorName, QString total, QString grnTransactionId, QWidget *parent)
    : QWidget(parent), m_history(history), m_grnTransactionId(std::move(grnTransactionId))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new AppBar(QStringLiteral("GRN Detail"), [this] { Navigator::of(this).pop(); }, this);
    // A long distributor name is cut, never the window widened.
    m_right = new ElidedLabel(distributorName + QStringLiteral("(Grn No. - ") + m_grnTransactionId + u')', bar);
    m_right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_right->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    bar->layout()->addWidget(m_right);
    column->addWidget(bar);
    auto *tabsRow = new QHBoxLayout;
    tabsRow->addWidget(GrnWidgets::button(QStringLiteral("PAY HISTORY"), this, [this] { showProducts(false); }));
    tabsRow->addWidget(GrnWidgets::button(QStringLiteral("PRODUCT INFO"), this, [this] { showProducts(true); }));
    column->addLayout(tabsRow);
    m_tabs = new QStackedWidget(this);
    m_pays = makeTable({QStringLiteral("Billing Date"), QStringLiteral("Total (\u20B9)"),
                        QStringLiteral("Due Amount (\u20B9)"), QStringLiteral("Paid Amount (\u20B9)"),
                        QStringLiteral("Emp Name"), QStringLiteral("Payment Mode ")},
                       this);
    const auto pays = payHistory.records.value_or(std::vector<SingleGrnTransactionDetail::Records>{});
    m_pays->setRowCount(int(pays.size()));
    for (size_t i = 0; i < pays.size(); ++i) {
        const auto &p = pays[i];
        const int row = int(i);
        put(m_pays, row, 0, text(p.billing_Date));
        // The GRN's total as the history passed it, the same in each row; the due and paid amounts
        // are those of the single payment.
        put(m_pays, row, 1, total);
        put(m_pays, row, 2, text(p.dueAmount));
        put(m_pays, row, 3, text(p.paidAmount));
        put(m_pays, row, 4, text(p.name));
        put(m_pays, row, 5, text(p.paymentMode));
    }
    m_products = makeTable({QStringLiteral("Product Name"), QStringLiteral("Quantity"), QStringLiteral("MRP (\u20B9)"),
                            QStringLiteral("SP (\u20B9)"), QStringLiteral("Purchase Price (\u20B9)"),
                            QStringLiteral("Discount (\u20B9)"), QStringLiteral("GST (%)"), QStringLiteral("CESS (%)"),
                            QStringLiteral("Taxable (\u20B9)"), QStringLiteral("Total (\u20B9)")},
                           this);
    // The order matters: the first call sets every column, the second then takes the name column
    // out to fill the remaining width. Swapped, the stretch would be overwritten.
    m_products->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_products->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The order fixes the page numbers showProducts() uses: 0 for payments, 1 for products.
    // Payments show first.
    m_tabs->addWidget(m_pays);
    m_tabs->addWidget(m_products);
    column->addWidget(m_tabs, 1);
    connect(&m_history, &StateHolder::changed, this, &GrnDetailScreen::redrawProducts);
    redrawProducts();
    Async::startGuarded(getProduct());
}

void GrnDetailScreen::showProducts(bool products)
{
    m_tabs->setCurrentIndex(products ? 1 : 0);
}

// The first eight columns show the reply's texts as they are; taxable and total are not in those
// texts and are worked out for each line through GrnRules.
void GrnDetailScreen::redrawProducts()
{
    const auto lines = m_history.grnProductDetailResponse().records.value_or(
        std::vector<IndividualGrnProductDetail::Records>{});
    m_products->setRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto &l = lines[i];
        const int row = int(i);
        put(m_products, row, 0, text(l.productName));
        put(m_products, row, 1, text(l.quantity), true);
        put(m_products, row, 2, text(l.mrp), true);
        put(m_products, row, 3, text(l.sellingPrice), true);
        put(m_products, row, 4, text(l.purchasePrice), true);
        put(m_products, row, 5, text(l.discount), true);
        put(m_products, row, 6, text(l.gst), true);
        put(m_products, row, 7, text(l.cess), true);
        // The cart's own figures: discount off, GST and cess on.
        GrnProductTableData line;
        line.quantity = number(l.quantity);
        line.purchasePrice = number(l.purchasePrice);
        line.discount = number(l.discount);
        // Both rates go into the record as whole numbers: "18.0" becomes 18.
        line.gst = qint64(number(l.gst));
        line.cess = qint64(number(l.cess));
        put(m_products, row, 8, Comman::formatDouble(GrnRules::taxable(line)), true);
        put(m_products, row, 9, Comman::formatDouble(GrnRules::lineTotal(line)), true);
    }
}

// Storing the reply is enough to show it, since the provider's change signal calls
// redrawProducts(). A reply that comes after the screen was closed is dropped.
QCoro::Task<> GrnDetailScreen::getProduct()
{
    QPointer<GrnDetailScreen> self(this);
    auto call = GrnData::productDetail(this, m_grnTransactionId);
    const auto reply = co_await std::move(call);
    if (self)
        m_history.setGrnProductDetailResponse(reply);
}

// Two providers feed one table: m_all with the full list, m_search with the last search.
// m_searching says which of them is shown.
AllSupplierDetailScreen::AllSupplierDetailScreen(AllSupplierProvider &all, SupplierSearchProvider &search,
                                                 GrnHistoryProvider &history, QWidget *parent)
    : QWidget(parent), m_all(all), m_search(search), m_history(history), m_text(new TextController(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new AppBar(QStringLiteral("Distributor List"), [this] { Navigator::of(this).pop(); }, this);
    m_field = new EditTextWithValue([this](const QString &t) { searchText(t); }, QString(),
                                    QStringLiteral("Distributor Name "), 4, m_text, QList<InputFilter>{}, false, bar);
    m_field->setMinimumWidth(240);
    bar->layout()->addWidget(m_field);
    column->addWidget(bar);
    m_table = makeTable({QStringLiteral("Name"), QStringLiteral("Mobile No."), QStringLiteral("GST No."),
                         QStringLiteral("Address")},
                        this);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { openRow(row); });
    column->addWidget(m_table, 1);
    // Both signals lead to the same redraw, which picks its source by m_searching. A reply for the
    // list not shown therefore changes nothing visible.
    connect(&m_all, &StateHolder::changed, this, &AllSupplierDetailScreen::redraw);
    connect(&m_search, &StateHolder::changed, this, &AllSupplierDetailScreen::redraw);
    redraw();
    Async::startGuarded(loadAll());
}

void AllSupplierDetailScreen::redraw()
{
    // openRow() makes this same choice; the two must agree, or a click would open another
    // distributor than the one displayed.
    const auto &reply = m_searching ? m_search.response() : m_all.response();
    const auto rows = reply.records.value_or(std::vector<SupplierDetail::Records>{});
    m_table->setRowCount(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i);
        put(m_table, row, 0, text(rows[i].name));
        put(m_table, row, 1, text(rows[i].mobile));
        put(m_table, row, 2, text(rows[i].GSTIN));
        put(m_table, row, 3, text(rows[i].address));
    }
}

QCoro::Task<> AllSupplierDetailScreen::loadAll()
{
    QPointer<AllSupplierDetailScreen> self(this);
    auto call = GrnData::allSuppliers(this);
    const auto reply = co_await std::move(call);
    if (self)
        m_all.setResponse(reply);
}

void AllSupplierDetailScreen::searchText(const QString &t)
{
    // Under three characters the full list is back without a call: "ab" shows it, "abc" searches.
    // A search reply that comes later is still stored, but redraw() then ignores it.
    if (t.size() < 3) {
        m_searching = false;
        redraw();
        return;
    }
    // No redraw here: the rows on screen stay until runSearch() stores its reply.
    m_searching = true;
    Async::startGuarded(runSearch(t));
}

// The text is taken by value, because the caller's reference need not outlive the first
// suspension.
QCoro::Task<> AllSupplierDetailScreen::runSearch(QString t)
{
    QPointer<AllSupplierDetailScreen> self(this);
    auto call = GrnData::searchSuppliers(this, std::move(t));
    const auto reply = co_await std::move(call);
    if (self)
        m_search.setResponse(reply);
}

void AllSupplierDetailScreen::openRow(int row)
{
    const auto &reply = m_searching ? m_search.response() : m_all.response();
    const auto rows = reply.records.value_or(std::vector<SupplierDetail::Records>{});
    if (row < 0 || size_t(row) >= rows.size())
        return;
    // Taken before the search is ended below, as the redraw puts other distributors at the same
    // row numbers.
    const QString id = text(rows[size_t(row)].supplierId);
    if (m_searching)
        m_text->clear();
    // The full list is what shows on the way back; emptying the field from here is no edit the
    // field reports, so the list is redrawn here.
    m_searching = false;
    redraw();
    Navigator::of(this).push(new SupplierHistoryScreen(m_history, id));
}
