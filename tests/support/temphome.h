#pragma once

#include <QString>
#include <QTemporaryDir>

/// A throw-away home for one test: documents folder and preference store inside a temporary
/// folder, the shared preference store reopened on it. Restores nothing: every test makes its own.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString documents() const;

private:
    QTemporaryDir m_dir;
};
