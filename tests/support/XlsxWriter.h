/*
 * Cells are kept in a map ordered by row and then column, so sheet() can write rows in one pass.
 * Number formats go into a list whose position gives both the cell style index and the format id.
 * build() renders the six package parts and passes them to zipOf(). zipOf() writes each member's
 * local header and data, builds a matching central-directory record alongside, and ends with the
 * end record. save() writes build()'s bytes to a file.
 */
#pragma once

// Writes small .xlsx workbooks for tests and benchmarks: one sheet of inline strings and
// numbers, optional number formats, members deflated as spreadsheet programs do.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

#include <zlib.h>

#include <cstring>

namespace tovren::test {

class XlsxWriter
{
public:
    // A text cell has the inline-string type and style 0, and it replaces any cell already stored
    // at the same row and column.
    void setText(int row, int column, const QString &text) { m_cells[{row, column}] = {QStringLiteral("inlineStr"), text, 0}; }
    void setNumber(int row, int column, double value, int style = 0)
    {
        // Seventeen significant digits let a double be read back exactly; 0.1 is written as
        // 0.10000000000000001.
        m_cells[{row, column}] = {QString(), QString::number(value, 'g', 17), style};
    }
    /// Adds a cell format with a custom number format code; returns its style index.
    int addFormat(const QString &code)
    {
        // The returned index counts from 1 because styles() writes the default format first as
        // style 0. The first format added returns 1 and gets format id 164.
        m_formats << code;
        return int(m_formats.size());
    }
    void setDate1904(bool on) { m_date1904 = on; }

