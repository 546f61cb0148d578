#include "shell/heldnote.h"

#include "backend/quietconnection.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"
#include "shell/writeguard.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <exception>

QString HeldNote::unknownText(const Hold &hold, const QString &notFoundYet)
{
    return KeptWrite::Words::notKnown(hold.what, hold.sentAt,
                                      notFoundYet.isEmpty() ? KeptWrite::Words::unreadable : notFoundYet,
                                      hold.whereToLook)
        + QStringLiteral("Keep it to look it up again later: nothing changes here. ")
        + (hold.dropping.isEmpty() ? QStringLiteral("Dropping it forgets that save and changes what it was sent from: "
                                                    "if it was saved, it stays booked.")
                                   : hold.dropping);
}

namespace {
// A look-up that answers at once shows nothing; a longer one shows that work goes on, unless the
// screen already shows its own.
class MomentOverlay
{
public:
    explicit MomentOverlay(QWidget *screen)
        : m_screen(screen)
    {
        m_moment.setSingleShot(true);
        QObject::connect(&m_moment, &QTimer::timeout, [this] {
            if (m_screen && !LoadingOverlay::isShown(m_screen)) {
                LoadingOverlay::show(m_screen);
                m_overlaid = true;
            }
        });
    }
    ~MomentOverlay() { dismiss(); }
    MomentOverlay(const MomentOverlay &) = delete;
    MomentOverlay &operator=(const MomentOverlay &) = delete;

    void start() { m_moment.start(HeldNote::momentMs); }
    /// The look-up answered: no overlay comes after this.
    void stop() { m_moment.stop(); }
    void dismiss()
    {
        stop();
        if (m_overlaid && m_screen)
            LoadingOverlay::dismiss(m_screen);
        m_overlaid = false;
    }

private:
    QPointer<QWidget> m_screen;
    QTimer m_moment;
    bool m_overlaid = false;
};
}

QCoro::Task<bool> HeldNote::beforeChange(QWidget *context, Hold hold)
{
    QPointer<QWidget> screen(context);
    MomentOverlay moment(context);
    if (hold.busy)
        hold.busy(true);
    else
        moment.start();
    PendingWrite::Outcome outcome = PendingWrite::Outcome::unknown;
    try {
        // A look-up that cannot read is told in the one question below: its reads raise no
        // no-connection dialog of their own, which would follow that question.
        const QuietConnection quiet(context);
        auto looking = hold.lookUp();
        outcome = co_await std::move(looking);
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("A held note could not be looked up: ")
                            + exceptionText(std::current_exception()));
        outcome = PendingWrite::Outcome::unknown;
    }
    moment.stop();
    // The sign of work stays over the ending, so that nothing joins a cart about to be emptied,
    // and goes before a question, which it must not cover.
    const auto workDone = [&] {
        moment.dismiss();
        if (hold.busy)
            hold.busy(false);
    };
    switch (outcome) {
    case PendingWrite::Outcome::saved: {
        try {
            auto ending = hold.endSaved();
            co_await std::move(ending);
        } catch (...) {
            workDone();
            throw;
        }
        workDone();
        co_return true;
    }
    case PendingWrite::Outcome::notSaved: {
        if (!hold.tellNotSaved) {
            hold.endNotSaved();
            workDone();
            co_return true;
        }
        workDone();
        // The note ends once the answer is carried out (the goods taken out, the bill put
        // back), not before the question: a kill while it is open leaves the note, and the cart
        // it holds is asked about again rather than taken for new goods.
        auto telling = hold.tellNotSaved();
        const bool goOn = co_await std::move(telling);
        if (screen)
            hold.endNotSaved();
        co_return goOn;
    }
    case PendingWrite::Outcome::unknown:
        break;
    }
    workDone();
    if (!screen)
        co_return false;
    const QString notFoundYet = hold.notFoundYet ? hold.notFoundYet() : QString();
    auto asking = Comman::askTwoWays(screen, keepChoice, dropChoice, unknownText(hold, notFoundYet),
                                     notFoundYet.isEmpty() ? QStringLiteral("Saved already?") : notFoundYetTitle);
    const bool dropped = co_await std::move(asking);
    if (!dropped)
        co_return false;
    if (hold.endDropped)
        hold.endDropped();
    else
        hold.endNotSaved();
    co_return true;
}

QCoro::Task<KeptWrite::Outcome> HeldNote::choose(QWidget *context, KeptWrite::Plan plan)
{
    if (!plan.asks())
        co_return plan.first;
    QPointer<QWidget> screen(context);
    if (!screen)
        co_return KeptWrite::Outcome{};
    auto asking = Comman::askTwoWays(screen, plan.firstChoice, plan.secondChoice, plan.text, plan.title);
    const bool second = co_await std::move(asking);
    if (!screen)
        co_return KeptWrite::Outcome{};
    co_return second ? plan.second : plan.first;
}

QCoro::Task<bool> HeldNote::lookingUp(QWidget *context, QString what, std::function<QCoro::Task<>()> read)
{
    MomentOverlay moment(context);
    moment.start();
    bool read_ = true;
    try {
        const QuietConnection quiet(context);
        auto reading = read();
        co_await std::move(reading);
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("Could not look up ") + what + QStringLiteral(": ")
                            + exceptionText(std::current_exception()));
        read_ = false;
    }
    moment.dismiss();
    co_return read_;
}

QCoro::Task<> HeldNote::tellSettled(QWidget *context, KeptWrite::Settled settled)
{
    if (!context || settled.empty())
        co_return;
    auto told = Comman::showMyDialogOneButton({}, context, settled.text(), QStringLiteral("Earlier saves"));
    co_await std::move(told);
}
