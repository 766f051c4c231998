#include "app/certificate/CertificateTemplate.h"
#include "app/certificate/PhotoCertificateTemplate.h"
#include "app/cli/Arguments.h"
#include "app/cli/Commands.h"
#include "app/cli/OutputFile.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/TqxReport.h"
#include "report/model/PictureGraphic.h"
#include "report/model/ReportFormData.h"

#include <QBuffer>
#include <QSaveFile>

namespace tovren::cli {

namespace {

void writeWhole(const QString &path, const QByteArray &bytes)
{
    // Written under a temporary name and renamed only when complete.
    requireWritableOutput(path);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error(QStringLiteral("无法写入 %1").arg(path).toStdString());
}

/// The photo certificate as a gallery entry of 新建: its description and pages.
void writeGalleryEntry(const QString &path, const QByteArray &stream)
{
    requireWritableOutput(path);
    const engine::TqxComponentRegistry registry;
    engine::TqxReport report(QStringLiteral("qxReport1"), nullptr, registry);
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    if (report.ReadTemplate(buffer) != model::TemplateReadResult::Loaded)
        throw std::runtime_error("带照片的证书模板无法读入");
    const QStringList description{
        QStringLiteral("毕业证书 (A5 横向), 带学生照片和二维码。"),
        QStringLiteral("照片取自数据库所在文件夹中的 照片/学号.jpg; 没有这个文件时, "
                       "取用 \"导入照片\" 存入数据库的照片。"),
        QStringLiteral("二维码含学号、姓名、身份证号、学校和毕业年月, 扫码即可核对。")};
    if (!report.SaveTemplateWithDescription(
            path, description, model::PictureGraphic::fromImage(app::photoCertificateThumbnail())))
        throw std::runtime_error(QStringLiteral("无法写入 %1").arg(path).toStdString());
}

} // namespace

Command templateSaveCommand()
{
    Command command;
    command.name = QStringLiteral("template-save");
    command.summary = QStringLiteral("把内置的毕业证书模板保存为模板文件 (.qxf)");
    command.usage =
        QStringLiteral("用法: tovren template-save 输出.qxf\n"
                       "把程序内置的毕业证书模板写成模板文件, 可在报表设计中打开和修改。\n"
                       "  --form  按证书的版面重新生成 \"ReportForm\" 窗体数据 (程序内置的形式),\n"
                       "          而不是模板文件; 用于更新程序内置的副本\n"
                       "  --photo 写带照片框和二维码的证书模板 (照片二维码证书.qxf);\n"
                       "          输出名以 .qxt 结尾时写成 \"新建\" 的模板库文件\n");
    command.run = [](const QStringList &words, CommandIo &io) {
        const Arguments arguments(words, {}, {QStringLiteral("form"), QStringLiteral("photo")});
        if (arguments.positional().size() != 1)
            throw UsageError(QStringLiteral("需要一个输出文件"));
        const QString path = arguments.positional().first();
        if (arguments.flag(QStringLiteral("photo"))) {
            const QByteArray stream = app::buildPhotoCertificateStream();
            if (path.endsWith(QStringLiteral(".qxt"), Qt::CaseInsensitive))
                writeGalleryEntry(path, stream);
            else
                writeWhole(path, stream);
        } else if (arguments.flag(QStringLiteral("form"))) {
            writeWhole(path, model::writeReportFormData(true, app::buildCertificateStream()));
        } else {
            const std::optional<QByteArray> stream =
                model::readReportFormData(app::certificateReportForm(), true);
            if (!stream)
                throw std::runtime_error("内置的证书模板无法读入");
            writeWhole(path, *stream);
        }
        io.out << "已写入 " << path << '\n';
        return 0;
    };
    return command;
}

} // namespace tovren::cli
