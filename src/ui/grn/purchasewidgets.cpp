/*
 * Builds the parts that the purchase screens share: the counter page, the line form's helpers, the
 * save page and the sending of a note. buildCounter creates the widgets, and showState then sets
 * their texts and visibility from the provider. For a line, lineForm gathers the field texts,
 * updateMargin and updateProfit put their figures into the provider, and redrawFigures reads them
 * back into the labels. A save page is started by buildSaveFrame and completed by finishSaveFrame.
 * distributorAndGoodsStand and sendNote both need a pass from the write guard and check after
 * their waits whether the screen still exists.
 */
#include "grn/purchasewidgets.h"

#include "backend/backendrefusal.h"
#include "backend/shopsession.h"
#include "cartstore/purchasecartline.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/preferences.h"
#include "counter/countercontrols.h"
#include "grn/grnpageprovider.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/purchasenotes.h"
#include "grn/purchasesafterreplace.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The order matches the cell numbers in fillCartRow, from 0 for Product to 8 for TOTAL, so a
// column moved here must move there too. The last two of the eleven headers are empty, and
// fillCartRow leaves columns 9 and 10 alone.
const QStringList cartColumns{QStringLiteral("Product"), QStringLiteral("QTY"), QStringLiteral("HSN No."),
                              QStringLiteral("GST"),     QStringLiteral("MRP"), QStringLiteral("SP"),
                              QStringLiteral("PP"),      QStringLiteral("TAXABLE"), QStringLiteral("TOTAL"),
                              QString(),                 QString()};

// Drops the dialog's int result, giving confirmResetSupplier a task without a value to start; what
// a button does is in its callback, not in the result.
QCoro::Task<> awaitDialog(QCoro::Task<int> dialog)
{
    co_await std::move(dialog);
}

// ItemIsEnabled alone makes the cell neither selectable nor editable. Text cells can be cut short
// by the column width, so they get the tooltip, while figures do not. The cell has no owner until
// setItem hands it to the table.
QTableWidgetItem *item(const QString &text, bool figure, bool tips)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setTextAlignment(figure ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    if (!figure && tips)
        cell->setToolTip(text);
    return cell;
}
}

