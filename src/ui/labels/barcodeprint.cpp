/*
 * Prints barcode labels for one product, one job per copy. The constructor loads the product's
 * texts into controllers that outlive the screen; a press on Print goes through onPrint() to the
 * coroutine callToPrint(), which checks the label, writes the barcode picture, settles printer and
 * number of copies, and passes makeDocument() to each job. Texts and size are read when a label is
 * made, not when Print is pressed. Errors while making a label or printing are reported through
 * reportAndFail() and thrown on.
 */
#include "labels/barcodeprint.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "labels/barcodelabel.h"
#include "labels/labelprintservice.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/navigator.h"
#include "shell/raisedbutton.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
// Makes the controller at first use, so none is built during static initialisation, and returns
// the same one afterwards; its text therefore survives from one screen to the next.
TextController &kept(std::unique_ptr<TextController> &slot)
{
    if (!slot)
        slot = std::make_unique<TextController>();
    return *slot;
}

std::unique_ptr<TextController> copies, productName, mrp, sp;

// Call it only from within a catch block, as it reads the exception being handled. It sends the
// text with a stack trace and throws both as a PosError, so it never returns and callers need no
// return value after it.
[[noreturn]] void reportAndFail()
{
    const QString trace = exceptionText(std::current_exception()) + u'\n' + CrashReport::currentStackTrace();
    CrashReport::send(trace);
    throw PosError(trace);
}

// Creates the folder if needed and replaces the file only at commit: a failed open, a short write
// or a failed commit throws and leaves an earlier file as it was.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw PosError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + out.errorString());
}
}

BarcodePrint::DropDown::DropDown(QWidget *parent) : QComboBox(parent)
{
    addItems(BarcodeLabel::sizes());
    setFrame(false);
    // A stored size that is not in the list gives index -1, and the box then shows no choice.
    const int index = findText(BarcodePrint::selectedSize);
    setCurrentIndex(index);
    // textActivated comes only from a choice by the user, so setting the index above does not
    // write back to selectedSize.
    connect(this, &QComboBox::textActivated, this, [](const QString &size) { BarcodePrint::selectedSize = size; });
}

TextController &BarcodePrint::copycontroller() { return kept(copies); }
TextController &BarcodePrint::productNameController() { return kept(productName); }
TextController &BarcodePrint::mrpController() { return kept(mrp); }
TextController &BarcodePrint::spController() { return kept(sp); }

QString BarcodePrint::file()
{
    return AppPaths::documentsDir() + QStringLiteral("/barcodeimg9090.png");
}

QString BarcodePrint::twinDocumentFile()
{
    return AppPaths::documentsDir() + QStringLiteral("/productbarcodes.pdf");
}

