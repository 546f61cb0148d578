#include "grn/savegrnposscreen.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "grn/grndata.h"
#include "grn/grnpageprovider.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/purchasewidgets.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QString &SaveGrnPosScreen::keptPayment()
{
    static QString mode = QStringLiteral("Cash");
    return mode;
}

QString &SaveGrnPosScreen::keptInvoiceDate()
{
    static QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return date;
}

SaveGrnPosScreen::SaveGrnPosScreen(GrnPageProvider &provider, Database &carts, SaveGrnArgument argument,
                                   QWidget *parent)
    : QWidget(parent), m_provider(provider), m_carts(carts), m_argument(argument)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("Save Grn"), [this] { Navigator::of(this).pop(); }, this));
    auto *form = new QFormLayout;
    form->setContentsMargins(24, 16, 24, 16);
    form->setHorizontalSpacing(24);
    form->setVerticalSpacing(12);
    auto label = [this](const QString &text, bool required) {
        auto *l = new QLabel(required ? GrnWidgets::required(text) : text, this);
        l->setTextFormat(Qt::RichText);
        return l;
    };
    m_total = new QLabel(Theme::INR_SYM + u' ' + Comman::formatDouble(m_argument.total), this);
    m_total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(label(QStringLiteral("Total"), true), m_total);
    m_paid = new EditTextWithValue({}, QString(), QStringLiteral("Paid amount"), 6, nullptr,
                                   QList<InputFilter>{InputFilters::lengthLimit(10),
                                                      InputFilters::allow(QStringLiteral("[0-9.]"))},
                                   true, this);
    form->addRow(label(QStringLiteral("Paid Amount"), true), m_paid);
    m_payment = new QComboBox(this);
    m_payment->addItems({QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("Card"),
                         QStringLiteral("Ebanking")});
    m_payment->setCurrentText(keptPayment());
    connect(m_payment, &QComboBox::currentTextChanged, this, [this](const QString &mode) {
        keptPayment() = mode;
        refresh();
    });
    form->addRow(label(QStringLiteral("Payment Mode"), true), m_payment);
    m_cheque = new EditTextWithValue({}, QString(), QStringLiteral("Cheque Number"), 4, nullptr,
                                     QList<InputFilter>{InputFilters::lengthLimit(30)}, false, this);
    m_chequeRow = label(QStringLiteral("Cheque Number"), false);
    form->addRow(m_chequeRow, m_cheque);
    m_invoice = new EditTextWithValue({}, QString(), QStringLiteral("Invoice Number"), 4, nullptr,
                                      QList<InputFilter>{InputFilters::lengthLimit(30)}, false, this);
    form->addRow(label(QStringLiteral("Invoice Number"), true), m_invoice);
    m_date = new DatePicker(nullptr, [](const QDate &day) {
        keptInvoiceDate() = day.toString(QStringLiteral("yyyy-MM-dd"));
    }, keptInvoiceDate(), this);
    form->addRow(label(QStringLiteral("Date"), true), m_date);
    column->addLayout(form);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_save = GrnWidgets::button(QStringLiteral("SAVE"), this, [this] { Async::startGuarded(save()); });
    row->addWidget(m_save);
    row->setContentsMargins(24, 0, 24, 0);
    column->addLayout(row);
    column->addStretch(1);
    refresh();
}

void SaveGrnPosScreen::refresh()
{
    const bool cheque = keptPayment() == u"Cheque";
    m_chequeRow->setVisible(cheque);
    m_cheque->setVisible(cheque);
}

QCoro::Task<> SaveGrnPosScreen::save()
{
    if (m_saving)
        co_return;
    GrnRules::SaveForm form;
    form.paid = m_paid->text();
    if (form.paid.isEmpty())
        m_paid->setText(QStringLiteral("0"));
    form.payment = keptPayment();
    form.chequeNo = m_cheque->text();
    form.invoiceNo = m_invoice->text();
    form.invoiceDate = keptInvoiceDate();
    if (const auto message = GrnRules::checkSave(form)) {
        Comman::showSnackBar(this, *message);
        co_return;
    }
    const QString distributorId = m_provider.selectedSupplierId();
    if (distributorId.trimmed().isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("Add Distributor First"));
        co_return;
    }
    QPointer<SaveGrnPosScreen> self(this);
    QWidget *window = this->window();
    m_saving = true;
    m_save->setEnabled(false);
    SaveGrnResponse reply;
    QString failure;
    try {
        const std::vector<GrnProductTableData> lines = m_carts.getAllGrnCartProduct();
        if (lines.empty())
            throw PosError(QStringLiteral("Grn cart is empty"));
        SaveGrnModel::Info note =
            GrnRules::note(form, lines, distributorId, ShopSession::restore().shopId, m_argument.total);
        LoadingOverlay::show(window);
        std::function<void()> retry = [window] { LoadingOverlay::dismiss(window); };
        auto call = GrnData::saveGrn(this, std::move(retry), std::move(note));
        reply = co_await std::move(call);
        if (!reply.saved())
            failure = QStringLiteral("the reply was not a saved GRN: ") + reply.success.value_or(QStringLiteral("null"))
                      + QStringLiteral(" / ") + reply.grnNo.value_or(QStringLiteral("null"));
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    }
    LoadingOverlay::dismiss(window);
    if (!failure.isEmpty()) {
        ErrorLog::logToFile(QStringLiteral("GRN not saved: ") + failure);
        if (self) {
            m_saving = false;
            m_save->setEnabled(true);
            Comman::showSnackBar(this, QStringLiteral("Grn not saved"));
        }
        co_return;
    }
    // Saved: nothing may save it again, however the dialog is closed.
    m_provider.resetSuppliers(m_carts);
    if (!self)
        co_return;
    auto saved = PurchaseWidgets::showSavedThenCart(this, QStringLiteral("Grn Saved"),
                                                    QStringLiteral("Grn Number :") + *reply.grnNo);
    co_await std::move(saved);
}
