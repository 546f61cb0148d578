/*
 * Lets the user gather products, give each a damaged quantity and book them in one turn. Scans and
 * taps both end in choose, which appends to the static list, mirrors the product into the scratch
 * cart and rebuilds the rows. Typed quantities live in a map by product id, apart from the row
 * widgets, so they outlast a rebuild. save checks the quantities, asks about products with an
 * unanswered earlier booking, then sends, writing a note per entry beforehand and dropping it once
 * the outcome is known. Coroutines that use the screen after a wait first check that it still
 * exists.
 */
#include "damageproductscreen.h"

#include "damagepageprovider.h"

#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/pendingwrite.h"
#include "grn/purchasenotes.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/cartcells.h"
#include "counter/countercontrols.h"
#include "counter/productsearchlist.h"
#include "scanning/pacedsearch.h"
#include "counter/scankeyfilter.h"
#include "counter/scratchlistframe.h"
#include "damage/damagedata.h"
#include "scanning/countercart.h"
#include "scanning/counterlookup.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/elidedlabel.h"
#include "shell/icons.h"
#include "shell/myprogressdialog.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
// Damage entries whose booking got no answer, by product (PendingWrite).
const QString &pendingDamage = PurchaseNotes::pendingDamage;
// The field of a note that holds the product id. Finding, adding and dropping notes must all use
// the same one, or a note would never be matched to its product.
const QString &sentProduct = PurchaseNotes::damageProduct;

// The fallback serves both a missing text and one that does not parse as a number.
double numberOr(const std::optional<QString> &text, double fallback)
{
    return text ? Comman::tryParseDouble(*text).value_or(fallback) : fallback;
}

}

DamageProductScreen::DamageProductScreen(BillingPageProvider &provider, DamagePageProvider &page,
                                         QWidget *parent, ScanKeyBuffer::Clock scanClock)
    : QWidget(parent),
      m_provider(provider),
      m_page(page),
      m_buffer(new ScanKeyBuffer(std::move(scanClock), this))
{
    // Rows left in the scratch cart by an earlier visit are not part of this list.
    damageProductList.clear();
    clearScratchCart();

    // The frame calls back for a scanned code, a tapped card and SAVE. The callbacks cannot wait
    // for a coroutine, so scanProduct and save are started through startGuarded.
    m_frame = ScratchList::build(
        this, QStringLiteral("Damage Products"), m_buffer,
        [this](const QString &code) { Async::startGuarded(scanProduct(code)); },
        [this](const BillingPage::Products &p) { pickProduct(p); }, [this] { Async::startGuarded(save()); });
    m_guard.addButton(m_frame.save);
    QVBoxLayout *listColumn = m_frame.listColumn;
    auto *scroll = new QScrollArea(m_frame.listPage);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setSpacing(4);
    // This stretch stays the last item: rows are inserted before it, and rebuildChosenList stops
    // removing when it alone is left.
    m_rows->addStretch();
    scroll->setWidget(rows);
    listColumn->addWidget(scroll, 1);

    // The search waits while the field's keys come at a scanner's pace: a code scanned into
    // the field must not search for its first digits on the way.
    auto *pace = new PacedSearch(m_buffer, [this](const QString &text) { textChangeProductSearchListener(text); }, this);
    connect(m_frame.search, &QLineEdit::textChanged, pace, &PacedSearch::textChanged);
    // Setting the pick list's visibility sends no notice, so the methods that change it also call
    // refresh themselves.
    connect(&m_page, &StateHolder::changed, this, &DamageProductScreen::refresh);
    rebuildChosenList();
    refresh();
    m_frame.wedge->setFocus();
}

DamageProductScreen::~DamageProductScreen()
{
    // The list is static and would outlive the screen. A save still waiting for its answer must
    // therefore work from its own copies of the ids, not from this list.
    damageProductList.clear();
}

void DamageProductScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Scanner input goes to the keystroke buffer, not into the search field, from the start.
    m_frame.wedge->setFocus();
}

bool DamageProductScreen::showsPickList() const
{
    return m_frame.body->currentWidget() == m_frame.pickList;
}

QLineEdit *DamageProductScreen::quantityField(const QString &productCatelogId) const
{
    // Gives nullptr for a product without a row. The pointer holds only until the next rebuild,
    // which empties the map and discards the old rows.
    return m_quantityFields.value(productCatelogId);
}

