/*
 * Builds the form that adds a distributor to the shop and makes it the chosen one, and settles
 * adds whose outcome stayed unknown. DONE runs done(): it checks the form, looks up an earlier
 * unanswered add of the same mobile, asks whether the shop already has the mobile or GSTIN, and
 * only then sends. Each way to a distributor ends in choose(), which stores it, empties the form
 * and closes with 2. The field texts live in static controllers shared by every instance. The
 * dialog may be gone after a co_await in done(), so a QPointer is tested before members are
 * touched.
 */
#include "grn/addsupplierdialog.h"

#include "backend/apiclient.h"
#include "backend/backendrefusal.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "grn/distributorcheck.h"
#include "grn/grndata.h"
#include "grn/grnpageprovider.h"
#include "grn/grnwidgets.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/loadingoverlay.h"
#include "shell/notelookup.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The label is both the caption above the field and a text handed to the field itself; maxLength
// and allowed become its input filters, so checkForm() tests no upper length and no characters.
struct FieldSpec
{
    const char *label;
    int maxLength;
    const char *allowed;
};
const FieldSpec specs[6] = {{"Agency Name *", 60, "[0-9a-zA-Z. ]"}, {"Mobile Number *", 10, "[0-9]"},
                            {"LandLine Number ", 10, "[0-9]"},      {"GSTIN Number *", 20, "[0-9a-zA-Z]"},
                            {"Email ", 30, "[0-9a-zA-Z.@]"},        {"Address *", 120, "[0-9a-zA-Z. -/@]"}};
// Indexes into specs, the static controllers, m_fields, m_errors and the constructor's place
// table. A field that moves has to move in all of them.
enum { agency, mobile, landline, gstin, email, address };

// Words for one kept note, from the name and mobile done() put into it: name "Alpha" and mobile
// "98765" give "the distributor Alpha (mobile 98765)".
QString describeDistributor(const QJsonObject &note)
{
    return QStringLiteral("the distributor ") + note.value(u"name").toString() + QStringLiteral(" (mobile ")
           + note.value(u"mobile").toString() + u')';
}

// A distributor is known by its mobile: the shop's distributor of that number.
QCoro::Task<QJsonObject> findDistributor(QWidget *context, QJsonObject note)
{
    const QString number = note.value(u"mobile").toString();
    auto load = GrnData::allSuppliers(context);
    const AllSupplierDetailResponse list = co_await std::move(load);
    for (const SupplierDetail::Records &r : list.records.value_or(std::vector<SupplierDetail::Records>{})) {
        // The stored mobile is trimmed before it is compared, so "98765 " matches a note of
        // "98765". A record without an id is passed over, since it could not be chosen afterwards.
        if (r.mobile.value_or(QString()).trimmed() == number && r.supplierId && !r.supplierId->isEmpty())
            co_return QJsonObject{{QStringLiteral("supplierId"), *r.supplierId},
                                  {QStringLiteral("name"), r.name.value_or(QString())},
                                  {QStringLiteral("mobile"), number},
                                  {QStringLiteral("GSTIN"), r.GSTIN.value_or(QString())}};
    }
    // An empty object means that no distributor of the list has this mobile.
    co_return QJsonObject{};
}

// Ties the kept notes to their key, the mobile, and to the two functions above. The dialog and
// settleDistributors() use this same object, so both work on the same notes.
const NoteLookup::Kind distributorNotes{&KeptWrite::distributor(), QStringLiteral("mobile"), describeDistributor,
                                        findDistributor};
}

QCoro::Task<bool> settleDistributors(QWidget *context)
{
    return NoteLookup::settleAll(context, distributorNotes);
}

TextController *AddSupplierDialog::controller(int index)
{
    // Made on the first call and not deleted here: the texts outlive each dialog, and a new one
    // opens with what was typed before.
    static TextController *controllers[6] = {new TextController, new TextController, new TextController,
                                             new TextController, new TextController, new TextController};
    return controllers[index];
}

void AddSupplierDialog::resetForm()
{
    for (int i = 0; i < 6; ++i)
        controller(i)->clear();
}

