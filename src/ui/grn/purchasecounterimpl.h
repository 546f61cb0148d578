/*
 * Drives a purchase counter, where goods are entered line by line against a chosen distributor.
 * Typed text goes to the supplier or product search and a scanned code to scanProduct; a chosen
 * product, a scanned code or a line's "Edit" ends in openLine, which opens the line dialog. The
 * cart lives in the database, and a subscription hands its lines back to showLines, which redraws
 * the table and keeps the total that next() reads. Steps that change the cart or its distributor
 * first await mayChange and then check that the widget still exists. Each search has a number that
 * rises with every new or dropped search, so late answers are recognised.
 */
#pragma once

// The member definitions of PurchaseCounter; included only by the .cpp file of each kind, which
// instantiates it once.

#include "grn/purchasecounter.h"

#include "cartstore/database.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/inactiveproduct.h"
#include "common/async.h"
#include "common/comman.h"
#include "counter/scankeyfilter.h"
#include "grn/addsupplierdialog.h"
#include "grn/grndata.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/purchaseoffers.h"
#include "scanning/pacedsearch.h"
#include "shell/commandialogs.h"
#include "shell/stateholder.h"
#include "shell/edittextwithvalue.h"
#include "shell/myprogressdialog.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

template<typename Kind>
std::vector<ShopCategory::Records> &PurchaseCounter<Kind>::globalCategoryList()
{
    // Being static inside a member of a template, this list exists once for each Kind, is built on
    // first use and is shared by all counters of that kind. The constructor hands it to
    // restoreDistributor by reference.
    static std::vector<ShopCategory::Records> categories;
    return categories;
}

// The order of the body matters: m_ui must be built before anything that can call refresh() or
// showLines(), as both write into its widgets. The connection to the provider and the cart
// subscription therefore come after buildCounter.
template<typename Kind>
PurchaseCounter<Kind>::PurchaseCounter(Provider &provider, Database &carts, QWidget *parent,
                                       ScanKeyBuffer::Clock scanClock)
    : QWidget(parent),
      m_provider(provider),
      m_carts(carts),
      m_buffer(new ScanKeyBuffer(std::move(scanClock), this)),
      m_productPace(new PacedSearch(m_buffer, [this](const QString &text) { searchProductText(text); }, this)),
      m_supplierText(new TextController(this)),
      m_productText(new TextController(this))
{
    setFocusPolicy(Qt::StrongFocus);
    new ScanKeyFilter(this, m_buffer);
    connect(m_buffer, &ScanKeyBuffer::codeScanned, this,
            [this](const QString &code) { Async::startGuarded(scanProduct(code)); });

    PurchaseWidgets::CounterActions actions;
    // The search waits while the field's keys come at a scanner's pace: a code scanned into
    // the field must not search for its first digits on the way.
    actions.searchProduct = [this](const QString &text) { m_productPace->textChanged(text); };
    actions.searchSupplier = [this](const QString &text) { searchSupplier(text); };
    actions.addSupplier = [this] { Async::startGuarded(addSupplier()); };
    // The row is tested for being negative before the cast, since -1 as size_t would be a huge
    // index. The upper bound guards against a row that the current m_suppliers no longer has.
    actions.supplierClicked = [this](int row) {
        if (row >= 0 && size_t(row) < m_suppliers.size())
            onSupplierItemClick(m_suppliers[size_t(row)]);
    };
    actions.productClicked = [this](int row) {
        if (row >= 0 && size_t(row) < m_products.size())
            onProductItemClick(m_products[size_t(row)]);
    };
    m_ui = PurchaseWidgets::buildCounter(this, Kind::title, m_productText, m_supplierText, std::move(actions));
    m_ui.footer->addWidget(GrnWidgets::button(QStringLiteral("Reset Supplier"), this, [this] { resetSupplier(); }));
    m_ui.footer->addWidget(GrnWidgets::button(QStringLiteral("Next ->"), this, [this] { next(); }));

    connect(&m_provider, &StateHolder::changed, this, [this] { refresh(); });
    PurchaseWidgets::restoreDistributor(m_provider, globalCategoryList(), Kind::keys());
    // Kind names the cart through pointers to members of Database, so the same code serves each
    // kind. The watch is kept in m_lines because deleteLine later reads its current result as
    // well.
    m_lines = (m_carts.*Kind::watchLines)();
    m_lines->subscribe(this, [this](const std::vector<Line> &lines) { showLines(lines); });
    refresh();
    setFocus();
}

