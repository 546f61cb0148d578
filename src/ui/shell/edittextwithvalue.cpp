#include "edittextwithvalue.h"

#include "common/async.h"
#include "common/figuretext.h"
#include "shell/commandialogs.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace {
bool isDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// How many characters `after` begins with as `before` does.
qsizetype commonHead(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && after[head] == before[head])
        ++head;
    return head;
}

// Whether `after` is `before` with one run of its characters taken out.
bool isErasure(const QString &before, const QString &after)
{
    if (after.size() >= before.size())
        return false;
    const qsizetype head = commonHead(before, after);
    return QStringView(after).mid(head) == QStringView(before).right(after.size() - head);
}

// What an edit put in: `after` less the head and the tail it shares with `before`.
QString insertedText(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    const qsizetype head = commonHead(before, after);
    qsizetype tail = 0;
    while (tail < shorter - head && after[after.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    return after.mid(head, after.size() - head - tail);
}
}

/// Runs the field's filters on every edit; texts set by the program pass untouched.
class EditFilterValidator : public QValidator
{
public:
    explicit EditFilterValidator(EditTextWithValue *field) : QValidator(field), m_field(field) {}

    State validate(QString &input, int &pos) const override
    {
        EditTextWithValue &f = *m_field;
        // The line edit checks the text it was just given once more before it takes it: the
        // filters must act on an edit once (the payment's filter moves the amount due).
        if (f.m_settingText || input == f.m_lastText || (!f.m_passedText.isNull() && input == f.m_passedText))
            return Acceptable;
        const QString &before = f.m_lastText;
        // What the edit put in, and the text it left without it: an edit of which nothing is
        // taken leaves the field as it was, also when it was typed over a selection (the person
        // meant to replace it, not to erase it).
        const QString inserted = insertedText(before, input);
        const qsizetype head = commonHead(before, input);
        const QString withoutInserted = input.left(head) + input.mid(head + inserted.size());
        const auto takesNothing = [&](const QString &taken) {
            return !inserted.isEmpty() && taken == withoutInserted && taken != before;
        };
        const bool figure = f.isFigureField();
        if (figure) {
            dropBlanks(input, pos);
            const bool erasure = !f.m_typing && isErasure(before, input);
            // A comma stays only where the grouping can put it: the figure then reads without
            // it, and one still on its way (1,2 of 1,250) waits for its digits. A comma typed
            // elsewhere, or pasted where it is no whole grouping, is refused: 1,5 is never 15.
            // A character the figure takes none of is told as such, below.
            const FigureText::Commas commas = FigureText::commas(input);
            const QString uncommaed = withoutCommas(input);
            const bool takesTheCharacters = InputFilters::apply(f.m_filters, uncommaed, uncommaed) == uncommaed;
            if (commas == FigureText::Commas::whole) {
                dropCommas(input, pos);
            } else if (!erasure && takesTheCharacters
                       && (commas == FigureText::Commas::misplaced
                           || (commas == FigureText::Commas::onItsWay && !f.m_typing))) {
                if (!f.refusesKeys())
                    return f.keepBefore(input, pos);
                f.m_refusedWord = FigureText::misplacedCommaText();
                f.m_refusedShape = true;
                if (!f.m_typing)
                    f.tellRefusal(std::exchange(f.m_refusedWord, {}));
                return f.keepBefore(input, pos);
            }
            if (takesNothing(input))
                return f.keepBefore(input, pos);
            if (input == before)
                return Acceptable;
            // The filters judge the figure, not the commas of a grouping on its way.
            const QString bare = withoutCommas(input);
            // Asked about the text alone, as about a text no key changed, a filter answers
            // without acting on it.
            const bool filtersChange = InputFilters::apply(f.m_filters, bare, bare) != bare;
            // A text of the figure's characters that reads as no figure (1..5) would be taken
            // for another one, or for none, when the figure is read.
            const QString unread = filtersChange ? QString() : notAFigure(bare);
            const bool wouldChange = filtersChange || !unread.isEmpty();
            // An erase adds nothing the filters could take out: what is left of the figure the
            // program showed stays as it is, never made into another one.
            if (erasure && wouldChange)
                return Acceptable;
            if (wouldChange && f.refusesKeys() && !erasure) {
                f.m_refusedWord = unread.isEmpty() ? f.refusalWord(insertedText(before, input)) : unread;
                f.m_refusedShape = !unread.isEmpty();
                // A paste or a drop: told here, as a key is once it is handled.
                if (!f.m_typing)
                    f.tellRefusal(std::exchange(f.m_refusedWord, {}));
                return f.keepBefore(input, pos);
            }
        }
        // A figure's filters see it without the commas of a grouping on its way, which stay.
        const QString from = figure ? withoutCommas(before) : before;
        const QString to = figure ? withoutCommas(input) : input;
        const QString filtered = InputFilters::apply(f.m_filters, from, to);
        // Given back whole (a filter that holds the field, a key past the length): the edit is
        // not made, and the cursor and selection stay where the person left them.
        if (takesNothing(filtered) || (filtered == from && to != from))
            return f.keepBefore(input, pos);
        if (filtered != to) {
            pos = std::clamp(pos - int(input.size() - filtered.size()), 0, int(filtered.size()));
            input = filtered;
        }
        f.m_passedText = input;
        return Acceptable;
    }

private:
    /// The word for a text of a figure's characters that reads as no figure: a second point,
    /// a sign inside it, anything after a percent. Empty when it reads (or is on its way to).
    static QString notAFigure(const QString &text)
    {
        if (text.count(u'.') > 1)
            return QStringLiteral("A figure takes one point only.");
        if (text.lastIndexOf(u'-') > 0)
            return QStringLiteral("\u201c-\u201d can only begin a figure.");
        if (const qsizetype percent = text.indexOf(u'%'); percent >= 0 && percent != text.size() - 1)
            return QStringLiteral("\u201c%\u201d can only end a figure.");
        return {};
    }

    static void dropWhere(QString &input, int &pos, const std::function<bool(QChar)> &drops)
    {
        QString kept;
        kept.reserve(input.size());
        int keptPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (!drops(input[i]))
                kept += input[i];
            else if (i < pos)
                --keptPos;
        }
        input = kept;
        pos = keptPos;
    }
    static void dropBlanks(QString &input, int &pos)
    {
        dropWhere(input, pos, [](QChar c) { return c.isSpace(); });
    }
    static void dropCommas(QString &input, int &pos)
    {
        dropWhere(input, pos, [](QChar c) { return c == u','; });
    }
    static QString withoutCommas(const QString &text) { return QString(text).remove(u','); }

    EditTextWithValue *m_field;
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
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (!m_restoringSelection)
            m_selectionKept = false;
    });
    m_controller->setText(value);
    showControllerText();
    // Edits are judged against the text shown: an edit of the starting figure refused against
    // an empty one would empty the field.
    m_lastText = text();
    connect(m_controller, &TextController::changed, this, &EditTextWithValue::showControllerText);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_lastText = text;
        m_passedText = QString();
        // Text the program puts in (a field emptied for the next bill, a form reset) ends the
        // hold of a refused point: the digits typed next belong to a new figure.
        if (!m_typing)
            m_holding = false;
        if (!m_settingText && m_controller)
            m_controller->setText(text);
    });
    // A key the filters dropped or refused leaves the text as it was, yet the line edit still
    // reports an edit: it is none, and the owner must not act on it (the payment card would
    // take it for a change nobody typed and refill its amounts). The text before the edit is
    // still the last one shown here: the line edit tells of an edit before the change.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text != m_lastText)
            onEdited(text);
    });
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

