#pragma once

#include <QObject>
#include <QString>

/// The text of a field, held apart from the field so that its owner (a screen, a state
/// holder, a static of a screen) can read and set it, and it outlives the field. Any number
/// of EditTextWithValue fields may edit the same controller.
class TextController : public QObject
{
    Q_OBJECT

public:
    explicit TextController(QObject *parent = nullptr);
    explicit TextController(const QString &text, QObject *parent = nullptr);

    QString text() const { return m_text; }
    /// Emits `changed` when the text differs.
    void setText(const QString &text);
    void clear() { setText(QString()); }

Q_SIGNALS:
    void changed();

private:
    QString m_text;
};
