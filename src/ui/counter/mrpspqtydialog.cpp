#include "mrpspqtydialog.h"

#include "billingpageprovider.h"
#include "scankeyfilter.h"

#include "common/async.h"
#include "common/comman.h"
#include "common/figuretext.h"
#include "common/moneyformat.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/figurelabel.h"
#include "shell/icons.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString notANumber = QStringLiteral("Entered Value is not a Number");
const QString spAboveMrp = QStringLiteral("Selling price should never greater than MRP");
const QString piecesOnly = QStringLiteral("This product is counted by pieces: QTY takes whole numbers only.");

// A title or value that chooses its field when tapped. A long total is drawn smaller rather
// than widening its column out of the fixed-size dialog.
class FieldLabel : public FigureLabel
{
public:
    FieldLabel(const QString &text, std::function<void()> onTap, QWidget *parent)
        : FigureLabel(text, parent), m_onTap(std::move(onTap))
    {
        setAlignment(Qt::AlignCenter);
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};
}

MrpSpQtyDialog::MrpSpQtyDialog(const MrpSpQtyTotalArg &arg, int fieldType, QWidget *context,
                               QWidget *parent)
    : QFrame(parent),
      m_context(context),
      m_mrp(arg.mrp),
      m_sp(arg.sp),
      m_quantity(arg.quantity),
      m_weightFactor(arg.loose ? arg.weight : 1),
      m_loose(arg.loose),
      m_field(fieldType),
      m_inputHolder(new QWidget(this))
{
    setObjectName(QStringLiteral("mrpSpQtyDialog"));
    setFixedSize(350, 250);
    setStyleSheet(QStringLiteral("#mrpSpQtyDialog { background: white; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    const QString titles[] = {QStringLiteral("QTY"), QStringLiteral("MRP"), QStringLiteral("SP"),
                              QStringLiteral("TOTAL")};
    const int fields[] = {qtyField, mrpField, spField};
    for (int i = 0; i < 4; ++i) {
        std::function<void()> choose;
        if (i < 3)
            choose = [this, f = fields[i]] { chooseField(f); };
        auto *title = new FieldLabel(titles[i], choose, this);
        title->setFixedHeight(37);
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        grid->addWidget(title, 0, i);
        if (i < 3) {
            m_bars[i] = new QLabel(this);
            m_bars[i]->setFixedHeight(3);
            grid->addWidget(m_bars[i], 1, i);
        }
        m_values[i] = new FieldLabel(QString(), choose, this);
        m_values[i]->setFixedHeight(40);
        grid->addWidget(m_values[i], 2, i);
    }
    column->addLayout(grid);

    auto *inputRow = new QVBoxLayout(m_inputHolder);
    inputRow->setContentsMargins(8, 8, 8, 8);
    column->addWidget(m_inputHolder);
    column->addStretch();

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(Icons::cancel(Qt::white), QStringLiteral("Cancel"), this);
    auto *save = new QPushButton(Icons::done(Qt::white), QStringLiteral("Save"), this);
    for (QPushButton *b : {cancel, save}) {
        b->setFixedHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; }")
                             .arg(Theme::BUTTON_COLOR.name()));
        buttons->addWidget(b, 1);
    }
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &MrpSpQtyDialog::cancelRequested);
    connect(save, &QPushButton::clicked, this, [this] {
        if (checkSave())
            Q_EMIT saveRequested();
    });

    // An emptied or refused figure leaves the last one it took, so the text a scan leaves behind
    // cannot tell what the dialog held before it.
    ScanKeyFilter::keepsValues(this, [this] {
        return [this, mrp = m_mrp, quantity = m_quantity, sp = m_sp] {
            m_mrp = mrp;
            m_quantity = quantity;
            m_sp = sp;
            refresh();
        };
    });
    placeInput();
    refresh();
}

double MrpSpQtyDialog::total() const
{
    return m_quantity / m_weightFactor * m_sp;
}

QStringList MrpSpQtyDialog::valueTexts() const
{
    QStringList texts;
    for (QLabel *value : m_values)
        texts << value->text();
    return texts;
}

void MrpSpQtyDialog::chooseField(int fieldType)
{
    m_field = fieldType;
    placeInput();
    refresh();
}

