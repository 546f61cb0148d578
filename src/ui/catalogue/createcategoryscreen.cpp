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
std::unique_ptr<TextController> nameText, descriptionText;

// Categories whose creation got no answer, by name: the next save of the name looks it up in
// the shop's categories before sending it again.
QString describeCategory(const QJsonObject &note)
{
    return QStringLiteral("the category ") + note.value(u"name").toString();
}

QCoro::Task<QJsonObject> findCategory(QWidget *context, QJsonObject note)
{
    const QString name = note.value(u"name").toString().trimmed();
    ShopCategoryRequest request;
    request.shopId = ShopSession::restore().shopId;
    auto call = CreateCategoryNetwork::getCategory(request, context);
    const ShopCategoryResponse reply = co_await std::move(call);
    // A shop without categories may be answered without a list: none of them is there.
    for (const ShopCategory::Records &c : reply.records.value_or(std::vector<ShopCategory::Records>{})) {
        if (c.Name.toText().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            co_return QJsonObject{{QStringLiteral("name"), c.Name.toText()}};
    }
    co_return QJsonObject{};
}

const NoteLookup::Kind categoryNotes{QStringLiteral("category"), QStringLiteral("name"), describeCategory,
                                     findCategory,
                                     QStringLiteral("New categories reach the program at the next login: look for "
                                                    "it then in the Category choice of UploadProduct.")};

// Tells a creation that got no reply in time; the screen's Save buttons stay off.
bool categoryOutcomeUnknown(QWidget *screen, std::exception_ptr error)
{
    return WriteOutcome::tellIfUnknown(error, screen, nullptr, QStringLiteral("the category was created"),
                                       QStringLiteral("New categories reach the program at the next login: look for "
                                                      "it then in the Category choice of UploadProduct. Saving it "
                                                      "again first looks it up in the shop's categories."),
                                       QStringLiteral("Category creation: "));
}

// The dialog stays open while its names are sent, and closes after the last.
QCoro::Task<> sendAndClose(QPointer<CreateCategoryScreen> self, QPointer<OverlayDialog> dialog, QStringList ticked)
{
    if (!self)
        co_return;
    auto send = self->saveTicked(std::move(ticked));
    co_await std::move(send);
    if (dialog)
        dialog->close(1);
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

const QStringList &CreateCategoryScreen::shopItems()
{
    static const QStringList items{QStringLiteral("Select Store Type"), QStringLiteral("Departmental Store"),
                                   QStringLiteral("Restaurant"), QStringLiteral("Dairy"), QStringLiteral("Other")};
    return items;
}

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
    connect(&holder, &StateHolder::changed, m_storeType, [this] {
        m_storeType->setCurrentText(catalogueRegistry().get<CategorytypeProvider>().storeType());
    });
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
    delivery->setCurrentText(homeDeliveryChoice);
    connect(delivery, &QComboBox::textActivated, this, [](const QString &choice) { homeDeliveryChoice = choice; });
    form->addRow(QStringLiteral("HomeDelivery"), delivery);
    m_formSave = new QPushButton(QStringLiteral("Save "), m_form);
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
    connectionNotice = true;
}

void CreateCategoryScreen::setSending(bool sending)
{
    m_sending = sending;
    m_formSave->setEnabled(!sending);
    if (m_dialogSave)
        m_dialogSave->setEnabled(!sending);
}

void CreateCategoryScreen::onStoreType(const QString &storeType)
{
    m_form->hide();
    m_hiddenSave->show();
    catalogueRegistry().get<CategorytypeProvider>().setStoreType(storeType);
    const QString shop = templateShop(storeType);
    if (!shop.isEmpty()) {
        Async::startGuarded(getCategoryOfShop(shop));
    } else if (storeType == u"Other") {
        m_form->show();
        m_hiddenSave->hide();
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
        request.shopId = shopId;
        auto call = CreateCategoryNetwork::getCategory(request, this);
        const ShopCategoryResponse reply = co_await std::move(call);
        if (!reply.records)
            throw PosError(QStringLiteral("a category reply without records"));
        for (const ShopCategory::Records &c : *reply.records)
            names.append(c.Name.toText());
    } catch (...) {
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
    auto toggling = std::make_shared<bool>(false);
    connect(list, &QListWidget::itemPressed, list, [boxTicked](QListWidgetItem *) { *boxTicked = nullptr; });
    connect(list, &QListWidget::itemChanged, list, [boxTicked, toggling](QListWidgetItem *item) {
        if (!*toggling)
            *boxTicked = item;
    });
    connect(list, &QListWidget::itemClicked, list, [boxTicked, toggling](QListWidgetItem *item) {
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
    QPointer<CreateCategoryScreen> self(this);
    connect(cancel, &QPushButton::clicked, dialog, [self, dialog] {
        if (self)
            catalogueRegistry().get<CategorytypeProvider>().reset();
        dialog->close(0);
    });
    connect(m_dialogSave, &QPushButton::clicked, dialog, [self, dialog, list] {
        if (!self || self->m_sending)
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
        Async::startGuarded(sendAndClose(self, dialog, ticked));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_dialogSave);
    v->addLayout(buttons);
    connect(dialog, &OverlayDialog::closed, this, [self] {
        if (self)
            self->m_dialogSave = nullptr;
    });
    dialog->setContent(card);
    dialog->open();
}

QCoro::Task<> CreateCategoryScreen::saveTicked(QStringList ticked)
{
    QPointer<CreateCategoryScreen> self(this);
    // While they are sent, the ticked names keep each single acceptance quiet.
    selectedItems = ticked;
    setSending(true);
    auto settling = namesToSend(ticked);
    const std::optional<QStringList> toSend = co_await std::move(settling);
    if (!self)
        co_return;
    if (!toSend || toSend->isEmpty()) {
        selectedItems.clear();
        setSending(false);
        co_return;
    }
    ticked = *toSend;
    bool allAccepted = true;
    try {
        for (const QString &name : ticked) {
            auto send = insertcategory(name, QString(), QStringLiteral("Y"));
            const bool accepted = co_await std::move(send);
            allAccepted = accepted && allAccepted;
            if (!self)
                co_return;
        }
    } catch (...) {
        if (self && categoryOutcomeUnknown(self, std::current_exception())) {
            selectedItems.clear();
            co_return;
        }
        if (self)
            self->setSending(false);
        throw;
    }
    selectedItems.clear();
    self->setSending(false);
    // Success only when every ticked category was accepted; each refusal has said so.
    if (allAccepted)
        PlainSnackBars::show(self, {QStringLiteral("Category Updated Successfully.Please login the App")});
}

QCoro::Task<> CreateCategoryScreen::saveForm()
{
    if (m_sending)
        co_return;
    const QString name = categoryNameController().text();
    if (name.isEmpty()) {
        PlainSnackBars::show(this, {QStringLiteral("Category Name Can't be empty")});
        co_return;
    }
    QPointer<CreateCategoryScreen> self(this);
    setSending(true);
    auto settling = namesToSend({name});
    const std::optional<QStringList> toSend = co_await std::move(settling);
    if (!self)
        co_return;
    if (!toSend || toSend->isEmpty()) {
        if (toSend) {
            // Found created: the form ends as after its own creation.
            categoryNameController().clear();
            descriptionController().clear();
        }
        setSending(false);
        co_return;
    }
    try {
        auto send = insertcategory(name, descriptionController().text(),
                                   homeDeliveryChoice == u"NO" ? QStringLiteral("N") : QStringLiteral("Y"));
        co_await std::move(send);
    } catch (...) {
        // Without a reply in time the category may have been created: Save stays off while
        // the screen is open, so that the same press cannot create it twice.
        if (self && categoryOutcomeUnknown(self, std::current_exception()))
            co_return;
        if (self)
            self->setSending(false);
        throw;
    }
    if (self)
        self->setSending(false);
}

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
    NoteLookup::sent(categoryNotes, name);
    if (!self)
        co_return status == 200 || status == 204;
    if (status == 200 || status == 204) {
        categoryNameController().clear();
        descriptionController().clear();
        if (selectedItems.isEmpty())
            PlainSnackBars::show(self, {QStringLiteral("Category Updated Successfully.Please login the App")});
        co_return true;
    }
    PlainSnackBars::show(self, {QStringLiteral("Category Update Failed.")});
    co_return false;
}

QCoro::Task<std::optional<QStringList>> CreateCategoryScreen::namesToSend(QStringList names)
{
    QPointer<CreateCategoryScreen> self(this);
    QStringList created;
    for (const QString &name : QStringList(names)) {
        auto lookUp = NoteLookup::beforeSending(this, categoryNotes, name);
        const NoteLookup::Answer before = co_await std::move(lookUp);
        if (!self || before.verdict == NoteLookup::Verdict::stop)
            co_return std::nullopt;
        if (before.verdict == NoteLookup::Verdict::saved) {
            created << name;
            names.removeAll(name);
        }
    }
    if (!created.isEmpty())
        Async::startGuarded(Comman::showAlertDialog(
            {}, this,
            QStringLiteral("Already created: ") + created.join(QStringLiteral(", "))
                + QStringLiteral(". It was not sent again. Please login the App to see it."),
            QStringLiteral("Category Updated")));
    co_return names;
}

QCoro::Task<bool> settleCategories(QWidget *context)
{
    return NoteLookup::settleAll(context, categoryNotes);
}
