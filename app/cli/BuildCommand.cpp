/*
 * Implements the build command, which turns query records into certificate pages and writes them
 * out. It checks every option and output path first, then opens the store and runs the query. It
 * takes the template from --template, else from a certificate saved beside the store, else from
 * the built-in form, and builds all pages into one report. It then warns about cut-off text and
 * only afterwards finishes the .qxp file, the combined PDF and the per-record PDFs. Problems found
 * before the build are thrown; problems found after it return 1 with a message on the error
 * stream.
 */
#include "app/batch/PerRecordPdfExport.h"
#include "app/batch/RecordFileNames.h"
#include "app/certificate/CertificateTemplate.h"
#include "app/certificate/SavedCertificate.h"
#include "app/cli/Arguments.h"
#include "app/cli/Commands.h"
#include "app/cli/OutputFile.h"
#include "app/cli/StoreArgument.h"
#include "app/cli/TemplateFile.h"
#include "app/cli/TerminalProgress.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/reportbridge/MainFormComponents.h"
#include "app/reportbridge/OverflowRecords.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/PagesFileSave.h"
#include "report/engine/PdfExportFilter.h"
#include "report/engine/TextOverflowCheck.h"
#include "report/engine/TqxDBDataSet.h"
#include "report/engine/TqxReport.h"
#include "report/model/ReportFormData.h"
#include "report/output/TqxPrinter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace tovren::cli {

