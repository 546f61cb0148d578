/*
 * Takes a typed or scanned barcode, or a typed product name, looks it up and leads the user to the
 * matching upload form. getProductByBarcode and getProductByName share the lookup coroutine and
 * store its reply in ProductByNameAndBarcodeProvider. Hits are offered in a dialog that draws its
 * rows from that provider, so the reply has to be stored before the dialog opens. Without a hit a
 * name opens a blank form at once, while a barcode is first checked against the inactive products.
 */
#include "catalogue/catalogueui.h"
#include "shell/featureregistry.h"
#include "uploadproductscreen.h"

#include "backend/shopsession.h"
#include "catalogue/barcodeproductuploadscreen.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/inactiveproduct.h"
#include "catalogue/productbynameandbarcodeprovider.h"
#include "catalogue/productnameuploadscreen.h"
#include "common/async.h"
#include "counter/scankeyfilter.h"
#include "scanning/scankeybuffer.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/elidedlabel.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/raisedbutton.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"
#include "shell/zandrelapp.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

UploadProductScreen::UploadProductScreen(QWidget *parent)
    : QWidget(parent), m_barcode(new TextController(this)), m_name(new TextController(this))
{
    // Done first, so that the categories are refilled before a lookup can open an upload form. A
    // failure is reported inside and does not stop the screen from being built.
    getShopCategory();
    auto *bar = new AppBar(QStringLiteral("Upload Product"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("Scan"), [this] {
        setFocus();
        Comman::showSnackBar(this, QStringLiteral("Ready to scan"));
    });
    m_barcodeKind = new QRadioButton(QStringLiteral("Barcode"), this);
    m_nameKind = new QRadioButton(QStringLiteral("ProductName"), this);
    auto *group = new QButtonGroup(this);
    group->addButton(m_barcodeKind);
    group->addButton(m_nameKind);
    // Checked before toggled is connected: setKind would otherwise run now, while both fields are
    // still null. That is also why the name field is hidden by hand below.
    m_barcodeKind->setChecked(true);
    // The group lets only one button be checked, so this one signal reports both directions: on
    // means barcode, off means product name.
    connect(m_barcodeKind, &QRadioButton::toggled, this, [this](bool on) { setKind(on); });

    // The barcode field takes digits only, up to 60 of them; the name field has the length limit
    // alone.
    m_barcodeField = new EditTextWithValue({}, QString(), QStringLiteral("Enter Barcode"), 5, m_barcode,
                                           QList<InputFilter>{InputFilters::lengthLimit(60), InputFilters::allow(QStringLiteral("[0-9]"))},
                                           false, this);
    ScanKeyFilter::takesCodes(m_barcodeField);
    m_nameField = new EditTextWithValue({}, QString(), QStringLiteral("Enter ProductName"), 4, m_name,
                                        QList<InputFilter>{InputFilters::lengthLimit(60)}, false, this);
    m_nameField->hide();
    RaisedButton::Look look;
    look.color = Theme::BUTTON_COLOR;
    auto *done = new RaisedButton(QStringLiteral("DONE  "), QIcon(), look, [this] { onDone(); }, this);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(m_barcodeKind);
    kinds->addWidget(m_nameKind);
    kinds->addStretch(1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 16);
    body->addLayout(kinds);
    body->addWidget(m_barcodeField);
    body->addWidget(m_nameField);
    body->addWidget(done, 0, Qt::AlignLeft);
    body->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);

    setFocusPolicy(Qt::StrongFocus);
    m_buffer = new ScanKeyBuffer({}, this);
    new ScanKeyFilter(this, m_buffer);
    // A scan goes straight to the barcode lookup, whichever kind is chosen and whatever the fields
    // hold.
    connect(m_buffer, &ScanKeyBuffer::codeScanned, this,
            [this](const QString &code) { Async::startGuarded(getProductByBarcode(code)); });
}

// A session without categories is turned into an exception, so that it and an unreadable session
// end in the same handler. In both cases categoryList keeps what it held.
void UploadProductScreen::getShopCategory()
{
    try {
        const LoginResponse session = ShopSession::restore();
        if (!session.category || !session.category->records)
            throw PosError(QStringLiteral("the session holds no categories"));
        categoryList = *session.category->records;
    } catch (...) {
        Async::reportUncaught(std::current_exception());
    }
}

// The field being hidden is cleared, so that it cannot keep text the user no longer sees. onDone
// looks at both fields and would start a second lookup for it.
void UploadProductScreen::setKind(bool barcode)
{
    if (barcode)
        m_name->clear();
    else
        m_barcode->clear();
    m_barcodeField->setVisible(barcode);
    m_nameField->setVisible(!barcode);
}

