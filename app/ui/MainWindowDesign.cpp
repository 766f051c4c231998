/*
 * Keeps the certificate template's status line and runs the commands that change which template
 * the next print uses. These commands restore the built-in template, run the designer on the
 * certificate, and open a template or prepared report given as a file. Before a designer run,
 * runDesigner saves the template's bytes, name and modified flag. If the clerk turns down a
 * different report left open in the designer, it reads the old template back. After each change,
 * updateTemplateName reads the report's FileName and Modified flag, the saved file beside the
 * store and the unreadable flag.
 */
#include "app/certificate/SavedCertificate.h"
#include "app/db/DbConnection.h"
#include "app/ui/DocumentKind.h"
#include "app/ui/MainWindow.h"
#include "report/designer/WidgetDesignerHost.h"
#include "report/engine/TqxReport.h"
#include "report/platform/DialogProvider.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>

namespace tovren::app {

namespace {

/// Reads @p templateBytes back into @p report under the file name it had.
void putTemplateBack(engine::TqxReport &report, const QByteArray &templateBytes,
                     const QString &fileName)
{
    // The bytes are read from memory, so putting the old template back does not depend on any file
    // still being there.
    QBuffer buffer;
    buffer.setData(templateBytes);
    buffer.open(QIODevice::ReadOnly);
    // The report is cleared before reading, so nothing of the template being dropped stays behind.
    // The name is set after the read so the report keeps the name it had before.
    report.ClearReport();
    report.ReadTemplate(buffer);
    report.FileName = fileName;
}

} // namespace

QString TForm1::templateText() const
{
    return m_templateLabel->text();
}

void TForm1::updateTemplateName()
{
    // The report is read on the first print or design; until then the saved certificate beside
    // the store is what it will read.
    const SavedCertificate saved(m_connection.spec().sqlitePath());
    QString name;
    QString path = saved.path();
    // The checks run from most to least specific. Unsaved changes come first, even on an untitled
    // report. Next comes an untitled report, then a file other than the saved one, and only then
    // the saved or built-in certificate.
    if (m_report && m_report->Modified) {
        path = m_report->FileName;
        name = QStringLiteral("%1 的没有保存的修改 (只用于本次运行)")
                   .arg(m_report->FileName == QStringLiteral("Untitled")
                            ? QStringLiteral("未命名的报表")
                            : QFileInfo(path).fileName());
    } else if (m_report && m_report->FileName == QStringLiteral("Untitled")) {
        // An untitled report has no file, so its tooltip is left empty.
        path.clear();
        name = QStringLiteral("未命名的报表 (只用于本次运行)");
    } else if (m_report && m_report->FileName != saved.path()) {
        path = m_report->FileName;
        name = QStringLiteral("模板文件 %1").arg(QFileInfo(path).fileName());
    } else if (m_savedTemplateUnreadable) {
        name = QStringLiteral("内置 (%1 无法读入)").arg(QFileInfo(path).fileName());
    } else if (saved.exists()) {
        name = QStringLiteral("保存的 %1").arg(QFileInfo(path).fileName());
    } else {
        name = QStringLiteral("内置");
    }
    m_templateLabel->setText(QStringLiteral("证书模板: %1").arg(name));
    m_templateLabel->setToolTip(QDir::toNativeSeparators(path));
}

void TForm1::restoreBuiltInTemplate()
{
    const SavedCertificate saved(m_connection.spec().sqlitePath());
    // The question depends on whether there is a saved file to rename. Without one, only designer
    // changes not yet saved are lost.
    const QString question =
        saved.exists()
            ? QStringLiteral("恢复内置的证书模板吗?\n\n保存的证书模板 %1 将改名为 %2 留作备份, "
                             "以后打印和以后启动都使用内置的模板。")
                  .arg(QDir::toNativeSeparators(saved.path()),
                       QFileInfo(saved.path()).fileName() + QStringLiteral(".bak"))
            : QStringLiteral("恢复内置的证书模板吗?\n\n在设计器中所做而没有保存的修改将不再使用。");
    if (m_dialogs.messageBox(question, QStringLiteral("恢复内置模板"),
                             platform::mb_YesNo | platform::mb_IconQuestion) != platform::mrYes)
        return;
    QString error;
    if (!saved.restoreBuiltIn(&error)) {
        showError(QStringLiteral("无法恢复内置的证书模板。\n") + error);
        return;
    }
    // With the saved file moved aside, loading reads the built-in certificate.
    if (m_report)
        saved.load(*m_report);
    m_savedTemplateUnreadable = false;
    updateTemplateName();
    showStatus(QStringLiteral("已恢复内置的证书模板"));
}

void TForm1::setDesignerRunner(DesignerRunner runner)
{
    m_designerRunner = std::move(runner);
    // A host that already exists gets the new runner at once.
    if (m_designerHost)
        m_designerHost->setRunner(m_designerRunner);
}

void TForm1::Button5Click()
{
    guarded(QStringLiteral("无法打开报表设计器。"), [this] { designCertificate(); });
}

void TForm1::designCertificate()
{
    applyRangeStep();
    runDesigner(certificateReport());
}

void TForm1::runDesigner(engine::TqxReport &report)
{
    // A snapshot taken before the designer opens, so that a report the clerk turns down can be put
    // back as it was.
    const QByteArray before = report.templateBytes();
    const QString beforeName = report.FileName;
    const bool beforeModified = report.Modified;
    // Reset on every run, so a choice made in an earlier run does not skip the question below.
    m_keptUnsavedDesign = false;
    report.OpenDesigner();

    const SavedCertificate saved(m_connection.spec().sqlitePath());
    // The saved file is now open and readable, so the built-in certificate no longer stands in for
    // it.
    if (saved.exists() && report.FileName == saved.path() && !report.Modified)
        m_savedTemplateUnreadable = false;
    // A report made with 新建 or opened in the designer is printed only when the clerk says so.
    if (!m_keptUnsavedDesign && report.FileName != beforeName && report.FileName != saved.path()) {
        const QString other = report.FileName == QStringLiteral("Untitled")
                                  ? QStringLiteral("未命名的报表")
                                  : QFileInfo(report.FileName).fileName();
        const QString text = QStringLiteral("设计器关闭时打开的是 %1, 不是证书模板。\n\n"
                                            "以后打印证书时使用哪一个?")
                                 .arg(other);
        const int answer = m_dialogs.choose(text, QStringLiteral("证书模板"),
                                            {QStringLiteral("仍使用原来的证书模板"),
                                             QStringLiteral("本次运行中使用 %1").arg(other)});
        // Only choosing the second option keeps the other report; any other answer puts the
        // certificate back. DesignChanged is cleared so the status line does not announce a change
        // that was undone.
        if (answer != 1) {
            putTemplateBack(report, before, beforeName);
            report.Modified = beforeModified;
            report.DesignChanged = false;
        }
    }
    updateTemplateName();
    if (report.DesignChanged)
        showStatus(m_templateLabel->text());
}

void TForm1::openDocument(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    // Checked first, so a missing file or a folder gets a plain message instead of one from the
    // reader.
    if (!QFileInfo(fileName).isFile()) {
        showError(QStringLiteral("找不到文件 %1。").arg(shown));
        return;
    }
    switch (documentKind(fileName)) {
    case DocumentKind::Template:
        guarded(QStringLiteral("无法在设计器中打开 %1。").arg(shown),
                [&] { designTemplateFile(fileName); });
        break;
    case DocumentKind::PreparedReport:
        guarded(QStringLiteral("无法预览 %1。").arg(shown), [&] { previewPagesFile(fileName); });
        break;
    case DocumentKind::None:
        showError(QStringLiteral("无法打开 %1: 只能打开报表模板 (.qxf) 和准备好的报表 (.qxp)。")
                      .arg(shown));
        break;
    }
}

void TForm1::designTemplateFile(const QString &fileName)
{
    engine::TqxReport &report = certificateReport();
    // The current template is kept in memory, because a failed load could leave the report empty.
    const QByteArray previous = report.templateBytes();
    const QString previousName = report.FileName;
    const bool loaded = report.LoadTemplate(fileName);
    const model::TemplateReadResult result = report.lastReadResult();
    // Missing add-in classes were named by the reader; the rest of the template is still worth
    // designing. Anything worse leaves the certificate as it was, so the next print is not blank.
    if (!loaded || (result != model::TemplateReadResult::Loaded &&
                    result != model::TemplateReadResult::MissingClasses)) {
        putTemplateBack(report, previous, previousName);
        // Only a load that failed outright gets a message here; a file that loaded with some other
        // bad result is put back without one.
        if (!loaded)
            showError(QStringLiteral("无法读取文件 %1。").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    applyRangeStep();
    runDesigner(report);
    showStatus(m_templateLabel->text());
}

void TForm1::previewPagesFile(const QString &fileName)
{
    engine::TqxReport &report = certificateReport();
    // The report names a damaged file itself.
    if (!report.LoadPagesFile(fileName))
        return;
    // A closed preview leaves the report with no prepared pages, as after a print run.
    const auto cleared = qScopeGuard([&] { report.EMFPages().Clear(); });
    if (report.PreviewPages() == engine::TqxPreviewOutcome::NoPages)
        showError(QStringLiteral("文件 %1 中没有页。").arg(QDir::toNativeSeparators(fileName)));
}

} // namespace tovren::app
