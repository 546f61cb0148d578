#pragma once

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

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
    bool isSending() const { return m_sending; }

    void onStoreType(const QString &storeType);
    QCoro::Task<> getCategoryOfShop(QString shopId);
    /// The dialog "Select Categories" with its "Cancel" and "Save".
    void showCheckboxDialog(const QStringList &names);
    /// The dialog's "Save": sends the ticked names one after another.
    QCoro::Task<> saveTicked(QStringList ticked);
    /// The form's "Save ".
    QCoro::Task<> saveForm();
    /// Sends one category; true when the back end accepted it (200 or 204).
    QCoro::Task<bool> insertcategory(QString name, QString description, QString homeDelivery);
    /// Of `names`, those to send: a name whose creation got no answer (kept in the preferences)
    /// is looked up in the shop's categories first and, when there, told created and left out.
    /// None when the categories could not be read (the user is told; nothing may be sent).
    QCoro::Task<std::optional<QStringList>> namesToSend(QStringList names);

private:
    void setSending(bool sending);

    QComboBox *m_storeType = nullptr;
    QWidget *m_form = nullptr;
    QPushButton *m_formSave = nullptr;
    QPushButton *m_hiddenSave = nullptr;
    QPushButton *m_dialogSave = nullptr;
    bool m_sending = false;
};
