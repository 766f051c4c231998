/*
 * Drives certificate printing from the main window. certificateReport builds the report engine,
 * printer, preview and designer hosts on first use and afterwards only refreshes the picture
 * folder. printCertificates turns the print-scope choice into records, asks about a failed SQL
 * statement, builds pages, lets the clerk decide about content that would print incomplete, shows
 * the preview and reports the outcome in the status bar. While the preview is open,
 * m_previewRecords holds the printed rows, which writeRecordFiles needs to write one PDF per
 * record. acceptTextOverflows and shrinkableTexts turn overflow findings into a question and can
 * turn on shrink-to-fit before building again.
 */
#include "app/AppInfo.h"
#include "app/batch/PerRecordPdfExport.h"
#include "app/batch/RecordFileNames.h"
#include "app/certificate/SavedCertificate.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/reportbridge/MainFormComponents.h"
#include "app/reportbridge/OverflowRecords.h"
#include "app/ui/CalibrationPagePrint.h"
#include "app/ui/ClerksRecord.h"
#include "app/ui/DbNavigator.h"
#include "app/ui/HourglassCursor.h"
#include "app/ui/MainWindow.h"
#include "report/designer/WidgetDesignerDialogs.h"
#include "report/designer/WidgetDesignerHost.h"
#include "report/dialogs/ReportMessageBoxes.h"
#include "report/dialogs/TqxDialogPageForm.h"
#include "report/dialogs/TqxProgressForm.h"
#include "report/engine/TextOverflowCheck.h"
#include "report/engine/TqxDBDataSet.h"
#include "report/engine/TqxDesignerHost.h"
#include "report/engine/TqxReport.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"
#include "report/output/QtPlatformPrinter.h"
#include "report/output/TqxPrinter.h"
#include "report/platform/DataFolders.h"
#include "report/platform/DialogProvider.h"
#include "report/preview/PreviewWindowHost.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <array>
#include <climits>

