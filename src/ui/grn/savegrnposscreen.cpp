#include "grn/savegrnposscreen.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "grn/abovedue.h"
#include "grn/grndata.h"
#include "grn/grninvoicecheck.h"
#include "grn/grnpageprovider.h"
#include "grn/grnplan.h"
#include "grn/grnposscreen.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/purchasenotes.h"
#include "grn/pendinggrn.h"
#include "grn/purchasewidgets.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/loadingoverlay.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/heldnote.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

QString &SaveGrnPosScreen::keptPayment()
{
    static QString mode = QStringLiteral("Cash");
    return mode;
}

QString &SaveGrnPosScreen::keptInvoiceDate()
{
    static QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return date;
}

SaveGrnPosScreen::SaveGrnPosScreen(GrnPageProvider &provider, Database &carts, SaveGrnArgument argument,
                                   QWidget *parent)
    : QWidget(parent), m_provider(provider), m_carts(carts), m_argument(argument)
{
    const PurchaseWidgets::SaveFrame frame = PurchaseWidgets::buildSaveFrame(
        this, QStringLiteral("Save Grn"), Theme::INR_SYM + u' ' + Comman::formatDouble(m_argument.total));
    m_total = frame.total;
    QFormLayout *form = frame.form;
    const auto label = [this](const QString &text, bool required) {
        return PurchaseWidgets::formLabel(text, required, this);
    };
    m_paid = new EditTextWithValue({}, QString(), QStringLiteral("Paid amount"), 6, nullptr,
                                   QList<InputFilter>{InputFilters::lengthLimit(10),
                                                      InputFilters::allow(QStringLiteral("[0-9.]"))},
                                   true, this);
    form->addRow(label(QStringLiteral("Paid Amount"), true), m_paid);
    m_payment = new QComboBox(this);
    m_payment->addItems({QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("Card"),
                         QStringLiteral("Ebanking")});
    m_payment->setCurrentText(keptPayment());
    connect(m_payment, &QComboBox::currentTextChanged, this, [this](const QString &mode) {
        keptPayment() = mode;
        refresh();
    });
    form->addRow(label(QStringLiteral("Payment Mode"), true), m_payment);
    m_cheque = new EditTextWithValue({}, QString(), QStringLiteral("Cheque Number"), 4, nullptr,
                                     QList<InputFilter>{InputFilters::lengthLimit(30)}, false, this);
    m_chequeRow = label(QStringLiteral("Cheque Number"), false);
    form->addRow(m_chequeRow, m_cheque);
    m_invoice = new EditTextWithValue({}, QString(), QStringLiteral("Invoice Number"), 4, nullptr,
                                      QList<InputFilter>{InputFilters::lengthLimit(30)}, false, this);
    form->addRow(label(QStringLiteral("Invoice Number"), true), m_invoice);
    std::tie(m_date, m_save) = PurchaseWidgets::finishSaveFrame(this, frame, keptInvoiceDate(),
                                                                [this] { Async::startGuarded(save()); });
    m_guard.addButton(m_save);
    // Tab goes from field to field in the order the save reads them, the typed ones first: from
    // Paid to the cheque (when asked) and the invoice number, and only then to the payment mode,
    // kept for the run, whose list would take an invoice number typed into it as a choice.
    setTabOrder(m_paid, m_cheque);
    setTabOrder(m_cheque, m_invoice);
    setTabOrder(m_invoice, m_payment);
    setTabOrder(m_payment, m_date);
    setTabOrder(m_date, m_save);
    refresh();
}

void SaveGrnPosScreen::refresh()
{
    const bool cheque = keptPayment() == u"Cheque";
    m_chequeRow->setVisible(cheque);
    m_cheque->setVisible(cheque);
}

void SaveGrnPosScreen::keepNote(const QString &key, const QString &distributorId, const GrnRules::SaveForm &form,
                                double total, const std::vector<GrnProductTableData> &lines)
{
    PendingWrite::keep(Preferences::instance(), key,
                       {PendingGrn::note(distributorId, form.invoiceNo, form.invoiceDate, Comman::numberText(total),
                                         lines)});
}

QCoro::Task<bool> SaveGrnPosScreen::settlePendingGrn()
{
    // The look-up is part of the save: SAVE is off until it is done.
    std::optional<WriteGuard::Pass> pass = m_guard.begin();
    if (!pass)
        co_return false;
    QPointer<SaveGrnPosScreen> self(this);
    // The cart as a GRN whose answer was lost sent it: that GRN is looked up first, whatever
    // invoice is typed now. Found, the cart ends as after its save and nothing is left to send.
    // The pass outlives the look-up, which this save awaits.
    WriteGuard::Pass *lookingUp = &*pass;
    std::function<QCoro::Task<>(QString, QString)> tellSaved = [self, lookingUp](QString title,
                                                                                 QString message) -> QCoro::Task<> {
        lookingUp->holdOff();
        if (!self)
            co_return;
        auto dialog = PurchaseWidgets::showSavedThenCart(self, std::move(title), std::move(message));
        co_await std::move(dialog);
    };
    const bool held = !PurchaseNotes::grnHolding(m_carts).isEmpty();
    auto allowed = PurchaseNotes::beforeGrnCartChange(this, m_provider, m_carts, std::move(tellSaved),
                                                      KeptWrite::Event::saveHeld, GrnRules::fieldNumber(m_paid->text()));
    // Awaited in a statement of its own: with the await and the cart's read in one condition,
    // GCC 12 took the condition as false, and the save went on past a GRN found saved (to "Add
    // Distributor First").
    const bool mayGoOn = co_await std::move(allowed);
    if (!mayGoOn || !self || (held && m_carts.getAllGrnCartProduct().empty()))
        co_return false;
    // A note that holds no cart (kept before carts were held) is no question of this one's, but
    // it is not forgotten either.
    auto others = PurchaseNotes::settleGrnNotesHere(this);
    const bool othersSettled = co_await std::move(others);
    co_return othersSettled && self;
}