// With both fields empty nothing is started.
void UploadProductScreen::onDone()
{
    if (!m_barcode->text().isEmpty()) {
        // The coroutine takes its own copy of the text, so clearing the field on the next line
        // does not change the code being looked up.
        Async::startGuarded(getProductByBarcode(m_barcode->text()));
        m_barcode->clear();
    }
    if (!m_name->text().isEmpty())
        Async::startGuarded(getProductByName(m_name->text()));
    m_name->clear();
}

namespace {
// Builds the request, covers the screen while waiting and strips inactive products from the reply.
// The returned reply has its records set, though perhaps empty, so callers may dereference them
// without a check.
QCoro::Task<ProductByNameOrBarcodeResponse> lookup(QWidget *screen, QString kind, QString text)
{
    ProductByNameOrBarcode::Info info;
    info.shop_id = ShopSession::restore().shopId;
    // Any kind other than barcode searches by product name. The code 12345, for example, goes out
    // with field name barcode, value 12345 and searchFromMasterTable set to Y; a name leaves that
    // flag untouched.
    info.field.name = kind == u"barcode" ? QStringLiteral("barcode") : QStringLiteral("productName");
    info.field.value = text;
    if (kind == u"barcode")
        info.searchFromMasterTable = QStringLiteral("Y");
    QPointer<QWidget> self(screen);
    // Shown only after the request is built, so an exception while restoring the session leaves no
    // overlay behind.
    LoadingOverlay::show(screen);
    ProductByNameOrBarcodeResponse reply;
    try {
        auto call = CatalogueData::lookupProduct(screen, info);
        reply = co_await std::move(call);
    } catch (...) {
        // Without this a failed lookup would leave the screen covered. The exception then goes on
        // to the calling coroutine.
        if (self)
            LoadingOverlay::dismiss(self);
        throw;
    }
    if (self)
        LoadingOverlay::dismiss(self);
    if (!reply.records)
        throw PosError(QStringLiteral("a lookup reply without records"));
    // The back end's lookup answers products taken off sale too, the shop file's does not: in
    // either mode an inactive product is met through the make-active offer, never opened as a
    // product on sale.
    std::erase_if(*reply.records, [](const ProductByNameOrBarcode::Records &r) { return r.IsActive == u"N"; });
    // When the inactive products were the only hits, the records are empty now and the callers
    // take their path for no hit. A record that does not state IsActive is kept.
    co_return reply;
}
}

// Ends in the hit dialog, in a blank form for the code, or in a form on a product just made
// active. Nothing opens when the offer returns no product.
QCoro::Task<> UploadProductScreen::getProductByBarcode(QString code)
{
    QPointer<UploadProductScreen> self(this);
    QString kind = QStringLiteral("barcode");
    auto call = lookup(this, kind, code);
    ProductByNameOrBarcodeResponse reply = co_await std::move(call);
    if (!self)
        co_return;
    // Read before the reply is moved into the provider, because its records cannot be relied on
    // afterwards.
    const bool hits = !reply.records->empty();
    catalogueRegistry().get<ProductByNameAndBarcodeProvider>().setProductResponse(std::move(reply));
    // A scan does not pass through onDone, so text left in the field is cleared here.
    self->m_barcode->clear();
    if (hits) {
        self->showDialogForProduct(kind, code);
        co_return;
    }
    // A code an inactive product holds stands for that product: it is offered to be made active
    // and opened as it is stored, never as a blank new product the code would be refused for.
    auto offSale = CatalogueData::inactiveProductOfCode(this, code);
    const std::optional<BillingPage::Products> inactive = co_await std::move(offSale);
    if (!self)
        co_return;
    if (!inactive) {
        // Neither the lookup nor the inactive check knows the code, so the form opens without a
        // record and only the code is handed over.
        Navigator::of(self).push(new BarcodeProductUploadScreen(code, std::nullopt));
        co_return;
    }
    auto offering = InactiveProduct::offerToMakeActive(this, *inactive, QStringLiteral("Make Active"),
                                                       QStringLiteral("open it here to change it"));
    const std::optional<BillingPage::Products> active = co_await std::move(offering);
    // The form gets the barcode as stored with the product instead of the code as entered, and the
    // product converted to the shape a lookup hit has.
    if (self && active)
        Navigator::of(self).push(
            new BarcodeProductUploadScreen(active->barcode, CatalogueData::lookupRecordOf(*active)));
}

