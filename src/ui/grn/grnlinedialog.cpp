#include "grn/grnlinedialog.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/inactiveproduct.h"
#include "catalogue/productclash.h"
#include "catalogue/productname.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "grn/grndata.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/linetouch.h"
#include "grn/namedline.h"
#include "grn/purchaseoffers.h"
#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/loadingoverlay.h"
#include "shell/textcontroller.h"

#include <QCheckBox>
#include <QDate>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;

QString discountOf(const GrnProduct::Records &r)
{
    const QString text = r.discount.value_or(QString());
    return text == u"0.0" ? QString() : text;
}

// The record's expiry ("yyyy-MM-dd"), empty for none: "null" and the stored stand-in for no date
// ("2099-01-01", which every line saved without a picked day holds) are none.
QString expiryOf(const GrnProduct::Records &r)
{
    const QString text = r.exp_time.value_or(QString()).trimmed().left(10);
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() && day != QDate(2099, 1, 1) ? text : QString();
}

// What the fields open with for a record. A line of the cart, or a product scanned, found or
// received, brings its own values (an offer holds the product as it is stored now); a blank new
// line opens with no alert quantity and no expiry: a product made from it stores only what was
// entered on it. A discount is the one line's it was given on: no new line opens with one.
PurchaseLineDialog::Start startOf(const GrnProduct::Records &r, bool editing)
{
    const bool own = editing || !r.productName.value_or(QString()).isEmpty();
    PurchaseLineDialog::Start start;
    start.barcode = r.barcode.value_or(QString());
    start.name = r.productName.value_or(QString());
    start.quantity = editing ? r.quantity.value_or(QStringLiteral("1")) : QStringLiteral("1");
    start.discount = editing ? discountOf(r) : QString();
    start.purchasePrice = r.purchasePrice.value_or(QString());
    start.mrp = r.mrp.value_or(QString());
    start.sellingPrice = r.sellingPrice.value_or(QString());
    start.hsn = r.hsnNo.value_or(QStringLiteral("0"));
    start.alertQuantity = own ? r.alertOnProductQuantity.value_or(QString()) : QString();
    start.gst = r.gst.value_or(QStringLiteral("0"));
    start.cess = r.cess.value_or(QStringLiteral("0"));
    start.categoryId = r.categoryId;
    start.rouge = r.rouge == QStringLiteral("Y");
    start.unitCode = r.measureUnit.value_or(QStringLiteral("NA"));
    start.expiry = own ? expiryOf(r) : QString();
    return start;
}

NamedLine::Figures figuresOf(const PurchaseLineDialog::Start &s, const QString &expiry)
{
    return {s.quantity, s.purchasePrice, s.mrp, s.sellingPrice, s.gst, s.hsn, s.cess, s.discount, expiry, s.rouge};
}

NamedLine::Figures figuresOf(const GrnRules::LineForm &f)
{
    return {f.quantity, f.purchasePrice, f.mrp, f.sellingPrice, f.gst, f.hsn, f.cess, f.discount, f.expiryDate, f.rouge};
}

void apply(PurchaseLineDialog::Start &s, const NamedLine::Figures &f)
{
    s.quantity = f.quantity;
    s.purchasePrice = f.purchasePrice;
    s.mrp = f.mrp;
    s.sellingPrice = f.sellingPrice;
    s.gst = f.gst;
    s.hsn = f.hsn;
    s.cess = f.cess;
    s.discount = f.discount;
    s.rouge = f.rouge;
}

// The three prices of a form, as they are named before a save books them.
QStringList pricesOf(const GrnRules::LineForm &f)
{
    return {Comman::numberText(Comman::tryParseDouble(f.purchasePrice).value_or(-1)),
            Comman::numberText(Comman::tryParseDouble(f.mrp).value_or(-1)),
            Comman::numberText(Comman::tryParseDouble(f.sellingPrice).value_or(-1))};
}

// The form a dialog opened on `s` would hold.
GrnRules::LineForm formOf(const PurchaseLineDialog::Start &s)
{
    GrnRules::LineForm f;
    f.productName = s.name;
    f.barcode = s.barcode;
    f.quantity = s.quantity;
    f.discount = s.discount;
    f.purchasePrice = s.purchasePrice;
    f.mrp = s.mrp;
    f.sellingPrice = s.sellingPrice;
    f.hsn = s.hsn;
    f.alertQuantity = s.alertQuantity;
    f.categoryName = GrnRules::categoryName(GrnPosScreen::globalCategoryList(), s.categoryId);
    f.gst = s.gst;
    f.cess = s.cess;
    f.unitLabel = GrnRules::unitLabel(s.unitCode.value_or(QStringLiteral("NA")));
    f.rouge = s.rouge;
    f.expiryDate = s.expiry.value_or(QString());
    return f;
}

