#pragma once

#include "records/counter.h"

#include <QComboBox>
#include <QImage>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class TextController;

/// "Print Barcode": Code 128 labels of one product in one of three sizes, any number of
/// copies, each copy one print job "POS-58" on the label printer picked once per run. The
/// size, the copies text and the printer outlive the screen.
class BarcodePrint : public QWidget
{
    Q_OBJECT
public:
    /// The size drop-down: its entries are the three sizes; a choice sets `selectedSize`.
    class DropDown : public QComboBox
    {
    public:
        explicit DropDown(QWidget *parent = nullptr);
    };

    explicit BarcodePrint(const BillingPage::Products &product, QWidget *parent = nullptr);

    // Kept for the run (created on first use).
    static TextController &copycontroller();
    static TextController &productNameController();
    static TextController &mrpController();
    static TextController &spController();
    static inline QString selectedSize;
    static inline std::optional<QString> labelPrinter;
    static inline QString labelBarcode;
    static inline QString labelExpiryDate;
    static inline QImage image;
    /// "<Documents>/barcodeimg9090.png".
    static QString file();
    /// "<Documents>/productbarcodes.pdf".
    static QString twinDocumentFile();

    /// Print: nothing without the printer size preference "58", else callToPrint.
    void onPrint();
    /// Draws and saves the picture, makes sure of a printer and prints the copies; a barcode the
    /// chosen size does not carry (BarcodeLabel::refusal) prints nothing and shows why. Failures
    /// go to a crash report and end it with PosError (copies not yet printed are not).
    QCoro::Task<> callToPrint();
    /// The document of the chosen size as the print callback makes it for each copy.
    QByteArray makeDocument();

    DropDown *sizeDropDown() const { return m_size; }

private:
    DropDown *m_size;
};
