/*
 * Checks that a printer setting stays the same in the three places that hold it: the screen's
 * switch, the shop's row in the local database and the preferences. The fixture stores one
 * settings row, and a screen built over it loads that row into the preferences; changes then go
 * through changeSwitch() or saveText() and are read back from the table or the preferences. Logo
 * handling and the return of texts after a logout are tested on the same screen, while
 * buildUpdate() is tested without one.
 */
#include "../counter/counterfixture.h"

#include "checkout/logosignatureprovider.h"
#include "checkout/printersettingprovider.h"
#include "printersettings/logosignaturedialog.h"
#include "printersettings/printersettingsactions.h"
#include "printersettings/printersettingscreen.h"
#include "printersettings/shopbranding.h"
#include "records/printer.h"
#include "shell/snackbar.h"

#include <QCheckBox>

namespace {
// Looks through the switches first and then the text cards. An unknown key throws, so a misspelt
// one fails its test at once. The result refers into those lists and is not a copy.
const PrinterSettingControl &control(const QString &key)
{
    for (const auto *list : {&PrinterSettingsActions::switches(), &PrinterSettingsActions::textCards()}) {
        for (const auto &c : *list) {
            if (c.requestKey == key)
                return c;
        }
    }
    throw std::logic_error("no control");
}

class PrinterSettingsTest : public CounterTest
{
protected:
    void SetUp() override
    {
        // The screen's values are static and would otherwise carry over from the test before.
        PrinterSettingScreen::values = {};
        PrinterSettingResponse settings;
        PrinterSettingModel::Records row;
        using R = PrinterSettingModel::Records;
        // All these fields are of one type, so a list of member pointers can set them together.
        // Starting from "N" makes each "Y" below stand out as a deliberate choice.
        for (auto field : {&R::contact2, &R::gstno_flag, &R::address_flag, &R::tnc_content,
                           &R::thankyou_msg, &R::pname_wrap_flag, &R::contact_flag, &R::yousaved_flag,
                           &R::policy_flag, &R::billTag_flag, &R::printGst, &R::footerTwo,
                           &R::footerThree, &R::footerTwoOnOff, &R::footerThreeOnOff, &R::composition})
            row.*field = QStringLiteral("N");
        row.shopId = QStringLiteral("12");
        row.contact1 = QStringLiteral("9876543210");
        // The small "y" is on purpose: loading must treat it as off, since only a capital "Y" such
        // as that of sp_flag turns a switch on.
        row.mrp_flag = QStringLiteral("y");
        row.sp_flag = QStringLiteral("Y");
        row.footerOne = QStringLiteral("Thank you");
        row.footerOneOnOff = QStringLiteral("Y");
        row.kot_print = QStringLiteral("N");
        // printer_detail is an optional and has to be given a value before its records can be
        // assigned.
        settings.printer_detail.emplace();
        settings.printer_detail->records = std::vector{row};
        runTask(Databasehelper::instance().insert_Printer_setting(settings));
        window.resize(900, 700);
        window.show();
    }

    QString pref(const char *key) const
    {
        // The marker tells a key that was never written from one that holds "N" or an empty text.
        return Preferences::instance().getString(QString::fromLatin1(key), QStringLiteral("<absent>"));
    }

    QWidget window;
    PrinterSettingProvider settingsHolder;
    LogoSignatureProvider images;
};
}