void MrpSpQtyDialog::onInputChanged(const QString &text)
{
    // A point typed first, or a grouping whose digits are still to come (1,2 of 1,250), is a
    // figure on its way: the dialog keeps the last figure it took, and says nothing yet.
    if (FigureText::isOnItsWay(text))
        return;
    double value = 0;
    if (const auto read = FigureText::read(text)) {
        value = *read;
    } else {
        Comman::showSnackBar(m_context, notANumber);
    }
    if (m_field == qtyField) {
        if (value > 0)
            m_quantity = value;
    } else if (m_field == spField) {
        if (value > 0 && value <= m_mrp)
            m_sp = value;
        else
            Comman::showSnackBar(m_context, spAboveMrp);
    } else if (value > 0) {
        m_mrp = value;
    }
    refresh();
}

bool MrpSpQtyDialog::checkSave()
{
    // What the field shows is what is saved: a figure still on its way (".", or "1,5", whose
    // comma groups nothing) was never taken, and the last figure taken is not what it shows.
    const QString shown = m_input ? m_input->text() : QString();
    if (!shown.isEmpty() && !FigureText::read(shown)) {
        Comman::showSnackBar(m_context, shown.contains(u',') ? FigureText::misplacedCommaText() : notANumber);
        return false;
    }
    // An MRP lowered below the SP after the SP was set must not reach the cart.
    if (m_sp > m_mrp) {
        Comman::showSnackBar(m_context, spAboveMrp);
        return false;
    }
    return true;
}

void MrpSpQtyDialog::placeInput()
{
    const double value = m_field == qtyField ? m_quantity : m_field == mrpField ? m_mrp : m_sp;
    const int kind = m_field == qtyField && !m_loose ? 5 : 6;
    delete m_input;
    QString text = m_field == qtyField ? MoneyFormat::quantityText(value) : MoneyFormat::amountText(value);
    // A count of pieces shows as the whole number it is: a point in it would be refused as
    // soon as a digit were typed beside it.
    if (kind == 5 && text.endsWith(QLatin1String(".0")))
        text.chop(2);
    m_input = new EditTextWithValue([this](const QString &text) { onInputChanged(text); },
                                    text, QStringLiteral("Enter Here"), kind,
                                    nullptr, std::nullopt, true, m_inputHolder);
    m_input->setStyleSheet(QStringLiteral("border-radius: 10px;"));
    if (kind == 5)
        m_input->setRefusalText(piecesOnly, QStringLiteral("."));
    // Named after its heading, so that a word about what was typed here says which figure.
    m_input->setAccessibleName(m_field == qtyField ? QStringLiteral("QTY") : m_field == mrpField ? QStringLiteral("MRP") : QStringLiteral("SP"));
    m_inputHolder->layout()->addWidget(m_input);
    m_input->setFocus();
    // The starting value is replaced by what is typed.
    m_input->selectAll();
}

void MrpSpQtyDialog::refresh()
{
    m_values[0]->setText(MoneyFormat::quantityText(m_quantity));
    m_values[1]->setText(MoneyFormat::amountText(m_mrp));
    m_values[2]->setText(MoneyFormat::amountText(m_sp));
    m_values[3]->setText(MoneyFormat::amountText(total()));
    const int fields[] = {qtyField, mrpField, spField};
    for (int i = 0; i < 3; ++i) {
        m_bars[i]->setStyleSheet(fields[i] == m_field
                                     ? QStringLiteral("background: %1;").arg(Theme::secondary.name())
                                     : QString());
    }
}

QCoro::Task<MrpSpQtyTotalArg> MrpSpDialog::getDialogMrpSpQty(QWidget *context,
                                                             BillingPageProvider &provider,
                                                             std::function<void()> onSave,
                                                             int fieldType, MrpSpQtyTotalArg arg)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setDismissible(false);
    auto *card = new MrpSpQtyDialog(arg, fieldType, context);
    dialog->setContent(card);
    QPointer<BillingPageProvider> holder(&provider);
    QObject::connect(card, &MrpSpQtyDialog::cancelRequested, dialog, [dialog] { dialog->close(0); });
    QObject::connect(card, &MrpSpQtyDialog::saveRequested, dialog, [dialog, card, holder, onSave] {
        dialog->close(1);
        if (!holder)
            return;
        holder->setAllQtyDialogMrpSpQtyValue(card->mrp(), card->quantity(), card->sp());
        if (onSave) {
            try {
                onSave();
            } catch (...) {
                Async::reportUncaught(std::current_exception());
            }
        }
    });
    dialog->open();
    co_await dialog->waitClosed();
    co_return arg;
}
