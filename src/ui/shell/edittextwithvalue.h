#pragma once

#include "shell/inputfilter.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <functional>
#include <optional>

class SnackBar;
class TextController;

/// The shared single-line text field. Its kind sets the keyboard and the default filters:
///
/// | kind      | keyboard | characters let through        |
/// |-----------|----------|-------------------------------|
/// | 4, other  | text     | a-z A-Z 0-9 . and blank       |
/// | 5         | number   | 0-9                           |
/// | 6         | number   | 0-9 and .                     |
/// | 7         | text     | 0-9 . and %                   |
///
/// The default filters cut an edit to 10 characters and then drop the characters outside the
/// kind's set; a given list of filters replaces both. Filters act on edits only: the value the
/// field starts with and texts set through the controller are shown as they are.
///
/// A figure field (kinds 5, 6 and 7) takes a figure as the person means it. Blanks are
/// dropped, typed or pasted. A comma stays only where Indian grouping can put it
/// (FigureText::commas): once its groups are whole the figure drops it ("1,250" is 1250,
/// "1,25,000" 125000); while the group after it is still short it waits for its digits ("1,2"
/// reads as no figure); anywhere else, or pasted where it is no whole grouping, it is refused
/// with words ("1,5." and a pasted "1,5" are never 15).
/// Anything else its filters would drop or cut is refused, never dropped silently: a typed
/// key alone, a paste whole, with a word in the snack bar (`setRefusalText`) told as the key
/// is pressed, at any pace. A point refused where the figure takes none also refuses the
/// digits typed right after it, so that 0.25 never becomes 25, each told as it is pressed;
/// any other key, a click or a selection ends that. A key that would leave no figure (a
/// second point, a sign inside it, something after a percent) is refused the same way, a
/// second point with the digits after it (1.2.5 never becomes 1.25); a point pressed twice
/// (beside the figure's own point) takes no key with it (1..5 is 1.5). An erase is never
/// refused, and the field never empties itself. A key that leaves the text as it was (dropped
/// or refused) is no edit: the owner is not called. A figure field reached by Tab (or Shift+Tab)
/// is selected whole, so that what is typed replaces the figure rather than joining it.
class EditTextWithValue : public QLineEdit
{
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(const QString &text)>;

    /// `hint`: a null text keeps "Enter value.". `controller`: when given, the field edits it
    /// (and sets it to `value`, overwriting what it held); otherwise the field keeps its own.
    /// `onChanged` is called with the field's text after every edit.
    EditTextWithValue(ChangeCallback onChanged, const QString &value, const QString &hint = QString(),
                      int kind = 4, TextController *controller = nullptr,
                      std::optional<QList<InputFilter>> filters = std::nullopt,
                      bool autofocus = false, QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    TextController *controller() const { return m_controller; }
    const QList<InputFilter> &filters() const { return m_filters; }

    /// Shows `text` again as an edit of the user's (the owner and the controller hear of it),
    /// without the filters: the field held it before keys that were not the user's text.
    void putBack(const QString &text);

    /// What the snack bar says of a character the figure field refuses (not of one past its
    /// length); "%1" is the character. `of`: the characters it is said of (others get the
    /// field's own word); empty: every one.
    void setRefusalText(const QString &text, const QString &of = {})
    {
        m_refusalText = text;
        m_refusalOf = of;
    }
    /// Forgets the keys refused last: they were a scan's, taken out of the field, not typing.
    /// The word told of them is taken down when the snack bar still shows it.
    void dropRefusal();
    /// Whether the field is a figure field, which refuses keys instead of dropping them.
    bool refusesKeys() const;

    /// The characters the kind's default filter lets through, as a character class.
    static QString characterClass(int kind);
    /// The two default filters of a kind.
    static QList<InputFilter> defaultFilters(int kind);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class EditFilterValidator;
    bool isFigureField() const;
    void showControllerText();
    /// Leaves the field's text as it was before the edit being checked.
    QValidator::State keepBefore(QString &input, int &pos);
    /// Runs `edit`; when it was refused or dropped whole, the cursor and selection stay where
    /// they were, so that the next keys act as if it had not been made.
    void keepingSelection(const std::function<void()> &edit);
    void onEdited(const QString &text);
    /// The word for an edit the filters would change: what it inserted that they drop, or
    /// that it went past the length.
    QString refusalWord(const QString &inserted) const;
    /// Tells `word` in the snack bar now.
    void tellRefusal(const QString &word);
    /// Whether the cursor stands beside the figure's point (no selection).
    bool besidePoint() const;

    ChangeCallback m_onChanged;
    int m_kind;
    QPointer<TextController> m_controller;
    QList<InputFilter> m_filters;
    QString m_lastText;
    QString m_passedText; ///< what the filters made of the edit being taken
    bool m_settingText = false;
    bool m_autofocus = false;
    bool m_shown = false;
    bool m_typing = false;  ///< a key that types is being handled by a figure field
    QString m_refusedWord;  ///< ... and the word for its refused edit, when refused
    bool m_refusedShape = false; ///< ... refused for it would leave no figure
    bool m_holding = false; ///< a point was refused: the digits typed right after it are too
    QString m_holdWord;     ///< ... the point's word
    QString m_heldDigits;   ///< ... and the digits refused after it so far
    bool m_keptBefore = false;   ///< the edit being made was refused or dropped whole
    bool m_restoringSelection = false;
    bool m_selectionKept = false; ///< the selection is the one a refused edit left in place
    QString m_refusalText;
    QString m_refusalOf;
    QPointer<SnackBar> m_toldBar; ///< the snack bar that told the last refusal
};