AddSupplierDialog::AddSupplierDialog(GrnPageProvider &provider, QWidget *parent, DistributorPrefKeys keys)
    : QFrame(parent), m_provider(provider), m_keys(std::move(keys))
{
    setObjectName(QStringLiteral("AddSupplierCard"));
    setStyleSheet(QStringLiteral("#AddSupplierCard { background: white; border-radius: 8px; }"));
    setFixedWidth(500);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    auto *titleBar = new QWidget(this);
    titleBar->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold;").arg(Theme::primaryDark.name()));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->addWidget(new QLabel(QStringLiteral("Add Supplier"), titleBar), 1);
    auto *closeIcon = new QPushButton(QStringLiteral("\u2715"), titleBar);
    closeIcon->setObjectName(QStringLiteral("close"));
    closeIcon->setFlat(true);
    // The form is emptied here because closing alone would leave the texts in the static
    // controllers for the next opening.
    connect(closeIcon, &QPushButton::clicked, this, [this] {
        resetForm();
        close(0);
    });
    titleRow->addWidget(closeIcon);
    column->addWidget(titleBar);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(12, 8, 12, 0);
    // Rows: agency; mobile beside landline; GSTIN beside e-mail; address.
    const int place[6][3] = {{0, 0, 2}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}, {2, 1, 1}, {3, 0, 2}};
    // place gives row, column and column span: landline {1, 1, 1} sits in the second row's right
    // half, address {3, 0, 2} spans the whole fourth row. Editing a field clears its own error
    // label, which checkForm() relies on, as it never clears one itself.
    for (int i = 0; i < 6; ++i) {
        auto *cell = new QVBoxLayout;
        m_fields[i] = new EditTextWithValue(
            [this, i](const QString &) { m_errors[i]->clear(); }, controller(i)->text(),
            QString::fromLatin1(specs[i].label), 4, controller(i),
            QList<InputFilter>{InputFilters::lengthLimit(specs[i].maxLength),
                               InputFilters::allow(QString::fromLatin1(specs[i].allowed))},
            i == 0, this);
        m_errors[i] = new QLabel(this);
        m_errors[i]->setStyleSheet(QStringLiteral("color: #c62828; font-size: 11px;"));
        cell->addWidget(new QLabel(QString::fromLatin1(specs[i].label), this));
        cell->addWidget(m_fields[i]);
        cell->addWidget(m_errors[i]);
        grid->addLayout(cell, place[i][0], place[i][1], 1, place[i][2]);
    }
    column->addLayout(grid);
    m_done = GrnWidgets::button(QStringLiteral("DONE  "), this, [this] { Async::startGuarded(done()); });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_done);
    // Puts the button under the same guard that done() asks, so button and coroutine agree on
    // whether a write is under way.
    m_guard.addButton(m_done);
    row->setContentsMargins(12, 4, 12, 0);
    column->addLayout(row);
}

QCoro::Task<int> AddSupplierDialog::open(QWidget *context, GrnPageProvider &provider, DistributorPrefKeys keys)
{
    auto *dialog = new OverlayDialog(context);
    // Not dismissible, so the dialog ends through its own close(): 0 from the close icon, 2 from
    // choose(). The 2 also covers a distributor the shop had already.
    dialog->setDismissible(false);
    dialog->setContent(new AddSupplierDialog(provider, nullptr, std::move(keys)));
    dialog->open();
    co_return co_await dialog->waitClosed();
}

void AddSupplierDialog::close(int result)
{
    // The card does not know its overlay; it climbs its parents to the nearest OverlayDialog.
    // Without one, nothing is closed.
    for (QObject *o = parent(); o; o = o->parent()) {
        if (auto *dialog = qobject_cast<OverlayDialog *>(o)) {
            dialog->close(result);
            return;
        }
    }
}

