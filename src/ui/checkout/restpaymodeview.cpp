/*
 * Keeps one row per payment mode in step with the counter. redraw does the work: it rebuilds the
 * rows when the list of modes differs, then settles which rows and fields show. The row's placed
 * flag, set only there, records whether its field was showing, and shownFields reads it, so redraw
 * has to run before the getters tell the current state.
 */
#include "checkout/restpaymodeview.h"

#include "checkout/paymentcard.h"
#include "counter/billingpageprovider.h"
#include "shell/edittextwithvalue.h"
#include "shell/elidedlabel.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RestPayModeView::RestPayModeView(BillingPageProvider &counter, int cartNo, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_cartNo(cartNo), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
}

RestPayModeView::~RestPayModeView() = default;

void RestPayModeView::rebuild(const QStringList &modes)
{
    // Deleting the row widget takes its label and field with it as children. The controllers
    // belong to PaymentCard and stay.
    for (Row &r : m_rows)
        delete r.row;
    m_rows.clear();
    m_modes = modes;
    for (int i = 0; i < modes.size(); ++i) {
        // A new row starts with placed false, so the first redraw that shows its field also
        // empties the text.
        Row r;
        r.mode = modes[i];
        // The fifth and later modes keep a text of their own, by mode: a sale's end empties it
        // with the others (PaymentCard::clearAllPaymentFields).
        r.controller = i < 4 ? &PaymentCard::otherpaymentEditingController(i + 1)
                             : &PaymentCard::laterModeController(r.mode);
        r.row = new QWidget(this);
        auto *line = new QHBoxLayout(r.row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *name = new ElidedLabel(r.mode, r.row);
        name->setFont(Theme::normalTextStyle.font());
        // The edit callback copies the mode, since it outlives this loop's Row.
        const QString mode = r.mode;
        r.field = PaymentCard::newAmountField(
            m_counter, *r.controller, mode, m_cartNo,
            [this, mode](const QString &text) { m_counter.addPayValue(mode, text); }, r.row);
        r.field->setObjectName(QStringLiteral("splitAmount"));
        r.field->setAccessibleName(mode);
        r.field->hide();
        line->addWidget(name, 1);
        line->addWidget(r.field, 1);
        m_column->addWidget(r.row);
        m_rows.push_back(r);
    }
}

void RestPayModeView::redraw()
{
    if (m_counter.paymentModes() != m_modes)
        rebuild(m_counter.paymentModes());
    const bool done = m_counter.paymentDone();
    for (Row &r : m_rows) {
        // With modes A, B and C and B selected, the rows of A and C show. Once the payment is done
        // they stay as names without fields.
        const bool rowShown = r.mode != m_counter.spinnerPayment();
        r.row->setHidden(!rowShown);
        const bool fieldShown = rowShown && !done;
        // Cleared only on the step from hidden to shown; clearing at each redraw would wipe what
        // is being typed.
        if (fieldShown && !r.placed)
            r.controller->clear();
        r.field->setHidden(!fieldShown);
        r.placed = fieldShown;
    }
}

std::vector<PaymentMath::PaymentField> RestPayModeView::shownFields() const
{
    std::vector<PaymentMath::PaymentField> fields;
    for (const Row &r : m_rows) {
        if (r.placed)
            fields.emplace_back(r.mode, r.controller->text());
    }
    return fields;
}

QStringList RestPayModeView::shownModes() const
{
    QStringList modes;
    for (const Row &r : m_rows) {
        // isHidden asks for the row's own flag, so the answer holds even while a parent is not on
        // screen.
        if (!r.row->isHidden())
            modes << r.mode;
    }
    return modes;
}

EditTextWithValue *RestPayModeView::field(const QString &mode) const
{
    for (const Row &r : m_rows) {
        if (r.mode == mode)
            return r.field;
    }
    return nullptr;
}