// Unlike the barcode path, this one makes no inactive check: a name without hits goes directly to
// a blank form.
QCoro::Task<> UploadProductScreen::getProductByName(QString name)
{
    QPointer<UploadProductScreen> self(this);
    QString kind = QStringLiteral("name");
    auto call = lookup(this, kind, name);
    ProductByNameOrBarcodeResponse reply = co_await std::move(call);
    if (!self)
        co_return;
    const bool hits = !reply.records->empty();
    catalogueRegistry().get<ProductByNameAndBarcodeProvider>().setProductResponse(std::move(reply));
    if (hits)
        self->showDialogForProduct(kind, name);
    else
        Navigator::of(self).push(new ProductNameUploadScreen(name, std::nullopt));
}

// The click handlers do the work themselves: each closes the dialog first, and the two that lead
// on then push the next screen. The dialog closes with 0 for cancel, 1 for a picked row and 2 for
// a new product.
void UploadProductScreen::showDialogForProduct(const QString &kind, const QString &text)
{
    auto *dialog = new OverlayDialog(this);
    dialog->setDismissible(false);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("hitCard"));
    card->setStyleSheet(QStringLiteral("#hitCard { background: white; border-radius: 4px; }"));
    card->setFixedSize(500, 300);
    auto *list = new QListWidget(card);
    QFont big = list->font();
    big.setPixelSize(20);
    list->setFont(big);
    // Each hit is a row of three equal columns: the name elides, MRP and SP are never cut.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Captures by value because it runs again on the provider's signal, long after this method has
    // returned.
    auto fill = [list, big] {
        list->clear();
        const auto &reply = catalogueRegistry().get<ProductByNameAndBarcodeProvider>().productResponse();
        if (!reply.records)
            return;
        for (const ProductByNameOrBarcode::Records &r : *reply.records) {
            const QStringList cells{r.productName.value_or(QString()), r.price.value_or(QString()),
                                    r.sellingPrice.value_or(QString())};
            auto *item = new QListWidgetItem(list);
            item->setToolTip(cells.join(QStringLiteral("    ")));
            auto *row = new QWidget;
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(4, 4, 4, 4);
            for (int i = 0; i < 3; ++i) {
                QLabel *cell = i == 0 ? new ElidedLabel(cells[i], row) : new QLabel(cells[i], row);
                cell->setFont(big);
                cell->setAlignment(Qt::AlignCenter);
                // An ignored width keeps the length of the text out of the layout, so the equal
                // stretch factors alone decide the columns.
                cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                h->addWidget(cell, 1);
            }
            // Only the height matters here. The item has no text of its own, so its size has to
            // come from the row widget.
            item->setSizeHint(QSize(0, row->sizeHint().height()));
            list->setItemWidget(item, row);
        }
    };
    // The reply was stored before this dialog existed, so its signal has already passed and the
    // first fill is done by hand.
    fill();
    connect(&catalogueRegistry().get<ProductByNameAndBarcodeProvider>(), &StateHolder::changed, list, fill);
    QPointer<UploadProductScreen> self(this);
    connect(list, &QListWidget::itemClicked, dialog, [self, dialog, list, kind](QListWidgetItem *item) {
        // The row number is taken before the dialog closes, since closing may take the list and
        // its items with it.
        const int row = list->row(item);
        dialog->close(1);
        if (!self)
            return;
        const auto &reply = catalogueRegistry().get<ProductByNameAndBarcodeProvider>().productResponse();
        // fill adds one item for each record in order, so the row number is also the index into
        // the reply. The check covers a reply that is no longer that long.
        if (!reply.records || row < 0 || std::size_t(row) >= reply.records->size())
            return;
        // Copied out of the provider, whose reply a later lookup replaces.
        const ProductByNameOrBarcode::Records record = (*reply.records)[std::size_t(row)];
        if (kind == u"barcode")
            Navigator::of(self).push(new BarcodeProductUploadScreen(record.barcode.value_or(QString()), record));
        else
            Navigator::of(self).push(new ProductNameUploadScreen(record.productName.value_or(QString()), record));
    });
    auto *cancel = new QPushButton(QStringLiteral("CANCEL"), card);
    auto *fresh = new QPushButton(QStringLiteral("NEW PRODUCT"), card);
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->close(0); });
    // kind and text are captured as copies, because the parameters are references that need not
    // outlive this call. The blank form starts from the text looked up and takes nothing from the
    // hits.
    connect(fresh, &QPushButton::clicked, dialog, [self, dialog, kind, text] {
        dialog->close(2);
        if (!self)
            return;
        if (kind == u"barcode")
            Navigator::of(self).push(new BarcodeProductUploadScreen(text, std::nullopt));
        else
            Navigator::of(self).push(new ProductNameUploadScreen(text, std::nullopt));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addWidget(fresh);
    auto *v = new QVBoxLayout(card);
    v->addWidget(list, 1);
    v->addLayout(buttons);
    dialog->setContent(card);
    dialog->open();
}
