#include "scankeyfilter.h"

#include "counterkeyguard.h"

#include "shell/commandialogs.h"
#include "shell/controls.h"
#include "shell/edittextwithvalue.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {
/// Keys the window hands on a little after they were typed.
constexpr std::chrono::milliseconds lateDelivery{40};

/// Whether a key typed into `receiver` stands there for the person to see: as text, or as the
/// drop-down's choice.
bool takesText(const QWidget *receiver)
{
    return takesTypedText(receiver) || qobject_cast<const QComboBox *>(receiver);
}

bool typesText(const QKeyEvent &key)
{
    return key.type() == QEvent::KeyPress && !ScanKeyFilter::toKey(key).text.isEmpty();
}
}

/// The one application-wide listener: sees each key once, at its first receiver, and hands it
/// to the screens that hear it and, as a key they did not get, to every other scanning screen.
class ScanKeyFilter::Watch : public QObject
{
public:
    Watch()
    {
        connect(&m_loose, &ScanKeyBuffer::burstStarting, this, [this](bool afterStall) {
            m_looseKept.starting(m_receiver ? scopeOf(m_receiver) : nullptr, afterStall);
            m_looseHeard = m_looseIntoField = false;
        });
        // A scanner's keys without their Enter in time, where no scanning screen heard them and
        // no field took them: they went nowhere, as a scan nobody takes does.
        connect(&m_loose, &ScanKeyBuffer::headUnread, this, [this] {
            if (!m_looseHeard && !m_looseIntoField && m_looseWhere)
                Comman::showSnackBar(m_looseWhere, scanNotEnteredText);
        });
        connect(&m_loose, &ScanKeyBuffer::burstWasScan, this, [this](bool withBurstBefore) {
            m_looseScan = true;
            m_looseWithBefore = withBurstBefore;
        });
        connect(&m_loose, &ScanKeyBuffer::scanDropped, this, [this] { m_looseDropped = true; });
        // A focus move ends every burst: keys on either side of one never join.
        connect(qApp, &QApplication::focusChanged, this, [this] { interruptAll(); });
        m_askLater.setSingleShot(true);
        connect(&m_askLater, &QTimer::timeout, this, [this] {
            std::function<void()> ask = std::exchange(m_ask, {});
            if (ask && m_askContext)
                ask();
        });
    }

