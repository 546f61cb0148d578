#pragma once

#include <QStringList>
#include <QTableWidget>

#include <vector>

class FeatureRegistry;
class QWidget;

/// The feature state holders of the running root view, for the catalogue's screens (which
/// are built before they sit under it). Set by catalogueRoutes; throws std::logic_error when
/// there is no root view.
FeatureRegistry &catalogueRegistry();
void setCatalogueRegistry(FeatureRegistry *registry);

/// The catalogue's plain snack bars: several messages show one after another, each for
/// `durationMs`, in the order given, after any still waiting in the same window.
namespace PlainSnackBars {
inline constexpr int durationMs = 4000;
void show(QWidget *context, const QStringList &messages);
/// The messages still waiting in the context's window (the one shown is not among them).
QStringList pending(QWidget *context);
}

/// Sends the current exception's text and trace as a crash report, then fails with the
/// generic "Exception". Call inside a catch block.
[[noreturn]] void reportAndFailCatalogue();

/// A read-only table whose columns share the width by weights; money columns are never
/// cut short: they get the width their longest text needs, the text columns the rest (their
/// texts elide).
class CatalogueTable : public QTableWidget
{
    Q_OBJECT
public:
    struct Column
    {
        QString title;
        int weight = 1;
        bool money = false;
    };
    explicit CatalogueTable(std::vector<Column> columns, QWidget *parent = nullptr);

    /// Replaces the rows; each row holds one text per column.
    void setRows(const std::vector<QStringList> &rows);
    /// Puts a widget (the action buttons) into a cell.
    void setCell(int row, int column, QWidget *widget);
    QString textAt(int row, int column) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutColumns();
    std::vector<Column> m_columns;
};
