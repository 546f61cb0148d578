#pragma once

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QWidget>

/// The child, with a small margin, in a box of the fill colour with a 1-pixel border of the
/// border colour and corner radius 1 (around date fields, inputs and drop-downs of forms).
class BorderBackgroundView : public QFrame
{
    Q_OBJECT
public:
    BorderBackgroundView(const QColor &borderColor, const QColor &fillColor, QWidget *child,
                         QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
    QColor m_fill;
    QWidget *m_child;
};

/// The icon in white on a box of the colour clipped to corner radius 3 (the close icon of
/// dialogs, the delete icon of cart rows). Emits `clicked` when tapped.
class SolidRoundBackground : public QWidget
{
    Q_OBJECT
public:
    SolidRoundBackground(const QColor &color, const QIcon &icon, QWidget *parent = nullptr);
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    QIcon m_icon;
};

/// The text in white bold on a small black box with corner radius 3 ("POS" in order lists).
class OrderTypeTagView : public QLabel
{
    Q_OBJECT
public:
    explicit OrderTypeTagView(const QString &text, QWidget *parent = nullptr);
};

/// A row of dashes across the width: floor(width / 10) dashes of dashWidth × dashHeight in the
/// colour, the first at the left end, the last at the right end, equal gaps between them.
class DashedLine : public QWidget
{
    Q_OBJECT
public:
    DashedLine(qreal dashHeight, const QColor &color, qreal dashWidth, QWidget *parent = nullptr);

    int dashCount() const { return width() / 10; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_dashHeight;
    QColor m_color;
    qreal m_dashWidth;
};

/// Whether keys typed into `widget` stand there as text for the person to see: a line, a text
/// box or a spin box.
bool takesTypedText(const QWidget *widget);
