#include "edittextwithvalue.h"

#include "common/async.h"
#include "scanning/scankeybuffer.h"
#include "shell/commandialogs.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>
#include <utility>

/// Runs the field's filters on every edit; texts set by the program pass untouched.
class EditFilterValidator : public QValidator
{
public:
    explicit EditFilterValidator(EditTextWithValue *field) : QValidator(field), m_field(field) {}

    State validate(QString &input, int &pos) const override
    {
        if (m_field->m_settingText)
            return Acceptable;
        const QString &before = m_field->m_lastText;
        if (m_field->m_typing && input != before) {
            // A figure whose key was dropped would join its rest to what stood before it.
            if (m_field->m_holding || InputFilters::apply(m_field->m_filters, before, input) != input) {
                m_field->m_refused = true;
                pos = std::clamp(pos - int(input.size() - before.size()), 0, int(before.size()));
                input = before;
            } else {
                m_field->m_holding = false;
            }
            return Acceptable;
        }
        if (input != before)
            m_field->m_holding = false;
        const QString filtered = InputFilters::apply(m_field->m_filters, m_field->m_lastText, input);
        if (filtered != input) {
            pos = std::clamp(pos - int(input.size() - filtered.size()), 0, int(filtered.size()));
            input = filtered;
        }
        return Acceptable;
    }

    /// Whether a press typed at `stamp` (0 when unknown) followed the field's last one at a
    /// scanner's pace; records it as the last.
    bool atScannerPace(quint64 stamp) const
    {
        const bool paced = stamp != 0 && m_lastPress != 0 && stamp >= m_lastPress
            && stamp - m_lastPress <= quint64(ScanKeyBuffer::maxKeyGap.count());
        m_lastPress = stamp;
        return paced;
    }

private:
    EditTextWithValue *m_field;
    mutable quint64 m_lastPress = 0;
};

namespace {
bool isNumberKeyboard(int kind)
{
    return kind == 5 || kind == 6;
}

// Focus scopes: each dialog, and the window outside any dialog.
QWidget *focusScope(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<OverlayDialog *>(p))
            return p;
    }
    return w->window();
}
}

EditTextWithValue::EditTextWithValue(ChangeCallback onChanged, const QString &value,
                                     const QString &hint, int kind, TextController *controller,
                                     std::optional<QList<InputFilter>> filters, bool autofocus,
                                     QWidget *parent)
    : QLineEdit(parent), m_onChanged(std::move(onChanged)), m_kind(kind),
      m_controller(controller ? controller : new TextController(this)),
      m_filters(filters ? std::move(*filters) : defaultFilters(kind)), m_autofocus(autofocus)
{
    setPlaceholderText(hint.isNull() ? QStringLiteral("Enter value.") : hint);
    setInputMethodHints(isNumberKeyboard(kind) ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 3px; padding: 6px 8px; }"
                                 "QLineEdit:focus { border: 2px solid %1; padding: 5px 7px; }")
                      .arg(Theme::accent.name()));
    setValidator(new EditFilterValidator(this));
    m_tellRefusal.setSingleShot(true);
    connect(&m_tellRefusal, &QTimer::timeout, this, [this] { Comman::showSnackBar(this, m_refusal); });
    m_controller->setText(value);
    showControllerText();
    connect(m_controller, &TextController::changed, this, &EditTextWithValue::showControllerText);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_lastText = text;
        if (!m_settingText && m_controller)
            m_controller->setText(text);
    });
    connect(this, &QLineEdit::textEdited, this, &EditTextWithValue::onEdited);
}

QString EditTextWithValue::characterClass(int kind)
{
    switch (kind) {
    case 5:
        return QStringLiteral("[0-9]");
    case 6:
        return QStringLiteral("[0-9.]");
    case 7:
        return QStringLiteral("[0-9.%]");
    default:
        return QStringLiteral("[a-zA-Z0-9. ]");
    }
}

QList<InputFilter> EditTextWithValue::defaultFilters(int kind)
{
    return {InputFilters::lengthLimit(10), InputFilters::allow(characterClass(kind))};
}

bool EditTextWithValue::refusesKeys() const
{
    // A password's keys are never told back in the snack bar.
    return (m_kind == 5 || m_kind == 6 || m_kind == 7) && echoMode() == QLineEdit::Normal;
}

void EditTextWithValue::keyPressEvent(QKeyEvent *event)
{
    // Only keys that type are refused: erasing, moving and pasting go on as before.
    const QString typed = event->text();
    m_typing = refusesKeys() && !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c.isPrint();
    });
    m_refused = false;
    // A key that replaces a selection replaces what the refusal held.
    if (m_typing && hasSelectedText())
        m_holding = false;
    const auto *filter = dynamic_cast<const EditFilterValidator *>(validator());
    const bool paced = filter && filter->atScannerPace(event->timestamp());
    QLineEdit::keyPressEvent(event);
    m_typing = false;
    if (!m_refused)
        return;
    m_refused = false;
    // The keys after a refused one are refused for its sake: the word stays the first one's.
    if (!std::exchange(m_holding, true)) {
        // A key of the field's own characters was refused for the length.
        const bool full = QRegularExpression(characterClass(m_kind)).match(event->text()).hasMatch();
        const QString word = !m_refusalText.isEmpty() ? m_refusalText
                             : full                   ? QStringLiteral("No more can be entered here.")
                                                      : QStringLiteral("\u201c%1\u201d cannot be entered here.");
        m_refusal = word.contains(QLatin1String("%1")) ? word.arg(event->text()) : word;
    }
    // Told once the keys stop: a scan's keys that overflow the field are put back with the
    // rest of the scan, which the snack bar tells of instead, also after a stall.
    m_tellRefusal.start(paced ? ScanKeyBuffer::maxStall + refusalDelay : refusalDelay);
}

void EditTextWithValue::focusOutEvent(QFocusEvent *event)
{
    m_holding = false;
    QLineEdit::focusOutEvent(event);
}

void EditTextWithValue::showControllerText()
{
    if (!m_controller || m_controller->text() == text())
        return;
    m_settingText = true;
    setText(m_controller->text());
    m_settingText = false;
}

void EditTextWithValue::dropRefusal()
{
    m_holding = false;
    m_tellRefusal.stop();
}

void EditTextWithValue::putBack(const QString &text)
{
    dropRefusal();
    m_settingText = true;
    setText(text);
    m_settingText = false;
    if (m_controller)
        m_controller->setText(text);
    onEdited(text);
}

void EditTextWithValue::onEdited(const QString &text)
{
    // The owner's failure must not cross the event loop.
    try {
        if (m_onChanged)
            m_onChanged(text);
    } catch (...) {
        Async::reportUncaught(std::current_exception());
    }
}

void EditTextWithValue::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // As with several autofocus fields in one scope, the first one shown keeps the focus.
    if (!m_shown && m_autofocus) {
        QWidget *current = window()->focusWidget();
        if (!current || current == this || !current->isVisible()
            || focusScope(current) != focusScope(this))
            setFocus(Qt::OtherFocusReason);
    }
    m_shown = true;
}
