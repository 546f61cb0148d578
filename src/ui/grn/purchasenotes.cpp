#include "grn/purchasenotes.h"

#include "backend/quietconnection.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "grn/grndata.h"
#include "grn/grnpageprovider.h"
#include "grn/pendinggrn.h"
#include "grn/grnrules.h"
#include "prn/prnpageprovider.h"
#include "shell/commandialogs.h"
#include "shell/dialogcard.h"
#include "shell/heldnote.h"
#include "shell/overlaydialog.h"
#include "shell/loadingoverlay.h"
#include "shell/writeguard.h"
#include "shell/zandrelapp.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
void dropNote(const QString &key, const QJsonObject &note)
{
    Preferences &prefs = Preferences::instance();
    std::vector<QJsonObject> notes = PendingWrite::entries(prefs, key);
    std::erase(notes, note);
    PendingWrite::keep(prefs, key, notes);
}

// Whether the GRN cart holds the goods `note` was sent with.
bool holdsGoodsOf(QWidget *context, const QJsonObject &note)
{
    return PendingGrn::goodsOf(note) == GrnRules::goodsOf(ZandrelApp::holder<Database>(context).getAllGrnCartProduct());
}

// The GRN cart and its distributor emptied, as a logout leaves them.
void emptyGrnCart(QWidget *context)
{
    ZandrelApp::holder<GrnPageProvider>(context).resetSuppliers(ZandrelApp::holder<Database>(context));
}

// Whether the return cart holds the goods `note` was sent with.
bool returnCartHolds(QWidget *context, const QJsonObject &note)
{
    return PendingGrn::goodsOf(note) == GrnRules::goodsOf(ZandrelApp::holder<Database>(context).getAllPrnCartProduct());
}

// What "Drop it" at a logout does to the cart that holds a note's goods.
const QString grnCartEmptied =
    QStringLiteral("empties the GRN cart now: if that save did not go through, its goods are then received nowhere");
const QString returnCartEmptied =
    QStringLiteral("empties the return cart now: if that save did not go through, its goods are then returned "
                   "nowhere");

// Why a GRN note's outcome is not known, told before it may be dropped.
QString whyUnknown(const PendingGrn::Lookup &found, bool lookedUp)
{
    if (!lookedUp)
        return QStringLiteral("It was sent in the other data mode, where GRN History shows it.");
    if (!found.notFoundYet)
        return QStringLiteral("GRN History could not be read to find out: look for the invoice of this distributor "
                              "there.");
    QString why = HeldNote::notFoundYetIn(QStringLiteral("GRN History"));
    why[0] = why[0].toUpper();
    return why + QStringLiteral(". Look for the invoice of this distributor there later.");
}