namespace {

/// Report messages go to the command's error stream.
class StreamMessages : public engine::TqxReportMessages
{
public:
    explicit StreamMessages(QTextStream &err)
        : m_err(err)
    {}
    // Carriage returns in the engine's text become newlines, so a multi-line message prints as
    // separate terminal lines. The flush puts it on screen before anything written later.
    void showError(const QString &caption, const QString &text) override
    {
        QString shown = text;
        shown.replace(u'\r', u'\n');
        m_err << caption << ": " << shown << '\n';
        m_err.flush();
    }

private:
    // A reference to the command's stream, so this object must not outlive the CommandIo it was
    // made from.
    QTextStream &m_err;
};

// CommandLineDialogs answers any password prompt from --password. It is attached only for the read
// and detached right after, because it is a local that dies when this function returns.
// acceptTemplateRead decides, from the read result and any missing component classes, whether to
// throw or go on. A template that reads but has no pages is refused here.
void loadTemplateFile(engine::TqxReport &report, const QString &path,
                      const std::optional<QString> &password, MissingClasses missing, CommandIo &io)
{
    QFile file(path);
    openTemplateFile(file);
    CommandLineDialogs dialogs(password);
    report.setDialogs(&dialogs);
    const model::TemplateReadResult result = report.ReadTemplate(file, model::TemplateOrigin::File);
    report.setDialogs(nullptr);
    acceptTemplateRead({result, report.missingClasses(), report.templateReadFailure()}, path,
                       missing, io, QStringLiteral("加上 --ignore-missing 可略去这些对象照常生成"));
    if (report.Pages().Count() == 0)
        throw std::runtime_error(QStringLiteral("模板文件 %1 中没有页").arg(path).toStdString());
}

// Reads the form compiled into the program. An absent stream becomes an empty buffer, and any
// result other than Loaded, or a template with no pages, throws.
void loadBuiltInTemplate(engine::TqxReport &report)
{
    const std::optional<QByteArray> stream =
        model::readReportFormData(app::certificateReportForm(), true);
    QBuffer buffer;
    buffer.setData(stream.value_or(QByteArray()));
    buffer.open(QIODevice::ReadOnly);
    if (report.ReadTemplate(buffer) != model::TemplateReadResult::Loaded ||
        report.Pages().Count() == 0)
        throw std::runtime_error("内置的证书模板无法读入");
}

// The steps run in a fixed order: option and writable-output checks, then the store and query,
// then file names, template, build, overflow check and outputs. A mistyped option therefore fails
// in a moment rather than after a long build. Returns 0 only when every requested output was
// written.
int runBuild(const QStringList &words, CommandIo &io)
{
    const Arguments arguments(words,
                              {QStringLiteral("template"), QStringLiteral("password"),
                               QStringLiteral("database"), QStringLiteral("sql"),
                               QStringLiteral("count"), QStringLiteral("qxp"),
                               QStringLiteral("pdf"), QStringLiteral("pdf-each"),
                               QStringLiteral("name"), QStringLiteral("threads")},
                              {QStringLiteral("ignore-missing"), QStringLiteral("strict")});
    if (!arguments.positional().isEmpty())
        throw UsageError(QStringLiteral("多余的参数: %1 (输出文件要用 --pdf 或 --qxp 指定)")
                             .arg(arguments.positional().join(u' ')));
    // The default "-" stands for an absent option, so only an option given as blank or spaces is
    // refused.
    for (const QString &option : {QStringLiteral("qxp"), QStringLiteral("pdf")}) {
        if (arguments.value(option, QStringLiteral("-")).trimmed().isEmpty())
            throw UsageError(QStringLiteral("选项 --%1 需要一个文件名").arg(option));
    }
    // --pdf-each names a folder, so it is tested separately from the two file options above.
    const std::optional<QString> eachFolder = arguments.value(QStringLiteral("pdf-each"));
    if (eachFolder && eachFolder->trimmed().isEmpty())
        throw UsageError(QStringLiteral("选项 --pdf-each 需要一个文件夹"));
    // Building pages that no file receives would only look like success.
    if (!eachFolder && !arguments.value(QStringLiteral("pdf")) &&
        !arguments.value(QStringLiteral("qxp")))
        throw UsageError(
            QStringLiteral("没有指定输出: 请用 --pdf 文件、--qxp 文件或 --pdf-each 文件夹"));
    // --name only shapes per-record file names, so it is refused without --pdf-each.
    if (arguments.value(QStringLiteral("name")) && !eachFolder)
        throw UsageError(QStringLiteral("选项 --name 只与 --pdf-each 一起使用"));
    // The folder is checked before anything is built.
    if (eachFolder)
        requireWritableFolder(*eachFolder);
    // The thread count must lie in 1..64. The default is idealThreadCount, raised to 1 when that
    // reports 0 or less.
    constexpr int kMostThreads = 64;
    const int threads =
        arguments.intValue(QStringLiteral("threads"), std::max(1, QThread::idealThreadCount()));
    if (threads < 1 || threads > kMostThreads)
        throw UsageError(QStringLiteral("--threads 应为 1 到 %1 之间的整数").arg(kMostThreads));
    // 0 stands for every record, for example --count 0 on a 500-record query builds 500
    // certificates.
    const int count = arguments.intValue(QStringLiteral("count"), 0);
    if (count < 0)
        throw UsageError(QStringLiteral("--count 不能为负数"));
    // Both output paths are checked before the database is opened.
    for (const QString &option : {QStringLiteral("qxp"), QStringLiteral("pdf")}) {
        if (const std::optional<QString> output = arguments.value(option))
            requireWritableOutput(*output);
    }

    // existingStore is asked again below, with the same --database value, for the saved
    // certificate and the picture folder.
    db::TDbConnection connection(existingStore(arguments.value(QStringLiteral("database"))));
    connection.open();
    db::TDbQuery query(connection);
    // Without --sql the whole info table is read.
    const QString sql =
        arguments.value(QStringLiteral("sql"), QStringLiteral("Select * from info"));
    query.setSql(sql);
    // Only EDatabaseError is reworded with the SQL text; other exceptions pass through unchanged.
    try {
        query.open();
    } catch (const db::EDatabaseError &error) {
        throw std::runtime_error(
            QStringLiteral("查询 \"%1\" 失败: %2").arg(sql, error.message()).toStdString());
    }
    // The report would still make one blank certificate from an empty query.
    if (query.recordCount() == 0)
        throw std::runtime_error(
            QStringLiteral("查询 \"%1\" 中没有记录, 没有可生成的证书, 未写入文件")
                .arg(sql)
                .toStdString());

    // Every file is named before any page is built, so a bad name expression costs nothing.
    QStringList eachNames;
    // recordFileNames evaluates the name expression for each record and adds the .pdf extension.
    // Without --name, app::defaultRecordNameExpression is used.
    if (eachFolder)
        eachNames = app::recordFileNames(
            query, arguments.value(QStringLiteral("name"), app::defaultRecordNameExpression()),
            QStringLiteral(".pdf"));
    // --count takes the first records here too; their names are as in the whole set.
    if (count > 0)
        eachNames = eachNames.mid(0, count);

    // The report keeps pointers to the form, registry and printer, so those are declared before it
    // and outlive it.
    engine::TqxComponentRegistry registry;
    app::MainFormComponents components(query, registry);
    output::TqxPrinter printer;
    // Initialised without a platform printer, unlike print and calibrate, which pass a
    // QtPlatformPrinter.
    printer.initialize(nullptr);
    engine::TqxReport report(QStringLiteral("qxReport1"), &components.form(), registry, &printer);
    StreamMessages messages(io.err);
    TerminalProgress progress(io.err);
    report.setMessages(&messages);
    report.setProgressSink(&progress);
    // The template comes from --template if given, else from a certificate saved beside the store,
    // else from the built-in form.
    if (const std::optional<QString> path = arguments.value(QStringLiteral("template")))
        loadTemplateFile(report, *path, arguments.value(QStringLiteral("password")),
                         arguments.flag(QStringLiteral("ignore-missing")) ? MissingClasses::Accept
                                                                          : MissingClasses::Refuse,
                         io);
    else if (const app::SavedCertificate saved(
                 existingStore(arguments.value(QStringLiteral("database"))).sqlitePath());
             saved.exists()) {
        // Any load outcome other than Saved throws, so a damaged saved template never falls back
        // silently to the built-in one.
        if (saved.load(report) != app::SavedCertificate::Loaded::Saved)
            throw std::runtime_error(
                QStringLiteral("保存的证书模板 %1 无法读入").arg(saved.path()).toStdString());
        // The chosen source is reported on standard output.
        io.out << QStringLiteral("使用保存的证书模板 %1\n").arg(saved.path());
    } else {
        loadBuiltInTemplate(report);
    }

    // Photos named per record lie beside an SQLite store; for a server store, beside the
    // template file, else in the working folder.
    if (const db::ConnectionSpec store = existingStore(arguments.value(QStringLiteral("database")));
        store.kind() == db::ConnectionSpec::Kind::Sqlite)
        report.PictureFolder = QFileInfo(store.sqlitePath()).absolutePath();

    // The record-count box of the main window: 0 prints every record.
    engine::TqxDBDataSet &source = components.reportDataSet();
    // For example, --count 5 sets the end to reCount with a count of 5. Without --count the end is
    // reLast, which takes every record from the first.
    source.setRangeBegin(engine::rbFirst);
    source.setRangeEnd(count > 0 ? engine::reCount : engine::reLast);
    source.setRangeEndCount(count);

    // The timer measures only BuildPages; it is restarted for each output below.
    QElapsedTimer timer;
    timer.start();
    // BuildPages reports its own errors through StreamMessages and its progress through
    // TerminalProgress.
    const bool built = report.BuildPages();
    const double buildSeconds = timer.elapsed() / 1000.0;
    // A false result and a recorded message both count as failure, and in either case nothing is
    // written.
    if (!built || !report.lastMessage().isEmpty()) {
        // A failed build has shown its message; one that a script stopped has not.
        if (report.lastMessage().isEmpty())
            io.err << "错误: 报表在生成过程中停止, 未写入文件\n";
        return 1;
    }
    // A build can succeed yet yield no pages. Writing empty outputs would hide that, so the
    // command stops.
    if (report.EMFPages().Count() == 0) {
        io.err << "错误: 报表没有生成任何页, 未写入文件\n";
        return 1;
    }
    // The build time is shown with three decimals, for example 1.234 seconds.
    io.out << QStringLiteral("已生成 %1 页, 用时 %2 秒\n")
                  .arg(report.EMFPages().Count())
                  .arg(buildSeconds, 0, 'f', 3);

    // The file is written while the pages are checked, and named only if the check allows.
    std::unique_ptr<engine::PagesFileSave> qxpSave;
    // The .qxp save starts before the overflow check and is finished only after it passes.
    const std::optional<QString> qxp = arguments.value(QStringLiteral("qxp"));
    if (qxp) {
        timer.restart();
        // A null save ends the command with 1 before any output is written.
        qxpSave = report.startSavingPagesFile(*qxp);
        if (!qxpSave)
            return 1;
    }

    // Forms are spent on whatever prints, so a value cut off by its box is said before.
    std::vector<engine::TextOverflow> overflows = engine::findTextOverflows(report.EMFPages());
    // The build starts at the first record and takes --count of them, or all.
    app::nameOverflowRecords(overflows, report, 0,
                             count > 0 ? std::min<qsizetype>(count, query.recordCount())
                                       : query.recordCount());
    // Each overflow becomes one warning line, whether or not --strict is given.
    for (const QString &line : engine::describeTextOverflows(overflows))
        io.err << QStringLiteral("警告: ") << line << '\n';
    // With --strict, the command returns before finishSavingPagesFile and before any PDF export.
    // The started .qxp save is therefore never finished.
    if (!overflows.empty() && arguments.flag(QStringLiteral("strict"))) {
        io.err << QStringLiteral("错误: 有 %1 处内容印不完整 (--strict), 未写入文件\n")
                      .arg(overflows.size());
        return 1;
    }

    // Finishing the save is what places the .qxp file under its name; a failure there returns 1.
    if (qxpSave) {
        if (!report.finishSavingPagesFile(*qxpSave))
            return 1;
        io.out << QStringLiteral("已写入 %1, 用时 %2 秒\n")
                      .arg(*qxp)
                      .arg(timer.elapsed() / 1000.0, 0, 'f', 3);
    }
    // The combined PDF is written from the pages already built, with the thread count checked
    // above.
    if (const auto pdf = arguments.value(QStringLiteral("pdf"))) {
        timer.restart();
        engine::PdfExportFilter filter;
        filter.setThreads(threads);
        // ShowProgress stays cleared for the per-record export that follows.
        report.ShowProgress = false;
        if (!report.ExportPages(filter, *pdf))
            return 1;
        io.out << QStringLiteral("已写入 %1, 用时 %2 秒\n")
                      .arg(*pdf)
                      .arg(timer.elapsed() / 1000.0, 0, 'f', 3);
    }
    // Per-record files are written last, from the same report, data set and query.
    if (eachFolder) {
        timer.restart();
        // Detaches the terminal progress before the per-record export works on the report.
        report.setProgressSink(nullptr);
        app::PerRecordPdfExport each(report, source, query);
        each.threads = threads;
        // The returned list holds the files actually written, and its size is the count reported.
        const QStringList written = each.write(*eachFolder, eachNames);
        const double seconds = timer.elapsed() / 1000.0;
        // The rate is guarded against a zero elapsed time. For example, 120 files in 4.0 seconds
        // are reported as 30 per second.
        io.out << QStringLiteral("已在 %1 中写入 %2 个 PDF 文件, 用时 %3 秒 (每秒 %4 个)\n")
                      .arg(*eachFolder)
                      .arg(written.size())
                      .arg(seconds, 0, 'f', 3)
                      .arg(seconds > 0 ? written.size() / seconds : 0.0, 0, 'f', 0);
    }
    // Reached only when every requested output succeeded.
    return 0;
}

} // namespace

