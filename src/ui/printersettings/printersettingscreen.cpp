/*
 * Shows the receipt settings and passes each change on. The widgets hold no state of their own:
 * handlers write to the static `values`, and `refresh()` copies `values` to the controls with
 * their signals blocked. Switches and text cards go through `PrinterSettingsActions::update()`,
 * while the logo switch and the roll width are written straight to the preferences. The coroutines
 * may outlive the screen, so after a suspension they touch `values` freely but widgets and members
 * only behind a `QPointer` check.
 */
#include "printersettings/printersettingscreen.h"

#include "checkout/logosignatureprovider.h"
#include "checkout/printersettingprovider.h"
#include "common/async.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "printersettings/logosignaturedialog.h"
#include "printersettings/shopbranding.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/dialogcard.h"
#include "shell/icons.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/theme.h"
#include "shell/writeguard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Serves both as the caption and as the key by which `switchFor()` recognises the logo switch.
const QString logoLabel = QStringLiteral("Print Logo on Receipt");

QString reopenPrinterSettings()
{
    return QStringLiteral("Open Printer Setting again to see what the server holds.");
}

// The style is bound to the object name, so the white background and the rounded corners apply to
// the frame and not to the widgets inside it.
QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("settingCard"));
    frame->setStyleSheet(QStringLiteral("#settingCard { background: white; border-radius: 4px; }"));
    return frame;
}

// Returns a pointer into the given list, so the list must outlive its use; the callers pass the
// static lists of `PrinterSettingsActions`. An unknown key gives null.
const PrinterSettingControl *findControl(const std::vector<PrinterSettingControl> &list, const QString &key)
{
    for (const auto &c : list) {
        if (c.requestKey == key)
            return &c;
    }
    return nullptr;
}
}

// Builds the controls first, since `refresh()` dereferences all of them, then shows the values
// left from earlier openings, and only then starts the load. The load's result arrives through the
// provider's `changed` signal.
PrinterSettingScreen::PrinterSettingScreen(PrinterSettingProvider &provider, LogoSignatureProvider &images,
                                           QWidget *parent)
    : QWidget(parent), m_provider(provider), m_images(images)
{
    auto *bar = new AppBar(QStringLiteral("Printer Setting"), [this] { Navigator::of(this).pop(); }, this);
    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);

    // Roll width.
    QFrame *roll = card(list);
    auto *rollRow = new QHBoxLayout(roll);
    rollRow->addWidget(new QLabel(QStringLiteral("Select Printer Type"), roll), 1);
    m_58 = new QRadioButton(QStringLiteral("58mm"), roll);
    m_80 = new QRadioButton(QStringLiteral("80mm"), roll);
    auto *group = new QButtonGroup(roll);
    group->addButton(m_58);
    group->addButton(m_80);
    rollRow->addWidget(m_58);
    rollRow->addWidget(m_80);
    // `clicked` comes only from the user's choice, whereas `toggled` would also fire for the
    // button that loses the selection.
    connect(m_58, &QRadioButton::clicked, this, [this] { updatePrinterSize(QStringLiteral("58")); });
    connect(m_80, &QRadioButton::clicked, this, [this] { updatePrinterSize(QStringLiteral("80")); });
    cards->addWidget(roll);

    // Captures locals by reference, so it may be called only while the constructor runs; `onTap`
    // itself is moved into the connection.
    auto tappableCard = [&](const QString &text, std::function<void()> onTap) {
        QFrame *c = card(list);
        auto *row = new QHBoxLayout(c);
        auto *label = new TappableText(text, c);
        connect(label, &TappableText::clicked, this, std::move(onTap));
        row->addWidget(label);
        cards->addWidget(c);
    };
    tappableCard(QStringLiteral("Shop contacts on Printer receipt"), [this] { openContactDialog(); });
    tappableCard(QStringLiteral("Add Shop Logo or Signature"),
                 [this] { LogoSignatureDialog::open(this, m_images); });

    // Switches, the logo switch second.
    const auto &switches = PrinterSettingsActions::switches();
    for (size_t i = 0; i < switches.size(); ++i) {
        // Puts the logo switch between "Print KOT On Receipt" (index 0) and "Print GST on Receipt"
        // (index 1). It is not in the list because it sends no request.
        if (i == 1) {
            QFrame *c = card(list);
            auto *row = new QHBoxLayout(c);
            m_logo = new QCheckBox(logoLabel, c);
            connect(m_logo, &QCheckBox::toggled, this, [this](bool on) { updatePrintLogoOnReceiptFlag(on); });
            row->addWidget(m_logo);
            cards->addWidget(c);
        }
        const PrinterSettingControl &control = switches[i];
        QFrame *c = card(list);
        auto *row = new QHBoxLayout(c);
        auto *box = new QCheckBox(control.label, c);
        const QString key = control.requestKey;
        // `toggled` also fires on `setChecked`, so code that only displays a value has to block
        // the box's signals, as `refresh()` does.
        connect(box, &QCheckBox::toggled, this,
                [this, key](bool on) { Async::startGuarded(changeSwitch(key, on)); });
        row->addWidget(box);
        cards->addWidget(c);
        m_switches.insert(key, box);
    }
    for (const PrinterSettingControl &control : PrinterSettingsActions::textCards())
        cards->addWidget(textCard(control));
    cards->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);

    // Removing the logo in the dialog also turns "logoprint" off, so the flag is read again before
    // the controls are redrawn.
    connect(&m_images, &StateHolder::changed, this, [this] {
        values.logo = PrinterSettingsActions::isOn(QStringLiteral("logoprint"));
        refresh();
    });
    connect(&m_provider, &StateHolder::changed, this, [this] { refresh(); });
    refresh();
    // The screen is passed as a parameter, not captured: parameters are kept in the coroutine's
    // frame, while captures would vanish with the temporary lambda at the end of this statement.
    Async::startGuarded([](PrinterSettingScreen *self) -> QCoro::Task<> {
        auto load = self->printerSettingDetail();
        co_await std::move(load);
    }(this));
}