// The GRN notes under `key`; looked up when they went out in the data mode now.
QCoro::Task<bool> settleGrnKey(QWidget *context, QString key, bool lookUpHere, bool atLogout)
{
    QPointer<QWidget> self(context);
    const std::vector<QJsonObject> notes = PendingWrite::entries(Preferences::instance(), key);
    for (const QJsonObject &note : notes) {
        PendingGrn::Lookup found{PendingGrn::Lookup::Status::unknown, {}};
        if (lookUpHere) {
            QWidget *window = context->window();
            LoadingOverlay::show(window);
            // Unread, the history is told in the question below: no no-connection dialog follows it.
            const QuietConnection quiet(context);
            auto lookUp = PendingGrn::lookUp(context, note);
            found = co_await std::move(lookUp);
            LoadingOverlay::dismiss(window);
            if (!self)
                co_return false;
        }
        const QString what = QStringLiteral("the GRN of invoice ") + PendingGrn::invoiceOf(note) + QStringLiteral(" (")
                             + PendingGrn::shownGoodsOf(note) + u')';
        if (found.status == PendingGrn::Lookup::Status::saved) {
            // Its goods still in the GRN cart were received with it: the cart ends as after
            // that save now, not with the logout, which a later answer may stop.
            if (atLogout && holdsGoodsOf(context, note))
                emptyGrnCart(context);
            dropNote(key, note);
            auto told = PurchaseNotes::tell(context, QStringLiteral("Grn Saved"),
                                        PurchaseNotes::foundSavedText(found.grnNo, PendingGrn::invoiceOf(note)));
            co_await std::move(told);
        } else if (found.status == PendingGrn::Lookup::Status::notSaved) {
            // Its goods still in the GRN cart go with the logout: the user, told, stays to save
            // them or lets them go. Stayed, the note holds the cart until that save looks the GRN
            // up once more (a back end slower than any wait may book it yet). Let go, the cart is
            // emptied at once, for a later answer may stop the logout and a cart left holding goods
            // told they would go would have them saved with the next GRN; the note ends.
            const bool inCart = atLogout && holdsGoodsOf(context, note);
            if (inCart) {
                auto asking = Comman::askTwoWays(context, PurchaseNotes::saveNowChoice, PurchaseNotes::letGoChoice,
                                                 PurchaseNotes::notSavedAtLogoutText(what, PendingWrite::sentAtOf(note)),
                                                 PurchaseNotes::notSavedTitle);
                const bool letGo = co_await std::move(asking);
                if (!letGo || !self)
                    co_return false;
                emptyGrnCart(context);
            }
            dropNote(key, note);
        } else {
            // Dropped at a logout, its goods go with it: the cart is emptied at once, for a later
            // answer may stop the logout, and a cart left full with no note would send them
            // with no look-up while that save may still land.
            const bool inCart = atLogout && holdsGoodsOf(context, note);
            auto ask = PurchaseNotes::askBeforeDropping(context, what, PendingWrite::sentAtOf(note),
                                                        whyUnknown(found, lookUpHere),
                                                        inCart ? grnCartEmptied : QString());
            const bool drop = co_await std::move(ask);
            if (!drop || !self)
                co_return false;
            if (inCart && holdsGoodsOf(context, note))
                emptyGrnCart(context);
            dropNote(key, note);
        }
        if (!self)
            co_return false;
    }
    co_return true;
}

// The return notes under `key`, each asked about before a logout: dropped, its goods still in
// the return cart go at once, as a GRN's do.
QCoro::Task<bool> settleReturnKey(QWidget *context, QString key)
{
    QPointer<QWidget> self(context);
    const std::vector<QJsonObject> notes = PendingWrite::entries(Preferences::instance(), key);
    for (const QJsonObject &note : notes) {
        const bool inCart = returnCartHolds(context, note);
        auto ask = PurchaseNotes::askBeforeDropping(context,
                                                QStringLiteral("the return of ") + PendingGrn::shownGoodsOf(note),
                                                PendingWrite::sentAtOf(note), PurchaseNotes::returnCheck,
                                                inCart ? returnCartEmptied : QString());
        const bool drop = co_await std::move(ask);
        if (!drop || !self)
            co_return false;
        if (inCart && returnCartHolds(context, note))
            ZandrelApp::holder<PrnPageProvider>(context).resetSuppliers(ZandrelApp::holder<Database>(context));
        dropNote(key, note);
    }
    co_return true;
}
}

QString PurchaseNotes::notSavedAtLogoutText(const QString &what, const QString &sentAt)
{
    QString head = what;
    if (!head.isEmpty())
        head[0] = head[0].toUpper();
    return head + (sentAt.isEmpty() ? QString() : QStringLiteral(" (sent ") + sentAt + u')')
        + QStringLiteral(" was not saved: it is not in GRN History. Its goods are still in the GRN cart.\n\n")
        + saveNowChoice + QStringLiteral(": the logout stops, and they stay in the GRN cart, to be saved again from "
                                         "Create GRN.\n")
        + letGoChoice + QStringLiteral(": the logout goes on and empties the GRN cart.");
}

QString PurchaseNotes::foundSavedText(const QString &grnNo, const QString &invoiceNo)
{
    return QStringLiteral("This GRN was already saved: GRN ") + grnNo + QStringLiteral(", invoice ") + invoiceNo;
}

