#pragma once

#include "shell/writeguard.h"

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QPushButton;
class TextController;

/// Looks up every category whose creation got no answer (kept in the data mode now), by its
/// name, before the session that kept them ends: true when none is outstanding any more or the
/// user chose to drop what could not be looked up; false when the user chose to stay.
QCoro::Task<bool> settleCategories(QWidget *context);

/// "Create Category": adds categories on the back end, ticked from a store type's template
/// shop or typed under "Other". The new categories reach the program at the next login.
class CreateCategoryScreen : public QWidget
{
    Q_OBJECT
public:
    /// Kept for the run.
    static TextController &categoryNameController();
    static TextController &descriptionController();
    static inline QStringList selectedItems;
    static inline QString homeDeliveryChoice = QStringLiteral("Yes");
    static inline bool connectionNotice = true;
    static const QStringList &shopItems();
    /// The template shop of a store type ("83", "171", "155"), else "".
    static QString templateShop(const QString &storeType);

    explicit CreateCategoryScreen(QWidget *parent = nullptr);
    ~CreateCategoryScreen() override;

    QComboBox *storeTypeChoice() const { return m_storeType; }
    QWidget *formArea() const { return m_form; }
    QPushButton *formSave() const { return m_formSave; }
    bool isSending() const { return m_guard.blocked(); }

    void onStoreType(const QString &storeType);
    QCoro::Task<> getCategoryOfShop(QString shopId);
    /// The dialog "Select Categories" with its "Cancel" and "Save".
    void showCheckboxDialog(const QStringList &names);
    /// What a Save of ticked names came to.
    struct TickedOutcome
    {
        /// Created now, or found created by an earlier save that got no answer.
        QStringList created;
        /// Still to be sent: the one whose answer was lost and those after it, which were never
        /// sent; one whose earlier save the user chose to keep unresolved; or, after a failure
        /// that sent nothing, it and those after it. Empty when every ticked name was answered.
        QStringList left;
    };
    /// The dialog's "Save": sends the ticked names one after another. The turn stops at a send
    /// whose answer was lost, and the words name it and the names not sent after it.
    QCoro::Task<TickedOutcome> saveTicked(QStringList ticked);
    /// The form's "Save ".
    QCoro::Task<> saveForm();
    /// Sends one category; true when the back end accepted it (200 or 204).
    QCoro::Task<bool> insertcategory(QString name, QString description, QString homeDelivery);
    /// `names` sorted before a save: a name whose creation got no answer (a kept note) is looked
    /// up in the shop's categories first; found, it is told created and not sent.
    struct Sorted
    {
        QStringList send;
        QStringList found;
        /// Not found, or not readable, and the user chose not to send it (its note stays).
        QStringList kept;
    };
    QCoro::Task<Sorted> namesToSend(QStringList names);

private:

    QComboBox *m_storeType = nullptr;
    QWidget *m_form = nullptr;
    QPushButton *m_formSave = nullptr;
    QPushButton *m_hiddenSave = nullptr;
    QPushButton *m_dialogSave = nullptr;
    WriteGuard m_guard;
};