// The start that puts a dialog's fields and choices to the form `f`.
PurchaseLineDialog::Start startOf(const GrnRules::LineForm &f)
{
    PurchaseLineDialog::Start s;
    s.barcode = f.barcode;
    s.name = f.productName;
    s.quantity = f.quantity;
    s.discount = f.discount;
    s.purchasePrice = f.purchasePrice;
    s.mrp = f.mrp;
    s.sellingPrice = f.sellingPrice;
    s.hsn = f.hsn;
    s.alertQuantity = f.alertQuantity;
    s.gst = f.gst;
    s.cess = f.cess;
    s.categoryId = GrnRules::categoryId(GrnPosScreen::globalCategoryList(), f.categoryName);
    s.rouge = f.rouge;
    s.unitCode = GrnRules::unitCode(f.unitLabel);
    s.expiry = f.expiryDate;
    return s;
}

PurchaseLineDialog::Kind grnKind()
{
    PurchaseLineDialog::Kind kind;
    kind.objectName = QStringLiteral("GrnLineCard");
    kind.plainName = true;
    kind.categories = &GrnPosScreen::globalCategoryList();
    return kind;
}
}

GrnLineDialog::GrnLineDialog(GrnPageProvider &provider, Database &carts,
                             const std::optional<GrnProduct::Records> &record, qint64 localId, QWidget *parent)
    : PurchaseLineDialog(provider, carts, startOf(record.value_or(GrnProduct::Records{}), localId >= 0), grnKind(),
                         localId, parent),
      m_catelogId(record ? record->productCatelogId : std::nullopt)
{
    m_given = form();
    // Switched or picked is chosen, even where it ends on what the form opened with.
    connect(rougeSwitch(), &QCheckBox::clicked, this, [this] { m_touched |= LineTouch::rouge; });
    // A scan or search found it, or it is a line of the cart: it was looked at before, and the
    // values it opens with are the product's own.
    if (record && !record->productName.value_or(QString()).isEmpty()) {
        m_bound = Bound{record->barcode.value_or(QString()), *record->productName};
        standFor(startOf(*record, localId >= 0));
    }
}

void GrnLineDialog::standFor(const Start &product)
{
    m_given = form();
    m_stored = formOf(product);
    m_storedCategoryId = product.categoryId;
}

LineTouch::Touched GrnLineDialog::touched() const
{
    return m_touched | LineTouch::touched(m_given, form());
}

void GrnLineDialog::expiryPicked()
{
    m_touched |= LineTouch::expiry;
}

void GrnLineDialog::saveClicked()
{
    Async::startGuarded(save());
}

QCoro::Task<int> GrnLineDialog::open(QWidget *context, GrnPageProvider &provider, Database &carts,
                                     std::optional<GrnProduct::Records> record, qint64 localId)
{
    // A line of the cart is read again, with what the clerk typed or picked on it, and opens on
    // the product it stands for as that is stored now (the owner may have corrected it since the
    // line was written). A product that cannot be read leaves the line's own values.
    std::optional<BillingPage::Products> storedNow;
    std::optional<LineTouch::Touched> touchedOnLine;
    if (localId >= 0 && record) {
        QPointer<QWidget> self(context);
        const std::vector<GrnProductTableData> lines = carts.getAllGrnCartProduct();
        const auto line = std::ranges::find_if(lines, [&](const GrnProductTableData &l) { return l.id == localId; });
        if (line != lines.end()) {
            touchedOnLine = LineTouch::ofLine(line->touched);
            // The back end's answer may take a while: the window says it waits.
            QPointer<QWidget> window(context->window());
            if (!GrnData::isLocalMode())
                LoadingOverlay::show(window);
            try {
                auto lookup = CounterLookup::byBarcode(context, line->barcode);
                std::vector<BillingPage::Products> products = co_await std::move(lookup);
                PurchaseOffers::keepSessionShop(products);
                storedNow = PurchaseOffers::productOfCartLine(*record, line->catelogId, products);
            } catch (const std::exception &e) {
                ErrorLog::logToFile(QStringLiteral("GRN line opened on its own values: ") + exceptionText(e));
            }
            if (window)
                LoadingOverlay::dismiss(window);
            if (!self)
                co_return 0;
        }
    }
    auto *dialog = new GrnLineDialog(provider, carts, record, localId);
    if (touchedOnLine)
        dialog->reopenOn(storedNow ? std::optional(startOf(PurchaseOffers::offerOf<GrnProduct::Records>(*storedNow), false))
                                   : std::nullopt,
                         *touchedOnLine);
    auto opening = openOver(context, dialog);
    co_return co_await std::move(opening);
}