    static Watch &instance()
    {
        static auto *watch = [] {
            auto *w = new Watch;
            // Listening at the application level sees a key before the focused control takes
            // it, so a scan also arrives while the cashier's focus is in a text field.
            qApp->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

    void add(ScanKeyFilter *filter)
    {
        m_filters.push_back(filter);
        filter->m_buffer->pressedBefore(m_lastPress, m_lastRefused);
    }
    void remove(ScanKeyFilter *filter) { std::erase(m_filters, filter); }

    void askUnlessScan(QObject *context, std::function<void()> ask)
    {
        m_ask = std::move(ask);
        m_askContext = context;
        if (m_pressStamped)
            askAfterPause();
        else
            m_askLater.start(0);
    }

    /// A scan took the keys a person's question waited on: it is not asked.
    void scanTookKeys()
    {
        m_askLater.stop();
        m_ask = {};
    }

    void elsewhere(const QKeyEvent &event, bool refused, const std::vector<ScanKeyFilter *> &heard = {})
    {
        remember(event, refused);
        for (ScanKeyFilter *f : std::vector<ScanKeyFilter *>(m_filters)) {
            if (f->m_buffer && std::find(heard.begin(), heard.end(), f) == heard.end())
                f->m_buffer->keyElsewhere(toKey(event), refused);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched->isWidgetType()) {
            m_loose.clicked();
            for (ScanKeyFilter *f : m_filters) {
                if (f->m_buffer)
                    f->m_buffer->clicked();
            }
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        if (type == QEvent::KeyRelease && m_swallowedEnter
            && static_cast<QKeyEvent *>(event)->key() == m_swallowedEnter) {
            m_swallowedEnter = 0;
            return true;
        }
        auto *receiver = static_cast<QWidget *>(watched);
        const auto &key = *static_cast<QKeyEvent *>(event);
        // An ignored key travels on to the receiver's parents; count it at its first receiver
        // only: the focused control, or the window when no control has the focus. A window the
        // platform left without telling the program it is active (the focus handed back as a
        // dialog closes under a key may end so) still gets the keys, at its own focused control,
        // while the program knows of no focused control at all.
        const QWidget *focus = QApplication::focusWidget();
        if (!focus && receiver->window()->focusWidget() == receiver)
            focus = receiver;
        if (focus ? receiver != focus : !receiver->isWindow() && !isArea(receiver))
            return false;
        if (travelledOn(receiver, key))
            return false;
        std::vector<ScanKeyFilter *> heard;
        for (ScanKeyFilter *f : std::vector<ScanKeyFilter *>(m_filters)) {
            if (f->m_buffer && f->hears(receiver)) {
                heard.push_back(f);
                f->m_buffer->keyEvent(toKey(key));
                f->took(receiver, key);
            }
        }
        if (type == QEvent::KeyPress) {
            m_pressStamped = key.timestamp() != 0;
            elsewhere(key, false, heard);
            const bool swallowed = scanNobodyTakes(receiver, key, heard.empty());
            if (m_ask && m_pressStamped)
                askAfterPause();
            return swallowed;
        }
        return false;
    }

private:
    /// Asks once no key has come for longer than a scanner leaves between two, or than the
    /// stall it is forgiven; a little more, for keys the window hands on late.
    void askAfterPause()
    {
        m_askLater.start(std::max(ScanKeyBuffer::maxKeyGap, m_loose.stallForgiven()) + lateDelivery);
    }

    /// Follows every stamped key of the program; true when `key` is the Enter of a scan that
    /// no scanning screen heard and that went into a control which does not take codes: the
    /// scan's text is taken out again and its Enter swallowed.
    bool scanNobodyTakes(QWidget *receiver, const QKeyEvent &key, bool unheard)
    {
        if (key.timestamp() == 0) {
            m_loose.forget();
            return false;
        }
        m_receiver = receiver;
        m_looseScan = m_looseDropped = false;
        m_loose.keyEvent(toKey(key));
        m_receiver = nullptr;
        if (typesText(key)) {
            m_looseHeard = m_looseHeard || !unheard;
            m_looseIntoField = m_looseIntoField || takesText(receiver);
            m_looseWhere = receiver;
        }
        if (!m_looseScan)
            return false;
        const bool dropped = std::exchange(m_looseDropped, false);
        m_looseScan = false;
        scanTookKeys();
        Keeping kept = std::exchange(m_looseKept, {});
        if (!unheard || isCodeField(receiver))
            return false;
        kept.putBackScan(m_looseWithBefore);
        m_swallowedEnter = key.key();
        // Keys just before the code may have been its head: they stay, and the person is told
        // where to look rather than that nothing was entered.
        Comman::showSnackBar(receiver, dropped ? checkFieldText(receiver) : scanNotEnteredText);
        return true;
    }

    void interruptAll()
    {
        m_loose.interrupt();
        for (ScanKeyFilter *f : m_filters) {
            if (f->m_buffer)
                f->m_buffer->interrupt();
        }
    }

    /// The fields a key into `w` may have changed: those of its dialog, or of its window.
    static QWidget *scopeOf(QWidget *w)
    {
        for (QWidget *p = w; p; p = p->parentWidget()) {
            if (qobject_cast<OverlayDialog *>(p))
                return p;
        }
        return w->window();
    }

    /// Whether `key` is an event already counted at a control inside `receiver`, travelling on
    /// to its parents; remembers it as counted at `receiver` otherwise.
    bool travelledOn(QWidget *receiver, const QKeyEvent &key)
    {
        const bool same = &key == m_counted.event && key.type() == m_counted.type
            && key.timestamp() == m_counted.timestamp && key.key() == m_counted.key && m_counted.receiver
            && receiver->isAncestorOf(m_counted.receiver);
        if (same)
            return true;
        m_counted = {&key, key.type(), key.timestamp(), key.key(), receiver};
        return false;
    }

    bool isArea(const QWidget *w) const
    {
        return std::any_of(m_filters.begin(), m_filters.end(), [w](const ScanKeyFilter *f) { return f->m_area == w; });
    }

    void remember(const QKeyEvent &event, bool refused)
    {
        if (event.timestamp() != 0) {
            m_lastPress = toKey(event);
            m_lastRefused = refused;
        }
    }

    std::vector<ScanKeyFilter *> m_filters;
    /// The last key event counted, and where: the same event met again at a parent of that
    /// receiver is the key travelling on, not another key.
    struct Counted
    {
        const QKeyEvent *event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        int key = 0;
        QPointer<QWidget> receiver;
    } m_counted;
    ScanKeyBuffer::Key m_lastPress;
    bool m_lastRefused = false;

    ScanKeyBuffer m_loose;
    QPointer<QWidget> m_receiver; ///< of the key the loose buffer is judging
    Keeping m_looseKept;
    bool m_looseScan = false;
    bool m_looseWithBefore = false; ///< ... together with the burst a stall broke off before it
    bool m_looseDropped = false; ///< ... and was not taken whole
    bool m_looseHeard = false; ///< a key of the loose burst was heard by a scanning screen
    bool m_looseIntoField = false; ///< ... or went into a control that takes text
    QPointer<QWidget> m_looseWhere; ///< where the loose burst's last key went
    int m_swallowedEnter = 0; ///< the key of an Enter press swallowed; its release goes too
    bool m_pressStamped = false; ///< the last key press carried its time

    std::function<void()> m_ask; ///< a question waiting to know whether its key was a scan's
    QPointer<QObject> m_askContext;
    QTimer m_askLater;
};

/// The values of one holder, found under a screen as its child.
class ScanKeyFilter::ValueKeeper : public QObject
{
public:
    ValueKeeper(QWidget *holder, Keeper keep) : QObject(holder), keep(std::move(keep)) {}
    const Keeper keep;
};

void ScanKeyFilter::keepsValues(QWidget *holder, Keeper keep)
{
    new ValueKeeper(holder, std::move(keep));
}

const QString ScanKeyFilter::scanNotEnteredText =
    QStringLiteral("A barcode was scanned here: nothing was entered.");

QString ScanKeyFilter::fieldName(const QWidget *field)
{
    const auto *edit = qobject_cast<const QLineEdit *>(field);
    if (!edit)
        return {};
    if (!edit->accessibleName().isEmpty())
        return edit->accessibleName();
    const QString hint = edit->placeholderText();
    // The shared field's stock hints name no field.
    if (hint == u"Enter value." || hint == u"Enter Here")
        return {};
    return hint;
}

QString ScanKeyFilter::checkFieldText(const QWidget *field)
{
    const QString name = fieldName(field);
    return name.isEmpty() ? QStringLiteral("A barcode was scanned right after keys typed here: check what this field holds.")
                          : QStringLiteral("A barcode was scanned right after keys typed into \u201c%1\u201d: check it.").arg(name);
}

QString ScanKeyFilter::scanAgainText(const QWidget *field)
{
    const QString name = fieldName(field);
    return name.isEmpty() ? QStringLiteral("The barcode came right after other keys and was not read whole: scan it again.")
                          : QStringLiteral("The barcode came right after keys typed into \u201c%1\u201d and was not read "
                                           "whole: check it, then scan again.")
                                .arg(name);
}

const QString ScanKeyFilter::unreadText =
    QStringLiteral("A barcode was scanned without its Enter in time: it was not read and nothing was added. "
                   "Scan it again.");

QString ScanKeyFilter::notAddedText(const QString &code)
{
    return QStringLiteral("Barcode %1 could not be looked up: the product was not added. Scan it again.").arg(code);
}

void ScanKeyFilter::takesCodes(QWidget *field)
{
    field->setProperty("velnoTakesCodes", true);
}

bool ScanKeyFilter::isCodeField(const QWidget *field)
{
    if (!field)
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(field); edit && edit->echoMode() != QLineEdit::Normal)
        return true;
    return field->property("velnoTakesCodes").toBool();
}

ScanKeyFilter::ScanKeyFilter(QWidget *area, ScanKeyBuffer *buffer)
    : QObject(area), m_area(area), m_buffer(buffer)
{
    Watch::instance().add(this);
    connect(buffer, &ScanKeyBuffer::burstStarting, this, [this](bool afterStall) {
        m_burstIntoField = m_unreadTold = false;
        keepFields(afterStall);
    });
    // A scanner that sends no Enter leaves nothing to end its keys: they are told once no Enter
    // can join them any more, not at whatever key or click comes next.
    m_enterDue = new QTimer(this);
    m_enterDue->setSingleShot(true);
    m_enterDue->setInterval(ScanKeyBuffer::maxStall + lateDelivery);
    connect(m_enterDue, &QTimer::timeout, this, [this] {
        if (m_buffer && m_buffer->holdsScannerHead())
            tellUnread();
    });
    connect(buffer, &ScanKeyBuffer::headUnread, this, &ScanKeyFilter::tellUnread);
    connect(buffer, &ScanKeyBuffer::burstWasScan, this, &ScanKeyFilter::restoreFields);
    connect(buffer, &ScanKeyBuffer::scanDropped, this, [this](bool refused) {
        if (!m_area)
            return;
        if (refused)
            CounterKeyGuard::tellBusy(m_area);
        else
            Comman::showSnackBar(m_area, scanAgainText(QApplication::focusWidget()));
    });
}

ScanKeyFilter::~ScanKeyFilter()
{
    Watch::instance().remove(this);
}

void ScanKeyFilter::unlessScan(QObject *context, std::function<void()> ask)
{
    Watch::instance().askUnlessScan(context, std::move(ask));
}

void ScanKeyFilter::watchKeys()
{
    Watch::instance();
}

void ScanKeyFilter::keyRefused(const QKeyEvent &event)
{
    if (event.type() == QEvent::KeyPress)
        Watch::instance().elsewhere(event, true);
}

ScanKeyBuffer::Key ScanKeyFilter::toKey(const QKeyEvent &event)
{
    ScanKeyBuffer::Key key;
    key.down = event.type() == QEvent::KeyPress;
    key.timestamp = event.timestamp();
    key.enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // A key held with Ctrl or Alt is a command (Ctrl+A selects), whatever text it carries.
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!key.enter && !command) {
        const QString typed = event.text();
        for (QChar c : typed) {
            if (c.isPrint())
                key.text += c;
        }
    }
    // An erase, a selection (Ctrl+A, Shift with an arrow), a move or Tab ends a burst; a
    // modifier alone is part of a scanner's capital letters.
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        break;
    default:
        key.ends = !key.enter && key.text.isEmpty();
    }
    return key;
}