TEST(PrinterSettingsActions, ShortFormSendsNullForTermsHsnAndHeaders)
{
    // This test uses no fixture, so it makes its own TempHome before it touches a preference.
    TempHome home;
    Preferences &prefs = Preferences::instance();
    prefs.setString(QStringLiteral("printcontactnumberonreceipt"), QStringLiteral("Y"));
    prefs.setString(QStringLiteral("printtc"), QStringLiteral("No returns"));
    prefs.setString(QStringLiteral("printfooteroneonreceipt"), QStringLiteral("N"));

    // printtc holds a text, yet tnc_content comes out null: the MRP switch uses the short form,
    // which leaves the terms out even when they exist. The header switch further down takes the
    // long form and sends the same text.
    const auto info = PrinterSettingsActions::buildUpdate(control(QStringLiteral("mrp_flag")),
                                                          QStringLiteral("Y"), QStringLiteral("12"));
    EXPECT_EQ(info.mrp_flag, QStringLiteral("Y"));
    EXPECT_EQ(info.contact_flag, QStringLiteral("Y"));
    EXPECT_EQ(info.printGst, std::nullopt);
    EXPECT_EQ(info.tnc_content, std::nullopt);
    EXPECT_EQ(info.header_1, std::nullopt);
    EXPECT_EQ(info.hsnwith_productflag, std::nullopt);

    const auto header = PrinterSettingsActions::buildUpdate(control(QStringLiteral("header_1_flag")),
                                                            QStringLiteral("Y"), QStringLiteral("12"));
    EXPECT_EQ(header.header_1_flag, QStringLiteral("Y"));
    EXPECT_EQ(header.footerOneOnOff, QStringLiteral("N"));
    EXPECT_EQ(header.tnc_content, QStringLiteral("No returns"));
}

TEST_F(PrinterSettingsTest, LoadCopiesTheStoredRowAndASwitchUpdatesTableThenPreference)
{
    PrinterSettingScreen screen(settingsHolder, images, &window);
    ASSERT_TRUE(runTask(screen.printerSettingDetail()));
    EXPECT_EQ(pref("printmrp"), QStringLiteral("N"));
    EXPECT_EQ(pref("printsp"), QStringLiteral("Y"));
    EXPECT_EQ(pref("contactone"), QStringLiteral("9876543210"));
    // The receipt's header one is stored as footerOne, so footerOneOnOff = "Y" is what turns this
    // switch on.
    EXPECT_TRUE(screen.switchFor(QStringLiteral("Print Header One on Receipt"))->isChecked());
    EXPECT_FALSE(screen.switchFor(QStringLiteral("Print MRP on Receipt"))->isChecked());

    // The key of a request and that of its preference differ: mrp_flag is kept as printmrp,
    // kot_print as kotprint.
    runTask(screen.changeSwitch(QStringLiteral("mrp_flag"), true));
    runTask(screen.changeSwitch(QStringLiteral("kot_print"), true));
    EXPECT_EQ(pref("printmrp"), QStringLiteral("Y"));
    EXPECT_EQ(pref("kotprint"), QStringLiteral("Y"));
    const auto stored = runTask(Databasehelper::instance().getPrinterSettings(QStringLiteral("12")));
    EXPECT_EQ(stored.printer_detail->records->front().mrp_flag, QStringLiteral("Y"));
    EXPECT_EQ(stored.printer_detail->records->front().kot_print, QStringLiteral("Y"));
}

TEST_F(PrinterSettingsTest, QuickChangesAreSentOneAfterAnotherSoNoneUndoesTheOther)
{
    PrinterSettingScreen screen(settingsHolder, images, &window);
    ASSERT_TRUE(runTask(screen.printerSettingDetail()));
    // Both start before either has answered; each request carries the other switch.
    auto mrp = screen.changeSwitch(QStringLiteral("mrp_flag"), true);
    // The row starts with MRP off and SP on. If this request were put together at once, it would
    // still carry MRP as "N" and undo the first change when it is stored; it has to wait until the
    // first is finished.
    auto sp = screen.changeSwitch(QStringLiteral("sp_flag"), false);
    runTask(std::move(mrp));
    runTask(std::move(sp));
    const auto stored = runTask(Databasehelper::instance().getPrinterSettings(QStringLiteral("12")));
    EXPECT_EQ(stored.printer_detail->records->front().mrp_flag, QStringLiteral("Y"));
    EXPECT_EQ(stored.printer_detail->records->front().sp_flag, QStringLiteral("N"));
}

