/*
 * Builds the buttons, cells and header bars of the goods-received screens. Text cells give way
 * when space is short and cut their text to fit, while figure cells claim their full width; header
 * titles are text cells, so they shrink in the same way.
 */
#include "grn/grnwidgets.h"

#include "shell/theme.h"

#include <QHBoxLayout>
#include <QResizeEvent>

namespace {
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        // The tooltip keeps the whole text readable when the cell shows only part of it.
        setToolTip(text);
        setMinimumWidth(20);
        // Ignored drops the text's own width from the layout's reckoning, so a long name can't
        // force its column wide; only the minimum of 20 pixels holds.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from the full text, not from the one shown, so a cell that grows again gets its lost
        // letters back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, event->size().width()));
    }

private:
    QString m_full;
};
}

namespace GrnWidgets {
QPushButton *button(const QString &text, QWidget *parent, std::function<void()> onClick)
{
    auto *b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 3px;"
                                    " padding: 6px 14px; font-weight: bold; }"
                                    "QPushButton:disabled { background: #bdbdbd; }")
                         .arg(Theme::BUTTON_COLOR.name()));
    // The button is also the connection's context, so the callback goes with it. It is called
    // unchecked and must not be empty.
    QObject::connect(b, &QPushButton::clicked, b, [onClick = std::move(onClick)] { onClick(); });
    return b;
}

QLabel *textCell(const QString &text, QWidget *parent)
{
    return new ElidedLabel(text, parent);
}

QLabel *figureCell(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Measured once, for the text given here; a longer text set later does not raise this minimum.
    label->setMinimumWidth(label->sizeHint().width());
    return label;
}

QWidget *headerBar(const QStringList &titles, QWidget *parent, const QList<int> &stretches)
{
    auto *bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("background: %1; font-weight: bold;").arg(Theme::card.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    // Titles beyond the end of the stretches get 1: three titles with {2} are laid out 2, 1, 1.
    for (qsizetype i = 0; i < titles.size(); ++i)
        row->addWidget(textCell(titles[i], bar), i < stretches.size() ? stretches[i] : 1);
    return bar;
}

QString required(const QString &label)
{
    // The result is markup, so it belongs in a widget that shows rich text.
    return label + QStringLiteral("<span style='color:red'> *</span>");
}
}
