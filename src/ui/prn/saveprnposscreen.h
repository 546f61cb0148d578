#pragma once

#include "prn/prnposscreen.h"
#include "shell/writeguard.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class Database;
class DatePicker;
class PrnPageProvider;
class QLabel;
class QPushButton;

/// "/save_prn_pos_screen", "Save Prn": the return's total and date; "SAVE" stores the return
/// cart as one return in the data mode, booked in cash with nothing paid. SAVE is off while
/// saving and refused on an empty cart. Only a reply with a return number counts as saved:
/// then the cart and the distributor are emptied at once, "Prn Saved" shows "Prn Number :" and
/// the number, and closing it however opens the cart chooser. Any failure keeps the cart and
/// the distributor and shows "Prn not saved, try again", except a save that got no reply in
/// time: it may have been booked, so the screen says where to look (the returned products'
/// stock: no screen lists returns) and SAVE stays off until the screen is left. What is sent is
/// kept in the preferences before it goes out (also past a kill or a restart) and ends on a
/// known outcome or when the user drops it; the cart stays held as it was sent meanwhile
/// (PurchaseNotes::beforeReturnCartChange), and SAVE asks before sending it again.
class SavePrnPosScreen : public QWidget
{
    Q_OBJECT
public:
    SavePrnPosScreen(PrnPageProvider &provider, Database &carts, SavePrnArgument argument,
                     QWidget *parent = nullptr);

    QCoro::Task<> save();

    QPushButton *saveButton() const { return m_save; }
    QLabel *totalLabel() const { return m_total; }

    /// The return date kept for the run ("yyyy-MM-dd"), today at first use.
    static QString &keptDate();

private:
    PrnPageProvider &m_provider;
    Database &m_carts;
    SavePrnArgument m_argument;
    QLabel *m_total;
    DatePicker *m_date;
    QPushButton *m_save;
    WriteGuard m_guard;
};