QString DamageProductScreen::quantityHint(const BillingPage::Products &product)
{
    // A product with isMeasurable "Y" and weight "0.5" gives 0.5; one with no readable weight, or
    // not sold by measure, gives 1.
    const double unit = product.isMeasurable == u"Y" ? numberOr(product.weight, 1) : 1;
    QString hint = Comman::numberText(unit);
    if (product.openStock != u"N")
        hint += u' ' + Comman::getMeasuringUnit(product.MeasureUnit);
    return hint;
}

void DamageProductScreen::refresh()
{
    m_frame.pickList->setProducts(m_page.productSearchList());
    m_frame.body->setCurrentWidget(m_page.isResultVisible() ? static_cast<QWidget *>(m_frame.pickList) : m_frame.listPage);
}

void DamageProductScreen::rebuildChosenList()
{
    // The map points at fields inside the rows about to go, so it is emptied first; chosenRow
    // fills it again.
    m_quantityFields.clear();
    // Stops at one item, the stretch that keeps the rows at the top.
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        // A rebuild can be started by the Delete button of one of these rows. deleteLater keeps
        // that button, and the id its handler captured, alive until the click has been dealt with.
        if (QWidget *w = item->widget())
            w->deleteLater();
        // takeAt hands over the layout item, which is separate from the widget it held.
        delete item;
    }
    for (const BillingPage::Products &product : damageProductList)
        m_rows->insertWidget(m_rows->count() - 1, chosenRow(product));
}

QWidget *DamageProductScreen::chosenRow(const BillingPage::Products &product)
{
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("damageRow"));
    row->setStyleSheet(QStringLiteral("#damageRow { background: white; border: 1px solid #DDDDDD; }"));
    auto *column = new QVBoxLayout(row);
    auto *head = new QHBoxLayout;
    auto *name = new ElidedLabel(product.productName, row);
    // Ignoring the name's own width lets a long name be cut short instead of widening the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(name, 1);
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("delete"));
    remove->setIcon(Icons::close());
    remove->setToolTip(QStringLiteral("Delete"));
    head->addWidget(remove);
    // This is the quantity in the product record, not the damaged quantity typed below it.
    head->addWidget(new QLabel(product.quantity.value_or(QStringLiteral("null")) + u' ', row));
    column->addLayout(head);

    auto *values = new QHBoxLayout;
    // The handlers below take a copy of the id, because the product itself is an element of a list
    // that can grow, shrink or be emptied while the row exists.
    const QString id = product.productCatelogId;
    // Starts from the text kept for this product, so adding or deleting another product does not
    // lose what was typed here.
    auto *qty = new QLineEdit(m_quantities.value(id), row);
    qty->setObjectName(QStringLiteral("qty"));
    qty->setPlaceholderText(quantityHint(product));
    qty->setAlignment(Qt::AlignCenter);
    qty->setMinimumWidth(60);
    qty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Each edit is kept at once, an emptied cell too; save reads this map, not the fields.
    connect(qty, &QLineEdit::textChanged, this, [this, id](const QString &text) { m_quantities[id] = text; });
    m_quantityFields.insert(id, qty);
    const double weight = numberOr(product.weight, 1);
    auto *mrp = new ProductMrpView(product.openStock, weight, numberOr(product.price, 0), product.MeasureUnit, row);
    auto *sp = new ProductMrpView(product.openStock, weight, numberOr(product.sellingPrice, 0), product.MeasureUnit, row);
    values->addWidget(qty, 1);
    values->addWidget(mrp, 1, Qt::AlignCenter);
    values->addWidget(sp, 1, Qt::AlignCenter);
    values->addWidget(ScratchList::valueLabel(product.purchaseprice.value_or(QStringLiteral("null")), row), 1);
    values->addWidget(ScratchList::valueLabel(product.gstPercent.value_or(QStringLiteral("null")), row), 1);
    values->addWidget(ScratchList::valueLabel(product.sellingPrice, row), 1);
    column->addLayout(values);
    connect(remove, &QToolButton::clicked, this, [this, id] { deleteProduct(id); });
    return row;
}

