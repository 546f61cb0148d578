/*
 * Draws the summary lines of one cart's bill from the counter state. Apart from the subtotal,
 * which its own view works out and hands to the counter, the figures flow one way: the counter
 * signals a change, redraw() reads its reply and discount, then passes the counter on to the
 * credit and grand total views. Lines that depend on the back end's reply are hidden rather than
 * removed, so lineText() asks for the hidden state before it gives their text.
 */
#include "checkout/billingdetailview.h"

#include "checkout/creditaction.h"
#include "checkout/instantdiscountaction.h"
#include "checkout/paymentcard.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/moneyformat.h"
#include "cartstore/database.h"
#include "counter/billingpageprovider.h"
#include "counter/countercontrols.h"
#include "shell/controls.h"
#include "shell/figurelabel.h"
#include "shell/subtotalview.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString rupees(double amount)
{
    return Theme::INR_SYM + u' ' + MoneyFormat::amountText(amount);
}

QLabel *styled(QLabel *label, const Theme::TextStyle &style)
{
    label->setFont(style.font());
    label->setStyleSheet(style.styleSheet());
    return label;
}

QLabel *styled(const QString &text, const Theme::TextStyle &style, QWidget *parent)
{
    return styled(new QLabel(text, parent), style);
}

// A figure of the bill: drawn smaller, never cut, where the card is too narrow for a large
// bill, so that it never widens the card past the counter.
QLabel *figure(const Theme::TextStyle &style, QWidget *parent)
{
    return styled(new FigureLabel(QString(), parent), style);
}

// A label at the left and its value at the right, in `line`.
void fillLine(QWidget *line, const QString &label, QWidget *value)
{
    // The line must not have a layout yet: this one is installed on it and places both labels. The
    // stretch between them holds the value at the right edge.
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(styled(label, Theme::normalTextStyle, line));
    row->addStretch();
    row->addWidget(value);
}

DashedLine *dashes(QWidget *parent)
{
    return new DashedLine(1, Theme::textColor, 5, parent);
}

// Null unless the bill is verified and its reply holds at least one credit record, so callers need
// to test just the pointer. It points into the reply: use it at once and don't keep it past a
// change of that reply.
const CheckoutWithregisterModel::Records *firstCreditNote(const BillingPageProvider &counter)
{
    const auto &reply = counter.checkoutResponse();
    if (!counter.isVerified() || !reply || !reply->creditNote || !reply->creditNote->records
        || reply->creditNote->records->empty())
        return nullptr;
    return &reply->creditNote->records->front();
}

} // namespace

// The counter is held by reference and must outlive the view.
BillingDetailView::BillingDetailView(BillingPageProvider &counter, int cartNo, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_cartNo(cartNo)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *subLine = new QWidget(this);
    m_subTotal = new SubTotalView(counter.cartStore(), cartNo,
                                  [this](double total) { m_counter.setTotal(total); }, subLine);
    m_subTotal->setObjectName(QStringLiteral("subTotalFigure"));
    fillLine(subLine, QStringLiteral("Sub Total"), m_subTotal);
    column->addWidget(subLine);

    m_taxLine = new QWidget(this);
    m_tax = figure(Theme::normalTextStyle, m_taxLine);
    m_tax->setObjectName(QStringLiteral("taxFigure"));
    fillLine(m_taxLine, QStringLiteral("Tax (Exe)"), m_tax);
    column->addWidget(m_taxLine);

    m_walletLine = new QWidget(this);
    m_wallet = figure(Theme::normalTextStyle, m_walletLine);
    m_wallet->setObjectName(QStringLiteral("walletFigure"));
    fillLine(m_walletLine, QStringLiteral("Kivora"), m_wallet);
    column->addWidget(m_walletLine);

    m_discountLine = new TappableFrame(
        [this] {
            // The lambda captures nothing and takes the view as a parameter: parameters are copied
            // into the coroutine's frame, while captures would die with the lambda object once the
            // tap handler returns.
            Async::startGuarded([](BillingDetailView *self) -> QCoro::Task<> {
                // The cart chooser's tiles under the counter hand their own carts' totals to
                // the same subtotal, so the discount takes its base from the open cart itself.
                self->m_counter.setTotal(self->m_counter.cartStore().getTotalInCart(self->m_cartNo));
                auto edit = editInstantDiscount(self, self->m_counter);
                co_await std::move(edit);
            }(this));
        },
        this);
    m_discountLine->setObjectName(QStringLiteral("instantDiscountLine"));
    m_discountLine->setCursor(Qt::PointingHandCursor);
    m_discount = figure(Theme::normalTextStyle, m_discountLine);
    m_discount->setObjectName(QStringLiteral("discountFigure"));
    fillLine(m_discountLine, QStringLiteral("Instant Discount \u270E"), m_discount);
    column->addWidget(m_discountLine);

    column->addWidget(dashes(this));
    m_creditNotes = new CreditNotesView(this);
    column->addWidget(m_creditNotes);
    m_grandTotal = new GrandTotalView(this);
    column->addWidget(m_grandTotal);
    column->addWidget(dashes(this));

    connect(&counter, &StateHolder::changed, this, &BillingDetailView::redraw);
    // The signal tells only of later changes, so the first figures are drawn here, once the labels
    // and both sub-views exist.
    redraw();
}

