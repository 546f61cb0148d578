/*
 * Keeps lists of unanswered writes as compact JSON arrays in the preferences, under a key for each
 * kind and data mode. add and drop read the whole list through entries, change it and write it
 * back through keep; nothing is cached between calls. The stamping functions only return a changed
 * copy, so a write must be stamped before it is added for its times to be kept. The landing time
 * stampedSend inserts is what mayStillLand reads later.
 */
#include "common/pendingwrite.h"

#include "backend/apiclient.h"
#include "common/preferences.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>

namespace {
const QString stampFormat = QStringLiteral("dd-MM-yyyy HH:mm");
}

QString PendingWrite::keyOf(const QString &what, bool localMode)
{
    return QStringLiteral("pending_") + what + (localMode ? QStringLiteral("_local") : QStringLiteral("_server"));
}

QString PendingWrite::keyInDataMode(const QString &what)
{
    // Any setting but "Y" counts as the server mode, the same test as in stampedSend, so the key
    // and the landing time agree.
    return keyOf(what, Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == u"Y");
}

std::vector<QJsonObject> PendingWrite::entries(const Preferences &store, const QString &key)
{
    std::vector<QJsonObject> writes;
    const auto text = store.getString(key);
    if (!text)
        return writes;
    // Text that is not a JSON array reads as an empty one, so the loop adds nothing.
    for (const QJsonValue &value : QJsonDocument::fromJson(text->toUtf8()).array()) {
        if (value.isObject())
            writes.push_back(value.toObject());
    }
    return writes;
}

void PendingWrite::keep(Preferences &store, const QString &key, const std::vector<QJsonObject> &writes)
{
    if (writes.empty()) {
        if (store.contains(key))
            store.remove(key);
        return;
    }
    QJsonArray list;
    for (const QJsonObject &w : writes)
        list.append(w);
    store.setString(key, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

void PendingWrite::add(Preferences &store, const QString &key, const QJsonObject &write, const QString &field)
{
    std::vector<QJsonObject> writes = entries(store, key);
    const QJsonValue value = write.value(field);
    const auto same = std::find_if(writes.begin(), writes.end(),
                                   [&](const QJsonObject &w) { return w.value(field) == value; });
    // A replaced write keeps its place in the list; only a new one goes to the end.
    if (same != writes.end())
        *same = write;
    else
        writes.push_back(write);
    keep(store, key, writes);
}

void PendingWrite::drop(Preferences &store, const QString &key, const QString &field, const QString &value)
{
    std::vector<QJsonObject> writes = entries(store, key);
    // toString is empty for a missing or non-text field, so an empty `value` matches those writes
    // too.
    std::erase_if(writes, [&](const QJsonObject &w) { return w.value(field).toString() == value; });
    keep(store, key, writes);
}

QJsonObject PendingWrite::find(const Preferences &store, const QString &key, const QString &field,
                               const QString &value)
{
    for (const QJsonObject &w : entries(store, key)) {
        if (w.value(field).toString() == value)
            return w;
    }
    return {};
}

namespace {
const QString sentAtKey = QStringLiteral("at");
// Milliseconds since the epoch.
const QString mayLandUntilKey = QStringLiteral("mayLandUntil");
}

std::vector<PendingWrite::Line> PendingWrite::linesOf(const QString &goods)
{
    std::vector<Line> lines;
    for (const QString &item : goods.split(u';', Qt::SkipEmptyParts)) {
        // The figures are numbers: the last '@' and the '*' before it part them from the id.
        const qsizetype at = item.lastIndexOf(u'@');
        const qsizetype star = at < 0 ? -1 : item.lastIndexOf(u'*', at);
        if (star < 0)
            continue;
        lines.push_back({item.left(star), item.mid(star + 1, at - star - 1).toDouble(), item.mid(at + 1).toDouble()});
    }
    return lines;
}

QJsonObject PendingWrite::stamped(QJsonObject write)
{
    write.insert(sentAtKey, QDateTime::currentDateTime().toString(stampFormat));
    return write;
}

QJsonObject PendingWrite::stampedSend(QJsonObject write)
{
    // JSON numbers are doubles, which hold a millisecond count of this size exactly.
    if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) != u"Y")
        write.insert(mayLandUntilKey, double(QDateTime::currentMSecsSinceEpoch() + qint64(landingWindow().count())));
    return stamped(std::move(write));
}

std::chrono::milliseconds PendingWrite::landingWindow()
{
    return 2 * ApiClient::writeTimeout();
}

bool PendingWrite::mayStillLand(const QJsonObject &write, const QDateTime &now)
{
    const QDateTime until = mayLandUntil(write);
    // A write without a landing time answers false, and the end of the window itself already
    // counts as past.
    return until.isValid() && now < until;
}

QDateTime PendingWrite::mayLandUntil(const QJsonObject &write)
{
    const QJsonValue until = write.value(mayLandUntilKey);
    return until.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(until.toDouble())) : QDateTime();
}

bool PendingWrite::mayStillLand(const QJsonObject &write)
{
    return mayStillLand(write, QDateTime::currentDateTime());
}

QDateTime PendingWrite::timeOfStamp(const QString &sentAt)
{
    // The stamp holds no seconds: one made at 10:15:42 reads back as 10:15:00.
    return QDateTime::fromString(sentAt, stampFormat);
}

QString PendingWrite::sentAtOf(const QJsonObject &write)
{
    return write.value(sentAtKey).toString();
}

QString PendingWrite::goodsText(const std::vector<Line> &lines)
{
    QStringList goods;
    // Twelve significant digits drop the noise of binary adding, so a quantity of 0.1 + 0.2 is
    // written "0.3" and equal carts give equal texts.
    for (const Line &line : lines)
        goods << line.id + u'*' + QString::number(line.quantity, 'g', 12) + u'@' + QString::number(line.price, 'g', 12);
    goods.sort();
    return goods.join(u';');
}
