/*
 * Reads an XLSX workbook held in memory into sheets of rows and cells. read() opens the bytes as a
 * zip through Archive, takes the sheet list, relations, styles and shared strings from their
 * parts, and then hands each sheet to readSheet(), which needs the styles and strings because
 * cells refer to them by index. Malformed content and exceeded size or row limits end the read
 * with a ReadError, while columns past the limit are dropped. cellText() turns a cell into text
 * afterwards and needs the workbook's date1904 flag to place dates.
 */
#include "xlsxreader.h"

#include "common/comman.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Xlsx {
namespace {

// ---- the archive, read from memory -------------------------------------------------------

struct MemoryFile
{
    // Borrowed from the Archive that opened the stream, which therefore has to outlive it.
    const QByteArray *bytes;
    qint64 position = 0;
};

// The opaque pointer is the byte array set in Archive's constructor; the file name is ignored. A
// write mode is refused with null. memClose() deletes the object made here.
voidpf ZCALLBACK memOpen(voidpf opaque, const void *, int mode)
{
    if (mode & ZLIB_FILEFUNC_MODE_WRITE)
        return nullptr;
    return new MemoryFile{static_cast<const QByteArray *>(opaque)};
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void *buf, uLong size)
{
    auto *file = static_cast<MemoryFile *>(stream);
    const qint64 left = file->bytes->size() - file->position;
    // Clamps the read to what is left: at position 90 of 100 bytes, a request for 32 copies 10.
    // The short count is how minizip learns of the end.
    const qint64 n = std::max<qint64>(0, std::min<qint64>(qint64(size), left));
    std::memcpy(buf, file->bytes->constData() + file->position, size_t(n));
    file->position += n;
    return uLong(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<MemoryFile *>(stream)->position);
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<MemoryFile *>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->bytes->size();
    // The offset arrives unsigned; the cast turns a wrapped negative offset back into a step
    // backwards. A position equal to the size is allowed, as seeking to the end needs it.
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > file->bytes->size())
        return -1;
    file->position = target;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf stream)
{
    delete static_cast<MemoryFile *>(stream);
    return 0;
}

// Reading from memory has no device that could fail, so there is no error state to report.
int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

const QString unreadable = QStringLiteral("not a readable workbook");

// Owns the zip handle and the bytes beneath it. The handle's callbacks hold a pointer to m_bytes,
// so a copied Archive would point into the other object and close the same handle twice; that is
// why copying is deleted.
class Archive
{
public:
    Archive(const QByteArray &bytes, const Limits &limits) : m_bytes(bytes), m_limits(limits)
    {
        // A local table is enough, because minizip copies it when opening.
        zlib_filefunc64_def io{};
        io.zopen64_file = memOpen;
        io.zread_file = memRead;
        io.zwrite_file = memWrite;
        io.ztell64_file = memTell;
        io.zseek64_file = memSeek;
        io.zclose_file = memClose;
        io.zerror_file = memError;
        io.opaque = const_cast<QByteArray *>(&m_bytes);
        // minizip wants a file name, but memOpen() ignores it and takes the bytes from io.opaque.
        m_zip = unzOpen2_64("workbook", &io);
        if (!m_zip)
            throw ReadError(unreadable);
    }
    ~Archive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    /// The part's bytes; no value when the archive has no such part. The bytes are counted
    /// as they inflate, whatever size the archive declares: a part past the limits is
    /// refused as soon as it passes them.
    std::optional<QByteArray> part(const QString &name)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 0) != UNZ_OK)
            return std::nullopt;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw ReadError(unreadable);
        QByteArray data;
        constexpr qint64 chunk = 1 << 20;
        for (;;) {
            // Room is the smaller of what this part and the whole archive may still inflate to.
            // With 10 bytes of room up to 11 are asked for: getting 11 proves the part too large,
            // while getting 10 leaves room 0, and the next round asks for 1 byte and gets 0 at the
            // end of the part.
            const qint64 room = std::min(m_limits.partBytes - data.size(), m_limits.totalBytes - m_inflated);
            // One byte past the room tells a part that ends at the limit from a larger one.
            const qint64 want = std::min(chunk, room + 1);
            const qsizetype at = data.size();
            data.resize(at + qsizetype(want));
            const int n = unzReadCurrentFile(m_zip, data.data() + at, unsigned(want));
            if (n < 0) {
                unzCloseCurrentFile(m_zip);
                throw ReadError(unreadable);
            }
            // Cuts the buffer back to the bytes delivered, since it was grown by the amount asked
            // for.
            data.resize(at + n);
            // Runs on across the calls of part(), so the total limit covers all parts read from
            // this archive, and a part read twice counts twice.
            m_inflated += n;
            if (n == 0)
                break;
            if (n > room) {
                unzCloseCurrentFile(m_zip);
                throw ReadError(data.size() > m_limits.partBytes
                                    ? QStringLiteral("a part of the workbook is larger than %1 MB")
                                          .arg(m_limits.partBytes / (1024 * 1024))
                                    : QStringLiteral("the workbook's parts are larger than %1 MB together")
                                          .arg(m_limits.totalBytes / (1024 * 1024)));
            }
        }
        // After a part has been read to its end, closing it also compares the checksum, so damaged
        // data that still inflated is caught here.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            throw ReadError(unreadable);
        return data;
    }

