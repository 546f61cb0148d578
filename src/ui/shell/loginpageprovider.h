#pragma once

#include "shell/stateholder.h"

#include <QString>

/// The view model of the start and login screens: one text that starts as "N". Each of those
/// screens makes its own instance; nothing reads or changes the text.
class LoginPageProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        m_text = text;
        notifyListeners();
    }
    void reset() override { setText(QStringLiteral("N")); }

private:
    QString m_text = QStringLiteral("N");
};