QCoro::Task<bool> SaveGrnPosScreen::invoiceMayBeReceived(QString distributorId, QString invoiceNo,
                                                          bool afterHeldGrn)
{
    // The read is part of the save: SAVE is off until it is answered.
    std::optional<WriteGuard::Pass> pass = m_guard.begin();
    if (!pass)
        co_return false;
    QPointer<SaveGrnPosScreen> self(this);
    auto stored = std::make_shared<std::vector<GrnInvoiceCheck::Stored>>();
    std::function<QCoro::Task<>()> read = [this, stored, distributorId, invoiceNo]() -> QCoro::Task<> {
        auto reading = GrnInvoiceCheck::lookUp(this, distributorId, invoiceNo);
        *stored = co_await std::move(reading);
    };
    auto lookingUp = HeldNote::lookingUp(this, QStringLiteral("invoice ") + invoiceNo + QStringLiteral(" in GRN History"),
                                         std::move(read));
    const bool wasRead = co_await std::move(lookingUp);
    if (!self)
        co_return false;
    GrnInvoiceCheck::Found found;
    if (wasRead)
        found = *stored;
    auto asking = HeldNote::choose(this, GrnInvoiceCheck::plan(invoiceNo, found, afterHeldGrn));
    const KeptWrite::Outcome answer = co_await std::move(asking);
    co_return answer.goOn && self;
}

QCoro::Task<std::shared_ptr<const SaveGrnPosScreen::Planned>> SaveGrnPosScreen::plan(QString paidText)
{
    QPointer<SaveGrnPosScreen> self(this);
    const double paid = GrnRules::fieldNumber(paidText);
    const GrnPlan::Mode mode = GrnData::isLocalMode() ? GrnPlan::Mode::shopFile : GrnPlan::Mode::backEnd;
    std::vector<std::pair<QString, QString>> categories;
    for (const ShopCategory::Records &c : GrnPosScreen::globalCategoryList())
        categories.emplace_back(c.categoryId.value_or(QString()), c.Name.toText());
    std::optional<Planned> shown;
    // A list confirmed is booked once the products read again are still those it was made of;
    // else the new list is shown. A few rounds at most.
    for (int round = 0; round < 3; ++round) {
        Planned now;
        now.cart = m_carts.getAllGrnCartProduct();
        QPointer<QWidget> window(this->window());
        if (mode == GrnPlan::Mode::backEnd)
            LoadingOverlay::show(window);
        std::optional<QString> failure;
        try {
            auto reading = GrnData::storedNow(this, GrnPlan::codesOf(now.cart));
            now.stored = co_await std::move(reading);
        } catch (const std::exception &e) {
            failure = exceptionText(e);
        }
        if (window)
            LoadingOverlay::dismiss(window);
        if (!self)
            co_return {};
        if (failure) {
            Comman::showSnackBar(this, QStringLiteral("Grn not saved: the products of this GRN could not be read (")
                                           + *failure + QStringLiteral("). Nothing was booked."));
            co_return {};
        }
        if (shown && shown->cart == now.cart && GrnPlan::sameStored(shown->stored, now.stored))
            co_return std::make_shared<const Planned>(std::move(*shown));
        now.plan = GrnPlan::make(now.cart, now.stored, mode, categories);
        if (!GrnPlan::asks(now.plan, m_argument.total))
            co_return std::make_shared<const Planned>(std::move(now));
        const QString title = shown ? QStringLiteral("Changed since the list was shown")
                                    : QStringLiteral("What this GRN books");
        const QString lead = shown ? QStringLiteral("A product of this GRN changed while its list was open. Now:\n")
                                   : QString();
        auto asking = Comman::askTwoWays(this, QStringLiteral("Back"), QStringLiteral("Book it"),
                                         lead + GrnPlan::words(now.plan, m_argument.total, paid), title);
        const bool book = co_await std::move(asking);
        if (!self || !book)
            co_return {};
        shown = std::move(now);
    }
    Comman::showSnackBar(this, QStringLiteral("Grn not saved: its products keep changing. Press SAVE again."));
    co_return {};
}

