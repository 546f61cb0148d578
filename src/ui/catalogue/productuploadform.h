#pragma once

#include "catalogue/productclash.h"
#include "catalogue/productforms.h"
#include "records/catalogue.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <variant>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QPushButton;
class TextController;

/// What the two upload forms share: the rouge and home-delivery switches, the category and
/// GST choices, the text fields, the buttons, and a save that shows "Please wait...", blocks
/// a second press while it runs and closes the form after its success message.
class ProductUploadForm : public QWidget
{
    Q_OBJECT
public:
    ProductUploadForm(const QString &title, std::optional<ProductByNameOrBarcode::Records> record,
                      QWidget *parent = nullptr);

    TextController &controller(const QString &caption) const;
    QComboBox *categoryChoice() const { return m_category; }
    QComboBox *gstChoice() const { return m_gst; }
    QCheckBox *homeDeliverySwitch() const { return m_homeDelivery; }
    QCheckBox *rougeSwitch() const { return m_rouge; }
    /// "UPLOAD " (no record) or "UPDATE ".
    QPushButton *saveButton() const { return m_save; }
    /// "CANCEL…" (no record) or "DELETE  ".
    QPushButton *otherButton() const { return m_other; }
    bool isSaving() const { return m_saving; }

    /// The answers of the question about an inactive product of the typed name.
    static inline const QString inactiveUploadAnother = QStringLiteral("UPLOAD ANOTHER");
    static inline const QString inactiveMakeActive = QStringLiteral("MAKE ACTIVE");
    const std::optional<ProductByNameOrBarcode::Records> &record() const { return m_record; }

    /// The form's values in the shape its checks take.
    virtual ProductForms::UploadForm form() const;
    virtual void onSave() = 0;
    void onDelete();

protected:
    /// Adds "caption" with a field (hint, length and characters) to the form's rows; returns
    /// the field.
    QWidget *addField(const QString &caption, const QString &hint, const QString &value, int maxLength,
                      const QString &characters);
    /// The switch and choice row and the buttons; `cancelLabel` names CANCEL.
    void finish(const QString &cancelLabel, const QString &gst, const QStringList &gstItems,
                const QString &categoryName, bool homeDelivery, bool rouge);
    /// Runs one save: overlay, the call, the overlay off; 204 shows `success` and closes
    /// (foundSaved: the product of an earlier UPLOAD was found, and the form closes saying so).
    /// A failure is told on the form as `failed`, ": " and why (the back end's own words where
    /// it refused), and the form stays with its entries.
    QCoro::Task<> runSave(std::function<QCoro::Task<int>()> call, QString success, QString failed);
    static constexpr int foundSaved = -204;
    /// (madeActive: instead of a new product, a stored inactive one of its name was made active
    /// as it is stored, and the form closes saying so).
    static constexpr int madeActive = -205;
    /// What finishes a new product just before it goes: the product to create, or the status of
    /// what was done in its place (nothing is created then).
    using Completion = std::variant<InsertProduct::Info, int>;
    /// Creates a new product once. Its `key` (its barcode, or everything typed for it where the
    /// barcode is made at the send) names it: kept from an earlier UPLOAD that got no answer, that product is
    /// looked up by the barcode it went with before anything is sent (found: foundSaved; the
    /// user chose not to send: 0). `complete` finishes `info` just before it goes (the barcode
    /// the name upload picks); the product is kept as a note until its answer comes.
    QCoro::Task<int> createOnce(QString key, InsertProduct::Info info,
                                std::function<QCoro::Task<Completion>(InsertProduct::Info)> complete = {});

    /// UPDATE of the product the form was opened with: refused, naming the stored product, when
    /// it would give the product another one's code, or a name another product on sale has
    /// (ProductClash); the stock goes out as held now unless the user typed another (asked first
    /// over a stock that moved since the form opened); 0 when the user chose not to send it.
    /// `opened` is the change the form's values made when it opened: a value left as it was
    /// keeps what is stored when the change goes out (StockAtSave).
    QCoro::Task<int> change(UpdateProductModel::Info opened, UpdateProductModel::Info info);

    /// The rule's outcome for a new product (`write`, as typed into the form `typed`): none to go
    /// on and create it; throws ProductClash::Refused where another product holds its code or a
    /// product on sale its name; asks where an inactive product has its name, answering 0 (a
    /// tap beside), or madeActive once that product is active again as it is stored (nothing is
    /// created then), or none for a product of its own (UPLOAD ANOTHER).
    QCoro::Task<std::optional<int>> newProductClash(ProductClash::Write write, QString shopId,
                                                    ProductForms::UploadForm typed);

    QFormLayout *m_rows = nullptr;
    std::optional<ProductByNameOrBarcode::Records> m_record;
    /// What the form held when it opened (set by each form once its fields are made).
    ProductForms::UploadForm m_openedForm;

private:
    /// 0 (a tap beside), 1 (upload another) or 2 (make the stored one active).
    QCoro::Task<int> askAboutInactive(BillingPage::Products stored, ProductForms::UploadForm typed);
    void tellFailure(std::exception_ptr error, const QString &heading);

    std::map<QString, TextController *> m_controllers;
    QComboBox *m_category = nullptr;
    QComboBox *m_gst = nullptr;
    QCheckBox *m_homeDelivery = nullptr;
    QCheckBox *m_rouge = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_other = nullptr;
    bool m_saving = false;
};

/// Before a logout: looks up the products kept from an UPLOAD that got no answer.
QCoro::Task<bool> settleProducts(QWidget *context);
