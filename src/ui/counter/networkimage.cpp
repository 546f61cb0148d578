/*
 * Loads a picture over the network into a label that is returned at once, and ties label and
 * request together so that whichever ends first cleans up the other's work.
 */
#include "networkimage.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>

namespace {
QNetworkAccessManager &imageLoader()
{
    static QNetworkAccessManager manager;
    return manager;
}
}

QLabel *NetworkImage::label(const QUrl &url, const QSize &size, QWidget *parent,
                            const QString &placeholder, const QString &failedText)
{
    auto *image = new QLabel(placeholder, parent);
    image->setAlignment(Qt::AlignCenter);
    image->setFixedSize(size);
    QNetworkReply *reply = imageLoader().get(QNetworkRequest(url));
    QPointer<QLabel> target(image);
    // Destroying the label aborts the load, and that abort can emit finished while the label is
    // going: the reply is released first, then the cleared pointer stops the handler before it
    // draws.
    QObject::connect(reply, &QNetworkReply::finished, image, [reply, target, failedText] {
        reply->deleteLater();
        if (!target)
            return;
        QPixmap picture;
        if (reply->error() == QNetworkReply::NoError && picture.loadFromData(reply->readAll()))
            target->setPixmap(picture.scaled(target->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            target->setText(failedText);
    });
    QObject::connect(image, &QObject::destroyed, reply, [reply] { reply->abort(); });
    return image;
}