// The fields are given in order: name, summary, usage text and runner.
Command buildCommand()
{
    return {
        QStringLiteral("build"),
        QStringLiteral("生成证书页, 保存为预备报表文件或 PDF"),
        QStringLiteral(
            "用法: tovren build [--template FILE.qxf [--password 密码] [--ignore-missing]]\n"
            "                   [--database CONN] [--sql SQL] [--count N]\n"
            "                   [--qxp OUT.qxp] [--pdf OUT.pdf]\n"
            "                   [--pdf-each 文件夹 [--name 表达式]] [--strict] [--threads N]\n"
            "按模板为查询的每条记录生成页, 并输出页数与用时。--qxp、--pdf 与 --pdf-each\n"
            "至少要给出一个。\n"
            "  --template FILE  模板文件, 或随程序提供的模板的名字 (如 照片二维码证书);\n"
            "                   缺省为程序内置的毕业证书模板\n"
            "  --password 密码  受密码保护的模板的密码\n"
            "  --strict         有内容印不完整 (超出框的高度或宽度, 伸长后压住旁边的内容、\n"
            "                   超出可印范围或纸张, 照片缺失或读不出来, 条码放不下其内容)\n"
            "                   时不写文件, 返回非零;\n"
            "                   缺省只为每处给出一行警告\n"
            "  --ignore-missing 模板中有程序没有的组件 (如别的程序的插件对象) 时, 列出它们后略去\n"
            "                   这些对象照常生成; 缺省为不生成并返回非零\n"
            "  --database CONN  数据库连接; 缺省为设置中的连接或当前目录的数据库\n"
            "  --sql SQL        浏览查询; 缺省为 \"Select * from info\"\n"
            "  --count N        只打印前 N 条记录; 0 或缺省为全部\n"
            "  --qxp FILE       把生成的页保存为预备报表文件\n"
            "  --pdf FILE       把生成的页写成 PDF, 每页一张证书\n"
            "  --pdf-each DIR   每条记录写一个 PDF 文件到文件夹 DIR; 全部写完后才放入\n"
            "  --name 表达式    --pdf-each 的文件名, 方括号中的是对记录求值的表达式;\n"
            "                   缺省为 [Aqy.\"StudID\"]_[Aqy.\"Name\"]。文件名中不能有的\n"
            "                   字符换成 _, 重名的加上 _2, _3...\n"
            "  --threads N      用几个线程写 PDF; 缺省为本机的处理器核数。线程数不同,\n"
            "                   写出的文件也一字节不差\n"
            "查询中没有记录, 模板无法读入或没有生成任何页时不写文件并返回非零;\n"
            "输出文件夹在生成之前检查。输出文件写完后才出现在目标名下。\n"),
        runBuild,
    };
}

} // namespace tovren::cli
