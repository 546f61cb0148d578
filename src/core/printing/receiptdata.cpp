/*
 * Copies the preference store's receipt keys into plain structs, so that page building works on
 * values and not on the store. The loaders keep no link to the store afterwards. The contact line
 * and the logo's bytes are worked out later, from the texts already loaded.
 */
#include "printing/receiptdata.h"

#include "common/errors.h"
#include "common/preferences.h"

RollWidth rollWidthFromPreference(const QString &printerSize)
{
    return printerSize == QLatin1String("58") ? RollWidth::mm58 : RollWidth::mm80;
}

ReceiptSettings ReceiptSettings::fromPreferences(const Preferences &store)
{
    const auto text = [&store](const char *key) {
        return store.getString(QString::fromLatin1(key), QString());
    };
    ReceiptSettings s;
    s.contactone = text("contactone");
    s.contacttwo = text("contacttwo");
    s.printgst = text("printgst");
    s.printtc = text("printtc");
    s.footerone = text("footerone");
    s.footertwo = text("footertwo");
    s.footerthree = text("footerthree");
    s.printfooterone = text("printfooterone");
    s.printfootertwo = text("printfootertwo");
    s.printfooteroneonreceipt = text("printfooteroneonreceipt");
    s.printfootertwoonreceipt = text("printfootertwoonreceipt");
    s.printfooterthreeonreceipt = text("printfooterthreeonreceipt");
    s.printyousavedamountonreceipt = text("printyousavedamountonreceipt");
    s.logoprint = store.getString(QStringLiteral("logoprint"), QStringLiteral("N"));
    s.imagelogo = text("imagelogo");
    return s;
}

QString ReceiptSettings::contactText() const
{
    // "NA" stands for no second contact: "A" with "NA" gives "A", while "A" with "B" gives "A ,
    // B".
    if (contacttwo.isEmpty() || contacttwo == QLatin1String("NA"))
        return contactone;
    return contactone + QStringLiteral(" , ") + contacttwo;
}

QByteArray ReceiptSettings::logoBytes() const
{
    // Strict decoding is asked for because Qt's default skips invalid characters, which would turn
    // a damaged text into wrong bytes without an error.
    auto decoded = QByteArray::fromBase64Encoding(imagelogo.toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw PosError(QStringLiteral("The stored logo is not base64 text"));
    return *decoded;
}

CounterReceiptSwitches CounterReceiptSwitches::fromPreferences(const Preferences &store)
{
    const auto on = [&store](const char *key) {
        return store.getString(QString::fromLatin1(key), QStringLiteral("N")) == QLatin1String("Y");
    };
    CounterReceiptSwitches s;
    s.printMrp = on("printmrp");
    s.printSp = on("printsp");
    s.printContactNumber = on("printcontactnumberonreceipt");
    // ReceiptSettings holds the same key as text, so the two copies can differ when they are
    // loaded at different times.
    s.printGst = on("printgst");
    s.printTermsAndCondition = on("printtermsandconditiononreceipt");
    return s;
}
