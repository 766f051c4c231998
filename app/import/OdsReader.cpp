#include "app/import/NumberFormat.h"
#include "app/import/OdsContent.h"
#include "app/import/WorkbookReader.h"
#include "app/import/ZipArchive.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tovren::import {

namespace {

constexpr QStringView kTableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr QStringView kTextNs = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr QStringView kOfficeNs = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const QString kContentMember = QStringLiteral("content.xml");

/// The longest text a spreadsheet cell holds; anything longer is not a cell a clerk typed.
constexpr qsizetype kMaxCellText = 32767;

QString columnName(qint64 column)
{
    QString name;
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + int((column - 1) % 26)));
    return name;
}

bool isWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

/// Reads one sheet with a single pass of the XML reader. Every element the sheet does not need
/// (column styles, shapes, notes, forms) is skipped whole, so a cell's text is only ever looked
/// for in the cell's own paragraphs.
class OdsSheetReader
{
public:
    explicit OdsSheetReader(const QByteArray &content)
        : m_xml(content)
        , m_expansionBudget(content.size() + 65536)
    {}

    SheetData read()
    {
        if (!findFirstTable())
            throw EWorkbookError(QStringLiteral("工作簿中没有工作表"));
        readTable();
        return m_builder.build();
    }

private:
    /// A value that runs over @p count columns from @p column.
    struct Run
    {
        qint64 column;
        qint64 count;
        QString text;
    };