template<typename Kind>
PurchaseCounter<Kind>::~PurchaseCounter() = default;

// The two common buttons were added last by the constructor, so count - 2 is the place of "Reset
// Supplier". In a footer of three items a new button goes in at index 1, and buttons added one
// after another keep their order.
template<typename Kind>
void PurchaseCounter<Kind>::addFooterButton(QPushButton *button)
{
    // Before the two buttons every counter has.
    m_ui.footer->insertWidget(m_ui.footer->count() - 2, button);
}

// This resets the flags only: the text, m_suppliers and the search number stay, and nothing is
// redrawn. A caller that also wants to drop an answer still under way has to raise
// m_supplierSearches itself.
template<typename Kind>
void PurchaseCounter<Kind>::clearSupplierSearch()
{
    m_supplierSearchActive = m_supplierResultsPresent = m_supplierSearchRunning = m_supplierNothingFound = false;
}

template<typename Kind>
void PurchaseCounter<Kind>::clearProductSearch()
{
    m_productSearchActive = m_productResultsPresent = m_productSearchRunning = m_productNothingFound = false;
}

// Both searches share this wrapper and pass their own counter and clear method as pointers to
// members. The caller must have raised its counter before the call, because the number read here
// stands for the search being awaited.
template<typename Kind>
template<typename Reply>
QCoro::Task<Reply> PurchaseCounter<Kind>::awaitSearch(QCoro::Task<Reply> search, quint64 PurchaseCounter::*searches,
                                                      void (PurchaseCounter::*clear)())
{
    QPointer<QWidget> self(this);
    const quint64 number = this->*searches;
    try {
        co_return co_await std::move(search);
    } catch (...) {
        // A failed search takes its busy indicator down, unless a newer one runs.
        if (self && number == this->*searches) {
            (this->*clear)();
            refresh();
        }
        // The error goes on to the caller after the flags are down: runProductSearch picks
        // CatalogueUnread out of it to show its text.
        throw;
    }
}

// Turns the flags of each search into one display state. The order of the tests decides: running
// wins over nothing found, so a repeated search after an empty answer shows the busy state and not
// the old outcome.
template<typename Kind>
void PurchaseCounter<Kind>::refresh()
{
    using PurchaseWidgets::Results;
    // A search under way shows its busy indicator until the answer, never an empty list.
    const auto results = [](bool wanted, bool running, bool nothing) {
        if (!wanted)
            return Results::hidden;
        if (running)
            return Results::searching;
        return nothing ? Results::nothingFound : Results::list;
    };
    PurchaseWidgets::showState(
        m_ui, m_provider,
        results(m_supplierSearchActive || m_supplierResultsPresent, m_supplierSearchRunning, m_supplierNothingFound),
        results(m_productSearchActive || m_productResultsPresent, m_productSearchRunning, m_productNothingFound));
}

// Runs for each new state of the cart and rebuilds the buttons of every row. The copy in
// m_shownLines is what "Edit" and showTotal work from afterwards, as the reference is only good
// during the call.
template<typename Kind>
void PurchaseCounter<Kind>::showLines(const std::vector<Line> &lines)
{
    m_shownLines = lines;
    m_ui.table->setRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const int r = int(i);
        PurchaseWidgets::fillCartRow(m_ui.table, r, line, Kind::nameTips);
        // The buttons capture the id and not the row or the line: rows shift when a line is
        // deleted, and the reference to the line ends with this call. "Edit" looks the id up at
        // the click and so opens the line as last shown; an id no longer there does nothing.
        const qint64 id = line.id;
        auto *edit = new QPushButton(QStringLiteral("Edit"), m_ui.table);
        connect(edit, &QPushButton::clicked, this, [this, id] {
            for (const auto &l : m_shownLines) {
                if (l.id == id) {
                    Async::startGuarded(openLine(GrnRules::recordOfLine(l, m_provider.selectedSupplierId()), id));
                    return;
                }
            }
        });
        m_ui.table->setCellWidget(r, 9, edit);
        auto *remove = new QPushButton(QStringLiteral("Delete"), m_ui.table);
        remove->setStyleSheet(QStringLiteral("color: #c62828;"));
        connect(remove, &QPushButton::clicked, this, [this, id] { Async::startGuarded(deleteLine(id)); });
        m_ui.table->setCellWidget(r, 10, remove);
    }
    showTotal();
}

