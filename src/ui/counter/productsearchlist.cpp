/*
 * Draws a list of products as tappable cards and turns a tap into a signal carrying the product.
 * The inner widget builds its header and cards once, in its constructor, and reports a tap as an
 * index. The outer stack keeps its own copy of the products, resolves that index against it, and
 * builds a new inner widget when the list changes. While the list is empty, a waiting page shows
 * instead.
 */
#include "productsearchlist.h"

#include "countercontrols.h"

#include "common/comman.h"
#include "shell/icons.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A pick-list card: a white box that picks its product when tapped.
TappableFrame *card(std::function<void()> onTap)
{
    auto *card = new TappableFrame(std::move(onTap));
    card->setObjectName(QStringLiteral("pickCard"));
    // The selector names the box itself, so the border does not spread to the labels inside it.
    card->setStyleSheet(QStringLiteral("#pickCard { background: white; border: 1px solid #DDDDDD;"
                                       " border-radius: 4px; }"));
    return card;
}

QLabel *cell(const QString &text, QWidget *parent, int pixelSize = 14)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}
}

QString CustomeProductsearchLayout::priceText(const QString &price,
                                              const BillingPage::Products &product)
{
    // A price of 46 gives "46 "; with open stock and weight 1 it becomes "46  / 1 " and the unit,
    // with two spaces before the slash. A missing weight prints as "null".
    QString text = price + u' ';
    if (product.openStock == u"Y") {
        text += QStringLiteral(" / ") + product.weight.value_or(QStringLiteral("null")) + u' '
            + Comman::getMeasuringUnit(product.MeasureUnit);
    }
    return text;
}

CustomeProductsearchLayout::CustomeProductsearchLayout(
    const std::vector<BillingPage::Products> &products, bool counter, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (counter) {
        auto *header = new QFrame(this);
        // Without a selector the white text colour also reaches the title labels in the header.
        header->setStyleSheet(QStringLiteral("background: #37474F; color: white;"));
        auto *row = new QGridLayout(header);
        const QString titles[] = {QStringLiteral("Name"), QStringLiteral("MRP"),
                                  QStringLiteral("SP"), QStringLiteral("STOCK")};
        for (int i = 0; i < 4; ++i)
            row->addWidget(cell(titles[i], header), 0, i);
        auto *close = new QToolButton(header);
        close->setObjectName(QStringLiteral("pickListClose"));
        close->setIcon(Icons::close(Qt::white));
        row->addWidget(close, 0, 4);
        row->setColumnStretch(0, 3);
        for (int i = 1; i < 4; ++i)
            row->setColumnStretch(i, 1);
        connect(close, &QToolButton::clicked, this, &CustomeProductsearchLayout::closeRequested);
        column->addWidget(header);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);
    cards->setSpacing(4);
    for (size_t i = 0; i < products.size(); ++i) {
        const auto &p = products[i];
        // The tap keeps the index, not the reference `p`, which may not outlive this constructor.
        // The leading :: is needed because the member card(int) hides the free function.
        auto *card = ::card([this, i] { Q_EMIT picked(int(i)); });
        auto *row = new QGridLayout(card);
        row->addWidget(cell(p.productName, card), 0, 0);
        row->addWidget(cell(priceText(p.price, p), card), 0, 1);
        row->addWidget(cell(priceText(p.sellingPrice, p), card), 0, 2);
        row->setColumnStretch(0, 3);
        row->setColumnStretch(1, 1);
        row->setColumnStretch(2, 1);
        if (counter) {
            row->addWidget(cell(p.quantity.value_or(QStringLiteral("null")) + QStringLiteral("  ")
                                    + Comman::getMeasuringUnit(p.MeasureUnit),
                                card),
                           0, 3);
            row->setColumnStretch(3, 1);
            // Keeps room at the right where the header has its close button, so the columns stay
            // roughly under their titles.
            row->setColumnMinimumWidth(4, 24);
        }
        cards->addWidget(card);
        m_cards.push_back(card);
    }
    // Takes up the spare height, so a short list stays at the top with its cards unstretched.
    cards->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll);
}

QStringList CustomeProductsearchLayout::cardTexts(int index) const
{
    QStringList texts;
    // Direct children come in the order they were created, which is the column order: name, MRP,
    // SP, then stock.
    for (QLabel *label : card(index)->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

ProductListLayout::ProductListLayout(bool counter, QWidget *parent)
    : QStackedWidget(parent), m_counter(counter), m_waiting(new QWidget(this))
{
    auto *column = new QVBoxLayout(m_waiting);
    column->addWidget(CounterControls::spinner(m_waiting), 0, Qt::AlignCenter);
    // The first page added becomes the current one, so the indicator shows until products arrive.
    addWidget(m_waiting);
}

void ProductListLayout::setProducts(const std::vector<BillingPage::Products> &products)
{
    if (m_cards && products == m_products)
        return;
    m_products = products;
    if (m_cards) {
        removeWidget(m_cards);
        // Deleted later because this call may come from a tap on one of these very cards.
        m_cards->deleteLater();
        m_cards = nullptr;
    }
    if (m_products.empty()) {
        setCurrentWidget(m_waiting);
        return;
    }
    m_cards = new CustomeProductsearchLayout(m_products, m_counter, this);
    connect(m_cards, &CustomeProductsearchLayout::picked, this, [this](int index) {
        // A copy: the pick may replace the list and this widget with it.
        const BillingPage::Products product = m_products.at(size_t(index));
        Q_EMIT picked(product);
    });
    connect(m_cards, &CustomeProductsearchLayout::closeRequested, this,
            &ProductListLayout::closeRequested);
    addWidget(m_cards);
    // Adding a page does not switch to it while the waiting page is current.
    setCurrentWidget(m_cards);
}