void DamageProductScreen::textChangeProductSearchListener(const QString &text)
{
    // Text worth searching goes to the first callback, otherwise the second closes the pick list
    // and empties it.
    ScratchList::onSearchText(
        text, [this](QString tail, QString name) { Async::startGuarded(searchByNameProduct(tail, name)); },
        [this] {
            // An answer still on its way belongs to text that is gone.
            ++m_searchGeneration;
            m_page.setResultVisible(false);
            m_page.setProductSearchList({});
            refresh();
        });
}

QCoro::Task<> DamageProductScreen::searchByNameProduct(QString barcodeTail, QString name)
{
    // The two texts are taken by value, so they stay valid across the wait after the caller's
    // copies are gone.
    QPointer<DamageProductScreen> self(this);
    // Each search takes the next number. If one search takes 1 and a later one 2 before the first
    // answer comes, that answer finds 2 and is dropped, so late results cannot replace newer ones.
    const quint64 generation = ++m_searchGeneration;
    // The pick list opens before the answer is there and until then shows the products it already
    // had.
    m_page.setResultVisible(true);
    refresh();
    auto lookup = CounterLookup::search(this, barcodeTail, name);
    const std::vector<BillingPage::Products> found = co_await std::move(lookup);
    if (!self || generation != m_searchGeneration)
        co_return;
    if (!found.empty())
        m_page.setProductSearchList(found);
    refresh();
}

bool DamageProductScreen::isChosen(const QString &productCatelogId) const
{
    return std::any_of(damageProductList.begin(), damageProductList.end(),
                       [&](const BillingPage::Products &p) { return p.productCatelogId == productCatelogId; });
}

// Does not look for duplicates itself: callers ask isChosen first. One row per product is a rule
// of this screen, since quantities, fields, notes and removals all go by product id.
void DamageProductScreen::choose(const BillingPage::Products &product)
{
    damageProductList.push_back(product);
    try {
        m_provider.cartStore().insertProductEntries(
            CounterCart::lineFromProduct(product, cartNumber, CounterCart::OfferFlag::DefaultNo));
    } catch (...) {
        // The scratch cart only mirrors the list; the booking reads the list itself.
        Async::reportUncaught(std::current_exception());
    }
    rebuildChosenList();
}

QCoro::Task<> DamageProductScreen::productExists()
{
    return ScratchList::showProductExists(this);
}

QCoro::Task<> DamageProductScreen::scanProduct(QString code)
{
    QPointer<DamageProductScreen> self(this);
    const QString cleaned = ScanKeyBuffer::cleanCode(code);
    auto lookup = ScratchList::lookUpScan(this, m_provider, cleaned);
    const std::optional<std::vector<BillingPage::Products>> answer = co_await std::move(lookup);
    // Without an answer, or with the screen gone, nothing is changed here.
    if (!answer || !self)
        co_return;
    const std::vector<BillingPage::Products> &found = *answer;
    if (found.size() == 1) {
        const BillingPage::Products product = found.front();
        if (isChosen(product.productCatelogId)) {
            // The focus goes back before the message is awaited, as this path returns without
            // reaching the lines at the end.
            m_frame.wedge->setFocus();
            co_await productExists();
            co_return;
        }
        choose(product);
    } else if (found.size() > 1) {
        m_page.setResultVisible(true);
        m_page.setProductSearchList(found);
    }
    // A code that matches no product also ends here, with the chosen list and the pick list as
    // they were.
    m_frame.wedge->setFocus();
    refresh();
}

void DamageProductScreen::pickProduct(const BillingPage::Products &product)
{
    // Taken before choose runs: asked afterwards it would be true for the product just added, and
    // the message that it is already there would show for it.
    const bool chosen = isChosen(product.productCatelogId);
    if (!chosen)
        choose(product);
    // Clearing a filled field sends textChanged, and the search listener then closes the pick
    // list. An empty field sends no such signal, so the pick list is closed directly.
    if (!m_frame.search->text().isEmpty()) {
        m_frame.search->clear();
    } else {
        m_page.setResultVisible(false);
        m_page.setProductSearchList({});
    }
    refresh();
    if (chosen)
        Async::startGuarded(productExists());
}

void DamageProductScreen::clearScratchCart(const std::optional<QString> &productCatelogId)
{
    // The scratch cart only mirrors the chosen list: a failure there is reported and the
    // screen goes on with its list.
    try {
        if (productCatelogId)
            m_provider.cartStore().deleteSingleProductInCart(cartNumber, *productCatelogId);
        else
            m_provider.cartStore().deleteProductInCart(cartNumber);
    } catch (...) {
        Async::reportUncaught(std::current_exception());
    }
}

