/*
 * Lets the user pick a month from twelve cells drawn over a single page number. The page is a year
 * in month mode and a block of twelve years in year mode, so arrows, cells and header share the
 * same fields. Paging, switching mode and pressing a cell change those fields and then call
 * refresh, which redraws the texts from them. Picking a year only turns the page; the selection
 * moves when a month within the bounds is pressed. showMonthPicker puts the widget in an overlay
 * and waits there for its accepted or rejected signal.
 */
#include "monthpickerdialog.h"

#include "common/errorlog.h"
#include "common/errors.h"
#include "shell/icons.h"
#include "shell/overlaydialog.h"
#include "shell/theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {
const QColor defaultText(0, 0, 0, 0xDD);

// Cuts the bounds and the selection to whole months, so they compare by month alone: with a first
// date of 15 March, the cell for 1 March still passes the test in pressCell.
QDate firstOfMonth(QDate d)
{
    return QDate(d.year(), d.month(), 1);
}

// Rounds down where integer division rounds toward zero. Paging has no limit, so negative pages
// occur: year -1 belongs to block -1 (years -12 to -1), not to block 0.
int floorDiv(int a, int b)
{
    return int(std::floor(double(a) / b));
}

QPushButton *flatButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
}

MonthPickerDialog::MonthPickerDialog(QDate first, QDate initial, QDate last, const QLocale &locale,
                                     bool sideHeader, QWidget *parent)
    : QWidget(parent), m_first(firstOfMonth(first)), m_last(firstOfMonth(last)),
      m_selected(firstOfMonth(initial)), m_locale(locale), m_page(initial.year())
{
    setAttribute(Qt::WA_TranslucentBackground);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("MonthPickerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#MonthPickerHeader { background: %1; }").arg(Theme::primary.name()));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 16, 16, 16);
    m_title = new QLabel(header);
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 500;")
                               .arg(defaultText.name(QColor::HexArgb)));
    headerColumn->addWidget(m_title);
    auto *pageRow = new QHBoxLayout;
    m_pageText = flatButton(QString(), header);
    m_pageText->setStyleSheet(QStringLiteral("QPushButton { color: rgba(0,0,0,138); font-size: 40px;"
                                             " border: none; text-align: left; }"));
    // In year mode the page is already a block number; dividing it again would turn block 168 into
    // block 14, so the click does nothing there.
    connect(m_pageText, &QPushButton::clicked, this, [this] {
        if (!m_yearMode)
            enterYearMode();
    });
    pageRow->addWidget(m_pageText);
    pageRow->addStretch(1);
    auto *up = new QToolButton(header);
    up->setIcon(Icons::arrowUp());
    up->setAutoRaise(true);
    up->setObjectName(QStringLiteral("pageUp"));
    auto *down = new QToolButton(header);
    down->setIcon(Icons::arrowDown());
    down->setAutoRaise(true);
    down->setObjectName(QStringLiteral("pageDown"));
    connect(up, &QToolButton::clicked, this, &MonthPickerDialog::pageUp);
    connect(down, &QToolButton::clicked, this, &MonthPickerDialog::pageDown);
    pageRow->addWidget(up);
    pageRow->addWidget(down);
    headerColumn->addLayout(pageRow);
    headerColumn->addStretch(1);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("MonthPickerBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#MonthPickerBody { background: white; }"));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(8, 8, 8, 8);
    auto *pager = new QWidget(body);
    pager->setFixedSize(300, 220);
    auto *grid = new QGridLayout(pager);
    grid->setContentsMargins(0, 0, 0, 0);
    // The index ties a cell's place to its meaning in pressCell and refresh: index 6 sits in row
    // 1, column 2 and stands for July, or for the seventh year of the block.
    for (int i = 0; i < 12; ++i) {
        QPushButton *cell = flatButton(QString(), pager);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(cell, &QPushButton::clicked, this, [this, i] { pressCell(i); });
        grid->addWidget(cell, i / 4, i % 4);
        m_cells[i] = cell;
    }
    bodyColumn->addWidget(pager);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = flatButton(QStringLiteral("Cancel"), body);
    QPushButton *ok = flatButton(QStringLiteral("OK"), body);
    for (QPushButton *b : {cancel, ok})
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 8px 12px; border: none; }")
                             .arg(Theme::primaryDark.name()));
    connect(cancel, &QPushButton::clicked, this, &MonthPickerDialog::rejected);
    connect(ok, &QPushButton::clicked, this, &MonthPickerDialog::accepted);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    bodyColumn->addLayout(buttons);

    // The casts give both branches one type, which the conditional operator needs. The header is
    // added first either way, so it lands on the left or on top.
    QBoxLayout *outer = sideHeader ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                   : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    outer->addWidget(body);
    // Comes last because it writes to the title, the page text and all twelve cells, which must
    // exist by then.
    refresh();
}

