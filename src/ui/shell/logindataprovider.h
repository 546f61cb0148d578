#pragma once

#include "shell/stateholder.h"

#include "records/session.h"

#include <optional>

/// Told of each new session: the login and the start screen hand it the session record.
class LoginDataProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const std::optional<LoginResponse> &session() const { return m_session; }
    void setSession(const LoginResponse &session)
    {
        m_session = session;
        notifyListeners();
    }
    void reset() override
    {
        m_session.reset();
        notifyListeners();
    }

private:
    std::optional<LoginResponse> m_session;
};
