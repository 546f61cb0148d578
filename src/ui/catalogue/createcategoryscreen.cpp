/*
 * Creates categories for the shop, either from names ticked in a template shop's list or from a
 * form for one name. Choosing a store type leads through getCategoryOfShop to the checkbox dialog,
 * or to the form for Other. Both ways pass m_guard, sort their names in namesToSend and send
 * through insertcategory, which keeps a note before each request so that a lost answer leads to a
 * lookup before a second send. selectedItems tells insertcategory whether a ticked turn is
 * running, and the file-wide text controllers outlast the screen.
 */
#include "createcategoryscreen.h"

#include "backend/createcategorynetwork.h"
#include "backend/shopsession.h"
#include "catalogue/catalogueui.h"
#include "shell/featureregistry.h"
#include "catalogue/categorytypeprovider.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/notelookup.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/zandrelapp.h"
#include "shell/writeguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {
// Built at first use by the accessors below and kept from then on, so text typed into the form is
// still there when the screen is opened again.
std::unique_ptr<TextController> nameText, descriptionText;

// Categories whose creation got no answer, by name: the next save of the name looks it up in
// the shop's categories before sending it again.
QString describeCategory(const QJsonObject &note)
{
    return QStringLiteral("the category ") + note.value(u"name").toString();
}

// Looks for the noted name among the categories of the session's own shop and answers with an
// object holding the stored name, or with an empty object when nothing matches.
QCoro::Task<QJsonObject> findCategory(QWidget *context, QJsonObject note)
{
    const QString name = note.value(u"name").toString().trimmed();
    ShopCategoryRequest request;
    request.shopId = ShopSession::restore().shopId;
    auto call = CreateCategoryNetwork::getCategory(request, context);
    const ShopCategoryResponse reply = co_await std::move(call);
    // A shop without categories may be answered without a list: none of them is there.
    for (const ShopCategory::Records &c : reply.records.value_or(std::vector<ShopCategory::Records>{})) {
        // Spaces at the ends and letter case do not count: a note for "dairy " finds a stored
        // "Dairy".
        if (c.Name.toText().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            co_return QJsonObject{{QStringLiteral("name"), c.Name.toText()}};
    }
    co_return QJsonObject{};
}

const QString &whereCategoriesShow = KeptWrite::category().whereToLook;

// The key has to be the one insertcategory writes into the note; describeCategory and findCategory
// read the name by it as well.
const NoteLookup::Kind categoryNotes{&KeptWrite::category(), QStringLiteral("name"), describeCategory, findCategory};

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// Tells a creation that got no reply in time, and the names the turn then left unsent. Save
// stays on: the note makes the next save of the name look it up before it goes again.
bool categoryOutcomeUnknown(QWidget *screen, std::exception_ptr error, const QString &name,
                            const QStringList &notSent)
{
    QStringList others;
    for (const QString &other : notSent)
        others << quoted(other);
    const QString lookedUp = QStringLiteral("first looks ") + quoted(name)
                             + QStringLiteral(" up in the shop's categories: found, it is not sent again; missing, it "
                                              "is sent (while the server may still be saving it, you are asked "
                                              "first).");
    // With Milk unanswered and Bread and Eggs behind it, the text starts with: Save, with them
    // ticked, first looks "Milk" up. It ends with: Then it sends "Bread", "Eggs". With nothing
    // behind Milk it starts with: Saving it again.
    QString next = (others.isEmpty() ? QStringLiteral("Saving it again ") : QStringLiteral("Save, with them ticked, "))
                   + lookedUp;
    if (!others.isEmpty())
        next += QStringLiteral(" Then it sends ") + others.join(QStringLiteral(", ")) + u'.';
    // The result goes back to the callers: on false they report or rethrow the error themselves.
    return WriteOutcome::tellIfUnknown(error, screen, nullptr,
                                       QStringLiteral("the category ") + quoted(name) + QStringLiteral(" was created"),
                                       whereCategoriesShow + u' ' + WriteOutcome::restNotSent(others, next),
                                       QStringLiteral("Category creation: "));
}

// The dialog stays open while its names are sent, and closes after the last; a turn that
// stopped short leaves it open with what is still to send ticked.
QCoro::Task<> sendAndClose(QPointer<CreateCategoryScreen> self, QPointer<OverlayDialog> dialog,
                           QPointer<QListWidget> list, QStringList ticked)
{
    if (!self)
        co_return;
    auto send = self->saveTicked(std::move(ticked));
    const CreateCategoryScreen::TickedOutcome outcome = co_await std::move(send);
    // The sending does not depend on the dialog; once that is gone there are no ticks left to
    // correct.
    if (!dialog)
        co_return;
    // A name the server refused is in neither list, so it does not hold the dialog open;
    // insertcategory has already shown a snack bar for it.
    if (outcome.left.isEmpty()) {
        dialog->close(1);
        co_return;
    }
    // What is created leaves the ticks, so that Save sends only what is still to send.
    for (int i = 0; list && i < list->count(); ++i) {
        if (outcome.created.contains(list->item(i)->text()))
            list->item(i)->setCheckState(Qt::Unchecked);
    }
}
}

