#include "scankeyfilter.h"

#include "counterkeyguard.h"

#include "shell/overlaydialog.h"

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
        if (type == QEvent::KeyPress)
            elsewhere(key, false, heard);
        return false;
    }

private:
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
};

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

void ScanKeyFilter::keepFields()
{
    m_kept.clear();
    if (!m_area)
        return;
    for (QLineEdit *field : m_area->findChildren<QLineEdit *>())
        m_kept.push_back({field, field->text(), field->cursorPosition(),
                          field->hasSelectedText() && field->selectionStart() == field->cursorPosition()
                              ? field->selectionEnd()
                              : field->hasSelectedText() ? field->selectionStart() : field->cursorPosition()});
}

void ScanKeyFilter::restoreFields()
{
    // The field the keys went into first: its owner may change other fields on an edit (a
    // name typed empties the mobile), which the others then put back.
    std::stable_partition(m_kept.begin(), m_kept.end(),
                          [](const Field &f) { return f.field && f.field->hasFocus(); });
    for (const Field &kept : m_kept) {
        QLineEdit *field = kept.field;
        if (!field)
            continue;
        if (field->text() != kept.text) {
            // As an edit, so that the field's owner hears of it as of the keys before.
            field->selectAll();
            field->insert(kept.text);
            if (field->text() != kept.text)
                field->setText(kept.text);
        }
        if (kept.anchor != kept.cursor)
            field->setSelection(kept.anchor, kept.cursor - kept.anchor);
        else
            field->setCursorPosition(kept.cursor);
    }
    m_kept.clear();
}
