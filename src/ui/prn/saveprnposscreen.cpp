#include "prn/saveprnposscreen.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "grn/grnwidgets.h"
#include "grn/purchasewidgets.h"
#include "prn/prndata.h"
#include "prn/prnpageprovider.h"
#include "prn/prnrules.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/theme.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QString &SavePrnPosScreen::keptDate()
{
    static QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return date;
}

SavePrnPosScreen::SavePrnPosScreen(PrnPageProvider &provider, Database &carts, SavePrnArgument argument,
                                   QWidget *parent)
    : QWidget(parent), m_provider(provider), m_carts(carts), m_argument(argument)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("Save Prn"), [this] { Navigator::of(this).pop(); }, this));
    auto *form = new QFormLayout;
    form->setContentsMargins(24, 16, 24, 16);
    form->setHorizontalSpacing(24);
    form->setVerticalSpacing(12);
    auto label = [this](const QString &text) {
        auto *l = new QLabel(GrnWidgets::required(text), this);
        l->setTextFormat(Qt::RichText);
        return l;
    };
    m_total = new QLabel(Theme::INR_SYM + u' ' + Comman::numberText(m_argument.total), this);
    m_total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(label(QStringLiteral("Total")), m_total);
    m_date = new DatePicker(nullptr, [](const QDate &day) {
        keptDate() = day.toString(QStringLiteral("yyyy-MM-dd"));
    }, keptDate(), this);
    form->addRow(label(QStringLiteral("Date")), m_date);
    column->addLayout(form);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_save = GrnWidgets::button(QStringLiteral("SAVE"), this, [this] { Async::startGuarded(save()); });
    row->addWidget(m_save);
    row->setContentsMargins(24, 0, 24, 0);
    column->addLayout(row);
    column->addStretch(1);
}

QCoro::Task<> SavePrnPosScreen::save()
{
    if (m_saving)
        co_return;
    std::vector<PrnProductTableData> lines;
    try {
        lines = m_carts.getAllPrnCartProduct();
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("Return cart not read: ") + exceptionText(e));
    }
    if (lines.empty()) {
        Comman::showSnackBar(this, QStringLiteral("Prn cart is empty"));
        co_return;
    }
    const QString distributorId = m_provider.selectedSupplierId();
    if (distributorId.trimmed().isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("First add distributor"));
        co_return;
    }
    QPointer<SavePrnPosScreen> self(this);
    QWidget *window = this->window();
    m_saving = true;
    m_save->setEnabled(false);
    SavePrnResponse reply;
    QString failure;
    try {
        SavePrnModel::Info note =
            PrnRules::note(lines, distributorId, ShopSession::restore().shopId, keptDate(), m_argument.total);
        LoadingOverlay::show(window);
        std::function<void()> retry = [window] { LoadingOverlay::dismiss(window); };
        auto call = PrnData::savePrn(this, std::move(retry), std::move(note));
        reply = co_await std::move(call);
        if (!reply.saved())
            failure = QStringLiteral("the reply was not a saved return: ") + reply.success.value_or(QStringLiteral("null"))
                      + QStringLiteral(" / ") + reply.prnNo.value_or(QStringLiteral("null"));
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    }
    LoadingOverlay::dismiss(window);
    if (!failure.isEmpty()) {
        ErrorLog::logToFile(QStringLiteral("Return not saved: ") + failure);
        if (self) {
            m_saving = false;
            m_save->setEnabled(true);
            Comman::showSnackBar(this, QStringLiteral("Prn not saved, try again"));
        }
        co_return;
    }
    // Saved: nothing may book it again, however the dialog is closed.
    m_provider.resetSuppliers(m_carts);
    if (!self)
        co_return;
    auto saved = PurchaseWidgets::showSavedThenCart(this, QStringLiteral("Prn Saved"),
                                                    QStringLiteral("Prn Number :") + *reply.prnNo);
    co_await std::move(saved);
}