bool ScanKeyFilter::hears(QWidget *receiver) const
{
    if (!m_area || !m_area->isVisible())
        return false;
    // A dialog over the screen keeps its keys, wherever it stands.
    for (QWidget *w = receiver; w && w != m_area; w = w->parentWidget()) {
        if (qobject_cast<OverlayDialog *>(w))
            return false;
    }
    if (receiver == m_area || m_area->isAncestorOf(receiver))
        return true;
    // No control has the focus (a dialog just closed, the screen is new): the window's keys
    // are the shown screen's, unless a dialog stands over it.
    return !QApplication::focusWidget() && receiver->isWindow() && receiver->isAncestorOf(m_area)
        && !OverlayDialog::top(m_area);
}

void ScanKeyFilter::took(const QWidget *receiver, const QKeyEvent &key)
{
    if (!typesText(key))
        return;
    if (takesText(receiver))
        m_burstIntoField = true;
    m_enterDue->start();
}

void ScanKeyFilter::tellUnread()
{
    // Typed into a field, the keys stand there for the person to see; typed onto the screen
    // itself, they went nowhere, and the goods would go unbilled without a word.
    if (m_area && !m_burstIntoField && !std::exchange(m_unreadTold, true))
        Comman::showSnackBar(m_area, unreadText);
}

