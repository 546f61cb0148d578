/*
 * Lets the shop choose or remove its logo and signature pictures. A chosen file is read and tried
 * as an image, stored as text through ShopBranding and then given to the provider, whose change
 * signal redraws both previews. Removal takes the same path with empty values. Files are picked
 * without blocking, so the callbacks hold the provider through a QPointer and test it when they
 * run.
 */
#include "printersettings/logosignaturedialog.h"

#include "checkout/logosignatureprovider.h"
#include "common/preferences.h"
#include "printersettings/shopbranding.h"
#include "shell/commandialogs.h"
#include "shell/dialogcard.h"
#include "shell/overlaydialog.h"
#include "shell/shopfiledialog.h"

#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Gives the file's bytes, or nothing once a snack bar has told the reason, so a caller only has to
// stop.
std::optional<QByteArray> readPicture(QWidget *context, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Comman::showSnackBar(context, QStringLiteral("The file cannot be read: ") + file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The decoded image serves as a test only: the bytes go back as they were read, so a JPEG
    // stays a JPEG.
    if (QImage::fromData(bytes).isNull()) {
        Comman::showSnackBar(context, QStringLiteral("The file is not a picture"));
        return std::nullopt;
    }
    return bytes;
}

void showPreview(QLabel *box, const std::optional<QByteArray> &bytes, const QString &empty)
{
    QPixmap pixmap;
    // Missing, empty and undecodable bytes all end in the fallback text.
    if (bytes && !bytes->isEmpty() && pixmap.loadFromData(*bytes)) {
        // The picture keeps its shape: 500 × 250 pixels in the 250 × 250 box become 250 × 125.
        box->setPixmap(pixmap.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        box->setPixmap(QPixmap());
        box->setText(empty);
    }
}

QLabel *previewBox(QWidget *parent)
{
    auto *box = new QLabel(parent);
    // The fixed size also resizes the label at once, so the first refresh can scale to it before
    // the dialog is laid out.
    box->setFixedSize(250, 250);
    box->setAlignment(Qt::AlignCenter);
    box->setWordWrap(true);
    box->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    return box;
}

// open() returns at once and the choice arrives later by signal; a cancelled dialog selects
// nothing. With context as the receiver, the callback is dropped if that widget goes first.
void pickFile(QWidget *context, std::function<void(const QString &)> onPicked)
{
    auto *dialog = new ShopFileDialog(context->window(), QString());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, context, std::move(onPicked));
    dialog->open();
}
}

bool LogoSignatureDialog::selectLogo(QWidget *context, LogoSignatureProvider &provider,
                                     const QString &path)
{
    const auto bytes = readPicture(context, path);
    if (!bytes)
        return false;
    // Base64 turns the bytes into plain ASCII that fits a string, a third longer: 300 bytes become
    // 400 characters. Nothing is stored unless the picture could be read.
    ShopBranding::set(QStringLiteral("imagelogo"), QString::fromLatin1(bytes->toBase64()));
    provider.setLogo(path, *bytes);
    return true;
}

// Works as selectLogo() does, but gives the provider the bytes alone, without the file's path.
bool LogoSignatureDialog::selectSignature(QWidget *context, LogoSignatureProvider &provider,
                                          const QString &path)
{
    const auto bytes = readPicture(context, path);
    if (!bytes)
        return false;
    ShopBranding::set(QStringLiteral("imagesig"), QString::fromLatin1(bytes->toBase64()));
    provider.setSigimg(*bytes);
    return true;
}

void LogoSignatureDialog::removeLogo(LogoSignatureProvider &provider)
{
    ShopBranding::set(QStringLiteral("imagelogo"), QString());
    // "logoprint" goes to "N" together with the logo, and selectLogo() does not set it back.
    Preferences::instance().setString(QStringLiteral("logoprint"), QStringLiteral("N"));
    // The path is cleared along with the bytes; if it stayed, the refresh in open() would load the
    // picture from the file again.
    provider.setLogo(std::nullopt, QByteArray());
}

void LogoSignatureDialog::removeSignature(LogoSignatureProvider &provider)
{
    ShopBranding::set(QStringLiteral("imagesig"), QString());
    provider.setSigimg(QByteArray());
}

void LogoSignatureDialog::open(QWidget *context, LogoSignatureProvider &provider)
{
    auto *dialog = new OverlayDialog(context);
    auto *card = new DialogCard;
    card->setTitle(QStringLiteral("Add Logo or Signature"));
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    QLabel *logo = previewBox(body);
    QLabel *signature = previewBox(body);
    auto button = [body](const QString &text) { return new QPushButton(text, body); };
    QPushButton *selectLogoButton = button(QStringLiteral("Select An Logo"));
    QPushButton *removeLogoButton = button(QStringLiteral("remove An Logo "));
    QPushButton *selectSigButton = button(QStringLiteral("Select An Signature"));
    QPushButton *removeSigButton = button(QStringLiteral("remove An Signature "));
    grid->addWidget(logo, 0, 0, 2, 1);
    grid->addWidget(selectLogoButton, 0, 1);
    grid->addWidget(removeLogoButton, 1, 1);
    grid->addWidget(signature, 2, 0, 2, 1);
    grid->addWidget(selectSigButton, 2, 1);
    grid->addWidget(removeSigButton, 3, 1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(480, 400);
    card->setBody(scroll);
    QPushButton *close = card->addTextButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->close(0); });

    // The dialog does not own the provider, so each callback below tests this pointer, which turns
    // null when the provider is deleted.
    QPointer<LogoSignatureProvider> holder(&provider);
    auto refresh = [logo, signature, holder] {
        if (!holder)
            return;
        showPreview(logo, holder->logoImage(), QStringLiteral("Please select an Logo"));
        // The provider may hold a path without usable bytes. The file is then tried, and the
        // fallback text stays if that fails too.
        if (logo->pixmap().isNull() && holder->logoFile()) {
            QPixmap fromFile(*holder->logoFile());
            if (!fromFile.isNull())
                logo->setPixmap(fromFile.scaled(logo->size(), Qt::KeepAspectRatio));
        }
        showPreview(signature, holder->signatureImage(), QStringLiteral("Please select an Signature"));
    };
    // body is the receiver and the parent of both labels, so the signal no longer calls refresh
    // once they are gone. The direct call after it shows the present state, as the signal reports
    // later changes only.
    QObject::connect(&provider, &StateHolder::changed, body, refresh);
    refresh();
    QObject::connect(selectLogoButton, &QPushButton::clicked, body, [body, holder] {
        pickFile(body, [body, holder](const QString &path) {
            // Tested again here and not at the click, since the provider may go while the file
            // dialog is open.
            if (holder)
                selectLogo(body, *holder, path);
        });
    });
    QObject::connect(selectSigButton, &QPushButton::clicked, body, [body, holder] {
        pickFile(body, [body, holder](const QString &path) {
            if (holder)
                selectSignature(body, *holder, path);
        });
    });
    QObject::connect(removeLogoButton, &QPushButton::clicked, body, [holder] {
        if (holder)
            removeLogo(*holder);
    });
    QObject::connect(removeSigButton, &QPushButton::clicked, body, [holder] {
        if (holder)
            removeSignature(*holder);
    });
    dialog->setContent(card);
    dialog->open();
}