bool EditTextWithValue::isFigureField() const
{
    return m_kind == 5 || m_kind == 6 || m_kind == 7;
}

bool EditTextWithValue::refusesKeys() const
{
    // A password's keys are never told back in the snack bar.
    return isFigureField() && echoMode() == QLineEdit::Normal;
}

QString EditTextWithValue::refusalWord(const QString &inserted) const
{
    for (const QChar c : inserted) {
        const QString one(c);
        if (InputFilters::apply(m_filters, one, one) != one) {
            const bool own = !m_refusalText.isEmpty() && (m_refusalOf.isEmpty() || m_refusalOf.contains(c));
            const QString word = own ? m_refusalText : QStringLiteral("\u201c%1\u201d cannot be entered here.");
            return word.contains(QLatin1String("%1")) ? word.arg(one) : word;
        }
    }
    // Each character would be taken alone: the edit went past the length.
    return QStringLiteral("No more can be entered here.");
}

void EditTextWithValue::tellRefusal(const QString &word)
{
    // Told as the key is pressed, whatever the pace: nothing waits to learn whether more keys
    // come. A scan's keys put back with the rest of the scan take their word back with them
    // (dropRefusal), and the scan's own word is told instead.
    Comman::showSnackBar(this, word);
    m_toldBar = SnackBar::current(window());
}

