#include "scankeyfilter.h"

#include "counterkeyguard.h"

#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

/// The one application-wide listener: sees each key once, at its first receiver, and hands it
/// to the screens that hear it and, as a key they did not get, to every other scanning screen.
class ScanKeyFilter::Watch : public QObject
{
public:
    Watch()
    {
        connect(&m_loose, &ScanKeyBuffer::burstStarting, this, [this] {
            m_looseKept = m_receiver ? fieldsOf(scopeOf(m_receiver)) : std::vector<Field>{};
        });
        connect(&m_loose, &ScanKeyBuffer::burstWasScan, this, [this] { m_looseScan = true; });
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
        if (m_lastPress)
            filter->m_buffer->pressedBefore(m_lastPress, m_lastRefused);
    }
    void remove(ScanKeyFilter *filter) { std::erase(m_filters, filter); }

    void elsewhere(const QKeyEvent &event, bool refused, const std::vector<ScanKeyFilter *> &heard = {})
    {
        remember(event, refused);
        for (ScanKeyFilter *f : std::vector<ScanKeyFilter *>(m_filters)) {
            if (f->m_buffer && std::find(heard.begin(), heard.end(), f) == heard.end())
                f->m_buffer->keyElsewhere(event.timestamp(), refused);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        if (type == QEvent::KeyRelease && m_swallowedEnter
            && static_cast<QKeyEvent *>(event)->key() == m_swallowedEnter) {
            m_swallowedEnter = 0;
            return true;
        }
        auto *receiver = static_cast<QWidget *>(watched);
        // An ignored key travels on to the receiver's parents; count it at its first receiver
        // only: the focused control, or the window when no control has the focus.
        const QWidget *focus = QApplication::focusWidget();
        if (focus ? receiver != focus : !receiver->isWindow() && !isArea(receiver))
            return false;
        const auto &key = *static_cast<QKeyEvent *>(event);
        std::vector<ScanKeyFilter *> heard;
        for (ScanKeyFilter *f : std::vector<ScanKeyFilter *>(m_filters)) {
            if (f->m_buffer && f->hears(receiver)) {
                heard.push_back(f);
                f->m_buffer->keyEvent(toKey(key));
            }
        }
        if (type == QEvent::KeyPress) {
            elsewhere(key, false, heard);
            return scanNobodyTakes(receiver, key, heard.empty());
        }
        return false;
    }

private:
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
        m_looseScan = false;
        m_loose.keyEvent(toKey(key));
        m_receiver = nullptr;
        if (!m_looseScan)
            return false;
        m_looseScan = false;
        std::vector<Field> kept = std::move(m_looseKept);
        m_looseKept.clear();
        if (!unheard || isCodeField(receiver))
            return false;
        putBack(kept);
        m_swallowedEnter = key.key();
        Comman::showSnackBar(receiver, scanNotEnteredText);
        return true;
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

    bool isArea(const QWidget *w) const
    {
        return std::any_of(m_filters.begin(), m_filters.end(), [w](const ScanKeyFilter *f) { return f->m_area == w; });
    }

    void remember(const QKeyEvent &event, bool refused)
    {
        if (event.timestamp() != 0) {
            m_lastPress = event.timestamp();
            m_lastRefused = refused;
        }
    }

    std::vector<ScanKeyFilter *> m_filters;
    quint64 m_lastPress = 0;
    bool m_lastRefused = false;

    ScanKeyBuffer m_loose;
    QPointer<QWidget> m_receiver; ///< of the key the loose buffer is judging
    std::vector<Field> m_looseKept;
    bool m_looseScan = false;
    int m_swallowedEnter = 0; ///< the key of an Enter press swallowed; its release goes too
};

const QString ScanKeyFilter::scanNotEnteredText =
    QStringLiteral("A barcode was scanned here: nothing was entered.");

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
    connect(buffer, &ScanKeyBuffer::burstStarting, this, &ScanKeyFilter::keepFields);
    connect(buffer, &ScanKeyBuffer::burstWasScan, this, &ScanKeyFilter::restoreFields);
    connect(buffer, &ScanKeyBuffer::scanDropped, this, [this](bool refused) {
        if (refused && m_area)
            CounterKeyGuard::tellBusy(m_area);
    });
}

ScanKeyFilter::~ScanKeyFilter()
{
    Watch::instance().remove(this);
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
    if (!key.enter) {
        const QString typed = event.text();
        for (QChar c : typed) {
            if (c.isPrint())
                key.text += c;
        }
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

std::vector<ScanKeyFilter::Field> ScanKeyFilter::fieldsOf(QWidget *scope)
{
    std::vector<Field> fields;
    for (QLineEdit *field : scope->findChildren<QLineEdit *>())
        fields.push_back({field, field->text(), field->cursorPosition(),
                          field->hasSelectedText() && field->selectionStart() == field->cursorPosition()
                              ? field->selectionEnd()
                              : field->hasSelectedText() ? field->selectionStart() : field->cursorPosition()});
    return fields;
}

void ScanKeyFilter::putBack(std::vector<Field> &kept)
{
    // The field the keys went into first: its owner may change other fields on an edit (a
    // name typed empties the mobile), which the others then put back.
    std::stable_partition(kept.begin(), kept.end(), [](const Field &f) { return f.field && f.field->hasFocus(); });
    for (const Field &k : kept) {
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
    kept.clear();
}

void ScanKeyFilter::keepFields()
{
    m_kept.clear();
    if (m_area)
        m_kept = fieldsOf(m_area);
}

void ScanKeyFilter::restoreFields()
{
    putBack(m_kept);
}
