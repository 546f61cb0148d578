#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>

class AppBar;
class QLabel;
class QTableWidget;
class QVBoxLayout;

/// The frame of every administration screen: the app bar with its back arrow, then the body.
/// A session that may not open the screen (AdminAccess) sees "You have no access to this
/// page." in place of the body, and the screen loads nothing.
class AdminPage : public QWidget
{
    Q_OBJECT
public:
    AdminPage(const QString &title, const QString &route, QWidget *parent = nullptr);

    bool allowed() const { return m_allowed; }
    AppBar *appBar() const { return m_bar; }

protected:
    QVBoxLayout *body() const { return m_body; }

private:
    AppBar *m_bar;
    QVBoxLayout *m_body;
    bool m_allowed;
};

namespace AdminKit {
/// A read-only list with a header row and zebra rows; text cells elide, none is editable.
QTableWidget *table(const QStringList &headers, QWidget *parent = nullptr);
/// Sets a text cell (right-aligned and never elided for money).
void setCell(QTableWidget *table, int row, int column, const QString &text, bool money = false);
/// A label over a form field, with a red " *" when required.
QLabel *fieldLabel(const QString &text, bool required, QWidget *parent = nullptr);
/// The text of a caught failure, for a snack bar.
QString failureText(std::exception_ptr error);
}
