/*
 * Shows the credit-or-extras choice of a bill and turns a press into a credit action on the
 * counter. The constructor only builds the widgets and wires the clicks. redraw() fills them from
 * the counter and decides which parts show; nothing here listens to the counter, so the owner has
 * to call it after a change. A press goes through choose() to the chooseCreditAction coroutine,
 * whose outcome comes back as counter state and not as a return value.
 */
#include "checkout/creditpendinglayout.h"

#include "checkout/creditaction.h"
#include "checkout/refundinfull.h"
#include "common/async.h"
#include "common/comman.h"
#include "counter/billingpageprovider.h"
#include "shell/customerupdate.h"
#include "shell/elidedlabel.h"
#include "shell/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QFrame *thinRule(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::separatorColor.name()));
    return rule;
}
}

CreditPendingLayout::CreditPendingLayout(BillingPageProvider &counter, QWidget *parent)
    : QWidget(parent), m_counter(counter)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(thinRule(this));

    m_refundNote = new QLabel(this);
    m_refundNote->setObjectName(QStringLiteral("refundInFullNote"));
    m_refundNote->setWordWrap(true);
    m_refundNote->setFont(Theme::boldTextStyle.font());
    m_refundNote->hide();
    column->addWidget(m_refundNote);

    // One container holds both radio buttons and the amount, so that redraw() can swap them for
    // the refund note in a single call.
    m_choices = new QWidget(this);
    auto *choiceRow = new QHBoxLayout(m_choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    auto *choices = new QVBoxLayout;
    m_credit = new QRadioButton(QStringLiteral("Credit"), m_choices);
    m_extras = new QRadioButton(QStringLiteral("Extras"), m_choices);
    // The marks follow the counter's action, not the clicks: a refused choice marks nothing.
    for (QRadioButton *b : {m_credit, m_extras})
        b->setAutoExclusive(false);
    choices->addWidget(m_credit);
    choices->addWidget(m_extras);
    choiceRow->addLayout(choices);
    choiceRow->addStretch();
    m_amount = new QLabel(m_choices);
    const Theme::TextStyle large = Theme::boldTextStyle.withPixelSize(18);
    m_amount->setFont(large.font());
    choiceRow->addWidget(m_amount);
    column->addWidget(m_choices);
    column->addWidget(thinRule(this));

    auto *card = new QFrame(this);
    m_card = card;
    card->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(card);
    grid->addWidget(new QLabel(QStringLiteral("Name"), card), 0, 0);
    m_name = new ElidedLabel(QString(), card);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Address"), card), 1, 0);
    m_address = new QLabel(card);
    m_address->setWordWrap(true);
    grid->addWidget(m_address, 1, 1);
    m_edit = new QToolButton(card);
    m_edit->setObjectName(QStringLiteral("editCustomerAddress"));
    m_edit->setText(QStringLiteral("\u270E"));
    m_edit->setToolTip(tr("Edit name and address"));
    grid->addWidget(m_edit, 1, 2);
    grid->setColumnStretch(1, 1);
    column->addWidget(card);

    // clicked fires for a press but not for setChecked(), so the marks that showChoice() sets do
    // not start another choice.
    connect(m_credit, &QRadioButton::clicked, this, [this] { choose(QStringLiteral("CR")); });
    connect(m_extras, &QRadioButton::clicked, this, [this] { choose(QStringLiteral("P")); });
    Comman::guardCustomerEditButton(m_edit);
    connect(m_edit, &QToolButton::clicked, this,
            [this] { Async::startGuarded(Comman::updateCusomerNameAddress(this)); });
}

// The press has already toggled the button when this runs, so the marks are first put back to the
// counter's action. A new mark appears only once the counter holds the new action and the marks
// are drawn again.
void CreditPendingLayout::choose(const QString &action)
{
    showChoice();
    // Choosing the marked action again would take over the due amount it already made 0.
    if (action == m_counter.ceditAction())
        return;
    Async::startGuarded(chooseCreditAction(this, m_counter, action));
}

// With auto-exclusion off both buttons can be unmarked: an action that is neither "CR" nor "P"
// clears the two.
void CreditPendingLayout::showChoice()
{
    m_credit->setChecked(m_counter.ceditAction() == u"CR");
    m_extras->setChecked(m_counter.ceditAction() == u"P");
}

void CreditPendingLayout::redraw()
{
    const auto &session = m_counter.shopDetail();
    // Only an explicit "N" turns credit off; without a session, or with the model unset, the
    // choices stay available.
    const bool creditModelOff = session && session->creditModel.value_or(QString()) == u"N";
    const double due = m_counter.dueAmount();
    const QString action = m_counter.ceditAction();
    // A return's refund is paid out whole, whoever the customer and whatever the shop's credit
    // model: while it is not, the view says what to pay in place of the choices.
    const bool isReturn = isReturnBill(m_counter);
    m_refundNote->setVisible(isReturn);
    m_choices->setHidden(isReturn);
    m_card->setHidden(isReturn);
    if (isReturn) {
        m_refundNote->setText(Checkout::refundInFullText(m_counter.grandTotal()));
        // On a return the skipped number and the credit model play no part: the note shows for a
        // due on either side of 0.
        setHidden(due == 0);
        return;
    }
    // A due of 50 shows the view. Choosing "CR" makes the due 0, and the credit value that took it
    // over then keeps the view open.
    setHidden((due == 0 && m_counter.creditValue() == 0) || m_counter.isSkipNumber() || creditModelOff);
    // isHidden() reads this widget's own flag, so the rest is filled in even while a parent is not
    // on screen yet.
    if (isHidden())
        return;
    // A due of 50 offers only Credit and a due of -50 only Extras. Once chosen, the due is 0 and
    // the action alone keeps its button showing.
    m_credit->setHidden(!(due > 0 || action == u"CR"));
    m_extras->setHidden(!(due < 0 || action == u"P"));
    showChoice();
    m_amount->setText(Theme::INR_SYM + u' ' + Comman::numberText(std::abs(m_counter.creditValue())));
    const CheckoutResponse *reply = m_counter.verifiedReply();
    m_name->setText(reply ? shownCustomerText(reply->customer_name) : QString());
    m_address->setText(reply ? shownCustomerText(reply->customer_address) : QString());
    // Without a verified bill there is no customer whose name the pencil could change.
    m_edit->setVisible(reply != nullptr);
}

// Tests the note's own hidden flag, so the answer does not depend on the window being on screen.
QString CreditPendingLayout::refundNoteText() const
{
    return m_refundNote->isHidden() ? QString() : m_refundNote->text();
}

// The text of the last redraw() that got as far as the amount; a return or a hidden view leaves it
// as it was.
QString CreditPendingLayout::amountText() const
{
    return m_amount->text();
}

QString CreditPendingLayout::nameText() const
{
    return m_name->text();
}

QString CreditPendingLayout::addressText() const
{
    return m_address->text();
}
