/*
 * Shows the shop's switches and the number of table carts, and stores each change at once, without
 * a save button. A toggled box writes "Y" or "N" under its preference key; the arrows write the
 * new count to both the counter's provider and the preferences. The label is drawn from the
 * provider, so it follows changes made elsewhere too.
 */
#include "admin/settingpagescreen.h"

#include "admin/shopaccountprovider.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "shell/navigator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {
// The label is both the text shown and the key under which the box and its preference key are
// filed, so labels must be unique. Even the trailing space of "Credit Model " belongs to it for a
// lookup.
struct SwitchRow
{
    const char *label;
    const char *key;
};

constexpr SwitchRow switchRows[] = {
    {"Credit Model ", "creditmodel"},
    {"Skip User Number", "skipnumber"},
    {"Show customer's name while billing", "customersearchonBilling"},
    {"Product added at the time of billing", "productaddedwhilebilling"},
    {"Print GST on Receipt", "printgst"},
    {"Edit MRP and SP while billing", "editmrpsponbilling"},
};

// Both ends are allowed counts: the arrows stop at 1 and at 27.
constexpr int fewestTables = 1;
constexpr int mostTables = 27;
}

// Turns a stored text into a tick. With nothing stored, "printgst" is off, as an empty optional
// does not equal "Y", while "creditmodel" is on, as it differs from "N".
bool SettingPageScreen::isOn(const QString &key, const std::optional<QString> &stored)
{
    // The receipts print the GST lines only for "Y"; the counter acts on every other switch
    // unless it holds "N", an absent key included.
    if (key == u"printgst")
        return stored == u"Y";
    return stored != u"N";
}

SettingPageScreen::SettingPageScreen(BillingPageProvider &counter, ShopAccountProvider &account, QWidget *parent)
    : AdminPage(QStringLiteral("Settings"), QStringLiteral("/settingpage_screen"), parent), m_counter(counter)
{
    // Without access no widget is built and no change signal is connected, so redraw never meets a
    // null count label.
    if (!allowed())
        return;
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    for (const SwitchRow &row : switchRows) {
        const QString label = QString::fromLatin1(row.label);
        auto *line = new QHBoxLayout;
        auto *text = new QLabel(label, content);
        auto *box = new QCheckBox(content);
        box->setObjectName(QString::fromLatin1(row.key));
        line->addWidget(text, 1);
        line->addWidget(box);
        rows->addLayout(line);
        m_switches.insert(label, box);
        m_keys.insert(label, QString::fromLatin1(row.key));
        // The key is captured by value, as the handler runs long after the loop has moved on.
        connect(box, &QCheckBox::toggled, this, [key = QString::fromLatin1(row.key)](bool on) {
            Preferences::instance().setString(key, on ? QStringLiteral("Y") : QStringLiteral("N"));
        });
    }
    auto *tables = new QHBoxLayout;
    tables->addWidget(new QLabel(QStringLiteral("Tables Cart"), content), 1);
    auto *less = new QPushButton(QStringLiteral("<"), content);
    less->setObjectName(QStringLiteral("fewerTables"));
    m_count = new QLabel(content);
    m_count->setObjectName(QStringLiteral("tableCount"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(40);
    auto *more = new QPushButton(QStringLiteral(">"), content);
    more->setObjectName(QStringLiteral("moreTables"));
    connect(less, &QPushButton::clicked, this, &SettingPageScreen::fewerTables);
    connect(more, &QPushButton::clicked, this, &SettingPageScreen::moreTables);
    tables->addWidget(less);
    tables->addWidget(m_count);
    tables->addWidget(more);
    rows->addLayout(tables);
    auto *printer = new QPushButton(QStringLiteral("Printer Settings"), content);
    printer->setObjectName(QStringLiteral("Printer Settings"));
    printer->setFlat(true);
    printer->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 0;"));
    connect(printer, &QPushButton::clicked, this,
            [this] { Navigator::of(this).pushNamed(QStringLiteral("/printersettingpage_screen")); });
    rows->addWidget(printer);
    rows->addStretch();
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    body()->addWidget(scroll);
    connect(&m_counter, &StateHolder::changed, this, &SettingPageScreen::redraw);
    connect(&account, &StateHolder::changed, this, &SettingPageScreen::redraw);
    // The boxes are filled once, here; later change signals redraw just the table count.
    fetchstatus();
    redraw();
}

// Signals are blocked because the boxes already write on toggle. Without that, merely opening the
// page with no "creditmodel" stored would tick the box and store "Y".
void SettingPageScreen::fetchstatus()
{
    const Preferences &prefs = Preferences::instance();
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it) {
        const QString key = m_keys.value(it.key());
        const QSignalBlocker block(it.value());
        it.value()->setChecked(isOn(key, prefs.getString(key)));
    }
}

void SettingPageScreen::redraw()
{
    m_count->setText(tableCountText());
}

QString SettingPageScreen::tableCountText() const
{
    return m_counter.nooftable();
}

// Lowers the count by one, "5" to "4". A text that is no number reads as 0, which is below the
// least count, so nothing happens.
void SettingPageScreen::fewerTables()
{
    const int count = m_counter.nooftable().toInt();
    if (count <= fewestTables)
        return;
    const QString next = QString::number(count - 1);
    // The provider gets the count for the running program and the preferences keep it; both must
    // receive the same text. The label is not set here but waits for the provider's change signal.
    m_counter.setnooftable(next);
    Preferences::instance().setString(PrefKey::tableCount, next);
}

// Raises the count by one: "26" becomes "27", and at 27 the call does nothing. A text that is no
// number reads as 0 here, so the next count is "1".
void SettingPageScreen::moreTables()
{
    const int count = m_counter.nooftable().toInt();
    if (count >= mostTables)
        return;
    const QString next = QString::number(count + 1);
    m_counter.setnooftable(next);
    Preferences::instance().setString(PrefKey::tableCount, next);
}