void EditTextWithValue::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool types = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c.isPrint();
    });
    const int key = event->key();
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                              || key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_NumLock
                              || key == Qt::Key_CapsLock;
    // Only the digits right after a refused point belong to it: any other key (an erase, a
    // move, a selection, another character) and a key typed over a selection end the refusal.
    if (!modifierOnly && (!types || !isDigits(typed) || (hasSelectedText() && !m_selectionKept)))
        m_holding = false;
    if (m_holding && refusesKeys() && types) {
        // The fraction of a refused point: joined to the figure before it, it would make
        // another one. It is refused as it is pressed, and said so with the point's word.
        event->accept();
        m_heldDigits += typed;
        tellRefusal(m_holdWord + u' '
                    + QStringLiteral("\u201c%1\u201d after it was not entered either.").arg(m_heldDigits));
        return;
    }
    m_typing = refusesKeys() && types;
    m_refusedWord.clear();
    m_refusedShape = false;
    keepingSelection([&] { QLineEdit::keyPressEvent(event); });
    const bool typing = std::exchange(m_typing, false);
    if (!typing || m_refusedWord.isEmpty())
        return;
    // A point the figure takes none of, or a second one, holds back the digits typed right
    // after it; a point refused for the length has no fraction here. A point pressed twice
    // (typed beside the figure's own point) holds nothing: the digits after it are the
    // fraction of the point the figure has, and go in (1, the point twice, 5 is 1.5).
    const bool pointRefused = typed == u"." && (m_refusedShape || InputFilters::apply(m_filters, typed, typed) != typed);
    m_holding = pointRefused && !(m_refusedShape && besidePoint());
    m_holdWord = m_refusedWord;
    m_heldDigits.clear();
    tellRefusal(std::exchange(m_refusedWord, {}));
}

bool EditTextWithValue::besidePoint() const
{
    if (hasSelectedText())
        return false;
    const QString shown = text();
    const int at = cursorPosition();
    return (at > 0 && shown.at(at - 1) == u'.') || (at < shown.size() && shown.at(at) == u'.');
}

void EditTextWithValue::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's Paste runs while the menu is open.
    keepingSelection([&] { QLineEdit::contextMenuEvent(event); });
}

void EditTextWithValue::mouseReleaseEvent(QMouseEvent *event)
{
    // The window system's middle-button paste.
    keepingSelection([&] { QLineEdit::mouseReleaseEvent(event); });
}

QValidator::State EditTextWithValue::keepBefore(QString &input, int &pos)
{
    pos = std::clamp(pos - int(input.size() - m_lastText.size()), 0, int(m_lastText.size()));
    input = m_lastText;
    m_keptBefore = true;
    return QValidator::Acceptable;
}

void EditTextWithValue::keepingSelection(const std::function<void()> &edit)
{
    const int cursor = cursorPosition();
    const int anchor = !hasSelectedText() ? cursor : selectionStart() == cursor ? selectionEnd() : selectionStart();
    const QString before = text();
    m_keptBefore = false;
    edit();
    if (!std::exchange(m_keptBefore, false) || text() != before)
        return;
    // The line edit took the refused edit's text as a new one and lost where the person was;
    // what they had selected is still theirs to type over.
    m_restoringSelection = true;
    if (anchor != cursor)
        setSelection(anchor, cursor - anchor);
    else
        setCursorPosition(cursor);
    m_restoringSelection = false;
    m_selectionKept = anchor != cursor;
}

void EditTextWithValue::mousePressEvent(QMouseEvent *event)
{
    m_holding = false;
    QLineEdit::mousePressEvent(event);
}

void EditTextWithValue::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Reached by Tab, a figure is typed over, whatever part of it was selected when it was left.
    const Qt::FocusReason reason = event->reason();
    if (isFigureField() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
        selectAll();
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
    // The word told of keys that were not typing goes with them.
    if (m_toldBar && SnackBar::current(window()) == m_toldBar) {
        m_toldBar->hide();
        m_toldBar->deleteLater();
    }
    m_toldBar = nullptr;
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
