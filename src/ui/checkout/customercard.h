#pragma once

#include "records/counter.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

class BillingPageProvider;
class EditTextWithValue;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TextController;
class UserCheckoutView;

/// The left card of the customer-and-payment panel: the customer's mobile with Verify, SKIP
/// NUMBER / ENTER NUMBER, the search by name, the list of found customers, the verified
/// customer with the bill summary, and the cancel-bill and add-product buttons. It keeps no
/// customer data of its own: everything lives in the counter state, and the card follows
/// every change of it.
class CustomerCard : public QWidget
{
    Q_OBJECT
public:
    CustomerCard(BillingPageProvider &counter, int cartNo, QWidget *parent = nullptr);

    /// The texts of the mobile and name fields, shared by every counter of the run.
    static TextController &mobileEditingController();
    static TextController &userNameEditingController();

    /// The mobile field's listener: the text becomes the customer mobile and the bill
    /// unverified; 3 to 9 characters search customers by mobile, anything else hides the list.
    void onUserNumberChangeListener(const QString &text);
    /// The name field's listener: empties the customer mobile and unverifies; 3 characters or
    /// more search customers by name, fewer hide the list.
    void onUserNameChangeListener(const QString &text);
    /// Verify (also while it reads "Verified"): an empty mobile gets "Number filed should not
    /// Empty", one that is not 10 characters once trimmed "Number should be equal to 10 digit";
    /// otherwise the checkout step runs with the mobile as typed.
    QCoro::Task<> verify();
    /// A tap on a found customer: the list goes, the customer's mobile becomes the cart's and
    /// the checkout step runs with it, whatever its length.
    QCoro::Task<> pickCustomer(Users customer);
    /// SKIP NUMBER checks out under "11111111" and then runs the bill without a customer;
    /// ENTER NUMBER goes back to an unverified bill with an empty mobile. A failed checkout is
    /// sent as a crash report and thrown again; the bill stays unskipped.
    QCoro::Task<> skipNumberPressed();
    /// Empties the cart and resets the bill, under "Please wait"; the counter stays open.
    QCoro::Task<> cancelBill();

    EditTextWithValue *mobileField() const { return m_mobile; }
    EditTextWithValue *nameField() const { return m_name; }
    QPushButton *verifyButton() const { return m_verify; }
    QPushButton *skipButton() const { return m_skip; }
    QListWidget *customerList() const { return m_list; }
    UserCheckoutView *userCheckoutView() const { return m_checkoutView; }
    QToolButton *cancelButton() const { return m_cancel; }
    QToolButton *addProductButton() const { return m_add; }
    QWidget *mobileRow() const { return m_mobileRow; }
    QWidget *nameRow() const { return m_nameRow; }

private:
    void callFromListener(const QString &text);
    void refresh();
    void showUsers();

    BillingPageProvider &m_counter;
    int m_cartNo;
    QPushButton *m_skip;
    QWidget *m_mobileRow;
    EditTextWithValue *m_mobile;
    QPushButton *m_verify;
    QLabel *m_or;
    QWidget *m_nameRow;
    EditTextWithValue *m_name;
    QListWidget *m_list;
    UserCheckoutView *m_checkoutView;
    QToolButton *m_cancel;
    QToolButton *m_add;
    std::vector<Users> m_shownUsers;
    bool m_mobilePlaced = true;
};