ScanKeyFilter::Kept ScanKeyFilter::keep(QWidget *scope)
{
    Kept kept;
    for (QObject *o : scope->findChildren<QObject *>()) {
        if (auto *field = qobject_cast<QLineEdit *>(o)) {
            const int cursor = field->cursorPosition();
            int anchor = cursor;
            if (field->hasSelectedText())
                anchor = field->selectionStart() == cursor ? field->selectionEnd() : field->selectionStart();
            kept.fields.push_back({field, field->text(), cursor, anchor});
        } else if (auto *box = qobject_cast<QComboBox *>(o)) {
            kept.choices.push_back({box, box->currentIndex()});
        } else if (auto *button = qobject_cast<QAbstractButton *>(o); button && button->isCheckable()) {
            kept.ticks.push_back({button, button->isChecked()});
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(o)) {
            kept.notes.push_back({edit, edit->toPlainText(), edit->textCursor().position()});
        } else if (auto *keeper = dynamic_cast<ValueKeeper *>(o)) {
            kept.values.push_back({keeper, keeper->keep()});
        }
    }
    return kept;
}

void ScanKeyFilter::putBack(Kept &kept)
{
    for (const Choice &c : kept.choices) {
        QComboBox *box = c.box;
        if (!box || box->currentIndex() == c.index || c.index >= box->count())
            continue;
        // As chosen from the list: owners that follow the cashier's choice only hear of it so.
        box->setCurrentIndex(c.index);
        if (c.index >= 0) {
            Q_EMIT box->activated(c.index);
            Q_EMIT box->textActivated(box->itemText(c.index));
        }
    }
    // The ticked ones first: ticking a radio button unticks the one the keys ticked.
    std::stable_partition(kept.ticks.begin(), kept.ticks.end(), [](const Tick &t) { return t.checked; });
    for (const Tick &t : kept.ticks) {
        if (t.button && t.button->isChecked() != t.checked)
            t.button->setChecked(t.checked);
    }

    // The field the keys went into first: its owner may change other fields on an edit (a
    // name typed empties the mobile), which the others then put back.
    std::vector<Field> &fields = kept.fields;
    std::stable_partition(fields.begin(), fields.end(), [](const Field &f) { return f.field && f.field->hasFocus(); });
    for (const Field &k : fields) {
        QLineEdit *field = k.field;
        if (!field)
            continue;
        // Keys of the scan that the field refused were no typing either: nothing to tell.
        if (auto *edit = qobject_cast<EditTextWithValue *>(field))
            edit->dropRefusal();
        if (field->text() != k.text) {
            // As an edit, so that the field's owner hears of it as of the keys before; past
            // the field's filters, which may refuse a text the program gave it.
            if (auto *edit = qobject_cast<EditTextWithValue *>(field)) {
                edit->putBack(k.text);
            } else {
                field->selectAll();
                field->insert(k.text);
                if (field->text() != k.text)
                    field->setText(k.text);
            }
        }
        if (k.anchor != k.cursor)
            field->setSelection(k.anchor, k.cursor - k.anchor);
        else
            field->setCursorPosition(k.cursor);
    }
    for (const Note &n : kept.notes) {
        if (!n.edit || n.edit->toPlainText() == n.text)
            continue;
        n.edit->setPlainText(n.text);
        QTextCursor cursor = n.edit->textCursor();
        cursor.setPosition(std::min(n.cursor, int(n.text.size())));
        n.edit->setTextCursor(cursor);
    }
    for (const Values &v : kept.values) {
        if (v.keeper && v.putBack)
            v.putBack();
    }
    kept = {};
}

void ScanKeyFilter::Keeping::starting(QWidget *scope, bool afterStall)
{
    before = afterStall ? std::move(burst) : Kept{};
    burst = scope ? keep(scope) : Kept{};
}

void ScanKeyFilter::Keeping::putBackScan(bool withBurstBefore)
{
    putBack(withBurstBefore ? before : burst);
    burst = {};
    before = {};
}

void ScanKeyFilter::keepFields(bool afterStall)
{
    m_kept.starting(m_area, afterStall);
}

void ScanKeyFilter::restoreFields(bool withBurstBefore)
{
    Watch::instance().scanTookKeys();
    m_kept.putBackScan(withBurstBefore);
}
