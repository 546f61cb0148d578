/*
 * Shows the shop's loyalty scheme and lets an admin set one up where none was loaded. The six
 * input texts live in run-long controllers; changes to the four ratio texts go to the provider,
 * whose change signal calls redraw, which rewrites the two sentences. A loaded scheme takes the
 * same path backwards: into the provider, then through redraw into the fields, which are then
 * locked. Ticking the box runs the checks, then the password dialog, then submitPassword, which
 * has the password checked before it sends the scheme.
 */
#include "admin/loyalitysetupscreen.h"

#include "admin/loyalityprovider.h"
#include "backend/backendrefusal.h"
#include "backend/loyalitynetwork.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/comman.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/edittextwithvalue.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/writeguard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QToolButton>

namespace {
// These keys, not the figures themselves, name the controllers in field() and become the object
// names of the inputs. A misspelt key would quietly create another, empty controller.
const QString eligible = QStringLiteral("Min_Point_To_Redeem");
const QString minimum = QStringLiteral("Min_Amt_To_Redeem_LP");
const QString rewardAmount = QStringLiteral("Reward_Amount_Key");
const QString rewardPoint = QStringLiteral("Reward_Point_Value");
const QString redeemPoint = QStringLiteral("Redeem_Point_Key");
const QString redeemAmount = QStringLiteral("Redeem_Amount_Value");

QString text(const QString &key)
{
    return LoyalitySetUpScreen::field(key).text();
}

// The style names the frame's own id, so the border and background are not inherited by the labels
// and inputs placed inside it.
QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("loyaltyCard"));
    frame->setStyleSheet(QStringLiteral("#loyaltyCard { background: white; border: 1px solid #DDDDDD; "
                                        "border-radius: 4px; }"));
    return frame;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    return label;
}
}

// The first use of a key inserts a null slot and fills it through the reference; later uses find
// the same controller. The application object is the parent, so the texts outlive each screen, and
// what was typed is there again when the screen is reopened.
TextController &LoyalitySetUpScreen::field(const QString &key)
{
    static QMap<QString, TextController *> fields;
    TextController *&controller = fields[key];
    if (!controller)
        controller = new TextController(QCoreApplication::instance());
    return *controller;
}