TextController &CreateCategoryScreen::categoryNameController()
{
    if (!nameText)
        nameText = std::make_unique<TextController>();
    return *nameText;
}

TextController &CreateCategoryScreen::descriptionController()
{
    if (!descriptionText)
        descriptionText = std::make_unique<TextController>();
    return *descriptionText;
}

// The first entry has to equal the label that CategorytypeProvider starts with and resets to,
// since setCurrentText selects an entry by its exact text.
const QStringList &CreateCategoryScreen::shopItems()
{
    static const QStringList items{QStringLiteral("Select Store Type"), QStringLiteral("Departmental Store"),
                                   QStringLiteral("Restaurant"), QStringLiteral("Dairy"), QStringLiteral("Other")};
    return items;
}

// Gives the id of the shop whose categories are offered for ticking. Other and the first entry
// have none and give an empty string; onStoreType then tells those two apart.
QString CreateCategoryScreen::templateShop(const QString &storeType)
{
    if (storeType == u"Departmental Store")
        return QStringLiteral("83");
    if (storeType == u"Restaurant")
        return QStringLiteral("171");
    if (storeType == u"Dairy")
        return QStringLiteral("155");
    return QString();
}

CreateCategoryScreen::CreateCategoryScreen(QWidget *parent) : QWidget(parent)
{
    auto *bar = new AppBar(QStringLiteral("Create Category"), [this] { Navigator::of(this).pop(); }, this);
    m_storeType = new QComboBox(this);
    m_storeType->addItems(shopItems());
    auto &holder = catalogueRegistry().get<CategorytypeProvider>();
    m_storeType->setCurrentText(holder.storeType());
    // Label changes made elsewhere, such as the reset by the dialog's buttons, reach the box this
    // way. The box is the context object, so the connection ends with it.
    connect(&holder, &StateHolder::changed, m_storeType, [this] {
        m_storeType->setCurrentText(catalogueRegistry().get<CategorytypeProvider>().storeType());
    });
    // textActivated fires on a user's choice and not on setCurrentText, so the update above does
    // not start another category request.
    connect(m_storeType, &QComboBox::textActivated, this, [this](const QString &type) { onStoreType(type); });
    m_hiddenSave = new QPushButton(QStringLiteral("SAVE "), this);

    m_form = new QWidget(this);
    auto *form = new QFormLayout(m_form);
    form->addRow(QStringLiteral("Name"),
                 new EditTextWithValue({}, categoryNameController().text(), QStringLiteral("Enter Category Name"), 4,
                                       &categoryNameController(), QList<InputFilter>{InputFilters::lengthLimit(25)}, false,
                                       m_form));
    form->addRow(QStringLiteral("Description"),
                 new EditTextWithValue({}, descriptionController().text(), QStringLiteral("Enter Category Description"), 4,
                                       &descriptionController(), QList<InputFilter>{InputFilters::lengthLimit(25)}, false,
                                       m_form));
    auto *delivery = new QComboBox(m_form);
    delivery->addItems({QStringLiteral("Yes"), QStringLiteral("NO")});
    // The choice is static, which is why the lambda below needs no capture, and a reopened screen
    // starts with the last one made.
    delivery->setCurrentText(homeDeliveryChoice);
    connect(delivery, &QComboBox::textActivated, this, [](const QString &choice) { homeDeliveryChoice = choice; });
    form->addRow(QStringLiteral("HomeDelivery"), delivery);
    m_formSave = new QPushButton(QStringLiteral("Save "), m_form);
    // This button and the dialog's Save are registered with the same guard, since either one
    // starts a creation turn.
    m_guard.addButton(m_formSave);
    connect(m_formSave, &QPushButton::clicked, this, [this] { Async::startGuarded(saveForm()); });
    form->addRow(m_formSave);
    m_form->hide();

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 16);
    body->addWidget(m_storeType);
    body->addWidget(m_hiddenSave, 0, Qt::AlignLeft);
    body->addWidget(m_form);
    body->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);

    // Looked at now and again after the delay of one second, as the notice may have been shown
    // meanwhile. The timer is bound to this screen, so leaving early shows nothing.
    if (connectionNotice) {
        QTimer::singleShot(1000, this, [this] {
            if (!connectionNotice)
                return;
            connectionNotice = false;
            QString first = QStringLiteral("Yes");
            QString message = QStringLiteral("This feature requires an internet connection.");
            QString title = QStringLiteral("Connection Required");
            auto *dialog = new OverlayDialog(this);
            auto *card = new QFrame;
            card->setObjectName(QStringLiteral("noticeCard"));
            card->setStyleSheet(QStringLiteral("#noticeCard { background: white; border-radius: 4px; }"));
            auto *v = new QVBoxLayout(card);
            auto *t = new QLabel(QStringLiteral("<b>") + title + QStringLiteral("</b>"), card);
            v->addWidget(t);
            v->addWidget(new QLabel(message, card));
            auto *yes = new QPushButton(first, card);
            connect(yes, &QPushButton::clicked, dialog, [dialog] { dialog->close(1); });
            v->addWidget(yes, 0, Qt::AlignRight);
            dialog->setContent(card);
            dialog->open();
        });
    }
}