namespace tovren::app {

engine::TqxDBDataSet &TForm1::reportDataSet()
{
    return m_formComponents->reportDataSet();
}

// Passes the count box's text, not its value, so applyRecordCountText sees exactly what the box
// shows when it sets the data set's range.
void TForm1::applyRangeStep()
{
    applyRecordCountText(SpinEdit1->text(), reportDataSet());
}

dialogs::TqxProgressForm &TForm1::progressWindow()
{
    // Made on the first call, parented to the window and reused by every later call.
    if (!m_progressForm)
        m_progressForm = new dialogs::TqxProgressForm(this);
    return *m_progressForm;
}

// Kept so that a preview host made later by certificateReport gets it too; an existing host
// receives it at once.
void TForm1::setPreviewOpener(PreviewOpener opener)
{
    m_previewOpener = std::move(opener);
    if (m_previewHost)
        m_previewHost->setOpener(m_previewOpener);
}

// The first call builds the whole printing setup; later calls only set the picture folder, which
// is empty for a server database.
engine::TqxReport &TForm1::certificateReport()
{
    // Photos named per record lie beside the store the clerk has open now.
    const db::ConnectionSpec store = m_connection.spec();
    const QString pictureFolder = store.kind() == db::ConnectionSpec::Kind::Sqlite
                                      ? QFileInfo(store.sqlitePath()).absolutePath()
                                      : QString();
    if (m_report) {
        m_report->PictureFolder = pictureFolder;
        return *m_report;
    }
    // Order matters: the platform printer exists before TqxPrinter is initialized with it, and the
    // printer exists before the report that takes its pointer; the unique_ptr members own all of
    // them.
    m_platformPrinter = std::make_unique<output::QtPlatformPrinter>();
    m_printer = std::make_unique<output::TqxPrinter>();
    m_printer->initialize(m_platformPrinter.get());
    m_report = std::make_unique<engine::TqxReport>(
        QStringLiteral("qxReport1"), &m_formComponents->form(), m_components, m_printer.get());
    m_reportMessages = std::make_unique<dialogs::ReportMessageBoxes>(m_dialogs);
    m_report->setMessages(m_reportMessages.get());
    m_report->setDialogs(&m_dialogs);
    progressWindow().attachTo(*m_report);
    m_dialogPageHost = std::make_unique<dialogs::WidgetDialogPageHost>(this);
    m_report->setDialogPageHost(m_dialogPageHost.get());
    m_previewHost = std::make_unique<preview::PreviewWindowHost>(*m_printer, m_dialogs, this);
    m_previewHost->setOpener(m_previewOpener);
    m_previewHost->setSettingsStore(m_settings);
    // The calibration page outlines the fields of the template as the clerk has it now.
    m_previewHost->setCalibrationPagePrinter([this] {
        CalibrationPagePrint(*m_printer, m_dialogs, m_settings).print(m_report->templateBytes());
    });
    m_previewHost->setRecordFilesExport(
        [this](const QString &folder) { return writeRecordFiles(folder); });
    // Registered only after the host has its opener, settings store, calibration printer and
    // export hook.
    m_previewRegistration = std::make_unique<engine::TqxPreviewRegistration>(*m_previewHost);
    m_designerDialogs =
        designer::makeWidgetDesignerDialogs(*m_printer, m_dialogs, m_settings, this);
    m_designerHost = std::make_unique<designer::WidgetDesignerHost>(m_dialogs, *m_designerDialogs,
                                                                    m_settings, this);
    m_designerHost->setRecoveryFolder(platform::DataFolders::userDir(QStringLiteral("recovery")));
    m_designerHost->setRunner(m_designerRunner);
    m_designerHost->setUnsavedChangesQuestion([this](const designer::DesignerDocument &document) {
        using Answer = designer::TqxDesignerForm::UnsavedChanges;
        const QString name = document.isUntitled() ? QStringLiteral("未命名的报表")
                                                   : QFileInfo(document.documentName()).fileName();
        // choose returns the index of the pressed button; only index 2 marks the unsaved design as
        // kept, and any other result, such as a closed dialog, keeps the designer open.
        const int answer = m_dialogs.choose(
            QStringLiteral("%1 的修改还没有保存。").arg(name), QStringLiteral("关闭设计器"),
            {QStringLiteral("保存"), QStringLiteral("不保存, 放弃这些修改"),
             QStringLiteral("不保存, 但本次运行中打印时使用修改后的模板")});
        switch (answer) {
        case 0:
            return Answer::Save;
        case 1:
            return Answer::Discard;
        case 2:
            m_keptUnsavedDesign = true;
            return Answer::KeepUnsaved;
        default:
            return Answer::StayOpen;
        }
    });
    // The designer's preview walks the same query as a print does.
    m_designerHost->setPreviewRun([this](const std::function<void()> &buildAndShow) {
        // Held for the whole build and show, as in printCertificates, so the grid returns to the
        // clerk's record.
        const ClerksRecord onClerksRecord(*Aqy);
        buildAndShow();
    });
    m_designerRegistration = std::make_unique<engine::TqxDesignerRegistration>(*m_designerHost);
    m_previewHost->setPageEditor(m_designerHost.get());

    // The window reads its template once; the designer changes it in place, and every later
    // print uses what the clerk designed. A certificate the clerk saved comes first.
    const SavedCertificate saved(m_connection.spec().sqlitePath());
    // Set only when a saved certificate exists but cannot be read; the report then keeps its
    // built-in template and the status bar says so.
    m_savedTemplateUnreadable = saved.load(*m_report) == SavedCertificate::Loaded::SavedUnreadable;
    if (m_savedTemplateUnreadable)
        showStatus(
            QStringLiteral("保存的证书模板 %1 无法读入, 使用内置的证书模板").arg(saved.path()));
    updateTemplateName();
    m_report->PictureFolder = pictureFolder;
    return *m_report;
}

void TForm1::Button4Click()
{
    // The navigator's buttons are refreshed after printing, which posts the edited record and
    // moves through the query.
    guarded(QStringLiteral("无法打印证书。"), [this] { printCertificates(); });
    DBNavigator1->updateButtons();
}

// Returns true when printing may go on. It only asks when a failed statement is remembered and the
// grid still shows the same SQL as then; firstRow 0 with count 5 is put as records 1 to 5.
bool TForm1::confirmPrintAfterFailedStatement(qsizetype firstRow, qsizetype count)
{
    // Once the grid shows another query, the failed statement no longer stands behind it.
    if (!m_failedStatement || m_failedStatement->shownSql != Aqy->sql())
        return true;
    // Collapses whitespace into one line and cuts it to 200 characters plus an ellipsis.
    const auto shortened = [](const QString &sql) {
        constexpr int kLongest = 200;
        const QString line = sql.simplified();
        return line.size() > kLongest ? line.left(kLongest) + QStringLiteral("…") : line;
    };
    const QString question =
        QStringLiteral("SQL 框中的语句没有执行成功:\n%1\n\n表格仍显示之前的查询:\n%2\n\n"
                       "将按这个查询打印 %3 张证书 (第 %4 条到第 %5 条记录)。\n要打印吗?")
            .arg(shortened(m_failedStatement->statement), shortened(m_failedStatement->shownSql))
            .arg(count)
            .arg(firstRow + 1)
            .arg(firstRow + count);
    if (m_dialogs.messageBox(question, QStringLiteral("确认"),
                             platform::mb_YesNo | platform::mb_IconWarning) != platform::mrYes)
        return false;
    // Asked and answered: the clerk now knows what the grid shows.
    m_failedStatement.reset();
    return true;
}

void TForm1::printCertificates()
{
    if (!Aqy->isActive()) {
        showError(QStringLiteral("数据库没有打开, 没有可打印的证书。\n"
                                 "请先用 \"选择数据库\" 打开数据库, 或按 \"刷新\" 再试。"));
        return;
    }
    Aqy->post(); // a record being edited is printed as the clerk typed it
    if (Aqy->recordCount() == 0) {
        // The report would still make one blank certificate from an empty query.
        showError(QStringLiteral("查询中没有记录, 没有可打印的证书。"));
        return;
    }
    std::optional<RecordSpan> span;
    switch (printScope()) {
    case PrintScope::FirstRecords:
        break;
    case PrintScope::CurrentRecord:
        // recNo counts from zero and recordSpan from one, so this asks for just the current
        // record; with no current record the span stays empty and is refused below.
        span = recordSpan(Aqy->recNo() + 1, Aqy->recNo() + 1, Aqy->recordCount());
        break;
    case PrintScope::RecordSpan:
        // An empty span means no record lies in the range: records 20 to 30 of a 12-record query,
        // for one.
        span = recordSpan(SpanFirstBox->value(), SpanLastBox->value(), Aqy->recordCount());
        if (!span) {
            showError(QStringLiteral("第 %1 条到第 %2 条之间没有记录 (查询中共有 %3 条记录)。")
                          .arg(SpanFirstBox->value())
                          .arg(SpanLastBox->value())
                          .arg(Aqy->recordCount()));
            return;
        }
        break;
    }
    // Only the current-record scope can get here with an empty span, because the record-span case
    // has already returned.
    if (printScope() != PrintScope::FirstRecords && !span) {
        showError(QStringLiteral("没有当前记录, 没有可打印的证书。"));
        return;
    }

    engine::TqxReport &report = certificateReport();
    if (report.Pages().Count() == 0) {
        showError(QStringLiteral("证书模板中没有页, 无法打印。"));
        return;
    }

    engine::TqxPreviewOutcome outcome = engine::TqxPreviewOutcome::NoPages;
    bool declined = false;
    {
        // The grid stays on the clerk's record while the report walks the query, and comes
        // back to it afterwards, whatever the build did.
        const ClerksRecord onClerksRecord(*Aqy);
        engine::TqxDBDataSet &source = reportDataSet();
        if (span) {
            Aqy->moveTo(span->firstRow);
            applyRecordSpan(*span, source);
            // Expected pages are clamped to INT_MAX because the report keeps them as int.
            report.ExpectedPageCount = int(std::min<qsizetype>(span->count, INT_MAX));
        } else {
            applyRangeStep();
            const qsizetype count = Aqy->recordCount();
            // With a count box of 5 and a counted range end: 5 pages from 12 records, 3 from 3
            // records; any other range end expects every record.
            report.ExpectedPageCount =
                int(std::min<qsizetype>(source.rangeEnd() == engine::reCount
                                            ? std::min<qsizetype>(source.rangeEndCount(), count)
                                            : count,
                                        INT_MAX));
        }
        // The range starts at the first record, or at the one the query stands on.
        const qsizetype firstShownRow = source.rangeBegin() == engine::rbFirst ? 0 : Aqy->recNo();
        if (!confirmPrintAfterFailedStatement(firstShownRow, report.ExpectedPageCount)) {
            showStatus(QStringLiteral("未打印"));
            return;
        }
        // What a build would cut off is said before a form is spent; the clerk may go on.
        const bool complete = report.BuildPages();
        declined = complete && !acceptTextOverflows(report, firstShownRow);
        if (!declined) {
            m_previewRecords = RecordSpan{firstShownRow, report.ExpectedPageCount};
            // The rows stand only while PreviewPages runs; the guard clears them on any return, so
            // writeRecordFiles refuses outside the preview.
            const auto shown = qScopeGuard([this] { m_previewRecords.reset(); });
            outcome = report.PreviewPages();
        }
    }
    // Read after the ClerksRecord scope has ended, while the built pages are still there to count.
    const bool cancelled = report.BuildCancelled();
    const int built = int(report.EMFPages().Count());
    // A failed build has shown its message and a cancelled one was the person's choice; a build
    // that ran through and made no page must not pass for a print.
    const bool silentlyEmpty = !declined && outcome == engine::TqxPreviewOutcome::NoPages &&
                               report.lastMessage().isEmpty() && !report.StopRequested;
    // A closed preview leaves the report with no prepared pages.
    report.EMFPages().Clear();
    // Only one line is shown, checked in this order; an outcome other than Shown that fits none of
    // these leaves the status bar as it is.
    if (declined)
        showStatus(QStringLiteral("未打印: 有内容印不完整, 请先修改数据、照片或模板"));
    else if (silentlyEmpty)
        showError(QStringLiteral("报表没有生成任何页, 没有可打印的证书。"));
    else if (cancelled)
        showStatus(QStringLiteral("已取消: 只生成了 %1 / %2 张证书")
                       .arg(built)
                       .arg(report.ExpectedPageCount));
    else if (outcome == engine::TqxPreviewOutcome::Shown)
        showStatus(QStringLiteral("已生成 %1 张证书").arg(built));
}

// Called from the preview's export hook. It refuses unless the preview was built here from the
// query's records, then writes one PDF per previewed record into the folder.
bool TForm1::writeRecordFiles(const QString &folder)
{
    if (!m_previewRecords || m_previewRecords->count <= 0 || !m_report) {
        showError(QStringLiteral("这些页不是刚从数据库的记录生成的, 无法按记录写成 PDF 文件。"));
        return false;
    }
    QStringList written;
    try {
        const HourglassCursor hourglass;
        // Named as `tovren build --pdf-each` names them, so a record gets the same file either way.
        const QStringList names =
            recordFileNames(*Aqy, defaultRecordNameExpression(), QStringLiteral(".pdf"))
                .mid(m_previewRecords->firstRow, m_previewRecords->count);
        // A report of its own: the preview keeps showing the pages it has.
        engine::TqxReport exporter(QStringLiteral("qxReport1"), &m_formComponents->form(),
                                   m_components, m_printer.get());
        QBuffer stream;
        // The exporter reads the template bytes the window's report holds now, including changes
        // made in the designer.
        stream.setData(m_report->templateBytes());
        stream.open(QIODevice::ReadOnly);
        exporter.ReadTemplate(stream);
        exporter.Title = m_report->Title;
        PerRecordPdfExport each(exporter, reportDataSet(), *Aqy);
        // Uses as many threads as the machine reports, but at least one.
        each.threads = std::max(1, QThread::idealThreadCount());
        written = each.write(folder, names, m_previewRecords->firstRow);
    } catch (const std::exception &error) {
        showError(QStringLiteral("没有写入 PDF 文件。\n") + QString::fromUtf8(error.what()));
        return false;
    }
    // The count given is what write returned, not the number of previewed records.
    m_dialogs.messageBox(QStringLiteral("已在 %1 中写入 %2 个 PDF 文件, 每条记录一个。")
                             .arg(QDir::toNativeSeparators(folder))
                             .arg(written.size()),
                         QString::fromLatin1(kApplicationTitle),
                         platform::mb_Ok | platform::mb_IconInformation);
    return true;
}

// Returns true to go on printing. A 120-character line is cut to 89 characters plus an ellipsis;
// 15 lines become the first 10 and one line saying 5 more.
bool TForm1::acceptTextOverflows(engine::TqxReport &report, qsizetype firstRecordRow)
{
    // The question must fit a small laptop's screen, buttons included.
    constexpr qsizetype kListedLines = 10;
    constexpr qsizetype kLineCharacters = 90;
    std::vector<engine::TextOverflow> overflows = engine::findTextOverflows(report.EMFPages());
    if (overflows.empty())
        return true;
    nameOverflowRecords(overflows, report, firstRecordRow, report.ExpectedPageCount);
    // Codes that print blank come first and missing photos, often many, last, so a long list
    // still shows every kind of problem; the count of each kind heads it.
    enum Kind { Code, Text, Photo, KindCount };
    // Any cut other than Unprintable counts as text; an unprintable value in the field 照片 counts
    // as a photo, otherwise as a code.
    const auto kindOf = [](const engine::TextOverflow &overflow) {
        if (overflow.cut != engine::TextOverflow::Cut::Unprintable)
            return Text;
        return overflow.field == QStringLiteral("照片") ? Photo : Code;
    };
    // A stable sort keeps each kind's findings in the order they were found.
    std::stable_sort(overflows.begin(), overflows.end(),
                     [&](const engine::TextOverflow &a, const engine::TextOverflow &b) {
                         return kindOf(a) < kindOf(b);
                     });
    std::array<qsizetype, KindCount> counts{};
    for (const engine::TextOverflow &overflow : overflows)
        ++counts[kindOf(overflow)];
    QStringList kinds;
    const std::array<QString, KindCount> kindNames{QStringLiteral("条码印不出来"),
                                                   QStringLiteral("文字放不下"),
                                                   QStringLiteral("照片缺失或读不出来")};
    for (int kind = 0; kind < KindCount; ++kind) {
        if (counts[kind] > 0)
            kinds << QStringLiteral("%1 %2 处").arg(kindNames[kind]).arg(counts[kind]);
    }
    QStringList lines = engine::describeTextOverflows(overflows);
    for (QString &line : lines) {
        if (line.size() > kLineCharacters)
            line = line.left(kLineCharacters - 1) + u'…';
    }
    if (lines.size() > kListedLines) {
        const qsizetype more = lines.size() - kListedLines;
        lines.resize(kListedLines);
        lines << QStringLiteral("……还有 %1 处").arg(more);
    }
    const QString listed = QStringLiteral("有 %1 处内容印不完整 (%2):\n\n%3\n\n")
                               .arg(overflows.size())
                               .arg(kinds.join(QStringLiteral(", ")), lines.join(u'\n'));
    const std::vector<model::TqxMemoView *> shrinkable = shrinkableTexts(report, overflows);
    // With no field that could shrink, the clerk only chooses yes or no.
    if (shrinkable.empty())
        return m_dialogs.messageBox(
                   listed + QStringLiteral("仍要继续打印吗?"), QStringLiteral("内容印不完整"),
                   platform::mb_YesNo | platform::mb_IconWarning) == platform::mrYes;
    QStringList fields;
    for (const model::TqxMemoView *text : shrinkable)
        fields << text->Name;
    const int answer = m_dialogs.choose(
        listed + QStringLiteral("可以为放不下的字段 (%1) 打开 \"缩小字体以适应\": 放不下的值"
                                "自动用小一些的字号印出, 最小 6 磅。保存证书模板后一直有效。")
                     .arg(fields.join(QStringLiteral(", "))),
        QStringLiteral("内容印不完整"),
        {QStringLiteral("缩小字体后打印"), QStringLiteral("照样打印")});
    // Button 1 prints as is, button 0 shrinks; any other answer, such as a closed dialog, declines
    // the print.
    if (answer == 1)
        return true;
    if (answer != 0)
        return false;
    // The flag is set on the template's own objects, so it also shapes every later build.
    for (model::TqxMemoView *text : shrinkable)
        text->setFlag(model::TqxMemoView::kShrinkToFitFlag, true);
    showStatus(QStringLiteral("已为 %1 个字段打开 \"缩小字体以适应\"").arg(shrinkable.size()));
    // Built again with the smaller sizes; what even the smallest cannot hold is asked about.
    return report.BuildPages() && acceptTextOverflows(report, firstRecordRow);
}

// Collects the names of objects cut in height or width, then returns the text objects on every
// template page with those names that have neither shrink-to-fit nor auto-width set.
std::vector<model::TqxMemoView *>
TForm1::shrinkableTexts(engine::TqxReport &report,
                        const std::vector<engine::TextOverflow> &overflows) const
{
    QSet<QString> cutNames;
    for (const engine::TextOverflow &overflow : overflows) {
        if (overflow.cut == engine::TextOverflow::Cut::Height ||
            overflow.cut == engine::TextOverflow::Cut::Width)
            cutNames.insert(overflow.objectName);
    }
    std::vector<model::TqxMemoView *> texts;
    for (int page = 0; page < report.Pages().Count(); ++page) {
        model::TqxPage &templatePage = *report.Pages().page(page);
        for (qsizetype i = 0; i < templatePage.objectCount(); ++i) {
            auto *text = dynamic_cast<model::TqxMemoView *>(templatePage.object(i));
            if (text && cutNames.contains(text->Name) &&
                !text->flag(model::TqxMemoView::kShrinkToFitFlag) &&
                !text->flag(model::TqxMemoView::kAutoWidthFlag))
                texts.push_back(text);
        }
    }
    return texts;
}

} // namespace tovren::app