QCoro::Task<> PurchaseNotes::tell(QWidget *context, QString title, QString message)
{
    auto *dialog = new OverlayDialog(context);
    auto *card = new DialogCard;
    card->setTitle(title);
    card->setMessage(message);
    QPushButton *ok = card->addTextButton(QStringLiteral("OK"));
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->close(0); });
    dialog->setContent(card);
    dialog->open();
    co_await dialog->waitClosed();
}

QCoro::Task<bool> PurchaseNotes::askBeforeDropping(QWidget *context, QString what, QString sentAt, QString why,
                                                   QString emptied)
{
    return Comman::askTwoWays(context, QStringLiteral("Cancel"), QStringLiteral("Drop it"),
                              WriteOutcome::earlierSaveUnanswered(what, sentAt)
                                  + QStringLiteral(", so it may already be saved. ")
                                  + why
                                  + QStringLiteral(" Cancel keeps it and stops here: nothing changes. Dropping it forgets that save")
                                  + (emptied.isEmpty() ? QString() : QStringLiteral(" and ") + emptied)
                                  + QStringLiteral(". The same goods entered again are then sent with no look-up: "
                                                   "if that earlier save went through, they are booked twice."),
                              QStringLiteral("Saved already?"));
}

namespace {
// The note of `what` kept in the data mode now for exactly the goods the cart holds; the cart
// is read only when such a note is kept at all.
QJsonObject noteHolding(const QString &what, const std::function<QString()> &goodsInCart)
{
    Preferences &prefs = Preferences::instance();
    const QString key = PendingWrite::keyInDataMode(what);
    if (PendingWrite::entries(prefs, key).empty())
        return {};
    return PendingWrite::find(prefs, key, PendingGrn::goodsField, goodsInCart());
}
}

QJsonObject PurchaseNotes::grnHolding(Database &carts)
{
    return noteHolding(GrnRules::pendingGrn, [&carts] { return GrnRules::goodsOf(carts.getAllGrnCartProduct()); });
}

QJsonObject PurchaseNotes::returnHolding(Database &carts)
{
    return noteHolding(GrnRules::pendingPrn, [&carts] { return GrnRules::goodsOf(carts.getAllPrnCartProduct()); });
}

QCoro::Task<bool> PurchaseNotes::beforeGrnCartChange(
    QWidget *context, GrnPageProvider &provider, Database &carts,
    std::function<QCoro::Task<>(QString title, QString message)> tellSaved, bool savePress)
{
    const QJsonObject note = grnHolding(carts);
    if (note.isEmpty())
        co_return true;
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingGrn);
    const QString invoiceNo = PendingGrn::invoiceOf(note);
    auto grnNo = std::make_shared<QString>();
    HeldNote::Hold hold;
    hold.what = QStringLiteral("the GRN of invoice ") + invoiceNo + QStringLiteral(" (") + PendingGrn::shownGoodsOf(note)
                + u')';
    hold.sentAt = PendingWrite::sentAtOf(note);
    hold.whereToLook = QStringLiteral("Look for invoice ") + invoiceNo + QStringLiteral(" of this distributor in GRN History.");
    // A SAVE that goes on sends the GRN at once; any other change goes on in the cart it holds.
    hold.dropping = savePress ? HeldNote::dropSendsText(QStringLiteral("this GRN now"))
                              : HeldNote::dropForgetsText(QStringLiteral("the GRN cart"), QStringLiteral("received twice"));
    QPointer<QWidget> self(context);
    auto notYet = std::make_shared<bool>(false);
    hold.lookUp = [self, note, grnNo, notYet]() -> QCoro::Task<PendingWrite::Outcome> {
        if (!self)
            co_return PendingWrite::Outcome::unknown;
        auto lookUp = PendingGrn::lookUp(self, note);
        const PendingGrn::Lookup found = co_await std::move(lookUp);
        *grnNo = found.grnNo;
        *notYet = found.notFoundYet;
        co_return found.status;
    };
    hold.notFoundYet = [notYet] { return *notYet ? HeldNote::notFoundYetIn(QStringLiteral("GRN History")) : QString(); };
    hold.endSaved = [key, note, grnNo, invoiceNo, &provider, &carts, tellSaved]() -> QCoro::Task<> {
        // Its goods were received with it: the cart ends as after that save, and the note after
        // the cart. The user is told without the ending waiting for them.
        provider.resetSuppliers(carts);
        dropNote(key, note);
        Async::startGuarded(tellSaved(QStringLiteral("Grn Saved"), PurchaseNotes::foundSavedText(*grnNo, invoiceNo)));
        co_return;
    };
    hold.endNotSaved = [key, note] { dropNote(key, note); };
    auto deciding = HeldNote::beforeChange(context, std::move(hold));
    co_return co_await std::move(deciding);
}

