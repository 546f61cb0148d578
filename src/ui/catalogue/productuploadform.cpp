/*
 * Provides the shared product form and the rules for saving from it. A subclass adds its fields,
 * calls finish() for the common choices and buttons, and passes its work to runSave(), which lets
 * one save run at a time and turns the result into a message. A change is checked for clashes and
 * has its stock settled before it is sent. A creation goes through createOnce(), where a kept note
 * stops a product from being sent twice. Status 0 means a step ended without a result to announce,
 * and the form stays open.
 */
#include "productuploadform.h"

#include "backend/apiclient.h"
#include "backend/backendrefusal.h"
#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "catalogue/productclash.h"
#include "catalogue/productnotes.h"
#include "catalogue/stockatsave.h"
#include "catalogue/uploadproductscreen.h"
#include "common/async.h"
#include "common/errors.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/writeguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Lets callers settle the product notes without knowing how they are kept.
QCoro::Task<bool> settleProducts(QWidget *context)
{
    return ProductNotes::settleAll(context);
}

ProductUploadForm::ProductUploadForm(const QString &title, std::optional<ProductByNameOrBarcode::Records> record,
                                     QWidget *parent)
    : QWidget(parent), m_record(std::move(record))
{
    auto *bar = new AppBar(title, [this] { Navigator::of(this).pop(); }, this);
    auto *body = new QWidget;
    m_rows = new QFormLayout(body);
    m_rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_rows->setContentsMargins(24, 12, 24, 12);
    // Named as in the GRN line dialog, so a new user knows what the switch is.
    m_rouge = new QCheckBox(QStringLiteral("Rouge"), body);
    auto *rougeRow = new QHBoxLayout;
    rougeRow->addStretch(1);
    rougeRow->addWidget(m_rouge);
    m_rows->addRow(rougeRow);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // finish() casts this layout back to QVBoxLayout to add the buttons below the scroll area, so
    // its type must stay the same.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
}

TextController &ProductUploadForm::controller(const QString &caption) const
{
    // The caption must be that of a field already added: at() throws for an unknown one.
    return *m_controllers.at(caption);
}

// The caption is the row's label and also the key by which form() finds the text. It must match
// there to the letter, as in "Product  Name *" with its two spaces; otherwise that value is read
// as empty.
QWidget *ProductUploadForm::addField(const QString &caption, const QString &hint, const QString &value, int maxLength,
                                 const QString &characters)
{
    auto *controller = new TextController(value, this);
    m_controllers[caption] = controller;
    QList<InputFilter> filters{InputFilters::lengthLimit(maxLength)};
    // An empty character set means that only the length is limited.
    if (!characters.isEmpty())
        filters.append(InputFilters::allow(characters));
    // Prices, stock and weights are figures: they take a figure as the shared figure rule does.
    const int kind = characters == u"[0-9.]" ? 6 : 4;
    auto *field = new EditTextWithValue({}, value, hint, kind, controller, filters, false);
    m_rows->addRow(caption, field);
    return field;
}

// Must be called once, after the subclass has added its fields, since these rows go below them.
// form() reads the controls made here and cannot be used earlier.
void ProductUploadForm::finish(const QString &cancelLabel, const QString &gst, const QStringList &gstItems,
                               const QString &categoryName, bool homeDelivery, bool rouge)
{
    m_rouge->setChecked(rouge);
    m_homeDelivery = new QCheckBox;
    m_homeDelivery->setChecked(homeDelivery);
    m_category = new QComboBox;
    for (const ShopCategory::Records &c : UploadProductScreen::categoryList)
        m_category->addItem(c.Name.toText());
    // "None" is added after the shop's categories, so it can be chosen even when that list is
    // empty.
    m_category->addItem(QStringLiteral("None"));
    // A combo box that is not editable ignores a text it does not hold, so the items have to be
    // there first.
    m_category->setCurrentText(categoryName);
    m_gst = new QComboBox;
    m_gst->addItems(gstItems);
    // A rate outside the items keeps its value until another is chosen.
    if (!gstItems.contains(gst))
        m_gst->insertItem(0, gst);
    // Selects the rate, which is now in the list in either case. With items 0, 5 and 12, a stored
    // 7 is put in front of them and selected.
    m_gst->setCurrentText(gst);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("HomeDelivery")));
    choices->addWidget(m_homeDelivery);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(QStringLiteral("Category")));
    choices->addWidget(m_category, 1);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(QStringLiteral("GST")));
    choices->addWidget(m_gst);
    m_rows->addRow(choices);

    // Decides both captions and what the left button does. It is captured by value, so the buttons
    // keep their meaning while the form is open.
    const bool existing = m_record && m_record->productName;
    m_other = new QPushButton(existing ? QStringLiteral("DELETE  ") : cancelLabel);
    m_save = new QPushButton(existing ? QStringLiteral("UPDATE ") : QStringLiteral("UPLOAD "));
    connect(m_other, &QPushButton::clicked, this, [this, existing] {
        if (existing)
            onDelete();
        else
            Navigator::of(this).pop();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { onSave(); });
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 12);
    buttons->addStretch(1);
    buttons->addWidget(m_other);
    buttons->addWidget(m_save);
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
}

