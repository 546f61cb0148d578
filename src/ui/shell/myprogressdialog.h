#pragma once

#include <QFrame>

class OverlayDialog;

/// A white box with corner radius 6 holding, in a row, a black spinning indicator and the
/// message in black. Shown as a dialog while a request runs ("Please wait").
class MyProgressDialog : public QFrame
{
    Q_OBJECT
public:
    explicit MyProgressDialog(const QString &message, QWidget *parent = nullptr);
    QString message() const { return m_message; }

    /// Opens it over the context's window; the caller closes the returned dialog when the
    /// request ends. Throws like OverlayDialog without a context.
    static OverlayDialog *open(QWidget *context, const QString &message, bool dismissible);

private:
    QString m_message;
};
