#pragma once

#include "admin/adminkit.h"

#include "shell/overlaydialog.h"

#include <QLineEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class LoyalityProvider;
class OverlayDialog;
class QCheckBox;
class QLabel;
class QLineEdit;
class TextController;

/// "/shop_loyality_screen", "Loyalty Setup": the shop's loyalty scheme on the back end (in
/// both data modes). Setting one up asks for the admin password, which the back end checks
/// first; the password lives only in the dialog's field and is emptied when it closes.
class LoyalitySetUpScreen : public AdminPage
{
    Q_OBJECT
public:
    /// Kept for the rest of the run, as the fields' texts are.
    static inline bool readOnly = false;
    static inline std::optional<QString> todayDateString;

    explicit LoyalitySetUpScreen(LoyalityProvider &provider, QWidget *parent = nullptr);

    QCoro::Task<> getLoyalityOfShop();
    /// What turning "Enable Loyality" on or off does.
    void switchLoyality(bool on);
    /// What "SUBMIT" of the password dialog runs; completes when the set-up has answered (or
    /// at once after a refused password).
    QCoro::Task<> submitPassword();

    QCheckBox *enableSwitch() const { return m_switch; }
    QLabel *infoHeading() const { return m_infoHeading; }
    QLabel *rewardSentence() const { return m_rewardSentence; }
    QLabel *redeemSentence() const { return m_redeemSentence; }
    OverlayDialog *dialog() const { return m_dialog; }
    QLineEdit *passwordField() const { return m_password; }

    /// The six fields' texts for the run, by the scheme key they show.
    static TextController &field(const QString &key);

private:
    void redraw();
    void openPasswordDialog();
    void closePasswordDialog();

    LoyalityProvider &m_provider;
    QCheckBox *m_switch = nullptr;
    QLabel *m_infoHeading = nullptr;
    QLabel *m_rewardSentence = nullptr;
    QLabel *m_redeemSentence = nullptr;
    QList<QLineEdit *> m_fields;
    QPointer<OverlayDialog> m_dialog;
    QPointer<QLineEdit> m_password;
    bool m_busy = false;
};