// Builds a card with two stacked pages, 0 for display and 1 for editing; `refresh()` picks the
// page from `values.editing`. The card starts without a parent and gets one when the constructor
// adds it to the layout.
QWidget *PrinterSettingScreen::textCard(const PrinterSettingControl &control)
{
    QFrame *c = card(nullptr);
    auto *column = new QVBoxLayout(c);
    column->addWidget(new QLabel(control.label, c));
    auto *modes = new QStackedWidget(c);
    auto *display = new QWidget;
    auto *displayRow = new QHBoxLayout(display);
    auto *text = new QLabel(display);
    text->setWordWrap(true);
    auto *pencil = new QToolButton(display);
    pencil->setText(QStringLiteral("\u270E"));
    displayRow->addWidget(text, 1);
    displayRow->addWidget(pencil);
    auto *editor = new QWidget;
    auto *editRow = new QHBoxLayout(editor);
    auto *edit = new QPlainTextEdit(editor);
    // Room for about five lines: with a line spacing of 16 pixels the limit is 5 * 16 + 12 = 92.
    edit->setMaximumHeight(5 * edit->fontMetrics().lineSpacing() + 12);
    static const QMap<QString, QString> hints{
        {QStringLiteral("footerOne"), QStringLiteral("Enter Footer one")},
        {QStringLiteral("footerTwo"), QStringLiteral("Enter Footer two")},
        {QStringLiteral("footerThree"), QStringLiteral("Enter Footer three")},
        {QStringLiteral("tnc_content"), QStringLiteral("Enter Terms and Condition")},
        {QStringLiteral("header_1"), QStringLiteral("Enter Header One")}};
    edit->setPlaceholderText(hints.value(control.requestKey));
    auto *save = new QPushButton(QStringLiteral("\u2714"), editor);
    editRow->addWidget(edit, 1);
    editRow->addWidget(save);
    modes->addWidget(display);
    modes->addWidget(editor);
    column->addWidget(modes);

    const QString key = control.requestKey;
    connect(pencil, &QToolButton::clicked, this, [this, key, edit] {
        // Fills the editor before its page is shown, because `refresh()` writes only to the
        // display label. This also fires `textChanged`, which stores the text under the same key
        // again.
        edit->setPlainText(values.texts.value(key));
        values.editing[key] = true;
        refresh();
    });
    // Every edit lands in `values.texts` at once, which is where the save button reads the text
    // from.
    connect(edit, &QPlainTextEdit::textChanged, this, [key, edit] { values.texts[key] = edit->toPlainText(); });
    connect(save, &QPushButton::clicked, this, [this, key] {
        // Returns to the display page without waiting for the answer; if the save fails,
        // `saveText()` corrects the text shown.
        values.editing[key] = false;
        refresh();
        Async::startGuarded(saveText(key, values.texts.value(key)));
    });
    m_cards.insert(key, {modes, text, edit});
    return c;
}