void DamageProductScreen::deleteProduct(const QString &productCatelogId)
{
    clearScratchCart(productCatelogId);
    std::erase_if(damageProductList,
                  [&](const BillingPage::Products &p) { return p.productCatelogId == productCatelogId; });
    // The typed quantity goes as well, or the product would come back with the old number if it
    // were chosen again.
    m_quantities.remove(productCatelogId);
    rebuildChosenList();
    m_page.notifyListeners();
}

QCoro::Task<> DamageProductScreen::save()
{
    // Only an early way out, nothing is held yet. The question further down can wait long, so
    // begin decides again right before sending.
    if (m_guard.blocked())
        co_return;
    QPointer<DamageProductScreen> self(this);
    if (damageProductList.empty()) {
        Comman::showSnackBar(this, QStringLiteral("Favarite products list shod not empty"));
        co_return;
    }
    // One entry per chosen product with its own quantity; a bad one stops everything before
    // anything is sent.
    std::vector<ProductDam> entries;
    // These three lists run parallel to entries: index i means the same product in each. They are
    // needed after entries has been moved away and the chosen list may have changed.
    std::vector<QString> ids;
    std::vector<QString> quantities;
    std::vector<QString> names;
    for (const BillingPage::Products &product : damageProductList) {
        const QString typed = m_quantities.value(product.productCatelogId).trimmed();
        if (!DamageData::quantityOf(typed)) {
            Comman::showSnackBar(this, QStringLiteral("Enter a valid quantity for ") + product.productName);
            if (QLineEdit *field = quantityField(product.productCatelogId))
                field->setFocus();
            co_return;
        }
        // An empty cell is sent as "1"; other text goes out trimmed but otherwise as typed.
        const QString quantity = typed.isEmpty() ? QStringLiteral("1") : typed;
        ProductDam entry;
        entry.productCatalogId = product.productCatelogId;
        entry.quantity = quantity;
        entry.empId = QStringLiteral("1");
        entry.shopId = product.shopId;
        quantities.push_back(quantity);
        entries.push_back(std::move(entry));
        ids.push_back(product.productCatelogId);
        names.push_back(product.productName);
    }

    // A product whose earlier damage entry got no answer may be booked already: the user
    // checks before it is sent again.
    const QString key = PendingWrite::keyInDataMode(pendingDamage);
    QStringList unsure;
    QString sentAt;
    for (const BillingPage::Products &product : damageProductList) {
        // The key is worked out once and used for finding, adding and dropping, so a note is
        // dropped under the same key it was written with.
        const QJsonObject sent = PendingWrite::find(Preferences::instance(), key, sentProduct, product.productCatelogId);
        if (sent.isEmpty())
            continue;
        unsure << product.productName;
        // One question covers all the products found, and it carries a single time: the first one
        // available in list order.
        if (sentAt.isEmpty())
            sentAt = PendingWrite::sentAtOf(sent);
    }
    if (!unsure.isEmpty()) {
        auto ask = PurchaseNotes::maySendAgain(this, KeptWrite::damage(),
                                               QStringLiteral("the damage of ") + unsure.join(QStringLiteral(", ")),
                                               sentAt);
        // A no ends the turn with nothing sent and the list and its quantities unchanged.
        const bool sendAgain = co_await std::move(ask);
        if (!sendAgain || !self)
            co_return;
    }

    std::optional<WriteGuard::Pass> pass = m_guard.begin();
    if (!pass)
        co_return;
    QPointer<OverlayDialog> progress = MyProgressDialog::open(this, QStringLiteral("Processing your request"), false);
    // Each entry is kept as a note before it goes out, so that a kill or a closed window while
    // it waits leaves it for the next booking of the product to ask about.
    auto sent = std::make_shared<size_t>(0);
    // Holds copies and no pointer to the screen, so it can still run after the screen has closed.
    // Called with first 2 and count 3 it notes entries 2, 3 and 4 and raises the shared count to
    // 5, which the cleanup below reads.
    DamageData::Sending sending = [key, ids, quantities, names, sent](size_t first, size_t count) {
        for (size_t i = first; i < first + count && i < ids.size(); ++i)
            PendingWrite::add(Preferences::instance(), key,
                              PendingWrite::stamped(QJsonObject{{sentProduct, ids[i]},
                                                                {QStringLiteral("quantity"), quantities[i]},
                                                                {PurchaseNotes::damageName, names[i]}}),
                              sentProduct);
        *sent = std::max(*sent, first + count);
    };
    DamageData::SaveOutcome outcome;
    try {
        auto booking = DamageData::saveDamage(this, std::move(entries), std::move(sending));
        outcome = co_await std::move(booking);
    } catch (...) {
        // The failure becomes a text instead of leaving the coroutine, so the notes are still
        // settled and the progress dialog still closed.
        outcome.error = exceptionText(std::current_exception());
    }
    if (!outcome.error.isEmpty())
        ErrorLog::logToFile(QStringLiteral("Damaged stock not booked: ") + outcome.error);
    // Done whether or not the screen is still open: an entry sent ends its note once its outcome
    // is known (booked, or refused); the one whose answer was lost keeps it, and the next
    // booking of its product asks first.
    for (size_t i = 0; i < *sent && i < ids.size(); ++i) {
        // With three entries sent, two booked and the third unanswered, booked is 2: the notes at
        // 0 and 1 are dropped and the one at 2 stays. Entries that were never handed over have no
        // new note to drop.
        if (!(outcome.outcomeUnknown && int(i) == outcome.booked))
            PendingWrite::drop(Preferences::instance(), key, sentProduct, ids[i]);
    }
    if (progress)
        progress->close(0);
    // Everything above works on locals and the preferences; everything below needs the screen.
    if (!self)
        co_return;
    // Ends the pass before the closing messages, which wait for the user.
    pass.reset();

    // What is booked leaves the list, so another try cannot book it twice; so does the entry
    // whose call got no reply in time, as it may be booked: the user looks before adding it
    // again, and SAVE books only what was never sent.
    const int gone = outcome.booked + (outcome.outcomeUnknown ? 1 : 0);
    QString unknownName;
    // Entries go in list order, so index booked is the unanswered one: with 2 booked, the third
    // product. The name is read before the removal below shifts the rows.
    if (outcome.outcomeUnknown && outcome.booked < int(damageProductList.size()))
        unknownName = damageProductList[size_t(outcome.booked)].productName;
    // Removes by id rather than by position, because each removal moves the remaining rows up.
    for (int i = 0; i < gone && i < int(ids.size()); ++i) {
        std::erase_if(damageProductList,
                      [&](const BillingPage::Products &p) { return p.productCatelogId == ids[size_t(i)]; });
        m_quantities.remove(ids[size_t(i)]);
        clearScratchCart(ids[size_t(i)]);
    }
    if (gone > 0)
        rebuildChosenList();
    if (outcome.outcomeUnknown) {
        // What is left on the list now is what the turn never sent.
        QStringList notSent;
        for (const BillingPage::Products &product : damageProductList)
            notSent << product.productName;
        WriteOutcome::tell(this, QStringLiteral("the damage of ") + unknownName + QStringLiteral(" was booked"),
                           QStringLiteral("It is off the list: look at its stock and under Damage in Product Info "
                                          "before booking it again; booking it again asks first.")
                               + (notSent.isEmpty()
                                      ? QString()
                                      : u' ' + WriteOutcome::restNotSent(
                                            notSent, QStringLiteral("They stay on the list: SAVE sends them."))));
        co_return;
    }

    // Both must hold: a status of 200 with only some entries booked gets the error message, and
    // the products not booked stay on the list for another SAVE.
    if (outcome.status == 200 && outcome.booked == int(ids.size())) {
        clearScratchCart();
        auto dialog = Comman::showMyDialogOneButton(ScratchList::closeScreen(self), this,
                                                    QStringLiteral("Your update has been saved"),
                                                    QStringLiteral("Damage Product update"));
        co_await std::move(dialog);
    } else {
        // The empty callback leaves the screen open, where the success message gets one that
        // closes it.
        auto dialog = Comman::showMyDialogOneButton(Comman::Callback(), this, QStringLiteral("Try agian!"),
                                                    QStringLiteral("Error"));
        co_await std::move(dialog);
    }
}