private:
    QByteArray m_bytes;
    Limits m_limits;
    // Bytes inflated so far by all calls of part() together.
    qint64 m_inflated = 0;
    unzFile m_zip = nullptr;
};

// ---- parts ------------------------------------------------------------------------------

void checkXml(const QXmlStreamReader &xml)
{
    // QXmlStreamReader's atEnd() is also true after an error, so a reading loop ends the same way
    // on broken XML as on a complete document. Calling this after the loop tells the two apart.
    if (xml.hasError())
        throw ReadError(unreadable);
}

// One sheet entry of workbook.xml; relationId is the key under which the relations part names the
// sheet's file.
struct SheetRef
{
    QString name;
    QString relationId;
};

// Dates and times among the built-in number formats.
bool builtinDate(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
           || (id >= 50 && id <= 58);
}

// A subset of builtinDate(). Format 22 shows a date together with a time, so it counts there but
// not here.
bool builtinTimeOnly(int id)
{
    return (id >= 18 && id <= 21) || (id >= 45 && id <= 47);
}

// What a format code shows: a date (with or without a time), a time only, or neither.
// Quoted texts, escaped characters and bracketed parts ([Red], [$-409]) are not letters of
// the format; "[h]" elapsed hours are.
void classifyFormat(const QString &code, bool &date, bool &timeOnly)
{
    bool hasDate = false;
    bool hasTime = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // Lands on the closing quote, and the loop's own increment steps past it. An unclosed
            // quote ends the scan.
            i = end < 0 ? code.size() : end;
            continue;
        }
        // Each of these characters makes the next one a literal, a width or a fill character, so
        // that one is skipped too.
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            if (inside == u"h" || inside == u"hh" || inside == u"m" || inside == u"mm" || inside == u"s"
                || inside == u"ss")
                hasTime = true;
            i = end < 0 ? code.size() : end;
            continue;
        }
        // Letters count in either case. "dd/mm/yyyy hh:mm" sets both flags, "h:mm" only the time
        // because its "mm" follows hours, and "0.00" neither.
        const QChar l = c.toLower();
        if (l == u'y' || l == u'd')
            hasDate = true;
        else if (l == u'h' || l == u's')
            hasTime = true;
        else if (l == u'm')
            hasDate = hasDate || !hasTime; // "mm" after hours is minutes
    }
    // The date flag is set for times as well, so timeOnly implies date; cellText() relies on this
    // by testing date first.
    date = hasDate || hasTime;
    timeOnly = hasTime && !hasDate;
}

// Two lists of equal length, indexed by the style number in a cell's "s" attribute, which is the
// position of an xf within cellXfs.
struct Styles
{
    std::vector<bool> date;
    std::vector<bool> timeOnly;
};