// An empty cart and a sum that could not be read both leave `sum` without a value and end in a
// kept total of 0, on which next() refuses to go on.
template<typename Kind>
void PurchaseCounter<Kind>::showTotal()
{
    std::optional<double> sum;
    if (!m_shownLines.empty()) {
        try {
            sum = (m_carts.*Kind::cartSum)();
        } catch (const std::exception &) {
        }
    }
    if (!sum) {
        // "Next ->" must not carry an old total on.
        m_provider.setGrnTotal(0);
        m_ui.total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    // The provider gets the total as Kind::keptTotal makes it, while the label shows the sum as
    // read, so the two need not be the same figure.
    m_provider.setGrnTotal(Kind::keptTotal(*sum));
    m_ui.total->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(*sum));
}

// Starts a search from three characters on: "ab" clears the results, "abc" searches. Text equal to
// the last one handled is ignored, so a repeated notice of the same text starts no second request.
template<typename Kind>
void PurchaseCounter<Kind>::searchSupplier(const QString &text)
{
    if (text == m_lastSupplierText)
        return;
    m_lastSupplierText = text;
    if (text.size() < 3) {
        ++m_supplierSearches; // an answer still under way is no longer wanted
        clearSupplierSearch();
        refresh();
        return;
    }
    // The flags are set and drawn before the request starts, so the busy state is on screen while
    // the answer is awaited.
    m_supplierSearchActive = m_supplierSearchRunning = true;
    m_supplierNothingFound = false;
    refresh();
    Async::startGuarded(runSupplierSearch(text));
}

// Takes the next number and drops its answer if the number has moved on meanwhile. Typing "abc"
// and then "abcd" starts searches 1 and 2; when the answer to 1 arrives the counter stands at 2,
// so it is ignored whichever comes first.
template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::runSupplierSearch(QString text)
{
    QPointer<QWidget> self(this);
    const quint64 number = ++m_supplierSearches;
    // The callback is handed out and may be called after the counter is gone, so it tests the
    // guarded pointer before it touches a member.
    std::function<void()> onOk = [self, this] {
        if (self) {
            m_supplierText->clear();
            clearSupplierSearch();
            refresh();
        }
    };
    auto search = GrnData::searchSuppliers(this, std::move(text), std::move(onOk));
    auto waited = awaitSearch(std::move(search), &PurchaseCounter::m_supplierSearches,
                              &PurchaseCounter::clearSupplierSearch);
    const SupplierDetailResponse reply = co_await std::move(waited);
    if (!self || number != m_supplierSearches)
        co_return;
    m_supplierSearchRunning = false;
    showSupplierResults(reply.records.value_or(std::vector<SupplierDetail::Records>{}));
}

// m_suppliers and the list widget must be filled together and in the same order, because a click
// brings back only a row number, which is used as the index into m_suppliers.
template<typename Kind>
void PurchaseCounter<Kind>::showSupplierResults(const std::vector<SupplierDetail::Records> &list)
{
    m_suppliers = list;
    m_ui.supplierList->clear();
    for (const auto &s : list)
        m_ui.supplierList->addItem(PurchaseWidgets::supplierRow(s));
    if (!list.empty())
        m_supplierResultsPresent = true;
    m_supplierNothingFound = list.empty();
    refresh();
}