namespace PurchaseWidgets {
// Widgets are added in the order they stand on the page: app bar, distributor card, table, footer.
// `screen` must not have a layout yet, because Qt does not install a second one. The callbacks are
// moved out of `actions`, so none of them can be used twice here. The Counter holds plain pointers
// to widgets that live and die with the screen.
Counter buildCounter(QWidget *screen, const QString &title, TextController *productText,
                     TextController *supplierText, CounterActions actions)
{
    Counter c;
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *bar = new AppBar(title, [screen] { Navigator::of(screen).pop(); }, screen);
    c.productField = new EditTextWithValue(
        std::move(actions.searchProduct), QString(),
        QStringLiteral("Enter Product Name at leat 3 char/ Barcode last 5 digit"), 4, productText,
        QList<InputFilter>{}, false, bar);
    c.productField->setMinimumWidth(260);
    bar->layout()->addWidget(c.productField);
    // Takes the keyboard focus away from the text fields, so that what is keyed next goes to the
    // screen and not into a search.
    bar->addAction(QStringLiteral("Scan"), [screen] {
        screen->setFocus();
        Comman::showSnackBar(screen, QStringLiteral("Ready to scan"));
    });
    column->addWidget(bar);

    // The distributor card.
    auto *card = new QWidget(screen);
    auto *cardRow = new QHBoxLayout(card);
    auto *details = new QVBoxLayout;
    c.name = new QLabel(card);
    c.mobile = new QLabel(card);
    c.gstin = new QLabel(card);
    for (QLabel *l : {c.name, c.mobile, c.gstin})
        details->addWidget(l);
    details->addStretch(1);
    cardRow->addLayout(details, 1);
    auto *right = new QVBoxLayout;
    auto *searchRow = new QHBoxLayout;
    c.supplierField = new EditTextWithValue(std::move(actions.searchSupplier), QString(),
                                            QStringLiteral("Enter Distributor Name / Mobile Number"), 4,
                                            supplierText, QList<InputFilter>{}, false, card);
    c.addSupplier = GrnWidgets::button(QStringLiteral("+ Add Supplier"), card, std::move(actions.addSupplier));
    searchRow->addWidget(c.supplierField, 1);
    searchRow->addWidget(c.addSupplier);
    right->addLayout(searchRow);
    // This helper and the two after it capture by reference because they run only inside
    // buildCounter. The click handler outlives the call and therefore holds the list and its
    // callback by value.
    const auto resultList = [&](std::function<void(int)> clicked) {
        auto *list = new QListWidget(card);
        list->setMaximumHeight(200);
        // One line of text each: a long list is laid out without measuring every row.
        list->setUniformItemSizes(true);
        // Passes on the row number, not the item, so the caller's results must stand in the same
        // order as the rows of the list. With `screen` as context object the connection ends when
        // the screen does.
        QObject::connect(list, &QListWidget::itemClicked, screen,
                         [list, clicked = std::move(clicked)](QListWidgetItem *it) { clicked(list->row(it)); });
        right->addWidget(list);
        return list;
    };
    const auto busy = [&](const QString &name) {
        auto *row = new QWidget(card);
        // Both busy rows show the same text; the object name tells them apart.
        row->setObjectName(name);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->addWidget(CounterControls::spinner(row));
        line->addWidget(new QLabel(QStringLiteral("Searching..."), row));
        line->addStretch(1);
        right->addWidget(row);
        return row;
    };
    const auto none = [&](const QString &text) {
        auto *label = new QLabel(text, card);
        label->setContentsMargins(8, 8, 8, 8);
        right->addWidget(label);
        return label;
    };
    // Suppliers' rows come above products' in one column, so the order of these six calls is the
    // order on the page. Nothing is hidden here: showState has to run before the page makes sense.
    c.supplierBusy = busy(QStringLiteral("supplierSearching"));
    c.supplierNone = none(QStringLiteral("No Distributor Found."));
    c.supplierList = resultList(std::move(actions.supplierClicked));
    c.productBusy = busy(QStringLiteral("productSearching"));
    c.productNone = none(QStringLiteral("No Product Found."));
    c.productList = resultList(std::move(actions.productClicked));
    cardRow->addLayout(right, 1);
    column->addWidget(card);

    c.table = new QTableWidget(0, int(cartColumns.size()), screen);
    c.table->setHorizontalHeaderLabels(cartColumns);
    c.table->verticalHeader()->hide();
    c.table->setSelectionMode(QAbstractItemView::NoSelection);
    // The call without a column sets the mode of the whole header, so it must come before the one
    // that lets column 0 take the spare width; the other way round it would overwrite it.
    c.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    c.table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    c.table->setTextElideMode(Qt::ElideRight);
    column->addWidget(c.table, 1);

    c.footer = new QHBoxLayout;
    c.footer->setContentsMargins(8, 4, 8, 8);
    c.footer->addWidget(new QLabel(QStringLiteral("Total :"), screen));
    c.total = new QLabel(Theme::INR_SYM + QStringLiteral("  0"), screen);
    c.total->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    c.footer->addWidget(c.total);
    // A widget added to c.footer later lands after this stretch, at the right edge.
    c.footer->addStretch(1);
    column->addLayout(c.footer);
    return c;
}

// Works from its arguments alone and not from what was visible before, so it can be repeated after
// a change. It does not fill the result lists; their rows must be put in by the caller.
void showState(const Counter &c, const GrnPageProvider &provider, Results suppliers, Results products)
{
    const auto &supplier = provider.selectedSupplier();
    const auto show = [](const std::optional<QString> &v) { return v.value_or(QString()); };
    c.name->setText(QStringLiteral("Name : ") + (supplier ? show(supplier->name) : QString()));
    c.mobile->setText(QStringLiteral("Mobile : ") + (supplier ? show(supplier->mobile) : QString()));
    c.gstin->setText(QStringLiteral("Gst tin : ") + (supplier ? show(supplier->GSTIN) : QString()));
    const bool chosen = provider.hasDistributorRecord();
    c.supplierField->setVisible(!chosen);
    c.addSupplier->setVisible(!chosen);
    // A chosen distributor overrides the state passed in: `searching` is then treated as `hidden`,
    // and the busy row, the message and the list all disappear. Otherwise at most one of the three
    // is visible, as they test one value.
    const Results shownSuppliers = chosen ? Results::hidden : suppliers;
    c.supplierBusy->setVisible(shownSuppliers == Results::searching);
    c.supplierNone->setVisible(shownSuppliers == Results::nothingFound);
    c.supplierList->setVisible(shownSuppliers == Results::list);
    c.productBusy->setVisible(products == Results::searching);
    c.productNone->setVisible(products == Results::nothingFound);
    c.productList->setVisible(products == Results::list);
    // Tests the selected id, not the record that hides the supplier search: products can be
    // searched once there is an id to search them for.
    c.productField->setVisible(!provider.selectedSupplierId().isEmpty());
}

// The session is read before the provider is touched, so the early return leaves both it and
// `categories` as they were. A session without categories empties the list instead of keeping its
// earlier content.
void restoreDistributor(GrnPageProvider &provider, std::vector<ShopCategory::Records> &categories,
                        const DistributorPrefKeys &keys)
{
    try {
        const LoginResponse session = ShopSession::restore();
        categories = session.category && session.category->records ? *session.category->records
                                                                    : std::vector<ShopCategory::Records>{};
    } catch (const std::exception &) {
        // Without a session nothing is restored.
        return;
    }
    Preferences &prefs = Preferences::instance();
    SupplierDetail::Records &record = provider.supplierForRestore();
    // An empty preference counts as not stored and leaves the field alone. This fits
    // rememberDistributor, which writes an empty text for a missing value.
    const auto copy = [&](const QString &key, std::optional<QString> &into) {
        const QString value = prefs.getString(key, QString());
        if (!value.isEmpty())
            into = value;
    };
    copy(keys.name, record.name);
    copy(keys.mobile, record.mobile);
    copy(keys.gstin, record.GSTIN);
    const QString id = prefs.getString(keys.id, QString());
    // The id goes into the record and into the provider's selection together. Without a stored id
    // neither is set, even if a name was restored.
    if (!id.isEmpty()) {
        record.supplierId = id;
        provider.setSelectedSupplierId(id);
    }
}

// Writes all four keys, a missing value as empty text, so that nothing of the distributor
// remembered before survives beside the new one. After a distributor with a GSTIN, one without
// leaves that key empty instead of keeping the old number.
void rememberDistributor(const SupplierDetail::Records &supplier, const DistributorPrefKeys &keys)
{
    Preferences &prefs = Preferences::instance();
    prefs.setString(keys.name, supplier.name.value_or(QString()));
    prefs.setString(keys.mobile, supplier.mobile.value_or(QString()));
    prefs.setString(keys.gstin, supplier.GSTIN.value_or(QString()));
    prefs.setString(keys.id, supplier.supplierId.value_or(QString()));
}

// Row `r` must exist already, as setItem adds no rows. It deletes the item that was in the cell,
// so a row can be filled again in place.
void fillCartRow(QTableWidget *table, int r, const PurchaseCartLine &line, bool tips)
{
    table->setItem(r, 0, item(line.productName, false, tips));
    table->setItem(r, 1, item(Comman::numberText(line.quantity), true, tips));
    table->setItem(r, 2, item(line.hsnNo, false, tips));
    table->setItem(r, 3, item(QString::number(line.gst), true, tips));
    table->setItem(r, 4, item(Comman::formatDouble(line.mrp), true, tips));
    table->setItem(r, 5, item(Comman::formatDouble(line.sellingPrice), true, tips));
    table->setItem(r, 6, item(Comman::formatDouble(line.purchasePrice), true, tips));
    // Taxable value and total are worked out from the line at each fill, so a changed line needs
    // its row filled again.
    table->setItem(r, 7, item(Comman::formatDouble(GrnRules::taxable(line)), true, tips));
    table->setItem(r, 8, item(Comman::formatDouble(GrnRules::lineTotal(line)), true, tips));
}

QString supplierRow(const SupplierDetail::Records &s)
{
    return s.name.value_or(QString()) + QStringLiteral("   ") + s.mobile.value_or(QString());
}

// Returns while the dialog is still open, as the task is started and not awaited; `reset` runs
// later and on OK alone. Code after this call must not assume that anything was reset.
void confirmResetSupplier(QWidget *screen, std::function<void()> reset)
{
    Comman::Callback cancel = [screen] { Comman::closeDialog(screen); };
    // Closed first, as the reset may open dialogs of its own; closing may end this callback.
    Comman::Callback ok = [screen, reset = std::move(reset)] {
        const std::function<void()> run = reset;
        Comman::closeDialog(screen);
        run();
    };
    Async::startGuarded(awaitDialog(Comman::DialogWithTwoButton(
        QStringLiteral("CANCEL"), QStringLiteral("OK"), std::move(cancel), std::move(ok), screen,
        QStringLiteral("Reset supplier and product detail"), QStringLiteral("Reset Data"))));
}

QCoro::Task<bool> askEditScannedDuplicate(QWidget *screen)
{
    return Comman::askTwoWays(screen, QStringLiteral("Cancel"), QStringLiteral("Edit"),
                              QStringLiteral("Update product quantity, Product with same barcode already added in grn cart"),
                              QStringLiteral("Already added in cart"));
}

// Returns the column under the title bar, to which the caller adds the card's content. The side
// margins are 0 so that the bar reaches the edges, and content that needs space at the sides must
// bring its own.
QVBoxLayout *cardWithTitle(QFrame *card, const QString &objectName, const QString &title,
                           std::function<void()> closed)
{
    card->setObjectName(objectName);
    // The `#name` selector keeps the white background and rounded corners on the card; a style
    // without a selector would pass down to its children. The object name must therefore be one
    // that can stand in a selector.
    card->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(objectName));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 12);
    auto *titleBar = new QWidget(card);
    titleBar->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold;").arg(Theme::primaryDark.name()));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->addWidget(new QLabel(title, titleBar), 1);
    auto *cancel = new QPushButton(QStringLiteral("\u2715"), titleBar);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFlat(true);
    // The card is the context object, so `closed` is not called once the card is gone.
    QObject::connect(cancel, &QPushButton::clicked, card, std::move(closed));
    titleRow->addWidget(cancel);
    column->addWidget(titleBar);
    return column;
}