CreateCategoryScreen::~CreateCategoryScreen()
{
    // Arms the notice again, so that the next opening of the screen shows it.
    connectionNotice = true;
}

void CreateCategoryScreen::onStoreType(const QString &storeType)
{
    // Goes back to the view without the form first; the branch for Other below swaps the two
    // again.
    m_form->hide();
    m_hiddenSave->show();
    catalogueRegistry().get<CategorytypeProvider>().setStoreType(storeType);
    const QString shop = templateShop(storeType);
    if (!shop.isEmpty()) {
        Async::startGuarded(getCategoryOfShop(shop));
    } else if (storeType == u"Other") {
        m_form->show();
        m_hiddenSave->hide();
        // With an empty selection insertcategory shows its success message itself, which a
        // creation from the form relies on.
        selectedItems.clear();
    } else {
        selectedItems.clear();
    }
}

QCoro::Task<> CreateCategoryScreen::getCategoryOfShop(QString shopId)
{
    QPointer<CreateCategoryScreen> self(this);
    LoadingOverlay::show(this);
    QStringList names;
    try {
        ShopCategoryRequest request;
        // This is the template's shop; insertcategory later creates the ticked names in the shop
        // of the session.
        request.shopId = shopId;
        auto call = CreateCategoryNetwork::getCategory(request, this);
        const ShopCategoryResponse reply = co_await std::move(call);
        // Unlike in findCategory, a reply without a list is an error here, as there would be
        // nothing to offer for ticking.
        if (!reply.records)
            throw PosError(QStringLiteral("a category reply without records"));
        for (const ShopCategory::Records &c : *reply.records)
            names.append(c.Name.toText());
    } catch (...) {
        // The overlay has to go first, because reportAndFailCatalogue throws and nothing after it
        // runs.
        if (self)
            LoadingOverlay::dismiss(self);
        reportAndFailCatalogue();
    }
    if (!self)
        co_return;
    LoadingOverlay::dismiss(self);
    self->showCheckboxDialog(names);
}

