#pragma once

#include <QPixmap>
#include <QWidget>

/// The shop's logo "images/logo.png", centred and scaled down to fit (never enlarged).
class LogoView : public QWidget
{
    Q_OBJECT
public:
    explicit LogoView(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool hasImage() const { return !m_logo.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_logo;
};
