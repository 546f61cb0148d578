#pragma once

#include <QFileDialog>

/// The program's one file dialog: Qt's own (never the platform's, which is out of the
/// program's hands), naming each file's type and icon by its name alone, so that listing a
/// folder opens none of its files. The documents folder and the data folder hold the live
/// databases and the program's lock (see LiveDatabases), and opening one outside SQLite would
/// drop the program's locks on it. Choosing one of them is refused with a word, the dialog
/// staying open; the dialog is read-only, so none of them can be renamed, deleted or moved
/// from it.
class ShopFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    ShopFileDialog(QWidget *parent, const QString &caption, const QString &directory = {},
                   const QString &filter = {});

    /// The words shown when a live database is chosen.
    static QString refusalText();

public:
    void accept() override;

private:
    static QWidget *withoutPlatformDialogs(QWidget *parent);
};
