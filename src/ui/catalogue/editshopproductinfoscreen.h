#pragma once

#include "catalogue/productforms.h"
#include "records/catalogue.h"
#include "records/counter.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class TextController;

/// "EditShopProductInfo": edits one catalogue product. Opened with a list record (it closes
/// with that record, the saved values written into it) or with a search product (it closes
/// without a result). The barcode is shown and cannot be changed.
class EditShopProductInfoScreen : public QWidget
{
    Q_OBJECT
public:
    /// Called once when the screen closes: the edited record after a save of a record,
    /// nothing otherwise (back arrow, failed save, a search product).
    using Closed = std::function<void(std::optional<ShopProductInfoModel::Records>)>;

    EditShopProductInfoScreen(std::optional<ShopProductInfoModel::Records> record,
                              std::optional<BillingPage::Products> searchProduct, Closed onClosed = {},
                              QWidget *parent = nullptr);
    ~EditShopProductInfoScreen() override;

    /// What the form holds now.
    ProductForms::EditForm form() const;
    /// UPDATE: the checks, then the save (a second press while saving does nothing).
    void onUpdate();

    TextController &controller(const QString &label) const;
    QComboBox *categoryChoice() const { return m_category; }
    QComboBox *gstChoice() const { return m_gst; }
    QComboBox *unitChoice() const { return m_unit; }
    QLabel *expiryLabel() const { return m_expiry; }
    QPushButton *updateButton() const { return m_update; }
    bool isSaving() const { return m_saving; }

    /// The name field's filter: at most 60 characters; typed characters must be letters,
    /// digits, "." or blanks (a prefilled name keeps whatever it holds).
    static QString filterName(const QString &oldText, const QString &newText);

private:
    QCoro::Task<> save(UpdateProductModel::Info info);
    void close(std::optional<ShopProductInfoModel::Records> result);
    QCoro::Task<> selectDate();

    std::optional<ShopProductInfoModel::Records> m_record;
    ProductForms::EditedProduct m_product;
    Closed m_onClosed;
    std::map<QString, TextController *> m_controllers;
    QComboBox *m_category = nullptr;
    QComboBox *m_gst = nullptr;
    QComboBox *m_unit = nullptr;
    QLabel *m_expiry = nullptr;
    QPushButton *m_update = nullptr;
    std::map<QString, QButtonGroup *> m_flags;
    QString m_isMeasurable;
    /// What the form held when it opened, and the change those values make: a field left as it
    /// was keeps what is stored when the change goes out.
    ProductForms::EditForm m_openedForm;
    UpdateProductModel::Info m_opened;
    std::optional<QString> m_openedCategoryId;
    bool m_saving = false;
    bool m_closed = false;
};
