#pragma once

#include "shell/dialogcard.h"
#include "shell/overlaydialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

/// Reading and answering the dialog open over a window, as a user does: by its texts.
namespace DialogTaps {

/// The texts of the dialog open over `window`, joined by '|'; empty when none is open.
inline QString texts(QWidget *window)
{
    OverlayDialog *dialog = OverlayDialog::top(window);
    if (!dialog)
        return QString();
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u'|');
}

/// Taps the action of the open dialog with this text: a tappable text or a button.
inline void tap(QWidget *window, const QString &text)
{
    OverlayDialog *dialog = OverlayDialog::top(window);
    ASSERT_NE(dialog, nullptr);
    for (auto *tappable : dialog->findChildren<TappableText *>()) {
        if (tappable->text() == text) {
            QTest::mouseClick(tappable, Qt::LeftButton);
            return;
        }
    }
    for (auto *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    FAIL() << "no action " << text.toStdString();
}
}