ProductForms::UploadForm ProductUploadForm::form() const
{
    ProductForms::UploadForm f;
    auto text = [this](const char *caption) {
        const auto it = m_controllers.find(QString::fromLatin1(caption));
        // A field the subclass did not add reads as empty; the form by name, for instance, has no
        // barcode field.
        return it == m_controllers.end() ? QString() : it->second->text();
    };
    f.name = text("Product  Name *");
    f.barcode = text("Product Barcode *");
    f.mrp = text("Mrp *");
    f.sellingPrice = text("Selling Price *");
    f.purchasePrice = text("Purchase Price *");
    f.stock = text("Stock *");
    f.hsn = text("HSN Number");
    f.weight = text("Quantiy to mrp");
    f.gst = m_gst->currentText();
    f.categoryName = m_category->currentText();
    f.homeDelivery = m_homeDelivery->isChecked();
    f.rouge = m_rouge->isChecked();
    return f;
}

void ProductUploadForm::onDelete()
{
    // Nothing to do without a record, and a running save must not be joined by a second write.
    if (m_saving || !m_record)
        return;
    LoginResponse session;
    try {
        session = ShopSession::restore();
    } catch (...) {
        Async::reportUncaught(std::current_exception());
        return;
    }
    // DELETE does not use the typed values: the deactivation is built from the record as it was
    // looked up.
    const UpdateProductModel::Info info = ProductForms::deactivation(*m_record, session);
    QPointer<ProductUploadForm> self(this);
    Async::startGuarded(runSave([self, info]() -> QCoro::Task<int> {
        return CatalogueData::removeProduct(self, info);
    }, QStringLiteral("Product Deleted Successfully"), QStringLiteral("Product not deleted")));
}

// Sends a change after two checks that may each end it: the clash rule, which throws, and the
// stock settlement, which may leave nothing to send. `opened` holds the values the form started
// with and `info` the ones typed.
QCoro::Task<int> ProductUploadForm::change(UpdateProductModel::Info opened, UpdateProductModel::Info info)
{
    QPointer<ProductUploadForm> self(this);
    ProductClash::Write write;
    write.productCatelogId = info.productCatelogId;
    write.code = info.barcode.value_or(QString());
    write.codeBefore = m_record ? m_record->barcode.value_or(QString()) : QString();
    write.name = info.productName.value_or(QString());
    // Everything but "N" counts as active, a missing value included.
    write.activeAfter = info.IsActive != QStringLiteral("N");
    if (m_record) {
        write.nameBefore = m_record->productName;
        write.activeBefore = m_record->IsActive != QStringLiteral("N");
    }
    auto finding = ProductClash::find(this, std::move(write));
    const std::optional<ProductClash::Clash> clash = co_await std::move(finding);
    if (!self)
        co_return 0;
    // runSave() shows these words to the user and does not pass the exception on.
    if (clash)
        throw ProductClash::Refused(clash->words());
    const QString barcode = m_record ? m_record->barcode.value_or(QString()) : QString();
    // A category the list does not know opened as "None": the product held its id.
    if (m_openedForm.categoryName == u"None" && m_record)
        opened.categoryId = m_record->categoryId;
    auto settling = StockAtSave::settle(this, std::move(opened), std::move(info), barcode);
    StockAtSave::Settled settled = co_await std::move(settling);
    // Without an info from the settlement nothing is sent; 0 makes runSave() end quietly with the
    // form still open.
    if (!self || !settled.info)
        co_return 0;
    // The settlement may have needed the screen for itself, so the overlay is asked for again
    // before the send.
    LoadingOverlay::show(self);
    auto call = CatalogueData::changeProduct(self, std::move(*settled.info));
    const int status = co_await std::move(call);
    co_return status;
}