void GrnLineDialog::reopenOn(const std::optional<Start> &product, LineTouch::Touched touchedOnLine)
{
    if (product) {
        refill(startOf(LineTouch::booked(form(), formOf(*product), touchedOnLine)));
        standFor(*product);
    }
    m_touched = touchedOnLine;
}

QCoro::Task<bool> GrnLineDialog::offerProductOfName(GrnRules::LineForm f, double discount)
{
    QPointer<GrnLineDialog> self(this);
    const QString distributorId = m_provider.selectedSupplierId();
    const std::vector<GrnProductTableData> lines = m_carts.getAllGrnCartProduct();
    for (const GrnProductTableData &line : lines) {
        if (line.id == m_localId || !ProductName::same(line.productName, f.productName))
            continue;
        const QString held = line.productName + QStringLiteral(" is already in this GRN cart (barcode ") + line.barcode
                             + QStringLiteral(", quantity ") + Comman::numberText(line.quantity) + u')';
        if (m_localId >= 0) {
            // This line is a line of its own: joining it would count its goods twice.
            Comman::showSnackBar(this, held + QStringLiteral(": delete this line and edit that one"));
            co_return true;
        }
        // The two entries become one line whose amount after discount and tax is theirs; what
        // of the entry the line does not take is named first. The joined line is written at the
        // answer, so no close of the form afterwards loses the entry.
        const GrnProduct::Records record = GrnRules::recordOfLine(line, distributorId);
        Start start = startOf(record, true);
        NamedLine::Figures typed = figuresOf(f);
        typed.discount = Comman::numberText(discount);
        const NamedLine::Outcome joining =
            NamedLine::joined(figuresOf(start, start.expiry.value_or(line.exp_time)), typed, line.productName);
        if (joining.apart) {
            Comman::showSnackBar(this, joining.words);
            co_return true;
        }
        apply(start, joining.figures);
        const GrnRules::LineForm joinedForm = formOf(start);
        const GrnRules::CheckResult checked = GrnRules::check(joinedForm);
        if (checked.message) {
            Comman::showSnackBar(this, QStringLiteral("Not joined to the line of ") + line.productName
                                           + QStringLiteral(": ") + *checked.message);
            co_return true;
        }
        auto asking = Comman::askTwoWays(this, QStringLiteral("Cancel"), QStringLiteral("Join"),
                                         held + QStringLiteral(".\n") + joining.words
                                             + QStringLiteral("\nCancel: nothing is added; the entry stays here."),
                                         QStringLiteral("Already added in cart"));
        const bool join = co_await std::move(asking);
        if (!self || !join)
            co_return true;
        GrnLineValues values =
            GrnRules::lineValues(joinedForm, checked.line, line.barcode, line.categoryId, distributorId);
        values.catelogId = line.catelogId;
        values.touched = line.touched;
        if (m_carts.updateGrnProduct(values, line.id) != 1) {
            Comman::showSnackBar(this, line.productName
                                           + QStringLiteral(" is no longer in this GRN cart: nothing was joined"));
            co_return true;
        }
        // The form is now that line's edit, as if opened from the cart.
        m_localId = line.id;
        m_catelogId = line.catelogId;
        m_bound = Bound{start.barcode, start.name};
        refill(start);
        standFor(start);
        m_touched = LineTouch::ofLine(line.touched);
        Comman::showSnackBar(this, QStringLiteral("Joined to the line of ") + line.productName
                                       + QStringLiteral(" in the cart: change it here and press Save, or close"));
        co_return true;
    }
    auto asking = offerStoredProduct(std::move(f));
    co_return co_await std::move(asking);
}