// Only four-digit years go through the locale's date format. Others, reachable by paging, are
// printed as plain numbers; year 0 has no valid QDate at all.
QString MonthPickerDialog::yearText(int year) const
{
    if (year >= 1000 && year <= 9999)
        return m_locale.toString(QDate(year, 1, 1), QStringLiteral("yyyy"));
    return QString::number(year);
}

QString MonthPickerDialog::headerTitle() const
{
    return m_locale.toString(m_selected, QStringLiteral("MMM yyyy"));
}

// In year mode it spans the first and last year of the block: page 168 gives 168 * 12 = 2016 and
// reads "2016-2027".
QString MonthPickerDialog::headerPageText() const
{
    if (!m_yearMode)
        return yearText(m_page);
    return yearText(m_page * 12) + u'-' + yearText(m_page * 12 + 11);
}

void MonthPickerDialog::pageUp()
{
    --m_page;
    refresh();
}

void MonthPickerDialog::pageDown()
{
    ++m_page;
    refresh();
}

// Expects month mode, since it takes the page for a year: 2024 becomes block 168. The selection
// stays as it is.
void MonthPickerDialog::enterYearMode()
{
    m_yearMode = true;
    m_page = floorDiv(m_page, 12);
    refresh();
}

// A year press undoes the division of enterYearMode: block 168, index 8 gives 168 * 12 + 8 = 2024,
// and the grid returns to months. Years are not checked against the bounds; that test falls on the
// month press that follows.
void MonthPickerDialog::pressCell(int index)
{
    if (m_yearMode) {
        m_page = m_page * 12 + index;
        m_yearMode = false;
    } else {
        const QDate month(m_page, index + 1, 1);
        if (month < m_first || month > m_last)
            return;
        m_selected = month;
    }
    refresh();
}

// Must follow each change of page, mode or selection, as nothing else updates the labels. Months
// outside the bounds are drawn like the others; pressCell is what turns them away.
void MonthPickerDialog::refresh()
{
    m_title->setText(headerTitle());
    m_pageText->setText(headerPageText());
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 12; ++i) {
        bool selected;
        bool current;
        QString label;
        if (m_yearMode) {
            const int year = m_page * 12 + i;
            label = yearText(year);
            selected = year == m_selected.year();
            current = year == today.year();
        } else {
            const QDate month(m_page, i + 1, 1);
            label = m_locale.toString(month, QStringLiteral("MMM"));
            selected = month == m_selected;
            current = month.year() == today.year() && month.month() == today.month();
        }
        // The selection wins over today's mark: its background is the secondary colour, so text in
        // that same colour would vanish on it.
        const QColor text = selected ? defaultText : current ? Theme::secondary : defaultText;
        const QString background = selected ? Theme::secondary.name() : QStringLiteral("transparent");
        m_cells[i]->setText(label);
        m_cells[i]->setProperty("selected", selected);
        m_cells[i]->setStyleSheet(QStringLiteral("QPushButton { font-size: 16px; color: %1; background: %2;"
                                                 " border: none; border-radius: 18px; }")
                                      .arg(text.name(QColor::HexArgb), background));
    }
}

QCoro::Task<std::optional<QDate>> showMonthPicker(QWidget *context, QDate first, QDate initial,
                                                  QDate last)
{
    std::optional<QDate> chosen;
    try {
        if (!context)
            throw PosError(QStringLiteral("no calling view"));
        QWidget *window = context->window();
        auto *dialog = new OverlayDialog(context);
        auto *picker = new MonthPickerDialog(first, initial, last, context->locale(),
                                             window->width() > window->height());
        // Owned jointly by the handler and this coroutine, so the answer can be read after closing
        // without touching the picker. It stays empty unless "OK" is pressed, which is how a
        // cancelled pick is told apart; the close codes are not read here.
        auto result = std::make_shared<std::optional<QDate>>();
        QObject::connect(picker, &MonthPickerDialog::accepted, dialog, [dialog, picker, result] {
            *result = picker->selectedDate();
            dialog->close(1);
        });
        QObject::connect(picker, &MonthPickerDialog::rejected, dialog, [dialog] { dialog->close(0); });
        dialog->setContent(picker);
        dialog->open();
        co_await dialog->waitClosed();
        chosen = *result;
    } catch (...) {
        // Catches the missing-context error from above as well, so each failure reaches the caller
        // as the same PosError, after the report is sent.
        CrashReport::send(CrashReport::currentStackTrace());
        throw PosError(QString::fromUtf16(ErrorText::exception));
    }
    co_return chosen;
}
