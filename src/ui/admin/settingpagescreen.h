#pragma once

#include "admin/adminkit.h"

#include <QMap>

#include <optional>

class BillingPageProvider;
class QCheckBox;
class QLabel;
class QPushButton;
class ShopAccountProvider;

/// "/settingpage_screen": the counter's billing switches and the number of table carts, kept
/// in this computer's preferences, and the way to the printer settings. A switch shows what
/// the counter does with its key: on unless it holds "N" ("Print GST on Receipt": on only
/// for "Y", as the receipts read it).
class SettingPageScreen : public AdminPage
{
    Q_OBJECT
public:
    SettingPageScreen(BillingPageProvider &counter, ShopAccountProvider &account, QWidget *parent = nullptr);

    /// The switch of that label.
    QCheckBox *switchFor(const QString &label) const { return m_switches.value(label); }
    /// "<" and ">" of "Tables Cart".
    void fewerTables();
    void moreTables();
    QString tableCountText() const;

    /// Whether a stored value shows the switch of that key as on.
    static bool isOn(const QString &key, const std::optional<QString> &stored);

private:
    void fetchstatus();
    void redraw();

    BillingPageProvider &m_counter;
    QMap<QString, QCheckBox *> m_switches;
    QMap<QString, QString> m_keys;
    QLabel *m_count = nullptr;
};
