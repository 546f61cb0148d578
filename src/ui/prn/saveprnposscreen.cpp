#include "prn/saveprnposscreen.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/purchasenotes.h"
#include "grn/pendinggrn.h"
#include "grn/purchasewidgets.h"
#include "grn/purchaseoffers.h"
#include "prn/prndata.h"
#include "scanning/counterlookup.h"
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
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// No screen lists returns; a saved one has lowered the stock of what it returned.
const QString &whereToLook = PurchaseNotes::returnCheck;
const QString &goodsField = PendingGrn::goodsField;
}

QString &SavePrnPosScreen::keptDate()
{
    static QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return date;
}

SavePrnPosScreen::SavePrnPosScreen(PrnPageProvider &provider, Database &carts, SavePrnArgument argument,
                                   QWidget *parent)
    : QWidget(parent), m_provider(provider), m_carts(carts), m_argument(argument)
{
    const PurchaseWidgets::SaveFrame frame = PurchaseWidgets::buildSaveFrame(
        this, QStringLiteral("Save Prn"), Theme::INR_SYM + u' ' + Comman::numberText(m_argument.total));
    m_total = frame.total;
    std::tie(m_date, m_save) =
        PurchaseWidgets::finishSaveFrame(this, frame, keptDate(), [this] { Async::startGuarded(save()); });
    m_guard.addButton(m_save);
}

QCoro::Task<> SavePrnPosScreen::save()
{
    if (m_guard.blocked())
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
    auto checkingHeld = PurchaseWidgets::distributorAndGoodsStand(this, m_guard, m_provider, distributorId, {});
    const bool stand = co_await std::move(checkingHeld);
    if (!stand)
        co_return;
    // Each line lowers the stock of the product it stands for, or the return is not sent: the
    // product may have been repriced since the line was written.
    {
        QPointer<SavePrnPosScreen> self(this);
        std::optional<WriteGuard::Pass> pass = m_guard.begin();
        if (!pass)
            co_return;
        QPointer<QWidget> window(this->window());
        if (!CounterLookup::isLocalMode())
            LoadingOverlay::show(window);
        std::optional<QString> refusal;
        try {
            auto checking = PrnData::linesOfNoProduct(this, lines);
            refusal = co_await std::move(checking);
        } catch (const PurchaseOffers::CatalogueUnread &e) {
            refusal = e.text();
        }
        if (window)
            LoadingOverlay::dismiss(window);
        if (!self)
            co_return;
        pass.reset();
        if (refusal) {
            auto telling = PurchaseNotes::tell(this, QStringLiteral("Return not saved"), *refusal);
            co_await std::move(telling);
            co_return;
        }
    }
    // A return of these goods whose save got no answer may be booked, and no screen lists
    // returns: the user checks the stock it lowers before it is sent again. A return of other
    // goods outstanding is no question of this one's.
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingPrn);
    const QString goods = GrnRules::goodsOf(lines);
    if (const QJsonObject pending = PendingWrite::find(Preferences::instance(), key, goodsField, goods);
        !pending.isEmpty()) {
        QPointer<SavePrnPosScreen> self(this);
        auto ask = PurchaseNotes::maySendAgain(this, KeptWrite::purchaseReturn(),
                                               QStringLiteral("this return (") + PendingGrn::shownGoodsOf(pending) + u')',
                                               PendingWrite::sentAtOf(pending));
        const bool sendAgain = co_await std::move(ask);
        if (!sendAgain || !self)
            co_return;
    }
    std::function<QCoro::Task<PurchaseWidgets::NoteReply>(std::function<void()>)> send =
        [this, key, lines, distributorId](std::function<void()> retry) {
            SavePrnModel::Info note =
                PrnRules::note(lines, distributorId, ShopSession::restore().shopId, keptDate(), m_argument.total);
            // Kept before it goes out (in the place of an earlier one of these goods, sent again
            // knowingly): a kill or a closed window while it waits leaves the note.
            PendingWrite::add(Preferences::instance(), key, PendingGrn::returnNote(lines), goodsField);
            auto call = PrnData::savePrn(this, std::move(retry), std::move(note));
            return PurchaseWidgets::noteReply(std::move(call), &SavePrnResponse::prnNo);
        };
    std::function<void()> failed = [key, goods] { PendingWrite::drop(Preferences::instance(), key, goodsField, goods); };
    std::function<void()> saved = [key, goods, &provider = m_provider, &carts = m_carts] {
        PendingWrite::drop(Preferences::instance(), key, goodsField, goods);
        provider.resetSuppliers(carts);
    };
    auto run = PurchaseWidgets::sendNote(
        this, m_guard, std::move(send), std::move(saved),
        std::move(failed),
        {QStringLiteral("Return not saved: "), QStringLiteral("Prn not saved, try again"), QStringLiteral("Prn Saved"),
         QStringLiteral("Prn Number :"), QStringLiteral("this return was saved"),
         whereToLook + QStringLiteral(" SAVE stays off until you leave this screen, and asks before sending it again.")});
    co_await std::move(run);
}