QCoro::Task<bool> PurchaseNotes::beforeReturnCartChange(QWidget *context, Database &carts)
{
    const QJsonObject note = returnHolding(carts);
    if (note.isEmpty())
        co_return true;
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingPrn);
    HeldNote::Hold hold;
    hold.what = QStringLiteral("the return of ") + PendingGrn::shownGoodsOf(note);
    hold.sentAt = PendingWrite::sentAtOf(note);
    hold.whereToLook = returnCheck;
    hold.dropping = HeldNote::dropForgetsText(QStringLiteral("the return cart"), QStringLiteral("returned twice"));
    // No screen lists returns: nothing can look one up.
    hold.lookUp = []() -> QCoro::Task<PendingWrite::Outcome> { co_return PendingWrite::Outcome::unknown; };
    hold.endSaved = [key, note]() -> QCoro::Task<> {
        dropNote(key, note);
        co_return;
    };
    hold.endNotSaved = [key, note] { dropNote(key, note); };
    auto deciding = HeldNote::beforeChange(context, std::move(hold));
    co_return co_await std::move(deciding);
}

QCoro::Task<bool> PurchaseNotes::settleGrnNotesHere(QWidget *context)
{
    return settleGrnKey(context, PendingWrite::keyInDataMode(GrnRules::pendingGrn), true, false);
}

QCoro::Task<bool> PurchaseNotes::settleGrnNotes(QWidget *context)
{
    const bool local = GrnData::isLocalMode();
    auto here = settleGrnKey(context, PendingWrite::keyOf(GrnRules::pendingGrn, local), true, true);
    const bool settled = co_await std::move(here);
    if (!settled)
        co_return false;
    auto other = settleGrnKey(context, PendingWrite::keyOf(GrnRules::pendingGrn, !local), false, true);
    co_return co_await std::move(other);
}

QCoro::Task<bool> PurchaseNotes::settleReturnNotes(QWidget *context)
{
    for (const bool local : {true, false}) {
        auto settling = settleReturnKey(context, PendingWrite::keyOf(GrnRules::pendingPrn, local));
        const bool settled = co_await std::move(settling);
        if (!settled)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> PurchaseNotes::settleDamageNotes(QWidget *context)
{
    Preferences &prefs = Preferences::instance();
    for (const bool local : {true, false}) {
        const QString key = PendingWrite::keyOf(pendingDamage, local);
        const std::vector<QJsonObject> notes = PendingWrite::entries(prefs, key);
        if (notes.empty())
            continue;
        QStringList goods;
        for (const QJsonObject &note : notes) {
            const QString name = note.value(damageName).toString();
            goods << (name.isEmpty() ? QStringLiteral("product ") + note.value(damageProduct).toString() : name)
                         + QStringLiteral(" ×") + Comman::numberText(note.value(QStringLiteral("quantity")).toVariant().toDouble());
        }
        auto ask = askBeforeDropping(context, QStringLiteral("the damage of ") + goods.join(QStringLiteral(", ")),
                                     PendingWrite::sentAtOf(notes.front()), damageCheck);
        const bool drop = co_await std::move(ask);
        if (!drop)
            co_return false;
        PendingWrite::keep(prefs, key, {});
    }
    co_return true;
}
