#include "shell/keptnotes.h"

#include "backend/quietconnection.h"
#include "common/keptwrite.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"
#include "shell/notelookup.h"

#include "admin/definerolescreen.h"
#include "admin/shopexpansesscreen.h"
#include "catalogue/createcategoryscreen.h"
#include "catalogue/productuploadform.h"
#include "grn/addsupplierdialog.h"
#include "grn/grnrules.h"
#include "grn/purchasenotes.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace {
struct Kind
{
    QString name;
    KeptNotes::Settler settle;
    KeptNotes::Lister outstanding;
    QString loggedOut{};
};

std::vector<Kind> &kinds()
{
    // Every writer kept through PendingWrite is known from the start, each with the settler
    // that looks its notes up; the bill, kept by the counter's extension, adds itself.
    static std::vector<Kind> all = [] {
        // Each kind's row of the rule names it and says where its notes are kept.
        const std::pair<const KeptWrite::Kind *, KeptNotes::Settler> settlers[] = {
            {&KeptWrite::grn(), PurchaseNotes::settleGrnNotes},
            {&KeptWrite::purchaseReturn(), PurchaseNotes::settleReturnNotes},
            {&KeptWrite::damage(), PurchaseNotes::settleDamageNotes},
            {&KeptWrite::category(), settleCategories},
            {&KeptWrite::expense(), settleExpenses},
            {&KeptWrite::distributor(), settleDistributors},
            {&KeptWrite::role(), settleRoles},
            {&KeptWrite::product(), settleProducts},
        };
        std::vector<Kind> known;
        for (const auto &[row, settle] : settlers)
            known.push_back({row->heading, settle, KeptNotes::keptUnder(row->heading, row->key)});
        return known;
    }();
    return all;
}

QString whatOf(const QJsonObject &note)
{
    if (const QString goods = note.value(QStringLiteral("goods")).toString(); !goods.isEmpty())
        return goods;
    for (auto it = note.begin(); it != note.end(); ++it) {
        if (it.key() != QStringLiteral("at") && it.value().isString() && !it.value().toString().isEmpty())
            return it.value().toString();
    }
    return QStringLiteral("(no details kept)");
}
}

void KeptNotes::add(const QString &kind, Settler settle, Lister outstanding, QString loggedOut)
{
    std::vector<Kind> &all = kinds();
    for (Kind &k : all) {
        if (k.name == kind) {
            k = {kind, std::move(settle), std::move(outstanding), std::move(loggedOut)};
            return;
        }
    }
    all.push_back({kind, std::move(settle), std::move(outstanding), std::move(loggedOut)});
}

KeptNotes::Lister KeptNotes::keptUnder(const QString &kind, const QString &what)
{
    return [kind, what] {
        std::vector<Note> notes;
        for (const bool local : {true, false}) {
            for (const QJsonObject &note :
                 PendingWrite::entries(Preferences::instance(), PendingWrite::keyOf(what, local))) {
                // Found saved by a list read: its outcome is known.
                if (note.contains(NoteLookup::foundField))
                    continue;
                notes.push_back({kind, whatOf(note), PendingWrite::sentAtOf(note)});
            }
        }
        return notes;
    };
}

std::vector<KeptNotes::Note> KeptNotes::outstanding()
{
    std::vector<Note> notes;
    for (const Kind &k : kinds()) {
        if (!k.outstanding)
            continue;
        std::vector<Note> more = k.outstanding();
        notes.insert(notes.end(), more.begin(), more.end());
    }
    return notes;
}

QString KeptNotes::listText(const std::vector<Note> &notes)
{
    QStringList lines;
    // What the logout does besides, once for each kind listed.
    QStringList besides;
    for (const Note &n : notes) {
        lines << QStringLiteral("\u2022 ") + n.kind + QStringLiteral(": ") + n.what
                + (n.sentAt.isEmpty() ? QString() : QStringLiteral(" (sent at ") + n.sentAt + u')');
        for (const Kind &k : kinds()) {
            if (k.name == n.kind && !k.loggedOut.isEmpty() && !besides.contains(k.loggedOut))
                besides << k.loggedOut;
        }
    }
    return QStringLiteral("The answer to these was lost, so it is not known whether they were saved:\n\n")
        + lines.join(u'\n') + QStringLiteral("\n\n") + dropChoice
        + QStringLiteral(": the logout goes on and forgets them. Whatever of them was saved stays booked, and entering "
                         "it again books it twice; whatever was not saved is saved nowhere.")
        + (besides.isEmpty() ? QString() : u' ' + besides.join(u' ')) + u'\n' + stayChoice
        + QStringLiteral(": you stay logged in, nothing changes, and they are looked up again later.");
}

QCoro::Task<bool> KeptNotes::settleBeforeLogout(QWidget *context)
{
    QPointer<QWidget> screen(context);
    // The look-ups raise no no-connection dialog of their own: what they could not read is
    // listed in the question below, and a dialog left over the screens a logout removes
    // would outlive them.
    const QuietConnection quiet(context);
    // A copy: a settler may register nothing, but must not pull the list from under the loop.
    const std::vector<Kind> all = kinds();
    for (const Kind &k : all) {
        if (!k.settle || !k.outstanding || k.outstanding().empty())
            continue;
        // A back end that holds the look-ups keeps the user waiting: the wait shows.
        QPointer<QWidget> window(screen ? screen->window() : nullptr);
        if (window)
            LoadingOverlay::show(window);
        auto settling = k.settle(screen.data());
        const bool settled = co_await std::move(settling);
        if (window)
            LoadingOverlay::dismiss(window);
        if (!settled || !screen)
            co_return false;
    }
    const std::vector<Note> left = outstanding();
    if (left.empty())
        co_return true;
    if (!screen)
        co_return false;
    auto asking = Comman::askTwoWays(screen, stayChoice, dropChoice, listText(left), dialogTitle);
    const bool drop = co_await std::move(asking);
    co_return drop;
}