// Copies `values` to the controls. Unless signals are blocked, each box whose state changes would
// emit `toggled` and send an update that nobody asked for. A switch with no entry yet shows as
// off.
void PrinterSettingScreen::refresh()
{
    const QSignalBlocker b58(m_58), b80(m_80), blogo(m_logo);
    // In an exclusive group the selected button cannot be unchecked directly. Going from "58" to
    // "80", this line has no effect, and checking `m_80` is what releases `m_58`.
    m_58->setChecked(values.rollWidth == u"58");
    m_80->setChecked(values.rollWidth == u"80");
    m_logo->setChecked(values.logo);
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setChecked(values.switches.value(it.key()));
    }
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it) {
        it->text->setText(values.texts.value(it.key()));
        it->modes->setCurrentIndex(values.editing.value(it.key()) ? 1 : 0);
    }
}

// Loads in a fixed order: local values, the texts kept per shop, the stored record, the
// preferences, and from these the `values`. Without a record it answers false before any
// preference is overwritten by the load. Exceptions from the fetch reach the caller.
QCoro::Task<bool> PrinterSettingScreen::printerSettingDetail()
{
    QPointer<PrinterSettingScreen> self(this);
    values.logo = PrinterSettingsActions::isOn(QStringLiteral("logoprint"));
    values.rollWidth = Preferences::instance().getString(PrefKey::printerSize, QStringLiteral("58"));
    // Must come before the header texts and terms are read below, since it fills in those the
    // preferences lack.
    ShopBranding::restore();
    auto fetch = PrinterSettingsActions::fetch(this);
    const auto record = co_await std::move(fetch);
    if (!record)
        co_return false;
    PrinterSettingsActions::copyToPreferences(*record);
    // Read back from the preferences, so this has to follow the copy above; the flags are already
    // reduced to "Y" or "N" there.
    for (const PrinterSettingControl &control : PrinterSettingsActions::switches())
        values.switches[control.requestKey] = PrinterSettingsActions::isOn(control.preference);
    values.contact1 = record->contact1.value_or(QString());
    values.contact2 = record->contact2.value_or(QString());
    values.texts[QStringLiteral("footerOne")] = record->footerOne.value_or(QString());
    values.texts[QStringLiteral("footerTwo")] = record->footerTwo.value_or(QString());
    values.texts[QStringLiteral("footerThree")] = record->footerThree.value_or(QString());
    const Preferences &prefs = Preferences::instance();
    const std::pair<const char *, const char *> kept[] = {
        {"header_1", "printfooterone"}, {"header_2", "printfootertwo"}, {"tnc_content", "printtc"}};
    // These three texts are not copied from the record. Where no preference exists, the previous
    // entry stays, at first the built-in one such as "HeaderOne".
    for (const auto &[key, preference] : kept) {
        if (const auto text = prefs.getString(QString::fromLatin1(preference)))
            values.texts[QString::fromLatin1(key)] = *text;
    }
    // `m_provider` belongs to the screen, which may have been closed during the fetch; `values` is
    // static and needed no such check.
    if (self)
        m_provider.notifyListeners();
    co_return true;
}

// Shows the new state at once and takes it back if the update throws. The key is taken by value
// because the coroutine still needs it after the suspension. An unknown key changes nothing and
// sends nothing.
QCoro::Task<> PrinterSettingScreen::changeSwitch(QString requestKey, bool on)
{
    const PrinterSettingControl *control = findControl(PrinterSettingsActions::switches(), requestKey);
    if (!control)
        co_return;
    QPointer<PrinterSettingScreen> self(this);
    values.switches[requestKey] = on;
    refresh();
    try {
        auto update = PrinterSettingsActions::update(this, *control, on ? QStringLiteral("Y") : QStringLiteral("N"));
        co_await std::move(update);
    } catch (const std::exception &e) {
        // A failed update leaves its preference unwritten, so that still holds the state to return
        // to: if "printmrp" is "Y" and switching it off fails, the box is ticked again.
        values.switches[requestKey] = PrinterSettingsActions::isOn(control->preference);
        if (self) {
            refresh();
            // Each change sends the whole settings row: sending it again does no harm.
            if (!WriteOutcome::tellIfUnknown(std::current_exception(), this, nullptr,
                                             QStringLiteral("the setting was saved"), reopenPrinterSettings(),
                                             QStringLiteral("Printer setting: ")))
                Comman::showSnackBar(this, QStringLiteral("The setting could not be saved: ") + exceptionText(e));
        }
    }
}

