#pragma once

#include "counter/scratchlistframe.h"

#include "records/counter.h"
#include "scanning/scankeybuffer.h"
#include "shell/writeguard.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class BillingPageProvider;
class DamagePageProvider;
class ProductListLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

/// "/damage_products_screen": books damaged stock. Products are found by name or barcode tail
/// (or scanned), picked into the chosen list, each given its damaged quantity in its QTY cell,
/// and "SAVE" books every chosen product with its own quantity (local shop database or back
/// end). The screen mirrors its chosen list in cart −1 of the cart store, which it empties when
/// it opens and after a save. Each entry is kept in the preferences before it is sent (also past
/// a kill or a restart) until its outcome is known; a product whose booking got no answer leaves
/// the list and its note stays until a booking of it is answered: SAVE asks before booking it
/// again.
class DamageProductScreen : public QWidget
{
    Q_OBJECT
public:
    /// The scratch cart of the damaged products.
    static constexpr int cartNumber = -1;
    /// The chosen products, in the order they were added; emptied when the screen closes.
    static inline std::vector<BillingPage::Products> damageProductList;

    DamageProductScreen(BillingPageProvider &provider, DamagePageProvider &page,
                        QWidget *parent = nullptr, ScanKeyBuffer::Clock scanClock = {});
    ~DamageProductScreen() override;

    void textChangeProductSearchListener(const QString &text);
    /// Fills the pick list; an empty answer keeps the list it had, a stale one is dropped.
    QCoro::Task<> searchByNameProduct(QString barcodeTail, QString name);
    /// Looks a scanned code up (cleaned as the counter cleans it): one product is chosen,
    /// several fill the pick list.
    QCoro::Task<> scanProduct(QString code);
    /// A tap on a pick-list card.
    void pickProduct(const BillingPage::Products &product);
    /// The delete button of a chosen row: only that product leaves the list.
    void deleteProduct(const QString &productCatelogId);
    /// "SAVE".
    QCoro::Task<> save();

    QLineEdit *searchField() const { return m_frame.search; }
    ProductListLayout *pickList() const { return m_frame.pickList; }
    bool showsPickList() const;
    QPushButton *saveButton() const { return m_frame.save; }
    /// The QTY cell of a chosen product, or nullptr.
    QLineEdit *quantityField(const QString &productCatelogId) const;
    ScanKeyBuffer &scanBuffer() const { return *m_buffer; }

    /// The QTY cell's hint: the unit quantity as a decimal ("1.0", or the weight of a product
    /// sold by measure) and, unless the product is not open stock, its unit label.
    static QString quantityHint(const BillingPage::Products &product);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildChosenList();
    void choose(const BillingPage::Products &product);
    /// Empties the scratch cart, or takes one product's rows out of it.
    void clearScratchCart(const std::optional<QString> &productCatelogId = std::nullopt);
    bool isChosen(const QString &productCatelogId) const;
    QCoro::Task<> productExists();
    QWidget *chosenRow(const BillingPage::Products &product);

    BillingPageProvider &m_provider;
    DamagePageProvider &m_page;
    ScanKeyBuffer *m_buffer;
    ScratchList::Frame m_frame;
    QVBoxLayout *m_rows;
    /// What each chosen product's QTY cell holds, by catalogue id.
    QHash<QString, QString> m_quantities;
    QHash<QString, QLineEdit *> m_quantityFields;
    quint64 m_searchGeneration = 0;
    WriteGuard m_guard;
};