// Builds three cards side by side, connects the signals, draws what the provider already holds and
// then starts the load. The order matters: redraw touches the switch, headings, sentences and
// fields, so they must exist before the first change signal or redraw.
LoyalitySetUpScreen::LoyalitySetUpScreen(LoyalityProvider &provider, QWidget *parent)
    : AdminPage(QStringLiteral("Loyalty Setup"), QStringLiteral("/shop_loyality_screen"), parent),
      m_provider(provider)
{
    // Without access nothing is built, connected or loaded, and the widget pointers stay null.
    if (!allowed())
        return;
    // Filled once per run, so a date picked earlier is kept when the screen is opened again. The
    // text has the same form as the one the date picker stores, for example "2030-04-09".
    if (!todayDateString)
        todayDateString = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The input works on the shared controller for its key and is also noted in m_fields, through
    // which redraw enables or disables all six together.
    auto makeField = [this](const QString &key, QWidget *parent) {
        auto *edit = new EditTextWithValue({}, field(key).text(), QString(), 4, &field(key), QList<InputFilter>{},
                                           false, parent);
        edit->setObjectName(key);
        m_fields << edit;
        return edit;
    };
    auto *cards = new QHBoxLayout;

    auto *first = card(this);
    auto *firstColumn = new QVBoxLayout(first);
    m_switch = new QCheckBox(QStringLiteral("Enable Loyality"), first);
    m_switch->setObjectName(QStringLiteral("Enable Loyality"));
    // toggled also fires when code changes the tick, which is why the places that untick the box
    // block its signals.
    connect(m_switch, &QCheckBox::toggled, this, &LoyalitySetUpScreen::switchLoyality);
    m_infoHeading = heading(QStringLiteral("Loyality Info"), first);
    firstColumn->addWidget(m_switch);
    firstColumn->addWidget(m_infoHeading);
    firstColumn->addWidget(new QLabel(QStringLiteral("Eligible points to redeem"), first));
    firstColumn->addWidget(makeField(eligible, first));
    firstColumn->addWidget(new QLabel(QStringLiteral("Minimum Amount to redeem"), first));
    firstColumn->addWidget(makeField(minimum, first));
    firstColumn->addWidget(AdminKit::fieldLabel(QStringLiteral("Expiry Date"), true, first));
    // The callback writes to a static member and captures nothing, so it does not depend on this
    // screen.
    auto *expiry = new DatePicker(&m_provider, [](const QDate &day) {
        todayDateString = day.toString(QStringLiteral("yyyy-MM-dd"));
    }, *todayDateString, first);
    expiry->setObjectName(QStringLiteral("expiryDate"));
    firstColumn->addWidget(expiry);
    firstColumn->addStretch();
    cards->addWidget(first, 1);

    auto *second = card(this);
    auto *secondColumn = new QVBoxLayout(second);
    secondColumn->addWidget(heading(QStringLiteral("Amounts to points (*Reward)"), second));
    secondColumn->addWidget(new QLabel(QStringLiteral("Amount"), second));
    secondColumn->addWidget(makeField(rewardAmount, second));
    secondColumn->addWidget(new QLabel(QStringLiteral("Points"), second));
    secondColumn->addWidget(makeField(rewardPoint, second));
    m_rewardSentence = new QLabel(second);
    m_rewardSentence->setObjectName(QStringLiteral("rewardSentence"));
    m_rewardSentence->setWordWrap(true);
    secondColumn->addWidget(m_rewardSentence);
    secondColumn->addStretch();
    cards->addWidget(second, 1);

    auto *third = card(this);
    auto *thirdColumn = new QVBoxLayout(third);
    thirdColumn->addWidget(heading(QStringLiteral("Points to Amounts (*Redeem)"), third));
    thirdColumn->addWidget(new QLabel(QStringLiteral("Points"), third));
    thirdColumn->addWidget(makeField(redeemPoint, third));
    thirdColumn->addWidget(new QLabel(QStringLiteral("Amount"), third));
    thirdColumn->addWidget(makeField(redeemAmount, third));
    m_redeemSentence = new QLabel(third);
    m_redeemSentence->setObjectName(QStringLiteral("redeemSentence"));
    m_redeemSentence->setWordWrap(true);
    thirdColumn->addWidget(m_redeemSentence);
    thirdColumn->addStretch();
    cards->addWidget(third, 1);
    body()->addLayout(cards);
    body()->addStretch();

    // The sentences follow the four ratio fields while the screen is open.
    connect(&field(rewardAmount), &TextController::changed, this,
            [this] { m_provider.setRewardAmount(text(rewardAmount)); });
    // The controllers outlive the screen, so this is given as the context: the connections end
    // with the screen, and a reopened screen does not leave older ones running beside its own.
    connect(&field(rewardPoint), &TextController::changed, this,
            [this] { m_provider.setRewardPoint(text(rewardPoint)); });
    connect(&field(redeemPoint), &TextController::changed, this,
            [this] { m_provider.setRedeemPoint(text(redeemPoint)); });
    connect(&field(redeemAmount), &TextController::changed, this,
            [this] { m_provider.setRedeemAmount(text(redeemAmount)); });
    // The provider is connected before the load starts, so the answer reaches the fields through
    // setScheme and redraw without a further call. The redraw in between shows the scheme of an
    // earlier load at once.
    connect(&m_provider, &StateHolder::changed, this, &LoyalitySetUpScreen::redraw);
    redraw();
    Async::startGuarded(getLoyalityOfShop());
}

// Asks for the scheme of the logged-in shop. The screen may be closed while the request runs, so
// self is tested before any member is used. A reply with an empty list is still stored, but redraw
// then finds no first record and fills in nothing.
QCoro::Task<> LoyalitySetUpScreen::getLoyalityOfShop()
{
    LoyalityRequest request;
    request.info.shopId = ShopSession::restore().shopId;
    QPointer<LoyalitySetUpScreen> self(this);
    auto load = LoyalityNetwork::getLoyality(std::move(request), this);
    LoyalityResponse scheme = co_await std::move(load);
    // A reply without a scheme leaves what the holder had.
    if (self && scheme.records)
        m_provider.setScheme(std::move(scheme));
}

