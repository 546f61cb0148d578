#include "updateactivityscreen.h"

#include "appbar.h"
#include "navigator.h"
#include "updatechecker.h"

#include "common/async.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UpdateActivityScreen::UpdateActivityScreen(QWidget *parent)
    : QWidget(parent), m_checker(new UpdateChecker(this)),
      m_check(new QPushButton(QStringLiteral("Check for Update"), this)),
      m_status(new QLabel(m_checker->status(), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("Update Checker"),
                                 [this] { Navigator::of(this).pop(); }, this));
    column->addStretch(1);
    column->addWidget(m_check, 0, Qt::AlignHCenter);
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);
    column->addStretch(1);
    connect(m_checker, &UpdateChecker::statusChanged, m_status, &QLabel::setText);
    // A second press while a check runs starts a second check; the status shows the last step.
    connect(m_check, &QPushButton::clicked, this,
            [this] { Async::startGuarded(m_checker->checkForUpdate()); });
}

QString UpdateActivityScreen::statusText() const
{
    return m_status->text();
}
