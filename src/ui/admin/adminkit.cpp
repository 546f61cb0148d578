/*
 * Gives the administration screens their common frame and the small table, label and error helpers
 * they share. The frame decides access once, while it is built, and a derived screen reads that
 * decision before it fills the body or loads data. The helpers hold no state; the table one sets
 * column defaults that filling a money cell later overrides.
 */
#include "admin/adminkit.h"

#include "admin/adminaccess.h"
#include "shell/appbar.h"
#include "shell/navigator.h"
#include "shell/theme.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

AdminPage::AdminPage(const QString &title, const QString &route, QWidget *parent)
    : QWidget(parent), m_allowed(AdminAccess::mayOpen(route))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The bar's callback holds a guarded pointer, so a tap that arrives after the page is
    // destroyed does nothing.
    QPointer<AdminPage> self(this);
    m_bar = new AppBar(title, [self] {
        if (self)
            Navigator::of(self).pop();
    }, this);
    outer->addWidget(m_bar);
    auto *content = new QWidget(this);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(content, 1);
    // The message goes into the same layout that body() hands out, so a screen that adds its
    // widgets without checking allowed() would show them below the refusal.
    if (!m_allowed) {
        auto *refusal = new QLabel(AdminAccess::refusal, content);
        refusal->setObjectName(QStringLiteral("refusal"));
        refusal->setAlignment(Qt::AlignCenter);
        m_body->addWidget(refusal, 1);
    }
}

QTableWidget *AdminKit::table(const QStringList &headers, QWidget *parent)
{
    // The table starts without rows; the caller sets the row count before filling cells.
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setTextElideMode(Qt::ElideRight);
    table->setWordWrap(false);
    table->setAlternatingRowColors(true);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: %1; alternate-background-color: %2; }"
                                        "QHeaderView::section { background: #333333; color: white; "
                                        "padding: 4px; border: none; }")
                             .arg(Theme::ZEBRALIGHT.name(), Theme::ZEBRADARK.name()));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

void AdminKit::setCell(QTableWidget *table, int row, int column, const QString &text, bool money)
{
    auto *item = new QTableWidgetItem(text);
    // The tooltip keeps the full text readable where the column cuts it short.
    item->setToolTip(text);
    if (money) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // One money cell switches its whole column from stretching to fitting its contents.
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    table->setItem(row, column, item);
}

QLabel *AdminKit::fieldLabel(const QString &text, bool required, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // The label renders rich text, so the caption is escaped; otherwise a "<" in it would be read
    // as markup.
    label->setText(text.toHtmlEscaped()
                   + (required ? QStringLiteral("<span style='color:red'> *</span>") : QString()));
    return label;
}

QString AdminKit::failureText(std::exception_ptr error)
{
    // Rethrowing is how the stored exception's type is reached; the pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}