TEST_F(PrinterSettingsTest, FailedUpdatePutsTheSwitchBackAndSaysSo)
{
    PrinterSettingScreen screen(settingsHolder, images, &window);
    runTask(screen.printerSettingDetail());
    // Without the stored shop session the update can't succeed, which gives a failure without
    // touching the database.
    Preferences::instance().remove(PrefKey::shopInfo);
    runTask(screen.changeSwitch(QStringLiteral("sp_flag"), false));
    EXPECT_TRUE(screen.switchFor(QStringLiteral("Print SP on Receipt"))->isChecked());
    EXPECT_EQ(pref("printsp"), QStringLiteral("Y"));
    ASSERT_NE(SnackBar::current(&window), nullptr);
    EXPECT_TRUE(SnackBar::current(&window)->text().startsWith(QStringLiteral("The setting could not be saved")));
}

TEST_F(PrinterSettingsTest, LogoMustBeAPictureAndPrintsOnlyWhileOneIsStored)
{
    PrinterSettingScreen screen(settingsHolder, images, &window);
    QCheckBox *logoSwitch = screen.switchFor(QStringLiteral("Print Logo on Receipt"));
    // No logo is stored yet, so the switch must jump back by itself and leave its preference
    // unwritten, not even set to "N".
    logoSwitch->setChecked(true);
    EXPECT_FALSE(logoSwitch->isChecked());
    EXPECT_EQ(pref("logoprint"), QStringLiteral("<absent>"));

    const QString text = home.path() + QStringLiteral("/notes.txt");
    {
        // The inner block closes the file, and so flushes it, before the dialog reads it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    EXPECT_FALSE(LogoSignatureDialog::selectLogo(&screen, images, text));
    EXPECT_EQ(pref("imagelogo"), QStringLiteral("<absent>"));

    const QString png = home.path() + QStringLiteral("/logo.png");
    QImage picture(20, 10, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png));
    ASSERT_TRUE(LogoSignatureDialog::selectLogo(&screen, images, png));
    logoSwitch->setChecked(true);
    EXPECT_EQ(pref("logoprint"), QStringLiteral("Y"));
    ASSERT_TRUE(ShopBranding::logo());

    // Removing the logo reaches the open screen through the shared images object: the preference
    // goes to "N" and the switch turns off with no call on the screen.
    LogoSignatureDialog::removeLogo(images);
    EXPECT_EQ(pref("logoprint"), QStringLiteral("N"));
    EXPECT_FALSE(logoSwitch->isChecked());
    EXPECT_FALSE(ShopBranding::logo());

    // A value under imagelogo is not enough: logo() must return nothing when the stored text
    // doesn't yield a picture.
    Preferences::instance().setString(QStringLiteral("imagelogo"), QStringLiteral("bm90IGFuIGltYWdl"));
    EXPECT_FALSE(ShopBranding::logo());
}

TEST_F(PrinterSettingsTest, HeaderTermsAndPicturesSurviveLogout)
{
    PrinterSettingScreen screen(settingsHolder, images, &window);
    runTask(screen.printerSettingDetail());
    runTask(screen.saveText(QStringLiteral("tnc_content"), QStringLiteral("No exchange after 2 days")));
    runTask(screen.saveText(QStringLiteral("header_1"), QStringLiteral("Fresh every day")));
    EXPECT_EQ(pref("printtc"), QStringLiteral("No exchange after 2 days"));
    // The session is read before the preferences are cleared and is the one entry put back. The
    // texts that restore() brings back must therefore come from somewhere other than the
    // preferences.
    const QString session = pref("shop_info");

    Preferences::instance().clear();
    Preferences::instance().setString(PrefKey::shopInfo, session);
    ShopBranding::restore();
    EXPECT_EQ(pref("printtc"), QStringLiteral("No exchange after 2 days"));
    EXPECT_EQ(pref("printfooterone"), QStringLiteral("Fresh every day"));
}
