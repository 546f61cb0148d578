/*
 * Builds the common frame of a screen that lists products and answers its searches and scans.
 * Control comes in by two roads: codes from the key buffer and picks from the list go straight to
 * the caller's functions, while typed text is first classed and sent on as a barcode tail, a name
 * or a clear. A scanned code can then be looked up in a coroutine that outlasts neither the screen
 * nor the provider unnoticed, since both are watched across each wait. The remaining helpers style
 * figures, close the screen and tell of a product already listed.
 */
#include "counter/scratchlistframe.h"

#include "catalogue/cataloguedata.h"
#include "catalogue/shopproductsearchscreen.h"
#include "common/comman.h"
#include "counter/billingpageprovider.h"
#include "counter/countercontrols.h"
#include "counter/productsearchlist.h"
#include "counter/scankeyfilter.h"
#include "scanning/countercart.h"
#include "scanning/counterlookup.h"
#include "scanning/scankeybuffer.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ScratchList {

Frame build(QWidget *screen, const QString &title, ScanKeyBuffer *buffer, std::function<void(const QString &)> scanned,
            std::function<void(const BillingPage::Products &)> picked, std::function<void()> save)
{
    // The frame owns nothing: its widgets end up as children of `screen`, so the pointers are good
    // only while the screen lives.
    Frame f;
    screen->setAutoFillBackground(true);
    f.wedge = new QWidget(screen);
    f.wedge->setFocusPolicy(Qt::StrongFocus);
    f.wedge->setFixedSize(1, 1);
    new ScanKeyFilter(screen, buffer);
    // The lambdas copy this pointer; `f` itself is a local that is gone by the time they run.
    QWidget *wedge = f.wedge;

    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new AppBar(title, [screen] { Navigator::of(screen).pop(); });
    f.search = new QLineEdit(bar);
    // The focus moves before `scanned` runs, so a dialog or field that `scanned` focuses keeps the
    // focus. With `screen` as context, the connection ends with the screen even if the buffer
    // lives on.
    QObject::connect(buffer, &ScanKeyBuffer::codeScanned, screen,
                     [wedge, scanned = std::move(scanned)](const QString &code) {
                         wedge->setFocus();
                         scanned(code);
                     });
    f.search->setPlaceholderText(QStringLiteral("Enter Product Name at leat 3 char/ Barcode last 5 digit"));
    f.search->setStyleSheet(QStringLiteral("QLineEdit { background: white; padding: 4px; }"));
    f.search->setMinimumWidth(320);
    bar->layout()->addWidget(f.search);
    bar->addAction(QStringLiteral("Scan"), [wedge] { wedge->setFocus(); });
    column->addWidget(bar);
    column->addWidget(f.wedge);

    f.body = new QStackedWidget(screen);
    f.pickList = new ProductListLayout(false, f.body);
    QObject::connect(f.pickList, &ProductListLayout::picked, screen, std::move(picked));
    // The first page added is the one a stacked widget shows, so the frame starts on the pick list
    // until the screen switches to `listPage`.
    f.body->addWidget(f.pickList);
    f.listPage = new QWidget(f.body);
    f.listColumn = new QVBoxLayout(f.listPage);
    f.listColumn->addLayout(CounterControls::columnTitles({"QTY", "MRP", "SP", "PP", "GST", "TOTAL"}, f.listPage));
    f.body->addWidget(f.listPage);
    column->addWidget(f.body, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 8);
    bottom->addStretch();
    f.save = new QPushButton(QStringLiteral("SAVE"), screen);
    f.save->setObjectName(QStringLiteral("save"));
    f.save->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; padding: 8px 24px; }"
                                         "QPushButton:disabled { background: #9E9E9E; }")
                              .arg(Theme::BUTTON_COLOR.name()));
    QObject::connect(f.save, &QPushButton::clicked, screen, std::move(save));
    bottom->addWidget(f.save);
    column->addLayout(bottom);
    return f;
}

void onSearchText(const QString &text, const std::function<void(QString, QString)> &search,
                  const std::function<void()> &clear)
{
    // The unused argument is passed empty: a text classed as a tail, say 12345, runs
    // search("12345", ""), and one classed as a name, say soap, runs search("", "soap").
    switch (CounterCart::classifySearch(text)) {
    case CounterCart::SearchKind::BarcodeTail:
        search(text, QString());
        break;
    case CounterCart::SearchKind::Name:
        search(QString(), text);
        break;
    case CounterCart::SearchKind::Clear:
        clear();
        break;
    }
}

// `code` is taken by value because it is read again after the first wait, when a caller's string
// might be gone.
QCoro::Task<std::optional<std::vector<BillingPage::Products>>> lookUpScan(QWidget *screen, BillingPageProvider &provider,
                                                                          QString code)
{
    QPointer<QWidget> self(screen);
    QPointer<BillingPageProvider> progress(&provider);
    provider.setShowProgressPar(true);
    std::vector<BillingPage::Products> found;
    try {
        auto lookup = CounterLookup::byBarcode(screen, code);
        found = co_await std::move(lookup);
    } catch (...) {
        // The progress bar is switched off here too, or a failed look-up would leave it showing;
        // the exception still reaches whoever awaits.
        if (progress)
            progress->setShowProgressPar(false);
        throw;
    }
    if (progress)
        progress->setShowProgressPar(false);
    // No value means the screen is gone and the caller must not touch it; an empty list means the
    // screen stands but no product was found.
    if (!self)
        co_return std::nullopt;
    if (found.empty()) {
        // A product taken off sale is no missing product: say so, and how it comes back.
        auto offSale = CatalogueData::inactiveProductOfCode(screen, code);
        const std::optional<BillingPage::Products> inactive = co_await std::move(offSale);
        // The second wait can outlast the screen as well, so the check is repeated before the
        // snack bar uses it.
        if (!self)
            co_return std::nullopt;
        if (inactive)
            Comman::showSnackBar(self, ShopProductSearchScreen::inactiveText.arg(inactive->productName, inactive->barcode));
    }
    co_return found;
}

QLabel *valueLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

std::function<void()> closeScreen(QWidget *screen)
{
    // The guarded pointer lets the function be kept and run after the screen was deleted; it then
    // does nothing.
    return [self = QPointer<QWidget>(screen)] {
        if (self)
            Navigator::of(self).pop();
    };
}

QCoro::Task<> showProductExists(QWidget *screen)
{
    auto dialog = Comman::showMyDialogOneButton(Comman::Callback(), screen,
                                                QStringLiteral("Product already added in Favorite list"),
                                                QStringLiteral("Product exist"));
    co_await std::move(dialog);
}
}
