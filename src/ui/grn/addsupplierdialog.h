#pragma once

#include "grn/distributorprefkeys.h"
#include "records/grn.h"
#include "shell/writeguard.h"

#include <QFrame>
#include <QString>

#include <qcoro/qcorotask.h>

class EditTextWithValue;
class GrnPageProvider;
class QLabel;
class QPushButton;
class TextController;

/// Looks up every distributor whose creation got no answer (kept in the data mode now), by its
/// mobile, before the session that kept them ends: true when none is outstanding any more or
/// the user chose to drop what could not be looked up; false when the user chose to stay.
QCoro::Task<bool> settleDistributors(QWidget *context);

/// "Add Supplier": a new distributor of the shop, stored in the data mode and chosen at once.
/// The form's texts are kept for the run until a success or the close icon empties them.
class AddSupplierDialog : public QFrame
{
    Q_OBJECT
public:
    /// Completes with 2 after a distributor was added, 0 after the close icon.
    /// The new distributor becomes the provider's choice, kept under `keys`.
    static QCoro::Task<int> open(QWidget *context, GrnPageProvider &provider,
                                 DistributorPrefKeys keys = DistributorPrefKeys::grn());

    AddSupplierDialog(GrnPageProvider &provider, QWidget *parent = nullptr,
                      DistributorPrefKeys keys = DistributorPrefKeys::grn());

    QCoro::Task<> done();
    EditTextWithValue *field(int index) const { return m_fields[index]; }
    QLabel *error(int index) const { return m_errors[index]; }
    QPushButton *doneButton() const { return m_done; }

    /// Agency name, mobile, landline, GSTIN, e-mail, address.
    static TextController *controller(int index);
    static void resetForm();

private:
    void close(int result);
    /// Makes `record` the counter's distributor, kept under the keys, and closes the dialog.
    void choose(const SupplierDetail::Records &record);
    bool checkForm();

    GrnPageProvider &m_provider;
    DistributorPrefKeys m_keys;
    EditTextWithValue *m_fields[6];
    QLabel *m_errors[6];
    QPushButton *m_done;
    WriteGuard m_guard;
};