void SaveGrnPosScreen::takePlan(const Planned &planned)
{
    // The cart shows what is booked: each value as the product holds it now, and the total.
    for (const GrnProductTableData &line : planned.plan.lines) {
        const auto was = std::ranges::find(planned.cart, line.id, &GrnProductTableData::id);
        if (was != planned.cart.end() && !(*was == line))
            m_carts.updateGrnProduct(lineValuesOf(line), line.id);
    }
    if (std::abs(planned.plan.total - m_argument.total) >= 0.005) {
        m_argument.total = planned.plan.total;
        m_provider.setGrnTotal(planned.plan.total);
        m_total->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(m_argument.total));
    }
}

QCoro::Task<> SaveGrnPosScreen::save()
{
    if (m_guard.blocked())
        co_return;
    const bool held = !PurchaseNotes::grnHolding(m_carts).isEmpty();
    auto settling = settlePendingGrn();
    const bool settled = co_await std::move(settling);
    if (!settled)
        co_return;
    GrnRules::SaveForm form;
    form.paid = m_paid->text();
    if (form.paid.isEmpty())
        m_paid->setText(QStringLiteral("0"));
    form.payment = keptPayment();
    form.chequeNo = m_cheque->text();
    form.invoiceNo = m_invoice->text();
    form.invoiceDate = keptInvoiceDate();
    if (const auto message = GrnRules::checkSave(form)) {
        Comman::showSnackBar(this, *message);
        co_return;
    }
    const QString distributorId = m_provider.selectedSupplierId();
    if (distributorId.trimmed().isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("Add Distributor First"));
        co_return;
    }
    if (const auto above = AboveDue::paidAtSave(form.paid, m_argument.total)) {
        // More paid than the goods cost is saved only when chosen so; SAVE is off meanwhile.
        std::optional<WriteGuard::Pass> pass = m_guard.begin();
        if (!pass)
            co_return;
        QPointer<SaveGrnPosScreen> self(this);
        auto asking = Comman::askTwoWays(this, above->change, above->go, above->message, above->title);
        const bool saveIt = co_await std::move(asking);
        if (!self)
            co_return;
        if (!saveIt) {
            m_paid->setFocus();
            m_paid->selectAll();
            co_return;
        }
    }
    auto checkingHeld = PurchaseWidgets::distributorAndGoodsStand(this, m_guard, m_provider, distributorId,
                                                                  m_carts.getAllGrnCartProduct());
    const bool stand = co_await std::move(checkingHeld);
    if (!stand)
        co_return;
    auto checking = invoiceMayBeReceived(distributorId, form.invoiceNo, held);
    const bool mayReceive = co_await std::move(checking);
    if (!mayReceive)
        co_return;
    // What the note books is decided once, here, from the products as they are stored now, and
    // shown where it does more than add stock or its figures are not the screen's. SAVE is off
    // meanwhile.
    QPointer<SaveGrnPosScreen> self(this);
    std::shared_ptr<const Planned> planned;
    {
        std::optional<WriteGuard::Pass> pass = m_guard.begin();
        if (!pass)
            co_return;
        auto deciding = plan(form.paid);
        planned = co_await std::move(deciding);
        if (!self || !planned)
            co_return;
    }
    takePlan(*planned);
    // The key is the data mode's at the press, where the note goes.
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingGrn);
    std::function<QCoro::Task<PurchaseWidgets::NoteReply>(std::function<void()>)> send =
        [this, key, form, distributorId, planned](std::function<void()> retry) {
            const std::vector<GrnProductTableData> &lines = planned->plan.lines;
            if (lines.empty())
                throw PosError(QStringLiteral("Grn cart is empty"));
            if (GrnRules::goodsOf(m_carts.getAllGrnCartProduct()) != GrnRules::goodsOf(lines))
                throw PosError(QStringLiteral("the GRN cart changed since its list was made. Press SAVE again."));
            const double total = planned->plan.total;
            SaveGrnModel::Info note =
                GrnRules::note(form, lines, distributorId, ShopSession::restore().shopId, total);
            // Kept before it goes out: a kill or a closed window while it waits leaves the note.
            keepNote(key, distributorId, form, total, lines);
            auto call = GrnData::saveGrn(this, std::move(retry), std::move(note), planned->stored);
            return PurchaseWidgets::noteReply(std::move(call), &SaveGrnResponse::grnNo);
        };
    std::function<void()> failed = [key] { PendingWrite::keep(Preferences::instance(), key, {}); };
    std::function<void()> saved = [key, &provider = m_provider, &carts = m_carts] {
        PendingWrite::keep(Preferences::instance(), key, {});
        provider.resetSuppliers(carts);
    };
    auto run = PurchaseWidgets::sendNote(
        this, m_guard, std::move(send), std::move(saved),
        std::move(failed),
        {QStringLiteral("GRN not saved: "), QStringLiteral("Grn not saved"), QStringLiteral("Grn Saved"),
         QStringLiteral("Grn Number :"), QStringLiteral("this GRN was saved"),
         QStringLiteral("Look for invoice ") + form.invoiceNo
             + QStringLiteral(" of this distributor in GRN History. SAVE stays off until you leave this screen; "
                              "the next SAVE looks the GRN up there before sending it again.")});
    co_await std::move(run);
}
