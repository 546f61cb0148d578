// Hostile workbooks given to the spreadsheet import: each is refused within a bounded amount
// of memory and time. The import runs in a forked child under an address-space limit and an
// alarm, so a reader that allocates a sheet's declared size, inflates a part whole or reads
// one part for every sheet that names it ends the child instead of the test program.

#include "catalogue/productsheetimport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {
// Small files that ask for much: written with Python's zipfile, streaming the large parts so
// the generator itself stays small.
const char *generator = R"PY(
import sys, zipfile
out = sys.argv[1]
titles = ['PRODUCT NAME', 'BARCODE', 'CATEGORY', 'QUANTITY', 'PURCHASE PRICE', 'MRP', 'SALE PRICE',
          'MEASURE UNIT', 'GST PERCENT', 'HSN', 'EXPIRY DATE']
letters = 'ABCDEFGHIJK'
header = '<row r="1">' + ''.join('<c r="%s1" t="inlineStr"><is><t>%s</t></is></c>' % (l, t)
                                 for l, t in zip(letters, titles)) + '</row>'
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rns = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'

def workbook(z, sheets):
    z.writestr('xl/workbook.xml', '<workbook %s %s><sheets>%s</sheets></workbook>' % (ns, rns, ''.join(
        '<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i + 1, i + 1, i + 1) for i in range(sheets))))

def rels(z, targets):
    z.writestr('xl/_rels/workbook.xml.rels',
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
               % ''.join('<Relationship Id="rId%d" Type="worksheet" Target="%s"/>' % (i + 1, t)
                         for i, t in enumerate(targets)))

def padded(z, name, megabytes, rows=''):
    with z.open(name, 'w', force_zip64=True) as f:
        f.write(('<worksheet %s><sheetData>%s' % (ns, header + rows)).encode())
        blank = b' ' * (1 << 20)
        for _ in range(megabytes):
            f.write(blank)
        f.write(b'</sheetData></worksheet>')

# One cell at the last column of the last row.
with zipfile.ZipFile(out + '/farthest.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    workbook(z, 1)
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet %s><sheetData>%s<row r="1048576"><c r="XFD1048576"><v>1</v></c>'
               '</row></sheetData></worksheet>' % (ns, header))
# One cell at the last column, within the rows a sheet may span.
with zipfile.ZipFile(out + '/widest.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    workbook(z, 1)
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet %s><sheetData>%s<row r="150000"><c r="XFD150000"><v>1</v></c>'
               '</row></sheetData></worksheet>' % (ns, header))
# 300 sheets that all name one 50 MB part.
with zipfile.ZipFile(out + '/samepart.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    workbook(z, 300)
    rels(z, ['worksheets/sheet1.xml'] * 300)
    padded(z, 'xl/worksheets/sheet1.xml', 50)
# A part that inflates to 400 MB.
with zipfile.ZipFile(out + '/bomb.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    workbook(z, 1)
    padded(z, 'xl/worksheets/sheet1.xml', 400)
)PY";

std::vector<ShopCategory::Records> categories()
{
    ShopCategory::Records dairy;
    dairy.categoryId = QStringLiteral("3");
    dairy.Name = Json::Value(nlohmann::ordered_json("Dairy"));
    return {dairy};
}

qint64 addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            qint64 kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

struct Outcome
{
    bool finished = false; ///< the child ended on its own, with the import's answer
    QString problem;
};

// The import of `path` in a child allowed `extraBytes` of address space beyond what it
// starts with and `seconds` of time.
Outcome importInChild(const QString &path, qint64 extraBytes, unsigned seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit limit{rlim_t(addressSpaceInUse() + extraBytes), rlim_t(addressSpaceInUse() + extraBytes)};
        setrlimit(RLIMIT_AS, &limit);
        alarm(seconds);
        const auto result = ProductSheetImport::read(bytes, QStringLiteral("12"), categories(),
                                                     QDateTime(QDate(2026, 3, 5), QTime(14, 7)), {});
        const QByteArray answer = result.problem.toUtf8();
        const ssize_t written = write(channel[1], answer.constData(), size_t(answer.size()));
        _exit(written == answer.size() ? 0 : 3);
    }
    close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, qsizetype(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, QString::fromUtf8(answer)};
}
}

TEST(HostileWorkbooks, AreRefusedWithinBoundedMemoryAndTime)
{
    QTemporaryDir dir;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(generator), dir.path()});
    ASSERT_TRUE(python.waitForFinished(120000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    for (const char *name : {"farthest", "widest", "samepart", "bomb"})
        EXPECT_LT(QFileInfo(dir.filePath(QString::fromLatin1(name) + ".xlsx")).size(), 600 * 1024) << name;

    const struct {
        const char *file;
        const char *problem;
    } cases[] = {
        {"farthest", "S1: more than 200000 rows"},
        {"widest", "S1, row 2, column A: empty"},
        {"samepart", "not a readable workbook"},
        {"bomb", "a part of the workbook is larger than 100 MB"},
    };
    for (const auto &c : cases) {
        const Outcome outcome =
            importInChild(dir.filePath(QString::fromLatin1(c.file) + ".xlsx"), 600ll * 1024 * 1024, 20);
        EXPECT_TRUE(outcome.finished) << c.file;
        EXPECT_EQ(outcome.problem, QString::fromLatin1(c.problem)) << c.file;
    }
}