void CreateCategoryScreen::showCheckboxDialog(const QStringList &names)
{
    auto *dialog = new OverlayDialog(this);
    dialog->setDismissible(false);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("checkCard"));
    card->setStyleSheet(QStringLiteral("#checkCard { background: white; border-radius: 4px; }"));
    card->setMinimumSize(360, 320);
    auto *v = new QVBoxLayout(card);
    auto *title = new QLabel(QStringLiteral("<b>Select Categories</b>"), card);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    auto *list = new QListWidget(card);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A tap on the name ticks the row too. A tap on the box itself is ticked by the list (it
    // reports no press then, only the change) before the click arrives; toggling again would
    // undo it.
    auto boxTicked = std::make_shared<QListWidgetItem *>(nullptr);
    // Marks a change made by the click handler itself, so that itemChanged does not take it for a
    // tap on the box.
    auto toggling = std::make_shared<bool>(false);
    // A press comes with a tap on the name and clears what an earlier change left behind, such as
    // the unticking in sendAndClose; otherwise that tap could pass for one on the box.
    connect(list, &QListWidget::itemPressed, list, [boxTicked](QListWidgetItem *) { *boxTicked = nullptr; });
    connect(list, &QListWidget::itemChanged, list, [boxTicked, toggling](QListWidgetItem *item) {
        if (!*toggling)
            *boxTicked = item;
    });
    connect(list, &QListWidget::itemClicked, list, [boxTicked, toggling](QListWidgetItem *item) {
        // For a tap on the name of an unticked row the press has set null, so nothing matches here
        // and the row is toggled to checked.
        const bool byBox = *boxTicked == item;
        *boxTicked = nullptr;
        if (byBox)
            return;
        *toggling = true;
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        *toggling = false;
    });
    v->addWidget(list, 1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), card);
    cancel->setStyleSheet(QStringLiteral("color: white; background: #e53935; padding: 6px 14px;"));
    m_dialogSave = new QPushButton(QStringLiteral("Save"), card);
    m_dialogSave->setStyleSheet(QStringLiteral("color: white; background: #43a047; padding: 6px 14px;"));
    m_guard.addButton(m_dialogSave);
    QPointer<CreateCategoryScreen> self(this);
    connect(cancel, &QPushButton::clicked, dialog, [self, dialog] {
        if (self)
            catalogueRegistry().get<CategorytypeProvider>().reset();
        dialog->close(0);
    });
    connect(m_dialogSave, &QPushButton::clicked, dialog, [self, dialog, list] {
        // While a turn is running this returns early, which keeps its selectedItems from being
        // overwritten below.
        if (!self || self->m_guard.blocked())
            return;
        QStringList ticked;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                ticked.append(list->item(i)->text());
        }
        selectedItems = ticked;
        catalogueRegistry().get<CategorytypeProvider>().reset();
        if (ticked.isEmpty()) {
            PlainSnackBars::show(self, {QStringLiteral("No items selected")});
            dialog->close(0);
            return;
        }
        // The dialog and the list are handed over as QPointers, because either can be gone by the
        // time the sending ends.
        Async::startGuarded(sendAndClose(self, dialog, list, ticked));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_dialogSave);
    v->addLayout(buttons);
    // The member points to a button inside the dialog's card, so it is dropped when the dialog
    // closes.
    connect(dialog, &OverlayDialog::closed, this, [self] {
        if (self)
            self->m_dialogSave = nullptr;
    });
    dialog->setContent(card);
    dialog->open();
}