Styles readStyles(const std::optional<QByteArray> &bytes)
{
    Styles styles;
    // Without a styles part both lists stay empty, and readSheet() then leaves its numbers as
    // plain numbers.
    if (!bytes)
        return styles;
    QHash<int, QString> custom;
    QXmlStreamReader xml(*bytes);
    // The xf element also occurs under cellStyleXfs. Counting those would shift the positions that
    // cells refer to.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            // The format definitions stand before cellXfs in a styles part, so the map is filled
            // by the time an xf looks up its id.
            if (name == u"numFmt") {
                custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                              xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (name == u"cellXfs") {
                inCellXfs = true;
            } else if (name == u"xf" && inCellXfs) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                bool date = false;
                bool timeOnly = false;
                // A format defined in the file takes precedence over the built-in meaning of the
                // same id.
                if (custom.contains(id)) {
                    classifyFormat(custom.value(id), date, timeOnly);
                } else {
                    date = builtinDate(id);
                    timeOnly = builtinTimeOnly(id);
                }
                styles.date.push_back(date);
                styles.timeOnly.push_back(timeOnly);
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    checkXml(xml);
    return styles;
}

// The text of an <si> or <is>: its <t> texts, phonetic runs left out.
QString readRichText(QXmlStreamReader &xml, QStringView end)
{
    // The texts of several runs are joined as they come: "Net " and "total" give "Net total".
    // Reading stops on the closing tag named by `end`, so the caller's loop goes on right behind
    // it.
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// The position in the result is the index that cells use, so an si element without text still has
// to add an empty string.
std::vector<QString> readSharedStrings(const std::optional<QByteArray> &bytes)
{
    std::vector<QString> strings;
    if (!bytes)
        return strings;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings.push_back(readRichText(xml, u"si"));
    }
    checkXml(xml);
    return strings;
}

// "B12" → column 1 (zero-based) and row 12; false when the reference is not one.
bool parseReference(QStringView ref, int &column, int &row)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // Letters are digits of base 26 running from 1 to 26: "AA" gives 1, then 1 * 26 + 1 = 27,
        // which is column 26 once made zero-based. Stopping above 16384, the column XFD, also
        // keeps a long run of letters from overflowing.
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
        if (col > 16384)
            return false;
    }
    // Letters alone or digits alone do not make a reference.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    // The outputs are set only on success, so the caller's values survive a refused reference.
    column = col - 1;
    row = r;
    return true;
}