// The text is read as rich text whether required or not, so a literal "<" or "&" in a caption has
// to come in escaped.
QLabel *caption(const QString &text, bool required, QWidget *parent)
{
    auto *label = new QLabel(required ? GrnWidgets::required(text) : text, parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

// A text not among the items is added at the end and then chosen, so a stored value outside the
// usual choices is shown as it is. With the items 0, 5 and 12, the text 18 becomes index 3. The
// search compares the whole text, case included.
void choose(QComboBox *box, const QString &text)
{
    int index = box->findText(text);
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// Gives the first field with that label, or null when there is none, so a caller unsure of the
// label must test the result.
EditTextWithValue *lineField(const LineFields &fields, const QString &label)
{
    for (const auto &[l, f] : fields) {
        if (l == label)
            return f;
    }
    return nullptr;
}

// `fields` must hold all nine labels read below, since the result of lineField is used without a
// test. Texts are taken as typed, and updateMargin and updateProfit turn them into numbers. The
// expiry comes in as an argument because no widget passed here holds it.
GrnRules::LineForm lineForm(const LineFields &fields, const QComboBox *category, const QComboBox *gst,
                            const QComboBox *cess, const QCheckBox *rouge, const QString &expiryDate)
{
    GrnRules::LineForm f;
    f.productName = lineField(fields, LineLabel::name)->text();
    f.barcode = lineField(fields, LineLabel::barcode)->text();
    f.quantity = lineField(fields, LineLabel::quantity)->text();
    f.discount = lineField(fields, LineLabel::discount)->text();
    f.purchasePrice = lineField(fields, LineLabel::pp)->text();
    f.mrp = lineField(fields, LineLabel::mrp)->text();
    f.sellingPrice = lineField(fields, LineLabel::sp)->text();
    f.hsn = lineField(fields, LineLabel::hsn)->text();
    f.alertQuantity = lineField(fields, LineLabel::alert)->text();
    f.categoryName = category->currentText();
    f.gst = gst->currentText();
    f.cess = cess->currentText();
    f.rouge = rouge->isChecked();
    f.expiryDate = expiryDate;
    return f;
}

void updateMargin(GrnPageProvider &provider, const GrnRules::LineForm &f)
{
    // A discount written with a percent sign counts as 0 in this figure; one without it goes in as
    // a number. "10%" gives 0, while "10" is read by fieldNumber.
    const double discount = f.discount.contains(u'%') ? 0 : GrnRules::fieldNumber(f.discount);
    const auto margin = GrnRules::marginOn(GrnRules::fieldNumber(f.mrp), GrnRules::fieldNumber(f.purchasePrice),
                                           discount, GrnRules::fieldNumber(f.quantity),
                                           GrnRules::fieldNumber(f.gst), GrnRules::fieldNumber(f.cess));
    // The margin is rounded before it is stored, while updateProfit stores its figures as
    // computed.
    provider.setMarginInRs(round2(margin.inRs));
    provider.setMarginInPercent(round2(margin.inPercent));
}

void updateProfit(GrnPageProvider &provider, const GrnRules::LineForm &f)
{
    const double discount = f.discount.contains(u'%') ? 0 : GrnRules::fieldNumber(f.discount);
    // The same calculation as the margin, with the selling price in the place of the MRP; a change
    // to marginOn moves both figures.
    const auto profit = GrnRules::marginOn(GrnRules::fieldNumber(f.sellingPrice),
                                           GrnRules::fieldNumber(f.purchasePrice), discount,
                                           GrnRules::fieldNumber(f.quantity), GrnRules::fieldNumber(f.gst),
                                           GrnRules::fieldNumber(f.cess));
    provider.setProfitInRs(profit.inRs);
    provider.setProfitInPercent(profit.inPercent);
}

// Calculates nothing: after a field changes, updateMargin and updateProfit must run first, or the
// labels show the figures of the earlier text.
void redrawFigures(const GrnPageProvider &provider, QLabel *margin, QLabel *profit)
{
    margin->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(provider.marginInRs()) + QStringLiteral("  Or  ")
                    + Comman::formatDouble(provider.marginInPercent()) + u'%');
    profit->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(provider.profitInRs()) + QStringLiteral("  Or  ")
                    + Comman::formatDouble(provider.profitInPercent()) + u'%');
}

// Climbs the parents, so `content` may sit at some depth inside the dialog. The innermost
// OverlayDialog gets the result, and the return keeps an outer one from closing too. Without such
// a parent nothing happens.
void closeOverlay(QObject *content, int result)
{
    for (QObject *o = content->parent(); o; o = o->parent()) {
        if (auto *dialog = qobject_cast<OverlayDialog *>(o)) {
            dialog->close(result);
            return;
        }
    }
}

QCoro::Task<> showSavedThenCart(QWidget *screen, QString title, QString message)
{
    QPointer<QWidget> self(screen);
    auto told = PurchaseNotes::tell(screen, std::move(title), std::move(message));
    co_await std::move(told);
    if (!self)
        co_return;
    // Fetched before the pop, because the pop takes away the page that `screen` stands for and it
    // should not be used to look anything up afterwards.
    Navigator &navigator = Navigator::of(screen);
    navigator.pop();
    navigator.pushNamed(QStringLiteral("/cart_screen"));
}

// The first half of the save page. Rows that the screen adds to frame.form before calling
// finishSaveFrame stand between Total and Date. Until that call the form is not yet part of the
// column.
SaveFrame buildSaveFrame(QWidget *screen, const QString &title, const QString &total)
{
    SaveFrame frame;
    frame.column = new QVBoxLayout(screen);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->addWidget(new AppBar(title, [screen] { Navigator::of(screen).pop(); }, screen));
    frame.form = new QFormLayout;
    frame.form->setContentsMargins(24, 16, 24, 16);
    frame.form->setHorizontalSpacing(24);
    frame.form->setVerticalSpacing(12);
    frame.total = new QLabel(total, screen);
    frame.total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    frame.form->addRow(formLabel(QStringLiteral("Total"), true, screen), frame.total);
    return frame;
}

QLabel *formLabel(const QString &text, bool required, QWidget *parent)
{
    auto *label = new QLabel(required ? GrnWidgets::required(text) : text, parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

// `keptDate` is held by reference in the picker's callback, so it must live at least as long as
// the picker. It gives the picker its opening date and is overwritten when a day is picked.
std::pair<DatePicker *, QPushButton *> finishSaveFrame(QWidget *screen, const SaveFrame &frame, QString &keptDate,
                                                       std::function<void()> save)
{
    auto *date = new DatePicker(nullptr, [&keptDate](const QDate &day) {
        keptDate = day.toString(QStringLiteral("yyyy-MM-dd"));
    }, keptDate, screen);
    frame.form->addRow(formLabel(QStringLiteral("Date"), true, screen), date);
    frame.column->addLayout(frame.form);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *button = GrnWidgets::button(QStringLiteral("SAVE"), screen, std::move(save));
    row->addWidget(button);
    row->setContentsMargins(24, 0, 24, 0);
    frame.column->addLayout(row);
    frame.column->addStretch(1);
    return {date, button};
}

// Answers true when saveRefusal gives no reason against the save. False also stands for a pass not
// given and for a screen gone during the check, both without a message, so a caller should just
// stop on it.
QCoro::Task<bool> distributorAndGoodsStand(QWidget *screen, WriteGuard &guard, GrnPageProvider &provider,
                                           QString distributorId, std::vector<GrnProductTableData> lines)
{
    std::optional<WriteGuard::Pass> pass = guard.begin();
    if (!pass)
        co_return false;
    QPointer<QWidget> self(screen);
    auto checking = PurchasesAfterReplace::saveRefusal(
        screen, std::move(distributorId), provider.selectedSupplier().value_or(SupplierDetail::Records{}),
        std::move(lines));
    const std::optional<PurchasesAfterReplace::Refusal> refused = co_await std::move(checking);
    // Given back before the answer and before the refusal is shown: a save that follows can begin
    // a pass of its own, and the guard is not held while the message is open.
    pass.reset();
    if (!self)
        co_return false;
    if (!refused)
        co_return true;
    // A refusal for another reason leaves the distributor in place and is just told.
    if (refused->what == PurchasesAfterReplace::Refusal::What::distributor) {
        // Not the distributor shown: it leaves the counter, whose field then offers the search
        // again; the goods stay.
        provider.counter().forget(Preferences::instance());
        provider.readDistributorAgain();
    }
    auto telling = PurchaseNotes::tell(screen, PurchasesAfterReplace::refusalTitle, refused->words);
    co_await std::move(telling);
    co_return false;
}

// Ends in one of three ways: answer unknown, not saved, or saved. `failed` and `saved` are called
// without a check of the screen, so they must not rely on it still being there. When the answer is
// unknown neither of them runs.
QCoro::Task<> sendNote(QWidget *screen, WriteGuard &guard,
                       std::function<QCoro::Task<NoteReply>(std::function<void()>)> send,
                       std::function<void()> saved, std::function<void()> failed, NoteTexts texts)
{
    // The pass stays in this frame during the send. A call that gets none ends without sending or
    // showing anything.
    std::optional<WriteGuard::Pass> pass = guard.begin();
    if (!pass)
        co_return;
    QPointer<QWidget> self(screen);
    // Taken before the wait, since the screen may be gone afterwards while the overlay over its
    // window still has to be dismissed.
    QWidget *window = screen->window();
    NoteReply reply;
    QString failure;
    std::exception_ptr error;
    try {
        LoadingOverlay::show(window);
        // Despite its name it sends nothing again: it lets `send` take the loading overlay away.
        std::function<void()> retry = [window] { LoadingOverlay::dismiss(window); };
        auto call = send(std::move(retry));
        reply = co_await std::move(call);
        // A reply that came but was not saved sets `failure` and leaves `error` null, while an
        // exception sets both. The steps below use `error` to tell a lost answer from a plain
        // failure.
        if (!reply.saved)
            failure = QStringLiteral("the reply was not a saved note: ") + reply.said;
    } catch (const std::exception &e) {
        failure = exceptionText(e);
        error = std::current_exception();
    }
    // Dismissed for success and failure alike, before a message or dialog appears.
    LoadingOverlay::dismiss(window);
    // A write whose answer was lost keeps the note its sender kept before sending it.
    if (WriteOutcome::tellIfUnknown(error, self, &*pass, texts.unknownWhat, texts.unknownWhere, texts.log))
        co_return;
    // `failed` and the log come before the screen check, so the failure is recorded even if the
    // user has left the page; the snack bar needs the screen.
    if (!failure.isEmpty()) {
        failed();
        ErrorLog::logToFile(texts.log + failure);
        if (self)
            Comman::showSnackBar(screen, withRefusalWords(texts.notSaved, error));
        co_return;
    }
    // Saved: the cart is emptied now, so the button has nothing left to send.
    pass->holdOff();
    // Runs before the screen check, so the cart does not keep goods already booked when the page
    // was closed during the send.
    saved();
    if (!self)
        co_return;
    auto dialog = showSavedThenCart(screen, texts.savedTitle, texts.numberLabel + reply.number);
    co_await std::move(dialog);
}
}