// Works like `changeSwitch()`, but without redrawing first, as the save button has already done
// that. The text is a copy, so typing during the wait does not alter what is sent.
QCoro::Task<> PrinterSettingScreen::saveText(QString requestKey, QString text)
{
    const PrinterSettingControl *control = findControl(PrinterSettingsActions::textCards(), requestKey);
    if (!control)
        co_return;
    QPointer<PrinterSettingScreen> self(this);
    values.texts[requestKey] = text;
    try {
        auto update = PrinterSettingsActions::update(this, *control, text);
        co_await std::move(update);
    } catch (const std::exception &e) {
        // Only an existing preference replaces the entry, hence the optional form of `getString`.
        if (const auto stored = Preferences::instance().getString(control->preference))
            values.texts[requestKey] = *stored;
        if (self) {
            refresh();
            // The snack bar appears only when `tellIfUnknown` answers false, so one failure does
            // not produce two messages.
            if (!WriteOutcome::tellIfUnknown(std::current_exception(), this, nullptr,
                                             QStringLiteral("the text was saved"), reopenPrinterSettings(),
                                             QStringLiteral("Printer setting: ")))
                Comman::showSnackBar(this, QStringLiteral("The text could not be saved: ") + exceptionText(e));
        }
    }
}

// Changes only the local "logoprint" preference; no request is sent.
void PrinterSettingScreen::updatePrintLogoOnReceiptFlag(bool on)
{
    if (on && !ShopBranding::logo()) {
        // The box has already flipped by the time this runs; redrawing from the unchanged
        // `values.logo` unticks it again.
        refresh();
        return;
    }
    values.logo = on;
    Preferences::instance().setString(QStringLiteral("logoprint"), on ? QStringLiteral("Y") : QStringLiteral("N"));
    refresh();
}

// Expects the bare number, "58" or "80", since `refresh()` compares with exactly these texts. The
// width is stored locally and not sent.
void PrinterSettingScreen::updatePrinterSize(const QString &width)
{
    values.rollWidth = width;
    Preferences::instance().setString(PrefKey::printerSize, width);
    refresh();
}

// Finds a box by its visible caption. The logo switch is checked first because it is not in
// `m_switches`; an unknown caption gives null.
QCheckBox *PrinterSettingScreen::switchFor(const QString &label) const
{
    if (label == logoLabel)
        return m_logo;
    for (QCheckBox *box : m_switches) {
        if (box->text() == label)
            return box;
    }
    return nullptr;
}

void PrinterSettingScreen::openContactDialog()
{
    auto *dialog = new OverlayDialog(this);
    auto *dc = new DialogCard;
    dc->setTitle(QStringLiteral("Shop Contact Number"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *one = new QLineEdit(body);
    one->setPlaceholderText(QStringLiteral("Contact1*"));
    one->addAction(Icons::contactCard(Theme::BUTTON_COLOR), QLineEdit::LeadingPosition);
    auto *two = new QLineEdit(body);
    two->setPlaceholderText(QStringLiteral("Contact2"));
    two->addAction(Icons::mail(Theme::BUTTON_COLOR), QLineEdit::LeadingPosition);
    column->addWidget(one);
    column->addWidget(two);
    dc->setBody(body);
    QPushButton *update = dc->addTextButton(QStringLiteral("UPDATE"));
    // The dialog is the connection's context, so the handler goes away together with it.
    connect(update, &QPushButton::clicked, dialog, [this, dialog] {
        // Neither update request carries contact numbers: the stored ones are loaded again.
        Async::startGuarded([](QPointer<PrinterSettingScreen> self) -> QCoro::Task<> {
            if (!self)
                co_return;
            auto load = self->printerSettingDetail();
            co_await std::move(load);
        }(this));
        // Closes without waiting for the load, which belongs to the screen and goes on without the
        // dialog.
        dialog->close(0);
    });
    dialog->setContent(dc);
    dialog->open();
}
