#pragma once

#include "printersettings/printersettingsactions.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class LogoSignatureProvider;
class PrinterSettingProvider;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

/// The printer settings screen's values, kept for the run and shared by every opening.
struct PrinterSettingValues
{
    QString rollWidth = QStringLiteral("58");
    /// By request key of the switch.
    QMap<QString, bool> switches;
    bool logo = false;
    /// By request key of the text card.
    QMap<QString, QString> texts{{QStringLiteral("footerOne"), QStringLiteral("footerOne")},
                                 {QStringLiteral("footerTwo"), QStringLiteral("footerTwo")},
                                 {QStringLiteral("footerThree"), QStringLiteral("footerThree")},
                                 {QStringLiteral("tnc_content"), QStringLiteral("term and condition")},
                                 {QStringLiteral("header_1"), QStringLiteral("HeaderOne")},
                                 {QStringLiteral("header_2"), QStringLiteral("HeaderTwo")}};
    QMap<QString, bool> editing;
    QString contact1 = QStringLiteral("contact1");
    QString contact2 = QStringLiteral("contact2");
};

/// "Printer Setting": roll width, contact dialog, logo and signature dialog, 16 switches and 6
/// text cards. Opening it loads the stored settings into the preferences; each change goes to
/// the durable copy first and then to its preference. A change that fails is undone on
/// screen (the control shows the stored value again) and a snack bar says why.
class PrinterSettingScreen : public QWidget
{
    Q_OBJECT
public:
    using Values = PrinterSettingValues;
    static inline Values values;

    PrinterSettingScreen(PrinterSettingProvider &provider, LogoSignatureProvider &images,
                         QWidget *parent = nullptr);

    /// The load; answers false when there was no record to load.
    QCoro::Task<bool> printerSettingDetail();
    /// Sets the switch as the user would and waits for its update (undone on failure).
    QCoro::Task<> changeSwitch(QString requestKey, bool on);
    /// Saves a text card's text as its save button does (undone on failure).
    QCoro::Task<> saveText(QString requestKey, QString text);
    /// The logo switch: on only while a stored logo loads as a picture.
    void updatePrintLogoOnReceiptFlag(bool on);
    void updatePrinterSize(const QString &width);

    QCheckBox *switchFor(const QString &label) const;

private:
    void refresh();
    QWidget *textCard(const PrinterSettingControl &control);
    void openContactDialog();

    PrinterSettingProvider &m_provider;
    LogoSignatureProvider &m_images;
    QRadioButton *m_58;
    QRadioButton *m_80;
    QMap<QString, QCheckBox *> m_switches;
    QCheckBox *m_logo;
    struct TextCardWidgets
    {
        QStackedWidget *modes;
        QLabel *text;
        QPlainTextEdit *edit;
    };
    QMap<QString, TextCardWidgets> m_cards;
};