QCoro::Task<NamedLine::Prices> GrnLineDialog::pricesBooked(QString code, std::optional<QString> productId)
{
    // The back end moves the stock of the product of the code; the shop file books a line onto
    // the product it was opened from while no received line stands for it (its offer then
    // carries its id) and no earlier line of the note was opened from it, and matches any other
    // by its three prices.
    if (!GrnData::isLocalMode())
        co_return NamedLine::Prices::deliveryOnly;
    if (!productId)
        co_return NamedLine::Prices::secondProduct;
    auto scanning = GrnData::scanProduct(this, std::move(code), m_provider.selectedSupplierId(), {});
    const GrnProductResponse offers = co_await std::move(scanning);
    const bool neverReceived =
        offers.records && std::ranges::any_of(*offers.records, [&](const GrnProduct::Records &r) {
            return r.productCatelogId == productId;
        });
    // The note books its lines in the cart's order: an earlier line opened from the product
    // receives it first, and this one then meets a product received, like any other.
    const std::vector<GrnProductTableData> lines = m_carts.getAllGrnCartProduct();
    const bool takenBefore = std::ranges::any_of(lines, [&](const GrnProductTableData &line) {
        return line.catelogId == productId && line.id != m_localId && (m_localId < 0 || line.id < m_localId);
    });
    co_return neverReceived && !takenBefore ? NamedLine::Prices::ontoProduct : NamedLine::Prices::secondProduct;
}

QCoro::Task<bool> GrnLineDialog::offerStoredProduct(GrnRules::LineForm f)
{
    QPointer<GrnLineDialog> self(this);
    ProductClash::Write write;
    if (m_catelogId && m_bound) {
        write.productCatelogId = m_catelogId;
        write.codeBefore = m_bound->code;
        write.nameBefore = m_bound->name;
        write.activeBefore = true;
    }
    write.code = f.barcode;
    write.name = f.productName;
    auto finding = ProductClash::find(this, std::move(write));
    const std::optional<ProductClash::Clash> clash = co_await std::move(finding);
    if (!self || !clash)
        co_return !self;
    BillingPage::Products stored = clash->stored;
    const bool inactive = CatalogueData::isInactive(stored);
    // What this entry meets the product by, said before the question.
    QString met;
    if (clash->kind == ProductClash::Clash::Kind::code && !ProductName::same(stored.productName, f.productName))
        met = QStringLiteral("The barcode ") + f.barcode + QStringLiteral(" belongs to ") + ProductClash::named(stored)
              + QStringLiteral(": a barcode stands for one product, so this line cannot be ") + f.productName
              + QStringLiteral(".\n");
    else if (clash->kind == ProductClash::Clash::Kind::name && !f.barcode.isEmpty()
             && f.barcode.compare(stored.barcode, Qt::CaseInsensitive) != 0)
        met = QStringLiteral("A name stands for one product: the barcode ") + f.barcode
              + QStringLiteral(" typed here is not kept if this line is received as the product of its name.\n");
    // As if it had been picked from the search (the product's own code, category and unit, and
    // every value the clerk left alone), with what was typed for this delivery kept.
    const GrnRules::LineForm fresh = formOf(startOf(GrnProduct::Records{}, false));
    const LineTouch::Touched touchedHere = touched();
    const auto storedForm = [](const BillingPage::Products &product) {
        return formOf(startOf(PurchaseOffers::offerOf<GrnProduct::Records>(product), false));
    };
    auto weighing = pricesBooked(stored.barcode, GrnData::isLocalMode() ? std::optional(stored.productCatelogId)
                                                                        : std::nullopt);
    const NamedLine::Prices prices = co_await std::move(weighing);
    if (!self)
        co_return true;
    NamedLine::Received receiving = NamedLine::receivedAs(f, fresh, storedForm(stored), touchedHere, prices);
    auto asking = Comman::askTwoWays(
        this, QStringLiteral("Cancel"), inactive ? QStringLiteral("Make Active, Receive It") : QStringLiteral("Receive it"),
        met + ProductClash::named(stored)
            + (inactive ? QStringLiteral(" is in the catalogue but inactive. Make it active again now and receive "
                                         "this line as that product?\n")
                        : QStringLiteral(" is already in the catalogue. Receive this line as that product?\n"))
            + receiving.words + QStringLiteral("\nCancel: nothing changes; the entry stays here."),
        inactive ? QStringLiteral("Inactive Product") : QStringLiteral("Already in the catalogue"));
    const bool receive = co_await std::move(asking);
    if (!self || !receive)
        co_return true;
    if (inactive) {
        auto activating = InactiveProduct::makeActive(this, stored, ShopSession::restore().shopId);
        const std::optional<BillingPage::Products> active = co_await std::move(activating);
        if (!self || !active)
            co_return true;
        stored = *active;
    }
    const GrnRules::LineForm product = storedForm(stored);
    receiving = NamedLine::receivedAs(f, fresh, product, touchedHere, prices);
    if (GrnData::isLocalMode())
        m_catelogId = stored.productCatelogId;
    m_bound = Bound{receiving.form.barcode, receiving.form.productName};
    refill(startOf(receiving.form));
    standFor(startOf(PurchaseOffers::offerOf<GrnProduct::Records>(stored), false));
    m_touched = receiving.touched;
    m_pricesNamed = pricesOf(receiving.form);
    Comman::showSnackBar(this, QStringLiteral("Check the details of ") + stored.productName
                                   + QStringLiteral(" and press Save"));
    co_return true;
}

