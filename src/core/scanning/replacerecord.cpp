/*
 * Stores the record of a data replace as one compact JSON text under a single preference key, and
 * builds it back from there. Writing goes through toJson and reading through fromJson, so both
 * must use the same names: a field added to one side only is lost on the way. What the person is
 * told of the steps is put together from the same record.
 */
#include "scanning/replacerecord.h"

#include "common/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString recordKey = QStringLiteral("shop_data_replace");
}

QJsonObject ReplaceRecord::toJson() const
{
    QJsonObject json{{QStringLiteral("token"), token},
                     {QStringLiteral("doneWords"), doneWords},
                     {QStringLiteral("cutOffWords"), cutOffWords},
                     {QStringLiteral("replaced"), replaced},
                     {QStringLiteral("kept"), kept},
                     {QStringLiteral("bounded"), bounded},
                     {QStringLiteral("settled"), settled}};
    // The name is left out while the list is unset, which keeps "not listed yet" apart from
    // "listed, and nothing was beyond the bound" (an empty array).
    if (beyondBound)
        json.insert(QStringLiteral("beyondBound"), QJsonArray::fromStringList(*beyondBound));
    QJsonObject words;
    // JSON names are text, so step 10 is stored as "10" and turned back into a number on reading.
    // The int-keyed map then sorts the steps by number again, 2 before 10.
    for (const auto &[step, text] : told)
        words.insert(QString::number(step), text);
    json.insert(QStringLiteral("told"), words);
    QJsonArray steps;
    for (const int step : done)
        steps.append(step);
    json.insert(QStringLiteral("done"), steps);
    if (earlier)
        json.insert(QStringLiteral("earlier"), *earlier);
    return json;
}

ReplaceRecord ReplaceRecord::fromJson(const QJsonObject &json)
{
    ReplaceRecord record;
    record.token = json.value(QStringLiteral("token")).toString();
    record.doneWords = json.value(QStringLiteral("doneWords")).toString();
    record.cutOffWords = json.value(QStringLiteral("cutOffWords")).toString();
    record.replaced = json.value(QStringLiteral("replaced")).toBool();
    record.kept = json.value(QStringLiteral("kept")).toString();
    record.bounded = json.value(QStringLiteral("bounded")).toBool();
    record.settled = json.value(QStringLiteral("settled")).toBool();
    // Asks for the name itself, since toArray gives an empty array for a missing one too.
    if (json.contains(QStringLiteral("beyondBound"))) {
        QStringList paths;
        for (const QJsonValue &path : json.value(QStringLiteral("beyondBound")).toArray())
            paths << path.toString();
        record.beyondBound = paths;
    }
    const QJsonObject words = json.value(QStringLiteral("told")).toObject();
    for (auto it = words.begin(); it != words.end(); ++it)
        record.told[it.key().toInt()] = it.value().toString();
    for (const QJsonValue &step : json.value(QStringLiteral("done")).toArray())
        record.done.insert(step.toInt());
    if (json.value(QStringLiteral("earlier")).isObject())
        record.earlier = json.value(QStringLiteral("earlier")).toObject();
    return record;
}

std::optional<ReplaceRecord> ReplaceRecord::read(const Preferences &prefs)
{
    const std::optional<QString> text = prefs.getString(recordKey);
    if (!text)
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(text->toUtf8());
    // Text that does not parse gives a null document, so a damaged record counts as none.
    if (!json.isObject())
        return std::nullopt;
    return fromJson(json.object());
}

void ReplaceRecord::write(Preferences &prefs) const
{
    prefs.setString(recordKey, QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact)));
}

void ReplaceRecord::remove(Preferences &prefs)
{
    prefs.remove(recordKey);
}

QString ReplaceRecord::stepsWords() const
{
    QStringList paragraphs;
    for (const auto &[step, text] : told) {
        // Step 0 needs no entry in done. With told {0: "A", 1: "B", 2: "C"} and done {2} the
        // result is "A" and "C"; step 1 waits for its writes.
        if (!text.isEmpty() && (done.contains(step) || step == 0))
            paragraphs << text;
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
