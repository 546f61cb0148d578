#pragma once

#include "grn/linetouch.h"
#include "grn/namedline.h"
#include "grn/purchaselinedialog.h"
#include "records/grn.h"

#include <qcoro/qcorotask.h>

#include <optional>

class Database;
class GrnPageProvider;

/// "Add Product" of the GRN counter: the shared line dialog with the unit and a name of letters,
/// digits and spaces. A new line carries nothing from the last: no alert quantity, no expiry.
/// "Save  " checks the input in order, makes a free barcode when none is typed and writes the
/// line; a failed write keeps the dialog open.
class GrnLineDialog : public PurchaseLineDialog
{
    Q_OBJECT
public:
    /// Opens over the context's window; `localId` -1 adds a line, else edits that line.
    /// Completes with 2 after a save, 0 after the cancel icon.
    static QCoro::Task<int> open(QWidget *context, GrnPageProvider &provider, Database &carts,
                                 std::optional<GrnProduct::Records> record, qint64 localId = -1);

    GrnLineDialog(GrnPageProvider &provider, Database &carts, const std::optional<GrnProduct::Records> &record,
                  qint64 localId, QWidget *parent = nullptr);

    QCoro::Task<> save();

protected:
    void saveClicked() override;
    void expiryPicked() override;

private:
    /// Before a line without a code makes a product of its name: when a line of this cart, or
    /// a product of the shop, has that name already, asks whether this entry is that product
    /// and, if so, joins the entry to the cart's line (written at once, the form then that
    /// line's edit) or turns the form into the product as the search offers it, for the user to
    /// check. `discount` is the form's in rupees. True when the save must stop.
    QCoro::Task<bool> offerProductOfName(GrnRules::LineForm form, double discount);
    /// Before a line makes or changes a product (one typed, or whose code or name was edited):
    /// when the one-product rule meets a stored product of its code or its name, asks whether
    /// this entry is that product (made active first where it is inactive) and, if so, turns
    /// the form into it with what was typed for this delivery kept. True when the save must stop.
    QCoro::Task<bool> offerStoredProduct(GrnRules::LineForm form);
    /// What the save does with this line's prices where they are not those of the product of
    /// `code` (`productId`, the shop file's id of it): the product's once it is stored.
    QCoro::Task<NamedLine::Prices> pricesBooked(QString code, std::optional<QString> productId);

    /// A line of the cart opened again: its fields to `product` as it is stored now (when it
    /// stands for one) wherever the clerk typed or picked nothing on it (`touchedOnLine`), which
    /// stays typed.
    void reopenOn(const std::optional<Start> &product, LineTouch::Touched touchedOnLine);

    /// What the clerk typed or picked on this line since it opened.
    LineTouch::Touched touched() const;
    /// The line now stands for the product whose own values `product` holds: the fields as
    /// they are now are what the form was given.
    void standFor(const Start &product);

    bool m_saving = false;
    // What the fields and choices were last put to (opened, received or joined), and the
    // product the line stands for as it holds its values, where it stands for one.
    GrnRules::LineForm m_given;
    std::optional<GrnRules::LineForm> m_stored;
    std::optional<QString> m_storedCategoryId;
    // Touched before the fields were last put anew, and kept by it.
    LineTouch::Touched m_touched = 0;
    // The catalogue product never received that the line was opened from; its save books onto it.
    std::optional<QString> m_catelogId;
    // The code and name of the product the line stands for, as found, scanned, joined or
    // answered: a Save that keeps both asks nothing again (in the server mode the line keeps
    // no product id, so this is how an answer reaches the cart).
    struct Bound
    {
        QString code, name;
    };
    std::optional<Bound> m_bound;
    // The prices whose booking the clerk was last told of and answered.
    QStringList m_pricesNamed;
};