QCoro::Task<> GrnLineDialog::save()
{
    if (m_saving)
        co_return;
    QPointer<GrnLineDialog> self(this);
    // A line of a stored product books the product's own value wherever the clerk chose none.
    const LineTouch::Touched touchedHere = touched();
    const GrnRules::LineForm f = m_stored ? LineTouch::booked(form(), *m_stored, touchedHere) : form();
    // The product's own alert quantity is not this delivery's to judge against its quantity:
    // only one typed on the line is.
    const bool ownAlert = m_stored && !(touchedHere & LineTouch::alertQuantity);
    GrnRules::LineForm judged = f;
    if (ownAlert)
        judged.alertQuantity.clear();
    GrnRules::CheckResult checked = GrnRules::check(judged);
    if (ownAlert && Comman::tryParseDouble(f.alertQuantity))
        checked.line.alertQuantity = f.alertQuantity;
    if (checked.message) {
        Comman::showSnackBar(this, *checked.message);
        co_return;
    }
    m_saving = true;
    m_save->setEnabled(false);
    try {
        const QString shopId = ShopSession::restore().shopId;
        QString barcode = f.barcode;
        const bool asked = m_bound && barcode.compare(m_bound->code, Qt::CaseInsensitive) == 0
                           && ProductName::same(f.productName, m_bound->name);
        if (!asked) {
            // A new product without a code is known by its name: one this cart or the shop
            // holds already (letter case and blanks aside) is that product, never made again.
            // A typed code, or a code or name edited, is the product that holds it.
            auto asking = barcode.isEmpty() && !m_catelogId ? offerProductOfName(f, checked.line.discount)
                                                            : offerStoredProduct(f);
            const bool offered = co_await std::move(asking);
            if (!self)
                co_return;
            if (offered) {
                m_saving = false;
                m_save->setEnabled(true);
                co_return;
            }
        }
        // A new line of a stored product at prices other than its own: what the save does with
        // them (the product takes them, or a second product of its code is made) is said first,
        // unless the answer that made the line the product's said it of these prices.
        if (m_stored && m_localId < 0 && m_pricesNamed != pricesOf(f)) {
            auto weighing = pricesBooked(m_stored->barcode, m_catelogId);
            const NamedLine::Prices prices = co_await std::move(weighing);
            if (!self)
                co_return;
            const QString words = NamedLine::pricesWords(f, *m_stored, prices);
            if (prices != NamedLine::Prices::deliveryOnly && !words.isEmpty()) {
                auto asking = Comman::askTwoWays(this, QStringLiteral("Cancel"), QStringLiteral("Save"),
                                                 m_stored->productName + QStringLiteral(" is received at prices other than its own.\n")
                                                     + words + QStringLiteral("\nCancel: nothing is added; the entry stays here."),
                                                 QStringLiteral("Other prices"));
                const bool go = co_await std::move(asking);
                if (!self)
                    co_return;
                if (!go) {
                    m_saving = false;
                    m_save->setEnabled(true);
                    co_return;
                }
                m_pricesNamed = pricesOf(f);
            }
        }
        if (barcode.isEmpty()) {
            auto draw = GrnData::generatedBarcode(this, shopId, m_carts);
            barcode = co_await std::move(draw);
        }
        if (!self)
            co_return;
        QString categoryId = chosenCategoryId(f);
        // A category the list does not hold shows as "None": left alone, it is the product's.
        if (m_stored && !(touchedHere & LineTouch::category) && m_storedCategoryId
            && !m_storedCategoryId->isEmpty() && categoryId == u"0")
            categoryId = *m_storedCategoryId;
        GrnLineValues values =
            GrnRules::lineValues(f, checked.line, barcode, categoryId, m_provider.selectedSupplierId());
        values.catelogId = m_catelogId;
        values.touched = LineTouch::text(touchedHere);
        if (m_localId < 0)
            m_carts.insertGrnProduct(values);
        else if (m_carts.updateGrnProduct(values, m_localId) != 1)
            throw PosError(QStringLiteral("the line is no longer in the GRN cart"));
        close(2);
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("GRN line not written: ") + exceptionText(e));
        if (self) {
            m_saving = false;
            m_save->setEnabled(true);
            Comman::showSnackBar(this, QStringLiteral("Product not added in Grn cart"));
        }
    }
}