// Decides whether a new product may be created. No value means go on; a number means stop and
// report that status. An active product with the same name or code throws, and an inactive one
// that can be asked about leaves the choice to the user.
QCoro::Task<std::optional<int>> ProductUploadForm::newProductClash(ProductClash::Write write, QString shopId,
                                                                  ProductForms::UploadForm typed)
{
    QPointer<ProductUploadForm> self(this);
    auto finding = ProductClash::find(this, std::move(write));
    const std::optional<ProductClash::Clash> clash = co_await std::move(finding);
    if (!self)
        co_return 0;
    if (!clash)
        co_return std::nullopt;
    if (!clash->askable())
        throw ProductClash::Refused(clash->words());
    auto asking = askAboutInactive(clash->stored, std::move(typed));
    const int answer = co_await std::move(asking);
    // 0 is the cancelled question. Of the other answers, 2 makes the stored product active and the
    // rest goes on with a new one.
    if (!self || answer == 0)
        co_return 0;
    // The question took the overlay down, and both remaining ways lead to another call.
    LoadingOverlay::show(this);
    if (answer != 2)
        co_return std::nullopt;
    // Made active as it is stored: a form for a new product never showed that product's GST,
    // HSN, prices or category, so none of its fields is written over it.
    auto call = CatalogueData::makeActive(this, clash->stored, std::move(shopId));
    const int status = co_await std::move(call);
    // The separate value lets runSave() say that an old product came back, where a plain 204 would
    // be announced as an upload.
    co_return status == 204 ? madeActive : status;
}

QCoro::Task<int> ProductUploadForm::askAboutInactive(BillingPage::Products stored, ProductForms::UploadForm typed)
{
    // The overlay would otherwise stay up while the user has to answer.
    LoadingOverlay::dismiss(this);
    const QStringList differs = ProductForms::differences(typed, stored, UploadProductScreen::categoryList);
    QString message = ProductClash::named(stored) + QStringLiteral(" is in the catalogue but inactive. It holds: ")
                      + ProductForms::storedValues(stored, UploadProductScreen::categoryList) + QStringLiteral(".\n")
                      + inactiveMakeActive
                      + QStringLiteral(": that product becomes active again as it is stored, with the values above");
    // Names the typed values that would be lost, so the user can weigh them against the stored
    // ones before choosing.
    if (!differs.isEmpty())
        message += QStringLiteral("; what is typed here is not used (") + differs.join(QStringLiteral(", "))
                   + QStringLiteral("): look it up by its name afterwards to change it");
    message += u'.';
    // It keeps its own code (or none): a pack of the typed one would scan as no product.
    const QString notKept = ProductClash::codeNotKept(typed.barcode, stored);
    if (!notKept.isEmpty())
        message += u' ' + notKept;
    message += u'\n' + inactiveUploadAnother
               + QStringLiteral(": a second product of this name is made with the values typed here, and the "
                                "inactive one stays inactive.");
    auto asking = Comman::askWhich(this, inactiveUploadAnother, inactiveMakeActive, std::move(message),
                                   QStringLiteral("Inactive Product"));
    co_return co_await std::move(asking);
}