    bool is(QStringView ns, QStringView name) const
    {
        return m_xml.namespaceUri() == ns && m_xml.name() == name;
    }

    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (m_xml.hasError())
            throw xmlDamaged();
        return token;
    }

    void skipElement()
    {
        m_xml.skipCurrentElement();
        if (m_xml.hasError())
            throw xmlDamaged();
    }

    EWorkbookError xmlDamaged() const
    {
        return EWorkbookError(
            QStringLiteral("%1 第 %2 行第 %3 列的 XML 已损坏, 工作簿可能没有完整保存")
                .arg(kContentMember)
                .arg(m_xml.lineNumber())
                .arg(m_xml.columnNumber()));
    }

    /// Moves to the first table of the spreadsheet body; false when there is none.
    bool findFirstTable()
    {
        bool inSpreadsheet = false;
        while (next() != QXmlStreamReader::EndDocument) {
            if (!m_xml.isStartElement())
                continue;
            if (is(kOfficeNs, u"spreadsheet"))
                inSpreadsheet = true;
            else if (inSpreadsheet && is(kTableNs, u"table"))
                return true;
        }
        return false;
    }

    void readTable()
    {
        while (next() != QXmlStreamReader::EndDocument) {
            if (m_xml.isEndElement() && is(kTableNs, u"table"))
                return;
            if (!m_xml.isStartElement())
                continue;
            if (is(kTableNs, u"table-row"))
                readRow();
            else if (!is(kTableNs, u"table-header-rows") && !is(kTableNs, u"table-rows") &&
                     !is(kTableNs, u"table-row-group"))
                skipElement();
        }
    }

    /// The run length an element's @p attribute gives, 1 when it has none.
    qint64 repeatCount(QStringView attribute) const
    {
        if (!m_xml.attributes().hasAttribute(kTableNs.toString(), attribute.toString()))
            return 1;
        const QStringView text =
            m_xml.attributes().value(kTableNs.toString(), attribute.toString());
        bool ok = false;
        const qint64 count = text.toLongLong(&ok);
        if (!ok || count < 1)
            throw EWorkbookError(QStringLiteral("第 %1 行的重复次数 \"%2\" 无效, 工作簿已损坏")
                                     .arg(m_row)
                                     .arg(text.left(20)));
        return count;
    }

    void readRow()
    {
        const qint64 rows = repeatCount(u"number-rows-repeated");
        if (rows > SheetData::kMaxRows - m_row + 1)
            throw EWorkbookError(
                QStringLiteral("第 %1 行起重复 %2 行, 超出了工作表最多的 %3 行, 工作簿已损坏")
                    .arg(m_row)
                    .arg(rows)
                    .arg(SheetData::kMaxRows));
        std::vector<Run> runs;
        qint64 column = 1;
        qint64 cellsPerRow = 0;
        while (next() != QXmlStreamReader::EndDocument) {
            if (m_xml.isEndElement())
                break;
            if (!m_xml.isStartElement())
                continue;
            const bool covered = is(kTableNs, u"covered-table-cell");
            if (!covered && !is(kTableNs, u"table-cell")) {
                skipElement();
                continue;
            }
            const qint64 count = repeatCount(u"number-columns-repeated");
            if (count > SheetData::kMaxColumns - column + 1)
                throw EWorkbookError(
                    QStringLiteral(
                        "第 %1 行第 %2 列起重复 %3 列, 超出了工作表最多的 %4 列, 工作簿已损坏")
                        .arg(m_row)
                        .arg(column)
                        .arg(count)
                        .arg(SheetData::kMaxColumns));
            // A cell under a merge is not shown, whatever it still holds.
            QString text;
            if (covered)
                skipElement();
            else
                text = readCell(column);
            if (!text.isEmpty()) {
                cellsPerRow += count;
                runs.push_back({column, count, std::move(text)});
            }
            column += count;
        }
        if (!runs.empty()) {
            // Both factors are bounded by the sheet's size, so the product cannot overflow.
            if (rows * cellsPerRow > SheetData::kMaxCells - m_cellCount)
                throw EWorkbookError(
                    QStringLiteral("工作表太大: 有值的单元格超过 %1 个, 请分成几个文件导入")
                        .arg(SheetData::kMaxCells));
            for (qint64 row = m_row; row < m_row + rows; ++row) {
                for (const Run &run : runs) {
                    for (qint64 c = run.column; c < run.column + run.count; ++c)
                        m_builder.set(int(row), int(c), run.text);
                }
            }
            m_cellCount += rows * cellsPerRow;
        }
        m_row += rows;
    }

    /// The text a cell shows: its paragraphs, one line each. A cell written without paragraphs
    /// by a program that stores only values gives its value.
    QString readCell(qint64 column)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        QString text;
        bool anyParagraph = false;
        while (next() != QXmlStreamReader::EndDocument) {
            if (m_xml.isEndElement())
                break;
            if (!m_xml.isStartElement())
                continue;
            if (is(kTextNs, u"p") || is(kTextNs, u"h")) {
                if (anyParagraph)
                    text += u'\n';
                anyParagraph = true;
                readParagraph(text, column);
            } else {
                skipElement();
            }
        }
        if (!anyParagraph)
            return valueOf(attributes);
        return hidesDigits(text) ? wholeNumber(attributes).value_or(text) : text;
    }

    /// Whether a number's shown text is what a narrow column made of it: an exponent or hashes.
    static bool hidesDigits(const QString &text)
    {
        static const QRegularExpression cut(QStringLiteral("^-?\\d(\\.\\d+)?[Ee][+-]\\d+$|^#+$"));
        return cut.match(text).hasMatch();
    }

    /// A whole number's digits, where the cell holds one that fits in the general form. A program
    /// that fits the shown text to the column's width turns a student number into "2.02E+09";
    /// the clerk's digits matter more than the width the column happened to have.
    static std::optional<QString> wholeNumber(const QXmlStreamAttributes &attributes)
    {
        const QString office = kOfficeNs.toString();
        if (attributes.value(office, QStringLiteral("value-type")) != u"float")
            return std::nullopt;
        // Written out in digits, the value is taken as written: an 18-digit ID-card number does
        // not survive a round trip through a double.
        const QStringView written = attributes.value(office, QStringLiteral("value"));
        static const QRegularExpression digits(QStringLiteral("^-?\\d{1,30}$"));
        if (digits.match(written).hasMatch())
            return written.toString();
        bool ok = false;
        const double value = written.toDouble(&ok);
        if (!ok || value != std::trunc(value) || std::abs(value) >= 1e15)
            return std::nullopt;
        return NumberFormat::general(value);
    }

    static QString valueOf(const QXmlStreamAttributes &attributes)
    {
        const QString office = kOfficeNs.toString();
        const QStringView type = attributes.value(office, QStringLiteral("value-type"));
        if (type == u"string")
            return attributes.value(office, QStringLiteral("string-value")).toString();
        if (type == u"date") {
            QString date = attributes.value(office, QStringLiteral("date-value")).toString();
            if (date.endsWith(QLatin1String("T00:00:00")))
                date.chop(9);
            return date;
        }
        if (type == u"time")
            return attributes.value(office, QStringLiteral("time-value")).toString();
        if (type == u"boolean")
            return attributes.value(office, QStringLiteral("boolean-value")) == u"true"
                       ? QStringLiteral("TRUE")
                       : QStringLiteral("FALSE");
        return attributes.value(office, QStringLiteral("value")).toString();
    }

    /// Appends a paragraph's text: its spans and links, spaces, tabs and line breaks; not its
    /// notes, annotations or drawings. Runs of white space in the XML count as one space, as
    /// spreadsheet programs show them.
    void readParagraph(QString &text, qint64 column)
    {
        int depth = 0;
        bool afterSpace = true;
        while (true) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::EndDocument)
                return;
            if (token == QXmlStreamReader::Characters) {
                for (const QChar c : m_xml.text()) {
                    if (!isWhitespace(c)) {
                        text += c;
                        afterSpace = false;
                    } else if (!afterSpace) {
                        text += u' ';
                        afterSpace = true;
                    }
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == 0)
                    return;
                --depth;
            } else if (token == QXmlStreamReader::StartElement) {
                if (m_xml.namespaceUri() != kTextNs || is(kTextNs, u"note") ||
                    is(kTextNs, u"ruby-text")) {
                    skipElement();
                } else if (is(kTextNs, u"s")) {
                    const qint64 count =
                        std::clamp(m_xml.attributes()
                                       .value(kTextNs.toString(), QStringLiteral("c"))
                                       .toLongLong(),
                                   qint64(1), qint64(kMaxCellText + 1));
                    m_expansionBudget -= count;
                    if (m_expansionBudget < 0)
                        throw EWorkbookError(QStringLiteral("%1 中的空格多得不合理, 工作簿已损坏")
                                                 .arg(kContentMember));
                    text += QString(qsizetype(count), u' ');
                    skipElement();
                } else if (is(kTextNs, u"tab")) {
                    text += u'\t';
                    skipElement();
                } else if (is(kTextNs, u"line-break")) {
                    text += u'\n';
                    skipElement();
                } else {
                    ++depth;
                }
            }
            if (text.size() > kMaxCellText)
                throw EWorkbookError(
                    QStringLiteral("单元格 %1%2 的文字超过 %3 个字符, 工作簿已损坏")
                        .arg(columnName(column))
                        .arg(m_row)
                        .arg(kMaxCellText));
        }
    }

    QXmlStreamReader m_xml;
    SheetData::Builder m_builder;
    qint64 m_row = 1;
    qsizetype m_cellCount = 0;
    /// Spaces a file may ask for beyond the characters it holds, so a short file cannot ask for
    /// gigabytes of them.
    qint64 m_expansionBudget;
};

/// The document's kind as its "mimetype" member names it; empty when it has none.
QString mediaType(const ZipArchive &zip)
{
    const QString member = QStringLiteral("mimetype");
    return zip.contains(member) ? QString::fromLatin1(zip.read(member).left(200)).trimmed()
                                : QString();
}

} // namespace

SheetData readOdsContent(const QByteArray &content)
{
    return OdsSheetReader(content).read();
}

SheetData WorkbookReader::readOds(const QByteArray &bytes)
{
    const ZipArchive zip(bytes);
    const QString type = mediaType(zip);
    if (!type.isEmpty() &&
        !type.startsWith(QLatin1String("application/vnd.oasis.opendocument.spreadsheet")))
        throw EWorkbookError(
            QStringLiteral("这是 OpenDocument 文档, 但不是电子表格 (%1)").arg(type.left(80)));
    const QString manifest = QStringLiteral("META-INF/manifest.xml");
    if (zip.contains(manifest) && zip.read(manifest).contains("encryption-data"))
        throw EWorkbookError(QStringLiteral(
            "这个工作簿设有密码, 无法读取; 请在电子表格程序中取消密码后另存, 再导入"));
    return readOdsContent(zip.read(kContentMember));
}

} // namespace tovren::import