// Walks the sheet's XML once, collecting cells with their places, and then groups them into rows.
// Places come from the "r" attributes or, where those are left out, from counting on. Rows without
// any cell do not appear in the result, so a row has to be identified by its number, not by its
// position in the list.
Sheet readSheet(const QByteArray &bytes, const QString &name, const Styles &styles,
                const std::vector<QString> &shared, const Limits &limits)
{
    Sheet sheet;
    sheet.name = name;
    // Kept cells in the order met; sorted into rows at the end (a sheet may list its rows
    // or cells out of order, and a later cell of the same place wins).
    struct Placed
    {
        int row;
        int column;
        Cell cell;
    };
    std::vector<Placed> kept;
    QXmlStreamReader xml(bytes);
    int currentRow = 0;
    int nextColumn = 0;
    auto checkRow = [&](int row) {
        if (row > limits.rows)
            throw ReadError(QStringLiteral("%1: more than %2 rows").arg(name).arg(limits.rows));
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const auto r = xml.attributes().value(QLatin1String("r"));
            // A row without a number follows the one before it. Text that is no number reads as 0
            // and is refused below.
            currentRow = r.isEmpty() ? currentRow + 1 : r.toInt();
            if (currentRow < 1)
                throw ReadError(unreadable);
            nextColumn = 0;
        } else if (xml.name() == u"c") {
            const auto attributes = xml.attributes();
            // The default is the place after the previous cell: a cell without a reference
            // following C5 goes to D5. A reference, when present, overrides both column and row.
            int column = nextColumn;
            int row = currentRow == 0 ? 1 : currentRow;
            const auto ref = attributes.value(QLatin1String("r"));
            if (!ref.isEmpty() && !parseReference(ref, column, row))
                throw ReadError(unreadable);
            // Only rows that hold a cell are checked, so an empty row element past the limit does
            // not refuse the sheet.
            checkRow(row);
            nextColumn = column + 1;
            // Counted before the column check, so a row whose cells all lie past the column limit
            // still moves lastRow.
            sheet.lastRow = std::max(sheet.lastRow, row);
            if (column >= limits.columns) {
                // Consumes everything up to the cell's closing tag, so its children are not taken
                // for elements of the sheet.
                xml.skipCurrentElement();
                continue;
            }
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.value(QLatin1String("s")).toInt();
            Cell cell;
            QString value;
            bool hasValue = false;
            QString inlineText;
            bool hasInline = false;
            // Collects the value and the inline text first and interprets them after the closing
            // tag, since the type attribute decides which of the two counts.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    if (xml.name() == u"v") {
                        // A formula never calculated has an empty value: an empty cell.
                        value = xml.readElementText();
                        hasValue = !value.isEmpty();
                    } else if (xml.name() == u"is") {
                        inlineText = readRichText(xml, u"is");
                        hasInline = true;
                    }
                } else if (xml.isEndElement() && xml.name() == u"c") {
                    break;
                }
            }
            if (type == u"inlineStr") {
                if (hasInline) {
                    cell.kind = Cell::Kind::text;
                    cell.text = inlineText;
                }
            } else if (hasValue) {
                if (type == u"s") {
                    // The value is an index into the shared strings: "3" means the fourth. An
                    // index outside the list refuses the workbook instead of leaving a wrong text.
                    bool ok = false;
                    const int index = value.toInt(&ok);
                    if (!ok || index < 0 || std::size_t(index) >= shared.size())
                        throw ReadError(unreadable);
                    cell.kind = Cell::Kind::text;
                    cell.text = shared[std::size_t(index)];
                } else if (type == u"str" || type == u"d") {
                    // A formula's text result and an ISO date are both kept exactly as written in
                    // the file.
                    cell.kind = Cell::Kind::text;
                    cell.text = value;
                } else if (type == u"b") {
                    cell.kind = Cell::Kind::boolean;
                    cell.number = value.trimmed() == u"1" ? 1 : 0;
                } else if (type == u"e") {
                    cell.kind = Cell::Kind::error;
                    cell.text = value;
                } else {
                    // Reached by cells without a type and by those typed "n". A value that does
                    // not parse refuses the whole workbook.
                    const std::optional<double> number = Comman::tryParseAmount(value);
                    if (!number)
                        throw ReadError(unreadable);
                    cell.number = *number;
                    cell.kind = Cell::Kind::number;
                    // A cell without an "s" attribute reads as style 0. A style number outside the
                    // list leaves the cell a plain number.
                    if (style >= 0 && std::size_t(style) < styles.date.size()) {
                        cell.date = styles.date[std::size_t(style)];
                        cell.timeOnly = styles.timeOnly[std::size_t(style)];
                    }
                }
            }
            // Cells without a value are kept too, so a later one also replaces an earlier cell of
            // the same place.
            kept.push_back({row, column, std::move(cell)});
        }
    }
    checkXml(xml);
    // The sort has to be stable: cells of the same place stay in the order met, which lets the
    // loop below take the last one.
    std::stable_sort(kept.begin(), kept.end(), [](const Placed &a, const Placed &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // Equal rows are neighbours after sorting, so comparing with the last row added is enough to
    // group them. The same holds for equal columns within a row.
    for (Placed &p : kept) {
        if (sheet.rows.empty() || sheet.rows.back().number != p.row)
            sheet.rows.push_back(Row{p.row, {}});
        auto &cells = sheet.rows.back().cells;
        if (!cells.empty() && cells.back().first == p.column)
            cells.back().second = std::move(p.cell);
        else
            cells.emplace_back(p.column, std::move(p.cell));
    }
    return sheet;
}

// "worksheets/sheet1.xml" or "/xl/worksheets/sheet1.xml" as a path inside the archive.
QString partPath(const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    // A target without a leading slash is relative to the folder of workbook.xml, which is "xl/".
    QString path = QStringLiteral("xl/") + target;
    // "../" steps out of "xl/".
    while (path.contains(QStringLiteral("/../"))) {
        const qsizetype at = path.indexOf(QStringLiteral("/../"));
        const qsizetype start = path.lastIndexOf(u'/', at - 1);
        path.remove(start + 1, at + 4 - start - 1);
    }
    return path;
}
}

// A binary search, so the cells have to be sorted by column with no column twice, as readSheet()
// leaves them. Answers null for a column without a cell; the pointer is good only while the row's
// cells stay unchanged.
const Cell *Row::at(int column) const
{
    const auto found = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const std::pair<int, Cell> &c, int col) { return c.first < col; });
    return found != cells.end() && found->first == column ? &found->second : nullptr;
}