// Asks Kind whether the cart may change now. On false the caller must leave everything as it is;
// on true it must still check its own QPointer, since the counter can be destroyed while the
// question is open.
template<typename Kind>
QCoro::Task<bool> PurchaseCounter<Kind>::mayChange(KeptWrite::Event event)
{
    // The cart is held as a note whose outcome is unknown sent it, until that is known.
    auto asking = Kind::beforeChange(this, m_provider, m_carts, event);
    co_return co_await std::move(asking);
}

template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::deleteLine(qint64 id)
{
    // The line to delete is still counted here, so a size of 1 means the cart will be empty
    // afterwards and 2 means an ordinary change. Without a result from the watch it counts as an
    // ordinary change.
    QPointer<QWidget> self(this);
    // The delete of the last line empties the cart.
    const bool last = m_lines && m_lines->result() && m_lines->result()->size() <= 1;
    auto asking = mayChange(last ? KeptWrite::Event::emptying : KeptWrite::Event::change);
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self)
        co_return;
    (m_carts.*Kind::deleteLine)(id);
}

template<typename Kind>
void PurchaseCounter<Kind>::onSupplierItemClick(const SupplierDetail::Records &supplier)
{
    Async::startGuarded(chooseSupplier(supplier));
}

// The supplier is taken by value: it comes from an element of m_suppliers, which a new answer may
// replace while the question is awaited. Choosing the distributor already selected asks nothing.
template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::chooseSupplier(SupplierDetail::Records supplier)
{
    if (supplier.supplierId.value_or(QString()) != m_provider.selectedSupplierId()) {
        // Another distributor is another note.
        QPointer<QWidget> self(this);
        auto asking = mayChange();
        const bool mayGoOn = co_await std::move(asking);
        if (!mayGoOn || !self)
            co_return;
    }
    m_supplierText->clear();
    // Forgetting the last text lets the same words be searched again later, and raising the number
    // keeps an answer still under way from bringing the list back after the choice.
    m_lastSupplierText.clear();
    ++m_supplierSearches;
    const QString id = supplier.supplierId.value_or(QString());
    PurchaseWidgets::rememberDistributor(supplier, Kind::keys());
    clearSupplierSearch();
    m_provider.setSelectedSupplier(supplier);
    m_provider.setSelectedSupplierId(id);
}

// Chooses the kind of search from the text. "12345", a number of exactly five characters, is
// searched as a tail; "tea" is searched as a name; "1234", "123456" and "te" search nothing, clear
// the results and make a running answer unwanted.
template<typename Kind>
void PurchaseCounter<Kind>::searchProductText(const QString &text)
{
    if (text == m_lastProductText)
        return;
    m_lastProductText = text;
    const bool number = Comman::tryParseDouble(text).has_value() && !text.trimmed().isEmpty();
    const bool byTail = number && text.size() == 5;
    const bool byName = !number && text.size() >= 3;
    if (byTail || byName) {
        m_productSearchActive = m_productSearchRunning = true;
        m_productNothingFound = false;
        Async::startGuarded(runProductSearch(byTail ? text : QString(), byTail ? QString() : text));
    } else {
        ++m_productSearches;
        clearProductSearch();
    }
    refresh();
}

template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::runProductSearch(QString tail, QString name)
{
    QPointer<QWidget> self(this);
    const quint64 number = ++m_productSearches;
    // Tail and name are both moved into the search below, so the text asked for is copied first.
    // One of them is empty, depending on how searchProductText classed the text.
    const QString asked = name.isEmpty() ? tail : name;
    std::function<void()> onOk = [self, this] {
        if (self)
            m_productText->clear();
    };
    auto search = Kind::searchProducts(this, std::move(tail), std::move(name), m_provider.selectedSupplierId(),
                                       std::move(onOk));
    auto waited = awaitSearch(std::move(search), &PurchaseCounter::m_productSearches,
                              &PurchaseCounter::clearProductSearch);
    typename Kind::Response reply;
    // By the time the exception arrives here awaitSearch has already taken the busy state down, so
    // only the message is left to show. Other exceptions pass through.
    try {
        reply = co_await std::move(waited);
    } catch (const PurchaseOffers::CatalogueUnread &e) {
        // Told, not "No Product Found.": the lines found are not offered as they came.
        if (self && number == m_productSearches)
            Comman::showSnackBar(this, e.text());
        co_return;
    }
    // Not for a text no longer asked for either (a scan typed on and put the field back). The
    // field's controller may not hold the typed text yet when the search starts, so the text
    // last handed to the search is what counts.
    if (!self || number != m_productSearches || m_lastProductText != asked)
        co_return;
    m_productSearchRunning = false;
    if (!reply.records || reply.records->empty())
        Comman::showSnackBar(this, QStringLiteral("No Product Found."));
    showProductResults(reply.records.value_or(std::vector<Record>{}));
}

