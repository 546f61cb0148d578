#pragma once

#include "cartstore/producttable.h"
#include "records/checkout.h"
#include "records/session.h"

#include <QByteArray>
#include <QString>

#include <vector>

class Preferences;

/// The roll a receipt is made for.
enum class RollWidth { mm58, mm80 };

/// The receipt width from the preference "58": exactly "58" gives the 58 mm roll, anything
/// else (also "80", empty or absent) the 80 mm roll.
RollWidth rollWidthFromPreference(const QString &printerSize);

/// The receipt texts and switches read from the preference store at print time. An unset key
/// reads as the empty text, only "logoprint" as "N". A switch is on only when it is exactly "Y".
struct ReceiptSettings
{
    QString contactone;
    QString contacttwo;
    QString printgst;
    QString printtc;
    QString footerone;
    QString footertwo;
    QString footerthree;
    /// The header texts one and two (the keys keep their old "footer" names).
    QString printfooterone;
    QString printfootertwo;
    QString printfooteroneonreceipt;
    QString printfootertwoonreceipt;
    QString printfooterthreeonreceipt;
    QString printyousavedamountonreceipt;
    QString logoprint = QStringLiteral("N");
    QString imagelogo;

    /// Reads every key above from the store.
    static ReceiptSettings fromPreferences(const Preferences &store);
    /// "contactone", then " , " and "contacttwo" when that is neither empty nor "NA".
    QString contactText() const;
    /// The logo's bytes ("imagelogo" is standard base64); throws PosError when the text is
    /// not base64.
    QByteArray logoBytes() const;
};

/// The counter's copies of the receipt switches, read when the counter opened; "N" when unset.
struct CounterReceiptSwitches
{
    bool printMrp = false;
    bool printSp = false;
    bool printContactNumber = false;
    /// Gates the shop's GST number line (the counter's copy of "printgst").
    bool printGst = false;
    bool printTermsAndCondition = false;

    /// The five switches from the store ("printmrp", "printsp", "printcontactnumberonreceipt",
    /// "printgst", "printtermsandconditiononreceipt").
    static CounterReceiptSwitches fromPreferences(const Preferences &store);
};

/// The figures of a bill that its checkout reply does not carry: kept with the bill so that a
/// reprint shows that bill's own figures.
struct ReceiptFigures
{
    /// The cart subtotal.
    double subtotal = 0;
    double instantDiscount = 0;
    /// The grand total the customer settled.
    double netValue = 0;
    /// "" none, "CR" credit, "P" extras.
    QString creditAction;
    double creditValue = 0;

    bool operator==(const ReceiptFigures &) const = default;
};

/// One saved bill as a receipt prints it.
struct ReceiptBill
{
    CheckoutResponse reply;
    /// The cart rows in the cart store's order.
    std::vector<ProductTableData> rows;
    ReceiptFigures figures;
};

/// Everything one receipt page is made from.
struct ReceiptData
{
    LoginResponse shop;
    ReceiptBill bill;
    ReceiptSettings settings;
    CounterReceiptSwitches counter;
};
