/*
 * Shows the card on which a cashier adds a product in the middle of a bill, and brings that
 * product into the cart. Each edit goes into m_form; save works on a copy of it and looks for an
 * earlier unanswered Save, a holder of the typed code and a product of the same name before it
 * creates anything. A new product reaches the cart through addToCart at the typed prices, one
 * found in the catalogue through putInCart at its own. The waits in save let the dialog be closed
 * meanwhile, so it watches itself through a QPointer. The number given to close is what open hands
 * back to its caller: 1 from Cancel, 2 from save.
 */
#include "addproduct/addproductatbillingdialog.h"

#include "backend/backendrefusal.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/inactiveproduct.h"
#include "catalogue/productclash.h"
#include "counter/scankeyfilter.h"
#include "cartstore/database.h"
#include "catalogue/productnotes.h"
#include "common/async.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "counter/billingpageprovider.h"
#include "scanning/countercart.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/icons.h"
#include "shell/myprogressdialog.h"
#include "shell/overlaydialog.h"
#include "shell/raisedbutton.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRandomGenerator>
#include <QTime>
#include <QVBoxLayout>

namespace {
// Shared by the name field's filter and the counter beside it, so the limit shown is the limit
// kept.
constexpr int nameLimit = 40;

// A product of the counter is known by everything the cashier typed for it: a second product
// of the same name at another price is another product, and is not taken for the first.
QString noteKey(const AddProductForm &form)
{
    // An array keeps the four texts apart: code "12" with name "3" and code "1" with name "23"
    // give different keys, where plain joining would give one. The texts go in as typed, so a
    // price of "10" and one of "10.0" make two keys.
    const QJsonArray typed{form.barcode, form.name, form.sellingPrice, form.mrp};
    return QStringLiteral("counter:") + QString::fromUtf8(QJsonDocument(typed).toJson(QJsonDocument::Compact));
}

RaisedButton *actionButton(const QString &label, const QIcon &icon, std::function<void()> onPressed,
                           QWidget *parent)
{
    RaisedButton::Look look;
    look.color = Theme::BUTTON_COLOR;
    return new RaisedButton(label, Icons::tinted(icon, Qt::white), look, std::move(onPressed), parent);
}
}