// Brings the widgets in line with the provider and readOnly. Just the first record is shown, and
// having one locks the form: the switch gives way to the info heading and the six fields are
// disabled. Without a record the typed texts are left alone.
void LoyalitySetUpScreen::redraw()
{
    const auto &records = m_provider.scheme().records;
    if (records && !records->empty()) {
        const Loyality::Records &r = records->front();
        readOnly = true;
        // Pairs of pointers, so neither keys nor values are copied. They point into the provider's
        // first record, which must not be replaced while the loop runs; the figure setters called
        // on the way leave the scheme untouched.
        const std::pair<const QString *, const std::optional<QString> *> values[] = {
            {&eligible, &r.Min_Point_To_Redeem}, {&minimum, &r.Min_Amt_To_Redeem_LP},
            {&rewardAmount, &r.Reward_Amount_Key}, {&rewardPoint, &r.Reward_Point_Value},
            {&redeemPoint, &r.Redeem_Point_Key}, {&redeemAmount, &r.Redeem_Amount_Value}};
        // Setting a ratio field changes its controller, which updates the provider and so enters
        // redraw again from inside this loop. The comparison ends that: a field that already holds
        // its value is skipped, so the nested calls run out. A missing value is shown as an empty
        // text.
        for (const auto &[key, value] : values) {
            if (field(*key).text() != value->value_or(QString()))
                field(*key).setText(value->value_or(QString()));
        }
    }
    m_switch->setVisible(!readOnly);
    m_infoHeading->setVisible(readOnly);
    for (QLineEdit *edit : std::as_const(m_fields))
        edit->setEnabled(!readOnly);
    // With the figures "100" and "2" this reads: For every '₹ 100' consumer will receive '2'
    // point(S). The figures come from the provider, not straight from the fields, so they must
    // have been passed on before this runs.
    m_rewardSentence->setText(QStringLiteral("For every '\u20B9 ") + m_provider.rewardAmount()
                              + QStringLiteral("' consumer will receive '") + m_provider.rewardPoint()
                              + QStringLiteral("' point(S)"));
    m_redeemSentence->setText(QStringLiteral("For every '") + m_provider.redeemPoint()
                              + QStringLiteral("' point(S) consumer can avail '\u20B9 ")
                              + m_provider.redeemAmount() + QStringLiteral("'"));
}

// Checks the six texts in two passes, first for empty ones and then for numbers above zero, and
// opens the password dialog when all pass. Turning the box off sends nothing.
void LoyalitySetUpScreen::switchLoyality(bool on)
{
    if (!on)
        return;
    // The table's order decides which message is shown, as the loop stops at the first empty
    // field: with all six empty, just the one for the eligible points appears.
    const std::pair<const QString *, const char *> empties[] = {
        {&eligible, "Eligible Point to Redeem should not be empty"},
        {&minimum, "Minimum Point to Redeem should not be empty"},
        {&rewardPoint, "Reward Point should not be empty"},
        {&rewardAmount, "Reward Amount should not be empty"},
        {&redeemPoint, "Redeem Point should not be empty"},
        {&redeemAmount, "Redeem Amount should not be empty"}};
    for (const auto &[key, message] : empties) {
        if (text(*key).isEmpty()) {
            // Blocked so that taking the tick back is not reported as another toggle.
            const QSignalBlocker block(m_switch);
            m_switch->setChecked(false);
            Comman::showSnackBar(this, QString::fromLatin1(message));
            return;
        }
    }
    const std::pair<const QString *, const char *> positives[] = {
        {&minimum, "Minimum Point to Redeem should be greater than zero"},
        {&eligible, "Eligible Point to Redeem should be greater than zero"},
        {&rewardAmount, "Reward amount should be greater than zero"},
        {&redeemAmount, "Redeem amount should be greater than zero"},
        {&rewardPoint, "Reward point should be greater than zero"},
        {&redeemPoint, "Redeem point should be greater than zero"}};
    for (const auto &[key, message] : positives) {
        // Text that is no number counts as 0 and is refused like "0" or "-5", while "0.5" passes.
        // The negated comparison also refuses a NaN, which a test for <= 0 would let through.
        if (!(Comman::tryParseDouble(text(*key)).value_or(0) > 0)) {
            Comman::showSnackBar(this, QString::fromLatin1(message));
            return;
        }
    }
    openPasswordDialog();
}

// Builds the dialog and connects its buttons. While m_dialog still points to a dialog the call
// returns, so a second one is never stacked on it; the QPointer turns null once the dialog is
// destroyed.
void LoyalitySetUpScreen::openPasswordDialog()
{
    if (m_dialog)
        return;
    m_dialog = new OverlayDialog(this);
    // Leaving goes through the close button or CANCEL, so that closePasswordDialog can also take
    // back the tick.
    m_dialog->setDismissible(false);
    auto *content = new QFrame;
    content->setObjectName(QStringLiteral("passwordDialog"));
    content->setStyleSheet(QStringLiteral("#passwordDialog { background: white; border-radius: 4px; }"));
    content->setMinimumWidth(380);
    auto *column = new QVBoxLayout(content);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(heading(QStringLiteral("Admin Password (Don't share)"), content), 1);
    auto *close = new QToolButton(content);
    close->setText(QStringLiteral("\u2715"));
    close->setObjectName(QStringLiteral("closeDialog"));
    connect(close, &QToolButton::clicked, this, &LoyalitySetUpScreen::closePasswordDialog);
    titleRow->addWidget(close);
    column->addLayout(titleRow);
    m_password = new QLineEdit(content);
    m_password->setObjectName(QStringLiteral("adminPassword"));
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    column->addWidget(m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("CANCEL"), content);
    cancel->setObjectName(QStringLiteral("CANCEL"));
    auto *submit = new QPushButton(QStringLiteral("SUBMIT"), content);
    submit->setObjectName(QStringLiteral("SUBMIT"));
    connect(cancel, &QPushButton::clicked, this, &LoyalitySetUpScreen::closePasswordDialog);
    connect(submit, &QPushButton::clicked, this, [this] { Async::startGuarded(submitPassword()); });
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    column->addLayout(buttons);
    m_dialog->setContent(content);
    m_dialog->open();
    m_password->setFocus();
}

