#pragma once

#include <QLabel>

/// A one-line label for names and other texts that may be longer than their column: it
/// shows as much of the text as fits, ending in "…", and the whole text in its tooltip.
/// Its minimum width is small, so a long text never widens the column it stands in;
/// text() keeps the whole text. Amounts are not shown with it: they are never cut.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setText(const QString &text);
    /// The text as drawn at the present width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