QString BillingDetailView::subTotalText() const
{
    return m_subTotal->text();
}

// Labels are matched exactly, without the pencil sign of the discount line; an unknown label gives
// an empty text.
QString BillingDetailView::lineText(const QString &label) const
{
    // isHidden() reads the line's own flag, so the answer holds even before the window is shown,
    // when isVisible() would still be false.
    if (label == u"Tax (Exe)")
        return m_taxLine->isHidden() ? QString() : m_tax->text();
    if (label == u"Kivora")
        return m_walletLine->isHidden() ? QString() : m_wallet->text();
    if (label == u"Instant Discount")
        return m_discount->text();
    return QString();
}

void BillingDetailView::redraw()
{
    const auto &reply = m_counter.checkoutResponse();
    // The reply may be empty, so it is read only behind this flag.
    const bool verified = m_counter.isVerified() && reply;
    // With a reply of 18 exclusive tax and 0 cashback, the tax line shows and the wallet line
    // hides.
    m_taxLine->setHidden(!verified || reply->gst_exclusive == 0);
    // While unverified, the old text stays in the label, out of sight with its line.
    if (verified)
        m_tax->setText(rupees(reply->gst_exclusive));
    m_walletLine->setHidden(!verified || reply->applied_cashback == 0);
    if (verified)
        m_wallet->setText(rupees(reply->applied_cashback));
    // The discount is read from the counter and not from the reply, so it shows before a
    // verification too.
    m_discount->setText(rupees(m_counter.instantDiscount()));
    m_creditNotes->redraw(m_counter);
    m_grandTotal->redraw(m_counter);
}

CreditNotesView::CreditNotesView(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *line = new QWidget(this);
    m_label = styled(QString(), Theme::normalTextStyle, line);
    m_amount = figure(Theme::normalTextStyle, line);
    m_amount->setObjectName(QStringLiteral("creditFigure"));
    // Laid out by hand because the label's text changes with the note, and fillLine() gives no
    // hold on the label it makes.
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(m_label);
    row->addStretch();
    row->addWidget(m_amount);
    column->addWidget(line);
    // Placed inside this view, so that it hides together with the line.
    column->addWidget(dashes(this));
    hide();
}

void CreditNotesView::redraw(const BillingPageProvider &counter)
{
    const auto *note = firstCreditNote(counter);
    setHidden(!note);
    if (!note)
        return;
    // A missing flag counts as neither of the two and gets the neutral label.
    const QString flag = note->creditFlag.value_or(QString());
    // A return leaves the open credit as it is and its grand total is the refund alone: the
    // line says so, lest the column be read as a sum.
    if (isReturnBill(counter))
        m_label->setText(flag == u"CR"  ? QStringLiteral("Open balance (owes)")
                         : flag == u"P" ? QStringLiteral("Open balance (in credit)")
                                        : QStringLiteral("Open balance"));
    else
        m_label->setText(flag == u"CR"  ? QStringLiteral("Credit")
                         : flag == u"P" ? QStringLiteral("Extra Paid")
                                        : QStringLiteral("Credit/Extra Paid"));
    m_amount->setText(rupees(note->creditAmount));
}

QString CreditNotesView::labelText() const
{
    return m_label->text();
}

QString CreditNotesView::amountText() const
{
    return m_amount->text();
}

GrandTotalView::GrandTotalView(QWidget *parent) : QWidget(parent)
{
    m_amount = figure(Theme::normalTextStyle.withWeight(700), this);
    m_amount->setObjectName(QStringLiteral("grandTotalFigure"));
    fillLine(this, QStringLiteral("Grand Total:"), m_amount);
}

void GrandTotalView::redraw(const BillingPageProvider &counter)
{
    m_amount->setText(rupees(counter.grandTotal()));
}

QString GrandTotalView::amountText() const
{
    return m_amount->text();
}