    QByteArray build() const
    {
        // The content types, root relationships, workbook and its relationships, styles and sheet
        // are zipped in this order, and the workbook points at the sheet through rId1.
        return zipOf({
            {QStringLiteral("[Content_Types].xml"),
             "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
            {QStringLiteral("_rels/.rels"),
             "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {QStringLiteral("xl/workbook.xml"),
             QByteArray("<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">")
                 + (m_date1904 ? "<workbookPr date1904=\"1\"/>" : "")
                 + "<sheets><sheet name=\"名单\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {QStringLiteral("xl/styles.xml"), styles()},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheet()},
        });
    }

    /// A zip archive of @p members in their order, each deflated.
    static QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &members)
    {
        QByteArray zip;
        QByteArray directory;
        for (const auto &[name, data] : members)
            appendMember(zip, directory, name.toUtf8(), data);

        // The end record: two zero disk numbers, the member count on this disk and in total, the
        // directory's size, and its offset. The offset equals the length of the member data
        // because the directory follows it directly. A zero comment length closes the record.
        QByteArray end;
        appendU32(end, 0x06054b50);
        appendU16(end, 0);
        appendU16(end, 0);
        appendU16(end, quint16(members.size()));
        appendU16(end, quint16(members.size()));
        appendU32(end, quint32(directory.size()));
        appendU32(end, quint32(zip.size()));
        appendU16(end, 0);
        return zip + directory + end;
    }

    bool save(const QString &path) const
    {
        QFile file(path);
        // Returns false when the file cannot be opened or when write reports an error.
        return file.open(QIODevice::WriteOnly) && file.write(build()) >= 0;
    }

private:
    struct Cell
    {
        QString type;
        QString value;
        int style;
    };

    static QString columnName(int column)
    {
        QString name;
        // Columns count from 1 in base 26 with no zero digit. For 28: (27 % 26) gives B, then
        // column becomes 1, which gives A in front, so the result is AB. Column 0 gives an empty
        // name.
        for (; column > 0; column = (column - 1) / 26)
            name.prepend(QChar(u'A' + (column - 1) % 26));
        return name;
    }
    static QString escaped(const QString &text) { return text.toHtmlEscaped(); }

    QByteArray styles() const
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts>");
        // Custom format ids start at 164 because lower ids are the spreadsheet format's built-in
        // formats.
        for (int i = 0; i < m_formats.size(); ++i)
            xml += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(164 + i).arg(escaped(m_formats[i]));
        xml += QStringLiteral("</numFmts><cellXfs><xf numFmtId=\"0\"/>");
        for (int i = 0; i < m_formats.size(); ++i)
            xml += QStringLiteral("<xf numFmtId=\"%1\" applyNumberFormat=\"1\"/>").arg(164 + i);
        xml += QStringLiteral("</cellXfs></styleSheet>");
        return xml.toUtf8();
    }

    QByteArray sheet() const
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
        // Rows are numbered from 1, so 0 means no row element is open yet.
        int currentRow = 0;
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            const auto [row, column] = it.key();
            if (row != currentRow) {
                if (currentRow)
                    xml += QStringLiteral("</row>");
                xml += QStringLiteral("<row r=\"%1\">").arg(row);
                currentRow = row;
            }
            const QString ref = columnName(column) + QString::number(row);
            // Text is escaped and placed inline in the cell. Numbers carry their style index and
            // the value as written by setNumber().
            if (it->type == u"inlineStr")
                xml += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, escaped(it->value));
            else
                xml += QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>").arg(ref).arg(it->style).arg(it->value);
        }
        if (currentRow)
            xml += QStringLiteral("</row>");
        xml += QStringLiteral("</sheetData></worksheet>");
        return xml.toUtf8();
    }

    // Zip header fields are little-endian, so the low byte is written first.
    static void appendU16(QByteArray &out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); }
    static void appendU32(QByteArray &out, quint32 v)
    {
        appendU16(out, quint16(v & 0xffff));
        appendU16(out, quint16(v >> 16));
    }

    static QByteArray deflateRaw(const QByteArray &data)
    {
        z_stream stream;
        std::memset(&stream, 0, sizeof stream);
        // Negative window bits make zlib produce raw deflate data with no zlib header or checksum,
        // which is the form zip members store.
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives a buffer large enough for one Z_FINISH call to compress all the
        // input.
        QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        stream.avail_in = uInt(data.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FINISH);
        // The buffer is cut down to the bytes that deflate actually produced.
        out.resize(qsizetype(stream.total_out));
        deflateEnd(&stream);
        return out;
    }

    static void appendMember(QByteArray &zip, QByteArray &directory, const QByteArray &name, const QByteArray &data)
    {
        const QByteArray packed = deflateRaw(data);
        // The zip CRC is computed over the uncompressed data.
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        // The local header's offset is recorded before the header is written, so the directory
        // entry can point back to it.
        const quint32 offset = quint32(zip.size());
        appendU32(zip, 0x04034b50);
        // The header holds version 2.0 needed, flag bit 11 marking the name as UTF-8, method 8 for
        // deflate, a zero time and date, the CRC, both sizes, the name length and no extra field.
        appendU16(zip, 20);
        appendU16(zip, 0x0800);
        appendU16(zip, 8);
        appendU32(zip, 0);
        appendU32(zip, crc);
        appendU32(zip, quint32(packed.size()));
        appendU32(zip, quint32(data.size()));
        appendU16(zip, quint16(name.size()));
        appendU16(zip, 0);
        zip += name + packed;

        // The directory record repeats the local header's fields. It adds the version that made
        // it, zero comment, disk and attribute fields, and the offset of the member's local
        // header.
        appendU32(directory, 0x02014b50);
        appendU16(directory, 20);
        appendU16(directory, 20);
        appendU16(directory, 0x0800);
        appendU16(directory, 8);
        appendU32(directory, 0);
        appendU32(directory, crc);
        appendU32(directory, quint32(packed.size()));
        appendU32(directory, quint32(data.size()));
        appendU16(directory, quint16(name.size()));
        appendU16(directory, 0);
        appendU16(directory, 0);
        appendU16(directory, 0);
        appendU16(directory, 0);
        appendU32(directory, 0);
        appendU32(directory, offset);
        directory += name;
    }

    // The map's pair keys sort by row and then column, which is the order sheet() needs to open
    // each row element once.
    QMap<std::pair<int, int>, Cell> m_cells;
    QStringList m_formats;
    bool m_date1904 = false;
};

} // namespace tovren::test
