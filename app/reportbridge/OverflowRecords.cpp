#include "app/reportbridge/OverflowRecords.h"

#include "app/db/InfoTable.h"
#include "report/barcode/TqxBarcodeView.h"
#include "report/engine/TextOverflowCheck.h"
#include "report/engine/TqxEMFPages.h"
#include "report/engine/TqxReport.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"

#include <QHash>
#include <QRegularExpression>

namespace tovren::app {

namespace {

/// The fields a text object's brackets name, such as City in [Aqy."City"].
QStringList fieldsShownBy(const model::TqxMemoView &memo)
{
    static const QRegularExpression field(QStringLiteral(R"re(\[\s*\w+\s*\.\s*"([^"]+)"\s*\])re"));
    QStringList fields;
    for (const QString &line : memo.Memo) {
        for (const QRegularExpressionMatch &match : field.globalMatch(line))
            fields << match.captured(1);
    }
    return fields;
}

QString titled(const QString &fieldName)
{
    const QString label = db::InfoTable::labelFor(fieldName);
    return label.isEmpty() ? fieldName : label;
}

/// What the texts named @p objectNames show on page @p index, in that order, read from the
/// page's records: unpacking every listed page would keep all of them alive to the end.
QStringList shownTexts(engine::TqxEMFPages &pages, qsizetype index, const QStringList &objectNames)
{
    QStringList shown(objectNames.size());
    qsizetype missing = objectNames.size();
    pages.VisitPageRecords(index, [&](engine::PreparedRecord &record) {
        if (missing == 0 || record.kind() != model::okText)
            return;
        const auto *memo = dynamic_cast<const model::TqxMemoView *>(&record.object());
        const qsizetype at = memo ? objectNames.indexOf(memo->Name) : -1;
        if (at < 0 || !shown[at].isNull())
            return;
        shown[at] = memo->Memo.join(QString()).remove(QChar(1)).trimmed();
        --missing;
    });
    return shown;
}

} // namespace

void nameOverflowRecords(std::vector<engine::TextOverflow> &overflows, engine::TqxReport &report,
                         qsizetype firstRecordRow, qsizetype recordCount)
{
    if (overflows.empty() || report.Pages().Count() == 0 ||
        report.EMFPages().Count() != recordCount)
        return;
    // Which template object shows which field, and which ones show who the graduate is.
    QHash<QString, QStringList> fieldsOf;
    QString studentNumberObject;
    QString nameObject;
    const model::TqxPage &form = *report.Pages().page(0);
    for (qsizetype i = 0; i < form.objectCount(); ++i) {
        const model::TqxView *view = form.object(i);
        // Pictures and codes are named by what they show, as the clerk knows them.
        if (view->ObjectKind == model::okPicture)
            fieldsOf.insert(view->Name, {QStringLiteral("照片")});
        else if (view->className() == QLatin1String(barcode::TqxBarcodeView::kClassName))
            fieldsOf.insert(view->Name, {QStringLiteral("条码")});
        const auto *memo = dynamic_cast<const model::TqxMemoView *>(view);
        if (!memo)
            continue;
        const QStringList fields = fieldsShownBy(*memo);
        fieldsOf.insert(memo->Name, fields);
        if (fields == QStringList{QStringLiteral("StudID")} && studentNumberObject.isEmpty())
            studentNumberObject = memo->Name;
        if (fields == QStringList{QStringLiteral("Name")} && nameObject.isEmpty())
            nameObject = memo->Name;
    }

    engine::TqxEMFPages &pages = report.EMFPages();
    for (engine::TextOverflow &overflow : overflows) {
        const qsizetype index = overflow.pageNumber - 1;
        if (index < 0 || index >= pages.Count())
            continue;
        QStringList who;
        for (const QString &shown : shownTexts(pages, index, {studentNumberObject, nameObject})) {
            if (!shown.isEmpty())
                who << shown;
        }
        overflow.record = QStringLiteral("第 %1 条记录").arg(firstRecordRow + overflow.pageNumber);
        if (!who.isEmpty())
            overflow.record += u' ' + who.join(u' ');
        QStringList fields;
        for (const QString &field : fieldsOf.value(overflow.objectName))
            fields << titled(field);
        overflow.field = fields.join(QStringLiteral("、"));
    }
}

} // namespace tovren::app