// Used for typed searches and for scans with several matches. As with suppliers, m_products must
// match the rows one to one for productClicked to find the right record.
template<typename Kind>
void PurchaseCounter<Kind>::showProductResults(const std::vector<Record> &list)
{
    m_products = list;
    m_ui.productList->clear();
    // In one insert: a long reply is listed in time that grows with its length.
    QStringList rows;
    rows.reserve(qsizetype(list.size()));
    for (const auto &p : list)
        rows << PurchaseWidgets::productRow(p);
    m_ui.productList->addItems(rows);
    if (!list.empty())
        m_productResultsPresent = true;
    m_productNothingFound = list.empty();
    refresh();
}

// Also called by scanProduct for a single match. `record` may be an element of m_products, so that
// list must not be changed here before openLine has taken its copy.
template<typename Kind>
void PurchaseCounter<Kind>::onProductItemClick(const Record &record)
{
    m_productText->clear();
    m_lastProductText.clear();
    ++m_productSearches;
    clearProductSearch();
    refresh();
    Async::startGuarded(openLine(record, -1));
}

// Opens the line dialog for a new line when localId is -1, or for the cart line with that id. Each
// wait on the way can end with the counter gone, hence the repeated checks of `self`.
template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::openLine(std::optional<Record> record, qint64 localId)
{
    QPointer<QWidget> self(this);
    // Remembered before the question, so that only a distributor lost during it stops the line. A
    // counter that had none to begin with is not stopped here.
    const bool hadDistributor = !m_provider.selectedSupplierId().isEmpty();
    auto asking = mayChange();
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self)
        co_return;
    if (hadDistributor && m_provider.selectedSupplierId().isEmpty()) {
        // The held note was found saved: its cart and distributor ended with it, the line it
        // was to open included.
        Comman::showSnackBar(this, QStringLiteral("First add distributor"));
        co_return;
    }
    // A new line of a code that a product taken off sale holds, found or scanned, would book
    // goods onto a product the counter does not sell (or, as a new product, stand beside it):
    // the product is made active first, or no line opens.
    if (record && localId < 0 && !record->barcode.value_or(QString()).isEmpty()) {
        // Cart lines being edited and records without a code skip this check; the first are known
        // by their id of 0 or more.
        auto offSale = CatalogueData::inactiveProductOfCode(this, *record->barcode);
        const std::optional<BillingPage::Products> inactive = co_await std::move(offSale);
        if (!self)
            co_return;
        if (inactive) {
            auto offering = InactiveProduct::offerToMakeActive(this, *inactive, Kind::makeActiveLabel,
                                                               Kind::makeActivePurpose);
            const std::optional<BillingPage::Products> active = co_await std::move(offering);
            if (!self || !active)
                co_return;
            // A scanned code that nothing offered opens as the product, as a found one does.
            if (record->productName.value_or(QString()).isEmpty())
                record = PurchaseOffers::offerOf<Record>(*active);
        }
    }
    auto dialog = Kind::openLine(this, m_provider, m_carts, std::move(record), localId);
    co_await std::move(dialog);
}