// Runs one save from start to message. `call` does the work and returns a status, `success` is
// shown after a plain 204, and `failed` heads the text of an error.
QCoro::Task<> ProductUploadForm::runSave(std::function<QCoro::Task<int>()> call, QString success, QString failed)
{
    if (m_saving)
        co_return;
    // Set before the first wait, so a second click finds it and returns at once.
    m_saving = true;
    QPointer<ProductUploadForm> self(this);
    // Worked out now because the handler below needs it to choose its words and to decide whether
    // another try is allowed.
    const bool creating = !(m_record && m_record->productName);
    LoadingOverlay::show(this);
    int status = 0;
    try {
        auto task = call();
        status = co_await std::move(task);
    } catch (...) {
        if (self)
            LoadingOverlay::dismiss(self);
        // No reply in time: the product may have been stored. A new one could be stored twice,
        // so UPLOAD stays off while the form is open; a change or a deactivation sent again
        // does no harm.
        if (self && WriteOutcome::tellIfUnknown(std::current_exception(), self, nullptr,
                                                creating ? QStringLiteral("the product was uploaded")
                                                         : QStringLiteral("the product was changed"),
                                                creating ? QStringLiteral("Look it up by its barcode or name in "
                                                                          "Upload Product before uploading it again.")
                                                         : QStringLiteral("Look at the product in Product Info "
                                                                          "before changing it again."),
                                                QStringLiteral("Product upload: "))) {
            // For a creation m_saving stays set as well, so the form refuses a further save even
            // if it is not started from the button.
            if (creating)
                self->m_save->setEnabled(false);
            else
                self->m_saving = false;
            co_return;
        }
        // The user is told first, whatever the error is; whether it also travels on is decided
        // below.
        if (self) {
            self->m_saving = false;
            self->tellFailure(std::current_exception(), failed);
        }
        // The rule's refusal is an answer the person was given, not a fault.
        bool told = false;
        // Throwing the current exception again inside a nested try is a way to ask for its type.
        // Once the inner handler ends, the outer exception is the current one again, so the throw
        // below passes on the original.
        try {
            throw;
        } catch (const ProductClash::Refused &) {
            told = true;
        } catch (...) {
        }
        if (!told)
            throw;
        co_return;
    }
    if (!self)
        co_return;
    LoadingOverlay::dismiss(self);
    // Cleared before the status is looked at, so a form that stays open can save again.
    self->m_saving = false;
    // Only these three results close the form. After a 0, as from a cancelled question, it stays
    // with the typed values in place.
    if (status != 204 && status != foundSaved && status != madeActive)
        co_return;
    // The message outlives the form: it is shown in the window below it.
    SnackBar::show(self->window(), status == foundSaved
                                       ? QStringLiteral("This product was already uploaded by the earlier UPLOAD "
                                                        "that got no answer. It was not sent again.")
                                   : status == madeActive
                                       ? QStringLiteral("The inactive product of this name is active again, as it "
                                                        "was stored. No other product was made.")
                                       : success);
    // Last, because the message above still needs the form to find its window.
    Navigator::of(self).pop();
}

// Shows an error under `heading`, preferring the back end's own words where it gave a refusal. The
// error is thrown again here just to sort it by type.
void ProductUploadForm::tellFailure(std::exception_ptr error, const QString &heading)
{
    QString why;
    try {
        std::rethrow_exception(error);
    } catch (const ConnectionFailed &) {
        // Its no-connection dialog has told it.
        return;
    } catch (const BackendRefusal &refused) {
        why = refused.words();
    } catch (...) {
        why = exceptionText(std::current_exception());
    }
    PlainSnackBars::show(this, {heading + QStringLiteral(": ") + why});
}

// Sends a new product at most once per key. An earlier note is looked up first, then `complete`
// may fill in the info or end the matter, then the note is kept and the product sent. The result,
// good or bad, is reported to the notes.
QCoro::Task<int> ProductUploadForm::createOnce(QString key, InsertProduct::Info info,
                                               std::function<QCoro::Task<Completion>(InsertProduct::Info)> complete)
{
    QPointer<ProductUploadForm> self(this);
    auto lookUp = ProductNotes::beforeSending(this, key);
    const NoteLookup::Answer before = co_await std::move(lookUp);
    // On a stop verdict nothing may be sent, and the form stays open.
    if (!self || before.verdict == NoteLookup::Verdict::stop)
        co_return 0;
    // The earlier send did reach the shop, so this one is skipped and runSave() tells the user so.
    if (before.verdict == NoteLookup::Verdict::saved)
        co_return foundSaved;
    // The look-up took the overlay down; the send that follows shows it again.
    LoadingOverlay::show(this);
    // Optional: without it the info goes out as the caller built it.
    if (complete) {
        auto completing = complete(std::move(info));
        Completion completed = co_await std::move(completing);
        if (!self)
            co_return 0;
        // A number instead of an info means the matter is settled, and no note is kept because
        // nothing will be sent.
        if (const int *status = std::get_if<int>(&completed))
            co_return *status;
        info = std::move(std::get<InsertProduct::Info>(completed));
    }
    // Kept before it goes out: a kill or a closed window while it waits leaves the note.
    ProductNotes::keep(key, info.barcode.value_or(QString()), info.productName.value_or(QString()));
    int status = 0;
    try {
        // The info is moved away here, which is why the note took its barcode and name beforehand.
        auto call = CatalogueData::createProduct(self, std::move(info));
        status = co_await std::move(call);
    } catch (...) {
        // The notes get the error itself, as an unanswered send differs from a refused one. It is
        // then thrown on for runSave() to tell.
        ProductNotes::sent(key, std::current_exception());
        throw;
    }
    // Any status counts as an answer here, whatever its value.
    ProductNotes::sent(key);
    co_return status;
}
