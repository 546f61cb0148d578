#include "shell/shopfiledialog.h"

#include "common/livedatabases.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QMessageBox>
#include <QMimeDatabase>

namespace {
// Qt's own provider finds a file's type by reading its head when the name does not settle it
// (as for "VelnoDb.sqlite"); this one looks at the name only.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        return QFileIconProvider::icon(File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (!mime.isDefault())
            return mime.comment().isEmpty() ? mime.name() : mime.comment();
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }

private:
    QMimeDatabase m_types;
};

// One for every dialog, kept to the end of the run: a dialog's model may ask it until the
// model is gone, which is after the dialog's own members.
NameOnlyIconProvider &nameOnlyIconProvider()
{
    static NameOnlyIconProvider provider;
    return provider;
}
}

QWidget *ShopFileDialog::withoutPlatformDialogs(QWidget *parent)
{
    // Qt's constructor asks the platform theme for its dialog before any option of ours can be
    // set: only the application's own switch keeps it from being made.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return parent;
}

ShopFileDialog::ShopFileDialog(QWidget *parent, const QString &caption, const QString &directory,
                               const QString &filter)
    : QFileDialog(withoutPlatformDialogs(parent), caption, directory, filter)
{
    // Read-only: the folders shown hold the live files, which Qt's own Rename, Delete and
    // New Folder (by menu, by key or by a drop) would otherwise reach.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    // Before the event loop runs again: the listing that the construction started reaches the
    // model, and is given its types and icons, only through the event loop.
    setIconProvider(&nameOnlyIconProvider());
    for (const char *name : {"qt_rename_action", "qt_delete_action", "qt_new_folder_action"}) {
        if (auto *action = findChild<QAction *>(QLatin1String(name)))
            action->setVisible(false);
    }
    // A file dragged out of the list could be moved by whatever it is dropped on.
    for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
        view->setDragEnabled(false);
        view->setAcceptDrops(false);
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
    }
}

QString ShopFileDialog::refusalText()
{
    return QStringLiteral("This file is VelnoPos's own data, in use while the program runs. "
                          "Please choose another file.");
}

void ShopFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    for (const QString &path : chosen) {
        if (LiveDatabases::isProgramFile(path)) {
            // Not exec(): the dialog and the window behind it keep running their own loop.
            auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), refusalText(), QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return;
        }
    }
    QFileDialog::accept();
}