BarcodePrint::BarcodePrint(const BillingPage::Products &product, QWidget *parent) : QWidget(parent)
{
    labelBarcode = product.barcode;
    // Name and prices of the product opened before are overwritten here. The copies text is not,
    // so the last number typed is offered again.
    productNameController().setText(product.productName);
    mrpController().setText(product.price);
    spController().setText(product.sellingPrice);
    // A product without an expiry date is labelled with this far-off one.
    labelExpiryDate = product.expiry_date.value_or(QStringLiteral("2099-01-01"));

    auto *bar = new AppBar(QStringLiteral("Print Barcode"),
                           [this] { Navigator::of(this).pop(); }, this);
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("labelCard"));
    card->setStyleSheet(QStringLiteral("#labelCard { background: white; border-radius: 4px; }"));
    auto *grid = new QGridLayout(card);
    m_size = new DropDown(card);
    grid->addWidget(new QLabel(QStringLiteral("Barcode "), card), 0, 0);
    grid->addWidget(m_size, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Number of Copies "), card), 1, 0);
    // The field works on the shared controller, which is where callToPrint() reads the number.
    auto *copiesField = new EditTextWithValue({}, copycontroller().text(), QStringLiteral("Copies"), 4,
                                              &copycontroller(), QList<InputFilter>{}, false, card);
    copiesField->setAlignment(Qt::AlignCenter);
    grid->addWidget(copiesField, 1, 1);
    RaisedButton::Look look;
    look.color = Theme::BUTTON_COLOR;
    auto *print = new RaisedButton(QStringLiteral("Print"), QIcon(), look, [this] { onPrint(); }, card);
    grid->addWidget(print, 2, 1, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->addWidget(card);
    body->addStretch(1);
    layout->addLayout(body, 1);
}

void BarcodePrint::onPrint()
{
    // Without a stored printer size the press ends here with a log line, and no coroutine is
    // started.
    if (!Preferences::instance().contains(PrefKey::printerSize)) {
        qDebug().noquote() << "Printer size not set.";
        return;
    }
    Async::startGuarded(callToPrint());
}

// Builds the PDF of one label from the values current at the call, so a size or text changed
// between two copies shows on the next one.
QByteArray BarcodePrint::makeDocument()
{
    try {
        BarcodeLabel::LabelTexts texts;
        texts.barcode = labelBarcode;
        texts.productName = productNameController().text();
        texts.mrp = mrpController().text();
        texts.sellingPrice = spController().text();
        texts.expiryDate = labelExpiryDate;
        // True for each size except these two. With size58x100, for example, the shop name stays
        // empty and no PDF file is written; other sizes get both.
        const bool twin = selectedSize != BarcodeLabel::size58x100 && selectedSize != BarcodeLabel::size80x100;
        if (twin)
            texts.shopName = ShopSession::restore().name;
        const QByteArray pdf = BarcodeLabel::document(selectedSize, texts);
        // The file name is fixed, so each label made replaces the one before.
        if (twin)
            writeWhole(twinDocumentFile(), pdf);
        return pdf;
    } catch (...) {
        reportAndFail();
    }
}

QCoro::Task<> BarcodePrint::callToPrint()
{
    // The screen can be closed while the printer dialog or a job is awaited.
    QPointer<BarcodePrint> self(this);
    // A label that would not scan is not printed: the shop is told which size carries the
    // barcode, before a printer is asked for and again before each copy, as the size may change
    // while copies print.
    const auto refused = [this] {
        const std::optional<QString> why = BarcodeLabel::refusal(selectedSize, labelBarcode);
        if (why)
            Comman::showSnackBar(this, *why);
        return why.has_value();
    };
    try {
        if (refused())
            co_return;
        image = BarcodeLabel::drawBarcode(labelBarcode);
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                throw PosError(QStringLiteral("The barcode picture cannot be encoded."));
        }
        // Written before a printer is chosen, so the picture is on disk even when the user then
        // cancels.
        writeWhole(file(), png);

        LabelPrintService &service = LabelPrintService::current();
        // A printer once picked is used again without asking. Cancelling leaves it unset, so the
        // next press asks anew.
        if (!labelPrinter) {
            auto pick = service.pickPrinter(this);
            labelPrinter = co_await std::move(pick);
            if (!labelPrinter)
                co_return;
        }
        // Read once, after the printer is settled: edits during the run do not change the count. A
        // count of 3 runs the loop for i = 0, 1 and 2; zero is refused with a message.
        const int count = BarcodeLabel::copiesFromText(copycontroller().text());
        if (count == 0) {
            if (self)
                Comman::showSnackBar(this, QStringLiteral("Number of copies can't be zero"));
            co_return;
        }
        for (int i = 0; i < count; ++i) {
            // The pointer is tested first because refused() uses the screen; the other way round,
            // a closed screen would be accessed.
            if (!self || refused())
                co_return;
            auto job = service.print(*labelPrinter, QStringLiteral("POS-58"),
                                     BarcodeLabel::jobPage(selectedSize), [this] { return makeDocument(); });
            // Each job is awaited before the next begins, so an exception from one copy also stops
            // the remaining ones.
            co_await std::move(job);
        }
    } catch (...) {
        reportAndFail();
    }
}
