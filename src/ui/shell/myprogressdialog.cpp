/*
 * Builds the waiting box, a turning arc beside a message, and puts it into an overlay dialog. The
 * arc runs on its own timer, so it turns only while the event loop does.
 */
#include "myprogressdialog.h"

#include "shell/overlaydialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {
// A black arc that turns while it is shown.
class Spinner : public QWidget
{
public:
    // Each tick adds 6 degrees, so 60 ticks of 16 ms make a full turn in about one second.
    explicit Spinner(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(36, 36);
        m_timer.setInterval(16);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 6) % 360;
            update();
        });
    }

protected:
    // Tying the timer to visibility spares ticks and repaints while the arc is hidden.
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::FlatCap));
        // Angles are in sixteenths of a degree and count anticlockwise, hence the factor 16 and
        // the minus for a clockwise turn. The inset of 3 keeps the 4-pixel pen inside the widget.
        p.drawArc(QRectF(rect()).adjusted(3, 3, -3, -3), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};
}

MyProgressDialog::MyProgressDialog(const QString &message, QWidget *parent)
    : QFrame(parent), m_message(message)
{
    setObjectName(QStringLiteral("MyProgressDialog"));
    setStyleSheet(QStringLiteral("#MyProgressDialog { background: white; border-radius: 6px; }"
                                 "#MyProgressDialog QLabel { color: black; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    row->addWidget(new Spinner(this));
    row->addWidget(new QLabel(message, this));
}

OverlayDialog *MyProgressDialog::open(QWidget *context, const QString &message, bool dismissible)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setDismissible(dismissible);
    dialog->setContent(new MyProgressDialog(message));
    dialog->open();
    return dialog;
}
