#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>

#include <functional>

/// A button drawn as a raised surface: a rounded box of one colour over a soft shadow that
/// grows with the elevation, holding a label, a white icon, or a white icon before its label.
/// Pressing it runs the callback
/// (and emits `clicked`).
class RaisedButton : public QPushButton
{
    Q_OBJECT

public:
    struct Look
    {
        QColor color;
        int elevation = 2;
        int radius = 3;
        int minimumWidth = 0;
        /// 0 lets the content decide.
        int height = 0;
        QColor labelColor = Qt::white;
        int labelPixelSize = 14;
        bool bold = false;
        qreal letterSpacing = 0;
    };

    RaisedButton(const QString &label, const QIcon &icon, const Look &look,
                 std::function<void()> onPressed, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    /// The raised surface inside the widget; the rest holds its shadow.
    QRect surfaceRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMargins shadowMargins() const;

    Look m_look;
    QIcon m_whiteIcon;
};

/// A white icon on a raised button of the colour (elevation 2, corner radius 3, at least
/// 20 wide): the checkout's payment, customer, credit and save panels.
class MyImageButton : public RaisedButton
{
    Q_OBJECT
public:
    MyImageButton(const QIcon &icon, const QColor &color, std::function<void()> onPressed,
                  QWidget *parent = nullptr);
};

/// MyImageButton with a white label instead of the icon, at least 80 wide ("Verify").
class RoundButtonView : public RaisedButton
{
    Q_OBJECT
public:
    RoundButtonView(const QString &label, const QColor &color, std::function<void()> onPressed,
                    QWidget *parent = nullptr);
};

/// A 200 × 50 raised button (elevation 5, corner radius 5) with a bold size-18 label spaced
/// by 2 in the label colour ("SAVE" of the GRN and PRN save screens).
class RoundRectButton : public RaisedButton
{
    Q_OBJECT
public:
    RoundRectButton(const QString &label, const QColor &color, std::function<void()> onPressed,
                    const QColor &labelColor, QWidget *parent = nullptr);
};

/// A 200 × 42 pill (elevation 5, corner radius 30) with a white bold size-18 label spaced
/// by 2 ("Login").
class RoundedButton : public RaisedButton
{
    Q_OBJECT
public:
    RoundedButton(const QString &label, const QColor &color, std::function<void()> onPressed,
                  QWidget *parent = nullptr);
};
