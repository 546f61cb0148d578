#pragma once

#include <QLabel>

/// A one-line label for a money figure or a quantity that may be longer than its column (a
/// large bill's "₹ 1234567.89"). Where the column has room the figure is drawn as a plain
/// label draws it; where it has not, the figure is drawn in a smaller font, just small enough
/// to stand whole, rather than cut. Its minimum width is small, so a long figure never widens
/// the column or panel it stands in. Only past `smallestScale` of its font, in a column far
/// too narrow, does it end in "…". Hovering a figure drawn smaller or cut shows it whole.
class FigureLabel : public QLabel
{
    Q_OBJECT
public:
    /// How far the font may shrink before the figure is cut.
    static constexpr double smallestScale = 0.5;

    explicit FigureLabel(const QString &text = QString(), QWidget *parent = nullptr);

    /// The font the figure is drawn in at the present width.
    QFont shownFont() const;
    /// The text as drawn at the present width: the whole figure unless the column is too narrow
    /// even for the smallest font.
    QString shownText() const;
    bool isShrunk() const;
    /// True when the whole figure is drawn and fits the label.
    bool showsWhole() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