Workbook read(const QByteArray &bytes, const Limits &limits)
{
    // A single Archive serves the whole read, so that its running total covers every part taken
    // below.
    Archive archive(bytes, limits);
    const std::optional<QByteArray> workbookXml = archive.part(QStringLiteral("xl/workbook.xml"));
    if (!workbookXml)
        throw ReadError(unreadable);
    Workbook workbook;
    std::vector<SheetRef> refs;
    {
        QXmlStreamReader xml(*workbookXml);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"workbookPr") {
                // A missing attribute leaves the flag false, which means the date system that
                // starts in 1900.
                const auto v = xml.attributes().value(QLatin1String("date1904"));
                workbook.date1904 = v == u"1" || v == u"true";
            } else if (xml.name() == u"sheet") {
                QString id;
                // Matched by the local name, because the namespace prefix, usually "r", is the
                // file's own choice. The separate attribute "sheetId" does not match.
                for (const QXmlStreamAttribute &a : xml.attributes()) {
                    if (a.name() == u"id")
                        id = a.value().toString();
                }
                refs.push_back({xml.attributes().value(QLatin1String("name")).toString(), id});
            }
        }
        checkXml(xml);
    }
    QHash<QString, QString> targets;
    if (const auto rels = archive.part(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship")
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                               xml.attributes().value(QLatin1String("Target")).toString());
        }
        checkXml(xml);
    }
    // Both parts are optional: when one is absent, part() gives no value and the reader returns an
    // empty result.
    const Styles styles = readStyles(archive.part(QStringLiteral("xl/styles.xml")));
    const std::vector<QString> shared = readSharedStrings(archive.part(QStringLiteral("xl/sharedStrings.xml")));
    QSet<QString> parts;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // A sheet whose relation is not listed falls back to the customary name by position, so
        // the first becomes "xl/worksheets/sheet1.xml".
        QString path = targets.contains(refs[i].relationId)
                           ? partPath(targets.value(refs[i].relationId))
                           : QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        // Every sheet has a part of its own; one part named over and over would be read
        // over and over.
        if (parts.contains(path))
            throw ReadError(unreadable);
        parts.insert(path);
        const std::optional<QByteArray> sheetXml = archive.part(path);
        if (!sheetXml)
            throw ReadError(unreadable);
        workbook.sheets.push_back(readSheet(*sheetXml, refs[i].name, styles, shared, limits));
    }
    return workbook;
}

// Gives the text a cell stands for: dates in ISO form, times as HH:mm:ss, whole numbers without
// decimals. The flag has to come from the same workbook as the cell, as the two date systems lie
// about four years apart.
QString cellText(const Cell &cell, bool date1904)
{
    switch (cell.kind) {
    case Cell::Kind::empty:
        return QString();
    case Cell::Kind::text:
    case Cell::Kind::error:
        return cell.text;
    case Cell::Kind::boolean:
        return cell.number != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case Cell::Kind::number:
        break;
    }
    const double value = cell.number;
    // In the 1900 system serial 2958465 is 31 December 9999, the last day a sheet can show.
    // Negative or larger values are written as plain numbers further down, even with a date
    // format.
    if (cell.date && std::isfinite(value) && value >= 0 && value < 2958466) {
        // A serial counts days, with the time of day as its fraction. Rounding to whole
        // milliseconds absorbs the inexactness of that fraction.
        const qint64 ms = qint64(std::llround(value * 86400000.0));
        const qint64 dayMs = 86400000;
        // Only the part within the day is kept: 0.75 gives 18:00:00, and 1.25 in a time format
        // gives 06:00:00. A value just under 1 that rounds up to a full day wraps to 00:00:00.
        if (cell.timeOnly || value < 1) {
            const QTime time = QTime::fromMSecsSinceStartOfDay(int(((ms % dayMs) + dayMs) % dayMs));
            return time.toString(QStringLiteral("HH:mm:ss"));
        }
        qint64 days = ms / dayMs;
        const qint64 rest = ms % dayMs;
        QDate base;
        if (date1904) {
            base = QDate(1904, 1, 1);
        } else {
            // Serial 60 is the 29 February 1900 that never was; below it the count starts a
            // day later.
            base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        }
        // For 45292.5 in the 1900 system, days is 45292 and rest is half a day, which gives
        // 2024-01-01T12:00:00.000Z. UTC is used so that no daylight saving shift of the machine's
        // zone can alter the clock time.
        const QDateTime at(base.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)), Qt::UTC);
        return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
    }
    // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow, so 42.0
    // becomes "42".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return Comman::numberText(value);
}

// The inverse of the letter part of parseReference(), with no digit for zero, hence the n - 1 in
// each step. Column 27 starts as n = 28, which gives "B" and then n = 1, which puts "A" before it:
// "AB".
QString columnLetter(int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}
}