AddProductAtBillingDialog::AddProductAtBillingDialog(
    AddProductTarget target, const QString &barcode, std::function<void(const QString &)> onMrpChanged,
    std::function<void(const QString &)> onSellingPriceChanged, QWidget *parent)
    : QFrame(parent), m_target(std::move(target))
{
    // save calls both functions without testing them, so they must be set from here on. The upper
    // bound is left out of the range: the numbers are 1 to 100.
    if (!m_target.random)
        m_target.random = [] { return int(QRandomGenerator::global()->bounded(1, 101)); };
    // Six digits with leading zeros: 09:05:07 gives "090507".
    if (!m_target.timeDigits)
        m_target.timeDigits = [] { return QTime::currentTime().toString(QStringLiteral("HHmmss")); };
    // Set directly, so that a code handed in by the caller counts even if the cashier never edits
    // the field.
    m_form.barcode = barcode;

    setObjectName(QStringLiteral("AddProductCard"));
    setFixedSize(400, 400);
    // The object name in the selector keeps the white background and round corners to the card;
    // without it the child widgets would take them on too.
    setStyleSheet(QStringLiteral("#AddProductCard { background: white; border-radius: 12px; }"));

    auto *title = new QLabel(QStringLiteral("Add Product"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(30);
    title->setStyleSheet(QStringLiteral("background: %1; color: white; font-size: 16px; font-weight: bold;"
                                        " border-top-left-radius: 12px; border-top-right-radius: 12px;")
                             .arg(Theme::primaryDark.name()));

    // The form takes the text before the caller hears of it. The caller's function may be empty,
    // and calling an empty std::function throws, hence the test.
    m_sellingPrice = new EditTextWithValue(
        [this, onSellingPriceChanged](const QString &text) {
            m_form.sellingPrice = text;
            if (onSellingPriceChanged)
                onSellingPriceChanged(text);
        },
        QString(), QStringLiteral("Selling Price *"), 6, nullptr, std::nullopt, true, this);
    m_mrp = new EditTextWithValue(
        [this, onMrpChanged](const QString &text) {
            m_form.mrp = text;
            if (onMrpChanged)
                onMrpChanged(text);
        },
        QString(), QStringLiteral("MRP"), 6, nullptr, QList<InputFilter>{InputFilters::lengthLimit(10)},
        false, this);
    // Letters and digits only, so blanks and hyphens cannot be typed into a code here.
    m_barcode = new EditTextWithValue([this](const QString &text) { m_form.barcode = text; }, barcode,
                                      QStringLiteral("Barcode"), 4, nullptr,
                                      QList<InputFilter>{InputFilters::allow(QStringLiteral("[a-zA-Z0-9]")),
                                                         InputFilters::lengthLimit(30)},
                                      false, this);
    ScanKeyFilter::takesCodes(m_barcode);
    // Made before the name field, whose callback writes into this label: "Tea" turns it into
    // "3/40".
    m_counter = new QLabel(QStringLiteral("0/%1").arg(nameLimit), this);
    m_counter->setAlignment(Qt::AlignRight);
    m_name = new EditTextWithValue(
        [this](const QString &text) {
            m_form.name = text;
            m_counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(nameLimit));
        },
        QString(), QStringLiteral("Name"), 4, nullptr,
        QList<InputFilter>{InputFilters::lengthLimit(nameLimit)}, false, this);

    m_cancel = actionButton(QStringLiteral("Cancel"), Icons::cancel(), [this] { close(1); }, this);
    // A button's callback cannot wait for a coroutine, so save is started here and runs on by
    // itself.
    m_save = actionButton(QStringLiteral("Save"), Icons::done(),
                          [this] { Async::startGuarded(save()); }, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->addWidget(title);
    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(16, 8, 16, 0);
    // The casts give the braced list one element type, which the loop needs. The order is the
    // order on the card, with the counter right below the name.
    for (QWidget *w : {static_cast<QWidget *>(m_sellingPrice), static_cast<QWidget *>(m_mrp),
                       static_cast<QWidget *>(m_barcode), static_cast<QWidget *>(m_name),
                       static_cast<QWidget *>(m_counter)})
        fields->addWidget(w);
    layout->addLayout(fields);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    // Cancel is not handed to the guard, only Save is.
    m_guard.addButton(m_save);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

// The target, the code and the callbacks are taken by value, as a coroutine must own what it uses;
// context is used only before the wait. The task ends when the overlay closes.
QCoro::Task<int> AddProductAtBillingDialog::open(QWidget *context, AddProductTarget target,
                                                 std::optional<QString> barcode,
                                                 std::function<void(const QString &)> onMrpChanged,
                                                 std::function<void(const QString &)> onSellingPriceChanged)
{
    auto *dialog = new OverlayDialog(context);
    // No code and an empty code mean the same from here on: save makes one up unless the cashier
    // types one.
    dialog->setContent(new AddProductAtBillingDialog(std::move(target), barcode.value_or(QString()),
                                                     std::move(onMrpChanged),
                                                     std::move(onSellingPriceChanged)));
    dialog->open();
    co_return co_await dialog->waitClosed();
}

// Adds the line of a product just created, built from the typed entries and the catalogue id the
// backend gave. Either the carts or the counter may be missing, and its step is then left out. The
// cart is changed before the counter is reset from it, so the reset comes after the new line.
void AddProductAtBillingDialog::addToCart(const AddProductWhileBillingPkg::Info &info, const QString &catelogId)
{
    if (m_target.carts)
        m_target.carts->insertProductEntries(AddProductRules::cartLine(info, catelogId, m_target.cartNo));
    if (m_target.counter && m_target.counter->isVerified())
        m_target.counter->resetChakoutFromCart();
}

// Asks what to do about a product that already has the typed name. Both product and code are
// copies, since the question stays open across a wait. The answer addAnother can come only from
// the first of the two questions below; the second offers the found product or nothing.
QCoro::Task<AddProductAtBillingDialog::SameChoice>
AddProductAtBillingDialog::askAboutSame(BillingPage::Products same, bool samePrices, QString typedCode)
{
    const bool inactive = CatalogueData::isInactive(same);
    QString message = same.productName + QStringLiteral(" at selling price ")
                      + MoneyFormat::amountText(same.sellingPrice) + QStringLiteral(" and MRP ")
                      + MoneyFormat::amountText(same.price)
                      + (inactive ? QStringLiteral(" is in the catalogue but inactive (barcode ")
                                  : QStringLiteral(" is already in the catalogue (barcode "))
                      + same.barcode + QStringLiteral("). ");
    // That product keeps its own code: a code typed here would not go with it.
    const QString notKept = ProductClash::codeNotKept(typedCode, same);
    // The blank belongs to the added sentence, so the message gets no stray one when there is
    // nothing to add.
    const QString codeLeft = notKept.isEmpty() ? QString() : u' ' + notKept;
    ProductClash::Write another;
    another.name = same.productName;
    // Only the name is filled in, so the verdict is about the name against this one product; the
    // typed code and prices play no part in it.
    const std::optional<ProductClash::Clash> clash = ProductClash::decide(another, {same});
    if (!clash || clash->askable()) {
        message += QStringLiteral("Make that product active again and put it into the cart at its own prices, or add "
                                  "another product of the same name at the prices typed?")
                   + codeLeft;
        auto ask = Comman::askWhich(this, sameAddAnother, sameMakeActive, std::move(message),
                                    QStringLiteral("Inactive Product"));
        const int answer = co_await std::move(ask);
        // The numbers follow the order of the two labels passed above: 1 is sameAddAnother, 2 is
        // sameMakeActive. Swapping the labels means swapping these too. Another answer, such as a
        // dismissed question, adds nothing.
        co_return answer == 1 ? SameChoice::addAnother : answer == 2 ? SameChoice::putInCart : SameChoice::none;
    }
    // A second product of a name on sale is never made: both would be offered for every sale.
    message += (samePrices ? QStringLiteral("Put that product into the cart?")
                           : QStringLiteral("Put that product into the cart at its own prices?"))
               + codeLeft + QStringLiteral("\nCancel: nothing is added; to sell another product, give it a name of its own.");
    auto ask = Comman::askTwoWays(this, QStringLiteral("Cancel"), samePutInCart, std::move(message),
                                  QStringLiteral("Product Already Added"));
    const bool put = co_await std::move(ask);
    co_return put ? SameChoice::putInCart : SameChoice::none;
}

void AddProductAtBillingDialog::putInCart(const BillingPage::Products &product)
{
    // As a pick from the search list: a line of it already in the cart is raised by a step.
    const int cartNo = int(m_target.cartNo);
    // The line is built from the stored product, not from the form, which is what keeps its own
    // prices. The lambda holds product and cartNo by reference, so it must not be kept beyond this
    // call.
    if (m_target.carts)
        CounterCart::addProductToCart(*m_target.carts, cartNo, product.productCatelogId, [&] {
            return CounterCart::lineFromProduct(product, cartNo, CounterCart::OfferFlag::DefaultNo);
        });
    if (m_target.counter && m_target.counter->isVerified())
        m_target.counter->resetChakoutFromCart();
}

void AddProductAtBillingDialog::close(int result)
{
    // The card need not be a direct child of the overlay, so the parents are walked up to the
    // nearest one. Without an overlay above it nothing happens.
    for (QObject *o = parent(); o; o = o->parent()) {
        if (auto *dialog = qobject_cast<OverlayDialog *>(o)) {
            dialog->close(result);
            return;
        }
    }
}

// Each check on the way can end the save, and the product is created only when none did. During a
// co_await the event loop runs on and the dialog may be deleted, so self has to be tested after a
// wait before a member is touched.
QCoro::Task<> AddProductAtBillingDialog::save()
{
    if (m_guard.blocked())
        co_return;
    QPointer<AddProductAtBillingDialog> self(this);
    const int random = m_target.random();
    // A copy, so that edits made during the waits change nothing: the note's key, the checks and
    // the product created all rest on the same entries.
    const AddProductForm form = m_form;
    // Checked before a pass is taken, so a form with a mistake never holds the guard.
    if (const auto message = AddProductRules::validate(form)) {
        Comman::showSnackBar(this, *message);
        co_return;
    }
    std::optional<WriteGuard::Pass> pass = m_guard.begin();
    if (!pass)
        co_return;
    QWidget *window = this->window();
    OverlayDialog *progress = nullptr;
    // Closes the progress dialog, if one is open, and gives the pass back. It may run twice: the
    // pointer is cleared after closing, and resetting an empty optional does nothing.
    auto finish = [&] {
        if (progress)
            progress->close(0);
        progress = nullptr;
        pass.reset();
    };
    const QString key = noteKey(form);
    try {
        auto lookUp = ProductNotes::beforeSending(this, key);
        const NoteLookup::Answer before = co_await std::move(lookUp);
        // The test of self comes first because the lookup may have outlasted the dialog. A stop
        // ends the save with no further message from here.
        if (!self || before.verdict == NoteLookup::Verdict::stop) {
            finish();
            co_return;
        }
        if (before.verdict == NoteLookup::Verdict::saved) {
            // The earlier Save created it: its line goes into the cart as that Save's would have.
            finish();
            // The code comes from the product found, not from the form: the cashier may have typed
            // none, and the earlier Save made one up.
            addToCart(AddProductRules::info(form, m_target.session, before.found.value(u"barcode").toString()),
                      before.found.value(u"productCatelogId").toString());
            // Shown on the window, since the card itself closes on the next line.
            Comman::showSnackBar(window, QStringLiteral("This product was already added by the earlier Save that got "
                                                        "no answer. It was not sent again; it is in the cart now."));
            close(2);
            co_return;
        }
        // Blanks alone count as no code. The same flag decides further down whether a code is made
        // up.
        const bool typed = !form.barcode.trimmed().isEmpty();
        if (typed) {
            auto check = AddProductRules::codeHolder(this, form.barcode, form.name);
            const std::optional<BillingPage::Products> holder = co_await std::move(check);
            // Every way through this block ends the save, so the steps after it run only with a
            // code that the lookup found with no holder, or with none typed.
            if (holder) {
                // The code of a product taken off sale is that product: it may be sold again,
                // never given to another.
                finish();
                if (!self)
                    co_return;
                // The dialog stays open on the message, so the cashier can correct the code and
                // save again.
                if (!CatalogueData::isInactive(*holder)) {
                    Comman::showSnackBar(this, AddProductRules::barcodeExistsMessage(form.barcode, *holder));
                    co_return;
                }
                auto offering = InactiveProduct::offerToMakeActive(
                    this, *holder, sameMakeActive, QStringLiteral("put it into the cart at its own prices"));
                const std::optional<BillingPage::Products> active = co_await std::move(offering);
                // Without a product back nothing goes into the cart, and the entries stay on the
                // card.
                if (self && active) {
                    putInCart(*active);
                    close(2);
                }
                co_return;
            }
        }
        // A name the shop sells is most often that product, whatever road made it, whoever
        // made it and however its name was typed: it is offered before another is made beside it.
        auto finding = AddProductRules::sameProduct(this, form);
        const std::optional<BillingPage::Products> same = co_await std::move(finding);
        // finish is not needed here: no progress dialog is open yet, and the pass goes with the
        // coroutine's locals.
        if (!self)
            co_return;
        if (same) {
            auto asking = askAboutSame(*same, AddProductRules::samePrices(*same, form), form.barcode.trimmed());
            const SameChoice choice = co_await std::move(asking);
            if (!self)
                co_return;
            // Only addAnother goes on to create a product. With none the card stays open as it
            // was; with putInCart an inactive product is made active first, and an active one is
            // taken as found.
            if (choice != SameChoice::addAnother) {
                finish();
                std::optional<BillingPage::Products> sold = same;
                if (choice == SameChoice::putInCart && CatalogueData::isInactive(*same)) {
                    auto activating = InactiveProduct::makeActive(this, *same, m_target.session.shopId);
                    sold = co_await std::move(activating);
                    if (!self)
                        co_return;
                }
                // sold starts out as the product found, also when the answer was none, so the
                // choice must be tested again. It is empty when making the product active gave
                // nothing back, and then the card stays open.
                if (choice == SameChoice::putInCart && sold) {
                    putInCart(*sold);
                    close(2);
                }
                co_return;
            }
        }
        QString barcode = form.barcode;
        if (!typed) {
            // A session without a staff id counts as staff "1" in the made-up code.
            const QString staff = m_target.session.staffId.value_or(QStringLiteral("1"));
            QString base = AddProductRules::madeUpBarcode(form.name, m_target.session.shopId, staff,
                                                          random, m_target.timeDigits());
            // Takes the two generators besides the first proposal. The wait happens only when no
            // code was typed, yet the test of self after it serves both ways.
            auto pick = AddProductRules::freeBarcode(this, std::move(base), m_target.random,
                                                     m_target.timeDigits);
            barcode = co_await std::move(pick);
        }
        if (!self)
            co_return;
        const AddProductWhileBillingPkg::Info info = AddProductRules::info(form, m_target.session, barcode);
        // Opened only now, with the questions answered, so it does not stand in front of them. It
        // belongs to the window, not to the card.
        progress = MyProgressDialog::open(window, QStringLiteral("Processing you request"), false);
        // Kept before it goes out: a kill or a lost answer leaves the note, and the same entries
        // saved again look the product up instead of creating it a second time.
        ProductNotes::keep(key, *info.barcode, *info.productName);
        InsertAddedProductResponse reply;
        // The inner try lets the note learn how the sending ended before the failure goes on to
        // the outer handlers, which choose the words for the cashier.
        try {
            auto create = AddProductRules::create(this, info);
            reply = co_await std::move(create);
        } catch (...) {
            ProductNotes::sent(key, std::current_exception());
            throw;
        }
        // A reply came, so the note is told without an exception.
        ProductNotes::sent(key);
        finish();
        if (!reply.catelogId)
            Comman::showSnackBar(window, QStringLiteral("Error while adding product"));
        else
            addToCart(info, *reply.catelogId);
        if (self)
            close(2);
    } catch (const BackendRefusal &refused) {
        // Nothing was created: the dialog keeps what was typed and says why.
        finish();
        // finish has run whether or not the card is still there, because the progress dialog hangs
        // on the window; only the message needs the card.
        if (self)
            Comman::showSnackBar(this, QStringLiteral("Error while adding product: ") + refused.words());
    } catch (const std::exception &e) {
        // Without a reply in time the product may have been added: Save stays off.
        if (WriteOutcome::tellIfUnknown(std::current_exception(), self, &*pass,
                                        QStringLiteral("the product was added"),
                                        QStringLiteral("Close this dialog. The same entries saved again are looked "
                                                       "up first, and a product found is put into the cart without "
                                                       "being added twice."),
                                        QStringLiteral("Product added at the counter: "))) {
            // The cashier has been told already. The general message below must not follow, as it
            // would read like a plain failure that can simply be tried again.
            finish();
            co_return;
        }
        // The dialog stays open with what was typed, so the cashier can try again.
        finish();
        if (self)
            Comman::showSnackBar(this, QStringLiteral("Error while adding product: ") + exceptionText(e));
    }
}