// Sends the names one at a time, goes on after a refusal and stops at the first error. The outcome
// tells sendAndClose which ticks to remove and whether the dialog may close.
QCoro::Task<CreateCategoryScreen::TickedOutcome> CreateCategoryScreen::saveTicked(QStringList ticked)
{
    QPointer<CreateCategoryScreen> self(this);
    TickedOutcome outcome;
    // The pass lives in this coroutine and so covers the lookups as well as the sends. Without one
    // nothing is sent and the whole list is returned as left, which keeps the dialog open.
    std::optional<WriteGuard::Pass> pass = m_guard.begin();
    if (!pass) {
        outcome.left = ticked;
        co_return outcome;
    }
    // While they are sent, the ticked names keep each single acceptance quiet.
    selectedItems = ticked;
    auto sorting = namesToSend(ticked);
    const Sorted sorted = co_await std::move(sorting);
    if (!self)
        co_return outcome;
    // Names found in the shop count as created, so their ticks go. Those kept unresolved stay
    // ticked and rule out the success message at the end.
    outcome.created = sorted.found;
    outcome.left = sorted.kept;
    bool allCreated = sorted.kept.isEmpty();
    for (qsizetype i = 0; i < sorted.send.size(); ++i) {
        const QString &name = sorted.send[i];
        bool accepted = false;
        std::exception_ptr error;
        try {
            auto send = insertcategory(name, QString(), QStringLiteral("Y"));
            accepted = co_await std::move(send);
        } catch (...) {
            error = std::current_exception();
        }
        if (!self)
            co_return outcome;
        if (!error) {
            if (accepted)
                outcome.created << name;
            // A refusal is remembered but does not end the turn, since the server did answer; the
            // next name still goes out.
            allCreated = accepted && allCreated;
            continue;
        }
        // The turn stops here: this one may be created (its answer was lost) or was not sent
        // (no connection), and those after it were never sent.
        const QStringList rest = sorted.send.mid(i + 1);
        // With A, B and C to send, A accepted and B failing, created gains A and left gains B and
        // C, behind the names already kept.
        outcome.left << name << rest;
        selectedItems.clear();
        if (!categoryOutcomeUnknown(self, error, name, rest))
            Async::reportUncaught(error);
        co_return outcome;
    }
    // Ends the quiet turn, so that a later creation from the form shows its own message again; the
    // exit after an error does the same.
    selectedItems.clear();
    // Success only when every ticked category is there; each refusal has said so.
    if (allCreated && !sorted.send.isEmpty())
        PlainSnackBars::show(self, {QStringLiteral("Category Updated Successfully.Please login the App")});
    co_return outcome;
}

QCoro::Task<> CreateCategoryScreen::saveForm()
{
    // Tested ahead of the empty-name message, so a further click during a running save does
    // nothing at all.
    if (m_guard.blocked())
        co_return;
    const QString name = categoryNameController().text();
    if (name.isEmpty()) {
        PlainSnackBars::show(this, {QStringLiteral("Category Name Can't be empty")});
        co_return;
    }
    QPointer<CreateCategoryScreen> self(this);
    // Held until the coroutine ends, over the lookup and the creation together.
    std::optional<WriteGuard::Pass> pass = m_guard.begin();
    auto sorting = namesToSend({name});
    const Sorted sorted = co_await std::move(sorting);
    if (!self)
        co_return;
    if (!sorted.found.isEmpty()) {
        // Found created: the form ends as after its own creation.
        categoryNameController().clear();
        descriptionController().clear();
    }
    // Either the name was found in the shop or its note stayed unresolved; in both cases nothing
    // goes out now.
    if (sorted.send.isEmpty())
        co_return;
    try {
        // The choice NO is sent as N, anything else as Y.
        auto send = insertcategory(name, descriptionController().text(),
                                   homeDeliveryChoice == u"NO" ? QStringLiteral("N") : QStringLiteral("Y"));
        co_await std::move(send);
    } catch (...) {
        // Without a reply in time the category may have been created: its note makes the next
        // Save look it up before it is sent again.
        if (self && categoryOutcomeUnknown(self, std::current_exception(), name, {}))
            co_return;
        // A failure that was not told above goes on to Async::startGuarded, which the button's
        // handler started this coroutine with.
        throw;
    }
}