// The way out without a set-up: the tick is taken back, the password emptied and the dialog closed
// with 0, where an accepted password closes it with 1. Both pointers are tested because the dialog
// and its field may already be destroyed.
void LoyalitySetUpScreen::closePasswordDialog()
{
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(false);
    }
    if (m_password)
        m_password->clear();
    if (m_dialog)
        m_dialog->close(0);
}

// Runs two requests in a row, the password check and then the set-up. m_busy stays set across
// both, so another SUBMIT in between returns at once; each later exit with the screen still open
// must clear it, or the form could not be submitted again.
QCoro::Task<> LoyalitySetUpScreen::submitPassword()
{
    if (!m_dialog || !m_password || m_busy)
        co_return;
    QPointer<LoyalitySetUpScreen> self(this);
    // Read once before the first wait, so the password is checked for the same shop that the
    // scheme is then stored under, even if the session changes meanwhile.
    const QString shopId = ShopSession::restore().shopId;
    AuthenticateForSetLoyalityRequest check;
    check.info.password = m_password->text();
    check.info.shopId = shopId;
    m_busy = true;
    try {
        auto call = LoyalityNetwork::authenticateShopUser(std::move(check), this);
        co_await std::move(call);
    } catch (const BackendRefusal &) {
        // After a refusal the dialog is left open, and with m_busy cleared the user can correct
        // the password and press SUBMIT again.
        if (self) {
            m_busy = false;
            Comman::showSnackBar(this, withRefusalWords(QStringLiteral("Password not accepted"),
                                                        std::current_exception()));
        }
        co_return;
    } catch (const std::exception &e) {
        if (self) {
            m_busy = false;
            // This one exact text is shown as a refused password; the text of any other exception
            // is shown as it came.
            const QString why = QString::fromUtf8(e.what());
            Comman::showSnackBar(this, why == u"Failed to create album." ? QStringLiteral("Password not accepted")
                                                                         : why);
        }
        co_return;
    }
    if (!self)
        co_return;
    // Accepted: the dialog closes (and forgets the password) before the scheme is sent.
    m_password->clear();
    m_dialog->close(1);
    SetUpLoyalityRequest setUp;
    // The texts are read now, after the password was accepted, and not when the box was ticked.
    // They go out as typed, not as the numbers switchLoyality parsed for its check.
    setUp.info.expiryDate = todayDateString;
    setUp.info.IsActive = QStringLiteral("Y");
    setUp.info.Min_Amt_To_Redeem_LP = text(minimum);
    setUp.info.Min_Point_To_Redeem = text(eligible);
    setUp.info.Redeem_Amount_Value = text(redeemAmount);
    setUp.info.Redeem_Point_Key = text(redeemPoint);
    setUp.info.Reward_Amount_Key = text(rewardAmount);
    setUp.info.Reward_Point_Value = text(rewardPoint);
    setUp.info.shopId = shopId;
    try {
        auto call = LoyalityNetwork::setUpLoyalityyForShop(std::move(setUp), this);
        co_await std::move(call);
    } catch (...) {
        if (self) {
            m_busy = false;
            // The scheme may be stored and active: the box stays ticked, and off, so that it
            // cannot send the scheme again before the user looked.
            if (WriteOutcome::tellIfUnknown(std::current_exception(), this, nullptr,
                                            QStringLiteral("the loyalty scheme was saved"),
                                            QStringLiteral("Open Loyalty again to see the scheme the server holds "
                                                           "before setting it up again."),
                                            QStringLiteral("Loyalty set-up: "))) {
                m_switch->setEnabled(false);
            } else {
                // Here the outcome is not in doubt, so the tick is taken back and the switch stays
                // usable: ticking it again repeats the checks and asks for the password anew.
                const QSignalBlocker block(m_switch);
                m_switch->setChecked(false);
                Comman::showSnackBar(this, QStringLiteral("Loyalty not saved: ")
                                               + AdminKit::failureText(std::current_exception()));
            }
        }
        co_return;
    }
    if (!self)
        co_return;
    m_busy = false;
    // The reply is not put into the provider, so readOnly is what locks the form here. With no
    // record loaded, redraw leaves the texts as typed, and they now show the scheme that was set
    // up.
    readOnly = true;
    redraw();
}