// Takes a scan through the distributor check, the duplicate check and the search. It ends with a
// line dialog, a list to choose from, or a message.
template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::scanProduct(QString code)
{
    if (m_provider.selectedSupplierId().isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("First add distributor"));
        co_return;
    }
    QPointer<QWidget> self(this);
    auto asking = mayChange();
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self)
        co_return;
    // The distributor is checked a second time because it can be gone after the wait in mayChange,
    // just as in openLine.
    if (m_provider.selectedSupplierId().isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("First add distributor"));
        co_return;
    }
    // The cart holds cleaned codes, so the duplicate check uses the cleaned one too, its
    // letters in any case as the search takes them.
    const QString cleaned = ScanKeyBuffer::cleanCode(code);
    // A code already in the cart never reaches the search: the first line holding it is offered
    // for editing, and a refusal simply ends the scan without adding anything.
    const std::vector<Line> inCart = (m_carts.*Kind::linesWithBarcode)(cleaned);
    if (!inCart.empty()) {
        const Line first = inCart.front();
        auto ask = PurchaseWidgets::askEditScannedDuplicate(this);
        const bool edit = co_await std::move(ask);
        if (self && edit) {
            auto open = openLine(GrnRules::recordOfLine(first, m_provider.selectedSupplierId()), first.id);
            co_await std::move(open);
        }
        co_return;
    }
    // The progress dialog has to be closed on each way out of the search: after the answer, on
    // CatalogueUnread and on any other exception, which is then passed on.
    OverlayDialog *wait = MyProgressDialog::open(this, QStringLiteral("Processing you request"), false);
    typename Kind::Response reply;
    try {
        std::function<void()> onOk = [self, this] {
            if (self)
                m_productText->clear();
        };
        auto search = Kind::scanProduct(this, cleaned, m_provider.selectedSupplierId(), std::move(onOk));
        reply = co_await std::move(search);
    } catch (const PurchaseOffers::CatalogueUnread &e) {
        // Nothing is opened in the place of the product as stored now.
        if (wait)
            wait->close(0);
        if (self)
            Comman::showSnackBar(this, e.text());
        co_return;
    } catch (...) {
        if (wait)
            wait->close(0);
        throw;
    }
    if (wait)
        wait->close(0);
    if (!self)
        co_return;
    if (Kind::nothingFound(reply)) {
        m_productText->clear();
        // The record carries the code and no name. openLine relies on that empty name to tell an
        // unmatched scan from a found product when an inactive product is made active.
        Record only;
        only.barcode = cleaned;
        auto open = openLine(std::move(only), -1);
        co_await std::move(open);
        co_return;
    }
    const auto records = reply.records.value_or(std::vector<Record>{});
    // One match opens at once as if it had been clicked. With several, the active flag is set by
    // hand, as no typed search did so, and the list is shown.
    if (records.size() == 1) {
        onProductItemClick(records.front());
    } else if (records.size() > 1) {
        m_productSearchActive = true;
        showProductResults(records);
    }
}

template<typename Kind>
void PurchaseCounter<Kind>::resetSupplier()
{
    PurchaseWidgets::confirmResetSupplier(this, [this] { Async::startGuarded(resetAfterSettling()); });
}

template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::resetAfterSettling()
{
    // Emptying the cart tells nothing of a note sent from it whose answer was lost.
    QPointer<QWidget> self(this);
    // The reset is announced as emptying, like the delete of a last line, because the cart is
    // given to resetSuppliers and not merely altered.
    auto asking = mayChange(KeptWrite::Event::emptying);
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self)
        co_return;
    m_provider.resetSuppliers(m_carts);
}

// Relies on showTotal having kept the provider's total up to date. A total of 0, from an empty
// cart or an unread sum, gives the message and opens nothing.
template<typename Kind>
void PurchaseCounter<Kind>::next()
{
    if (m_provider.grnTotal() > 0)
        Kind::openSave(this, m_provider.grnTotal());
    else
        Comman::showSnackBar(this, Kind::emptyCartText);
}

template<typename Kind>
QCoro::Task<> PurchaseCounter<Kind>::addSupplier()
{
    QPointer<QWidget> self(this);
    // The distributor added becomes the cart's.
    auto asking = mayChange();
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self)
        co_return;
    auto dialog = AddSupplierDialog::open(this, m_provider, Kind::keys());
    const int result = co_await std::move(dialog);
    // Result 2 alone clears the supplier search; after any other result the typed text's results
    // stay as they were.
    if (self && result == 2) {
        clearSupplierSearch();
        refresh();
    }
}