// Sends one creation and returns true for status 200 or 204. Any other status returns false, with
// a snack bar while the screen is there; a request that fails throws, after NoteLookup::sent has
// been given the error.
QCoro::Task<bool> CreateCategoryScreen::insertcategory(QString name, QString description, QString homeDelivery)
{
    QPointer<CreateCategoryScreen> self(this);
    CreateCategoryRequest request;
    request.info.Name = name;
    request.info.categoryDescription = description;
    request.info.shopId = ShopSession::restore().shopId;
    request.info.homeDelivery = homeDelivery;
    int status = 0;
    // Kept before it goes out: a kill or a closed window while it waits leaves the note.
    NoteLookup::keep(categoryNotes, QJsonObject{{QStringLiteral("name"), name}});
    try {
        auto call = CreateCategoryNetwork::createShopCategory(request, this);
        status = co_await std::move(call);
    } catch (...) {
        NoteLookup::sent(categoryNotes, name, std::current_exception());
        throw;
    }
    // An answer came, be it a refusal, so this call carries no error, unlike the one in the
    // handler above.
    NoteLookup::sent(categoryNotes, name);
    // The caller still gets the result, but the form's texts and the snack bars are left alone
    // once the screen is gone.
    if (!self)
        co_return status == 200 || status == 204;
    if (status == 200 || status == 204) {
        categoryNameController().clear();
        descriptionController().clear();
        // A ticked turn fills selectedItems and shows one message at its end, so this one is for
        // the form.
        if (selectedItems.isEmpty())
            PlainSnackBars::show(self, {QStringLiteral("Category Updated Successfully.Please login the App")});
        co_return true;
    }
    PlainSnackBars::show(self, {QStringLiteral("Category Update Failed.")});
    co_return false;
}

// Asks about the names one after another and keeps their order within each list. If Milk is
// answered with saved, Bread with stop and Eggs with neither, found holds Milk, kept holds Bread
// and send holds Eggs.
QCoro::Task<CreateCategoryScreen::Sorted> CreateCategoryScreen::namesToSend(QStringList names)
{
    QPointer<CreateCategoryScreen> self(this);
    Sorted sorted;
    for (const QString &name : names) {
        auto lookUp = NoteLookup::beforeSending(this, categoryNotes, name);
        const NoteLookup::Answer before = co_await std::move(lookUp);
        if (!self)
            co_return Sorted{};
        // A name kept unresolved holds back only itself: a name never sent has nothing to look up.
        if (before.verdict == NoteLookup::Verdict::stop)
            sorted.kept << name;
        else
            (before.verdict == NoteLookup::Verdict::saved ? sorted.found : sorted.send) << name;
    }
    // The dialog is started and not awaited, so the names in send go out while it may still be
    // open.
    if (!sorted.found.isEmpty())
        Async::startGuarded(Comman::showAlertDialog(
            {}, this,
            QStringLiteral("Already created: ") + sorted.found.join(QStringLiteral(", "))
                + QStringLiteral(". It was not sent again. Please login the App to see it."),
            QStringLiteral("Category Updated")));
    co_return sorted;
}

// Goes through the kept category notes without a save of a name, using the same Kind, so
// findCategory matches names by the same rule here.
QCoro::Task<bool> settleCategories(QWidget *context)
{
    return NoteLookup::settleAll(context, categoryNotes);
}
