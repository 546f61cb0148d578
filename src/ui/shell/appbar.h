#pragma once

#include <QFrame>

#include <functional>

class QHBoxLayout;
class QLabel;

/// The bar at the top of a screen: lime background, white title, an optional back arrow
/// and text actions at its right end.
class AppBar : public QFrame
{
    Q_OBJECT
public:
    /// With `onBack` set, a back arrow at the left runs it.
    explicit AppBar(const QString &title, std::function<void()> onBack = {},
                    QWidget *parent = nullptr);

    QString title() const;
    void addAction(const QString &text, std::function<void()> onClick);

private:
    QLabel *m_title;
    QHBoxLayout *m_row;
};
