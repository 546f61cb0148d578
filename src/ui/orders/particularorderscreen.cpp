/*
 * Searches past bills by one key and shows the answers a page at a time. Enter stores the text and
 * the key, takes a new search number and restarts the loader, whose callback reads those values
 * for each page it asks. The loader's changed() signal then brings the cards up to date and
 * decides whether the nothing-found line shows.
 */
#include "particularorderscreen.h"

#include "counter/scankeyfilter.h"
#include "orderhistoryprovider.h"
#include "orderlistloader.h"

#include "localdb/orderhistory.h"
#include "orders/orderhistoryservice.h"
#include "shell/appbar.h"
#include "shell/navigator.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

ParticularOrderScreen::ParticularOrderScreen(OrderHistoryProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_key(OrderHistory::invoiceKey)
{
    QPointer<ParticularOrderScreen> self(this);
    m_loader = new OrderListLoader(
        OrderListLoader::Mode::replace,
        [self](int page) -> QCoro::Task<OrderListLoader::Page> {
            // The captures go with the loader, which goes with the screen: only the frame's own
            // copies are used after the wait.
            const QPointer<ParticularOrderScreen> screen = self;
            // Text and key are copied before the wait, since a newer search may change the members
            // while this one is still reading.
            const QString text = screen ? screen->m_text : QString();
            const QString key = screen ? screen->m_key : QString();
            // The scan of the back end's pages ends when the screen goes or another Enter
            // starts a newer search.
            const int search = screen ? screen->m_searches : 0;
            // If m_searches is 4 when this request starts, the next Enter makes it 5 and wanted()
            // turns false; it is false as well once the screen is gone.
            std::function<bool()> wanted = [screen, search] { return screen && screen->m_searches == search; };
            auto task = OrderHistoryService::searchPage(QPointer<QObject>(screen.data()), page, text, key, wanted);
            const OrderHistoryService::SearchPage found = co_await std::move(task);
            // A superseded request must not overwrite the count that search() has set back to 0
            // for the newer one. Its rows need no test here, as the loader's generation check
            // drops them.
            if (wanted())
                screen->m_pagesRead = found.pagesRead;
            co_return OrderListLoader::Page{found.rows, found.nextPage, found.last};
        },
        this);

    auto *bar = new AppBar(QString(), [this] { Navigator::of(this).pop(); }, this);
    m_field = new QLineEdit(bar);
    m_field->setPlaceholderText(QStringLiteral("Enter ") + m_key);
    // An invoice number may be scanned from a receipt.
    ScanKeyFilter::takesCodes(m_field);
    m_field->setStyleSheet(QStringLiteral("background: white; color: black; padding: 4px;"));
    if (auto *row = bar->findChild<QHBoxLayout *>())
        row->insertWidget(2, m_field, 1);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { search(m_field->text()); });

    auto *keyRow = new QHBoxLayout;
    keyRow->setContentsMargins(12, 8, 12, 8);
    auto *label = new QLabel(QStringLiteral("Search By"), this);
    label->setStyleSheet(Theme::normalTextStyle.withWeight(700).styleSheet());
    keyRow->addWidget(label);
    m_keys = new QComboBox(this);
    m_keys->addItems({OrderHistory::invoiceKey, OrderHistory::orderIdKey, OrderHistory::mobileKey});
    keyRow->addWidget(m_keys);
    keyRow->addStretch(1);
    // Only the hint changes here. The key is taken over in search(), so the further pages of a
    // search keep the key it began with.
    connect(m_keys, &QComboBox::currentTextChanged, this, [this](const QString &key) {
        m_field->setPlaceholderText(QStringLiteral("Enter ") + key);
    });

    m_parts = OrderListView::make(this, *m_loader);
    m_nothingFound = new QLabel(this);
    m_nothingFound->setObjectName(QStringLiteral("nothingFound"));
    m_nothingFound->setContentsMargins(12, 8, 12, 8);
    m_nothingFound->setWordWrap(true);
    m_nothingFound->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(keyRow);
    layout->addWidget(m_nothingFound);
    layout->addWidget(m_parts.scroll, 1);

    connect(m_loader, &OrderListLoader::changed, this, [this] {
        // The start of a request emits changed() too; the provider's listeners are told only when
        // no request is running.
        if (!m_loader->isLoading())
            m_provider.notifyListeners();
        rebuild();
    });
    connect(&m_provider, &StateHolder::changed, this, [this] { rebuild(); });
}

void ParticularOrderScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The screen opens, and comes back from a bill's detail, ready for a typed or scanned number.
    m_field->setFocus(Qt::OtherFocusReason);
}

void ParticularOrderScreen::search(const QString &text)
{
    // All four members are set before restart(), which calls the loader's callback at once: it
    // reads the text, the key and the search number before its first wait.
    m_text = text;
    m_key = m_keys->currentText();
    ++m_searches;
    m_pagesRead = 0;
    m_loader->restart();
}

QString ParticularOrderScreen::nothingFoundText() const
{
    // isHidden() tells the label's own state, so the text is given even while the whole screen is
    // not on show, when isVisible() would be false.
    return m_nothingFound->isHidden() ? QString() : m_nothingFound->text();
}

void ParticularOrderScreen::rebuild()
{
    // Each answer replaces the rows: the cards are made again from the top.
    OrderListView::sync(m_parts, *m_loader, m_shown, this, true);
    // Nothing counts as found only after a search, with no request running and no error. If page 1
    // gave rows and page 2 gives none, the loader keeps the old rows and the message stays away.
    const bool nothing = m_searches > 0 && !m_loader->isLoading() && m_loader->error().isEmpty()
                         && m_loader->rows().empty();
    if (nothing) {
        // With 5 pages read the message names the 5; at 0 it leaves the count out.
        m_nothingFound->setText(m_pagesRead > 0
                                    ? QStringLiteral("No bill matched in the %1 pages of the order history read.")
                                          .arg(m_pagesRead)
                                    : QStringLiteral("No bill matched."));
    }
    m_nothingFound->setVisible(nothing);
}