bool AddSupplierDialog::checkForm()
{
    // No early return: every faulty field gets its message in one pass. Landline and e-mail are
    // optional and not tested. With the field's limit of 10 digits, the size test leaves exactly
    // 10 as valid: "98765" is refused.
    const auto text = [](int i) { return controller(i)->text(); };
    bool ok = true;
    auto fail = [&](int i, const char *message) {
        m_errors[i]->setText(QString::fromLatin1(message));
        ok = false;
    };
    if (text(agency).isEmpty())
        fail(agency, "Please Enter Agency Name");
    if (text(mobile).isEmpty())
        fail(mobile, "Please Enter Mobile Number");
    else if (text(mobile).size() < 10)
        fail(mobile, "Mobile Number should be of 10 digits");
    if (text(gstin).isEmpty())
        fail(gstin, "Please Enter GSTIN Number");
    if (text(address).isEmpty())
        fail(address, "Please Enter Address");
    return ok;
}

QCoro::Task<> AddSupplierDialog::done()
{
    if (m_guard.blocked() || !checkForm())
        co_return;
    // Both are taken before the first co_await: self tells later whether the dialog still exists,
    // and window lets the overlay be dismissed without going through this.
    QPointer<AddSupplierDialog> self(this);
    QWidget *window = this->window();
    AddSupplier::Info info;
    info.shopId = ShopSession::restore().shopId;
    info.name = controller(agency)->text();
    info.mobile = controller(mobile)->text();
    info.GSTIN = controller(gstin)->text();
    info.address = controller(address)->text();
    // An empty landline is sent as "0" and an empty e-mail as "NA", so these two optional fields
    // never go out blank.
    info.landLine = controller(landline)->text().isEmpty() ? QStringLiteral("0") : controller(landline)->text();
    info.email = controller(email)->text().isEmpty() ? QStringLiteral("NA") : controller(email)->text();
    // The pass is a local of the coroutine, so it is held across the awaits below and given up on
    // whichever return is taken. No pass means another write holds the guard.
    std::optional<WriteGuard::Pass> pass = m_guard.begin();
    if (!pass)
        co_return;
    // The same mobile sent again after an add that got no answer is looked up first.
    auto lookUp = NoteLookup::beforeSending(this, distributorNotes, *info.mobile);
    const NoteLookup::Answer before = co_await std::move(lookUp);
    if (!self || before.verdict == NoteLookup::Verdict::stop)
        co_return;
    // The earlier add did reach the shop. The record is rebuilt from the keys findDistributor()
    // filled in, and nothing is sent.
    if (before.verdict == NoteLookup::Verdict::saved) {
        SupplierDetail::Records record;
        record.supplierId = before.found.value(u"supplierId").toString();
        record.name = before.found.value(u"name").toString();
        record.mobile = before.found.value(u"mobile").toString();
        record.GSTIN = before.found.value(u"GSTIN").toString();
        choose(record);
        // Shown on the window and not on this, because choose() has just closed the dialog. It is
        // started without being awaited, as nothing here depends on its end.
        Async::startGuarded(Comman::showAlertDialog(
            {}, window,
            QStringLiteral("The distributor ") + *record.name + QStringLiteral(" (mobile ") + *record.mobile
                + QStringLiteral(") was already added by the earlier DONE that got no answer. It was not sent "
                                 "again, and it is now the chosen distributor."),
            QStringLiteral("Distributor added")));
        co_return;
    }
    // One distributor per mobile and per GSTIN: one the shop has is named and offered instead.
    std::optional<SupplierDetail::Records> holder;
    LoadingOverlay::show(window);
    try {
        auto reading = DistributorCheck::stored(this);
        const DistributorCheck::Distributors stored = co_await std::move(reading);
        holder = DistributorCheck::holder(stored, *info.mobile, *info.GSTIN);
    } catch (const std::exception &e) {
        LoadingOverlay::dismiss(window);
        // A lost connection has had its own dialog; the form keeps its text.
        if (self && !dynamic_cast<const ConnectionFailed *>(&e))
            Comman::showSnackBar(this, QStringLiteral("Try agian, Error !!: the shop's distributors could not be "
                                                      "read to check this one is not added twice (")
                                           + exceptionText(e) + u')');
        co_return;
    }
    // Dismissed before self is tested; otherwise a dialog destroyed during the read would leave
    // the overlay standing on the window.
    LoadingOverlay::dismiss(window);
    if (!self)
        co_return;
    // Either answer ends here without an add: choosing takes the stored record, Cancel leaves the
    // form open with its text.
    if (holder) {
        auto asking = Comman::askTwoWays(this, QStringLiteral("Cancel"), DistributorCheck::chooseChoice(*holder),
                                         DistributorCheck::refusal(*holder, *info.mobile, *info.GSTIN),
                                         QStringLiteral("Distributor added already"));
        const bool chosen = co_await std::move(asking);
        if (self && chosen)
            choose(*holder);
        co_return;
    }
    LoadingOverlay::show(window);
    AddSupplierResponse reply;
    // Kept before it goes out: a kill or a closed window while it waits leaves the note, and
    // DONE pressed again looks it up by its mobile before anything is sent.
    NoteLookup::keep(distributorNotes, QJsonObject{{QStringLiteral("mobile"), *info.mobile},
                                                   {QStringLiteral("name"), *info.name}});
    try {
        auto add = GrnData::addSupplier(this, info);
        reply = co_await std::move(add);
    } catch (const std::exception &e) {
        LoadingOverlay::dismiss(window);
        // The note is told of the failure before anyone else is, and even when the dialog is gone,
        // because the note and not the form is what a later DONE or settleDistributors() goes by.
        NoteLookup::sent(distributorNotes, *info.mobile, std::current_exception());
        // True means the outcome is unknown and the user has been told so; what follows is for an
        // add known to have failed.
        if (WriteOutcome::tellIfUnknown(std::current_exception(), self, nullptr,
                                        QStringLiteral("the distributor was added"),
                                        QStringLiteral("Pressing DONE again first looks it up by its mobile "
                                                       "among the shop's distributors, so it is not added twice."),
                                        QStringLiteral("Distributor add: ")))
            co_return;
        ErrorLog::logToFile(QStringLiteral("Distributor not added: ") + exceptionText(e));
        if (self)
            Comman::showSnackBar(this, withRefusalWords(QStringLiteral("Try agian, Error !!"), std::current_exception()));
        co_return;
    }
    LoadingOverlay::dismiss(window);
    // Comes before the test of self: the add was answered, so its note has to be settled even if
    // the dialog was closed meanwhile.
    NoteLookup::sent(distributorNotes, *info.mobile);
    if (!self)
        co_return;
    // Given up before the error dialog below is awaited, so the guard is not held for as long as
    // that message stays open.
    pass.reset();
    // An answer without an id gives nothing to choose. The form stays open and keeps its text.
    if (!reply.distributorId || reply.distributorId->isEmpty()) {
        auto shown = Comman::showMyDialogOneButton({}, this, QStringLiteral("Try agian, Error !!"),
                                                   QStringLiteral("Add Supplier Error"));
        co_await std::move(shown);
        co_return;
    }
    // Built from what was sent plus the id from the reply, so the distributor list need not be
    // read again.
    SupplierDetail::Records record;
    record.name = info.name;
    record.mobile = info.mobile;
    record.GSTIN = info.GSTIN;
    record.supplierId = *reply.distributorId;
    choose(record);
}

void AddSupplierDialog::choose(const SupplierDetail::Records &record)
{
    const QString id = record.supplierId.value_or(QString());
    Preferences &prefs = Preferences::instance();
    // The preferences are written before the provider is set, so whatever reacts to the provider
    // already reads the new distributor from them. Missing values are stored as empty strings,
    // which overwrites those of the distributor chosen before.
    prefs.setString(m_keys.name, record.name.value_or(QString()));
    prefs.setString(m_keys.mobile, record.mobile.value_or(QString()));
    prefs.setString(m_keys.gstin, record.GSTIN.value_or(QString()));
    prefs.setString(m_keys.id, id);
    m_provider.setSelectedSupplier(record);
    m_provider.setSelectedSupplierId(id);
    resetForm();
    close(2);
}
